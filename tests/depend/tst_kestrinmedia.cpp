// Live window extras, local recording, record search, playback, downloads,
// views and tours: the files the library writes and the answers it sends.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace tst_kestrinmedia_cpp {

using namespace KestrinTest;

namespace {

// Drives the media side of the client library against a simulated recorder: live windows,
// recordings, record searches, playback, downloads, saved views and tours. init() logs the
// recorder in, gives the library three widgets to draw on and clears the log. A test then makes a
// request, waits for its event and checks the numbers and the data or files that the event points
// to. Where a test asks twice it clears the log in between, because the waits look at what the log
// already holds. The windows must outlive the library, so cleanup() stops the library first.
constexpr int kWindow = 3;
constexpr int kPlaybackWindow = 256;
constexpr int kChannel = 1;

// Collects the positions that a playback reports. The library's thread adds to the list while the
// test reads it, so both sides take the mutex.
struct PositionProbe {
    QMutex mutex;
    QList<long> positions;
    QList<long> all()
    {
        // A copy of its own: it shares no data with the list the library's
        // thread appends to.
        QMutexLocker lock(&mutex);
        return QList<long>(positions.cbegin(), positions.cend());
    }
};

// Called by the library with the pointer that was given to PlaybackByTime. That must be a
// PositionProbe that lives for as long as the playback can still report.
void KESTRIN_CALL positionCallback(long, long pos, long, long, void *user)
{
    auto *probe = static_cast<PositionProbe *>(user);
    QMutexLocker lock(&probe->mutex);
    probe->positions << pos;
}

// Events carry addresses in integer fields. Copies the text at such an address, and gives an empty
// array when the field is zero.
QByteArray textAt(intptr_t d)
{
    return d ? QByteArray(reinterpret_cast<const char *>(d)) : QByteArray();
}

} // namespace

class tst_KestrinMedia : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captureWritesNewFileEachTime_data();
    void captureWritesNewFileEachTime();
    void soundFollowsOneWindow();
    void talkAndPtzNeedTheirCapability();
    void recordPlanRecordsIntoFile();
    void deviceSearchEndsWithMark();
    void deviceSearchOfCameraFindsNothing();
    void searchNumberDoesNotLimitAnswer();
    void faceSearchAnswersOnePageOfPictures();
    void downloadWritesFileWithProgress();
    void cutOffDownloadEndsAsAnyOther();
    void downloadKeepsRecordSuffix_data();
    void downloadKeepsRecordSuffix();
    void pictureSearchAnswersPictures();
    void playbackReportsPositionsToTheEnd();
    void aDropEndsPlaybackAndTalk_data();
    void aDropEndsPlaybackAndTalk();
    void viewsAndTours();
    void recordingHeaderNumbersAreChecked_data();
    void recordingHeaderNumbersAreChecked();

private:
    // Starts a live picture and waits until it runs. Returns a bool instead of checking inside, so
    // that a failure stops the calling test and not just the helper.
    bool startPreview(int wnd, int channel);
    // A file of the recorder's channel, two hours ago.
    tagKestrin_RecordInfo deviceFile(const char *name, int seconds) const
    {
        // The namespace has to be written out, because this member has the same name and hides the
        // helper it calls.
        return KestrinTest::deviceFile(m_device, kChannel, name, seconds);
    }
    // Ten minutes of a device's channel, two hours ago.
    static tagKestrin_TimeRecordInfo tenMinutes(int device)
    {
        // Starting from zero leaves the fields not set below in a defined state.
        tagKestrin_TimeRecordInfo range{};
        range.lDevID = device;
        range.nChannelNo = kChannel;
        // 7200 seconds back and 600 seconds long, so the range lies wholly in the past.
        range.stBeginTime = QDateTime::currentSecsSinceEpoch() - 7200;
        range.stEndTime = range.stBeginTime + 600;
        return range;
    }
    QString folder(const char *name) const { return m_fx.dataFolder() + QLatin1Char('/') + QLatin1String(name); }
    // The last search report so far is a channel's end.
    bool searchEnded() const
    {
        // Records are reported with a positive p3 and the end of a channel with zero or less. An
        // end left over from an earlier search would count as well, so the log must be cleared
        // before the next one.
        const QList<Received> r = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
        return !r.isEmpty() && r.last().p3 <= 0;
    }

    Fixture m_fx;
    int m_device = 0;
    // The widgets own the native windows whose handles the library is given. Each test gets new
    // ones from init().
    std::unique_ptr<QWidget> m_pane;
    std::unique_ptr<QWidget> m_playbackPane;
    std::unique_ptr<QWidget> m_secondPane;
};

