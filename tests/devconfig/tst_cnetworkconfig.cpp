/*
 * Drives the network settings window against a simulated device. The tests put a capability record
 * into the simulator, open the window through the function panel, and check which tabs appear and
 * what the buttons save. Saves are observed twice: as saveConfig signals of the pages, and as
 * requests or stored records on the simulator's side. The harness member is rebuilt around each
 * test, while the main window is reached through static calls.
 */
#include "networkpages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/cdeviceconfigpanel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace tst_cnetworkconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Network;

namespace {

// The first four are positions in the capability record, where a 1 offers the service. kDdnsType
// is the number saveConfig carries as its first argument, and kDdnsSize the byte count of the
// record sent.
constexpr int kIpv6 = 88;
constexpr int kSerialTrans = 154;
constexpr int kPms = 72;
constexpr int kDdns = 45;
constexpr int kDdnsType = 8;
constexpr int kDdnsSize = 2048;

} // namespace

class tst_CNetworkConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    // A QVERIFY that fails in init makes Qt Test skip the test function, so no test runs on a
    // half-built harness.
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // The delay lives in the simulator, not in the harness. A test that fails midway returns
        // before its own reset, and the next one would then start with slow answers.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        m_h.tearDown();
    }

    void tabsFollowTheCapabilities_data()
    {
        QTest::addColumn<QList<int>>("bytes");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("none") << QList<int>{} << QStringList{"TCP/IP"};
        // Tab order is not byte order: the positions 72, 88 and 154 would give PMS, IPV6,
        // TransFunction, but PMS is expected last.
        QTest::newRow("IPv6, serial transmission, push messages")
            << QList<int>{kPms, kSerialTrans, kIpv6} << QStringList{"TCP/IP", "IPV6", "TransFunction", "PMS"};
        QList<int> all;
        for (int b = SystemFunctionByte::kNetServer; b < SystemFunctionByte::kOther; ++b)
            all << b;
        all << kSerialTrans;
        QTest::newRow("all") << all
                             << QStringList{"TCP/IP",       "IPV6",        "DAS",           "Cloud",     "Email",
                                            "FTP",          "DDNS",        "PPPoE",         "RTSP",      "IPFiliter",
                                            "NTP",          "3G",          "Alarm Center",  "ARSP",      "TransFunction",
                                            "Mobile",       "UPNP",        "Wifi",          "Domain Server",
                                            "God Eye",      "Key Board",   "LocalSDKPlatForm", "Phone",  "PhoneMultiMsg",
                                            "SPVMN",        "VPN",         "PMS"};
    }
    // The tabs are the device's, in the table's order; showing again for a
    // device with fewer services drops their tabs, keeps the pages and
    // opens on TCP/IP.
    void tabsFollowTheCapabilities()
    {
        QFETCH(QList<int>, bytes);
        QFETCH(QStringList, titles);
        QByteArray capabilities(SystemFunctionByte::Size, '\0');
        for (int b : bytes)
            capabilities[b] = 1;
        QVERIFY(m_h.seed(DeviceConfig_SystemFunction, -1, capabilities));
        QVERIFY(Maintenance::bindAndAnswer(m_h.device(), -1));
        PageHarness::window()->show();
        PageHarness::window()->onFunctionSelected(CapabilityRules::Func_Network);
        QCOMPARE(tabTitles(), titles);
        QCOMPARE(window()->tabView()->currentIndex(), 0);
        QVERIFY(qobject_cast<CNetTCPIPConfig *>(window()->tabView()->currentWidget()));
        QVERIFY(selectTab("TCP/IP"));

        // The page pointers are kept to prove identity later: equal titles alone would not show
        // that the pages were reused.
        QList<QWidget *> pages;
        for (int i = 0; i < window()->tabView()->count(); ++i)
            pages << window()->tabView()->widget(i);
        // Leaves the first tab on purpose, so that index 0 after the second showing proves a
        // reset. In the "none" row the last tab is already the first.
        window()->tabView()->setCurrentIndex(window()->tabView()->count() - 1);
        QVERIFY(open(m_h, {kIpv6}));
        QCOMPARE(tabTitles(), (QStringList{"TCP/IP", "IPV6"}));
        QCOMPARE(window()->tabView()->currentIndex(), 0);
        // An IPV6 page can be compared only if the first showing had one; it then stood at index
        // 1, as it does now.
        if (titles.contains("IPV6"))
            QCOMPARE(window()->tabView()->widget(1), pages.at(1));
        QCOMPARE(window()->tabView()->widget(0), pages.at(0));
        // The P2P page has no tab, and no page was made twice.
        QCOMPARE(window()->findChildren<CConfigPageBase *>().size(), qMax<qsizetype>(titles.size(), 2));
    }

    // Apply saves the current tab only; Cancel sends nothing; OK saves and
    // goes back to the function panel.
    void buttonsSaveTheCurrentTab()
    {
        QVERIFY(open(m_h, {kDdns}));
        auto *tcp = tab<CNetTCPIPConfig>("TCP/IP");
        // An edit that is deliberately left unsaved. If a button saved more than the current tab,
        // 8080 would reach the device and the final check for port 80 would fail.
        tcp->findChild<QLineEdit *>("lineEditHttpPort")->setText("8080");
        QVERIFY(selectTab("DDNS"));
        QSignalSpy ddnsSaves(window()->pageOfTab("DDNS"), &CConfigPageBase::saveConfig);
        QSignalSpy tcpSaves(tcp, &CConfigPageBase::saveConfig);

        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        QCOMPARE(ddnsSaves.size(), 1);
        QCOMPARE(ddnsSaves.at(0).at(0).toInt(), kDdnsType);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("SetDeviceConfig"));
        QCOMPARE(Maintenance::lastRecord(m_h.device()).size(), kDdnsSize);
        QTRY_VERIFY_WITH_TIMEOUT(window()->pageOfTab("DDNS")->isEnabled(), PageHarness::kWaitMs);

        QTest::mouseClick(window()->cancelButton(), Qt::LeftButton);
        QCOMPARE(PageHarness::window()->stack()->currentWidget(), PageHarness::window()->configPanel());
        QCOMPARE(ddnsSaves.size(), 1);

        QVERIFY(open(m_h, {kDdns}));
        QVERIFY(selectTab("DDNS"));
        QSignalSpy back(window(), &CNetworkConfig::returnToMainPanel);
        QTest::mouseClick(window()->okButton(), Qt::LeftButton);
        QCOMPARE(ddnsSaves.size(), 2);
        QCOMPARE(back.size(), 1);
        QCOMPARE(PageHarness::window()->stack()->currentWidget(), PageHarness::window()->configPanel());
        QCOMPARE(tcpSaves.size(), 0);
        // Lets outstanding requests finish before the stored record is read, so a late write of
        // the TCP/IP page would still be noticed.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCOMPARE(m_h.stored<tagKestrin_NetworkConfig>(kTcpIp, -1).stNetCommon.HttpPort, 80);
    }

    // While the read of a second showing is on its way, Apply sends
    // nothing (the record is being refilled); after the answer each Apply
    // saves.
    void applyWaitsForTheReadOfEachShowing()
    {
        QVERIFY(open(m_h, {}));
        auto *tcp = tab<CNetTCPIPConfig>("TCP/IP");
        QSignalSpy saves(tcp, &CConfigPageBase::saveConfig);
        // Holds the answer back long enough for the click on Apply to fall while readPending() is
        // still true.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        PageHarness::window()->onReturnMainPanel();
        PageHarness::window()->onFunctionSelected(CapabilityRules::Func_Network);
        QVERIFY(tcp->readPending());
        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        QCOMPARE(saves.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(tcp->canSave() && tcp->isEnabled(), PageHarness::kWaitMs);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        // The page is disabled while its save is under way, so the second click has to wait until
        // it is enabled again. Two counted saves then show that the first did not block the next.
        QTRY_VERIFY_WITH_TIMEOUT(tcp->isEnabled(), PageHarness::kWaitMs);
        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves.at(1).at(2).toInt(), kRecordSize);
    }
};

ZORVIK_TEST(tst_CNetworkConfig)

} // namespace tst_cnetworkconfig_cpp
#include "tst_cnetworkconfig.moc"
