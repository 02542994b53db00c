/*
 * Tests the snapshot page end to end: a record is stored for one channel, the page is opened on
 * it, its widgets are changed, and the record is read back after a save. The comparison is byte by
 * byte, so a field the page has no business touching is noticed as well. Both tests depend on the
 * harness built in init, and a record has to be seeded before the page opens, because opening is
 * what reads it.
 */
#include "maintenancepages.h"
#include "schedulerecords.h"
#include "testregistry.h"

#include "devconfig/storage/csnapconfig.h"
#include "devconfig/storage/ctimeperiodwidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstring>

namespace tst_csnapconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

// Must agree with the text "type=38;" that allChannelsBindTheFirst expects in the request.
constexpr int kType = 38;
constexpr int kSize = 1356;

tagKestrin_SnapshotConfig snapRecord(int preSnap, int mode)
{
    tagKestrin_SnapshotConfig s;
    // Clears the padding too; otherwise its bytes would be indeterminate and the byte comparison
    // after a save could not be repeated.
    std::memset(&s, 0, sizeof s);
    s.iPreSnap = preSnap;
    // Nonzero bytes written by offset: a page that rebuilt the record from zero instead of editing
    // what it read would lose the 3 and the 0x44.
    reinterpret_cast<unsigned char *>(&s)[4] = 3; // bRedundancy as a device may send it
    reinterpret_cast<unsigned char *>(&s)[6] = 0x44; // padding
    s.iSnapMode = mode;
    Schedules::busyWeek(s.wcWorkSheet.tsSchedule, s.typeMask);
    return s;
}

} // namespace

class tst_CSnapConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CSnapConfig *page() { return windowPage<CSnapConfig>(CapabilityRules::Func_Snap); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // A stored count goes back as read from an untouched page, whatever it
    // is; what the operator types is held to 1 to 3 pictures.
    void preSnapKeptUntilEdited_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // 5 lies above the typed limit of 3 and 0 below the limit of 1, so these two rows would
        // change if loading applied the limits; 2 lies within them.
        QTest::newRow("5") << 5 << "5";
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("2") << 2 << "2";
    }
    void preSnapKeptUntilEdited()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        const tagKestrin_SnapshotConfig seeded = snapRecord(stored, Kestrin_RecordMode_Manual);
        QVERIFY(m_h.seed(kType, 2, seeded));
        QVERIFY(m_h.open(page(), 2));
        QCOMPARE(page()->preSnap()->text(), shown);
        QVERIFY(page()->manualButton()->isChecked());
        QVERIFY(!page()->weekPlan()->isEnabled());
        // The list counts from 1 while channels are numbered from 0, so channel 2 reads "3".
        QCOMPARE(page()->channelList()->currentText(), QString("3"));
        QCOMPARE(page()->channelList()->count(), 8); // no "ALL"
        const auto saved = m_h.saveAndRead<tagKestrin_SnapshotConfig>(page(), 2);
        QCOMPARE(saved.iPreSnap, shown.toInt());
        // Everything else as read: flags, padding, six sections a day.
        QCOMPARE(changedOutside(bytesOf(seeded), bytesOf(saved), {ZT_FIELD(tagKestrin_SnapshotConfig, iPreSnap)}),
                 QString());

        page()->preSnap()->clear();
        QCOMPARE(page()->preSnap()->text(), QString("1"));
        QCOMPARE(m_h.saveAndRead<tagKestrin_SnapshotConfig>(page(), 2).iPreSnap, 1);
        // Reads the record again, so the next edit starts from the stored 1 and not from leftover
        // widget state.
        QVERIFY(m_h.open(page(), 2));
        page()->preSnap()->setText("7");
        QCOMPARE(page()->preSnap()->text(), QString("3"));
        QCOMPARE(m_h.saveAndRead<tagKestrin_SnapshotConfig>(page(), 2).iPreSnap, 3);
    }

    // Bound to every channel, the page first binds the first channel and
    // reads that one; nothing is read for channel -1.
    void allChannelsBindTheFirst()
    {
        QVERIFY(bindAndAnswer(m_h.device(), -1));
        QVERIFY(PageHarness::showRead(page()));
        QCOMPARE(PageHarness::window()->boundChannel(), 0);
        QCOMPARE(CConfigPageBase::_commonInfo.nChannelNo, 0);
        QByteArray asked;
        QCOMPARE(PageHarness::lastSent(m_h.device(), &asked), QString("GetDeviceConfig"));
        QVERIFY2(asked.startsWith("channel=0;type=38;"), asked.constData());
        QVERIFY(page()->canSave());
        QCOMPARE(page()->channelList()->currentText(), QString("1"));
        QVERIFY(page()->autoButton()->isChecked()); // the factory record
        page()->preSnap()->setText("2");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(m_h.stored<tagKestrin_SnapshotConfig>(kType, 0).iPreSnap, 2);
        // Channel 1 still holds 1, which shows that the 2 went to channel 0 and was not spread to
        // its neighbour.
        QCOMPARE(m_h.stored<tagKestrin_SnapshotConfig>(kType, 1).iPreSnap, 1);
    }
};

ZORVIK_TEST(tst_CSnapConfig)

} // namespace tst_csnapconfig_cpp
#include "tst_csnapconfig.moc"