void tst_KestrinMedia::init()
{
    // Starts the library and adds the recorder in one step. The checks that follow need a
    // logged-in device.
    m_device = m_fx.startWithNvr();
    QVERIFY(m_device > 0);
    m_pane = std::make_unique<QWidget>();
    m_playbackPane = std::make_unique<QWidget>();
    m_secondPane = std::make_unique<QWidget>();
    // winId() makes Qt create a native window even though the widget is never shown. The last
    // argument tells the playback window (1) from the two live ones (0).
    QCOMPARE(Kestrin_Client_CreatePlayWindow(kWindow + 1, reinterpret_cast<void *>(m_secondPane->winId()), 0), 1);
    QCOMPARE(Kestrin_Client_CreatePlayWindow(kWindow, reinterpret_cast<void *>(m_pane->winId()), 0), 1);
    QCOMPARE(Kestrin_Client_CreatePlayWindow(kPlaybackWindow, reinterpret_cast<void *>(m_playbackPane->winId()), 1), 1);
    // Drops the events of the login and the set-up, so that counts and first matches in a test
    // refer to its own calls.
    m_fx.log.clear();
}

void tst_KestrinMedia::cleanup()
{
    // The library still holds the native handles, so it has to stop before the widgets that own
    // them are destroyed.
    m_fx.stop();
    m_pane.reset();
    m_playbackPane.reset();
    m_secondPane.reset();
}

bool tst_KestrinMedia::startPreview(int wnd, int channel)
{
    if (Kestrin_Client_StartPreview(m_device, wnd, channel, StreamType_Main, false) != 1)
        return false;
    QElapsedTimer t;
    t.start();
    // Polls by hand, as a function that returns a value cannot use the QTRY macros.
    while (!Kestrin_Client_IsWindowPlaying(wnd) && t.elapsed() < kWaitMs)
        QTest::qWait(5);
    // Waiting for idle lets the remaining work of the start finish, so that it does not mix with
    // what the test does next.
    return KestrinSim_WaitIdle(kWaitMs) == 1;
}

void tst_KestrinMedia::captureWritesNewFileEachTime_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("imageFormat");
    QTest::newRow("bmp") << int(PictureFormat_BMP) << QByteArray("bmp");
    QTest::newRow("jpeg") << int(PictureFormat_JPG) << QByteArray("jpeg");
}

// Takes three pictures in quick succession, two by window and one by channel, and expects three
// answers that name three different files.
void tst_KestrinMedia::captureWritesNewFileEachTime()
{
    QFETCH(int, format);
    QFETCH(QByteArray, imageFormat);
    QVERIFY(startPreview(kWindow, kChannel));
    // Without a file name the library chooses one itself. Two captures right after each other
    // would show a name built only from the time in seconds, as the second would replace the
    // first.
    QCOMPARE(Kestrin_Client_CaptureByWnd(kWindow, format, nullptr), 1);
    QCOMPARE(Kestrin_Client_CaptureByWnd(kWindow, format, nullptr), 1);
    QCOMPARE(Kestrin_Client_CaptureByChannel(m_device, kChannel, format, nullptr, 2), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure).size(), 3,
                              kWaitMs);
    const QList<Received> answers = m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure);
    QCOMPARE(answers[0].p3, kWindow);
    // A capture by channel belongs to no window, so p3 is -1. The 2 passed as the last argument
    // comes back in d3, which lets the caller match the answer to its request.
    QCOMPARE(answers[2].p3, -1);
    QCOMPARE(int(answers[2].d3), 2);
    QSet<QByteArray> paths;
    for (const Received &a : answers) {
        const QByteArray path = textAt(a.d1);
        QVERIFY2(path.startsWith(QFile::encodeName(folder("capture"))), path.constData());
        // The format is taken from the reader and compared with the one asked for, so a picture
        // saved in the wrong format fails here.
        QCOMPARE(QImageReader(QString::fromLocal8Bit(path)).format(), imageFormat);
        paths.insert(path);
    }
    QCOMPARE(paths.size(), 3);
}

