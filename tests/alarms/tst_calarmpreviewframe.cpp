/*
 * Feeds alarm records to the alarm preview frame over a simulated device library and checks which
 * pane shows which channel, for how long, and what is sent to the device. A test stores link
 * settings, delivers an alarm, then reads the pane's preview record, the table cells, the
 * simulator's log of calls per window and the last request sent. All tests share one frame
 * borrowed from the page manager, so init() closes the panes, drains late reports and resets the
 * grid before each test. The countdown is driven by hand-made timer events instead of waiting for
 * real seconds.
 */
#include "testregistry.h"

#include "alarmworld.h"
#include "queuedspy.h"

#include "alarms/calarmpreviewframe.h"
#include "core/answerwait.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "liveview/videownd/cvideownd.h"
#include "core/testseam.h"
#include "shell/ctitlebar.h"
#include "shell/czorvikmainwidget.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimerEvent>
#include <QToolButton>

namespace tst_calarmpreviewframe_cpp {

namespace {

// Builds the record of one alarm. The memset clears the fields not set here, so no leftover stack
// bytes reach the frame. descrType marks begin or end, and its meaning turns with the kind: in
// these tests motion begins with 0 and ends with 1, while the external input begins with 1 and
// ends with 0.
Kestrin_LogInfo alarm(long device, int channel, int subType, int descrType)
{
    Kestrin_LogInfo a;
    std::memset(&a, 0, sizeof a);
    a.type = LogTypeAlarm;
    a.subType = subType;
    a.lDevID = int(device);
    a.nChannel = channel;
    a.DescrType = descrType;
    a.time = {2026, 3, 4, 5, 6, 7};
    return a;
}

// Returns the body of the last request the simulator holds for the device, and its function name
// if the caller passes a pointer. Only one request can be read back, so a later one hides an
// earlier one; several tests below rest on that. A size of zero or less gives an empty array.
QByteArray lastSent(long device, QByteArray *function = nullptr)
{
    char name[64] = {};
    char data[512] = {};
    const int size = KestrinSim_LastSent(device, name, int(sizeof name), data, int(sizeof data));
    if (function)
        *function = QByteArray(name);
    // Caps the length at the buffer: a reported size of 600 would otherwise make QByteArray read
    // 88 bytes past the 512 held in data.
    return size > 0 ? QByteArray(data, qMin(size, int(sizeof data))) : QByteArray();
}

// Reads the simulator's log for one display window, one text line per call, such as "stop
// source=0". The log keeps growing until KestrinSim_ClearWindowCalls, so a test that compares the
// whole text must clear it first.
QByteArray windowCalls(int wnd)
{
    char text[8192] = {};
    KestrinSim_WindowCalls(wnd, text, int(sizeof text));
    return QByteArray(text);
}

} // namespace

// Each test starts from what init() leaves: no busy pane, a grid of one, an empty call log and a
// 20 second motion link on the recorder. Preview records can outlast a test, so counts of them are
// compared with a value taken at the start and not with zero.
class tst_CAlarmPreviewFrame : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    // Device ids; 0 stands for not added yet, and initTestCase() insists on positive ones.
    long m_nvr = 0;
    long m_named = 0;
    // Borrowed from the page manager and not deleted here. It must not be used once
    // cleanupTestCase() has called Uninstance().
    CAlarmPreviewFrame *m_frame = nullptr;

    // Show Video with the show time on unit `type` of channels 0..9.
    void linkVideo(long device, int type, int showTime, bool video = true, int ptzType = 0, int ptzParam = 0)
    {
        // Starts each record from the defaults, so only the unit picked by type differs from them.
        // Ten channels are one more than the nine panes, which lets a test raise the alarm that
        // finds no free pane.
        for (int c = 0; c < 10; ++c) {
            AlarmSettings s;
            s._alarm[type]._bShowVideo = video;
            s._alarm[type]._nShowTime = showTime;
            s._alarm[type]._nPTZType = ptzType;
            s._alarm[type]._nPTZParam = ptzParam;
            AlarmTest::storeSettings(device, c, s);
        }
    }

    // Goes through the model's index, so a row that does not exist yields an empty string and a
    // failed comparison instead of a null item.
    QString cell(int row, int column) const { return m_frame->model()->index(row, column).data().toString(); }

