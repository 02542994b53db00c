// How a simulated device keeps configuration records: per channel, once for
// the whole device, on every channel by a save on channel -1; what saving one
// type changes in another; and records by function seeded by tests.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QTest>

namespace tst_kestrinconfigstorage_cpp {

using namespace KestrinTest;

namespace {

constexpr int kTypePlain = 73; // the blur check alarm: 2592 bytes
constexpr int kPlainSize = 2592;
constexpr int kTypeNetNTP = 16; // 216-byte record
constexpr int kNtpSize = 216;
constexpr int kPerChannel = 0;
constexpr int kWholeDevice = 1;
constexpr int kEveryChannelOnAll = 2;

QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) % 251 + 1);
    return out;
}

} // namespace

class tst_KestrinConfigStorage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeDeviceTypeIsOneRecord_data();
    void wholeDeviceTypeIsOneRecord();
    void saveOnChannelMinusOneReachesEveryChannel();
    void savedTypeChangesAnotherTypesRecord();
    void functionRecordSeededAndReadBack();
    void testControlsRefuseBadArguments();

private:
    // Saves through the library and waits for the device's answer.
    bool save(int channel, int type, const QByteArray &record);
    // Reads through the library (the answer fills the buffer).
    QByteArray read(int channel, int type, int size);
    QByteArray held(int channel, int type, int size) const;

    Fixture m_fx;
    int m_device = 0;
};

void tst_KestrinConfigStorage::init()
{
    QVERIFY(m_fx.start());
    m_device = m_fx.addNvr();
    QVERIFY(m_device > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(m_device).has_value(), kWaitMs);
    m_fx.log.clear();
}

void tst_KestrinConfigStorage::cleanup()
{
    m_fx.stop();
}

bool tst_KestrinConfigStorage::save(int channel, int type, const QByteArray &record)
{
    m_fx.log.clear();
    if (Kestrin_Client_SetDeviceConfig(m_device, channel, type, record.constData(), int(record.size())) != 1)
        return false;
    const auto answer = [&] { return m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device); };
    return QTest::qWaitFor([&] { return answer().has_value(); }, kWaitMs) && answer()->d1 == 1;
}

QByteArray tst_KestrinConfigStorage::read(int channel, int type, int size)
{
    m_fx.log.clear();
    QByteArray out(size, '\x55');
    if (Kestrin_Client_GetDeviceConfig(m_device, channel, type, out.data(), size, -1) != 1)
        return {};
    const auto answer = [&] { return m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, m_device); };
    return QTest::qWaitFor([&] { return answer().has_value(); }, kWaitMs) && answer()->d3 == 1 ? out : QByteArray();
}

QByteArray tst_KestrinConfigStorage::held(int channel, int type, int size) const
{
    QByteArray out(size, '\x55');
    return KestrinSim_ReadConfigRecord(m_device, channel, type, out.data(), size) == 1 ? out : QByteArray();
}

void tst_KestrinConfigStorage::wholeDeviceTypeIsOneRecord_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("byTestControl");
    // The device's own log storage is one setting of the whole device.
    QTest::newRow("log storage") << int(DeviceConfig_LOG_STORAGE) << 2 << false;
    QTest::newRow("type set by the test") << kTypePlain << kPlainSize << true;
}

void tst_KestrinConfigStorage::wholeDeviceTypeIsOneRecord()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(bool, byTestControl);
    if (byTestControl)
        QCOMPARE(KestrinSim_SetConfigStorage(type, kWholeDevice), 1);
    QCOMPARE(KestrinSim_AddDevices("[device]\nname = Other\naddress = 10.0.0.66\ntype = IPC\n"), 1);
    const int other = Kestrin_Client_AddDeviceByIP("10.0.0.66", kPort, "admin", "", 0, nullptr, 0, 0, DeviceType_IPC, 0);
    QVERIFY(other > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(other).has_value(), kWaitMs);
    QByteArray otherBefore(size, '\x55');
    QCOMPARE(KestrinSim_ReadConfigRecord(other, 3, type, otherBefore.data(), size), 1);
    const QByteArray before = held(0, type, size);
    QByteArray record = before;
    record[0] = char(record[0] ^ 1); // differs from what the device held
    record[size - 1] = '\x21';

    QVERIFY(save(3, type, record));
    QCOMPARE(read(0, type, size), record);
    QCOMPARE(read(-1, type, size), record);
    QCOMPARE(held(7, type, size), record);

    // A seed on one channel is the record of every other.
    const QByteArray seeded(size, '\x01');
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, 5, type, seeded.constData(), size), 1);
    QCOMPARE(read(3, type, size), seeded);

    // Another device keeps its own.
    QByteArray otherRecord(size, '\x55');
    QCOMPARE(KestrinSim_ReadConfigRecord(other, 3, type, otherRecord.data(), size), 1);
    QCOMPARE(otherRecord, otherBefore);
}

