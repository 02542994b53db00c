// A simulated recorder's digital channels, their status and its encoding
// record agree: the status and the encoding record describe the channels the
// digital channel record holds, before and after that record is saved.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QTest>
#include <memory>

namespace tst_kestrinchannelrecords_cpp {

using namespace KestrinTest;

namespace {

// A text field of a record, no further than the field.
template <std::size_t N>
QString text(const char (&field)[N])
{
    return QString::fromLatin1(field, qsizetype(qstrnlen(field, N)));
}

template <typename T>
std::unique_ptr<T> held(int device, int channel, int type)
{
    auto record = std::make_unique<T>();
    std::memset(static_cast<void *>(record.get()), 0x55, sizeof(T));
    if (KestrinSim_ReadConfigRecord(device, channel, type, reinterpret_cast<char *>(record.get()), int(sizeof(T))) != 1)
        return nullptr;
    return record;
}

template <typename T>
bool seed(int device, int channel, int type, const T &record)
{
    return KestrinSim_SeedConfigRecord(device, channel, type, reinterpret_cast<const char *>(&record),
                                       int(sizeof(T)))
        == 1;
}

QStringList states(const tagKestrin_NetDecorderChnStatusAll &status, int count = kNvrChannels)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << text(status.ChnStatusAll[i].pStatus);
    return out;
}

QByteArray bytes(const void *data, size_t size)
{
    return QByteArray(static_cast<const char *>(data), int(size));
}

} // namespace

class tst_KestrinChannelRecords : public QObject
{
    Q_OBJECT
    Fixture m_fx;
    int m_device = 0;

private slots:
    void init()
    {
        QVERIFY(m_fx.start());
        m_device = m_fx.addNvr();
        QVERIFY(m_device > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(m_device).has_value(), kWaitMs);
    }
    void cleanup() { m_fx.stop(); }

    // The catalogue's "Test NVR": 8 digital channels, "Front" and "Back"
    // named, the eighth offline, 1920x1080 main streams at 25 fps.
    void factoryRecordsAgree()
    {
        const auto channels = held<tagKestrin_DigitalChannelConfig>(m_device, -1, DeviceConfig_DigitalChannel);
        const auto status = held<tagKestrin_NetDecorderChnStatusAll>(m_device, 2, DeviceConfig_DigitalChannelStatus);
        const auto encode = held<tagKestrin_EncodeMediaConfig>(m_device, 0, DeviceConfig_EncodeConfig);
        QVERIFY(channels && status && encode);

        QCOMPARE(channels->nGenChnCount, 0);
        QCOMPARE(channels->nDigCount, kNvrChannels);
        for (int k = 0; k < kNvrChannels; ++k) {
            const tagKestrin_NetDigitChnConfig &c = channels->stDecordCfgs.DigitChnConf[k];
            QVERIFY(c.Enable);
            QCOMPARE(c.ConnType, 0);
            QCOMPARE(c.SingleConnId, 1u);
            const tagKestrin_NetDecorderConfigV3 &camera = c.NetDecorderConf[0];
            QCOMPARE(text(camera.ConfName), QString("chConfig1"));
            QCOMPARE(camera.Port, 34567);
            QCOMPARE(text(camera.UserName), QString("admin"));
            QCOMPARE(camera.Protocol, 0);
            QVERIFY(!text(camera.Address).isEmpty());
            QCOMPARE(text(c.NetDecorderConf[1].Address), QString());
        }
        QCOMPARE(channels->stDecordCfgs.DigitChnConf[kNvrChannels].Enable, false);

        QCOMPARE(text(status->ChnStatusAll[0].ChnName), QString("Front"));
        QCOMPARE(text(status->ChnStatusAll[2].ChnName), QString("CAM03"));
        QCOMPARE(text(status->ChnStatusAll[0].pMaxResName), QString("1920x1080"));
        QCOMPARE(text(status->ChnStatusAll[0].pCurResName), QString("1920x1080"));
        QCOMPARE(states(*status, kNvrChannels + 1), QStringList({"Connected", "Connected", "Connected", "Connected",
                                                                 "Connected", "Connected", "Connected", "Offline", ""}));

        // The encoding record carries both as they are.
        QCOMPARE(bytes(&encode->stDecorderChnState, sizeof encode->stDecorderChnState),
                 bytes(status.get(), sizeof *status));
        QCOMPARE(bytes(&encode->stDecorderCfgs, sizeof encode->stDecorderCfgs),
                 bytes(&channels->stDecordCfgs, sizeof channels->stDecordCfgs));
        QCOMPARE(encode->nByChannelCount, 0);
        QCOMPARE(encode->nDigitChannelCount, kNvrChannels);
        QCOMPARE(encode->stCfgNormal.iVideoFormat, 0);
        QCOMPARE(QList<int>(encode->nMainCodeMode, encode->nMainCodeMode + 9), QList<int>({0, 0, 0, 0, 0, 0, 0, 1, 1}));
        QCOMPARE(encode->nMainResolution[Kestrin_CAPTURE_SIZE_1080P], 1);
        QCOMPARE(encode->nMainResolution[Kestrin_CAPTURE_SIZE_3M], 0);
        QCOMPARE(encode->nExpendResolution[Kestrin_CAPTURE_SIZE_D1], 1);
        QCOMPARE(encode->nExpendResolution[Kestrin_CAPTURE_SIZE_720P], 0);
        const uint32_t power = 1920u * 1080u * 25u + 704u * 576u * 12u;
        QCOMPARE(encode->stEncodeAbility.nMaxPowerPerChannel[7], power);
        QCOMPARE(encode->stEncodeAbility.nMaxPowerPerChannel[8], 0u);
        QCOMPARE(encode->stEncodeAbility.iMaxEncodePower, power * kNvrChannels);
        // Digital channel 5 uses slot 5 of its own block, chosen by its mirror.
        const tagKestrin_CONFIG_ENCODE &slot = encode->stDigAllCfg[5].vEncodeConfigAll[5];
        QCOMPARE(slot.dstMainFmt[0].bVideoEnable, true);
        QCOMPARE(slot.dstMainFmt[0].vfFormat.iResolution, int(Kestrin_CAPTURE_SIZE_1080P));
        QCOMPARE(slot.dstMainFmt[0].vfFormat.nFPS, 25);
        QCOMPARE(slot.dstExtraFmt[0].vfFormat.iResolution, int(Kestrin_CAPTURE_SIZE_D1));
        QCOMPARE(slot.dstExtraFmt[0].vfFormat.nFPS, 12);
    }

