/*
 * Checks the page for multimedia message settings: phone numbers, two domains and two ports. Texts
 * are typed into the boxes and the record on the simulated device is then compared byte by byte,
 * with the edited ranges left out. A second test follows how the switch enables and disables the
 * boxes, without saving.
 */
#include "netextrapages.h"
#include "testregistry.h"

#include "devconfig/network/cnetphonemultimediamsgconfig.h"
#include "ui_cnetphonemultimediamsgconfig.h"

#include <QCheckBox>

namespace tst_cnetphonemultimediamsgconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

constexpr int kSize = 140;
// The gateway domain takes 40 bytes from 49, so it ends before 89, and its port is a 4-byte number
// at 92. The other port at 136 fills the last 4 bytes of the 140.
constexpr int kGateWayAt = 49;
constexpr int kGateWayPortAt = 92;
constexpr int kMmscPortAt = 136;
constexpr int kDomain = 40;

} // namespace

class tst_CNetPhoneMultiMediaMsgConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetPhoneMultiMediaMsgConfig *page() { return Platform::page<CNetPhoneMultiMediaMsgConfig>(kMultiMedia); }
    static Ui::CNetPhoneMultiMediaMsgConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kMultiMedia.type, -1, kSize); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Ports that are no numbers save 0, any other integer as it is; a
    // domain stops at 39 characters.
    void portsAndDomains()
    {
        const tagKestrin_NetMultiMediaMsgConfig before = multiMediaRecord(true);
        QVERIFY(Platform::openTab(m_h, kMultiMedia, before));
        QCOMPARE(ui()->lineEditGateWayDomain->text(), QString("gw.example.net"));
        QCOMPARE(ui()->lineEditMmscPort->text(), QString("8080"));
        // The text counts as a whole: "80a" is saved as 0, not as the 80 it begins with.
        NetServices::typeInto(ui()->lineEditGateWayPort, "80a");
        // 70000 is above any valid port, yet this page neither cuts it while typing nor refuses it
        // at the save.
        NetServices::typeInto(ui()->lineEditMmscPort, "70000");
        // Of the 45 characters typed 39 stay, so the 40th byte of the field holds the terminator.
        NetServices::typeInto(ui()->lineEditGateWayDomain, QString(45, 'g'));
        QCOMPARE(ui()->lineEditGateWayDomain->text().size(), 39);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kGateWayPortAt), 0);
        QCOMPARE(intAt(after, kMmscPortAt), 70000);
        QCOMPARE(after.mid(kGateWayAt, kDomain), QByteArray(39, 'g') + QByteArray(1, '\0'));
        // The phone numbers, the other domain and the switch are not excepted and must come back
        // as they were.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kGateWayAt, kDomain}, {kGateWayPortAt, 4}, {kMmscPortAt, 4}}),
                 QString());
    }

    // Switched off, the seven boxes are disabled; switched on, editable.
    void switchRulesTheBoxes()
    {
        QVERIFY(Platform::openTab(m_h, kMultiMedia, multiMediaRecord(false)));
        const QList<QLineEdit *> boxes{ui()->lineEditPhoneNum1,     ui()->lineEditPhoneNum2,
                                       ui()->lineEditPhoneNum3,     ui()->lineEditGateWayDomain,
                                       ui()->lineEditGateWayPort,   ui()->lineEditMmscDomain,
                                       ui()->lineEditMmscPort};
        // The same list is walked before and after the click, so a box that ignored the switch
        // would fail one of the two loops; the message names the box.
        for (QLineEdit *e : boxes)
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        ui()->checkBoxEnable->click();
        for (QLineEdit *e : boxes)
            QVERIFY2(e->isEnabled(), qPrintable(e->objectName()));
    }
};

ZORVIK_TEST(tst_CNetPhoneMultiMediaMsgConfig)

} // namespace tst_cnetphonemultimediamsgconfig_cpp
#include "tst_cnetphonemultimediamsgconfig.moc"
