/*
 * Drives the record settings page against a simulated device and checks what ends up in the
 * device's records. A test binds the page to a device and channel through the harness, works the
 * widgets as a user would, then looks at raw record bytes, the last command sent or the recorded
 * notices. The simulator's forced results outlast a page, so cleanup sets them back before the
 * harness goes down. Many checks use byte offsets into the record, so a change of layout has to be
 * followed here too.
 */
#include "maintenancepages.h"
#include "schedulerecords.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/storage/crecordconfig.h"
#include "devconfig/storage/ctimeperiodwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_crecordconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

constexpr int kType = 37;
constexpr int kSize = 1372;
// The raw access below relies on this size: storedOn reads exactly kSize bytes and busyRecord
// writes up to byte 1371, the last one.
static_assert(sizeof(tagKestrin_RecordSetting_Config) == kSize);

// Four analog and four digital channels add up to the entries "1" to "8" that allChannelsAtOnce
// expects before "ALL".
const char *const kHybrid = R"([device]
name = Hybrid DVR
address = 10.0.0.81
type = DVR
analog = 4
digital = 4
)";

// Recognisable bytes in the fields the page does not show, a busy week, and
// flags as a device may send them (2 for true).
tagKestrin_RecordSetting_Config busyRecord()
{
    tagKestrin_RecordSetting_Config r;
    // memset clears the padding as well as the members, so whole records can be compared byte for
    // byte.
    std::memset(&r, 0, sizeof r);
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    bytes[0] = 7; // bAlarmShow
    bytes[1] = 2; // bSDShow
    bytes[2] = 1; // bUSBShow
    // The odd values here and at 13 and 1371 would be lost, and show up as differences, if a save
    // built the record from the widgets instead of changing the copy that was read.
    bytes[3] = 9;
    r.stAbilityMask.AbilityPram = 0xdeadbeef;
    r.stRecordConfig.iPreRecord = 5;
    r.stRecordConfig.iPacketLength = 60;
    // unchangedBytesStay expects the week plan to be enabled once a record with this mode is
    // loaded.
    r.stRecordConfig.iRecordMode = Kestrin_RecordMode_Config;
    bytes[13] = 0x11; // padding after bRedundancy
    Schedules::busyWeek(r.stRecordConfig.wcWorkSheet.tsSchedule, r.stRecordConfig.typeMask);
    bytes[1368] = 1;
    bytes[1370] = 2; // SD_as
    bytes[1371] = 5;
    return r;
}

// Gives an empty array when the simulator does not answer 1, so a failed read cannot be mistaken
// for a record of zeros.
QByteArray storedOn(long device, int channel)
{
    QByteArray out(kSize, '\0');
    return KestrinSim_ReadConfigRecord(device, channel, kType, out.data(), kSize) == 1 ? out : QByteArray();
}

} // namespace

