/*
 * Creates folders and files with owner-only modes and replaces files through a temporary one. Both
 * write forms end in the callback version, which makes the folder first, fills the temporary file
 * and commits it last; a failure before the commit leaves the old file in place. Damaged files are
 * renamed, then narrowed.
 */
#include "privatefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PrivateFile {

namespace {
constexpr QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

namespace {
bool createFolder(const QString &path, bool narrowExisting)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    QString level = target;
    // Climbs to the nearest existing level, collecting the missing ones with parents in front. For
    // "/a/b/c" with "/a" present the list is "/a/b", "/a/b/c", the order mkdir needs.
    while (!level.isEmpty() && !QFileInfo(level).exists()) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        // The root is its own parent; without this stop the loop could not end there.
        if (parent == level)
            break;
        level = parent;
    }
    // mkdir also fails when another process made the folder in the meantime; that counts as
    // success.
    for (const QString &folder : std::as_const(missing))
        if (!QDir().mkdir(folder, kFolderMode) && !QFileInfo(folder).isDir())
            return false;
    // A plain file at the target leaves nothing missing, so the loop above does not notice it.
    if (!QFileInfo(target).isDir())
        return false;
    return !narrowExisting || QFile::setPermissions(target, kFolderMode);
}
} // namespace

bool makeFolder(const QString &path)
{
    return createFolder(path, true);
}

bool write(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure, so a cut text is not committed.
    return write(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

bool write(const QString &path, const std::function<bool(QIODevice &file)> &contents)
{
    if (!createFolder(QFileInfo(path).absolutePath(), false))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file gets the mode before any byte is in it.
    file.setPermissions(kFileMode);
    // The bytes sit in the file's buffer until flushed; a disk that fills up
    // part-way shows only here, and commit would put the cut file in place.
    if (!contents(file) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void restrict(const QString &path)
{
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, kFileMode);
}

QString keepAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QLatin1String(".damaged-") + stamp;
    // The first name has no counter; the next in the same second ends in "-2".
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QLatin1String(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        return {};
    restrict(aside);
    return aside;
}

} // namespace PrivateFile
