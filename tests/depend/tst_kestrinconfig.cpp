// Configuration records, device logs, maintenance and injected messages: the
// answers the gateway's dispatch turns into signals.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QDateTime>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tst_kestrinconfig_cpp {

using namespace KestrinTest;

namespace {

constexpr int kTypePlain = 73;       // the blur check alarm: 2592 bytes
// Requests name the record's exact size. The 216-byte type asked for with 215 bytes is refused
// with -1 in refusedRequest, so a changed size here turns accepted calls into refusals.
constexpr int kPlainSize = 2592;
constexpr int kTypeNetNTP = 16;      // 216-byte record
constexpr int kTypeAlarmOut = 343;   // manual alarm output
constexpr int kTypeNoRecord = 14;    // a type without a record
// Requests of this type carry a DeviceJsonConfigRequest instead of a plain record. The name inside
// it picks the setting, and the JSON travels through buffers the struct points to.
constexpr int kTypeByName = 355;
constexpr int kTypeSystem = 39;      // general settings, 8812 bytes

// Collects what the export callback reports. The callback runs on another thread than the test, so
// the mutex guards the list. The probe lives on the test's stack and its address is handed to the
// library, which is why a test waits for the end mark -200 before it leaves.
struct ExportProbe {
    QMutex mutex;
    QList<int> counts;
    // Set under the same lock hold that appends the count. Once seen() has returned a count, the
    // thread that delivered it is recorded too.
    Qt::HANDLE thread = nullptr;

    // Returns a copy taken under the lock, so a test can poll it while the callback is still
    // appending.
    QList<int> seen()
    {
        QMutexLocker lock(&mutex);
        return counts;
    }
};

// The user pointer is the ExportProbe given when the export was started. The count doubles as a
// signal: the tests expect 0 first when there are entries, -100 for an empty period and -200 as
// the end mark.
void KESTRIN_CALL exportCallback(tagKestrin_LogInfo *log, int count, void *user)
{
    auto *probe = static_cast<ExportProbe *>(user);
    QMutexLocker lock(&probe->mutex);
    Q_UNUSED(log)
    probe->counts << count;
    probe->thread = QThread::currentThreadId();
}

} // namespace

class tst_KestrinConfig : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // a _data() table, so no record, log or forced result has to be undone by hand.
    void init();
    void cleanup();

    void readWritesWholeRecordBeforeAnswer();
    void writeIsCopiedWhenCalled();
    void refusedRequest_data();
    void refusedRequest();
    void offlineDeviceAnswersOffline();
    void resultCodePerTypeAndDirection_data();
    void resultCodePerTypeAndDirection();
    void seededRecordReadsBackAndRequestIsLogged();
    void otherCallersRequestShapes();
    void manualAlarmOutputAnswersAsSet();
    void jsonByNameFillsReplyBuffer();
    void deviceLogPages();
    void deviceLogExportEndsOnce();
    void clearedLogStartsAgain();
    void rebootDropsAndReconnects();
    void upgradeWithBadFileFails();
    void injectedMessageReachesCallback();
    void generalSettingsStartFromTheFactoryValues();
    void deviceClockRunsBetweenReads();
    void versionAndSerialRecordsStartFromTheCatalogue();

private:
    Fixture m_fx;
    // The library's handle for the simulated recorder, positive once init() has passed. It also
    // narrows searches of the message log to this device.
    int m_device = 0;
};

// Starts with a connected recorder and then empties the log. Without the emptying, a wait for a
// connect message, as in the reboot test, could be met by the one from the start.
void tst_KestrinConfig::init()
{
    m_device = m_fx.startWithNvr();
    QVERIFY(m_device > 0);
    m_fx.log.clear();
}

void tst_KestrinConfig::cleanup()
{
    m_fx.stop();
}

