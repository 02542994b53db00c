/*
 * Checks the dial-up page: a user name and password the operator can edit, and an address that is
 * just shown. A prepared record is put on the simulated device, the tab is opened on it, and after
 * a save the device's bytes are compared with the record. Texts are followed through encoding,
 * truncation and the field's last byte. One test also searches the captured log lines and the
 * files for the typed password.
 */
#include "netservicepages.h"
#include "secretscan.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/network/cnetppoeconfig.h"
#include "shell/cmyipaddredit.h"
#include "ui_cnetppoeconfig.h"

#include <QCheckBox>

namespace tst_cnetppoeconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int kPppoe = 11;
constexpr int kPppoeByte = net(NetServerFunction_PPPOE);
// The name's 64 bytes from 76 end where the password starts at 140. That ends before 204, and the
// 4-byte address at 208 closes the 212-byte record.
constexpr int kUserAt = 76;
constexpr int kPasswordAt = 140;
constexpr int kAddrAt = 208;
constexpr int kTextField = 64;

tagKestrin_NetPPPoEConfig pppoeRecord(bool enable)
{
    return patterned<tagKestrin_NetPPPoEConfig>([&](tagKestrin_NetPPPoEConfig &r) {
        r.Enable = enable;
        LocalText::writeField(r.Server.UserName, QStringLiteral("dialer"));
        LocalText::writeField(r.Server.Password, QStringLiteral("old-secret"));
        r.addr.c[0] = 100, r.addr.c[1] = 64, r.addr.c[2] = 1, r.addr.c[3] = 9;
    });
}

} // namespace

class tst_CNetPPOEConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetPPOEConfig *page() { return Network::tab<CNetPPOEConfig>("PPPoE"); }
    static Ui::CNetPPOEConfig *ui() { return page()->form(); }

    bool openPppoe(const tagKestrin_NetPPPoEConfig &record)
    {
        return openTab(m_h, kPppoe, record, "PPPoE", {kPppoeByte});
    }
    QByteArray stored() const { return m_h.stored(kPppoe, -1, 212); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // With dial-up off the account is disabled and still saved; the address
    // is never editable and goes back as shown.
    void accountSavedWhileOff_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void accountSavedWhileOff()
    {
        QFETCH(bool, enable);
        const tagKestrin_NetPPPoEConfig before = pppoeRecord(enable);
        QVERIFY(openPppoe(before));
        QCOMPARE(ui()->lineEditUserName->text(), QString("dialer"));
        QCOMPARE(ui()->lineEditUserName->isEnabled(), enable);
        QCOMPARE(ui()->lineEditPassword->isEnabled(), enable);
        QCOMPARE(ui()->lineEditIP->text(), QString("100.64.1.9"));
        QVERIFY(!ui()->lineEditIP->part(0)->isEnabled());
        // setText reaches the field even while it is disabled, so the "off" row can check that the
        // name is saved all the same.
        ui()->lineEditUserName->setText("new-user");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(int(after[0]), enable ? 1 : 0);
        QCOMPARE(after.mid(kUserAt, 9), QByteArray("new-user\0", 9));
        QCOMPARE(after.mid(kAddrAt, 4), QByteArray("\x64\x40\x01\x09", 4));
        // The name field is excepted as a whole, as just its text and terminator are compared
        // above. The password is not, so it must go back unchanged even when its editor is
        // disabled.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kUserAt, kTextField}}), QString());

        // The switch rules the account, never the address.
        ui()->checkBoxEnable->click();
        // The click turns the state the record had around, hence the negation.
        QCOMPARE(ui()->lineEditUserName->isEnabled(), !enable);
        QVERIFY(!ui()->lineEditIP->part(0)->isEnabled());
    }

    // A name outside ASCII goes to the device in the local 8-bit encoding
    // and comes back unchanged; a text the device filled to the last byte
    // shows whole and, untouched, goes back as it came.
    void textsByteForByte()
    {
        tagKestrin_NetPPPoEConfig before = pppoeRecord(true);
        // All 64 bytes are filled, so there is no terminator and the page must stop reading at the
        // field's end.
        std::memset(before.Server.Password, 'p', sizeof before.Server.Password);
        QVERIFY(openPppoe(before));
        QCOMPARE(ui()->lineEditPassword->text(), QString(kTextField, 'p'));
        ui()->lineEditUserName->setText(QStringLiteral("网络用户"));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray gb18030 = LocalText::toLocal8(QStringLiteral("网络用户"));
        // Four characters take two bytes each, 8 in all, and the comparison below adds the
        // terminator as the ninth.
        QCOMPARE(gb18030.size(), 8);
        QCOMPARE(stored().mid(kUserAt, 9), gb18030 + QByteArray(1, '\0'));
        // An untouched password keeps its full 64 bytes, although an edited one is cut to 63.
        // Writing the shown text back would lose the last character.
        QCOMPARE(stored().mid(kPasswordAt, kTextField), QByteArray(kTextField, 'p'));

        // The tab is opened again without putting a record on the device, so the page reads what
        // the save left there.
        QVERIFY(Network::open(m_h, {kPppoeByte}) && Network::selectTab("PPPoE"));
        QCOMPARE(ui()->lineEditUserName->text(), QStringLiteral("网络用户"));
    }

    // A text keeps its terminator: 63 bytes at most.
    void longTextsKeepTheirTerminator()
    {
        QVERIFY(openPppoe(pppoeRecord(true)));
        // Of 70 characters the first 63 are saved and the field's last byte is 0, so the longer
        // name cannot run into the password that follows it directly.
        ui()->lineEditUserName->setText(QString(70, 'u'));
        ui()->lineEditPassword->setText(QString(70, 'w'));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kUserAt, kTextField), QByteArray(63, 'u') + QByteArray(1, '\0'));
        QCOMPARE(stored().mid(kPasswordAt, kTextField), QByteArray(63, 'w') + QByteArray(1, '\0'));
    }

    // The password reaches the device and nothing else: no diagnostic line,
    // no file of the program's folder.
    void passwordStaysOutOfLogsAndFiles()
    {
        QVERIFY(openPppoe(pppoeRecord(true)));
        // The capture spans the typing, the save and the reading back, as each of them handles the
        // password.
        LogCapture log;
        typeInto(ui()->lineEditPassword, "Pw-7781");
        // The result is checked after the capture has stopped, because a failing QCOMPARE returns
        // from the test at once.
        const int result = PageHarness::save(page());
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QVERIFY(Network::open(m_h, {kPppoeByte}) && Network::selectTab("PPPoE"));
        log.stop();
        QCOMPARE(result, 1);
        QCOMPARE(stored().mid(kPasswordAt, 8), QByteArray("Pw-7781\0", 8));
        // Finding no password proves something only if there was anything to search, so some lines
        // must have been captured; the count of files seen does the same for the folder.
        QVERIFY(!LogCapture::lines().isEmpty());
        QCOMPARE(lineWith("Pw-7781"), QString());
        int seen = 0;
        QCOMPARE(fileWith("Pw-7781", &seen), QString());
        QVERIFY(seen > 0);
    }
};

ZORVIK_TEST(tst_CNetPPOEConfig)

} // namespace tst_cnetppoeconfig_cpp
#include "tst_cnetppoeconfig.moc"
