/*
 * Checks how the page validates an IPv6 address, gateway and prefix before it saves, and that text
 * fields are kept within their bytes. Most tests load a record straight into the tab, edit the
 * form and compare the stored bytes, while the last one walks from the main window to the tab and
 * saves with OK. Notices are recorded from init() to cleanup(), so a refused save can be matched
 * against the reason it gives.
 */
#include "netservicepages.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/network/cnetipv6config.h"
#include "shell/czorvikmainwidget.h"
#include "ui_cnetipv6config.h"

#include <QLabel>
#include <QSignalSpy>

namespace tst_cnetipv6config_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int kIpv6 = 34;
constexpr int kIpv6Byte = net(NetServerFunction_TYPESIPV6);
constexpr int kSize = 168;
// The switch takes byte 0 and the link-local text the 32 bytes after it, so the address starts at
// 33. It has 64 bytes, which puts the gateway at 97. That field ends at 160, and the int prefix is
// aligned up to 164.
constexpr int kAddrAt = 33;
constexpr int kGatewayAt = 97;
constexpr int kPrefixAt = 164;

tagKestrin_IPAddressV6 ipv6Record()
{
    return patterned<tagKestrin_IPAddressV6>([](tagKestrin_IPAddressV6 &r) {
        r.bEnable = true;
        LocalText::writeField(r.pLocalLinkAddr, QStringLiteral("fe80::212:aabb:ccdd"));
        LocalText::writeField(r.pAddr, QStringLiteral("2001:db8::20"));
        LocalText::writeField(r.pGateway, QStringLiteral("2001:db8::1"));
        r.iPrefix = 64;
    });
}

} // namespace