// Only one window can sound at a time. Opening the sound of the second closes that of the first,
// and the change is reported for both.
void tst_KestrinMedia::soundFollowsOneWindow()
{
    QVERIFY(startPreview(kWindow, kChannel));
    QVERIFY(startPreview(kWindow + 1, kChannel + 1));
    QCOMPARE(Kestrin_Client_OpenSound(kWindow), 1);
    QCOMPARE(Kestrin_Client_OpenSound(kWindow + 1), 1);
    QVERIFY(!Kestrin_Client_isSounding(kWindow));
    QVERIFY(Kestrin_Client_isSounding(kWindow + 1));
    // Two calls give three reports: first window on, first window off, second window on.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_GetSoundState).size(), 3,
                              kWaitMs);
    const QList<Received> states = m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_GetSoundState);
    QCOMPARE(states[0].p3, 1);
    QCOMPARE(states[1].p3, 0); // the first window went quiet
    QCOMPARE(states[2].p3, 1);
    QCOMPARE(states[2].p2, kChannel + 1);
    // The first window was already silenced by the second, so there is nothing to close.
    QCOMPARE(Kestrin_Client_CloseSound(kWindow), -1);
}

// The recorder of the fixture can neither talk nor move a camera. Both calls are accepted with 1,
// and the refusal comes later as an event.
void tst_KestrinMedia::talkAndPtzNeedTheirCapability()
{
    QVERIFY(startPreview(kWindow, kChannel));
    QCOMPARE(Kestrin_Client_StartTalk(m_device, 0), 1);
    QCOMPARE(Kestrin_Client_SendPTZCommand(kWindow, PTZControlType_Up, 4, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_GetPtzControlResult),
                             kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_StartTalk, m_device)->p3, -4);
    const auto ptz = *m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_GetPtzControlResult);
    QCOMPARE(ptz.p3, int(PTZControlType_Up));
    // The command is echoed in p3 and the result is in d1, unlike the talk answer, where p3 itself
    // is the result.
    QCOMPARE(int(ptz.d1), -25);
    // Window 12 was never created. This is known without asking the device, so the call itself
    // fails.
    QCOMPARE(Kestrin_Client_SendPTZCommand(kWindow + 9, PTZControlType_Up, 4, 0), -1); // nothing plays there
}

// Follows a local recording from the plan to the file and then to the search that finds it again.
void tst_KestrinMedia::recordPlanRecordsIntoFile()
{
    RecordSettings settings;
    // The folder has to be set before the plan is, because enabling the plan starts the recording
    // at once.
    settings._disks << QFile::encodeName(folder("disk"));
    QCOMPARE(Kestrin_Client_SetRecordSettings(&settings), 1);
    QVERIFY(startPreview(kWindow, kChannel));

    RecordPlanUnit unit;
    QCOMPARE(Kestrin_Client_GetRecordPlan(kWindow, &unit), 0); // none stored yet
    // Despite its name this field takes the number of the window here, 3, and not the channel of
    // the device, 1.
    unit._nChannel = kWindow;
    unit._bEnabled = true;
    QCOMPARE(Kestrin_Client_SetRecordPlan(&unit), 1);
    // No wait is needed: the window already shows a picture, so storing an enabled plan has
    // started the recording when the call returns.
    QVERIFY(Kestrin_Client_isRecording(kWindow));
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_GetStartRecordLogInfo), kWaitMs);
    const auto started = *m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_RecordStart);
    QCOMPARE(started.p3, kWindow);
    QVERIFY(started.d1 != 0);

    QCOMPARE(Kestrin_Client_StopAllRecord(), 1);
    QVERIFY(!Kestrin_Client_isRecording(kWindow));
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_GetStopRecordLogInfo), kWaitMs);
    // Counted only after the stop has been reported, and exactly one file is expected for one
    // unbroken recording.
    QCOMPARE(QDir(folder("disk")).entryList(QDir::Files).size(), 1);

    tagKestrin_RecordInfo found[4]{};
    int count = 4;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The search goes by device and channel, although the plan was made for a window, so the
    // recording must have kept where its picture came from. A minute on either side covers the
    // short time the test takes.
    QCOMPARE(Kestrin_Client_QureyLocalRecordByChannel(m_device, kChannel, now - 60, now + 60, 0, found, &count), 1);
    QCOMPARE(count, 1);
    QCOMPARE(found[0].nSource, int(FileSource_Local));
    QVERIFY(QFileInfo(QString::fromLocal8Bit(found[0].sFileName)).size() > 0);
    // The call above left 1 in the count, so the room is set again. The neighbouring channel then
    // gives 0 both as the result and as the count.
    count = 4;
    QCOMPARE(Kestrin_Client_QureyLocalRecordByChannel(m_device, kChannel + 1, now - 60, now + 60, 0, found, &count), 0);
    QCOMPARE(count, 0);
}

