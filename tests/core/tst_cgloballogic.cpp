/*
 * Drives the CGlobalLogic gateway with messages as the simulated library sends them, and checks
 * which signals come out, with which arguments and in which order. A test attaches its spies or
 * lambdas first and then injects; the callback runs on the library's thread, while lambdas bound
 * to a local context object run on the GUI thread once events are processed, hence the QTRY
 * macros. The gateway, the log manager and the static switches of CMainIni are shared by the
 * tests, which run in the order declared. The error texts and the IPv6 helpers are static
 * functions and are called directly, without a message.
 */
#include "simworld.h"
#include "queuedspy.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "kestrinsim.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace tst_cgloballogic_cpp {

namespace {
// The simulated library sends the message through the real callback on its
// own thread; waiting for it keeps the order of the steps of a test.
void deliverFromLibraryThread(int type, int event, int p1, int p2, int p3, intptr_t d1 = 0, intptr_t d2 = 0,
                              intptr_t d3 = 0)
{
    // With no bytes to send, the number d1 travels in the length argument beside a null pointer,
    // so it has to fit an int. A failed QVERIFY leaves only this helper: the test is marked as
    // failed, but its caller runs on.
    QVERIFY(KestrinSim_InjectMessage(type, event, p1, p2, p3, nullptr, int(d1), d2, d3) >= 0);
    QVERIFY(KestrinSim_WaitIdle(5000) == 1);
}

// The same with bytes the library owns (a text, a record) as d1.
void deliverData(int type, int event, int p1, int p2, int p3, const QByteArray &data, intptr_t d2 = 0,
                 intptr_t d3 = 0)
{
    // The length counts the zero byte that QByteArray keeps behind its data, so a receiver can
    // read the bytes as a C string: a path of 10 bytes is sent as 11.
    QVERIFY(KestrinSim_InjectMessage(type, event, p1, p2, p3, data.constData(), int(data.size() + 1), d2, d3) >= 0);
    QVERIFY(KestrinSim_WaitIdle(5000) == 1);
}
} // namespace