class tst_CNetIpv6Config : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetIpv6Config *page() { return Network::tab<CNetIpv6Config>("IPV6"); }
    static Ui::CNetIpv6Config *ui() { return page()->form(); }

    bool openIpv6(const tagKestrin_IPAddressV6 &record) { return openTab(m_h, kIpv6, record, "IPV6", {kIpv6Byte}); }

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

    // Address, gateway and prefix must fit together; a refused save shows
    // why and sends nothing.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("notice"); // empty: sent
        QTest::newRow("one network") << "2001:db8::10" << "2001:db8::1" << "64" << "";
        // The address and gateway are the same here, so every bit is shared and the largest
        // prefix, 128, still fits.
        QTest::newRow("all 128 bits shared") << "2001:db8::10" << "2001:db8::10" << "128" << "";
        // "x" converts to 0, and a prefix of 0 asks for no shared bits, so two addresses that
        // differ in their very first bit pass.
        QTest::newRow("no number is prefix 0") << "2001:db8::10" << "fe80::1" << "x" << "";
        // The addresses end in 0x10 and 0x01, which first differ in the fifth bit from the end.
        // They share 128 minus 5, or 123, bits, so 125 is too long.
        QTest::newRow("prefix past the shared bits") << "2001:db8::10" << "2001:db8::1" << "125" << "Set prefix error";
        QTest::newRow("negative prefix") << "2001:db8::10" << "2001:db8::1" << "-1" << "Set prefix error";
        // Both addresses are equal, so nothing but the upper limit of 128 can refuse this prefix.
        QTest::newRow("prefix past 128") << "2001:db8::10" << "2001:db8::10" << "129" << "Set prefix error";
        QTest::newRow("two gaps") << "1::2::3" << "2001:db8::1" << "64" << "IPv6 invalid";
        QTest::newRow("five digits") << "2001:db8::12345" << "2001:db8::1" << "64" << "IPv6 invalid";
        QTest::newRow("bad gateway") << "2001:db8::10" << "2001:db8::zz" << "64" << "Gateway invalid";
    }
    void saveChecks()
    {
        QFETCH(QString, address);
        QFETCH(QString, gateway);
        QFETCH(QString, prefix);
        QFETCH(QString, notice);
        const tagKestrin_IPAddressV6 before = ipv6Record();
        QVERIFY(openIpv6(before));
        ui()->lineEditIpv6Address->setText(address);
        ui()->lineEditDefaultGateWay->setText(gateway);
        ui()->lineEditEffctive->setText(prefix);
        if (notice.isEmpty()) {
            QCOMPARE(PageHarness::save(page()), 1);
            const QByteArray after = m_h.stored(kIpv6, -1, kSize);
            QCOMPARE(LocalText::readField(after.constData() + kAddrAt, 64), address);
            QCOMPARE(LocalText::readField(after.constData() + kGatewayAt, 64), gateway);
            // toInt() gives 0 for "x", the same value the page has to store.
            QCOMPARE(intAt(after, kPrefixAt), prefix.toInt());
            // The range of 128 bytes from 33 covers both the address and the gateway. The three
            // bytes between the gateway and the prefix lie outside it and must come back as
            // loaded.
            QCOMPARE(changedOutside(bytesOf(before), after, {{kAddrAt, 128}, {kPrefixAt, 4}}), QString());
            return;
        }
        // The button is clicked directly because no answer from the device is expected. The spy
        // shows that the page never asked for a save.
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QTest::mouseClick(Network::window()->applyButton(), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(TestSeam::recordedNotices().last(), notice);
        // The page must stay usable with the typed text in place, so that the operator can correct
        // it.
        QVERIFY(page()->isEnabled());
        QCOMPARE(ui()->lineEditIpv6Address->text(), address);
        QCOMPARE(m_h.stored(kIpv6, -1, kSize), bytesOf(before));
    }

    // Texts the device filled to the last byte show no further than their
    // fields and, untouched, go back as they came; typing stops at 63.
    void textsWithinTheirFields()
    {
        tagKestrin_IPAddressV6 before = ipv6Record();
        // All 32 bytes are letters with no terminator, and the address field follows at once. An
        // unbounded read would show "2001:db8::20" after them.
        std::memset(before.pLocalLinkAddr, 'f', sizeof before.pLocalLinkAddr);
        QVERIFY(openIpv6(before));
        QCOMPARE(ui()->labelLinkAddress_2->text(), QString(32, 'f'));
        QCOMPARE(ui()->lineEditIpv6Address->text(), QString("2001:db8::20"));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(m_h.stored(kIpv6, -1, kSize), bytesOf(before));

        // The same trial for the address, whose 64 bytes run straight into the gateway.
        std::memset(before.pAddr, 'a', sizeof before.pAddr);
        QVERIFY(openIpv6(before));
        QCOMPARE(ui()->lineEditIpv6Address->text(), QString(64, 'a'));
        // The device's own address, left alone, goes back unchecked; one the
        // operator types is checked.
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(m_h.stored(kIpv6, -1, kSize), bytesOf(before));
        // This is one letter shorter than the loaded text, so it counts as an edit. It has no
        // colons and cannot be an IPv6 address, so the save is refused.
        ui()->lineEditIpv6Address->setText(QString(63, 'a'));
        QVERIFY(!page()->requestSave());
        QCOMPARE(TestSeam::recordedNotices().last(), QString("IPv6 invalid"));

        ui()->lineEditDefaultGateWay->setText(QString(70, '1'));
        QCOMPARE(ui()->lineEditDefaultGateWay->text().size(), 63);
        // isVisibleTo() tells whether the widget itself is hidden, whatever the state of the
        // windows around the page.
        QVERIFY(!ui()->lineEditPrimaryDNS->isVisibleTo(page()));
        QVERIFY(!ui()->label_4->isVisibleTo(page()));
    }

    // The operator's road: the home tile, the camera in the tree,
    // "Network", "IPV6"; OK stores what the tab showed.
    void fromTheMainWindow()
    {
        // init() has already set the harness up, so it is taken down before it is set up again
        // with other arguments. cleanup() then ends the second one.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.20", "", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Network, "Network");
        // A failed check inside the helper returns only from the helper, so the test has to ask
        // whether it failed before it goes on.
        if (QTest::currentTestFailed())
            return;
        // The camera offers IPv6 (capability byte 88).
        QVERIFY(Network::tabTitles().contains("IPV6"));
        QVERIFY(Network::selectTab("IPV6"));
        QCOMPARE(ui()->lineEditIpv6Address->text(), QString("2001:db8::20"));
        QCOMPARE(ui()->lineEditEffctive->text(), QString("64"));
        QVERIFY(ui()->labelLinkAddress_2->text().startsWith("fe80::"));
        ui()->lineEditIpv6Address->setText("2001:db8::21");
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        QCOMPARE(PageHarness::window()->stack()->currentWidget(),
                 static_cast<QWidget *>(PageHarness::window()->configPanel()));
        // The save reaches the device some time after the click, so the stored text is polled
        // until it changes or the wait runs out. The prefix belongs to the same record and can be
        // read once the address has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(
            LocalText::readField(m_h.stored(kIpv6, -1, kSize).constData() + kAddrAt, 64), QString("2001:db8::21"),
            PageHarness::kWaitMs);
        QCOMPARE(intAt(m_h.stored(kIpv6, -1, kSize), kPrefixAt), 64);
    }
};

ZORVIK_TEST(tst_CNetIpv6Config)

} // namespace tst_cnetipv6config_cpp
#include "tst_cnetipv6config.moc"