// Searches one day on the device. Each record comes as an event of its own, and a last event marks
// the end, so the caller knows when the list is complete.
void tst_KestrinMedia::deviceSearchEndsWithMark()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 24 * 3600, now, 0, 0, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QList<Received> r = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
            return !r.isEmpty() && r.last().p3 <= 0;
        }(),
        kWaitMs);
    const QList<Received> reports = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
    QVERIFY(reports.size() > 10);   // most hours hold a record
    // A span of 24 hours can touch 25 clock hours, and the end mark adds one more report, which
    // makes 26 at most.
    QVERIFY(reports.size() <= 26);  // some hours are gaps
    QCOMPARE(reports.last().p3, Kestrin_RecordSearchEnd);
    // The end mark has no record of its own and repeats the address carried by the first report.
    QCOMPARE(reports.last().d1, reports.first().d1);
    tagKestrin_RecordInfo first;
    // Copies the record from the address in the event into a local one, so the checks work on a
    // proper object.
    std::memcpy(&first, reinterpret_cast<const void *>(reports.first().d1), sizeof first);
    QCOMPARE(first.lDevID, m_device);
    QCOMPARE(first.nChannelNo, kChannel);
    QCOMPARE(first.nSource, int(FileSource_Device));
    QVERIFY(first.stEndTime > first.stBeginTime);

    // The same search gives the same records.
    m_fx.log.clear();
    // Uses the same now as before. A later end time could take in another record and change the
    // number.
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 24 * 3600, now, 0, 0, 0), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord).size(),
                              int(reports.size()), kWaitMs);
}

void tst_KestrinMedia::deviceSearchOfCameraFindsNothing()
{
    // Replaces the channel's records with an empty list, so that the search has nothing to find.
    QCOMPARE(KestrinSim_SetDeviceRecords(m_device, kChannel, nullptr, 0), 1);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 3600, now, 0, 0, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord), kWaitMs);
    const auto none = *m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
    // An empty result has its own mark. It is the only report, and its d1 is zero because there is
    // no record to point to.
    QCOMPARE(none.p3, Kestrin_RecordSearchNone);
    QCOMPARE(none.d1, intptr_t(0));
}

void tst_KestrinMedia::searchNumberDoesNotLimitAnswer()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Counts only the events that carry a record, so the closing mark does not enter the
    // comparison.
    const auto records = [this] {
        int n = 0;
        for (const Received &r : m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord))
            n += r.p3 == 1 ? 1 : 0;
        return n;
    };
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 12 * 3600, now, 0, 0, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnded(), kWaitMs);
    const int all = records();
    // With a single record a limit of one would change nothing, and the comparison below would
    // prove nothing.
    QVERIFY(all > 1);
    m_fx.log.clear();
    // The only difference from the first search is the 1 in place of the 0 before the last
    // argument. The number of records must stay the same.
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 12 * 3600, now, 0, 1, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnded(), kWaitMs);
    QCOMPARE(records(), all);
}

void tst_KestrinMedia::faceSearchAnswersOnePageOfPictures()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 3 * 86400, now, 16, 0, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnded(), kWaitMs);
    const QList<Received> reports = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
    // Six pictures and the closing report make seven, although the search covers three days.
    QCOMPARE(reports.size(), 7);
    // Here the closing mark is the one for nothing found, even after six results. Code that waits
    // only for the ordinary end mark would wait for ever.
    QCOMPARE(reports.last().p3, Kestrin_RecordSearchNone);
    qint64 previous = 0;
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(reports.at(i).p3, 1);
        const auto *r = reinterpret_cast<const tagKestrin_RecordInfo *>(reports.at(i).d1);
        QCOMPARE(r->nType, 16);
        // Strictly later each time, so the pictures come in order of time and no moment appears
        // twice.
        QVERIFY(r->stBeginTime > previous);
        previous = r->stBeginTime;
        const QString path = QString::fromLocal8Bit(r->sFileName);
        QVERIFY2(path.startsWith(folder("capture")), qPrintable(path));
        // The name in the record is a local path, and the file can be opened at once, so no
        // download is needed for these pictures.
        QVERIFY(!QImage(path).isNull());
    }
}