void tst_KestrinConfig::readWritesWholeRecordBeforeAnswer()
{
    // A written record reads back whole; the buffer holds it when the answer comes.
    QByteArray factory(kPlainSize, '\0');
    // Taken before the write and from channel 0, since the write goes to channel -1. It is the
    // yardstick for the last check, that the write did not spill over to another channel.
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, 0, kTypePlain, factory.data(), kPlainSize), 1);
    std::vector<char> written(kPlainSize);
    // The values wrap at 256, and as 7 is odd, 256 neighbouring bytes are all different. Byte 37
    // holds 259 - 256 = 3, for example, so a shifted or shortened copy shows up.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = char(i * 7);
    // The 1 returned here means that the request was accepted. The outcome follows in a message,
    // with the type in p3 and the result in d1.
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kTypePlain, written.data(), kPlainSize), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device), kWaitMs);
    // Dereferencing the optional relies on the wait above: QTRY_VERIFY_WITH_TIMEOUT leaves the
    // function when no message came.
    const auto saved = *m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device);
    QCOMPARE(saved.p3, kTypePlain);
    QCOMPARE(int(saved.d1), 1);

    // Sixteen guard bytes follow the record. The library is told kPlainSize, so read[kPlainSize]
    // is the first byte it must leave at 0x55.
    std::vector<char> read(kPlainSize + 16, '\x55');
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, -1, kTypePlain, read.data(), kPlainSize, -1), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device), kWaitMs);
    const auto answer = *m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device);
    // A read answers in another layout than a write: d1 is the caller's own buffer, d2 its size
    // and d3 the result. The buffer is filled in place, so it has to stay alive until this
    // message.
    QCOMPARE(answer.d1, intptr_t(read.data()));
    QCOMPARE(int(answer.d2), kPlainSize);
    QCOMPARE(int(answer.d3), 1);
    QVERIFY(std::memcmp(read.data(), written.data(), kPlainSize) == 0);
    QCOMPARE(read[kPlainSize], '\x55'); // not a byte past the record

    // Another channel has its own record: never written, so its factory record.
    std::vector<char> other(kPlainSize, '\x55');
    // The _V2 calls give the result as their return value and have filled the buffer by then, so
    // no wait is needed.
    QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, 0, kTypePlain, other.data(), kPlainSize, -1), 1);
    QVERIFY(std::memcmp(other.data(), factory.constData(), kPlainSize) == 0);
}

void tst_KestrinConfig::writeIsCopiedWhenCalled()
{
    std::vector<char> record(216, '\x11');
    // Holds the write back while the caller's buffer is overwritten below. Without the delay the
    // write might be over by then, and the test would pass even if the library had kept the
    // pointer instead of a copy.
    KestrinSim_SetAnswerDelay("SetDeviceConfig", 100);
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kTypeNetNTP, record.data(), 216), 1);
    std::fill(record.begin(), record.end(), '\x22'); // reused at once
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device), kWaitMs);
    // Starts out as zeros, so 0x11 can only come from the device and 0x22 would mean that the
    // reused buffer was sent.
    std::vector<char> read(216);
    QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, -1, kTypeNetNTP, read.data(), 216, -1), 1);
    QCOMPARE(read.front(), '\x11');
}

void tst_KestrinConfig::refusedRequest_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("result");
    // One byte short of the 216-byte record gives -1. The two rows below give -25 for a type that
    // has no record, whether the type is known or not.
    QTest::newRow("wrong size") << kTypeNetNTP << 215 << -1;
    QTest::newRow("type without record") << kTypeNoRecord << 16 << -25;
    QTest::newRow("unknown type") << 9999 << 16 << -25;
}

void tst_KestrinConfig::refusedRequest()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, result);
    // The fill value shows whether a refused read wrote to the buffer anyway.
    std::vector<char> buffer(size_t(size) + 8, '\x33');
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, -1, type, buffer.data(), size, -1), result);
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, type, buffer.data(), size), result);
    // Lets the library finish what it may have pending before the log is checked. An empty log
    // right after the calls would prove nothing, as an answer could still be on its way.
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    QVERIFY(m_fx.log.all().isEmpty());
    QCOMPARE(buffer.front(), '\x33');
}

void tst_KestrinConfig::offlineDeviceAnswersOffline()
{
    // The cut is noticed a little later, so the test waits for the disconnect message. A request
    // sent earlier could still meet a connected device.
    KestrinSim_CutConnection(kNvrAddress, kPort);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Disconnent, m_device), kWaitMs);
    std::vector<char> buffer(216);
    // Being offline does not refuse this call. It returns 1 and the -3 arrives in the answer's d3,
    // while the _V2 form below returns the -3 itself.
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, -1, kTypeNetNTP, buffer.data(), 216, -1), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device), kWaitMs);
    QCOMPARE(int(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device)->d3), -3);
    QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, -1, kTypeNetNTP, buffer.data(), 216, -1), -3);
}

void tst_KestrinConfig::resultCodePerTypeAndDirection_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("changesRecord"); // the buffer on a read, the device's record on a write
    QTest::newRow("read fails") << 0 << -3 << false;
    QTest::newRow("read succeeds") << 0 << 1 << true;
    QTest::newRow("write refused") << 1 << -15 << false;
    // A result other than 1 does not always mean that nothing was stored: with -100 the device
    // keeps the new record, with -15 it keeps the old one.
    QTest::newRow("write after reboot") << 1 << -100 << true;
}

