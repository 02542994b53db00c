/*
 * Tests the SPVMN page, where one pair of editors stands for a table of channel entries and
 * another for a table of alarm entries, each with a list that picks the entry or "All". Tests seed
 * a record, move through the lists, save, and check the exact byte ranges that may have changed.
 * Leaving an entry has to keep its edits, while a reload has to drop them. The length of the lists
 * comes from device counts held in static page data, which one helper overwrites before it makes
 * the page read again. The last test takes the way through the main window.
 */
#include "netextrapages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/network/cnetspvmnconfig.h"
#include "shell/cmyipaddredit.h"
#include "shell/czorvikmainwidget.h"
#include "ui_cnetspvmnconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace tst_cnetspvmnconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

// Offsets into the record. The tables lie back to back with 64 entries each, ids of 64 bytes and
// levels of 4: 336 + 64 * 64 = 4432, 4432 + 64 * 4 = 4688, 4688 + 4096 = 8784.
constexpr int kSize = 9064;
constexpr int kPortAt = 66;
constexpr int kIdsAt = 336;
constexpr int kLevelsAt = 4432;
constexpr int kAlarmIdsAt = 4688;
constexpr int kAlarmLevelsAt = 8784;
constexpr int kId = 64;
constexpr int kEntries = 64;

// The expected list texts: items(4) gives 1, 2, 3, 4, All, and items(0) gives "All" alone. "All"
// therefore sits at index n.
QStringList items(int n)
{
    QStringList texts;
    for (int i = 1; i <= n; ++i)
        texts << QString::number(i);
    return texts << "All";
}

// An id as it lies in the record, padded with zeros to 64 bytes, so a comparison also fails when
// remains of a longer id are left behind the new one. The id must not be longer than the field.
QByteArray idBytes(const char *id)
{
    QByteArray b(kId, '\0');
    b.replace(0, int(qstrlen(id)), id);
    return b;
}

} // namespace