    // A channel disabled, or on a single link without a chosen entry or to
    // an empty one, has no remote device: "NoConfig" in the status and in the
    // encoding record, on whatever channel the save named; given a source
    // again it reads as the catalogue says.
    void savedChannelsDecideNoConfig()
    {
        auto channels = held<tagKestrin_DigitalChannelConfig>(m_device, -1, DeviceConfig_DigitalChannel);
        QVERIFY(channels);
        tagKestrin_NetDigitChnConfig *c = channels->stDecordCfgs.DigitChnConf;
        c[1].Enable = false;
        c[2].SingleConnId = 0;
        c[3].SingleConnId = 2;  // an empty entry
        c[4].SingleConnId = 40; // no such entry
        c[5].ConnType = 1;      // a tour without an enabled entry
        c[6].ConnType = 1;
        c[6].NetDecorderConf[0].Enable = true;
        QVERIFY(seed(m_device, 3, DeviceConfig_DigitalChannel, *channels));

        const QStringList expected{"Connected", "NoConfig", "NoConfig", "NoConfig",
                                   "NoConfig",  "NoConfig", "Connected", "Offline"};
        const auto status = held<tagKestrin_NetDecorderChnStatusAll>(m_device, 6, DeviceConfig_DigitalChannelStatus);
        const auto encode = held<tagKestrin_EncodeMediaConfig>(m_device, 1, DeviceConfig_EncodeConfig);
        QVERIFY(status && encode);
        QCOMPARE(states(*status), expected);
        QCOMPARE(states(encode->stDecorderChnState), expected);
        QCOMPARE(encode->stDecorderCfgs.DigitChnConf[1].Enable, false);
        QCOMPARE(text(status->ChnStatusAll[1].ChnName), QString("Back"));

        c[1].Enable = true;
        c[2].SingleConnId = 1;
        QVERIFY(seed(m_device, -1, DeviceConfig_DigitalChannel, *channels));
        QCOMPARE(states(*held<tagKestrin_NetDecorderChnStatusAll>(m_device, 0, DeviceConfig_DigitalChannelStatus)).mid(0, 3),
                 QStringList({"Connected", "Connected", "Connected"}));
    }

    // Counts far outside the arrays in a saved record: nothing past them is
    // read.
    void savedCountsOutsideTheArrays_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("500") << 500;
        QTest::newRow("-3") << -3;
    }
    void savedCountsOutsideTheArrays()
    {
        QFETCH(int, count);
        auto channels = held<tagKestrin_DigitalChannelConfig>(m_device, -1, DeviceConfig_DigitalChannel);
        QVERIFY(channels);
        channels->nDigCount = count;
        channels->stDecordCfgs.DigitChnConf[0].Enable = false;
        QVERIFY(seed(m_device, -1, DeviceConfig_DigitalChannel, *channels));
        const auto status = held<tagKestrin_NetDecorderChnStatusAll>(m_device, -1, DeviceConfig_DigitalChannelStatus);
        QVERIFY(status);
        QCOMPARE(states(*status).first(), QString(count > 0 ? "NoConfig" : "Connected"));
    }
};

ZORVIK_TEST(tst_KestrinChannelRecords)

} // namespace tst_kestrinchannelrecords_cpp
#include "tst_kestrinchannelrecords.moc"