void tst_KestrinConfig::resultCodePerTypeAndDirection()
{
    QFETCH(int, write);
    QFETCH(int, code);
    QFETCH(bool, changesRecord);
    // The device holds 0x11 and the caller's buffer 0x22, so the first byte tells who won. A good
    // read leaves 0x11 in the buffer and a failed one 0x22; a refused write leaves 0x11 on the
    // device and -100 leaves 0x22.
    const std::vector<char> held(216, '\x11');
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, -1, kTypeNetNTP, held.data(), 216), 1);
    QCOMPARE(KestrinSim_SetConfigResult(kTypeNetNTP, write, code), 1);
    // The other direction and other types are not touched.
    QCOMPARE(KestrinSim_SetConfigResult(kTypePlain, write, -4), 1);

    std::vector<char> buffer(216, '\x22');
    const int event = write ? DeviceRemoteConfig_SetConfig : DeviceRemoteConfig_GetConfig;
    if (write)
        QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kTypeNetNTP, buffer.data(), 216), 1);
    else
        QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, -1, kTypeNetNTP, buffer.data(), 216, -1), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, event, m_device), kWaitMs);
    const auto answer = *m_fx.log.first(Msg_DeviceRemoteConfig, event, m_device);
    // Writes report their result in d1, reads in d3, because a read uses d1 for the buffer.
    QCOMPARE(int(write ? answer.d1 : answer.d3), code);

    std::vector<char> onDevice(216);
    // Looks at the device's record through the simulator. The result forced on client reads does
    // not apply here: this returns 1 in the "read fails" row as well.
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, -1, kTypeNetNTP, onDevice.data(), 216), 1);
    if (write)
        QCOMPARE(onDevice.front(), changesRecord ? '\x22' : '\x11');
    else
        QCOMPARE(buffer.front(), changesRecord ? '\x11' : '\x22');

    // The opposite direction still succeeds.
    m_fx.log.clear();
    std::vector<char> other(216);
    if (write)
        QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, -1, kTypeNetNTP, other.data(), 216, -1), 1);
    else
        QCOMPARE(Kestrin_Client_SetDeviceConfig_V2(m_device, -1, kTypeNetNTP, other.data(), 216), 1);
    // 1 restores plain success.
    QCOMPARE(KestrinSim_SetConfigResult(kTypeNetNTP, write, 1), 1);
    if (write)
        QCOMPARE(Kestrin_Client_SetDeviceConfig_V2(m_device, -1, kTypeNetNTP, other.data(), 216), 1);
    else
        QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, -1, kTypeNetNTP, other.data(), 216, -1), 1);
}

void tst_KestrinConfig::seededRecordReadsBackAndRequestIsLogged()
{
    std::vector<char> seeded(88224);
    // The pattern repeats every 251 bytes, a prime, so it does not line up with blocks of 256 or
    // 1024. Byte 256 holds 5 and not 0, which shows up a misplaced block.
    for (size_t i = 0; i < seeded.size(); ++i)
        seeded[i] = char(i % 251);
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, 3, 47, seeded.data(), 88224), 1);
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, 3, 47, seeded.data(), 88223), -1); // not the type's size

    std::vector<char> read(88224);
    // The last argument is the subtype, 0 here where the other tests pass -1. It comes back as
    // "subtype=0" in the logged request.
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, 3, 47, read.data(), 88224, 0), 1);
    QByteArray function(64, '\0'), payload(256, '\0');
    // Returns the payload's length, used below to cut the buffer. It is called right after the
    // request, without waiting for the answer, and before another request could take its place as
    // the last one sent.
    const int n = KestrinSim_LastSent(m_device, function.data(), 64, payload.data(), 256);
    QVERIFY(n > 0);
    QCOMPARE(QByteArray(function.constData()), QByteArray("GetDeviceConfig"));
    QCOMPARE(payload.left(n), QByteArray("channel=3;type=47;subtype=0;size=88224"));
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device), kWaitMs);
    QVERIFY(read == seeded);

    // Another channel holds its own record, the device's factory values
    // (an 18-row motion grid), not the seeded one.
    std::vector<char> other(88224, '\x7f');
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, 2, 47, other.data(), 88224), 1);
    QVERIFY(other != seeded);
    qint32 gridRows = 0;
    // Copied as bytes, because a char buffer cannot simply be read through an integer pointer. The
    // row count sits 24 bytes into the record.
    std::memcpy(&gridRows, other.data() + 24, sizeof gridRows);
    QCOMPARE(gridRows, 18);
}