void tst_KestrinMedia::downloadWritesFileWithProgress()
{
    // The call takes a pointer to a record that can be changed, so it is kept in a variable of its
    // own.
    tagKestrin_RecordInfo record = deviceFile("/disk1/ch1.h264", 59);
    const int id = Kestrin_Client_StartDownloadRecordFile(&record, nullptr, nullptr);
    QVERIFY(id > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_UpdateDownloadState),
                             kWaitMs);
    const QList<Received> progress = m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_GetDownloadFilePos);
    QVERIFY(progress.size() >= 2);
    // Progress is counted in thousandths, so 1000 means complete. At least two reports are needed
    // to show that it grows.
    QCOMPARE(int(progress.last().d3), 1000);
    QVERIFY(progress.first().d3 < progress.last().d3);
    QCOMPARE(progress.last().p3, id);
    // The two names tell the ends of the download apart: d1 is the record on the device, d2 the
    // file written locally.
    QCOMPARE(textAt(progress.last().d1), QByteArray("/disk1/ch1.h264"));
    const QString local = QString::fromLocal8Bit(textAt(progress.last().d2));
    QVERIFY(local.startsWith(folder("download")));
    // 60 * 2048 is 122880 bytes, the least expected for a record of 59 seconds. A file holding
    // little more than a header would fail.
    QVERIFY(QFileInfo(local).size() >= 60 * 2048);
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_UpdateDownloadState)->p3,
             Kestrin_DownloadEnded);
}

// Breaks a download half-way and checks that its end is reported like that of a complete one.
void tst_KestrinMedia::cutOffDownloadEndsAsAnyOther()
{
    // Set before the download begins. 500 is on the same scale as the progress, so it stops at
    // half of 1000.
    KestrinSim_FailDownloadsAt(500);
    tagKestrin_TimeRecordInfo range{};
    range.lDevID = m_device;
    range.nChannelNo = kChannel;
    range.stBeginTime = QDateTime::currentSecsSinceEpoch() - 7200;
    range.stEndTime = range.stBeginTime + 600;
    QVERIFY(Kestrin_Client_DownloadByTime(&range, nullptr, nullptr) > 0);
    // A download by time has its own two events for state and progress, apart from those of a
    // download by record.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_DownloadByTimeState),
                             kWaitMs);
    // The program tells a cut-off download from a complete one by the
    // missing 1000, not by the end state.
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_DownloadByTimeState)->p3,
             Kestrin_DownloadEnded);
    for (const Received &r : m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_DownloadByTimePos))
        QVERIFY(r.d3 < 500);
}

void tst_KestrinMedia::downloadKeepsRecordSuffix_data()
{
    QTest::addColumn<QByteArray>("recordName");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("h264") << QByteArray("/disk1/ch1.h264") << QString(".h264");
    QTest::newRow("h265x") << QByteArray("/disk1/ch1.h265x") << QString(".h265x");
    // The dot in the folder name must not be taken for the start of a suffix. With none on the
    // file itself, .h264 is used.
    QTest::newRow("no suffix") << QByteArray("/disk1.d/ch1") << QString(".h264");
}

void tst_KestrinMedia::downloadKeepsRecordSuffix()
{
    QFETCH(QByteArray, recordName);
    QFETCH(QString, suffix);
    tagKestrin_RecordInfo record = deviceFile(recordName.constData(), 9);
    QVERIFY(Kestrin_Client_StartDownloadRecordFile(&record, nullptr, nullptr) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_UpdateDownloadState),
                             kWaitMs);
    const QList<Received> progress = m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_GetDownloadFilePos);
    QVERIFY(!progress.isEmpty());
    const QString local = QString::fromLocal8Bit(textAt(progress.last().d2));
    // The second half rules out a doubled ending such as .h264.h264 or .h264.h265x, which the
    // first half would accept.
    QVERIFY2(local.endsWith(suffix) && !local.endsWith(".h264" + suffix), qPrintable(local));
    QVERIFY(QFileInfo::exists(local));
}

// Searches for pictures in general, then for one kind of them, and last downloads one as if it
// were a record.
void tst_KestrinMedia::pictureSearchAnswersPictures()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 86400, now, 7, 0, 0), 1);
    const auto ended = [this] {
        const QList<Received> all = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
        // Looks for the ordinary end mark anywhere in the log, so it would also find that of an
        // earlier search. The log is therefore cleared before each new one.
        return std::any_of(all.begin(), all.end(), [](const Received &r) { return r.p3 == Kestrin_RecordSearchEnd; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), kWaitMs);
    QList<tagKestrin_RecordInfo> found;
    // The records are copied by value, since the first of them is used again after the log has
    // been cleared.
    for (const Received &r : m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord))
        if (r.p3 == 1)
            found << *reinterpret_cast<const tagKestrin_RecordInfo *>(r.d1);
    QVERIFY(!found.isEmpty());
    for (const tagKestrin_RecordInfo &r : found) {
        // Type 7 asks for pictures of any kind, while the answers carry their own kind, from 8 to
        // 14.
        QVERIFY2(r.nType >= 8 && r.nType <= 14, qPrintable(QString::number(r.nType)));
        QVERIFY(QByteArray(r.sFileName).endsWith(".jpg"));
        QVERIFY(r.nFileSize > 0);
    }

    // A narrower search answers only its own kind.
    const int kind = found.first().nType;
    m_fx.log.clear();
    QCOMPARE(Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 86400, now, kind, 0, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(ended(), kWaitMs);
    for (const Received &r : m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord))
        if (r.p3 == 1)
            QCOMPARE(reinterpret_cast<const tagKestrin_RecordInfo *>(r.d1)->nType, kind);

    m_fx.log.clear();
    tagKestrin_RecordInfo picture = found.first();
    QVERIFY(Kestrin_Client_StartDownloadRecordFile(&picture, nullptr, nullptr) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_UpdateDownloadState),
                             kWaitMs);
    const QList<Received> progress = m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_GetDownloadFilePos);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(int(progress.last().d3), 1000);
    const QString local = QString::fromLocal8Bit(textAt(progress.last().d2));
    // Decoding the whole file shows that a complete picture arrived, which the suffix and the
    // progress alone would not.
    QImageReader reader(local);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QVERIFY(!reader.read().isNull());
}

