/*
 * Drives the 3G tab of the network page through a harness and checks what a save makes of the
 * 472-byte record. A test builds a record, opens the tab on it, works the widgets as a user would,
 * saves, and reads the stored bytes back. Expected changes are named as offset and length, so a
 * stray write elsewhere in the record shows up too. The harness is set up before a test and torn
 * down after it, so one test's record does not reach the next.
 */
#include "netservicepages.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/network/cnet3gconfig.h"
#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"
#include "ui_cnet3gconfig.h"

#include <QCheckBox>
#include <QComboBox>

namespace tst_cnet3gconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int k3G = 18;
constexpr int k3GByte = net(NetServerFunction_3G);
constexpr int k4GByte = net(NetServerFunction_TYPES_4G);
constexpr int kSize = 472;
constexpr int kTypeAt = 4;
// The offsets follow from 64-byte texts: 8 + 64 = 72, 72 + 64 = 136, and the user name and
// password together take the 128 bytes up to the address at 264.
constexpr int kApnAt = 8;
constexpr int kDialAt = 72;
constexpr int kUserAt = 136;
constexpr int kAddrAt = 264;

tagKestrin_Net3GConfig record3G(int netType, bool enable = true)
{
    return patterned<tagKestrin_Net3GConfig>([&](tagKestrin_Net3GConfig &r) {
        r.bEnable = enable;
        r.iNetType = netType;
        LocalText::writeField(r.sAPN, QStringLiteral("myapn"));
        LocalText::writeField(r.sDialNum, QStringLiteral("*123#"));
        LocalText::writeField(r.sUserName, QStringLiteral("mobile"));
        LocalText::writeField(r.sPassword, QStringLiteral("mobile-pw"));
        r.addr.c[0] = 10, r.addr.c[1] = 64, r.addr.c[2] = 0, r.addr.c[3] = 7;
    });
}

} // namespace