void tst_KestrinConfig::otherCallersRequestShapes()
{
    // The digital channel dialog's short device search, and the live view's
    // reset of the whole device.
    std::vector<char> shortList(72000);
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, 2, 65, shortList.data(), 72000, -1), 1);
    // One byte less than the accepted 72000 is refused, so the shorter list is a size of its own
    // and not a lower limit.
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, 2, 65, shortList.data(), 71999, -1), -1);
    std::vector<char> factory(216, '\x55');
    // The factory record is kept before it is overwritten. The reset further down has to bring
    // back exactly these bytes, so the save in between must really differ from them.
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, -1, kTypeNetNTP, factory.data(), 216), 1);
    std::vector<char> saved(216, '\x11');
    QCOMPARE(Kestrin_Client_SetDeviceConfig_V2(m_device, -1, kTypeNetNTP, saved.data(), 216), 1);
    std::vector<char> reset(14);
    // Channel -100 with this 14-byte type addresses the whole device. The same channel with an
    // ordinary record type is refused with -1 on the next line.
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -100, 40, reset.data(), 14), 1);
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -100, kTypeNetNTP, saved.data(), 216), -1);
    // One answer is expected, the reset's. The _V2 save told its result by returning it, and the
    // refused call sends no message.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.matching(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device).size() == 1,
                             kWaitMs);
    QCOMPARE(int(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device)->d1), 1);
    std::vector<char> after(216, '\x55');
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, -1, kTypeNetNTP, after.data(), 216), 1);
    QVERIFY(after == factory); // back to factory settings
}

void tst_KestrinConfig::manualAlarmOutputAnswersAsSet()
{
    std::vector<char> record(528);
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kTypeAlarmOut, record.data(), 528), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device), kWaitMs);
    const auto answer = *m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device);
    QCOMPARE(answer.p3, kTypeAlarmOut);
    QCOMPARE(int(answer.d1), 1);
}

void tst_KestrinConfig::jsonByNameFillsReplyBuffer()
{
    std::vector<char> reply(10240);
    DeviceJsonConfigRequest get{};
    // The request only points to the reply buffer. Both have to outlive the call, since the reply
    // is written when the answer comes.
    get.pOutBuf = reply.data();
    get.nOutLen = int(reply.size());
    get.nCmdId = 1020;
    std::strcpy(get.szName, "SystemInfo");
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, -1, kTypeByName, reinterpret_cast<char *>(&get), sizeof get, -1), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device), kWaitMs);
    // d1 is the address of the request struct, not of the reply buffer, so a receiver reaches the
    // JSON through pOutBuf.
    QCOMPARE(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device)->d1, intptr_t(&get));
    QCOMPARE(QByteArray(reply.data()), QByteArray(R"({"Ret":100,"SystemInfo":{"DigChannel":8}})"));

    QByteArray text = R"({"DevInfo":{"Enable":true}})";
    DeviceJsonConfigRequest set{};
    set.pInData = text.data();
    // The length counts the closing zero byte: the text has 27 characters, so 28 is sent.
    // QByteArray keeps that zero behind its data.
    set.nInLen = int(text.size() + 1);
    set.nCmdId = 1040;
    std::strcpy(set.szName, "NetWork.AIBoxDeviceConnInfo.[0]");
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kTypeByName, reinterpret_cast<char *>(&set), sizeof set), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device), kWaitMs);
    const auto saved = *m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device);
    QCOMPARE(int(saved.d1), 1);
    // A write's answer carries the result, the caller's buffer and its size in d1 to d3. A read
    // has the same three as buffer, size and result.
    QCOMPARE(saved.d2, intptr_t(&set));
    QCOMPARE(int(saved.d3), int(sizeof set));
}

