#include "testregistry.h"

#include "core/alarmrecord.h"

#include <QTest>

namespace tst_alarmrecord_cpp {

namespace {
// One gateway call kept as a plain value, so that a single call or a whole log can be compared at
// once.
struct Call
{
    QString what; // "start" or "stop"
    long device;
    int channel;
    int type;
    int seconds; // -1 for stop
    int window;
    // QCOMPARE needs this for one Call and, through QList's own comparison, for the list of calls.
    bool operator==(const Call &o) const
    {
        return what == o.what && device == o.device && channel == o.channel && type == o.type &&
               seconds == o.seconds && window == o.window;
    }
};

// Shared between test and handle through a shared_ptr: a test may change record or recordSeconds
// between two alarms, and the next settings request sees the new values.
class FakeGateway : public CAlarmRecordGateway
{
public:
    bool record = true;
    int recordSeconds = 20;
    QList<Call> calls;

    // Fills every alarm unit alike, so a type that starts nothing while record is true was turned
    // down by the handle and not by its settings.
    int getDeviceAlarmSettingConfig(long deviceId, int channel, AlarmSettings *settings) override
    {
        settings->_nDevID = int(deviceId);
        settings->_nChannel = channel;
        for (AlarmUnit &unit : settings->_alarm) {
            unit._bRecord = record;
            unit._nRecordTime = recordSeconds;
        }
        return 1;
    }
    int startDevAlarmRecord(long deviceId, int channel, int alarmType, int seconds, int wndNo) override
    {
        calls.append({"start", deviceId, channel, alarmType, seconds, wndNo});
        return 1;
    }
    int stopDevAlarmRecord(long deviceId, int channel, int alarmType, int wndNo) override
    {
        calls.append({"stop", deviceId, channel, alarmType, -1, wndNo});
        return 1;
    }
    int count(const QString &what) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&what](const Call &c) { return c.what == what; }));
    }
};

Kestrin_LogInfo alarm(long device, int channel, int type)
{
    // The braces zero the fields not set below, so no test depends on stray values.
    Kestrin_LogInfo info{};
    info.lDevID = int(device);
    info.nChannel = channel;
    info.subType = type;
    return info;
}

// A recording "second" is a millisecond here.
constexpr int kTestTickMs = 1;
// Long enough that nothing ends during a test that does not wait for it.
constexpr int kIdleTickMs = 600'000;
} // namespace

class tst_CAlarmRecordHandle : public QObject
{
    Q_OBJECT

private slots:
    void onlyRecordingAlarmTypesStart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("starts");
        QTest::newRow("loss") << int(AlarmType_Loss) << false;
        QTest::newRow("sensor") << int(AlarmType_Sensor) << true;
        QTest::newRow("motion") << int(AlarmType_Motion) << true;
        QTest::newRow("video analyse") << int(AlarmType_VideoAnalyse) << true;
        QTest::newRow("blind") << int(AlarmType_Blind) << false;
        QTest::newRow("disk full") << int(AlarmType_DiskFull) << false;
        QTest::newRow("disk error") << int(AlarmType_DiskError) << false;
        QTest::newRow("blur") << int(AlarmType_BlurCheckAlarm) << true;
        QTest::newRow("human") << int(AlarmType_HumanDetect) << true;
        QTest::newRow("face detect") << int(AlarmType_FaceDetectAlarm) << true;
        QTest::newRow("face recognition") << int(AlarmType_FaceRecognitionAlarm) << false;
        QTest::newRow("picture push") << int(AlarmType_PicturePush) << false;
        // This row and the next use numbers outside the named types; they must neither start a
        // recording nor leave an item behind.
        QTest::newRow("out of range") << 4711 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void onlyRecordingAlarmTypesStart()
    {
        QFETCH(int, type);
        QFETCH(bool, starts);
        auto gateway = std::make_shared<FakeGateway>();
        CAlarmRecordHandle handle(gateway, kIdleTickMs);
        handle.onAlarmInfo(alarm(5, 1, type));
        QCOMPARE(gateway->count("start"), starts ? 1 : 0);
        QCOMPARE(handle.GetRecordItemCount(), starts ? 1 : 0);
    }

    // Motion starts a recording in the table above, so the cleared record flag is the only reason
    // nothing happens here.
    void linkageWithoutRecordingStartsNothing()
    {
        auto gateway = std::make_shared<FakeGateway>();
        gateway->record = false;
        CAlarmRecordHandle handle(gateway, kIdleTickMs);
        handle.onAlarmInfo(alarm(5, 1, AlarmType_Motion));
        QVERIFY(gateway->calls.isEmpty());
        QCOMPARE(handle.GetRecordItemCount(), 0);
    }