    // Delivers the pane's one-second tick as the event loop would.
    void tick(int pane)
    {
        // The frame tells its panes' countdowns apart by timer id, so the event must carry the id
        // from this pane's record; a stopped pane has -1 there. sendEvent runs the handler before
        // it returns, and the caller can check the outcome at once.
        const AlarmPreviewInfo *info = m_frame->previewInfo(pane);
        QVERIFY(info);
        QTimerEvent event(info->nTimerID);
        QCoreApplication::sendEvent(m_frame, &event);
    }

    // Waits up to five seconds for the simulator to go idle and only then empties the event queue.
    // The other way round, a report posted by a late simulator thread would stay queued and land
    // in the next test.
    void settle()
    {
        KestrinSim_WaitIdle(5000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        CMainIni::EnableMotionDetect(true);
        CMainIni::EnableIOAlarm(true);
        m_nvr = AlarmTest::addDevice("10.0.0.10", QStringLiteral("Test NVR"), "secret");
        // Spelled as UTF-8 escapes, so the encoding of the source file cannot change the name.
        m_named = AlarmTest::addDevice("10.0.0.20", QString::fromUtf8("\xe5\x89\x8d\xe9\x97\xa8\xe6\x91\x84\xe5\x83\x8f"));
        QVERIFY(m_nvr > 0 && m_named > 0);
        m_frame = qobject_cast<CAlarmPreviewFrame *>(
            CFuncWidgetManager::Instance()->getFuncWidget(Widget_AlarmPreviewFrame));
        QVERIFY(m_frame);
        // Asking again must hand back the same frame and not build another.
        QCOMPARE(CFuncWidgetManager::Instance()->getFuncWidget(Widget_AlarmPreviewFrame), m_frame);
    }
    // The page manager goes first, and the simulator gets time to finish what that sets off before
    // its world is torn down.
    void cleanupTestCase()
    {
        CFuncWidgetManager::Uninstance();
        KestrinSim_WaitIdle(5000);
        m_world.tearDown();
    }
    void init()
    {
        // Closing can set off close reports, and such a report can hide the frame and leave the
        // grid at four. They are therefore drained before the grid is set back to one and the call
        // log is cleared.
        m_frame->on_closed_slots();
        settle();
        m_frame->setWindowMode(0);
        KestrinSim_ClearWindowCalls(-1);
        linkVideo(m_nvr, AlarmType_Motion, 20);
    }

    void builtHiddenWithNinePanesOnWindows385To393()
    {
        // The page manager's frame: a second frame would take its windows.
        CAlarmPreviewFrame &frame = *m_frame;
        QVERIFY(!frame.parent());
        QCOMPARE(frame.baseIndex(), 1);
        QVERIFY(!frame.isVisible());
        // All nine panes exist from the start although the grid shows just one of them.
        QCOMPARE(frame.createdWindowNum(), 9);
        QCOMPARE(frame.currentWndNum(), 1);
        QCOMPARE(frame.videoWnd()->GetWndCount(), 9);
        // Window number and pane index differ by 385: pane 0 is window 385 and pane 8 is window
        // 393. The simulator must hold the native handle of that very pane, or video would be
        // drawn elsewhere.
        for (int w = 385; w <= 393; ++w) {
            KestrinSimWindowInfo info{};
            QCOMPARE(KestrinSim_GetWindowInfo(w, &info), 1);
            QCOMPARE(info.handle, intptr_t(frame.videoWnd()->GetHWND(w - 385)));
            QCOMPARE(info.type, 0);
        }
        QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(frame.objectName(), QStringLiteral("BoxDialog_CTourProjectConfig"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Alarm Preview"));
        QCOMPARE(frame.titleBar()->title(), QStringLiteral("Alarm Preview"));
        QCOMPARE(frame.titleBar()->height(), 40);
        QCOMPARE(frame.minimumSize(), QSize(800, 650));
        const QStringList headers{"No.", "Device Name", "Show Time", "Channel", "Alarm Type", "Alarm Time", "Record",
                                  "PTZ Activation"};
        const QList<int> widths{50, 100, 80, 80, 150, 135, 80};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(frame.model()->headerData(c, Qt::Horizontal).toString(), headers.at(c));
        // Seven widths for eight columns: the last one stretches over the remaining space, so its
        // width depends on the frame's size.
        for (int c = 0; c < 7; ++c)
            QCOMPARE(frame.tableView()->columnWidth(c), widths.at(c));
        QVERIFY(frame.tableView()->horizontalHeader()->stretchLastSection());
    }

    // Raises the alarm inside the simulator instead of calling onDeviceAlarm(), so the record has
    // to pass through the library and the event loop before the frame appears. Hence the wait, and
    // the spy that must be in place beforehand.
    void motionAlarmFromTheDeviceShowsItsChannel()
    {
        QueuedSpy alarms(CGlobalLogic::Instance(), &CGlobalLogic::alarmInfo);
        QCOMPARE(KestrinSim_RaiseAlarm(m_nvr, 0, AlarmType_Motion, 0, 0), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_frame->isVisible(), 10000);
        QByteArray function;
        QCOMPARE(lastSent(m_nvr, &function), QByteArray("channel=0;stream=0;window=385"));
        QCOMPARE(function, QByteArray("StartPreview"));
        QCOMPARE(alarms.size(), 1);
        // The simulator picks the alarm time, so the expected text is built from the record the
        // spy caught and not from a constant.
        const Kestrin_LogInfo a = alarms.at(0).at(0).value<Kestrin_LogInfo>();
        const QString when = QDateTime(QDate(a.time.year, a.time.month, a.time.day),
                                       QTime(a.time.hour, a.time.minute, a.time.second))
                                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The channel column shows the raw index, 0 for the first channel, and the show time comes
        // from the 20 seconds stored by init(). With no PTZ link the last column reads NONE.
        const QStringList row{"1", "Test NVR", "20 S", "0", "Motion Detect", when, "NONE", "NONE"};
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(cell(0, c), row.at(c));
            // 0x84 is Qt::AlignHCenter (0x04) together with Qt::AlignVCenter (0x80).
            QCOMPARE(m_frame->model()->item(0, c)->textAlignment(), Qt::Alignment(0x84));
        }
        QCOMPARE(m_frame->currentWndNum(), 1);
        QCOMPARE(m_frame->previewInfo(0)->nTotalTimes, 20);
    }

    // With a show time of 1 the first tick leaves the pane busy and the second closes it. Closing
    // stops the stream and the timer; the frame itself hides later, when the library reports the
    // window closed.
    void countdownClosesThePaneAndTheReportHidesTheFrame()
    {
        linkVideo(m_nvr, AlarmType_Motion, 1);
        m_frame->onDeviceAlarm(alarm(m_nvr, 0, AlarmType_Motion, 0));
        QVERIFY(m_frame->isVisible());
        tick(0);
        QCOMPARE(m_frame->previewInfo(0)->nStatus, 1);
        QCOMPARE(cell(0, 1), QStringLiteral("Test NVR"));
        tick(0);
        QCOMPARE(m_frame->previewInfo(0)->nStatus, 0);
        QCOMPARE(m_frame->previewInfo(0)->nTimerID, -1);
        // The row is kept with its number, and just the other seven cells fall back to NONE.
        QCOMPARE(cell(0, 0), QStringLiteral("1"));
        for (int c = 1; c < 8; ++c)
            QCOMPARE(cell(0, c), QStringLiteral("NONE"));
        QVERIFY(windowCalls(385).endsWith("stop source=0\n"));
        // The library's close report for the last pane hides the frame.
        QTRY_VERIFY_WITH_TIMEOUT(!m_frame->isVisible(), 10000);
        // Hiding leaves the grid at four, which is why init() has to set it back to one.
        QCOMPARE(m_frame->currentWndNum(), 4);
    }

    void alarmEndsAndUnknownKindsDoNothing_data()
    {
        // The two end rows carry opposite marks, 1 for motion and 0 for the external input. Kinds
        // 11 and -1 match no alarm type here; -1 used as an index would read in front of the unit
        // array.
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("descrType");
        QTest::newRow("motion ends") << 2 << 1;
        QTest::newRow("external ends") << 1 << 0;
        QTest::newRow("kind 11") << 11 << 0;
        QTest::newRow("kind -1") << -1 << 0;
    }
    void alarmEndsAndUnknownKindsDoNothing()
    {
        QFETCH(int, subType);
        QFETCH(int, descrType);
        linkVideo(m_nvr, AlarmType_Motion, 20, true, 2, 3);
        linkVideo(m_nvr, AlarmType_Sensor, 20, true, 2, 3);
        // The last request and the number of records survive from earlier tests, so "nothing
        // happened" means unchanged against these two values, not empty. A PTZ link is stored too,
        // since an ignored alarm must not move the camera either.
        const QByteArray before = lastSent(m_nvr);
        const int records = m_frame->previewCount();
        m_frame->onDeviceAlarm(alarm(m_nvr, 0, subType, descrType));
        QCOMPARE(lastSent(m_nvr), before);
        QVERIFY(!m_frame->isVisible());
        QCOMPARE(m_frame->previewCount(), records);
        for (int p = 0; p < m_frame->previewCount(); ++p)
            QCOMPARE(m_frame->previewInfo(p)->nStatus, 0);
        // The external input begins with DescrType 1.
        if (subType == AlarmType_Sensor) {
            // The same link with the opposite mark must show the frame. This proves that the
            // silence above came from the end mark and not from settings that were never stored.
            m_frame->onDeviceAlarm(alarm(m_nvr, 0, subType, 1));
            QVERIFY(m_frame->isVisible());
        }
    }

    void ptzLinkage_data()
    {
        QTest::addColumn<int>("ptzType");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("column");
        QTest::newRow("cruise without video") << 2 << false << QByteArray("channel=0;command=28;step=5;param=3") << "";
        QTest::newRow("cruise with video") << 2 << true << QByteArray("channel=0;command=28;step=5;param=3")
                                           << "Cruise - 3";
        QTest::newRow("preset with video") << 1 << true << QByteArray("channel=0;command=19;step=5;param=3")
                                           << "Preset - 3";
    }
    // Without video the PTZ order is the last request and its body can be compared: a cruise goes
    // out as command 28 with the linked number as param. With video the preview request covers it,
    // so the table's last column is checked instead.
    void ptzLinkage()
    {
        QFETCH(int, ptzType);
        QFETCH(bool, video);
        QFETCH(QByteArray, sent);
        QFETCH(QString, column);
        linkVideo(m_nvr, AlarmType_Motion, 20, video, ptzType, 3);
        m_frame->onDeviceAlarm(alarm(m_nvr, 0, AlarmType_Motion, 0));
        QByteArray function;
        const QByteArray data = lastSent(m_nvr, &function);
        if (video) {
            // The preview went out after the PTZ command.
            QCOMPARE(function, QByteArray("StartPreview"));
            QCOMPARE(cell(0, 7), column);
        } else {
            QCOMPARE(function, QByteArray("SendPTZCommand"));
            QCOMPARE(data, sent);
            QVERIFY(!m_frame->isVisible());
        }
    }

    void ptzCommandIsSentBeforeThePreview()
    {
        linkVideo(m_nvr, AlarmType_Motion, 20, true, 2, 3);
        // Makes one StartPreview fail, which keeps it out of the last-sent slot and leaves the PTZ
        // order readable there.
        KestrinSim_ForceResult("StartPreview", -1, 1);
        m_frame->onDeviceAlarm(alarm(m_nvr, 0, AlarmType_Motion, 0));
        // A count of 0 withdraws the forced result, so it cannot reach a later test if it was not
        // used up.
        KestrinSim_ForceResult("StartPreview", 0, 0);
        QByteArray function;
        QCOMPARE(lastSent(m_nvr, &function), QByteArray("channel=0;command=28;step=5;param=3"));
        QCOMPARE(function, QByteArray("SendPTZCommand"));
    }

    // Nobody watches an alarm link's PTZ order: refused at once, refused
    // by the camera or never answered within the limit, it ends logged and
    // shows no notice.
    void ptzLinkageFailureIsLoggedNotShown_data()
    {
        // fate picks where the order ends: 0 means the call itself returns the result, 1 means the
        // answer carries it, 2 means the answer is dropped and the wait gives up with -4.
        QTest::addColumn<int>("fate");
        QTest::addColumn<int>("result");
        QTest::newRow("refused at once") << 0 << -3;
        QTest::newRow("refused at once with 0") << 0 << 0;
        QTest::newRow("refused in its answer") << 1 << -25;
        QTest::newRow("never answered") << 2 << -4;
    }
    void ptzLinkageFailureIsLoggedNotShown()
    {
        QFETCH(int, fate);
        QFETCH(int, result);
        // Cuts the answer limit to 200 ms so that the row without an answer ends soon; it is set
        // back to 0 below.
        CAnswerWait::setTimeoutMs(200);
        linkVideo(m_nvr, AlarmType_Motion, 20, false, 1, 3);
        if (fate == 0)
            KestrinSim_ForceResult("SendPTZCtrl", result, 1);
        else if (fate == 1)
            KestrinSim_RefuseAnswers("SendPTZCtrl", result, 1);
        else
            KestrinSim_DropAnswers("SendPTZCtrl", 1);
        TestSeam::recordNotices(true);
        // ignoreMessage does more than silence the warning: the test fails if the message does not
        // come. It has to be registered before the alarm is delivered.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^alarm link PTZ order to device %1 channel 0 failed: %2$")
                                                    .arg(m_nvr)
                                                    .arg(result)));
        if (fate == 2)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not answered$")));
        m_frame->onDeviceAlarm(alarm(m_nvr, 0, AlarmType_Motion, 0));
        CGatewayRequests *door = CGlobalLogic::Instance()->requests();
        // The outcome is kept in a variable and checked at the very end. QVERIFY returns from the
        // test when it fails, which would skip the resets below and leave forced results and the
        // short limit to the tests that follow.
        const bool ended = QTest::qWaitFor([door] { return door->waitingCount() == 0; }, 5000);
        settle();
        const QStringList notices = TestSeam::recordedNotices();
        TestSeam::recordNotices(false);
        KestrinSim_ForceResult("SendPTZCtrl", 0, 0);
        KestrinSim_RefuseAnswers("SendPTZCtrl", 0, 0);
        KestrinSim_DropAnswers("SendPTZCtrl", 0);
        CAnswerWait::setTimeoutMs(0);
        QVERIFY(ended);
        QVERIFY2(notices.isEmpty(), qPrintable(notices.join(QLatin1String(" | "))));
    }

