/*
 * Drives the gateway singleton CGlobalLogic against a simulated device library and checks what
 * comes back: return values, emitted signals, request ends, log rows and notice texts. A typical
 * test adds a device, attaches spies, makes the call, waits for the asynchronous part and removes
 * the device again. The gateway, the global data, the log and the message box are shared by the
 * whole class, so tests put changed pace settings back and count sounds from a starting value. The
 * silent sound factory has to be in place before the first alarm, because the sound test casts to
 * its type. Log rows are read by repeating a query until enough have been written.
 */
#include "simworld.h"
#include "testregistry.h"

#include "core/alarmsound.h"
#include "core/globaldata.h"
#include "core/localtext.h"
#include "core/oplogrow.h"
#include "shell/fancymessagebox.h"

#include <QDir>
#include <QSignalSpy>

#include "queuedspy.h"
#include <QTest>
#include <QWidget>
#include <cstring>

namespace tst_gatewayfamilies_cpp {

namespace {
// Records what the gateway asks of the alarm sounds, and plays nothing.
struct SilentSound : CAlarmSound
{
    explicit SilentSound(const QString &path) : path(path) {}
    void play() override
    {
        // Playing leaves the sound unfinished until stop() is called or a test sets the flag, so a
        // second alarm meets a sound that is still running.
        ++plays;
        finished = false;
    }
    void stop() override { finished = true; }
    bool isFinished() const override { return finished; }
    QString fileName() const override { return path; }
    QString path;
    int plays = 0;
    bool finished = true;
};

Kestrin_LogInfo alarm(int type, int state, int device = 3)
{
    Kestrin_LogInfo info;
    // Clears the fixed-size text fields and whatever is not set below, so no stray stack bytes
    // reach the log.
    std::memset(&info, 0, sizeof info);
    info.type = 1;
    info.subType = type;
    info.lDevID = device;
    info.nChannel = 1;
    info.DescrType = state;
    OpLogRow::setTime(info.time, QDateTime::currentDateTime());
    return info;
}
} // namespace

// Record search, playback, downloads, alarms, configuration, maintenance,
// views and tours of the gateway, against the simulated library.
class tst_GatewayFamilies : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    CGlobalLogic *g() { return CGlobalLogic::Instance(); }

    // Operation rows of one sub-type written so far (waits for the writer).
    QList<Kestrin_LogInfo> rowsOf(int subType, int expected, int channel = -2)
    {
        CSqlLogManager *log = CSqlLogManager::Instance();
        QList<Kestrin_LogInfo> rows;
        // Declared after rows and so destroyed before it, which ends the connection while the list
        // the lambda writes to still exists.
        QObject ctx;
        connect(log, &CSqlLogManager::queryLogInfoResult, &ctx, [&](Kestrin_LogInfo r) { rows << r; });
        // The callers compare the rows that came, so a time-out shows there.
        (void)QTest::qWaitFor(
            [&] {
                // The query is repeated until enough rows are there; without clearing, the same
                // row would be counted once per attempt.
                rows.clear();
                log->queryLogInfo(128, QDateTime::currentDateTime().addYears(-30),
                                  QDateTime::currentDateTime().addYears(1), 0, subType, -1,
                                  CSqlLogManager::kSearchFirst);
                // The default of -2 means no filter. The channel is sorted out here, after the
                // query, so the expected count applies to the rows of that channel alone.
                if (channel != -2)
                    rows.removeIf([channel](const Kestrin_LogInfo &r) { return r.nChannel != channel; });
                return rows.size() >= expected;
            },
            5000);
        return rows;
    }

    static long addDevice(const char *address, const char *password)
    {
        return ZorvikTest::SimWorld::addDevice(0, address, password);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // Needed before any alarm is raised: alarmSounds() casts what alarmSound() returns to
        // SilentSound without a check.
        CAlarmSound::setFactory([](const QString &path) { return std::make_unique<SilentSound>(path); });
        // The prefix of the file names that alarmSounds_data() expects.
        CGlobalData::Instance()->SetSoundPath("/sounds/");
        m_world.addPanes(0, 4);
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        CAlarmSound::setFactory({});
    }