// The world is set up once for the whole class and nothing resets the gateway between tests. A
// test that turns on a switch or stores a page in the gateway therefore puts it back before it
// ends.
class tst_CGlobalLogic : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase()
    {
        // loginIsLogged later searches for the row that the login made here leaves in the log.
        // When this function fails, QTest runs none of the tests.
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
    }

    // Codes without an entry of their own, here 0 and -9, share one fallback text, and two codes
    // may share a text, as -25 and -41 do. The texts are compared letter by letter, so a changed
    // text in the gateway needs its row changed too.
    void parseError_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Unknow Error";
        QTest::newRow("1") << 1 << "Success";
        QTest::newRow("-7") << -7 << "Invalid Password";
        QTest::newRow("-9 not in the table") << -9 << "Unknow Error";
        QTest::newRow("-25") << -25 << "Function is not supported";
        QTest::newRow("-41") << -41 << "Function is not supported";
        QTest::newRow("-27") << -27 << "User is Locked";
        QTest::newRow("-100") << -100 << "Success,Take effect affter reboot device";
    }
    void parseError()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(CGlobalLogic::parseError(code), text);
    }

    // Upgrade codes have a table and a fallback text separate from those of parseError: 0 gives
    // "Unkown error" here and "Unknow Error" there.
    void upgradeError_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Unkown error";
        QTest::newRow("-3") << -3 << "Unkown error";
        QTest::newRow("-11809") << -11809 << "Invalid compalible";
        QTest::newRow("-10008") << -10008 << "Open file error";
    }
    void upgradeError()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(CGlobalLogic::getUpgradeError(code), text);
    }

    // An accepted address comes back as 32 lower-case hex digits, four for each of its eight
    // groups, whatever the case and the length of the groups in the text.
    void ipv6_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("hex"); // empty: refused
        // Three groups are written, so the double colon stands for five zero groups: fe80, then 20
        // zeros, then 0001 and 0002, which makes 32 digits.
        QTest::newRow("fe80::1:2") << QByteArray("fe80::1:2") << QByteArray("fe800000000000000000000000010002");
        QTest::newRow("::1") << QByteArray("::1") << QByteArray("00000000000000000000000000000001");
        QTest::newRow("1::") << QByteArray("1::") << QByteArray("00010000000000000000000000000000");
        QTest::newRow("full") << QByteArray("1:2:3:4:5:6:7:8") << QByteArray("00010002000300040005000600070008");
        QTest::newRow("upper case") << QByteArray("FE80::A") << QByteArray("fe80000000000000000000000000000a");
        QTest::newRow("two ::") << QByteArray("1::2::3") << QByteArray();
        QTest::newRow("five digits") << QByteArray("12345::1") << QByteArray();
        QTest::newRow("leading single colon") << QByteArray(":1::2") << QByteArray();
        QTest::newRow("seven groups") << QByteArray("1:2:3:4:5:6:7") << QByteArray();
        QTest::newRow("nine groups") << QByteArray("1:2:3:4:5:6:7:8:9") << QByteArray();
        // Eight written groups leave nothing for the double colon to stand for, so the text is
        // refused although each group is valid by itself.
        QTest::newRow("eight groups and ::") << QByteArray("1:2:3:4::5:6:7:8") << QByteArray();
        QTest::newRow("bad character") << QByteArray("fe80::g") << QByteArray();
        QTest::newRow("too short") << QByteArray("1:") << QByteArray();
    }
    void ipv6()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, hex);
        // Room for 32 digits and the closing zero. The buffer starts zeroed because it is read as
        // a C string below.
        char out[33] = {};
        const int ok = CGlobalLogic::GetIPv6String(out, text.constData());
        QCOMPARE(ok, hex.isEmpty() ? 0 : 1);
        // The digits are compared just for accepted text; what a refusal leaves in the buffer is
        // not part of the contract tested here.
        if (ok)
            QCOMPARE(QByteArray(out), hex);
    }

    // Both arguments are addresses in the 32-digit form that GetIPv6String writes, and the result
    // counts the leading bits they share. fe80 and fe81 agree in the digits f, e and 8, which is
    // 12 bits, and 0000 and 0001 agree in three more: 15. Equal addresses give 32 * 4 = 128.
    void subnetPrefix()
    {
        const QByteArray a = "fe80" + QByteArray(28, '0');
        const QByteArray b = "fe81" + QByteArray(28, '0');
        QCOMPARE(CGlobalLogic::GetMaxSubnetPrefix(a.constData(), b.constData()), 15);
        QCOMPARE(CGlobalLogic::GetMaxSubnetPrefix(a.constData(), a.constData()), 128);
    }

    // One message leads to two signals. showVideoRsp packs p2 into the bits from 24 upwards and p1
    // below them, so p1 = 7 and p2 = 2 give 2 * 16777216 + 7 = 33554439; showFishEyeEnable passes
    // the two apart. Both carry p3 = 65 first.
    void showVideoIsPackedAndArrivesOnGuiThread()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        QueuedSpy show(g, &CGlobalLogic::showVideoRsp);
        QueuedSpy fish(g, &CGlobalLogic::showFishEyeEnable);
        QThread *receiverThread = nullptr;
        // The context lives on the GUI thread, so a signal emitted on the library's thread reaches
        // the lambda through the event queue. It is declared after receiverThread and so destroyed
        // before it, which ends the connection while the captured variable still exists.
        QObject context;
        connect(g, &CGlobalLogic::showVideoRsp, &context, [&] { receiverThread = QThread::currentThread(); });
        deliverFromLibraryThread(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo, 7, 2, 65);
        // The spies see the emission at once; the listener runs later, queued.
        QTRY_VERIFY(receiverThread != nullptr);
        QCOMPARE(fish.count(), 1);
        QCOMPARE(show.count(), 1);
        QCOMPARE(show[0][0].toInt(), 65);
        QCOMPARE(show[0][1].value<long>(), long((2 << 24) | 7));
        QCOMPARE(fish[0][0].toInt(), 65);
        QCOMPARE(fish[0][1].value<long>(), 7L);
        QCOMPARE(fish[0][2].toInt(), 2);
        QCOMPARE(receiverThread, QThread::currentThread());
    }

    // A positive p3 on connect is reduced to 1 and a negative one is passed on as the error code.
    // On disconnect the status is 0 whatever p3 holds, which is why that row sends 9.
    void deviceStatus_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("p3");
        QTest::addColumn<int>("status");
        QTest::newRow("connect positive") << int(DeviceControlEvent_Connect) << 5 << 1;
        QTest::newRow("connect error") << int(DeviceControlEvent_Connect) << -7 << -7;
        QTest::newRow("disconnect") << int(DeviceControlEvent_Disconnent) << 9 << 0;
    }
    void deviceStatus()
    {
        QFETCH(int, event);
        QFETCH(int, p3);
        QFETCH(int, status);
        CGlobalLogic *g = CGlobalLogic::Instance();
        QueuedSpy spy(g, &CGlobalLogic::updateDeviceStatus);
        QueuedSpy disconnected(g, &CGlobalLogic::updateDeviceDisconnectStatus);
        deliverFromLibraryThread(Msg_DeviceControl, event, 4242, 0, p3);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<long>(), 4242L);
        QCOMPARE(spy[0][1].toInt(), status);
        // The gateway's own slot turns the status into its follow-up signals.
        QTRY_COMPARE(disconnected.count(), 1);
        // updateDeviceDisconnectStatus follows for the connect rows as well and repeats the
        // status: 1, -7 or 0.
        QCOMPARE(disconnected[0][1].toInt(), status);
    }

    // Types 42 and 63 announce a changed output mode before the general deviceConfigSaved, but
    // only when the save succeeded. Types 343 and 355 have a signal of their own that takes the
    // place of the general one.
    void savedConfigurationOrder_data()
    {
        QTest::addColumn<int>("configType");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::newRow("output mode saved") << 42 << 1 << QStringList{"outputModeConfigChanged", "deviceConfigSaved"};
        QTest::newRow("output mode failed") << 42 << 0 << QStringList{"deviceConfigSaved"};
        QTest::newRow("digital channels saved") << 63 << 1 << QStringList{"outputModeConfigChanged", "deviceConfigSaved"};
        QTest::newRow("alarm output") << 343 << 1 << QStringList{"devAlarmOutResult"};
        QTest::newRow("json by name") << 355 << 1 << QStringList{"deviceJsonConfigSaved"};
        QTest::newRow("other type") << 7 << 1 << QStringList{"deviceConfigSaved"};
    }
    void savedConfigurationOrder()
    {
        QFETCH(int, configType);
        QFETCH(int, result);
        QFETCH(QStringList, signalsSeen);
        CGlobalLogic *g = CGlobalLogic::Instance();
        // The four lambdas append to one list and share one context. Queued calls to the same
        // receiver run in the order they were posted, so the list shows the order of emission and
        // not merely which signals came.
        QStringList seen;
        QObject context;
        connect(g, &CGlobalLogic::outputModeConfigChanged, &context, [&] { seen << "outputModeConfigChanged"; });
        connect(g, &CGlobalLogic::deviceConfigSaved, &context, [&] { seen << "deviceConfigSaved"; });
        connect(g, &CGlobalLogic::devAlarmOutResult, &context, [&] { seen << "devAlarmOutResult"; });
        connect(g, &CGlobalLogic::deviceJsonConfigSaved, &context, [&] { seen << "deviceJsonConfigSaved"; });
        // The result of the save goes in as d1, after the configuration type in p3.
        deliverFromLibraryThread(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, 3, 0, configType, result);
        QTRY_COMPARE(seen.size(), signalsSeen.size());
        QCOMPARE(seen, signalsSeen);
    }

    // Three alarms are sent and one signal is expected: motion while its switch is off and the
    // blur check stay silent, and motion with the switch on is reported. Each delivery waits for
    // the callback to finish, so a switch is never changed while a message is under way.
    void alarmsFollowTheSwitches()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        QueuedSpy spy(g, &CGlobalLogic::alarmInfo);
        CMainIni::EnableMotionDetect(false);
        // The time is built in local time and sent as seconds since 1970, so the hour 13 checked
        // below also shows that the gateway converts it back to local time. Seconds for 2026 still
        // fit an int.
        const int t = int(QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15)).toSecsSinceEpoch());
        deliverFromLibraryThread(Msg_Alarm, AlarmType_Motion, 9, 3, t, 1);
        deliverFromLibraryThread(Msg_Alarm, AlarmType_BlurCheckAlarm, 9, 3, t, 1);
        CMainIni::EnableMotionDetect(true);
        deliverFromLibraryThread(Msg_Alarm, AlarmType_Motion, 9, 3, t, 1);
        QTRY_COMPARE(spy.count(), 1);
        const auto info = spy[0][0].value<Kestrin_LogInfo>();
        QCOMPARE(info.type, 1);
        QCOMPARE(info.subType, int(AlarmType_Motion));
        QCOMPARE(info.lDevID, 9);
        QCOMPARE(info.nChannel, 3);
        QCOMPARE(info.nNo, -1);
        QCOMPARE(info.DescrType, 1);
        QCOMPARE(info.time.year, 2026);
        QCOMPARE(info.time.hour, 13);
        QCOMPARE(info.time.second, 15);
        CMainIni::EnableMotionDetect(false);
    }

    // Four answers are sent and each of the three signals is expected once. The answer for pane 5
    // without a path must stay silent, or capturePicture would count 2. The two answers for pane
    // -1 differ only in their last argument and give one signal for the device configuration and
    // one for the plate function.
    void captureWithoutPathEmitsNothing()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        QueuedSpy window(g, &CGlobalLogic::capturePicture);
        QueuedSpy config(g, &CGlobalLogic::capturePictureByDeviceConfig);
        QueuedSpy plate(g, &CGlobalLogic::capturePictureByPlateFunction);
        // The path goes out in the local 8-bit encoding and is compared as a QString at the end.
        // The Chinese file name makes that a test of the decoding, which a plain ASCII path would
        // pass without any.
        const QByteArray path = LocalText::toLocal8(QString::fromUtf8("/tmp/抓拍.jpg"));
        // Two snapshots of pane 5 waiting: the first answered without a
        // picture, the second with one.
        for (int i = 0; i < 2; ++i)
            g->requests()->send({CGatewayRequests::Snapshot, 1, 5}, [] { return 1; }, nullptr, {});
        deliverFromLibraryThread(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure, 1, 0, 5);
        deliverData(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure, 1, 0, 5, path);
        deliverData(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure, 1, 0, -1, path, 0, 0);
        deliverData(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure, 1, 0, -1, path, 0, 1);
        // Waiting for the plate signal covers the pane's answers too, because both were delivered
        // before either message that can cause it.
        QTRY_COMPARE(plate.count(), 1);
        QCOMPARE(window.count(), 1);
        QCOMPARE(config.count(), 1);
        QCOMPARE(window[0][3].toString(), QString::fromUtf8("/tmp/抓拍.jpg"));
    }

    void libraryBytesOutliveTheCallback_data()
    {
        // Sizes above the allocator's per-thread caches, so a freed copy is
        // overwritten at once under MALLOC_PERTURB_ (and reported by the
        // address sanitizer).
        QTest::addColumn<int>("event");
        QTest::addColumn<QByteArray>("bytes");
        // The pattern contains zero bytes: at index 73 the value is 73 * 7 + 1 = 512, whose low
        // byte is 0. A picture handled as a C string would end there, so this row also shows that
        // the size is respected.
        QByteArray picture(8192, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7 + 1);
        // A report names its record, which fits the record's name field.
        QTest::newRow("download state") << int(VideoWindowControlEvent_UpdateDownloadState)
                                        << QByteArray("record_0001.h264").repeated(6);
        QTest::newRow("video picture") << int(VideoWindowControlEvent_ShowVideoPicture) << picture;
        QTest::newRow("plate picture") << int(VideoWindowControlEvent_ShowPlateVideoPicture)
                                       << QByteArray("plate-jpeg-").repeated(300);
        QTest::newRow("download position") << int(VideoWindowControlEvent_GetDownloadFilePos)
                                           << QByteArray("record_0002.h264");
    }
    void libraryBytesOutliveTheCallback()
    {
        // The library frees its buffer when the callback returns; the listener
        // runs later on the GUI thread and must still read the bytes.
        QFETCH(int, event);
        QFETCH(QByteArray, bytes);
        CGlobalLogic *g = CGlobalLogic::Instance();
        // Each lambda stores the bytes it can read when it runs. A null pointer is recorded as the
        // word "null", so that the comparison fails at once and shows the reason instead of
        // running into the timeout.
        QByteArray seen;
        QObject context;
        connect(g, &CGlobalLogic::updateDownloadFileState, &context,
                [&](long, int, const char *text, int) { seen = text ? QByteArray(text) : "null"; });
        connect(g, &CGlobalLogic::showVideoPicture, &context,
                [&](int, char *picture, ulong size, int, int, int) { seen = QByteArray(picture, qsizetype(size)); });
        connect(g, &CGlobalLogic::showPlatePicture, &context,
                [&](long, int, int, QString, char *data, QString) { seen = data ? QByteArray(data) : "null"; });
        connect(g, &CGlobalLogic::updateDownloadFilesPos, &context,
                [&](long, int, int, char *first, char *) { seen = first ? QByteArray(first) : "null"; });
        // Download reports reach the listeners only for a download waiting:
        // one of that record on device 1, channel 2, with the id 3.
        quint64 download = 0;
        const bool downloadReport = event == VideoWindowControlEvent_UpdateDownloadState
                                    || event == VideoWindowControlEvent_GetDownloadFilePos;
        if (downloadReport) {
            tagKestrin_RecordInfo record;
            // The zeroed record also ends the name: the bytes copied below are checked to be
            // shorter than the field, so a zero always follows them.
            std::memset(static_cast<void *>(&record), 0, sizeof record);
            record.lDevID = 1;
            record.nChannelNo = 2;
            QVERIFY(bytes.size() < qsizetype(sizeof record.sFileName));
            std::memcpy(record.sFileName, bytes.constData(), size_t(bytes.size()));
            // The forced result 3 becomes the library's id of this download. Together with device
            // 1 and channel 2 it matches the numbers 1, 2 and 3 passed to the callback below.
            KestrinSim_ForceResult("StartDownloadRecordFile", 3, 1);
            download = g->startDownloadRecordFile(&record);
            QVERIFY(download != 0);
        }
        {
            // The callback is called directly, not through the simulator, so that the test decides
            // when the bytes die. They are overwritten with X and freed as soon as it returns; a
            // gateway that passed the bare pointer on would deliver something else than the
            // original bytes.
            auto *buffer = new QByteArray(bytes);
            std::thread t([buffer, event] {
                const auto data = intptr_t(buffer->constData());
                const bool plate = event == VideoWindowControlEvent_ShowPlateVideoPicture;
                // A plate picture comes as d2, with d1 and d3 zero. The other events carry the
                // pointer in d1 and the byte count in d3.
                CGlobalLogic::ClientMsgCallback(Msg_VideoWindowControl, event, 1, 2, 3, plate ? 0 : data,
                                                plate ? data : 0, plate ? 0 : intptr_t(buffer->size()),
                                                CGlobalLogic::Instance());
                buffer->fill('X');
                delete buffer;
            });
            // No events are processed before the join, so the buffer is certainly gone when the
            // queued listener runs.
            t.join();
        }
        QTRY_VERIFY(!seen.isEmpty());
        QCOMPARE(seen, bytes);
        // The request was opened by this test, so it is ended here. For the two picture rows
        // download is still 0.
        g->requests()->end(download);
    }

    void recordSearchWithoutRecordIsZeroed()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        // A search of device 5, channel 1 waits (the library sends nothing).
        KestrinSim_ForceResult("QueryDeviceRecord", 1, 1);
        g->queryDeviceRecordByChannel(5, 1, QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime(),
                                      0, 0, 0);
        QueuedSpy spy(g, &CGlobalLogic::recordSearched);
        deliverFromLibraryThread(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, 5, 1, -4);
        QTRY_COMPARE(spy.count(), 1);
        const auto r = spy[0][2].value<Kestrin_RecordInfo>();
        // Comparing the raw bytes covers all fields at once, so a field left unset in a record
        // without data would show up here. The result -4 still has to come through beside it.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&r), sizeof r), QByteArray(sizeof r, '\0'));
        QCOMPARE(spy[0][3].toInt(), -4);
    }

    // A split change reaches the page that runs a tour, and only while one
    // runs as the GUI thread sees it: the page stores itself there, and the
    // library may send the tour's first change before the page got a turn.
    void tourSplitOnlyWhileATourRuns()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        QueuedSpy spy(g, &CGlobalLogic::tourChangeWindowMode);
        QueuedSpy alarmLink(g, &CGlobalLogic::alarmLinkChangeWindowMode);
        deliverFromLibraryThread(Msg_VideoWindowControl, VideoWindowControlEvent_ChangeSplit, 0, 0, 9);
        // The decision falls on the GUI thread, so events must be processed before the empty spy
        // proves that the split 9 was dropped.
        QCoreApplication::processEvents();
        QVERIFY(spy.isEmpty());

        // The library has started the tour and told its first split; the
        // page stores itself after that.
        deliverFromLibraryThread(Msg_VideoWindowControl, VideoWindowControlEvent_ChangeSplit, 0, 0, 16);
        QWidget page;
        // The split 16 already waits in the event queue when the page is stored. It is reported
        // only if the gateway looks at this pointer when the queued call runs, not when the
        // callback receives the message.
        g->_widgetPlayTour = &page;
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), 16);

        // A change the library sent before the page stopped the tour is not
        // applied after it.
        deliverFromLibraryThread(Msg_VideoWindowControl, VideoWindowControlEvent_ChangeSplit, 0, 0, 25);
        // Cleared before events are processed, so the waiting split 25 meets no tour. The page is
        // also a local object, and the gateway must not keep a pointer to it after this function.
        g->_widgetPlayTour = nullptr;
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        QVERIFY(alarmLink.isEmpty());
    }

    void loginIsLogged()
    {
        // The login above was reported by the library and written as a row.
        CSqlLogManager *log = CSqlLogManager::Instance();
        QTRY_VERIFY_WITH_TIMEOUT(log->isDatabaseOpen(), 5000);
        QueuedSpy rows(log, &CSqlLogManager::queryLogInfoResult);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The row may be written later than the first attempt, so each attempt drops the
                // old results and searches again. It succeeds only if its rows have arrived by the
                // time they are counted right after the search call.
                rows.clear();
                log->queryLogInfo(128, QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1),
                                  0, 1, -1, CSqlLogManager::kSearchFirst);
                return rows.count() >= 1;
            }(),
            5000);
        const auto row = rows.first()[0].value<Kestrin_LogInfo>();
        QCOMPARE(row.type, 0);
        QCOMPARE(row.subType, 1);
        // A login belongs to no device, so device and channel hold -1 here. The type is 0, while
        // the alarm in the earlier test has 1.
        QCOMPARE(row.lDevID, -1);
        QCOMPARE(row.nChannel, -1);
        QCOMPARE(QByteArray(row.UserName), QByteArray("admin"));
    }

    void playbackRowsFollowThePlaybackState()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        // 77 is a marker: if it is still there after the call for device 0, the call left the
        // stored device alone. The next call, for device 12 and channel 3, must replace both
        // numbers.
        g->nPlayBack_DeviceID = 77;
        g->updatePlaybackState(0, 1, 0, 1);
        QCOMPARE(g->nPlayBack_DeviceID, 77); // device 0 writes no row
        g->updatePlaybackState(12, 3, 0, 1);
        QCOMPARE(g->nPlayBack_DeviceID, 12);
        QCOMPARE(g->nPlayBack_ChannelNo, 3);
    }

    // Thirty days is both the default and the lower limit: an absent value and 7 give 30, and 45
    // is kept.
    void loginRowSetsRetention_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("days");
        QTest::newRow("absent") << QByteArray() << 30;
        QTest::newRow("7 is raised to 30") << QByteArray("[System]\nLogSavingdays=7\n") << 30;
        QTest::newRow("45 stays") << QByteArray("[System]\nLogSavingdays=45\n") << 45;
    }
    void loginRowSetsRetention()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, days);
        const QString folder = CMainIni::userDir("admin");
        QDir().mkpath(folder);
        // The previous row may have left its file, and the first row needs the folder without one.
        QFile::remove(folder + "/config.ini");
        if (!file.isEmpty()) {
            // The file object ends with this block, which closes the file, so its content is
            // written out before the gateway reads the setting.
            QFile f(folder + "/config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // No value is passed along: the gateway reads the days from the user's file during this
        // call and hands them to the log manager, where they are checked.
        CGlobalLogic::Instance()->updateLoginLogInfo();
        QCOMPARE(CSqlLogManager::Instance()->logMaxSaveDays(), days);
    }
};

ZORVIK_TEST(tst_CGlobalLogic)

} // namespace tst_cgloballogic_cpp
#include "tst_cgloballogic.moc"