void tst_KestrinConfig::deviceLogPages()
{
    const qint64 end = QDateTime::currentSecsSinceEpoch();
    // Three days are 72 hours, so 144 entries mean about one every half hour.
    const qint64 begin = end - 3 * 24 * 3600; // about 144 entries: three pages
    QCOMPARE(Kestrin_Client_QueryDeviceLogInfo(kNvrAddress, 0, 0, begin, end, SearchLogType_Search), 1);
    // The button state closes a page. Once it has arrived, the page's entries are in the log and
    // can be counted.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog_GetBtnState), kWaitMs);
    const QList<Received> first = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog, m_device);
    QCOMPARE(first.size(), Kestrin_DeviceLogPageSize);
    tagKestrin_LogInfo entry;
    // d1 carries the entry's address as a number, so the entry is copied out into a local struct.
    std::memcpy(&entry, reinterpret_cast<const void *>(first.first().d1), sizeof entry);
    QCOMPARE(entry.lDevID, m_device);
    QVERIFY(entry.subType >= 1 && entry.subType <= 7);
    auto buttons = *m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog_GetBtnState);
    QCOMPARE(buttons.p2, 0); // no previous page
    QCOMPARE(buttons.p3, 1); // a next page

    // The old button message has to go first, or the wait below would be met by the page before.
    m_fx.log.clear();
    QCOMPARE(Kestrin_Client_QueryDeviceLogInfo(kNvrAddress, 0, 0, begin, end, SearchLogType_Next), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog_GetBtnState), kWaitMs);
    buttons = *m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog_GetBtnState);
    // A previous page exists now, as the first page has been left behind.
    QCOMPARE(buttons.p2, 1);

    // Log queries find the device by text instead of by handle, and a text that matches no device
    // is refused at once with -2.
    QCOMPARE(Kestrin_Client_QueryDeviceLogInfo("No Such Device", 0, 0, begin, end, SearchLogType_Search), -2);
}

void tst_KestrinConfig::deviceLogExportEndsOnce()
{
    ExportProbe probe;
    const qint64 end = QDateTime::currentSecsSinceEpoch();
    // Six hours hold about a dozen entries at the log's usual pace, enough for more than the first
    // report and the end mark.
    QCOMPARE(Kestrin_Client_ExportDeviceLogInfo(kNvrAddress, 0, 0, end - 6 * 3600, end, &exportCallback, &probe), 1);
    QTRY_VERIFY_WITH_TIMEOUT(probe.seen().contains(-200), kWaitMs);
    const QList<int> counts = probe.seen();
    QVERIFY(counts.size() > 2);
    QCOMPARE(counts.count(-200), 1);
    QCOMPARE(counts.last(), -200);
    QCOMPARE(counts.first(), 0);
    // The callback comes from a thread other than the test's, which is why the probe needs its
    // lock.
    QVERIFY(probe.thread != QThread::currentThreadId());

    // An empty period says so before the end.
    {
        // The inner block frees the lock before the next export. QMutex is not recursive, so
        // seen() would block this very thread if the lock were still held.
        QMutexLocker lock(&probe.mutex);
        probe.counts.clear();
    }
    // The period lies one to two hours ahead of now, so no entry can fall into it.
    QCOMPARE(Kestrin_Client_ExportDeviceLogInfo(kNvrAddress, 0, 0, end + 3600, end + 7200, &exportCallback, &probe), 1);
    QTRY_VERIFY_WITH_TIMEOUT(probe.seen().contains(-200), kWaitMs);
    QCOMPARE(probe.seen(), (QList<int>{-100, -200}));
}

void tst_KestrinConfig::clearedLogStartsAgain()
{
    QCOMPARE(Kestrin_Client_ClearDevLog(kNvrAddress), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_ClearLog, m_device), kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_ClearLog, m_device)->p3, 1);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    m_fx.log.clear();
    // The past day would normally hold about 48 entries. The end is set five seconds ahead so that
    // the entry written by the clearing falls inside the period.
    QCOMPARE(Kestrin_Client_QueryDeviceLogInfo(kNvrAddress, 0, 0, now - 24 * 3600, now + 5, SearchLogType_Search), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog_GetBtnState), kWaitMs);
    const QList<Received> entries = m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog, m_device);
    QCOMPARE(entries.size(), 1); // only the clearing itself
    tagKestrin_LogInfo entry;
    std::memcpy(&entry, reinterpret_cast<const void *>(entries.first().d1), sizeof entry);
    QCOMPARE(entry.DescrType, 5);
}

