/*
 * Drives the cloud page of the network settings through its real widgets and checks what the
 * harness's device holds afterwards. A test opens the page from the device's own record or a given
 * one, acts on the editors, saves, and compares raw bytes before and after. The page and its form
 * are looked up anew at each call, so those helpers are of use only once a test has opened the
 * tab.
 */
#include "platformpages.h"
#include "testregistry.h"

#include "devconfig/network/cnetqeltcloudconfig.h"
#include "ui_cnetqeltcloudconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

namespace tst_cnetqeltcloudconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

class tst_CNetQeltCloudConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetQeltCloudConfig *page() { return Platform::page<CNetQeltCloudConfig>(kCloud); }
    static Ui::CNetQeltCloudConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kCloud.type, -1, 84); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The factory record: cloud on, MTU 1400; the page shows the switch and
    // the MTU only.
    void showsSwitchAndMtuOnly()
    {
        QVERIFY(Network::open(m_h, {kCloud.gate}) && Network::selectTab(kCloud.title));
        QVERIFY(ui()->checkBoxEnabe->isChecked());
        QCOMPARE(ui()->lineEditMTU->text(), QString("1400"));
        QVERIFY(ui()->lineEditMTU->isEnabled());
        // isVisibleTo() asks whether a widget would show along with the page, so the check catches
        // widgets the page itself hides and does not depend on the window.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui()->checkBoxIGMP, ui()->checkBoxSNMP, ui()->labelTarlioStatusText, ui()->labelTarlioStatus,
                 ui()->labeliPhoneAPPQRCode, ui()->labelAndroidAPPQRCode, ui()->labelSnQRCode,
                 ui()->labeliPhoneAPPQRCodeText, ui()->labelAndroidAPPQRCodeText, ui()->labelSnQRCodeText})
            QVERIFY2(!w->isVisibleTo(page()), qPrintable(w->objectName()));
        QVERIFY(ui()->label->isVisibleTo(page()));
        QVERIFY(ui()->label_2->isVisibleTo(page()));
    }

    // Switched off: the MTU is disabled but filled; checking enables it at
    // once and sends nothing.  An empty MTU is saved as 0; the server and
    // name servers go back byte for byte.
    void mtuFollowsTheSwitch()
    {
        const tagKestrin_QeltCloudConfig before = cloudRecord(false);
        QVERIFY(openTab(m_h, kCloud, before));
        QVERIFY(!ui()->checkBoxEnabe->isChecked());
        QVERIFY(!ui()->lineEditMTU->isEnabled());
        QCOMPARE(ui()->lineEditMTU->text(), QString("1400"));
        // The spy starts after the tab is open, so it counts only what the click below causes.
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        ui()->checkBoxEnabe->click();
        QVERIFY(ui()->lineEditMTU->isEnabled());
        QCOMPARE(sent.size(), 0);
        NetServices::typeInto(ui()->lineEditMTU, "70000");
        QCOMPARE(ui()->lineEditMTU->text(), QString("7000"));
        // The editor holds 7000 at this point, so the 0 found after the save can come only from
        // the cleared text.
        ui()->lineEditMTU->clear();
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(int(after[0]), 1);
        QCOMPARE(intAt(after, 4), 0);
        // Each pair is an offset and a length: byte 0 is the switch and the four bytes from 4 are
        // the MTU. An empty result means no other byte differs.
        QCOMPARE(changedOutside(bytesOf(before), after, {{0, 1}, {4, 4}}), QString());
    }
};

ZORVIK_TEST(tst_CNetQeltCloudConfig)

} // namespace tst_cnetqeltcloudconfig_cpp
#include "tst_cnetqeltcloudconfig.moc"
