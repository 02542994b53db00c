/*
 * Drives CAutoCapture with a fake source in place of the library and with real timers whose
 * "seconds" last a millisecond. Each tick asks the source for the playing windows, builds a path
 * for each from device name and channel, and has the source capture to it; the tests then compare
 * the recorded calls with the files on disk. Ticks run on the test's own thread while QTRY handles
 * events, so nothing is locked and nothing changes between two plain statements. CAutoCapture owns
 * the source, and the tests keep only a raw pointer to it.
 */
#include "testregistry.h"

#include "core/autocapture.h"
#include "core/globaldata.h"
#include "kestrinclient.h"

#include <QAbstractEventDispatcher>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace tst_autocapture_cpp {

namespace {
struct Capture
{
    int window;
    int format;
    QString path;
};

// Plays the library: every capture writes a new picture file at the path.
class FakeSource : public CAutoCapture::Source
{
public:
    QList<REAL_PLAY_INFO> windows;
    QMap<long, QString> names;
    QString folder;
    QList<Capture> captures;
    // Counts calls of playingWindows, which CAutoCapture makes once per tick. The tests multiply
    // it by the number of windows to get the expected captures.
    int ticks = 0;

    QList<REAL_PLAY_INFO> playingWindows() override
    {
        ++ticks;
        return windows;
    }
    // An unknown id gives an empty name, and the picture then goes to a folder such as "_1".
    QString deviceName(long deviceId) override { return names.value(deviceId); }
    QString capturePath() override { return folder; }
    void captureByWnd(int window, int format, const QString &path) override
    {
        captures.append({window, format, path});
        // Opening truncates an existing file, so two captures to one path leave one file and the
        // file count falls behind the capture count. No folder is created here: if the caller has
        // not made it, no file appears.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("BM");
    }
};

REAL_PLAY_INFO playing(long device, int channel, int window)
{
    REAL_PLAY_INFO info;
    info.lDeviceID = device;
    info.nChannel = channel;
    info.nWndNo = window;
    return info;
}

QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // The order in which a directory is walked is not fixed, so the list is sorted.
    files.sort();
    return files;
}

// A "second" lasts a millisecond here, so a 60 s interval is 60 ms.
constexpr int kTestMsPerSecond = 1;
} // namespace

