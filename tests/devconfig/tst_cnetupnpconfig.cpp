/*
 * Checks the UPnP tab of the network settings against a simulated device. Most cases build a
 * record with known ports, load it into the tab and compare what the widgets show; the save case
 * then reads the stored bytes back from the device. The factory case seeds nothing and relies on
 * the device's own record. Each test runs between a fresh harness set-up and its teardown, with
 * notices recorded throughout.
 */
#include "netservicepages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/network/cnetupnpconfig.h"
#include "ui_cnetupnpconfig.h"

#include <QCheckBox>
#include <QTextBrowser>

namespace tst_cnetupnpconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int kUpnp = 20;
constexpr int kUpnpByte = net(NetServerFunction_UPNP);

// Three different ports, so that a field shown in the wrong box fails the comparison.
tagKestrin_NetUPNPConfig upnpRecord(bool enable, bool state)
{
    return patterned<tagKestrin_NetUPNPConfig>([&](tagKestrin_NetUPNPConfig &r) {
        r.bEnable = enable;
        r.bState = state;
        r.iHTTPPort = 8080;
        r.iMediaPort = 34567;
        r.iMobliePort = 34599;
    });
}

} // namespace

class tst_CNetUPNPConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetUPNPConfig *page() { return Network::tab<CNetUPNPConfig>("UPNP"); }
    static Ui::CNetUPNPConfig *ui() { return page()->form(); }
    // The order is HTTP, media, mobile, and the expected lists must follow it; the media port
    // appears in the TCP box.
    QStringList ports() const
    {
        return {ui()->lineEditHttpPort->text(), ui()->lineEditTcpPort->text(), ui()->lineEditMobilePort->text()};
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        m_h.tearDown();
    }

    // The ports count only while the mapping is in effect; they are shown,
    // never edited, whatever the answer.
    void portsShowTheMapping_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::addColumn<bool>("state");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("in effect") << true << true << QStringList{"8080", "34567", "34599"};
        // The record still holds 8080, 34567 and 34599 here; the zeros come from the page. The
        // check box follows bEnable alone, so it stays checked in this row.
        QTest::newRow("not yet in effect") << true << false << QStringList{"0", "0", "0"};
        QTest::newRow("off") << false << true << QStringList{"0", "0", "0"};
    }
    void portsShowTheMapping()
    {
        QFETCH(bool, enable);
        QFETCH(bool, state);
        QFETCH(QStringList, shown);
        QVERIFY(openTab(m_h, kUpnp, upnpRecord(enable, state), "UPNP", {kUpnpByte}));
        QCOMPARE(ui()->checkBoxEnableUPNP->isChecked(), enable);
        QCOMPARE(ports(), shown);
        for (QLineEdit *port : {ui()->lineEditHttpPort, ui()->lineEditTcpPort, ui()->lineEditMobilePort})
            QVERIFY(!port->isEnabled());
        QCOMPARE(ui()->textBrowser->toPlainText(), QString("Make sure UPNP is running on rounter,before using this."));
    }

    // The factory record maps the device's own ports.
    void factoryMapping()
    {
        QVERIFY(Network::open(m_h, {kUpnpByte}));
        QVERIFY(Network::selectTab("UPNP"));
        QVERIFY(ui()->checkBoxEnableUPNP->isChecked());
        // Port 80, where upnpRecord has 8080, shows that no seeded record is being read.
        QCOMPARE(ports(), (QStringList{"80", "34567", "34599"}));
    }

    // Unchecking changes byte 0 and nothing else; the notice names no
    // service.
    void onlyTheSwitchIsSaved()
    {
        const tagKestrin_NetUPNPConfig before = upnpRecord(true, true);
        QVERIFY(openTab(m_h, kUpnp, before, "UPNP", {kUpnpByte}));
        // setText works on a disabled field too, so 1234 would reach the record if the save took
        // the ports from the widgets.
        ui()->lineEditHttpPort->setText("1234");
        QTest::mouseClick(ui()->checkBoxEnableUPNP, Qt::LeftButton);
        QCOMPARE(PageHarness::save(page()), 1);
        // The length must be the whole record, since comparing the tails also compares their
        // sizes.
        const QByteArray after = m_h.stored(kUpnp, -1, 16);
        QCOMPARE(int(after[0]), 0);
        QCOMPARE(after.mid(1), bytesOf(before).mid(1));
        // The notice may arrive after the save returns, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(" Save Config Success"),
                                 PageHarness::kWaitMs);
    }
};

ZORVIK_TEST(tst_CNetUPNPConfig)

} // namespace tst_cnetupnpconfig_cpp
#include "tst_cnetupnpconfig.moc"