void tst_KestrinMedia::playbackReportsPositionsToTheEnd()
{
    // The library gets the address of this local object, so the test stops the playback and waits
    // for its close before returning.
    PositionProbe probe;
    tagKestrin_TimeRecordInfo range = tenMinutes(m_device);
    // At 300 times normal speed the 600 seconds take 2. The pace is set before the playback
    // starts, so it holds from the beginning.
    KestrinSimPace pace{300, 0, 0, 0, 0}; // ten minutes in about two seconds
    KestrinSim_SetPace(&pace);
    QCOMPARE(Kestrin_Client_PlaybackByTime(kPlaybackWindow, &range, 1, 0, &positionCallback, &probe), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_OpenPlayBackVideo), kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_OpenPlayBackVideo)->p3, kPlaybackWindow);
    int type = 0;
    QCOMPARE(Kestrin_Client_GetPlaybackStatus(kPlaybackWindow, &type), int(PlayState_Playing));
    QCOMPARE(type, int(PlayType_DevicePlayback));

    QCOMPARE(Kestrin_Client_FastPlayback(kPlaybackWindow), 1);
    // One step faster changes the reported speed to 2048. It also shortens the wait for the end.
    QCOMPARE(Kestrin_Client_GetPlaySpeed(kPlaybackWindow), 2048);
    // The end of the stream is reported as position -1.
    QTRY_VERIFY_WITH_TIMEOUT(probe.all().contains(-1), 3 * kWaitMs);
    const QList<long> positions = probe.all();
    QCOMPARE(positions.count(-1), 1);
    // Compares neighbours and leaves out the last entry, which is the -1. For 5, 9, -1 only 9 and
    // 5 are compared.
    for (int i = 1; i + 1 < positions.size(); ++i)
        QVERIFY(positions[i] >= positions[i - 1]);
    // Playing to the end leaves the window in the stopped state. Only StopPlayback gives it up,
    // after which the status is none.
    QCOMPARE(Kestrin_Client_GetPlaybackStatus(kPlaybackWindow, &type), int(PlayState_Stopped));

    QCOMPARE(Kestrin_Client_StopPlayback(kPlaybackWindow), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ClosePlayBackVideo), kWaitMs);
    QCOMPARE(Kestrin_Client_GetPlaybackStatus(kPlaybackWindow, &type), int(PlayState_None));
}

// Three ways to lose a connection, two from the device's side and one asked for by the program.
// The outcome must be the same.
void tst_KestrinMedia::aDropEndsPlaybackAndTalk_data()
{
    QTest::addColumn<QByteArray>("drop");
    QTest::newRow("connection cut") << QByteArray("cut");
    QTest::newRow("device taken away") << QByteArray("removed");
    QTest::newRow("logged out") << QByteArray("logout");
}

