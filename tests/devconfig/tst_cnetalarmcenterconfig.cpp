/*
 * Checks the alarm centre tab, whose record holds five entries while the form shows one, chosen in
 * the protocol list. Tests load a record, edit the shown entry, in some cases switch to another
 * item, and save. The stored bytes then tell whether an edit landed in the entry its item stands
 * for. Free entries are left out of the list, so item and entry numbers can differ, and offsets
 * must be worked out from the entry.
 */
#include "platformpages.h"
#include "testregistry.h"

#include "core/testseam.h"

#include "devconfig/network/cnetalarmcenterconfig.h"
#include "ui_cnetalarmcenterconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>

namespace tst_cnetalarmcenterconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

// Five entries of 276 bytes make up the 1380 that stored() asks for. The offsets below count from
// the start of an entry: the port of entry 2 lies at 2 * 276 + 136 = 688.
constexpr int kEntry = 276;
constexpr int kServerNameAt = 68;
constexpr int kPortAt = 136;
constexpr int kAlarmAt = 272;
constexpr int kLogAt = 273;
constexpr int kText = 64;

} // namespace

class tst_CNetAlarmCenterConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // The tab is looked up at each call and no pointer is kept, so a test can open the tab a
    // second time and go on using ui().
    static CNetAlarmCenterConfig *page() { return Platform::page<CNetAlarmCenterConfig>(kAlarmCenter); }
    static Ui::CNetAlarmCenterConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kAlarmCenter.type, -1, 1380); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The device's own list leaves its free entries out.
    void defaultProtocols()
    {
        QVERIFY(Network::open(m_h, {kAlarmCenter.gate}) && Network::selectTab(kAlarmCenter.title));
        QCOMPARE(comboTexts(ui()->comboBoxProtoType), QStringList({"CMS-A", "CMS-B"}));
    }

    // With entry 0 free, item 0 shows entry 1 and item 1 entry 2; edits of
    // both go out in one record, the keys untouched.
    void itemsNameTheirEntries()
    {
        // Upper-case "NONE" marks a free entry, so entries 0 and 4 drop out, while "None" in entry
        // 3 is listed like a protocol.
        const tagKestrin_NetAlarmServerConfigAll before =
            alarmCenterRecord({"NONE", "CMS-A", "CMS-B", "None", "NONE"});
        QVERIFY(openTab(m_h, kAlarmCenter, before));
        QCOMPARE(comboTexts(ui()->comboBoxProtoType), QStringList({"CMS-A", "CMS-B", "None"}));
        // The port tells which entry is shown: 9001 belongs to entry 0, 9002 to entry 1 and 9003
        // to entry 2.
        QCOMPARE(ui()->lineEditFtpHostPort->text(), QString("9002"));
        QVERIFY(!ui()->checkBoxEnableAlarmCenter->isChecked());
        QVERIFY(!ui()->checkBoxEnableLogReport->isEnabled());
        // This click has to come first: the log report box is disabled while the alarm centre is
        // off, and click() does nothing on a disabled button.
        ui()->checkBoxEnableAlarmCenter->click();
        NetServices::typeInto(ui()->lineEditServerName, "10.0.0.61");
        ui()->checkBoxEnableLogReport->click();
        // Nothing has been saved yet, so the page has to keep the edits of entry 1 while the form
        // moves on to entry 2.
        ui()->comboBoxProtoType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditFtpHostPort->text(), QString("9003"));
        NetServices::typeInto(ui()->lineEditFtpHostPort, "9100");
        QCOMPARE(PageHarness::save(page()), 1);

        const QByteArray after = stored();
        const int a = kEntry, b = 2 * kEntry;
        QCOMPARE(int(after[a]), 1);
        // Ten bytes are the nine characters of the address and its terminator, so leftovers of a
        // longer old name would be noticed.
        QCOMPARE(after.mid(a + kServerNameAt, 10), QByteArray("10.0.0.61\0", 10));
        QCOMPARE(int(after[a + kLogAt]), 1);
        QCOMPARE(intAt(after, b + kPortAt), 9100);
        QCOMPARE(changedOutside(bytesOf(before), after,
                                {{a, 1}, {a + kServerNameAt, kText}, {a + kLogAt, 1}, {b + kPortAt, 4}}),
                 QString());
    }

    // The address admits digits only, parts 0-255; a host name shows as an
    // empty field and stays in the record.
    void addressFieldAndHostName()
    {
        QVERIFY(openTab(m_h, kAlarmCenter, alarmCenterRecord({"CMS-A", "NONE", "NONE", "NONE", "NONE"})));
        QVERIFY(ui()->lineEditServerName->inputMask().startsWith("000.000.000.000"));
        // An input mask keeps its separators in text(), so an empty address reads as three dots
        // and not as an empty string.
        QCOMPARE(ui()->lineEditServerName->text(), QString("..."));
        // Editing another field of the same entry gives the save something to write, which is when
        // an empty address could overwrite the host name.
        NetServices::typeInto(ui()->lineEditFtpHostPort, "9200");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(stored().constData() + kServerNameAt, kText), QString("cms1.example.net"));

        NetServices::typeInto(ui()->lineEditServerName, "300");
        QVERIFY(!ui()->lineEditServerName->text().startsWith("300"));
        // The mask refuses the letter, so "1a0" becomes "10" and the rest of the address is typed
        // as it stands.
        NetServices::typeInto(ui()->lineEditServerName, "1a0.0.0.7");
        QCOMPARE(ui()->lineEditServerName->text(), QString("10.0.0.7"));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(stored().constData() + kServerNameAt, kText), QString("10.0.0.7"));
        // Feeding the saved bytes back in shows that the page can read the address it wrote.
        QVERIFY(openTab(m_h, kAlarmCenter, recordOf<tagKestrin_NetAlarmServerConfigAll>(stored())));
        QCOMPARE(ui()->lineEditServerName->text(), QString("10.0.0.7"));
    }

    // A partly typed address is refused with a notice, on Apply and on a
    // switch of protocol alike: nothing is sent and the protocol stays.
    void partlyTypedAddressIsRefused()
    {
        const auto before = alarmCenterRecord({"CMS-A", "CMS-B", "NONE", "NONE", "NONE"});
        QVERIFY(openTab(m_h, kAlarmCenter, before));
        TestSeam::recordNotices(true);
        // A failing check returns from the test at once; the guard still turns recording off, so
        // it does not stay on for later tests.
        const auto restore = qScopeGuard([] { TestSeam::recordNotices(false); });
        NetServices::typeInto(ui()->lineEditServerName, "192.0.0.");
        QCOMPARE(ui()->lineEditServerName->text(), QString("192.0.0."));
        QCOMPARE(PageHarness::save(page(), 300), PageHarness::kNoAnswer);
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"IP address error"}));
        QCOMPARE(stored(), bytesOf(before));
        ui()->comboBoxProtoType->setCurrentIndex(1);
        // The list still holds the notice from the save, so the switch added exactly one. Putting
        // the old protocol back changes the index again and must not raise a third.
        QCOMPARE(TestSeam::recordedNotices().size(), 2);
        QCOMPARE(ui()->comboBoxProtoType->currentIndex(), 0);
        NetServices::typeInto(ui()->lineEditServerName, "192.0.0.8");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(stored().constData() + kServerNameAt, kText), QString("192.0.0.8"));
    }

    // Five "NONE": an empty list; the form shows entry 0 and saving writes
    // it there.
    void noProtocolEditsEntryZero()
    {
        QVERIFY(openTab(m_h, kAlarmCenter, alarmCenterRecord({"NONE", "NONE", "NONE", "NONE", "NONE"})));
        QCOMPARE(ui()->comboBoxProtoType->count(), 0);
        QCOMPARE(ui()->lineEditFtpHostPort->text(), QString("9001"));
        ui()->checkBoxEnableAlarmReport->click();
        QCOMPARE(PageHarness::save(page()), 1);
        // No multiple of 276 is added, so this is entry 0. The click is expected to clear a box
        // that the record had set.
        QCOMPARE(int(stored()[kAlarmAt]), 0);
    }
};

ZORVIK_TEST(tst_CNetAlarmCenterConfig)

} // namespace tst_cnetalarmcenterconfig_cpp
#include "tst_cnetalarmcenterconfig.moc"