void tst_KestrinConfigStorage::saveOnChannelMinusOneReachesEveryChannel()
{
    QCOMPARE(KestrinSim_SetConfigStorage(kTypePlain, kEveryChannelOnAll), 1);
    const QByteArray own = pattern(kPlainSize, 1);
    const QByteArray all = pattern(kPlainSize, 2);
    QVERIFY(save(2, kTypePlain, own));
    QVERIFY(save(-1, kTypePlain, all));
    for (int channel = -1; channel < kNvrChannels; ++channel)
        QVERIFY2(held(channel, kTypePlain, kPlainSize) == all, qPrintable(QString::number(channel)));
    QCOMPARE(read(kNvrChannels - 1, kTypePlain, kPlainSize), all);

    // A channel's own save stays its own.
    QVERIFY(save(4, kTypePlain, own));
    QCOMPARE(read(4, kTypePlain, kPlainSize), own);
    QCOMPARE(read(3, kTypePlain, kPlainSize), all);

    // A seed on channel -1 reaches every channel too.
    const QByteArray seeded = pattern(kPlainSize, 3);
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, -1, kTypePlain, seeded.constData(), kPlainSize), 1);
    QCOMPARE(read(4, kTypePlain, kPlainSize), seeded);

    // Kept per channel again, a save on -1 is the record of -1 alone.
    QCOMPARE(KestrinSim_SetConfigStorage(kTypePlain, kPerChannel), 1);
    QVERIFY(save(-1, kTypePlain, own));
    QCOMPARE(read(4, kTypePlain, kPlainSize), seeded);
    QCOMPARE(read(-1, kTypePlain, kPlainSize), own);
}

void tst_KestrinConfigStorage::savedTypeChangesAnotherTypesRecord()
{
    // Saving the time servers copies 8 of their bytes into the blur check record
    // at 100 and clears 4 bytes at 200.
    QCOMPARE(KestrinSim_SetConfigEffect(kTypeNetNTP, kTypePlain, 4, 100, 8), 1);
    QCOMPARE(KestrinSim_SetConfigEffect(kTypeNetNTP, kTypePlain, -1, 200, 4), 1);
    const QByteArray plain(kPlainSize, '\x33');
    const QByteArray channel0 = read(0, kTypePlain, kPlainSize);
    QCOMPARE(KestrinSim_SeedConfigRecord(m_device, 1, kTypePlain, plain.constData(), kPlainSize), 1);

    const QByteArray ntp = pattern(kNtpSize, 4);
    QVERIFY(save(1, kTypeNetNTP, ntp));
    QByteArray expected = plain;
    expected.replace(100, 8, ntp.mid(4, 8));
    expected.replace(200, 4, QByteArray(4, '\0'));
    QCOMPARE(read(1, kTypePlain, kPlainSize), expected);
    QCOMPARE(read(1, kTypeNetNTP, kNtpSize), ntp); // the saved record itself as saved
    QCOMPARE(read(0, kTypePlain, kPlainSize), channel0); // another channel: untouched

    // A whole-device target has its one record changed, whatever the channel.
    QCOMPARE(KestrinSim_SetConfigStorage(kTypePlain, kWholeDevice), 1);
    const QByteArray ntp2 = pattern(kNtpSize, 5);
    QVERIFY(save(6, kTypeNetNTP, ntp2));
    QCOMPARE(read(0, kTypePlain, kPlainSize).mid(100, 8), ntp2.mid(4, 8));
}