    void sameChannelRestartsItsCount()
    {
        // A repeated alarm is matched to its pane by device and channel. Two ticks bring the count
        // to 2; the repeat sets it to 0 on the same timer, opens no second pane and leaves the
        // grid at one.
        m_frame->onDeviceAlarm(alarm(m_nvr, 3, AlarmType_Motion, 0));
        tick(0);
        tick(0);
        QCOMPARE(m_frame->previewInfo(0)->nCurrentTimes, 2);
        const int timer = m_frame->previewInfo(0)->nTimerID;
        m_frame->onDeviceAlarm(alarm(m_nvr, 3, AlarmType_Motion, 0));
        QCOMPARE(m_frame->previewInfo(0)->nCurrentTimes, 0);
        QCOMPARE(m_frame->previewInfo(0)->nTimerID, timer);
        QCOMPARE(m_frame->currentWndNum(), 1);
        // Pane 1 may hold a record from an earlier test or none at all when this test runs alone,
        // so null and idle both count as unused.
        QVERIFY(!m_frame->previewInfo(1) || m_frame->previewInfo(1)->nStatus == 0);
        QCOMPARE(windowCalls(386), QByteArray());
    }

    void moreChannelsGrowTheGridAndTheTenthTakesPaneZero()
    {
        // The grid size after each alarm. It jumps to a split with room for all busy panes: two to
        // four alarms give 4, five or six give 6, seven or eight give 8, and the ninth gives 9.
        const QList<int> grids{1, 4, 4, 4, 6, 6, 8, 8, 9};
        for (int c = 0; c < 9; ++c) {
            m_frame->onDeviceAlarm(alarm(m_nvr, c, AlarmType_Motion, 0));
            QCOMPARE(m_frame->previewInfo(c)->nStatus, 1);
            QCOMPARE(m_frame->previewInfo(c)->nChannelNo, c);
            QCOMPARE(m_frame->currentWndNum(), grids.at(c));
        }
        QCOMPARE(m_frame->model()->rowCount(), 9);
        KestrinSim_ClearWindowCalls(385);
        // All nine panes are busy now, so channel 9 takes pane 0 from channel 0. The log was just
        // cleared, so its text proves that the old stream is stopped before the new one starts in
        // the same window.
        m_frame->onDeviceAlarm(alarm(m_nvr, 9, AlarmType_Motion, 0));
        QCOMPARE(windowCalls(385),
                 QByteArray("stop source=0\nstart device=") + QByteArray::number(qlonglong(m_nvr))
                     + ";channel=9;stream=0\n");
        QCOMPARE(m_frame->previewInfo(0)->nChannelNo, 9);
        QCOMPARE(cell(0, 3), QStringLiteral("9"));
        QCOMPARE(m_frame->previewCount(), 9);
        QCOMPARE(m_frame->currentWndNum(), 9);
    }