    // Items are filed under "device:channel" and windows count up from 394. The long tick matters:
    // an item that went idle would be reused, and the next alarm would get no new window.
    void itemsGetConsecutiveWindows()
    {
        auto gateway = std::make_shared<FakeGateway>();
        CAlarmRecordHandle handle(gateway, kIdleTickMs);
        handle.onAlarmInfo(alarm(5, 0, AlarmType_Motion));
        handle.onAlarmInfo(alarm(5, 1, AlarmType_Sensor));
        handle.onAlarmInfo(alarm(6, 0, AlarmType_HumanDetect));
        QCOMPARE(handle.GetRecordItemCount(), 3);
        QCOMPARE(handle.GetAlarmRecordItem("5:0")->windowNo(), 394);
        QCOMPARE(handle.GetAlarmRecordItem("5:1")->windowNo(), 395);
        QCOMPARE(handle.GetAlarmRecordItem("6:0")->windowNo(), 396);
        QCOMPARE(gateway->calls.at(1), (Call{"start", 5, 1, AlarmType_Sensor, 20, 395}));
        // Null because all three items are still recording, so none is free for reuse.
        QVERIFY(!handle.GetUnRecordAlarmRecordItem());
    }

    // The second alarm has another type but the same channel: it sends no further start and makes
    // no second item.
    void aRecordingIsNotExtended()
    {
        auto gateway = std::make_shared<FakeGateway>();
        CAlarmRecordHandle handle(gateway, kIdleTickMs);
        handle.onAlarmInfo(alarm(5, 0, AlarmType_Motion));
        handle.onAlarmInfo(alarm(5, 0, AlarmType_Sensor));
        QCOMPARE(gateway->count("start"), 1);
        QCOMPARE(handle.GetRecordItemCount(), 1);
    }

    void recordingEndsAfterItsSeconds()
    {
        auto gateway = std::make_shared<FakeGateway>();
        gateway->recordSeconds = 20;
        CAlarmRecord item(5, 2, AlarmType_Motion, 20, 394, gateway, kTestTickMs);
        item.startRecord();
        // A timer id of -1 means no timer is running, which is how these tests tell that a
        // recording has ended.
        QVERIFY(item.getTimerID() != -1);
        QTRY_COMPARE_WITH_TIMEOUT(item.getTimerID(), -1, 5000);
        QCOMPARE(item.currentTicks(), 21); // the stop comes on the 21st tick
        QCOMPARE(gateway->calls, (QList<Call>{{"start", 5, 2, AlarmType_Motion, 20, 394},
                                              {"stop", 5, 2, AlarmType_Motion, -1, 394}}));
    }

    void idleItemsAreReused()
    {
        auto gateway = std::make_shared<FakeGateway>();
        gateway->recordSeconds = 1;
        CAlarmRecordHandle handle(gateway, kTestTickMs);
        handle.onAlarmInfo(alarm(5, 0, AlarmType_Motion));
        // Kept as a pointer because the item soon serves another device while still filed under
        // "5:0".
        CAlarmRecord *first = handle.GetAlarmRecordItem("5:0");
        QTRY_COMPARE_WITH_TIMEOUT(first->getTimerID(), -1, 5000);

        // Another channel takes the idle item; it keeps its key and window.
        gateway->recordSeconds = 600'000;
        // At 1 ms a tick, 600'000 seconds last ten minutes, so this recording is still running
        // when device 9's alarm arrives.
        handle.onAlarmInfo(alarm(8, 3, AlarmType_Sensor));
        QCOMPARE(handle.GetRecordItemCount(), 1);
        QCOMPARE(first->deviceId(), 8L);
        QCOMPARE(first->channel(), 3);
        QCOMPARE(first->windowNo(), 394);
        // A lookup by key therefore does not tell which channel an item serves now; deviceId() and
        // channel() do.
        QVERIFY(!handle.GetAlarmRecordItem("8:3"));
        QCOMPARE(gateway->calls.last(), (Call{"start", 8, 3, AlarmType_Sensor, 600'000, 394}));

        // While it records, a new channel gets a new item and window.
        handle.onAlarmInfo(alarm(9, 0, AlarmType_Sensor));
        QCOMPARE(handle.GetRecordItemCount(), 2);
        QCOMPARE(handle.GetAlarmRecordItem("9:0")->windowNo(), 395);
    }

    void addKeepsTheFirstItemOfAKey()
    {
        auto gateway = std::make_shared<FakeGateway>();
        CAlarmRecordHandle handle(gateway, kIdleTickMs);
        // Neither item is started, so the default tick length plays no part.
        auto *first = new CAlarmRecord(1, 0, AlarmType_Motion, 5, 394, gateway);
        handle.AddAlarmRecordItem("1:0", first);
        handle.AddAlarmRecordItem("1:0", new CAlarmRecord(1, 0, AlarmType_Motion, 5, 400, gateway));
        QCOMPARE(handle.GetRecordItemCount(), 1);
        // Compares the pointer itself: the second item under the same key must not replace the
        // first.
        QCOMPARE(handle.GetAlarmRecordItem("1:0"), first);
        QVERIFY(!handle.GetAlarmRecordItem("2:0"));
    }
};

ZORVIK_TEST(tst_CAlarmRecordHandle)

} // namespace tst_alarmrecord_cpp
#include "tst_alarmrecord.moc"