// What a device's connection carried ends with it, told as a real library
// tells it: the playback's stop report with the reason (-3) in d1 and its
// close, the talk's stop with -3; the position reports stop.  A playback
// stopped as asked carries 1.
void tst_KestrinMedia::aDropEndsPlaybackAndTalk()
{
    QFETCH(QByteArray, drop);
    constexpr const char *kAddress = "10.0.0.71";
    // Talk needs a device that offers it, which the recorder of the fixture does not, so this test
    // brings its own.
    QCOMPARE(KestrinSim_AddDevices("[device]\nname = Talking NVR\naddress = 10.0.0.71\ntype = NVS\ndigital = 4\n"
                                   "disks = 1\ncapabilities = talk\n"),
             1);
    const int device = m_fx.addNvr("", kAddress);
    QVERIFY(device > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(device).has_value(), kWaitMs);
    PositionProbe probe;
    tagKestrin_TimeRecordInfo range = tenMinutes(device);
    QCOMPARE(Kestrin_Client_PlaybackByTime(kPlaybackWindow, &range, 1, 0, &positionCallback, &probe), 1);
    QCOMPARE(Kestrin_Client_StartTalk(device, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_StartTalk, device), kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_StartTalk, device)->p3, 1);
    // The start report is read first as a contrast: p3 is 0 for playing and becomes 1 in the stop
    // report.
    const auto playing = m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ChangeBtnState, device);
    QVERIFY(playing);
    QCOMPARE(playing->p3, 0);
    QCOMPARE(int(playing->d1), 1);
    // Positions must already be flowing before the drop, or their absence afterwards would say
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!probe.all().isEmpty(), kWaitMs);

    if (drop == "cut")
        QCOMPARE(KestrinSim_CutConnection(kAddress, kPort), 1);
    else if (drop == "removed")
        QCOMPARE(KestrinSim_RemoveDevice(kAddress, kPort), 1);
    else
        QCOMPARE(Kestrin_Client_DeviceLoginOrLogout(device, false), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ClosePlayBackVideo, device),
                             kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_StopTalk, device), kWaitMs);

    const QList<Received> reports = m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_ChangeBtnState,
                                                      device);
    // One report for the start and one for the stop. A third would mean that the stop was told
    // twice.
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.last().p3, 1);
    QCOMPARE(int(reports.last().d1), -3);
    QCOMPARE(int(reports.last().d2), kPlaybackWindow);
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ClosePlayBackVideo, device)->p3,
             kPlaybackWindow);
    QCOMPARE(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_StopTalk, device)->p3, -3);
    int type = 0;
    // Unlike a playback that reached its end, one that lost its device leaves the window free,
    // with no StopPlayback from the caller.
    QCOMPARE(Kestrin_Client_GetPlaybackStatus(kPlaybackWindow, &type), int(PlayState_None));
    QCOMPARE(Kestrin_Client_StopTalk(device, 0), -1); // nothing left to stop
    const int positions = int(probe.all().size());
    // Time enough for further positions to arrive if the playback were still running behind the
    // closed window.
    QTest::qWait(500);
    QCOMPARE(int(probe.all().size()), positions);
}

// Saves what is playing as a view, then builds a tour by hand and runs it. Both refuse a name
// already in use with -33.
void tst_KestrinMedia::viewsAndTours()
{
    QCOMPARE(Kestrin_Client_CreateViewProject("Empty", 0, 4), -23); // nothing plays yet
    QVERIFY(startPreview(kWindow, kChannel));
    const int view = Kestrin_Client_CreateViewProject("Hall", 0, 4);
    QVERIFY(view > 0);
    QCOMPARE(Kestrin_Client_CreateViewProject("Hall", 0, 4), -33);
    tagKestrin_ViewProjectInfo info{};
    QCOMPARE(Kestrin_Client_GetViewProject(view, &info), 1);
    // Entries are found by window number, so the picture playing in window 3 is in entry 3.
    QVERIFY(info.videoList[kWindow].bValid);
    QCOMPARE(info.videoList[kWindow].nChannel, kChannel);
    QCOMPARE(Kestrin_Client_RemoveViewProject(view), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_GetRemoveViewLogInfo),
                             kWaitMs);
    const auto removed = *m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_GetRemoveViewLogInfo);
    // The view is gone from the store by now, but the event still carries its data so that the
    // removal can be logged by name.
    QCOMPARE(QByteArray(reinterpret_cast<const tagKestrin_ViewProjectInfo *>(removed.d1)->name), QByteArray("Hall"));
    // Names longer than the field are kept cut: two that differ only past
    // its end are one name.
    const QByteArray longName(100, 'A');
    const int longView = Kestrin_Client_CreateViewProject(longName.constData(), 0, 4);
    QVERIFY(longView > 0);
    // The two names share their first 100 characters and differ only in the B at the end, which
    // lies past the field.
    QCOMPARE(Kestrin_Client_CreateViewProject(QByteArray(longName + "B").constData(), 0, 4), -33);
    QCOMPARE(Kestrin_Client_RemoveViewProject(longView), 1);

    Kestrin_TourGroupInfo group{};
    std::strcpy(group.name, "Night");
    QCOMPARE(Kestrin_Client_AppendTourGroup(&group), 1);
    // The call returns 1 and not the id, which it writes into the structure passed to it.
    const int groupId = int(group.ID);
    tagKestrin_ProjectInfo tour{};
    tour.nGroupID = groupId;
    std::strcpy(tour.name, "Round");
    tour.nWindowMode = 4;
    tour.nStayTime = 1;
    // The tour fills only entry 1, with channel 5 of the recorder. The other entries stay zero and
    // therefore empty.
    tour.videoList[1] = tagKestrin_ProjectVideoInfo{true, {}, m_device, 5, StreamType_Extra};
    QVERIFY(Kestrin_Client_AppendTourProject(&tour) > 0);
    QCOMPARE(Kestrin_Client_AppendTourProject(&tour), -33); // names are unique in a group
    // Still one, so the refused second append left nothing behind.
    QCOMPARE(Kestrin_Client_GetTourProjectsCountByGroupID(groupId), 1);

    // The tour shows its picture in window 1, which init() does not create. It draws on the same
    // widget as the live window.
    QCOMPARE(Kestrin_Client_CreatePlayWindow(1, reinterpret_cast<void *>(m_pane->winId()), 0), 1);
    m_fx.log.clear();
    QCOMPARE(Kestrin_Client_StartTour(0, groupId), 1);
    QCOMPARE(Kestrin_Client_IsTouring(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo), kWaitMs);
    // The tour first asks for a split into 4, its window mode, and then names window 1 as the one
    // that shows a picture.
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ChangeSplit)->p3, 4);
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo)->p3, 1);
    QVERIFY(!Kestrin_Client_IsWindowPlaying(kWindow)); // the tour left it empty
    QCOMPARE(Kestrin_Client_StopTour(), 1);
    QCOMPARE(Kestrin_Client_IsTouring(), 0);
}

