/*
 * Checks the table of configuration types from three sides: against the record sizes the simulator
 * reports, against the sizeof of the record structs compiled in here, and against literal numbers.
 * On top of that it tests the two things derived from a type number, namely whether a reply of a
 * given length is accepted and which name a notice shows for a read or a save. A row's size and
 * its reply check are separate matters, so a type may have a known size and still accept replies
 * of another length.
 */
#include "testregistry.h"

#include "devconfig/system/configtypetable.h"
#include "kestrinclient.h"
#include "records/cameraparam.h"
#include "records/remotechannel.h"
#include "kestrinsim.h"
#include "records/overlay.h"
#include "records/netservices.h"
#include "records/netside.h"
#include "records/netsearch.h"
#include "records/platform.h"
#include "records/netextra.h"
#include "records/exceptions.h"
#include "records/facedetect.h"
#include "records/parking.h"
#include "records/videoanalyse.h"
#include "records/snapschedule.h"

#include <QTest>

namespace tst_configtypetable_cpp {

using namespace ConfigTypeTable;

// Has no members, no init and no cleanup: the slots only query the table and the simulator, so
// they can run alone or in another order.
class tst_ConfigTypeTable : public QObject
{
    Q_OBJECT

private slots:
    // The program and the library must agree on every record size, or a
    // request is refused and the page waits for ever.
    void sizesMatchTheLibrary()
    {
        // Without this floor an empty table would pass, because the loop below would have nothing
        // to compare.
        QVERIFY(rows().size() > 100);
        for (const Row &row : rows()) {
            // A row with a positive size must equal the library's figure exactly. A row without
            // one is right only if the library has no positive size either, which it reports as 0
            // or -2. The messages carry the type number, since a failure inside the loop would not
            // show which row it came from.
            const int library = KestrinSim_ConfigRecordSize(row.type);
            if (row.size > 0)
                QVERIFY2(library == row.size,
                         qPrintable(QStringLiteral("type %1: %2 here, %3 in the library")
                                        .arg(row.type)
                                        .arg(row.size)
                                        .arg(library)));
            else
                QVERIFY2(library == 0 || library == -2, qPrintable(QStringLiteral("type %1").arg(row.type)));
            // A row that checks replies by size needs a size to compare them with.
            if (row.check == ReplyCheck::Size)
                QVERIFY(row.size > 0);
        }
        // The loop only shows that table and library agree with each other; this literal also
        // catches both changing together.
        QCOMPARE(find(DeviceConfig_System)->size, 8812);
        // Wrapped in QByteArray so that the characters are compared and not the addresses of two
        // strings.
        QCOMPARE(QByteArray(find(DeviceConfig_System)->enumerator), QByteArray("System"));
        // An unknown type yields a null pointer, so callers have to test the result before they
        // use it.
        QCOMPARE(find(12345), nullptr);
    }