void tst_KestrinConfig::rebootDropsAndReconnects()
{
    QCOMPARE(Kestrin_Client_RebootDevice(m_device), 1);
    // Connect is the last of the three events. When it is there, the reboot answer and the
    // disconnect are in the log as well and one copy serves all the checks.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Connect, m_device), kWaitMs);
    const QList<Received> all = m_fx.log.all();
    // Gives the position of the first such message, or -1. The order checks below depend on that:
    // a missing disconnect or connect yields -1 and fails the comparison before it can be used as
    // an index.
    const auto index = [&](int event) {
        for (int i = 0; i < all.size(); ++i)
            if (all[i].type == Msg_DeviceControl && all[i].event == event)
                return i;
        return -1;
    };
    QVERIFY(index(DeviceControlEvent_Reboot) >= 0);
    QCOMPARE(all[index(DeviceControlEvent_Reboot)].p3, 1);
    QVERIFY(index(DeviceControlEvent_Reboot) < index(DeviceControlEvent_Disconnent));
    QVERIFY(index(DeviceControlEvent_Disconnent) < index(DeviceControlEvent_Connect));
    QCOMPARE(all[index(DeviceControlEvent_Connect)].p3, 1);
}

void tst_KestrinConfig::upgradeWithBadFileFails()
{
    QByteArray missing = "/nonexistent/firmware.bin";
    // The missing file does not refuse the call. The failure comes later as a report, after one
    // that says the upgrade has started.
    QCOMPARE(Kestrin_Client_StartDeviceUpgrade(m_device, missing.data(), int(missing.size()), 0), 1);
    // The lambda is called on the spot and runs again at each poll. Looking at the first report
    // would not do, since that is the start and not the failure.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const Received &r : m_fx.log.matching(Msg_DeviceRemoteConfig, DeviceRemoteConfig_Upgrade, m_device))
                if (int(r.d1) == UpgradeState_Failed)
                    return true;
            return false;
        }(),
        kWaitMs);
    const QList<Received> reports = m_fx.log.matching(Msg_DeviceRemoteConfig, DeviceRemoteConfig_Upgrade, m_device);
    QCOMPARE(int(reports.first().d1), int(UpgradeState_Started));
    // In the failing report d1 is the state and d2 the reason.
    QCOMPARE(int(reports.last().d2), int(UpgradeResult_OpenFileError));
    QCOMPARE(reports.last().p2, int(UpgradeType_LocalUpgrade));
}

void tst_KestrinConfig::injectedMessageReachesCallback()
{
    const char path[] = "/tmp/picture.jpg";
    // With a pointer and a length, the message's d1 becomes an address where the bytes can be
    // read. The length is 17, the 16 characters and the closing zero, so the receiver can read it
    // as a C string.
    QCOMPARE(KestrinSim_InjectMessage(Msg_VideoWindowControl, VideoWindowControlEvent_Caputure, 7, 2, 65, path,
                                      int(sizeof path), 0, 0),
             1);
    // Without data, the number after the length's place is not an address: 42, 5 and 6 arrive as
    // plain values in d1, d2 and d3.
    QCOMPARE(KestrinSim_InjectMessage(Msg_DeviceControl, DeviceControlEvent_Connect, 7, 0, -7, nullptr, 42, 5, 6), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.log.all().size(), 2, kWaitMs);
    const Received capture = m_fx.log.all().at(0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(capture.d1)), QByteArray(path));
    QVERIFY(capture.thread != QThread::currentThreadId());
    const Received connect = m_fx.log.all().at(1);
    QCOMPARE(connect.p3, -7);
    QCOMPARE(int(connect.d1), 42);
    QCOMPARE(int(connect.d2), 5);
    QCOMPARE(int(connect.d3), 6);
}

ZORVIK_TEST(tst_KestrinConfig)

} // namespace tst_kestrinconfig_cpp
#include "tst_kestrinconfig.moc"
namespace tst_kestrinconfig_cpp {

// The remaining test bodies stand after the moc include, in the reopened namespace. The constants
// of the unnamed namespace stay visible here because it is the same translation unit.
void tst_KestrinConfig::generalSettingsStartFromTheFactoryValues()
{
    tagKestrin_GeneralConfig c{};
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, -1, kTypeSystem, reinterpret_cast<char *>(&c), sizeof c), 1);
    QVERIFY(c.bSupportTimeZone);
    // Counted in minutes west of UTC, so zones to the east are negative: -480 / 60 = -8, which is
    // UTC+08:00.
    QCOMPARE(c.stTimeZone.minuteswest, -480);
    QCOMPARE(c.stLanguage.nLangNum, 3);
    QCOMPARE(QByteArray(c.stLanguage.vLanguageName[0]), QByteArray("English"));
    QCOMPARE(QByteArray(c.stLanguage.vLanguageName[1]), QByteArray("SimpChinese"));
    QCOMPARE(QByteArray(c.stLanguage.vLanguageName[2]), QByteArray("French"));
    QCOMPARE(c.stVstd.nVstdNum, 2);
    QCOMPARE(QByteArray(c.stVstd.vVstdName[0]), QByteArray("PAL"));
    QCOMPARE(QByteArray(c.stVstd.vVstdName[1]), QByteArray("NTSC"));
    // The clock shows the time of the device's zone, UTC+08:00.
    const tagKestrin_Time &t = c.stConfigNormal.sysTime;
    // Both times are built as UTC, with the eight hours added by hand to the expected one. The
    // time zone of the machine running the test then has no influence.
    const QDateTime shown(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
    const QDateTime expected = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
    QVERIFY2(qAbs(shown.secsTo(expected)) <= 5, qPrintable(shown.toString(Qt::ISODate)));
    // Qt counts Monday as 1 and Sunday as 7, while the record starts with Sunday as 0. The
    // remainder turns 7 into 0 and leaves the other days alone.
    QCOMPARE(c.stConfigNormal.sysTime.wday, shown.date().dayOfWeek() % 7);
    QCOMPARE(c.stConfigNormal.dDSTStart.iWeek, 5);
    QCOMPARE(c.stConfigNormal.dDSTEnd.iMonth, 10);
}