ZORVIK_TEST(tst_KestrinMedia)
void tst_KestrinMedia::recordingHeaderNumbersAreChecked_data()
{
    // Each row supplies the two time fields as raw JSON, so that it can hold numbers and types
    // which a normal writer would not produce.
    QTest::addColumn<QByteArray>("times");
    QTest::addColumn<int>("result");
    QTest::newRow("sound") << QByteArray(R"("begin":1700000000,"end":1700000060)") << 1;
    QTest::newRow("begin far too large") << QByteArray(R"("begin":1e30,"end":1700000060)") << -1;
    QTest::newRow("end far too large") << QByteArray(R"("begin":1700000000,"end":1e30)") << -1;
    // Each number fits in a signed 64-bit integer, whose limit is about 9.22e18, but their
    // difference of 1.84e19 does not. Checking the two one by one would not be enough.
    QTest::newRow("span overflows") << QByteArray(R"("begin":-9.2e18,"end":9.2e18)") << -1;
    QTest::newRow("negative") << QByteArray(R"("begin":-5,"end":60)") << -1;
    QTest::newRow("not whole") << QByteArray(R"("begin":1.5,"end":60)") << -1;
    // 4294967296 is 2 to the power of 32, the first value that no longer fits in 32 bits.
    QTest::newRow("beyond 32 bits") << QByteArray(R"("begin":0,"end":4294967296)") << -1;
    QTest::newRow("text") << QByteArray(R"("begin":"0","end":60)") << -1;
}

// Builds a recording by hand with the given times and converts it. Bad times must give -1 and
// leave no target file.
void tst_KestrinMedia::recordingHeaderNumbersAreChecked()
{
    // A recording is its fixed 256-byte header, then the stream.
    QFETCH(QByteArray, times);
    QFETCH(int, result);
    QByteArray header = "KSIMSTREAM1 {\"device\":1,\"channel\":0," + times + ",\"label\":\"x\"}";
    // Pads with spaces up to 256 bytes, which JSON allows after the closing brace, so the stream
    // begins at its fixed place whatever the length of the row's text.
    header = header.leftJustified(256, ' ') + QByteArray(4096, '\0');
    const QString source = m_fx.dataFolder() + "/odd.h264";
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(header);
    // Closing writes out the buffered data, so the library finds the complete file when it opens
    // it by name.
    f.close();
    const QByteArray target = QFile::encodeName(m_fx.dataFolder() + "/odd.avi");
    QCOMPARE(Kestrin_Client_ChangedRecordFormatFromH264ToAVI(QFile::encodeName(source).constData(), target.constData(),
                                                              0),
             result);
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    // Ties the file to the result in both directions: it exists after a conversion and is absent
    // after a refusal, so no half-written target remains.
    QCOMPARE(QFile::exists(QString::fromLocal8Bit(target)), result == 1);
}

} // namespace tst_kestrinmedia_cpp
#include "tst_kestrinmedia.moc"