class tst_CRecordConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CRecordConfig *page() { return windowPage<CRecordConfig>(CapabilityRules::Func_Record); }

    // For a device other than the harness's own. The order matters: bind first, then wait for the
    // read to show, then ask canSave, because a failed read is shown as well.
    static bool openOn(long device, int channel)
    {
        return bindAndAnswer(device, channel) && PageHarness::showRead(page()) && page()->canSave();
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // The second argument picks the direction: 0 is the result of reads
        // (failedReadSendsNothing sets -3), 1 that of saves (lengthChecksAndSaveResults sets -40).
        KestrinSim_SetConfigResult(kType, 0, 1);
        KestrinSim_SetConfigResult(kType, 1, 1);
        m_h.tearDown();
    }

    // Channels "1" to "8" and "ALL"; "ALL" reads channel -1, and a save there
    // reaches every channel's record.
    void allChannelsAtOnce()
    {
        const long hybrid = addSimDevice(kHybrid, "10.0.0.81");
        QVERIFY(hybrid > 0);
        QVERIFY(openOn(hybrid, 0));
        QCOMPARE(comboTexts(page()->channelList()), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "ALL"}));
        QCOMPARE(page()->channelList()->currentText(), QString("1"));
        // The factory record: all day normal recording by the week plan.
        QVERIFY(page()->autoButton()->isChecked());
        QCOMPARE(page()->recordLength()->text(), QString("60"));

        // Index 8 is the ninth entry, "ALL", since "1" to "8" take 0 to 7.
        page()->channelList()->setCurrentIndex(8);
        QCOMPARE(PageHarness::window()->boundChannel(), -1);
        QVERIFY(PageHarness::showRead(page()));
        QByteArray asked;
        QCOMPARE(PageHarness::lastSent(hybrid, &asked), QString("GetDeviceConfig"));
        QVERIFY2(asked.startsWith("channel=-1;type=37;"), asked.constData());
        QCOMPARE(page()->channelList()->currentText(), QString("ALL"));
        QCOMPARE(page()->channelList()->count(), 9); // the same device: not rebuilt

        page()->recordLength()->setText("45");
        QTest::mouseClick(page()->manualButton(), Qt::LeftButton);
        QCOMPARE(PageHarness::save(page()), 1);
        // Each channel's record is read from the device itself, because the page is bound to -1
        // and cannot show them one by one.
        for (int channel = 0; channel < 8; ++channel) {
            const auto r = recordOf<tagKestrin_RecordSetting_Config>(storedOn(hybrid, channel));
            QCOMPARE(r.stRecordConfig.iPacketLength, 45);
            QCOMPARE(r.stRecordConfig.iRecordMode, int(Kestrin_RecordMode_Manual));
        }
    }

    // A record saved unchanged goes back byte for byte (six sections a day,
    // seconds, flags of 2); toggling "Redundancy" changes its byte only.
    void unchangedBytesStay()
    {
        const tagKestrin_RecordSetting_Config seeded = busyRecord();
        QVERIFY(m_h.seed(kType, 0, seeded));
        QVERIFY(m_h.open(page(), 0));
        QVERIFY(page()->weekPlan()->isEnabled());
        QCOMPARE(page()->weekPlan()->dayRow(1)->cells()[1][46], quint8(1)); // Monday's sixth section
        int result = 0;
        auto saved = m_h.saveAndRead<tagKestrin_RecordSetting_Config>(page(), 0, &result);
        QCOMPARE(result, 1);
        QCOMPARE(bytesOf(saved), bytesOf(seeded));

        // Opened again so that the toggle starts from the record just saved.
        QVERIFY(m_h.open(page(), 0));
        QTest::mouseClick(page()->redundancyBox(), Qt::LeftButton);
        QTest::mouseClick(page()->applyButton(), Qt::LeftButton);
        // The save is answered later, so the stored byte is polled; it goes from 0 in the seeded
        // record to 1.
        QTRY_COMPARE_WITH_TIMEOUT(m_h.stored(kType, 0, kSize).at(12), char(1), PageHarness::kWaitMs);
        const QByteArray after = m_h.stored(kType, 0, kSize);
        // Compares the 1344 bytes from 24 to 1367 on their own; the next check covers the whole
        // record and lets only the one byte at 12 differ.
        QCOMPARE(after.mid(24, 1368 - 24), bytesOf(seeded).mid(24, 1368 - 24));
        QCOMPARE(changedOutside(bytesOf(seeded), after, {{12, 1}}), QString());
    }

    // OK refuses an empty or zero length and sends nothing; Apply sends the
    // whole record; the device's -40 has its own notice.
    void lengthChecksAndSaveResults()
    {
        QVERIFY(m_h.open(page(), 0));
        page()->recordLength()->clear();
        QTest::mouseClick(page()->okButton(), Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().contains("record length can't empty"));
        page()->recordLength()->setText("0");
        QTest::mouseClick(page()->okButton(), Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().contains("record length can't equal zero"));
        // The last command is still the read from opening the page, which shows that neither
        // refused OK sent anything.
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
        QCOMPARE(PageHarness::window()->stack()->currentWidget(), static_cast<QWidget *>(page()));

        page()->recordLength()->setText("30");
        // Has to be set before the click, so that the save is answered with it.
        KestrinSim_SetConfigResult(kType, 1, -40);
        QTest::mouseClick(page()->applyButton(), Qt::LeftButton);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("SetDeviceConfig"));
        const QByteArray sent = lastRecord(m_h.device());
        QCOMPARE(sent.size(), kSize);
        // Offset 16 is iPacketLength, so the typed 30 must be in the record that was sent even
        // though the device refuses it.
        QCOMPARE(intAt(sent, 16), 30);
        // The two spaces after "time" belong to the text that is matched.
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("this time  must be greater than 0 seconds"),
                                 PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(page()->channelList()->isEnabled(), PageHarness::kWaitMs);
    }

    // The two number fields take only their range as typed: a key that
    // would leave it is refused, and what stays is what is stored.
    void numberFieldsKeepTheirRange_data()
    {
        QTest::addColumn<bool>("length");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Keys are judged one at a time. For "999" the first two give 99 and the third is refused;
        // for "1205" the 5 is refused after 120; for "-1" the minus is refused and the 1 stays.
        QTest::newRow("length 999") << true << "999" << "99";
        QTest::newRow("length 120") << true << "120" << "120";
        QTest::newRow("length 1205") << true << "1205" << "120";
        QTest::newRow("pre-record 99") << false << "99" << "9";
        QTest::newRow("pre-record 30") << false << "30" << "30";
        QTest::newRow("pre-record -1") << false << "-1" << "1";
    }
    void numberFieldsKeepTheirRange()
    {
        QFETCH(bool, length);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(m_h.open(page(), 0));
        QLineEdit *field = length ? page()->recordLength() : page()->preRecord();
        field->clear();
        // Typed as keys because QLineEdit does not apply a validator to setText.
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), kept);
        QCOMPARE(PageHarness::save(page()), 1);
        // Offset 16 is the record length and 8 is iPreRecord.
        QCOMPARE(intAt(m_h.stored(kType, 0, kSize), length ? 16 : 8), kept.toInt());
    }

    // A read that failed leaves only Cancel and the channel list usable and
    // sends nothing.
    void failedReadSendsNothing()
    {
        // Forced before binding, so the page's first read already fails.
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(bindAndAnswer(m_h.device(), 0));
        QVERIFY(PageHarness::showRead(page()));
        QVERIFY(!page()->canSave());
        QVERIFY(!page()->applyButton()->isEnabled());
        QVERIFY(!page()->okButton()->isEnabled());
        QVERIFY(page()->cancelButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(page()->channelList()->isEnabled(), PageHarness::kWaitMs);
        // The slots are called directly because a disabled button ignores clicks; they have to
        // refuse by themselves.
        page()->onApply();
        page()->onOK();
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // The SD and USB boxes follow each record, not the first one read.
    void storageBoxesFollowEachRecord()
    {
        tagKestrin_RecordSetting_Config r = busyRecord();
        reinterpret_cast<unsigned char *>(&r)[1] = 0;
        reinterpret_cast<unsigned char *>(&r)[2] = 0;
        QVERIFY(m_h.seed(kType, 0, r));
        // The same record is reused for channel 1, so only the SD byte differs from channel 0 and
        // the USB byte stays 0.
        reinterpret_cast<unsigned char *>(&r)[1] = 1;
        QVERIFY(m_h.seed(kType, 1, r));
        QVERIFY(m_h.open(page(), 0));
        // isHidden reports the box's own state, whether or not its parents are on screen.
        QVERIFY(page()->sdBox()->isHidden());
        QVERIFY(page()->usbBox()->isHidden());
        // Going from channel 0 to channel 1 shows that a box hidden by one record comes back for
        // the next.
        QVERIFY(m_h.open(page(), 1));
        QVERIFY(!page()->sdBox()->isHidden());
        QVERIFY(page()->sdBox()->isChecked());
        QVERIFY(page()->usbBox()->isHidden());
    }
};

ZORVIK_TEST(tst_CRecordConfig)

} // namespace tst_crecordconfig_cpp
#include "tst_crecordconfig.moc"