void tst_KestrinConfig::deviceClockRunsBetweenReads()
{
    tagKestrin_GeneralConfig c{};
    // A Tuesday, ten seconds before the new year. Fifteen seconds on, the clock must show
    // Wednesday 1 January 2025, 00:00:05, so second, minute, hour, day, weekday, month and year
    // all have to carry over.
    c.stConfigNormal.sysTime = tagKestrin_Time{2024, 12, 31, 2, 23, 59, 50, 0};
    c.stConfigNormal.iDateFormat = 2;
    QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kTypeSystem, reinterpret_cast<const char *>(&c), sizeof c), 1);
    // The clock is moved only after the write has been answered. Moved earlier, the fifteen
    // seconds could be lost under the time being set.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device), kWaitMs);
    KestrinSim_AdvanceDeviceClocks(15);

    tagKestrin_GeneralConfig read{};
    QCOMPARE(Kestrin_Client_GetDeviceConfig(m_device, -1, kTypeSystem, reinterpret_cast<char *>(&read), sizeof read, -1),
             1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device), kWaitMs);
    const tagKestrin_Time &t = read.stConfigNormal.sysTime;
    QCOMPARE((QList<int>{t.year, t.month, t.day, t.wday, t.hour, t.minute}), (QList<int>{2025, 1, 1, 3, 0, 0}));
    QVERIFY2(t.second >= 5 && t.second <= 15, qPrintable(QString::number(t.second))); // plus the time really spent
    QCOMPARE(read.stConfigNormal.iDateFormat, 2);

    // A clock that holds no valid time stays as it is.
    tagKestrin_GeneralConfig unset{};
    // All zeros means month 0 and day 0, which is no date. Channel 1 is used so that the record
    // written above on channel -1 stays out of it.
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, 1, kTypeSystem, reinterpret_cast<const char *>(&unset), sizeof unset),
             1);
    tagKestrin_GeneralConfig readUnset{};
    QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, 1, kTypeSystem, reinterpret_cast<char *>(&readUnset),
                                                sizeof readUnset, -1),
             1);
    QVERIFY(std::memcmp(&readUnset, &unset, sizeof unset) == 0);
}