void tst_KestrinConfigStorage::functionRecordSeededAndReadBack()
{
    QCOMPARE(KestrinSim_AddDevices("[device]\nname = Plates\naddress = 10.0.0.65\ntype = IPC\ncapabilities = lpr\n"),
             1);
    const int camera = Kestrin_Client_AddDeviceByIP("10.0.0.65", kPort, "admin", "", 0, nullptr, 0, 0, DeviceType_IPC, 0);
    QVERIFY(camera > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(camera).has_value(), kWaitMs);
    const int type = DeviceConfigByFunction_LPRRecognizeMode;

    const QByteArray seeded = pattern(12, 6);
    QCOMPARE(KestrinSim_SeedFunctionRecord(camera, 0, type, seeded.constData(), 12), 1);
    QByteArray param(32, '\x55');
    m_fx.log.clear();
    QCOMPARE(Kestrin_Client_GetDeviceConfigByFunction(camera, 0, type, param.data(), 0, 32, nullptr), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigByFunction, camera),
                             kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigByFunction, camera)->d3, intptr_t(1));
    // The device answers with its function's 4-byte record, whatever length
    // the caller named; the rest of the buffer is the caller's.
    QCOMPARE(param, seeded.left(4) + QByteArray(28, '\x55'));
    // Another channel holds nothing.
    QByteArray other(16, '\x55');
    QCOMPARE(KestrinSim_ReadFunctionRecord(camera, 1, type, other.data(), 16), 1);
    QCOMPARE(other, QByteArray(16, '\0'));

    // What a page sets is what the test reads.
    QByteArray set = pattern(20, 7);
    m_fx.log.clear();
    QCOMPARE(Kestrin_Client_SetDeviceConfigByFunction(camera, 0, type, set.data(), 0, 20, nullptr), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfigByFunction, camera),
                             kWaitMs);
    QByteArray back(8, '\0');
    QCOMPARE(KestrinSim_ReadFunctionRecord(camera, 0, type, back.data(), 8), 1);
    QCOMPARE(back, set.left(4) + QByteArray(4, '\0'));
}

void tst_KestrinConfigStorage::testControlsRefuseBadArguments()
{
    char buffer[16] = {};
    QCOMPARE(KestrinSim_SeedFunctionRecord(m_device, 0, DeviceConfig_System, buffer, 16), -25); // no function type
    QCOMPARE(KestrinSim_SeedFunctionRecord(m_device, 0, DeviceConfigByFunction_ScreenDiv, nullptr, 16), -1);
    QCOMPARE(KestrinSim_ReadFunctionRecord(m_device, 0, DeviceConfigByFunction_ScreenDiv, buffer, 0), -1);
    QCOMPARE(KestrinSim_ReadFunctionRecord(9999, 0, DeviceConfigByFunction_ScreenDiv, buffer, 16), -2);
    QCOMPARE(KestrinSim_SetConfigStorage(kTypePlain, 3), -1);
    QCOMPARE(KestrinSim_SetConfigStorage(77777, kWholeDevice), -1);
    QCOMPARE(KestrinSim_SetConfigEffect(kTypeNetNTP, kTypePlain, kNtpSize - 4, 0, 8), -1); // past the source
    QCOMPARE(KestrinSim_SetConfigEffect(kTypeNetNTP, kTypePlain, 0, kPlainSize - 4, 8), -1); // past the target
    QCOMPARE(KestrinSim_SetConfigEffect(kTypeNetNTP, 346, 0, 0, 8), -1); // a text of any length
    // Reset forgets what tests set.
    QCOMPARE(KestrinSim_SetConfigStorage(kTypePlain, kWholeDevice), 1);
    m_fx.stop();
    QVERIFY(m_fx.start());
    m_device = m_fx.addNvr();
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(m_device).has_value(), kWaitMs);
    const QByteArray channel0 = read(0, kTypePlain, kPlainSize);
    QVERIFY(save(3, kTypePlain, pattern(kPlainSize, 8)));
    QCOMPARE(read(0, kTypePlain, kPlainSize), channel0);
}

ZORVIK_TEST(tst_KestrinConfigStorage)

} // namespace tst_kestrinconfigstorage_cpp
#include "tst_kestrinconfigstorage.moc"