    void emptyLocalSearchReportsOnce()
    {
        QueuedSpy found(g(), &CGlobalLogic::recordSearched);
        KestrinSim_ForceResult("QureyLocalRecordByChannel", 0, 1);
        QCOMPARE(g()->queryLocalRecordByChannel(1, 0, QDateTime::currentDateTime().addDays(-1),
                                                QDateTime::currentDateTime(), 0),
                 0);
        QCOMPARE(found.count(), 1);
        // An empty search still emits one signal, with -1 in its fourth argument, so a listener
        // learns that the search is over.
        QCOMPARE(found[0][3].toInt(), -1);
    }

    void deviceSearchEndsWithAMark()
    {
        const long nvr = addDevice("10.0.0.10", "secret");
        QueuedSpy found(g(), &CGlobalLogic::recordSearched);
        // Yesterday from midnight to six o'clock, a range that lies wholly in the past whenever
        // the test runs.
        const QDateTime day(QDate::currentDate().addDays(-1), QTime(0, 0));
        QList<CRequestEnd> ends;
        g()->queryDeviceRecordByChannel(nvr, 0, day, day.addSecs(6 * 3600), 0, 64, 0, nullptr,
                                        [&ends](const CRequestEnd &end) { ends << end; });
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 5000);
        QCOMPARE(int(ends.first().fate), int(CRequestEnd::Taken));
        // The number of recordings is left open; what counts is that the last signal carries a
        // negative mark.
        QVERIFY(!found.isEmpty() && found.last()[3].toInt() < 0);
        g()->removeDevice(nvr);
    }

    void localRecordingsAreFoundWithAnEndMark()
    {
        const long nvr = addDevice("10.0.0.10", "secret");
        QueuedSpy shown(g(), &CGlobalLogic::showVideoRsp);
        g()->startRealPlay(nvr, 0, 2, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
        // Starts a minute early, and the search below ends a minute late, so recordings made in
        // between fall inside the range.
        const QDateTime from = QDateTime::currentDateTime().addSecs(-60);
        QueuedSpy recording(g(), &CGlobalLogic::updateRecordStatus);
        // Makes three separate recordings. Both waits matter: the state changes after the call
        // returns, and a start issued before the last stop took effect would not give a recording
        // of its own.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(g()->startRecordByWnd(2) > 0);
            QTRY_VERIFY_WITH_TIMEOUT(g()->isRecording(2), 5000);
            QVERIFY(g()->stopRecordByWnd(2) > 0);
            QTRY_VERIFY_WITH_TIMEOUT(!g()->isRecording(2), 5000);
        }
        QueuedSpy found(g(), &CGlobalLogic::recordSearched);
        QVERIFY(g()->queryLocalRecordByChannel(nvr, 0, from, QDateTime::currentDateTime().addSecs(60), 0) > 0);
        // Three recordings and one closing signal. The recordings carry 1, the closing one -2,
        // which tells it apart from the -1 of a search that found nothing.
        QCOMPARE(found.count(), 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(found[i][3].toInt(), 1);
        QCOMPARE(found[3][3].toInt(), -2);
        const auto first = found[0][2].value<Kestrin_RecordInfo>();
        const auto mark = found[3][2].value<Kestrin_RecordInfo>();
        // The closing signal repeats the record of the first hit. Comparing the raw bytes covers
        // the whole structure, not just chosen fields.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&mark), sizeof mark),
                 QByteArray(reinterpret_cast<const char *>(&first), sizeof first));
        g()->stopRealPlayByWnd(2, 0);
        g()->removeDevice(nvr);
    }

    void downloadWritesAFile()
    {
        const long nvr = addDevice("10.0.0.10", "secret");
        const QString folder = m_world.path() + "/downloads";
        QDir().mkpath(folder);
        QVERIFY(g()->setDownloadPath(folder) > 0);
        QCOMPARE(g()->getDownloadPath(), folder);
        KestrinSimPace pace{};
        KestrinSim_GetPace(&pace);
        // The pace belongs to the simulator as a whole, so the old values are kept here and put
        // back at the end for the tests that follow.
        const KestrinSimPace saved = pace;
        pace.downloadMs = 100;
        KestrinSim_SetPace(&pace);
        tagKestrin_TimeRecordInfo range;
        std::memset(&range, 0, sizeof range);
        range.lDevID = int32_t(nvr);
        range.stBeginTime = QDateTime::currentDateTime().addDays(-1).toSecsSinceEpoch();
        // Ten minutes of yesterday, given as seconds since the epoch like the start time.
        range.stEndTime = range.stBeginTime + 600;
        QueuedSpy progress(g(), &CGlobalLogic::downloadByTimePosChanged);
        QueuedSpy ended(g(), &CGlobalLogic::downloadByTimeState);
        QVERIFY(g()->downloadRecordByTime(&range) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 5000);
        QVERIFY(!progress.isEmpty());
        // The last position reported has to be 1000; stopping short of it fails even if the end
        // signal came.
        QCOMPARE(progress.last()[5].value<long>(), 1000L);
        QVERIFY(!QDir(folder).entryList(QDir::Files).isEmpty());
        KestrinSim_SetPace(&saved);
        g()->removeDevice(nvr);
    }

    void failedPauseShowsStopStyleOnly()
    {
        QueuedSpy paused(g(), &CGlobalLogic::emitChangedPausedStyle);
        QueuedSpy stopped(g(), &CGlobalLogic::emitChangedStopedStyle);
        KestrinSim_ForceResult("PasuePlayback", -1, 1);
        // The library's -1 is handed back unchanged. The paused signal stays silent, and the
        // stopped signal comes once, carrying true.
        QCOMPARE(g()->pausePlaybackByWnd(256), -1);
        QCOMPARE(paused.count(), 0);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(stopped[0][0].toBool(), true);
    }

    void downloadRowNamesItsRange()
    {
        const long nvr = addDevice("10.0.0.10", "secret");
        tagKestrin_TimeRecordInfo range;
        std::memset(&range, 0, sizeof range);
        range.lDevID = int32_t(nvr);
        // Channel 2 sets this row apart from the one of downloadWritesAFile(), whose zeroed range
        // names channel 0.
        range.nChannelNo = 2;
        const QDate day = QDate::currentDate().addDays(-2);
        range.stBeginTime = QDateTime(day, QTime(9, 0, 0)).toSecsSinceEpoch();
        range.stEndTime = QDateTime(day, QTime(9, 30, 0)).toSecsSinceEpoch();
        QVERIFY(g()->downloadRecordByTime(&range) > 0);
        const QList<Kestrin_LogInfo> rows = rowsOf(11, 1, 2);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(LocalText::readField(rows.last().DescrInfo),
                 day.toString("yyyy-MM-dd") + QString(" 09:00:00-09:30:00"));
        QCOMPARE(rows.last().nChannel, 2);

        // A refused download writes nothing.
        KestrinSim_ForceResult("DownloadByTime", -2, 1);
        QList<CRequestEnd> ends;
        // A refusal at once returns request number 0, yet the callback still hears of it, with the
        // library's own -2 as the result.
        QCOMPARE(g()->downloadRecordByTime(&range, nullptr, [&ends](const CRequestEnd &end) { ends << end; }),
                 quint64(0));
        QCOMPARE(ends.size(), 1);
        QCOMPARE(int(ends.first().fate), int(CRequestEnd::RefusedAtOnce));
        QCOMPARE(ends.first().result, -2);
        QCOMPARE(rowsOf(11, 1, 2).size(), rows.size());
        g()->removeDevice(nvr);
    }

    void screenDivision_data()
    {
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("split");
        // The window count is rounded up to the next layout: 4 stays 4, 5 becomes 8, 10 becomes
        // 16, 26 becomes 36 and 37 becomes 64. The rows sit mostly on a limit and one past it,
        // where a wrong comparison would show; 0 windows still gives 1.
        for (auto [w, s] : std::initializer_list<std::pair<int, int>>{
                 {0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 9}, {10, 16}, {16, 16}, {17, 25}, {25, 25},
                 {26, 36}, {36, 36}, {37, 64}})
            QTest::addRow("%d", w) << w << s;
    }
    void screenDivision()
    {
        QFETCH(int, windows);
        QFETCH(int, split);
        QCOMPARE(CGlobalLogic::screenDivision(windows), split);
    }

    void screenSplitRecord()
    {
        char record[16];
        // A field left unwritten would read 0x7f7f7f7f, so the 0 expected in the third field
        // proves that it was set.
        std::memset(record, 0x7f, sizeof record);
        QCOMPARE(g()->setDevScreenDiv(1, 10, nullptr, -1), -1);
        g()->setDevScreenDiv(1, 10, record, 3);
        int32_t fields[4];
        // Copied out rather than cast, since a char array need not be aligned for int32_t.
        std::memcpy(fields, record, sizeof fields);
        QCOMPARE(fields[0], 3);
        QCOMPARE(fields[1], 1);
        QCOMPARE(fields[2], 0);
        // With -1 in place of a window the first field becomes 0 and the second the layout size:
        // 10 windows give 16, as in the screenDivision table.
        g()->setDevScreenDiv(1, 10, record, -1);
        std::memcpy(fields, record, sizeof fields);
        QCOMPARE(fields[0], 0);
        QCOMPARE(fields[1], 16);
    }

    void rebootQueuesItsWindowsForReconnection()
    {
        const long nvr = addDevice("10.0.0.10", "secret");
        g()->startRealPlay(nvr, 0, 0, 0);
        g()->startRealPlay(nvr, 1, 1, 1);
        QueuedSpy status(g(), &CGlobalLogic::updateDeviceStatus);
        g()->rebootDevice(nvr);
        // Offline and its windows queued once the device has accepted.
        QTRY_VERIFY(!status.isEmpty());
        QCOMPARE(status.first()[1].toInt(), 0);
        // Starting at -1 shows that the lookup fills in both values, as neither window nor stream
        // can pass by chance.
        int window = -1, stream = -1;
        QVERIFY(CGlobalData::Instance()->IsRealPlayReconnectItem(nvr, 1, &window, &stream));
        QCOMPARE(window, 1);
        QCOMPARE(stream, 1);
        QVERIFY(CGlobalData::Instance()->IsRealPlayReconnectItem(nvr, 0, &window, &stream));
        REAL_PLAY_INFO info;
        // A window queued for reconnection no longer counts as playing, so a lookup by its number
        // has to fail.
        QVERIFY(!CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(0, info));
        // The queue lives in the global data and outlasts this test; entries left there could
        // reach later ones.
        CGlobalData::Instance()->RemoveRealPlayReconnectItem(nvr, 0);
        CGlobalData::Instance()->RemoveRealPlayReconnectItem(nvr, 1);
        g()->removeDevice(nvr);
    }

    void rebootedCameraReopensItsWindow()
    {
        KestrinSimPace pace{};
        KestrinSim_GetPace(&pace);
        const KestrinSimPace saved = pace;
        // A short boot brings the camera back well within the five seconds allowed below.
        pace.bootMs = 50;
        KestrinSim_SetPace(&pace);
        const long ipc = addDevice("10.0.0.20", "");
        QueuedSpy shown(g(), &CGlobalLogic::showVideoRsp);
        g()->startRealPlay(ipc, 0, 3, 1);
        // The first showing has to be in before the reboot, otherwise a count of 2 would not prove
        // that the window was opened again.
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 5000);
        g()->rebootDevice(ipc);
        // Back from its boot, the camera shows the same window again.
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 5000);
        QCOMPARE(shown.last()[0].toInt(), 3);
        int window = -1, stream = -1;
        // Once the window is back its queue entry has to be gone.
        QVERIFY(!CGlobalData::Instance()->IsRealPlayReconnectItem(ipc, 0, &window, &stream));
        g()->stopRealPlayByWnd(3, 0);
        g()->removeDevice(ipc);
        KestrinSim_SetPace(&saved);
    }

    void refusedRebootNotice()
    {
        // The message box is shared, so its text is cleared first; a notice left by another test
        // could otherwise pass for this one.
        FancyMessageBox::Instance()->setText({});
        g()->onNotifyRebootResult(1, 0);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString("Reboot error,Unknow Error"));
    }

    void alarmSounds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("file"); // empty: silent
        // The meaning of the state differs by type: for an input 1 is the start and 0 the end, for
        // video loss it is the other way round.
        QTest::newRow("input happens") << int(AlarmType_Sensor) << 1 << "/sounds/outAlarm.wav";
        QTest::newRow("input ends") << int(AlarmType_Sensor) << 0 << "";
        QTest::newRow("video loss happens") << int(AlarmType_Loss) << 0 << "/sounds/lost.wav";
        QTest::newRow("video loss ends") << int(AlarmType_Loss) << 1 << "";
        QTest::newRow("motion") << int(AlarmType_Motion) << 0 << "/sounds/motion.wav";
        QTest::newRow("blur never sounds") << int(AlarmType_BlurCheckAlarm) << 0 << "";
        QTest::newRow("type 11 never sounds") << 11 << 0 << "";
    }
    void alarmSounds()
    {
        QFETCH(int, type);
        QFETCH(int, state);
        QFETCH(QString, file);
        // With these three switches on, the silent input and video loss rows are silent because of
        // their state, not because sound is turned off.
        CMainIni::EnableSoundIOAlarm(true);
        CMainIni::EnableSoundVL(true);
        CMainIni::EnableSoundMD(true);
        const auto *before = static_cast<const SilentSound *>(g()->alarmSound(type));
        // A type's sound may already have played in an earlier row, so plays are counted from here
        // rather than from zero.
        const int playsBefore = before ? before->plays : 0;
        // Marks an earlier play as over; a sound still running would not be started again and the
        // count would stay put.
        if (before)
            const_cast<SilentSound *>(before)->finished = true;
        g()->onAlarmInfo(alarm(type, state));
        const auto *sound = static_cast<const SilentSound *>(g()->alarmSound(type));
        if (file.isEmpty()) {
            // Both outcomes are silence: no sound object for the type, or one whose count has not
            // moved.
            QVERIFY(!sound || sound->plays == playsBefore);
        } else {
            QVERIFY(sound);
            QCOMPARE(sound->fileName(), file);
            QCOMPARE(sound->plays, playsBefore + 1);
            // A second alarm while it plays does not restart it.
            g()->onAlarmInfo(alarm(type, state));
            QCOMPARE(sound->plays, playsBefore + 1);
        }
    }

    void motionAlarmsAreNotLogged()
    {
        // A device number used by no other alarm here; alarm() gives 3 by default, so rows of the
        // sound test are left out.
        constexpr int kDevice = 77;
        g()->onAlarmInfo(alarm(AlarmType_Motion, 0, kDevice));
        // The blind alarm comes second on purpose. Waiting for its row gives the writer time for
        // the motion row too, and if that one were logged the list would never equal the single
        // entry expected.
        g()->onAlarmInfo(alarm(AlarmType_Blind, 0, kDevice));
        QTRY_COMPARE_WITH_TIMEOUT(alarmRowsOf(kDevice), QList<int>{int(AlarmType_Blind)}, 5000);
    }

    void manualAlarmOutputNotice()
    {
        FancyMessageBox::Instance()->setText({});
        g()->onDevAlarmOutResult(0);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString("Manual alarm failed,Unknow Error"));
        g()->onDevAlarmOutResult(1);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString("Manual alarm success"));
    }

    void tourNamesAndGroups()
    {
        QVERIFY(!g()->isExistTourGroupName("Lobby"));
        QueuedSpy added(g(), &CGlobalLogic::tourGroupAdd);
        Kestrin_TourGroupInfo group{};
        LocalText::writeField(group.name, QString("Lobby"));
        QCOMPARE(g()->appendTourGroup(&group), 1);
        // The append call fills in the ID of the structure passed to it; the projects below refer
        // to their group by it.
        const int id = int(group.ID);
        QCOMPARE(added.count(), 1);
        QVERIFY(g()->isExistTourGroupName("Lobby"));
        // Group names are compared with regard to case.
        QVERIFY(!g()->isExistTourGroupName("lobby"));

        // The forced result covers one call: this append fails and emits nothing, while the next
        // one, for the second group, succeeds.
        KestrinSim_ForceResult("AppendTourGroup", -1, 1);
        QCOMPARE(g()->appendTourGroup(&group), -1);
        QCOMPARE(added.count(), 1);

        Kestrin_TourGroupInfo second{};
        LocalText::writeField(second.name, QString("Yard"));
        QCOMPARE(g()->appendTourGroup(&second), 1);
        const int id2 = int(second.ID);
        auto tour = std::make_unique<tagKestrin_ProjectInfo>();
        std::memset(tour.get(), 0, sizeof *tour);
        tour->nGroupID = id;
        tour->nStayTime = 5;
        tour->nWindowMode = 4;
        LocalText::writeField(tour->name, QString("Night"));
        QVERIFY(g()->appendTourProject(tour.get()) > 0);
        QVERIFY(g()->isExistTourProjectName("Night", id));
        // A project name is looked up within its group, so the same name in another group does not
        // count.
        QVERIFY(!g()->isExistTourProjectName("Night", id2));
        QueuedSpy listed(g(), &CGlobalLogic::projectAdded);
        g()->getTourProjectList(id2);
        // A group without projects emits nothing at all, not even an end mark as the record search
        // does.
        QCOMPARE(listed.count(), 0);
        g()->getTourProjectList(id);
        QCOMPARE(listed.count(), 1);
    }

    void viewRowsAreCutAt64Bytes()
    {
        const long nvr = addDevice("10.0.0.10", "secret");
        QueuedSpy shown(g(), &CGlobalLogic::showVideoRsp);
        g()->startRealPlay(nvr, 0, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
        // The percent signs would be changed if the name were used as a format string or went
        // through QString::arg(). The name has 14 + 60 = 74 bytes; with the 12 of "View Name : "
        // that makes 86, well over the 64 that are kept.
        const QByteArray name = "100% lobby %1 " + QByteArray(60, 'x');
        QueuedSpy added(g(), &CGlobalLogic::viewProjectAdded);
        const int id = g()->createViewProject(name.constData(), 0, 4);
        QVERIFY2(id > 0, qPrintable(CGlobalLogic::parseError(id)));
        QCOMPARE(added.count(), 1);
        // The signal carries the full name; the cut applies to the log row alone.
        QCOMPARE(added[0][1].toString(), QString::fromLatin1(name));
        const QList<Kestrin_LogInfo> rows = rowsOf(18, 1);
        const QByteArray stored = LocalText::readFieldBytes(rows.last().DescrInfo, sizeof rows.last().DescrInfo);
        QCOMPARE(stored.size(), 64);
        QVERIFY(stored.startsWith("View Name : 100% lobby %1 "));
        // A name in the local code page is cut on a character boundary.
        const QString cjk = QString::fromUtf8("大门口的摄像机视图") + QString(30, QChar(0x4e2d));
        const QByteArray cjkName = LocalText::toLocal8(cjk);
        QVERIFY(g()->createViewProject(cjkName.constData(), 0, 4) > 0);
        // Waits for two rows, since the view created above has already written one of the same
        // sub-type.
        const QList<Kestrin_LogInfo> cjkRows = rowsOf(18, 2);
        const QString cut = LocalText::readField(cjkRows.last().DescrInfo);
        // Half a character at the end would decode to something else, and the text would no longer
        // be a prefix of the full one.
        QVERIFY(QString("View Name : " + cjk).startsWith(cut));
        // After the 12 bytes of the prefix 52 remain. Two-byte characters fill them exactly,
        // giving 64; three-byte ones fit 17 times, giving 63. Anything shorter means too much was
        // cut.
        QVERIFY(LocalText::toLocal8(cut).size() >= 63);
        g()->stopRealPlayByWnd(0, 0);
        g()->removeDevice(nvr);
    }

private:
    // Sub-types of the alarm rows of one device.
    QList<int> alarmRowsOf(int device)
    {
        // Makes a single query and does not wait itself; the caller repeats it through
        // QTRY_COMPARE until the rows are written.
        CSqlLogManager *log = CSqlLogManager::Instance();
        QList<int> types;
        QObject ctx;
        connect(log, &CSqlLogManager::queryLogInfoResult, &ctx, [&](Kestrin_LogInfo r) {
            if (r.lDevID == device)
                types << r.subType;
        });
        // Asks for alarm rows with 1, the type set by alarm(), where rowsOf() passes 0 for
        // operation rows. No sub-type is singled out, so a logged motion alarm would turn up as
        // well.
        log->queryLogInfo(128, QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1), 1, 0,
                          -1, CSqlLogManager::kSearchFirst);
        return types;
    }
};

ZORVIK_TEST(tst_GatewayFamilies)

} // namespace tst_gatewayfamilies_cpp
#include "tst_gatewayfamilies.moc"
