/*
 * Takes seven network tabs through an untouched save and a refused read against the simulated
 * device. addRows() gives each tab's record type, title and gate, and both tests run over the same
 * rows. The first seeds the record from recordFor(), opens the tab, saves it and compares the
 * stored bytes with the seeded ones; the second has the read fail and expects Apply and OK to send
 * nothing. The read results belong to the simulator and not to the harness, so cleanup() resets
 * them after every row.
 */
#include "netservicepages.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"

#include <QSignalSpy>

namespace tst_netservicepages_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

// Each service tab's record as a device might send it: every byte
// recognisable, the switches the page writes 0 or 1, texts of any bytes
// (only IPv6 needs addresses that pass its checks).
QByteArray recordFor(int type)
{
    // Switches are pinned to 0 or 1 because a page that shows any non-zero byte as checked writes
    // back 1, which the byte comparison would report as a change.
    switch (type) {
    case DeviceConfig_NetNTP:
        return bytesOf(patterned<tagKestrin_NetNTPConfig>([](auto &r) { r.Enable = true; }));
    case DeviceConfig_NetIPFiliter:
        return bytesOf(patterned<tagKestrin_NetIPFiliterConfig>([](auto &r) { r.Enable = false; }));
    case DeviceConfig_NetUPNP:
        return bytesOf(patterned<tagKestrin_NetUPNPConfig>([](auto &r) { r.bEnable = true; }));
    case DeviceConfig_NetPPOE:
        return bytesOf(patterned<tagKestrin_NetPPPoEConfig>([](auto &r) { r.Enable = true; }));
    case DeviceConfig_NetMobile:
        return bytesOf(patterned<tagKestrin_NetMoblieConfig>([](auto &r) { r.bEnable = false; }));
    case DeviceConfig_NetIPV6:
        return bytesOf(patterned<tagKestrin_IPAddressV6>([](auto &r) {
            // This address has two zero runs of equal length and shortens the second. A page that
            // rewrote it in canonical form, as 2001:db8::1:0:0:5, would fail the byte comparison.
            LocalText::writeField(r.pAddr, QStringLiteral("2001:db8:0:0:1::5"));
            LocalText::writeField(r.pGateway, QStringLiteral("2001:db8::1"));
            r.iPrefix = 48;
        }));
    case DeviceConfig_Net3G:
        return bytesOf(patterned<tagKestrin_Net3GConfig>([](auto &r) { r.bEnable = true; }));
    }
    // A type without a case gets an empty record, so a new row in addRows() needs a case here too.
    return {};
}

} // namespace

// What the seven service tabs share: a record saved untouched goes back
// byte for byte, and a failed read leaves nothing to send.
class tst_NetServicePages : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static void addRows()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("gate");
        // The plain numbers must equal the DeviceConfig_ values recordFor() switches on, and each
        // must also be in the list in cleanup().
        QTest::newRow("NTP") << 16 << "NTP" << net(NetServerFunction_NTP);
        QTest::newRow("IP filter") << 13 << "IPFiliter" << net(NetServerFunction_IPFilter);
        QTest::newRow("UPnP") << 20 << "UPNP" << net(NetServerFunction_UPNP);
        QTest::newRow("PPPoE") << 11 << "PPPoE" << net(NetServerFunction_PPPOE);
        QTest::newRow("mobile") << 19 << "Mobile" << net(NetServerFunction_MOBILE);
        QTest::newRow("IPv6") << 34 << "IPV6" << net(NetServerFunction_TYPESIPV6);
        QTest::newRow("3G") << 18 << "3G" << net(NetServerFunction_3G);
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        for (int type : {11, 13, 16, 18, 19, 20, 34})
            KestrinSim_SetConfigResult(type, 0, 1);
        m_h.tearDown();
    }

    void untouchedRecordGoesBack_data() { addRows(); }
    void untouchedRecordGoesBack()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, gate);
        const QByteArray before = recordFor(type);
        QVERIFY(m_h.seed(type, -1, before));
        QVERIFY(Network::open(m_h, {gate}));
        QVERIFY(Network::selectTab(qPrintable(title)));
        CConfigPageBase *page = Network::window()->pageOfTab(title);
        QCOMPARE(page->configType(), type);
        QCOMPARE(page->configSize(), before.size());
        QVERIFY(page->recordSizeAgrees());
        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(changedOutside(before, m_h.stored(type, -1, int(before.size()))), QString());
    }

    void failedReadSendsNothing_data() { addRows(); }
    void failedReadSendsNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, gate);
        KestrinSim_SetConfigResult(type, 0, -3);
        QVERIFY(Network::open(m_h, {gate}));
        CConfigPageBase *page = Network::window()->pageOfTab(title);
        QVERIFY(page);
        Network::window()->tabView()->setCurrentWidget(page);
        // Clicking while the read is still pending would say nothing about a read that failed.
        QTRY_VERIFY_WITH_TIMEOUT(!page->readPending(), PageHarness::kWaitMs);
        QSignalSpy sent(page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(Network::window()->applyButton(), Qt::LeftButton);
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
        // The spy covers the page's own signal; this covers the device's side, whichever way a
        // write might have been sent.
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("SetDeviceConfig"));
    }
};

ZORVIK_TEST(tst_NetServicePages)

} // namespace tst_netservicepages_cpp
#include "tst_netservicepages.moc"