    void closingStopsEveryBusyPane_data()
    {
        QTest::addColumn<int>("by"); // 0 title bar, 1 page manager, 2 the main window's confirmed close
        QTest::newRow("title bar") << 0;
        QTest::newRow("page manager") << 1;
        QTest::newRow("main window close") << 2;
    }
    void closingStopsEveryBusyPane()
    {
        QFETCH(int, by);
        m_frame->onDeviceAlarm(alarm(m_nvr, 1, AlarmType_Motion, 0));
        m_frame->onDeviceAlarm(alarm(m_nvr, 2, AlarmType_Motion, 0));
        QVERIFY(m_frame->isVisible());
        KestrinSim_ClearWindowCalls(-1);
        if (by == 2) {
            CZorvikMainWidget main(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Main);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            // The main window asks before it closes. The variable and the queued answer 0 reply in
            // place of an operator; both are withdrawn afterwards so that later questions are not
            // answered by accident.
            qputenv("ZORVIK_TEST_AUTOANSWER", "1");
            TestSeam::queueQuestionAnswers({0}); // "Yes"
            QVERIFY(main.close());
            qunsetenv("ZORVIK_TEST_AUTOANSWER");
            TestSeam::clearQueues();
        } else if (by == 1) {
            QVERIFY(CFuncWidgetManager::Instance()->closeAlarmPreviewFrame());
        } else {
            m_frame->titleBar()->onClose();
        }
        QVERIFY(!m_frame->isVisible());
        // Channels 1 and 2 took panes 0 and 1. The log was cleared after their previews started,
        // so the exact text also rules out a second stop for the same pane.
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(windowCalls(385 + p), QByteArray("stop source=0\n"));
            QCOMPARE(m_frame->previewInfo(p)->nStatus, 0);
            QCOMPARE(m_frame->previewInfo(p)->nTimerID, -1);
            for (int c = 1; c < 8; ++c)
                QCOMPARE(cell(p, c), QStringLiteral("NONE"));
        }
    }

    void foreignCloseReportHidesAnIdleFrame()
    {
        m_frame->show();
        // 5000 lies outside 385 to 393, so the report belongs to none of this frame's panes. It
        // still makes an idle frame hide.
        m_frame->onCloseVideo(5000);
        QVERIFY(!m_frame->isVisible());
        QCOMPARE(m_frame->currentWndNum(), 4);

        // With a pane busy the frame stays.
        m_frame->setWindowMode(0);
        m_frame->onDeviceAlarm(alarm(m_nvr, 0, AlarmType_Motion, 0));
        m_frame->onCloseVideo(5000);
        QVERIFY(m_frame->isVisible());
        QCOMPARE(m_frame->currentWndNum(), 1);
    }

    void nonAsciiDeviceName()
    {
        // init() links the recorder only, so this device needs its own link before its alarm can
        // open a pane.
        linkVideo(m_named, AlarmType_Motion, 20);
        m_frame->onDeviceAlarm(alarm(m_named, 0, AlarmType_Motion, 0));
        QCOMPARE(cell(0, 1), QString::fromUtf8("\xe5\x89\x8d\xe9\x97\xa8\xe6\x91\x84\xe5\x83\x8f"));
    }

    void toggleAndRoundedCorners()
    {
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame));
        QTest::mouseClick(m_frame->toggleButton(), Qt::LeftButton);
        // isHidden() reads the table's own flag, while isVisible() would also depend on the frame
        // being on screen.
        QVERIFY(m_frame->tableView()->isHidden());
        QTest::mouseClick(m_frame->toggleButton(), Qt::LeftButton);
        QVERIFY(!m_frame->tableView()->isHidden());
        m_frame->resize(900, 700);
        QTRY_COMPARE(m_frame->mask().boundingRect(), QRect(0, 0, 900, 700));
        // The mask cuts the corners: (0, 0) and (899, 699), the first and last pixel of 900 by
        // 700, lie outside it and the centre lies inside. The bounding rectangle still covers the
        // full size.
        QVERIFY(!m_frame->mask().contains(QPoint(0, 0)));
        QVERIFY(!m_frame->mask().contains(QPoint(899, 699)));
        QVERIFY(m_frame->mask().contains(QPoint(450, 350)));
        m_frame->accept();
    }
};

ZORVIK_TEST(tst_CAlarmPreviewFrame)

} // namespace tst_calarmpreviewframe_cpp
#include "tst_calarmpreviewframe.moc"
