/*
 * Checks the page for three phone numbers and a send count, by typing into its boxes and reading
 * the record the simulated device holds after a save. The page is opened on a prepared record,
 * switched on or off, and bytes outside the edited fields must match that record.
 */
#include "netextrapages.h"
#include "testregistry.h"

#include "devconfig/network/cnetphoneconfig.h"
#include "ui_cnetphoneconfig.h"

#include <QCheckBox>

namespace tst_cnetphoneconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

constexpr int kSize = 56;
// Three entries of 16 bytes follow the switch byte without gaps: 1, 17 and 33, the last ending
// before byte 49. The send count is a 4-byte number at 52.
constexpr int kPhoneAt[] = {1, 17, 33};
constexpr int kNumber = 16;
constexpr int kSendTimesAt = 52;

} // namespace

class tst_CNetPhoneConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetPhoneConfig *page() { return Platform::page<CNetPhoneConfig>(kPhone); }
    static Ui::CNetPhoneConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kPhone.type, -1, kSize); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Numbers at 1, 17 and 33: a 16th character cannot be typed, an empty
    // box saves an empty entry, "abc" as the send count saves 0.
    void numbersAndSendCount()
    {
        const tagKestrin_NetShortMsgConfig before = phoneRecord(true);
        QVERIFY(Platform::openTab(m_h, kPhone, before));
        QCOMPARE(ui()->lineEditPhoneNum2->text(), QString("13800000002"));
        QCOMPARE(ui()->lineEditSendTimes->text(), QString("3"));
        // 19 characters are typed and 15 stay, which leaves the 16th byte of the entry for the
        // terminator.
        NetServices::typeInto(ui()->lineEditPhoneNum1, "1234567890123456789");
        QCOMPARE(ui()->lineEditPhoneNum1->text(), QString("123456789012345"));
        ui()->lineEditPhoneNum3->clear();
        NetServices::typeInto(ui()->lineEditSendTimes, "abc");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.mid(kPhoneAt[0], kNumber), QByteArray("123456789012345") + QByteArray(1, '\0'));
        // The whole entry must be zero, so no digits of the old number may remain behind an empty
        // text.
        QCOMPARE(after.mid(kPhoneAt[2], kNumber), QByteArray(kNumber, '\0'));
        QCOMPARE(intAt(after, kSendTimesAt), 0);
        // The second number and the switch are not excepted, so they must come back unchanged.
        QCOMPARE(changedOutside(bytesOf(before), after,
                                {{kPhoneAt[0], kNumber}, {kPhoneAt[2], kNumber}, {kSendTimesAt, 4}}),
                 QString());
    }

    // Switched off, the four boxes are disabled; the switch stays usable.
    void switchRulesTheBoxes()
    {
        QVERIFY(Platform::openTab(m_h, kPhone, phoneRecord(false)));
        QVERIFY(ui()->checkBoxEnable->isEnabled() && !ui()->checkBoxEnable->isChecked());
        for (QLineEdit *e : {ui()->lineEditPhoneNum1, ui()->lineEditPhoneNum2, ui()->lineEditPhoneNum3,
                             ui()->lineEditSendTimes})
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        // Starting from a record that is off, one click must enable the boxes at once, without a
        // save.
        ui()->checkBoxEnable->click();
        QVERIFY(ui()->lineEditPhoneNum3->isEnabled() && ui()->lineEditSendTimes->isEnabled());
        QCOMPARE(PageHarness::save(page()), 1);
        // The switch is byte 0 of the record and is saved as 1.
        QCOMPARE(int(stored()[0]), 1);
    }
};

ZORVIK_TEST(tst_CNetPhoneConfig)

} // namespace tst_cnetphoneconfig_cpp
#include "tst_cnetphoneconfig.moc"
