#include "volumeprobe.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>

namespace {

constexpr quint64 kGiB = quint64(1) << 30;

struct Fakes
{
    bool active = false;
    QList<CVolumeProbe::FakeVolume> volumes;
    QString system;
};

QMutex s_mutex;
Fakes s_fakes;

bool isPseudo(const QByteArray &type)
{
    static const QList<QByteArray> kPseudo = {
        "proc",     "sysfs",  "devtmpfs", "devpts",     "tmpfs",    "cgroup",   "cgroup2", "securityfs",
        "pstore",   "debugfs", "tracefs", "configfs",   "fusectl",  "mqueue",   "hugetlbfs", "bpf",
        "autofs",   "binfmt_misc", "rpc_pipefs", "nsfs", "squashfs", "ramfs",   "efivarfs",
        "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return kPseudo.contains(type);
}

} // namespace

// "/mnt/a" becomes "/mnt/a/", "/" stays as it is, and an empty path becomes "/".
QString CVolumeProbe::withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QStringList CVolumeProbe::volumes()
{
    {
        // The inner block releases the mutex before the real volumes are queried, so a slow mount
        // does not hold up other threads.
        QMutexLocker lock(&s_mutex);
        if (s_fakes.active) {
            QStringList out;
            for (const FakeVolume &v : std::as_const(s_fakes.volumes))
                out << withSlash(v.path);
            return out;
        }
    }
    QStringList out;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady() || info.isReadOnly() || isPseudo(info.fileSystemType()))
            continue;
        const QString path = withSlash(info.rootPath());
        // Several mounts on one point share a path; the first is kept, which preserves the order.
        if (!out.contains(path))
            out << path;
    }
    return out;
}

QString CVolumeProbe::systemVolume()
{
    {
        QMutexLocker lock(&s_mutex);
        if (s_fakes.active)
            return withSlash(s_fakes.system);
    }
    return withSlash(QStorageInfo::root().rootPath());
}

std::optional<CVolumeProbe::Space> CVolumeProbe::spaceGiB(const QString &path)
{
    {
        QMutexLocker lock(&s_mutex);
        if (s_fakes.active) {
            for (const FakeVolume &v : std::as_const(s_fakes.volumes)) {
                if (withSlash(v.path) != withSlash(path))
                    continue;
                if (v.unreadable)
                    return std::nullopt;
                // Integer division drops the rest: 5.9 GiB reads as 5.
                return Space{v.totalBytes / kGiB, v.freeBytes / kGiB};
            }
            if (withSlash(path) != withSlash(s_fakes.system))
                return std::nullopt;
        }
    }
    QStorageInfo info(path);
    // Negative sizes mean unknown and must be caught before the cast, which would turn -1 into a
    // huge number.
    if (!info.isValid() || !info.isReady() || info.bytesTotal() < 0 || info.bytesFree() < 0)
        return std::nullopt;
    return Space{quint64(info.bytesTotal()) / kGiB, quint64(info.bytesFree()) / kGiB};
}

bool CVolumeProbe::probe(const QString &path)
{
    const QString folder = withSlash(path) + QStringLiteral("vodarezi");
    QDir dir;
    // A folder that already stands there ends the probe here, so the removal below applies to the
    // one just made.
    if (QFileInfo::exists(folder) || !dir.mkdir(folder))
        return false;
    dir.rmdir(folder);
    return true;
}

void CVolumeProbe::setFakeVolumesForTest(const QList<FakeVolume> &volumes, const QString &system)
{
    QMutexLocker lock(&s_mutex);
    s_fakes = Fakes{true, volumes, system};
}

void CVolumeProbe::clearFakeVolumesForTest()
{
    QMutexLocker lock(&s_mutex);
    s_fakes = Fakes{};
}