void tst_KestrinConfig::versionAndSerialRecordsStartFromTheCatalogue()
{
    tagKestrin_SysVersionInfo v{};
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, -1, 1, reinterpret_cast<char *>(&v), sizeof v), 1);
    QCOMPARE(QByteArray(v.strVirsion), QByteArray("V9.9.9.TEST"));
    QCOMPARE((QList<int>{v.nByChannelCount, v.nDigChannelCount, v.nAlarmInCount, v.nAlarmOutCount}),
             (QList<int>{0, kNvrChannels, 4, 2}));
    QCOMPARE(v.stNatStateInfo.iNatStatus, 3);
    QCOMPARE((QList<int>{v.stSoftReleaseTime.year, v.stSoftReleaseTime.month, v.stSoftReleaseTime.day}),
             (QList<int>{2021, 3, 5}));
    // A positive value would mean that the identity was read. The camera further down, added by
    // its UUID, gives 1.
    QVERIFY(v.nGetTutkUUIDConfigResult <= 0); // no P2P identity
    // The run time goes on, also while a record is kept.
    KestrinSim_AdvanceDeviceClocks(600);
    tagKestrin_SysVersionInfo later{};
    QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, -1, 1, reinterpret_cast<char *>(&later), sizeof later, -1), 1);
    // The clocks went on by 600 seconds and the run time by at least 10, so it counts in minutes.
    // The comparison is open upwards because real time passes too.
    QVERIFY2(later.nDevRunTime >= v.nDevRunTime + 10, qPrintable(QString::number(later.nDevRunTime)));
    // Puts back the record with the old run time. The read below must still be 10 minutes ahead,
    // so the value is worked out at reading time and not taken from the kept record.
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, -1, 1, reinterpret_cast<const char *>(&v), sizeof v), 1);
    QCOMPARE(Kestrin_Client_GetDeviceConfig_V2(m_device, -1, 1, reinterpret_cast<char *>(&later), sizeof later, -1), 1);
    QVERIFY2(later.nDevRunTime >= v.nDevRunTime + 10, qPrintable(QString::number(later.nDevRunTime)));

    const int camera = Kestrin_Client_AddDeviceByUUID(kIpcUuid, "admin", "", 0, "Test IPC", 0);
    QVERIFY(camera > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(camera).has_value(), kWaitMs);
    QCOMPARE(KestrinSim_ReadConfigRecord(camera, -1, 1, reinterpret_cast<char *>(&v), sizeof v), 1);
    QCOMPARE(v.nGetTutkUUIDConfigResult, 1);
    QCOMPARE(QByteArray(v.stTutkUUIDConfig.ID), QByteArray(kIpcUuid));
    QCOMPARE(v.nGetTutkVersionResult, 1);
    QVERIFY(v.stTutkVersion.Product[0] != '\0');

    tagKestrin_PTZConfig ptz{};
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, 2, 44, reinterpret_cast<char *>(&ptz), sizeof ptz), 1);
    QVERIFY(!ptz.bResumePtzState); // not a PTZ device
    // More than one protocol is required here because the check of the line's protocol name reads
    // the second entry of this list.
    QVERIFY(ptz.stPtzProtocol.nProNum > 1 && ptz.stPtzProtocol.nProNum <= kKestrinMaxComProtocols);
    QVERIFY(ptz.stComm.nProNum > 1 && ptz.stComm.nProNum <= kKestrinMaxComProtocols);
    // Index 2 is the third channel, and its device number is 3: the numbers start at 1 where the
    // indexes start at 0.
    const tagKestrin_COMConfig &line = ptz.stPtzConfig.ptzAll[2];
    QCOMPARE((QList<int>{line.ideviceNo, line.dstComm.iBaudRate, line.dstComm.iDataBits, line.dstComm.iStopBits}),
             (QList<int>{3, 9600, 8, 1}));
    QCOMPARE(QByteArray(line.sProtocolName), QByteArray(ptz.stPtzProtocol.vCommProtocol[1]));

    // The recorder above lacks the ptz capability, so a second device is described to the
    // simulator with it. This has to happen before the client adds a device at that address.
    QCOMPARE(KestrinSim_AddDevices("[device]\nname = Dome\naddress = 10.0.0.64\ntype = IPC\ncapabilities = ptz\n"), 1);
    const int dome = Kestrin_Client_AddDeviceByIP("10.0.0.64", kPort, "admin", "", 0, nullptr, 0, 0, DeviceType_IPC, 0);
    QVERIFY(dome > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(dome).has_value(), kWaitMs);
    QCOMPARE(KestrinSim_ReadConfigRecord(dome, 0, 44, reinterpret_cast<char *>(&ptz), sizeof ptz), 1);
    // The same field was false for the recorder, so it follows the device's capability and is not
    // a fixed factory value.
    QVERIFY(ptz.bResumePtzState);

    tagKestrin_UARTConfig uart{};
    QCOMPARE(KestrinSim_ReadConfigRecord(m_device, -1, 67, reinterpret_cast<char *>(&uart), sizeof uart), 1);
    QCOMPARE(uart.stUartFunc.nProNum, 3);
    QCOMPARE((QList<QByteArray>{uart.stUartFunc.vCommProtocol[0], uart.stUartFunc.vCommProtocol[1],
                                uart.stUartFunc.vCommProtocol[2]}),
             (QList<QByteArray>{"None", "GPS", "General"}));
    // The first port starts with the first name of the protocol list above.
    QCOMPARE(QByteArray(uart.stUartCfgs.vCommConfig[0].iProtocolName), QByteArray("None"));
}

} // namespace tst_kestrinconfig_cpp