    // The channel records the window checks by size.
    void channelRecordRows_data()
    {
        // The expected sizes come from sizeof, so a changed member or a different packing of a
        // struct shows up here. Types 41 and 43 share one struct and therefore one size.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("encoding") << 41 << int(sizeof(tagKestrin_EncodeMediaConfig));
        QTest::newRow("snapshot encoding") << 43 << int(sizeof(tagKestrin_EncodeMediaConfig));
        QTest::newRow("overlay") << 42 << int(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO));
        QTest::newRow("digital channels") << 63 << int(sizeof(tagKestrin_DigitalChannelConfig));
        QTest::newRow("digital channel status") << 70 << int(sizeof(tagKestrin_NetDecorderChnStatusAll));
        QTest::newRow("camera image") << 45 << int(sizeof(tagKestrin_CameraParamConfig));
        QTest::newRow("remote channel abilities") << 64 << int(sizeof(tagKestrin_Digital_RemoteChannelConfig));
        QTest::newRow("video analysis") << 76 << int(sizeof(tagKestrin_VideoAnalyseConfig));
        QTest::newRow("snapshot schedule") << 252 << int(sizeof(tagKestrin_SnapScheduleConfig));
    }
    void channelRecordRows()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        // Comes first because QVERIFY leaves the function on failure, before the next line would
        // dereference a null row.
        QVERIFY(find(type));
        QCOMPARE(find(type)->size, size);
        QVERIFY(replySizeAccepted(type, size));
        // The refusal is what proves that the row is checked: an unchecked type would accept the
        // full size just as well. One byte less is the smallest deviation a short reply can have.
        QVERIFY(!replySizeAccepted(type, size - 1));
    }

    // The recorder's search and the address change: their records' sizes;
    // a search answer of the older form reports -1, so no size is checked.
    void remoteSearchRows()
    {
        QCOMPARE(find(65)->size, int(sizeof(tagKestrin_NetDevList)));
        QCOMPARE(find(66)->size, int(sizeof(tagKestrin_IPSetConfig)));
        QCOMPARE(KestrinSim_ConfigRecordSize(65), int(sizeof(tagKestrin_NetDevList)));
        QCOMPARE(KestrinSim_ConfigRecordSize(66), int(sizeof(tagKestrin_IPSetConfig)));
        // All three lengths pass although the row carries a size, which shows that a size alone
        // does not switch the reply check on.
        for (int size : {-1, kKestrinNetSearchBytes, int(sizeof(tagKestrin_NetDevList))})
            QVERIFY(replySizeAccepted(65, size));
    }

    // The network service records the window checks by size.
    void networkServiceRows_data()
    {
        // The column names and types must stay the same as in channelRecordRows_data, because the
        // test body that fetches them is shared.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("PPPoE") << 11 << int(sizeof(tagKestrin_NetPPPoEConfig));
        QTest::newRow("IP filter") << 13 << int(sizeof(tagKestrin_NetIPFiliterConfig));
        QTest::newRow("NTP") << 16 << int(sizeof(tagKestrin_NetNTPConfig));
        QTest::newRow("3G") << 18 << int(sizeof(tagKestrin_Net3GConfig));
        QTest::newRow("mobile") << 19 << int(sizeof(tagKestrin_NetMoblieConfig));
        QTest::newRow("UPnP") << 20 << int(sizeof(tagKestrin_NetUPNPConfig));
        QTest::newRow("IPv6") << 34 << int(sizeof(tagKestrin_IPAddressV6));
        QTest::newRow("e-mail") << 5 << int(sizeof(tagKestrin_NetEmailConfig));
        QTest::newRow("FTP") << 7 << int(sizeof(tagKestrin_FtpServerConfig));
        QTest::newRow("DDNS") << 8 << int(sizeof(tagKestrin_DDNSServerConfig));
        QTest::newRow("Wi-Fi") << 21 << int(sizeof(tagKestrin_DHCP_WIFI_CONFIG_INFO));
        QTest::newRow("Wi-Fi search") << 22 << int(sizeof(tagKestrin_NetWifiDeviceAll));
        QTest::newRow("DAS") << 3 << int(sizeof(tagKestrin_DASSerConfig));
        QTest::newRow("cloud") << 4 << int(sizeof(tagKestrin_QeltCloudConfig));
        QTest::newRow("ARSP") << 17 << int(sizeof(tagKestrin_NetARSPConfigAll));
        QTest::newRow("alarm centre") << 23 << int(sizeof(tagKestrin_NetAlarmServerConfigAll));
        QTest::newRow("heartbeat server") << 28 << int(sizeof(tagKestrin_NetQeltHeartbeatConfig));
        QTest::newRow("God Eye") << 29 << int(sizeof(tagKestrin_NetGodEyeConfig));
        QTest::newRow("local SDK platform") << 31 << int(sizeof(tagKestrin_NetLocalSdkNetPlatformConfig));
        QTest::newRow("VPN") << 33 << int(sizeof(tagKestrin_NetVPNConfig));
        QTest::newRow("SPVMN") << 32 << int(sizeof(tagKestrin_ASB_NET_VSP_Config));
        QTest::newRow("keyboard") << 30 << int(sizeof(tagKestrin_NetKeyBoardConfig));
        QTest::newRow("phone") << 26 << int(sizeof(tagKestrin_NetShortMsgConfig));
        QTest::newRow("multimedia message") << 27 << int(sizeof(tagKestrin_NetMultiMediaMsgConfig));
        QTest::newRow("push message") << 24 << int(sizeof(tagKestrin_NetPMSConfig));
    }
    // QFETCH reads from the data row of the test function that is running, so the borrowed body
    // sees the rows of networkServiceRows_data and not those of its own data function.
    void networkServiceRows() { channelRecordRows(); }

    // The push-message phone count, the P2P identifier and serial
    // transmission: their records' sizes, and no size check on a reply.
    void uncheckedNetworkRows()
    {
        QCOMPARE(find(25)->size, int(sizeof(tagKestrin_PhoneInfoNum)));
        QCOMPARE(find(35)->size, int(sizeof(tagKestrin_NetPlatformCommonCfg)));
        QCOMPARE(find(188)->size, int(sizeof(tagKestrin_NetTransCommData)));
        for (int type : {25, 35, 188})
            QVERIFY(replySizeAccepted(type, 3));
    }

    // The exception handling, face detection and parking records have the
    // table's sizes; only the first is checked on a reply.
    void exceptionAndDetectionRows()
    {
        QCOMPARE(find(46)->size, int(sizeof(tagKestrin_ExceptionHandling)));
        QCOMPARE(find(344)->size, int(sizeof(tagKestrin_FaceMotionDetectConfig)));
        QCOMPARE(find(345)->size, int(sizeof(tagKestrin_PgsDetectAll)));
        // One refusal and one acceptance tell the two kinds of row apart: type 46 rejects a length
        // that is not its own, while type 345 lets 100 bytes through whatever its record size is.
        QVERIFY(!replySizeAccepted(46, 12867));
        QVERIFY(replySizeAccepted(345, 100));
    }

    // Literal lengths, independent of the structs. Type 302 takes 164628 bytes and refuses 164627,
    // and type 0 takes 229 but neither 222 nor 223, so a shorter record is not accepted as an
    // older form. The unchecked types pass with lengths as small as 1.
    void replySize_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("capability record") << 0 << 229 << true;
        QTest::newRow("older capability record") << 0 << 222 << false;
        QTest::newRow("older capability record 223") << 0 << 223 << false;
        QTest::newRow("wifi search") << 22 << 4484 << true;
        QTest::newRow("mail test, no check") << 6 << 1 << true;
        QTest::newRow("channel mode, no check") << 71 << 12 << true;
        QTest::newRow("between the tables") << 150 << 9 << true;
        QTest::newRow("snapshot schedule") << 252 << 591111 << false;
        QTest::newRow("human detection") << 302 << 164628 << true;
        QTest::newRow("human detection short") << 302 << 164627 << false;
        QTest::newRow("face detection") << 344 << 3 << true;
        QTest::newRow("volume") << 507 << 1 << true;
    }
    void replySize()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(bool, accepted);
        QCOMPARE(replySizeAccepted(type, size), accepted);
    }

    // Reading and saving have separate names, and an empty string means there is none. Type 37 is
    // named only when saved, type 54 only when read, and type 68 has two different names.
    void noticeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("save");
        QTest::newRow("tcp/ip") << 2 << "TCP/IP" << "TCP/IP";
        QTest::newRow("record settings") << 37 << "" << "Record Config";
        QTest::newRow("maintenance") << 68 << "Config" << "Auto Maintain";
        QTest::newRow("users") << 54 << "User Manager" << "";
        QTest::newRow("export") << 353 << "Export Config" << "";
        QTest::newRow("import") << 354 << "" << "Import Config";
        QTest::newRow("human motion") << 303 << "Human Motion Detect" << "Human Motion Detect";
        QTest::newRow("nameless") << 50 << "" << "";
    }
    void noticeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, read);
        QFETCH(QString, save);
        // QString treats null and empty as equal, so either form of a missing name passes. The
        // second argument is 0 for every row, which is the only value tested here.
        QCOMPARE(readNoticeName(type, 0), read);
        QCOMPARE(saveNoticeName(type), save);
    }
};

ZORVIK_TEST(tst_ConfigTypeTable)

} // namespace tst_configtypetable_cpp
#include "tst_configtypetable.moc"