// The Test NVR has 8 channels and 4 alarm inputs.
class tst_CNetSPVMNConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetSPVMNConfig *page() { return Platform::page<CNetSPVMNConfig>(kSpvmn); }
    static Ui::CNetSPVMNConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kSpvmn.type, -1, kSize); }
    bool open(const tagKestrin_ASB_NET_VSP_Config &r, std::initializer_list<int> capabilities)
    {
        // Record and capabilities have to be in place before the tab is selected, as the page
        // shows what it reads from them.
        return m_h.seed(kSpvmn.type, -1, r) && Network::open(m_h, capabilities) && Network::selectTab(kSpvmn.title);
    }
    // The page read again with the device's counts as given.
    static bool reloadWithCounts(int channels, int alarms)
    {
        // These counts are static and shared, so they must be set before show() starts the read
        // that rebuilds the lists. Zeroing the first leaves the given number as the only source of
        // channels.
        CConfigPageBase::_commonInfo.nByChanNum = 0;
        CConfigPageBase::_commonInfo.nDigChanNum = channels;
        CConfigPageBase::_commonInfo.nAlarmInNum = alarms;
        page()->hide();
        page()->show();
        // Waiting for both conditions keeps a test from looking at the form while the old contents
        // are still in it.
        return QTest::qWaitFor([] { return !page()->readPending() && page()->isEnabled(); }, PageHarness::kWaitMs);
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // "All" shows the entry that was left; saving on "All" writes the same
    // id and level into the 8 channel entries and nowhere else.  The notice
    // names the service.
    void allSpreadsOverTheChannels()
    {
        const tagKestrin_ASB_NET_VSP_Config before = spvmnRecord(true);
        QVERIFY(open(before, {kSpvmn.gate}));
        QCOMPARE(comboTexts(ui()->comboBoxChannel), items(8));
        QCOMPARE(comboTexts(ui()->comboBoxAlarm), items(4));
        QCOMPARE(ui()->lineEditChanSerialNo->text(), QString("CH1"));
        QCOMPARE(ui()->lineEditAlarmLevel->text(), QString("100"));
        QCOMPARE(ui()->lineEditRegPasswd->echoMode(), QLineEdit::Normal);
        QVERIFY(ui()->labelAlarm->isVisible() && ui()->lineEditAlarmSerialNo->isVisible());
        QVERIFY(!ui()->labelSip->isVisible() && !ui()->lineEditSip->isVisible());

        // Index 8 is "All", behind the eight channels at 0 to 7. The editors keep showing CH1
        // because that is the entry being left.
        ui()->comboBoxChannel->setCurrentIndex(8);
        QCOMPARE(ui()->lineEditChanSerialNo->text(), QString("CH1"));
        NetServices::typeInto(ui()->lineEditChanSerialNo, "SAME-ID");
        NetServices::typeInto(ui()->lineEditChannelAlarmLevel, "7");
        TestSeam::recordNotices(true);
        QCOMPARE(PageHarness::save(page()), 1);
        // The save's answer and its notice need not come together, so the notice is waited for
        // before recording stops.
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("SPVMN Save Config Success"),
                                 PageHarness::kWaitMs);
        TestSeam::recordNotices(false);
        const QByteArray after = stored();
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(after.mid(kIdsAt + k * kId, kId), idBytes("SAME-ID"));
            QCOMPARE(intAt(after, kLevelsAt + 4 * k), 7);
        }
        // The two ranges cover 8 * 64 = 512 bytes of ids and 8 * 4 = 32 bytes of levels; the
        // entries for channels 9 to 64 must be as seeded.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kIdsAt, 8 * kId}, {kLevelsAt, 8 * 4}}), QString());
    }

    // Channel 3's edits survive a switch to channel 5 and are saved with
    // it; the server port lands as an unsigned 16-bit number at 66.
    void leftEntryIsKept()
    {
        const tagKestrin_ASB_NET_VSP_Config before = spvmnRecord(true);
        QVERIFY(open(before, {kSpvmn.gate}));
        ui()->comboBoxChannel->setCurrentIndex(2);
        QCOMPARE(ui()->lineEditChanSerialNo->text(), QString("CH3"));
        NetServices::typeInto(ui()->lineEditChanSerialNo, "CAM-THREE");
        // Letters make no level, and the entry is saved as 0, which the check on entry 2 below
        // confirms.
        NetServices::typeInto(ui()->lineEditChannelAlarmLevel, "abc");
        // Changing the list is what puts channel 3's edits aside; they must be kept at this point,
        // because the editors are refilled for channel 5.
        ui()->comboBoxChannel->setCurrentIndex(4);
        QCOMPARE(ui()->lineEditChanSerialNo->text(), QString("CH5"));
        QCOMPARE(ui()->lineEditChannelAlarmLevel->text(), QString("5"));
        ui()->comboBoxAlarm->setCurrentIndex(3);
        NetServices::typeInto(ui()->lineEditAlarmSerialNo, "DOOR");
        NetServices::typeInto(ui()->lineEditSerPort, "40000");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        // 40000 is 0x9C40, stored low byte first as 40 9C. It lies above 32767, so a signed 16-bit
        // reading would turn it negative.
        QCOMPARE(after.mid(kPortAt, 2), QByteArray("\x40\x9C", 2));
        QCOMPARE(after.mid(kIdsAt + 2 * kId, kId), idBytes("CAM-THREE"));
        QCOMPARE(intAt(after, kLevelsAt + 2 * 4), 0);
        QCOMPARE(after.mid(kAlarmIdsAt + 3 * kId, kId), idBytes("DOOR"));
        // The level of channel 3 is entry 2, hence 2 * 4 = 8 bytes into its table. Alarm entry 3
        // changes its id only, so its level is not in the list.
        QCOMPARE(changedOutside(bytesOf(before), after,
                                {{kPortAt, 2}, {kIdsAt + 2 * kId, kId}, {kLevelsAt + 8, 4}, {kAlarmIdsAt + 3 * kId, kId}}),
                 QString());
    }

    // A second load while channel 7 is shown goes back to "1" and entry 0;
    // rebuilding the lists stores nothing anywhere (no entry -1).
    void secondLoadStartsAtTheFirstEntry()
    {
        const tagKestrin_ASB_NET_VSP_Config before = spvmnRecord(true);
        QVERIFY(open(before, {kSpvmn.gate}));
        ui()->comboBoxChannel->setCurrentIndex(6);
        ui()->comboBoxAlarm->setCurrentIndex(2);
        // Neither text has been saved or left by a list change, so the reload must discard both.
        ui()->lineEditChanSerialNo->setText("TYPED-BEFORE-RELOAD");
        ui()->lineEditAlarmSerialNo->setText("TYPED-BEFORE-RELOAD");
        QVERIFY(reloadWithCounts(8, 4));
        QCOMPARE(ui()->comboBoxChannel->currentText(), QString("1"));
        QCOMPARE(ui()->comboBoxAlarm->currentText(), QString("1"));
        QCOMPARE(ui()->lineEditChanSerialNo->text(), QString("CH1"));
        QCOMPARE(ui()->lineEditAlarmSerialNo->text(), QString("AL1"));
        QCOMPARE(PageHarness::save(page()), 1);
        // Clearing a list can report index -1. Storing the editors under it would write 64 bytes
        // before the table, at 336 - 64 = 272, and show up here as a change.
        QCOMPARE(changedOutside(bytesOf(before), stored()), QString());
    }

    // Counts the record cannot hold are clamped: 70 channels list 64, no or
    // negative alarm inputs hide the alarm block and "All" changes no alarm
    // entry.
    void countsAreClamped_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("alarms");
        QTest::addColumn<int>("listed");
        // The third number is the channel count expected in the list: 70 is cut to the table's 64,
        // while 0 and -5 give none.
        QTest::newRow("70 channels, no alarm inputs") << 70 << 0 << 64;
        QTest::newRow("no channels, -3 alarm inputs") << 0 << -3 << 0;
        QTest::newRow("-5 channels, 90 alarm inputs") << -5 << 90 << 0;
    }
    void countsAreClamped()
    {
        QFETCH(int, channels);
        QFETCH(int, alarms);
        QFETCH(int, listed);
        const tagKestrin_ASB_NET_VSP_Config before = spvmnRecord(true);
        QVERIFY(open(before, {kSpvmn.gate}));
        QVERIFY(reloadWithCounts(channels, alarms));
        // The same limits applied to alarms: 0 and -3 give 0, and 90 gives 64.
        const int alarmItems = qBound(0, alarms, kEntries);
        QCOMPARE(comboTexts(ui()->comboBoxChannel), items(listed));
        QCOMPARE(comboTexts(ui()->comboBoxAlarm), items(alarmItems));
        QCOMPARE(ui()->comboBoxAlarm->isVisible(), alarmItems > 0);
        // "All" comes last, so its index equals the number of entries; with no entries it is index
        // 0 and the only item.
        ui()->comboBoxChannel->setCurrentIndex(listed);
        ui()->comboBoxAlarm->setCurrentIndex(alarmItems);
        NetServices::typeInto(ui()->lineEditChanSerialNo, "EVERY");
        // The alarm editor is hidden when there are no alarm inputs, and setText() reaches it even
        // then.
        ui()->lineEditAlarmSerialNo->setText("EVERY-ALARM");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        for (int k = 0; k < listed; ++k)
            QCOMPARE(after.mid(kIdsAt + k * kId, kId), idBytes("EVERY"));
        for (int k = 0; k < alarmItems; ++k)
            QCOMPARE(after.mid(kAlarmIdsAt + k * kId, kId), idBytes("EVERY-ALARM"));
        // A range of length 0 permits no change, so with no channels listed the typed "EVERY" must
        // leave the ids and levels alone.
        QCOMPARE(changedOutside(bytesOf(before), after,
                                {{kIdsAt, listed * kId},
                                 {kLevelsAt, listed * 4},
                                 {kAlarmIdsAt, alarmItems * kId},
                                 {kAlarmLevelsAt, alarmItems * 4}}),
                 QString());
    }

    // With the SIP capability the address box shows but stays disabled;
    // switched off, every control but the switch is disabled.
    void switchAndSipBox()
    {
        QVERIFY(open(spvmnRecord(false), {kSpvmn.gate, kSpvmnSip}));
        QVERIFY(ui()->labelSip->isVisible() && ui()->lineEditSip->isVisible());
        QVERIFY(!ui()->lineEditSip->isEnabled());
        QVERIFY(ui()->checkBoxEnable->isEnabled() && !ui()->checkBoxEnable->isChecked());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->lineEditSerIP, ui()->comboBoxChannel,
                                                           ui()->lineEditAlarmLevel})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        ui()->checkBoxEnable->click();
        QVERIFY(ui()->lineEditSerIP->isEnabled() && ui()->comboBoxChannel->isEnabled());
        // Switching the service on enables the other controls but must not carry the SIP box
        // along.
        QVERIFY(!ui()->lineEditSip->isEnabled());
    }

    // Ids that fill their 64 bytes show whole and go back untouched; an
    // edited one keeps its terminator.
    void unterminatedIds()
    {
        tagKestrin_ASB_NET_VSP_Config r = spvmnRecord(true);
        // Three fields without a terminator: the first channel id, the second alarm id and the
        // device number. Reading past the end of any of them would show the bytes that follow.
        std::memset(r.Camreaid[0], 'c', kId);
        std::memset(r.Alarmid[1], 'a', kId);
        std::memset(r.szDeviceNO, 'd', kId);
        QVERIFY(open(r, {kSpvmn.gate}));
        QCOMPARE(ui()->lineEditChanSerialNo->text(), QString(kId, 'c'));
        QCOMPARE(ui()->lineEditDevNo->text(), QString(kId, 'd'));
        ui()->comboBoxAlarm->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditAlarmSerialNo->text(), QString(kId, 'a'));
        ui()->lineEditChanSerialNo->setText(QString(70, 'e'));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        // The 70 characters are cut to 63 plus a zero, so the id of channel 2 right behind it
        // stays whole.
        QCOMPARE(after.mid(kIdsAt, kId), QByteArray(63, 'e') + QByteArray(1, '\0'));
        // Alarm entry 2 was shown and the device number displayed, yet neither was edited, so both
        // must go back with all 64 bytes filled.
        QCOMPARE(changedOutside(bytesOf(r), after, {{kIdsAt, kId}}), QString());
    }

    // The operator's road: the home tile, "Test NVR" (which offers SPVMN),
    // "Network", "SPVMN"; OK after editing channel 2 stores its id.
    void fromTheMainWindow()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        // The capabilities have to be seeded before the window is opened from the tree, since they
        // decide which tabs it offers.
        QVERIFY(Network::seedCapabilities(m_h, {kSpvmn.gate}));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Network, "Network");
        // The helper's failed checks do not end this function, so it leaves here before touching
        // pages that may not have been opened.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Network::tabTitles(), QStringList({"TCP/IP", "SPVMN"}));
        QVERIFY(Network::selectTab(kSpvmn.title));
        QCOMPARE(comboTexts(ui()->comboBoxChannel), items(8));
        // The service ships switched off: the operator switches it on.
        QVERIFY(!ui()->comboBoxChannel->isEnabled());
        ui()->checkBoxEnable->click();
        ui()->comboBoxChannel->setCurrentIndex(1);
        NetServices::typeInto(ui()->lineEditChanSerialNo, "SECOND-CAMERA");
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        // OK does not wait for the device, so the record is polled. Channel 2 is entry 1, and its
        // id starts at 336 + 64 = 400.
        QTRY_COMPARE_WITH_TIMEOUT(stored().mid(kIdsAt + kId, kId), idBytes("SECOND-CAMERA"), PageHarness::kWaitMs);
        // Byte 0 is the switch, so the click on the check box was saved together with the id.
        QCOMPARE(int(stored()[0]), 1);
    }
};

ZORVIK_TEST(tst_CNetSPVMNConfig)

} // namespace tst_cnetspvmnconfig_cpp
#include "tst_cnetspvmnconfig.moc"