class tst_CNet3GConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNet3GConfig *page() { return Network::tab<CNet3GConfig>("3G"); }
    static Ui::CNet3GConfig *ui() { return page()->form(); }

    // The 4G capability is added to the 3G one and does not replace it; netTypes expects the sixth
    // list item to depend on it.
    bool open3G(const tagKestrin_Net3GConfig &record, bool with4G)
    {
        if (with4G)
            return openTab(m_h, k3G, record, "3G", {k3GByte, k4GByte});
        return openTab(m_h, k3G, record, "3G", {k3GByte});
    }
    QByteArray stored() const { return m_h.stored(k3G, -1, kSize); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The list and what a pick writes: the type's usual access point and
    // dial number, none for 4G; a type the list lacks goes back as read.
    void netTypes_data()
    {
        QTest::addColumn<int>("netType");
        QTest::addColumn<bool>("with4G");
        QTest::addColumn<QString>("pick"); // empty: nothing picked
        QTest::addColumn<int>("savedType");
        QTest::addColumn<QString>("apn");
        QTest::addColumn<QString>("dial");
        QTest::newRow("WCDMA read") << 2 << false << "" << 2 << "myapn" << "*123#";
        // A picked row starts from a different type, since setting a combo box to the index it
        // already has emits no change signal.
        QTest::newRow("WCDMA picked") << 1 << false << "WCDMA" << 2 << "3gnet" << "*99#";
        QTest::newRow("TD-SCDMA picked") << 2 << false << "TD-SCDMA" << 1 << "cmnet" << "*99***1#";
        QTest::newRow("EVDO picked") << 2 << false << "EVDO" << 5 << "ChinaNet" << "#777";
        QTest::newRow("4G picked") << 2 << true << "4G" << 6 << "myapn" << "*123#";
        QTest::newRow("4G read") << 6 << true << "" << 6 << "myapn" << "*123#";
        QTest::newRow("none") << 0 << true << "" << 0 << "myapn" << "*123#";
        QTest::newRow("4G without the capability") << 6 << false << "" << 6 << "myapn" << "*123#";
    }
    void netTypes()
    {
        QFETCH(int, netType);
        QFETCH(bool, with4G);
        QFETCH(QString, pick);
        QFETCH(int, savedType);
        QFETCH(QString, apn);
        QFETCH(QString, dial);
        const tagKestrin_Net3GConfig before = record3G(netType);
        QVERIFY(open3G(before, with4G));
        QComboBox *types = ui()->comboBoxWirelessType;
        QStringList expected{"TD-SCDMA", "WCDMA", "CDMA1X", "GPRS", "EVDO"};
        if (with4G)
            expected << "4G";
        QCOMPARE(comboTexts(types), expected);
        // Types count from 1 and items from 0: type 2 selects index 1, and type 6 selects index 5
        // if "4G" is listed. Type 0, or type 6 in a list of five, selects nothing.
        QCOMPARE(types->currentIndex(), netType >= 1 && netType <= expected.size() ? netType - 1 : -1);
        // Checked before the pick: loading the record selects a type as well, and that must not
        // put the type's usual access point over the one read.
        QCOMPARE(ui()->lineEditWirelessAP->text(), QString("myapn"));
        if (!pick.isEmpty())
            types->setCurrentIndex(expected.indexOf(pick));
        QCOMPARE(ui()->lineEditWirelessAP->text(), apn);
        QCOMPARE(ui()->lineEditWirelessDialNum->text(), dial);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kTypeAt), savedType);
        QCOMPARE(LocalText::readField(after.constData() + kApnAt, 64), apn);
        QCOMPARE(LocalText::readField(after.constData() + kDialAt, 64), dial);
        // The 128 bytes from offset 8 cover the access point and the dial number, which lie side
        // by side.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kTypeAt, 4}, {kApnAt, 128}}), QString());
    }

    // The switch rules the type and the four texts, never the address;
    // texts typed while off are saved, 63 bytes at most.
    void switchAndTexts()
    {
        QVERIFY(open3G(record3G(2, false), false));
        QCOMPARE(ui()->lineEditIPAddress->text(), QString("10.64.0.7"));
        QVERIFY(!ui()->comboBoxWirelessType->isEnabled());
        QVERIFY(!ui()->lineEditUserName->isEnabled());
        ui()->lineEditUserName->setText(QString(70, 'n'));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kUserAt, 64), QByteArray(63, 'n') + QByteArray(1, '\0'));
        // The length is given because the address contains a zero byte, at which a QByteArray
        // built from the bare literal would end.
        QCOMPARE(stored().mid(kAddrAt, 4), QByteArray("\x0A\x40\x00\x07", 4));
        // The record starts switched off, so the first click turns it on and the second off again,
        // which tests both directions.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(ui()->checkBoxEnableWireless, Qt::LeftButton);
            QCOMPARE(ui()->lineEditWirelessAP->isEnabled(), ui()->checkBoxEnableWireless->isChecked());
            QVERIFY(!ui()->lineEditIPAddress->part(0)->isEnabled());
        }
    }

    // Texts the device filled to the last byte show no further than their
    // fields and, untouched, go back as they came.
    void unterminatedTexts()
    {
        tagKestrin_Net3GConfig before = record3G(2);
        std::memset(before.sAPN, 'a', sizeof before.sAPN);
        std::memset(before.sPassword, 'p', sizeof before.sPassword);
        QVERIFY(open3G(before, false));
        // A read running past the 64th byte would go on into the dial number, which follows
        // directly in the record.
        QCOMPARE(ui()->lineEditWirelessAP->text(), QString(64, 'a'));
        QCOMPARE(ui()->lineEditPassWord->text(), QString(64, 'p'));
        QCOMPARE(PageHarness::save(page()), 1);
        // Comparing the whole record shows that untouched texts bypass the 63-byte limit;
        // otherwise their last byte would come back as zero.
        QCOMPARE(stored(), bytesOf(before));
    }
};

ZORVIK_TEST(tst_CNet3GConfig)

} // namespace tst_cnet3gconfig_cpp
#include "tst_cnet3gconfig.moc"
