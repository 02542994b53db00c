#include "testregistry.h"

#include "core/platform/volumeprobe.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

namespace tst_volumeprobe_cpp {

// The local volumes offered for recording and their sizes, on this machine
// and through stand-in volumes.
class tst_CVolumeProbe : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CVolumeProbe::clearFakeVolumesForTest(); }

    void realVolumesAreMountedAndWritable()
    {
        const QStringList volumes = CVolumeProbe::volumes();
        QVERIFY(!volumes.isEmpty());
        for (const QString &path : volumes) {
            QVERIFY2(path.endsWith('/'), qPrintable(path));
            QVERIFY2(!path.startsWith("/proc") && !path.startsWith("/sys") && !path.startsWith("/dev/"),
                     qPrintable(path));
            QCOMPARE(volumes.count(path), 1);
        }
        QCOMPARE(CVolumeProbe::systemVolume(), QStringLiteral("/"));
        // Tests run as root: the system volume is offered.
        QVERIFY(volumes.contains("/"));
        const auto space = CVolumeProbe::spaceGiB("/");
        QVERIFY(space);
        const QStorageInfo root = QStorageInfo::root();
        QCOMPARE(space->totalGiB, quint64(root.bytesTotal()) >> 30);
        QVERIFY(space->freeGiB <= space->totalGiB);
    }

    void probeMakesAndRemovesItsFolder()
    {
        QTemporaryDir dir;
        QVERIFY(CVolumeProbe::probe(dir.path()));
        QVERIFY(!QFileInfo::exists(dir.path() + "/vodarezi"));
        // A folder of that name already there: not offered, and kept.
        QVERIFY(QDir(dir.path()).mkdir("vodarezi"));
        QVERIFY(!CVolumeProbe::probe(dir.path() + "/"));
        QVERIFY(QFileInfo(dir.path() + "/vodarezi").isDir());
        // A file of that name, and a path that does not exist.
        QTemporaryDir other;
        QFile f(other.path() + "/vodarezi");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!CVolumeProbe::probe(other.path()));
        QVERIFY(!CVolumeProbe::probe(other.path() + "/missing/"));
    }

    void fakeVolumesAnswerWithTheirSizes()
    {
        constexpr quint64 kGiB = quint64(1) << 30;
        CVolumeProbe::setFakeVolumesForTest({{"/tmp/a", 10 * kGiB + kGiB / 2, 3 * kGiB - 1},
                                             {"/tmp/b/", 0, 0, true}},
                                            "/tmp/a");
        QCOMPARE(CVolumeProbe::volumes(), (QStringList{"/tmp/a/", "/tmp/b/"}));
        QCOMPARE(CVolumeProbe::systemVolume(), QStringLiteral("/tmp/a/"));
        const auto a = CVolumeProbe::spaceGiB("/tmp/a/");
        QVERIFY(a);
        QCOMPARE(a->totalGiB, quint64(10)); // whole GiB, rounded down
        QCOMPARE(a->freeGiB, quint64(2));
        QVERIFY(!CVolumeProbe::spaceGiB("/tmp/b/"));
        QVERIFY(!CVolumeProbe::spaceGiB("/tmp/elsewhere/"));
    }
};

ZORVIK_TEST(tst_CVolumeProbe)

} // namespace tst_volumeprobe_cpp
#include "tst_volumeprobe.moc"