class tst_CAutoCapture : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned by m_capture and valid only as long as that lives.
    FakeSource *m_source = nullptr;
    std::unique_ptr<CAutoCapture> m_capture;

    // Asks the event dispatcher rather than CAutoCapture, so a timer that was left running shows
    // up even when timerId() no longer names it.
    QList<QAbstractEventDispatcher::TimerInfo> timers() const
    {
        return QAbstractEventDispatcher::instance()->registeredTimers(m_capture.get());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        auto source = std::make_unique<FakeSource>();
        // The pointer must be taken before the move into CAutoCapture, which leaves source empty.
        m_source = source.get();
        m_source->folder = m_dir->path();
        m_capture = std::make_unique<CAutoCapture>(std::move(source), kTestMsPerSecond);
    }
    void cleanup()
    {
        // Ends the timers and destroys the source along with the object, so the raw pointer is
        // cleared next. This also runs after a failed test.
        m_capture.reset();
        m_source = nullptr;
    }

    void everyTickCapturesEveryPlayingWindow()
    {
        m_source->names = {{7, "Gate"}, {9, "Hall"}};
        m_source->windows = {playing(7, 0, 0), playing(7, 3, 1), playing(9, 0, 65)};
        m_capture->onAutoCapture(true, 60);
        QTRY_VERIFY_WITH_TIMEOUT(m_source->ticks >= 2, 5000);
        m_capture->onAutoCapture(false, 60);

        // Three pictures per tick, each a new file in its device's folder.
        const QList<Capture> captures = m_source->captures;
        // Capturing is off and no events are handled from here on, so ticks and captures stay in
        // step: 2 ticks give 6 captures.
        QCOMPARE(captures.size(), m_source->ticks * 3);
        QStringList paths;
        for (const Capture &c : captures)
            paths << c.path;
        QCOMPARE(filesBelow(m_dir->path()).size(), captures.size());
        QCOMPARE(QSet<QString>(paths.cbegin(), paths.cend()).size(), captures.size());
        QStringList folders;
        for (int i = 0; i < 3; ++i)
            folders << QFileInfo(captures.at(i).path).dir().dirName();
        // Channels count from 0 in the source and from 1 in folder names, so channel 3 of Gate
        // goes to Gate_4. The first three captures are those of the first tick, in window order.
        QCOMPARE(folders, (QStringList{"Gate_1", "Gate_4", "Hall_1"}));
        QCOMPARE(captures.at(0).window, 0);
        QCOMPARE(captures.at(2).window, 65);
        for (const Capture &c : captures) {
            QCOMPARE(c.format, int(PictureFormat_BMP));
            QVERIFY2(c.path.startsWith(m_dir->path() + "/"), qPrintable(c.path));
            // yyyyMMddhhmmsszzz is 17 digits. The optional _number follows when a name for that
            // millisecond is already taken.
            QVERIFY2(QRegularExpression("/\\d{17}(_\\d+)?\\.bmp$").match(c.path).hasMatch(), qPrintable(c.path));
        }
    }

    // One camera shown in two panes is taken twice in the same tick, within
    // the same millisecond: each picture keeps a file of its own.
    void oneCameraInTwoPanesKeepsBothPictures()
    {
        m_source->names = {{7, "Gate"}};
        // Same device and channel in all three, so only the part after the time stamp can tell the
        // files apart.
        m_source->windows = {playing(7, 0, 0), playing(7, 0, 1), playing(7, 0, 2)};
        m_capture->onAutoCapture(true, 60);
        QTRY_VERIFY_WITH_TIMEOUT(m_source->ticks >= 1, 5000);
        m_capture->onAutoCapture(false, 60);
        QCOMPARE(m_source->captures.size(), m_source->ticks * 3);
        QCOMPARE(filesBelow(m_dir->path()).size(), m_source->captures.size());
    }

    void nothingPlaysNothingCaptured()
    {
        m_capture->onAutoCapture(true, 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_source->ticks >= 3, 5000);
        QVERIFY(m_source->captures.isEmpty());
        QVERIFY(filesBelow(m_dir->path()).isEmpty());
    }

    void switchingKeepsOneTimer()
    {
        m_capture->onAutoCapture(true, 10);
        const int first = m_capture->timerId();
        QVERIFY(first != -1);
        m_capture->onAutoCapture(true, 60);
        // Not compared with the first id, because a freed timer id may be used again. The
        // dispatcher's list below shows that a single timer is left and that it has the new
        // interval.
        QVERIFY(m_capture->timerId() != -1);
        QCOMPARE(timers().size(), 1);
        QCOMPARE(timers().first().interval, 60 * kTestMsPerSecond);

        m_capture->onAutoCapture(false, 60);
        QCOMPARE(m_capture->timerId(), -1);
        QVERIFY(timers().isEmpty());

        m_capture->onAutoCapture(true, 0); // no interval, no timer
        QCOMPARE(m_capture->timerId(), -1);
        QVERIFY(timers().isEmpty());
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("folder");
        QTest::newRow("channel 0 is 1") << "Gate" << 0 << "Gate_1";
        QTest::newRow("channel 15") << "Gate" << 15 << "Gate_16";
        QTest::newRow("unknown device") << "" << 0 << "_1";
        // Each slash becomes an underscore, so the name stays one folder and its dots lose their
        // effect. Channel 1 adds _2.
        QTest::newRow("slash stays inside") << "../../etc/cam" << 1 << ".._.._etc_cam_2";
        QTest::newRow("backslash") << "a\\b" << 0 << "a_b_1";
        // If the name were put in with chained QString::arg calls, a later call could replace the
        // %1 or %3 inside it.
        QTest::newRow("percent signs kept") << "cam%3%1" << 2 << "cam%3%1_3";
        QTest::newRow("Chinese") << QString::fromUtf8("大门") << 0 << QString::fromUtf8("大门_1");
    }
    void fileName()
    {
        QFETCH(QString, device);
        QFETCH(int, channel);
        QFETCH(QString, folder);
        const QString before = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
        const QString path = m_capture->GetFileFullName(device, channel);
        const QString after = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
        const QString prefix = m_dir->path() + "/" + folder + "/";
        QVERIFY2(path.startsWith(prefix), qPrintable(path));
        // Takes off the four characters of ".bmp". The folder is new for each row, so no _number
        // is expected and 17 digits must remain.
        const QString stamp = path.mid(prefix.size()).chopped(4);
        QVERIFY(path.endsWith(".bmp"));
        QCOMPARE(stamp.size(), 17);
        // The stamps have a fixed width with the largest unit first, so comparing them as text
        // orders them by time.
        QVERIFY(stamp >= before && stamp <= after);
    }

    void pictureStaysInsideTheCaptureFolder()
    {
        m_source->names = {{3, "../outside"}};
        m_source->windows = {playing(3, 0, 0)};
        m_capture->onAutoCapture(true, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_source->captures.isEmpty(), 5000);
        m_capture->onAutoCapture(false, 0);
        const QString path = QFileInfo(m_source->captures.first().path).absoluteFilePath();
        // cleanPath resolves any ".." first. Without it, a path like folder/../outside_1 would
        // pass the prefix check though it lies outside.
        QVERIFY2(QDir::cleanPath(path).startsWith(m_dir->path() + "/"), qPrintable(path));
        QVERIFY(QFile::exists(path));
    }
};

ZORVIK_TEST(tst_CAutoCapture)

} // namespace tst_autocapture_cpp
#include "tst_autocapture.moc"
