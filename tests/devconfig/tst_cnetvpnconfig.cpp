#include "platformpages.h"
#include "testregistry.h"

#include "devconfig/network/cnetvpnconfig.h"
#include "ui_cnetvpnconfig.h"

#include <QCheckBox>

namespace tst_cnetvpnconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

constexpr int kUserAt = 12;
constexpr int kServiceIpAt = 8;
constexpr int kServerNameAt = 144;
constexpr int kPortAt = 208;
constexpr int kText = 64;

} // namespace

class tst_CNetVPNConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetVPNConfig *page() { return Platform::page<CNetVPNConfig>(kVpn); }
    static Ui::CNetVPNConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kVpn.type, -1, 212); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // An OpenVPN client shows its server name and a port that cannot be
    // edited; the "IP" row is hidden.  Saved after an edit of the account,
    // the port and the server address go back as they came.
    void openVpnShowsNameAndFixedPort()
    {
        const tagKestrin_NetVPNConfig before = vpnRecord(true);
        QVERIFY(openTab(m_h, kVpn, before));
        QVERIFY(ui()->lineEditPort->isVisibleTo(page()));
        QCOMPARE(ui()->lineEditPort->text(), QString("1194"));
        QVERIFY(!ui()->lineEditPort->isEnabled());
        QCOMPARE(ui()->lineEditServerName->text(), QString("vpn.example.net"));
        QVERIFY(!ui()->labelHostIP->isVisibleTo(page()));
        QVERIFY(!ui()->lineEditHostIP->isVisibleTo(page()));
        QCOMPARE(ui()->lineEditIPAddress->text(), QString("10.8.0.6"));
        QVERIFY(ui()->lineEditUserName->isEnabled());

        NetServices::typeInto(ui()->lineEditUserName, "other-user");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kPortAt), 1194);
        QCOMPARE(after.mid(kUserAt, 11), QByteArray("other-user\0", 11));
        QCOMPARE(changedOutside(bytesOf(before), after, {{kUserAt, kText}}), QString());
    }

    // An ordinary VPN hides server name and port and sends both as loaded;
    // the "IP" field is its server, 0.0.0.0 when it is no address.
    void ordinaryVpnEditsTheAddress()
    {
        const tagKestrin_NetVPNConfig before = vpnRecord(false);
        QVERIFY(openTab(m_h, kVpn, before));
        QVERIFY(!ui()->lineEditServerName->isVisibleTo(page()));
        QVERIFY(!ui()->lineEditPort->isVisibleTo(page()));
        QVERIFY(!ui()->labelPort->isVisibleTo(page()));
        QVERIFY(ui()->lineEditServerName->text().isEmpty());
        QVERIFY(ui()->lineEditHostIP->isVisibleTo(page()));
        QCOMPARE(ui()->lineEditHostIP->text(), QString("10.8.0.1"));

        NetServices::typeInto(ui()->lineEditHostIP, "10.9.0.1");
        QCOMPARE(PageHarness::save(page()), 1);
        QByteArray after = stored();
        QCOMPARE(after.mid(kServiceIpAt, 4), QByteArray("\x0a\x09\x00\x01", 4));
        QCOMPARE(after.mid(kServerNameAt, kText), bytesOf(before).mid(kServerNameAt, kText));
        QCOMPARE(intAt(after, kPortAt), 1194);
        QCOMPARE(changedOutside(bytesOf(before), after, {{kServiceIpAt, 4}}), QString());

        ui()->lineEditHostIP->setText("vpn-host");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), kServiceIpAt), 0);
    }

    // The switch rules account and server address; server name and
    // "Address" stay as they are.
    void switchRulesTheAccount()
    {
        QVERIFY(openTab(m_h, kVpn, vpnRecord(false)));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QVERIFY(ui()->lineEditPassword->isEnabled());
        const bool address = ui()->lineEditIPAddress->isEnabled();
        const bool name = ui()->lineEditServerName->isEnabled();
        ui()->checkBoxEnable->click();
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->lineEditUserName, ui()->lineEditPassword,
                                                           ui()->lineEditHostIP})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(ui()->lineEditIPAddress->isEnabled(), address);
        QCOMPARE(ui()->lineEditServerName->isEnabled(), name);
        // The password shows in clear.
        QCOMPARE(ui()->lineEditPassword->echoMode(), QLineEdit::Normal);
    }

    // 63 characters fill a 64-byte text with its terminator; a 64th cannot
    // be typed.
    void textsStopAt63()
    {
        QVERIFY(openTab(m_h, kVpn, vpnRecord(true)));
        NetServices::typeInto(ui()->lineEditUserName, QString(64, 'u'));
        NetServices::typeInto(ui()->lineEditServerName, QString(70, 's'));
        QCOMPARE(ui()->lineEditUserName->text(), QString(63, 'u'));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kUserAt, kText), QByteArray(63, 'u') + QByteArray(1, '\0'));
        QCOMPARE(stored().mid(kServerNameAt, kText), QByteArray(63, 's') + QByteArray(1, '\0'));
    }
};

ZORVIK_TEST(tst_CNetVPNConfig)

} // namespace tst_cnetvpnconfig_cpp
#include "tst_cnetvpnconfig.moc"
