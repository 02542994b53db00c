/*
 * Drives a serial line settings page against a simulated device and compares what the page shows
 * and sends with a whole binary record. ptzRecord builds the record, open binds the page to a
 * channel, seeds the record in the simulator and lets the page read it, and saveAndRead saves and
 * fetches what the device then holds. The tests edit widgets between those two steps. The rule
 * behind most checks is that a value nobody changed goes back as it was read, even one the page
 * cannot display.
 */
#include "maintenancepages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/serial/cptzconfig.h"
#include "ui_cptzconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_cptzconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

constexpr int kType = 44;
// Size in bytes of the whole record. ptzRecord fills this many bytes through a raw pointer and the
// seeding and reading calls pass it on, so it has to match the structure's size.
constexpr int kSize = 17172;
constexpr int kChannel = 3;

// A device with 72 digital channels, so that channel 64, the first one past the record's 64
// entries, can be opened at all.
const char *const kBigRecorder = R"([device]
name = NVR-72
address = 10.0.0.63
type = NVS
digital = 72
)";

// Zeroes the whole field first so that nothing of the fill pattern stays behind the name. A name
// of 32 characters fills the field and leaves no terminator.
void setName(char *field, const char *name)
{
    std::memset(field, 0, kKestrinComNameBytes);
    std::memcpy(field, name, qMin<size_t>(std::strlen(name), kKestrinComNameBytes));
}

void setLine(tagKestrin_COMConfig &c, const char *name, int address, int baud, int dataBits, int stopBits, int parity)
{
    setName(c.sProtocolName, name);
    c.ideviceNo = address;
    // The structure takes the baud rate last, while this helper takes it right after the address.
    // Swapping the initialisers would still compile, as all four are ints.
    c.dstComm = tagKestrin_COMAttr{dataBits, stopBits, parity, baud};
}

// A record with recognisable bytes wherever the page has no business, and
// the named entries of channel 3.
tagKestrin_PTZConfig ptzRecord()
{
    tagKestrin_PTZConfig c;
    auto *bytes = reinterpret_cast<unsigned char *>(&c);
    // Gives neighbouring bytes different values: byte 0 is 3, byte 1 is 10, byte 36 is 255 and
    // byte 37 wraps round to 6. A byte that was zeroed or shifted on the way therefore shows up in
    // the comparisons. The fill has to come before the named fields, or it would overwrite them.
    for (int i = 0; i < kSize; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    c.bResumePtzState = true;
    // With all three states off, these numbers are the ones powerOnStates expects again once the
    // box is unchecked: 21, 1 and 1.
    tagKestrin_PtzState &s = c.stResumePtzState.ptzStateAll[0];
    s.poweroffState = {false, 21};
    s.presetState = {false, 1};
    s.tourState = {false, 1};
    c.stPtzProtocol.nProNum = 3;
    setName(c.stPtzProtocol.vCommProtocol[0], "NONE");
    setName(c.stPtzProtocol.vCommProtocol[1], "ZVK-PTZ");
    setName(c.stPtzProtocol.vCommProtocol[2], "ZVK-PTZ2");
    c.stComm.nProNum = 2;
    setName(c.stComm.vCommProtocol[0], "NONE");
    setName(c.stComm.vCommProtocol[1], "ZVK-BUS");
    // The two lines of the channel differ in each value, so a page that mixed up PTZ and RS-485
    // widgets would fail. Parity 2 is shown as Even and 1 as Odd.
    setLine(c.stPtzConfig.ptzAll[kChannel], "ZVK-PTZ2", 7, 2400, 8, 1, 2);
    setLine(c.stRS485Config.ptzAll[kChannel], "ZVK-BUS", 9, 9600, 7, 2, 1);
    return c;
}

} // namespace

class tst_CPTZConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CPTZConfig *page() { return windowPage<CPTZConfig>(CapabilityRules::Func_PTZ); }
    static Ui::CPTZConfig *ui() { return page()->form(); }

    // Leaves the page showing the given record, or returns false at the first step that fails. A
    // device of 0 stands for the harness's own device. The record is seeded after binding and
    // before showRead, so that the page's read finds it.
    bool open(const tagKestrin_PTZConfig &record, int channel = kChannel, long device = 0)
    {
        if (!device)
            device = m_h.device();
        if (!bindAndAnswer(device, channel))
            return false;
        const QByteArray bytes = bytesOf(record);
        if (KestrinSim_SeedConfigRecord(device, channel, kType, bytes.constData(), kSize) != 1)
            return false;
        return PageHarness::showRead(page());
    }
    // Returns the record held by the device after a save. A failed save gives a zeroed record,
    // which fails the callers' comparisons with nonzero values instead of letting stale data pass.
    tagKestrin_PTZConfig saveAndRead(int channel = kChannel)
    {
        if (PageHarness::save(page()) != 1)
            return {};
        return recordOf<tagKestrin_PTZConfig>(m_h.stored(kType, channel, kSize));
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    void showsTheChannelsLines()
    {
        QVERIFY(open(ptzRecord()));
        QCOMPARE(page()->objectName(), QString("DeviceConfigWidget_CPTZConfig"));
        QCOMPARE(comboTexts(ui()->comboBoxProtocol), QStringList({"NONE", "ZVK-PTZ", "ZVK-PTZ2"}));
        QCOMPARE(ui()->comboBoxProtocol->currentText(), QString("ZVK-PTZ2"));
        QCOMPARE(comboTexts(ui()->comboBoxProtocol485), QStringList({"NONE", "ZVK-BUS"}));
        QCOMPARE(ui()->comboBoxProtocol485->currentText(), QString("ZVK-BUS"));
        QCOMPARE(ui()->lineEditAddress->text(), QString("7"));
        QCOMPARE(ui()->lineEditAddress485->text(), QString("9"));
        QCOMPARE(ui()->comboBoxBaudRate->currentText(), QString("2400"));
        QCOMPARE(ui()->comboBoxDataBits->currentText(), QString("8"));
        QCOMPARE(ui()->comboBoxStopBits->currentText(), QString("1"));
        QCOMPARE(ui()->comboBoxPartity->currentText(), QString("Even"));
        QCOMPARE(ui()->comboBoxBaudRate485->currentText(), QString("9600"));
        QCOMPARE(ui()->comboBoxDataBits485->currentText(), QString("7"));
        QCOMPARE(ui()->comboBoxStopBits485->currentText(), QString("2"));
        QCOMPARE(ui()->comboBoxPartity485->currentText(), QString("Odd"));
        QVERIFY(ui()->checkBoxPowerboot->isVisible());
        // ptzRecord leaves stResumePtzState.bEnable with its nonzero fill byte, yet the box is
        // expected to be clear, as none of the three states is on.
        QVERIFY(!ui()->checkBoxPowerboot->isChecked());
        QCOMPARE(ui()->comboBoxState->currentText(), QString("PoweroffState"));
        QVERIFY(!ui()->comboBoxState->isEnabled());
        QCOMPARE(ui()->lineEditAddress->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(ui()->lineEditAddress->maxLength(), 4);
    }

    // Only the channel's two entries and the power-on state go out changed.
    void channelSaveChangesOnlyItsEntries()
    {
        const tagKestrin_PTZConfig read = ptzRecord();
        QVERIFY(open(read));
        ui()->comboBoxProtocol->setCurrentIndex(1);
        ui()->lineEditAddress->setText("12");
        ui()->comboBoxBaudRate485->setCurrentIndex(7);
        ui()->checkBoxPowerboot->setChecked(true);
        // The state is chosen before its number because the number list depends on it: tours offer
        // 4 entries, the power-off state 100.
        ui()->comboBoxState->setCurrentIndex(CPTZConfig::PresetState);
        ui()->comboBoxStateId->setCurrentIndex(4);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray before = bytesOf(read);
        const QByteArray after = m_h.stored(kType, kChannel, kSize);
        QCOMPARE(after.size(), kSize);
        for (int i = 0; i < kSize; ++i) {
            // The ranges are byte offsets in the record. Entries are 60 bytes long and the PTZ
            // array starts at 3084, so channel 3 begins at 3084 + 3 * 60 = 3264; its RS-485 entry
            // begins at 10308. Bytes 8 to 59 hold the power-on state. A change in the structure's
            // layout means working these out again.
            const bool mayChange = (i >= 3264 && i < 3324) || (i >= 10308 && i < 10368) || (i >= 8 && i < 60);
            if (!mayChange)
                QVERIFY2(after.at(i) == before.at(i), qPrintable(QString("byte %1").arg(i)));
        }
        const tagKestrin_PTZConfig c = recordOf<tagKestrin_PTZConfig>(after);
        QCOMPARE(QByteArray(c.stPtzConfig.ptzAll[kChannel].sProtocolName), QByteArray("ZVK-PTZ"));
        QCOMPARE(c.stPtzConfig.ptzAll[kChannel].ideviceNo, 12);
        // Index 7 of the baud rate list, picked above.
        QCOMPARE(c.stRS485Config.ptzAll[kChannel].dstComm.iBaudRate, 115200);
        QVERIFY(CConfigPageBase::flagOf(c.stResumePtzState.bEnable));
        QVERIFY(c.stResumePtzState.ptzStateAll[0].presetState.bEnable);
        // Preset numbers start at 1, so index 4 is preset 5.
        QCOMPARE(c.stResumePtzState.ptzStateAll[0].presetState.iPresetID, 5);
        // Unchanged lines go back as read.
        QCOMPARE(c.stPtzConfig.ptzAll[kChannel].dstComm.iDataBits, 8);
        QCOMPARE(c.stPtzConfig.ptzAll[kChannel].dstComm.iParity, 2);
        QCOMPARE(c.stRS485Config.ptzAll[kChannel].dstComm.iStopBits, 2);
    }

    void addressClamps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("300") << "300" << "255";
        QTest::newRow("minus five") << "-5" << "1";
        QTest::newRow("0 stays") << "0" << "0";
        QTest::newRow("255 stays") << "255" << "255";
        // Text that is not a number is left alone rather than replaced by a limit.
        QTest::newRow("not a number") << "ab" << "ab";
    }
    void addressClamps()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(open(ptzRecord()));
        for (QLineEdit *edit : {ui()->lineEditAddress, ui()->lineEditAddress485}) {
            // Without this the keys would be added to the address already shown, giving 7300
            // instead of 300.
            edit->clear();
            QTest::keyClicks(edit, typed);
            // No Enter key or change of focus comes first, so the limit has to take effect while
            // typing.
            QCOMPARE(edit->text(), shown);
        }
    }

    // A later save sends what was typed: an address the field cannot show,
    // typed over, applied, typed back to what the field showed and applied
    // again, is on the device as typed the second time.
    void laterSaveSendsTheTypedAddress_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("shown");
        QTest::newRow("PTZ 300 shown 255") << false << 300 << "255";
        QTest::newRow("RS-485 256 shown 255") << true << 256 << "255";
        QTest::newRow("PTZ -5 shown 1") << false << -5 << "1";
        QTest::newRow("RS-485 -5 shown 1") << true << -5 << "1";
    }
    void laterSaveSendsTheTypedAddress()
    {
        QFETCH(bool, rs485);
        QFETCH(int, read);
        QFETCH(QString, shown);
        tagKestrin_PTZConfig r = ptzRecord();
        (rs485 ? r.stRS485Config : r.stPtzConfig).ptzAll[kChannel].ideviceNo = read;
        QVERIFY(open(r));
        QLineEdit *edit = rs485 ? ui()->lineEditAddress485 : ui()->lineEditAddress;
        QCOMPARE(edit->text(), shown);
        TestSeam::recordNotices(true);
        // The second pass is the hard one. With 300 read and 255 shown, typing 255 makes the text
        // equal to what was first displayed, and a page that took this for "unchanged" would send
        // 300 back.
        for (const QString &typed : {QStringLiteral("12"), shown}) {
            // Selecting everything makes the first key replace the old text instead of adding to
            // it.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), typed);
            QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
            // The save finishes in the event loop, so the test has to keep it running before it
            // looks at the device.
            QTRY_VERIFY(!page()->savePending());
            QTRY_VERIFY(TestSeam::recordedNotices().join(' ').contains("Save Config Success"));
            // Recording is started again so that the next pass waits for a notice of its own.
            TestSeam::recordNotices(true);
            const tagKestrin_PTZConfig stored = recordOf<tagKestrin_PTZConfig>(m_h.stored(kType, kChannel, kSize));
            QCOMPARE((rs485 ? stored.stRS485Config : stored.stPtzConfig).ptzAll[kChannel].ideviceNo, typed.toInt());
        }
    }

    // Values the lists cannot show go back as they were read.
    void listsWithoutCurrentItemKeepReadValues()
    {
        tagKestrin_PTZConfig r = ptzRecord();
        // None of these values has an entry in its list: 300 baud, 9 data bits, 3 stop bits,
        // parity 7. The RS-485 line below does the same with other values, among them a negative
        // parity.
        setLine(r.stPtzConfig.ptzAll[kChannel], "ZVK-PTZ", 5, 300, 9, 3, 7);
        setLine(r.stRS485Config.ptzAll[kChannel], "NONE", 5, 600, 4, 0, -1);
        QVERIFY(open(r));
        for (QComboBox *box : {ui()->comboBoxBaudRate, ui()->comboBoxDataBits, ui()->comboBoxStopBits,
                               ui()->comboBoxPartity, ui()->comboBoxBaudRate485, ui()->comboBoxDataBits485,
                               ui()->comboBoxStopBits485, ui()->comboBoxPartity485})
            QVERIFY2(box->currentIndex() == -1, qPrintable(box->objectName()));
        // Nothing was edited, so an index of -1 has to mean "keep what was read". Writing the
        // index or an empty text's number would lose the values.
        const tagKestrin_PTZConfig c = saveAndRead();
        const tagKestrin_COMAttr &ptz = c.stPtzConfig.ptzAll[kChannel].dstComm;
        const tagKestrin_COMAttr &rs485 = c.stRS485Config.ptzAll[kChannel].dstComm;
        QCOMPARE((QList<int>{ptz.iBaudRate, ptz.iDataBits, ptz.iStopBits, ptz.iParity}), (QList<int>{300, 9, 3, 7}));
        QCOMPARE((QList<int>{rs485.iBaudRate, rs485.iDataBits, rs485.iStopBits, rs485.iParity}),
                 (QList<int>{600, 4, 0, -1}));
    }

    // A protocol the device's list lacks, or a list without names, shows no
    // item; changing only the baud rate sends the stored names back as read,
    // byte for byte.
    void protocolNames_data()
    {
        QTest::addColumn<int>("ptzNames");
        QTest::addColumn<int>("rs485Names");
        QTest::newRow("name not in the lists") << 3 << 2;
        QTest::newRow("empty lists") << 0 << 0;
    }
    void protocolNames()
    {
        QFETCH(int, ptzNames);
        QFETCH(int, rs485Names);
        tagKestrin_PTZConfig r = ptzRecord();
        r.stPtzProtocol.nProNum = ptzNames;
        r.stComm.nProNum = rs485Names;
        // Bytes after the names' ends, as a device may leave them.
        std::memcpy(r.stPtzConfig.ptzAll[kChannel].sProtocolName, "XYZ", 4);
        // The 4 bytes copied above include the terminator, so the q bytes fill the remaining 28 of
        // 32. They are invisible as text and show whether the field went back whole.
        std::memset(r.stPtzConfig.ptzAll[kChannel].sProtocolName + 4, 'q', 28);
        std::memcpy(r.stRS485Config.ptzAll[kChannel].sProtocolName, "XYZ-485", 8);
        std::memset(r.stRS485Config.ptzAll[kChannel].sProtocolName + 8, 'q', 24);
        QVERIFY(open(r));
        QCOMPARE(ui()->comboBoxProtocol->count(), ptzNames);
        QCOMPARE(ui()->comboBoxProtocol->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxProtocol485->currentIndex(), -1);
        // Editing the baud rate makes the page write into the same entry that holds the unknown
        // name, which must survive next to it.
        ui()->comboBoxBaudRate->setCurrentIndex(ui()->comboBoxBaudRate->findText("19200"));
        ui()->comboBoxBaudRate485->setCurrentIndex(ui()->comboBoxBaudRate485->findText("4800"));
        const tagKestrin_PTZConfig c = saveAndRead();
        const tagKestrin_COMConfig &ptz = c.stPtzConfig.ptzAll[kChannel];
        const tagKestrin_COMConfig &rs485 = c.stRS485Config.ptzAll[kChannel];
        QCOMPARE(ptz.dstComm.iBaudRate, 19200);
        QCOMPARE(rs485.dstComm.iBaudRate, 4800);
        // The explicit length matters: without it QByteArray would stop at the terminator and
        // never compare the q bytes.
        QCOMPARE(QByteArray(ptz.sProtocolName, 32), QByteArray(r.stPtzConfig.ptzAll[kChannel].sProtocolName, 32));
        QCOMPARE(QByteArray(rs485.sProtocolName, 32),
                 QByteArray(r.stRS485Config.ptzAll[kChannel].sProtocolName, 32));

        // Choosing a name writes it, the rest of the field zero.
        if (ptzNames == 0)
            return;
        // Index 1 is ZVK-PTZ, 7 characters, so 25 zero bytes follow and no q from the old name may
        // remain.
        ui()->comboBoxProtocol->setCurrentIndex(1);
        QCOMPARE(QByteArray(saveAndRead().stPtzConfig.ptzAll[kChannel].sProtocolName, 32),
                 QByteArray("ZVK-PTZ") + QByteArray(25, '\0'));
    }

    // Counts outside 0..100 stay within the lists; names filling all 32
    // bytes end there, and go back whole.
    void badNameLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("items");
        // The expected number of items is the count held within 0 to 100, so 500 and 101 both give
        // 100, and -3 gives an empty list.
        QTest::newRow("500") << 500 << 100;
        QTest::newRow("101") << 101 << 100;
        QTest::newRow("negative") << -3 << 0;
    }
    void badNameLists()
    {
        QFETCH(int, count);
        QFETCH(int, items);
        tagKestrin_PTZConfig r = ptzRecord();
        r.stPtzProtocol.nProNum = count;
        r.stComm.nProNum = count;
        // Both the list's first name and the channel's stored name take up all 32 bytes with no
        // terminator. Code that looked for one would read on into the bytes that follow.
        std::memset(r.stPtzProtocol.vCommProtocol[0], 'A', 32);
        std::memset(r.stPtzConfig.ptzAll[kChannel].sProtocolName, 'A', 32);
        QVERIFY(open(r));
        QCOMPARE(ui()->comboBoxProtocol->count(), items);
        QCOMPARE(ui()->comboBoxProtocol485->count(), items);
        if (items == 0)
            return;
        QCOMPARE(ui()->comboBoxProtocol->itemText(0), QString(32, 'A'));
        // The stored name is found in the list although neither copy is terminated, so the
        // comparison has to stop at 32 bytes too.
        QCOMPARE(ui()->comboBoxProtocol->currentIndex(), 0);
        const tagKestrin_PTZConfig c = saveAndRead();
        QCOMPARE(QByteArray(c.stPtzConfig.ptzAll[kChannel].sProtocolName, 32), QByteArray(32, 'A'));
        // The address in the same entry is checked as well, as a terminator written behind a full
        // name could damage other fields.
        QCOMPARE(c.stPtzConfig.ptzAll[kChannel].ideviceNo, 7);
    }

    void powerOnStates()
    {
        // Preset 3 and tour 2 both set: the tour is shown.
        tagKestrin_PTZConfig r = ptzRecord();
        r.stResumePtzState.ptzStateAll[0].presetState = {true, 3};
        r.stResumePtzState.ptzStateAll[0].tourState = {true, 2};
        QVERIFY(open(r));
        QVERIFY(ui()->checkBoxPowerboot->isChecked());
        QCOMPARE(ui()->comboBoxState->currentText(), QString("TourState"));
        QCOMPARE(ui()->comboBoxStateId->currentText(), QString("2"));
        QCOMPARE(ui()->comboBoxStateId->count(), 4);
        QVERIFY(ui()->comboBoxState->isEnabled());
        // Saved untouched, both go back as the device sent them.
        tagKestrin_PTZConfig c = saveAndRead();
        // s refers into c, which is assigned again below. After that it would read the later
        // save's values, so each save gets a reference of its own.
        const tagKestrin_PtzState &s = c.stResumePtzState.ptzStateAll[0];
        QCOMPARE((QList<int>{s.presetState.bEnable, s.presetState.iPresetID}), (QList<int>{1, 3}));
        QCOMPARE((QList<int>{s.tourState.bRunning, s.tourState.lineID}), (QList<int>{1, 2}));
        QVERIFY(CConfigPageBase::flagOf(c.stResumePtzState.bEnable));

        // Power-off state 25.
        ui()->comboBoxState->setCurrentIndex(CPTZConfig::PoweroffState);
        // The list runs from 21 to 120, so item i stands for 21 + i, and 25 is found at index 4.
        QCOMPARE(ui()->comboBoxStateId->count(), 100);
        QCOMPARE(ui()->comboBoxStateId->itemText(0), QString("21"));
        QCOMPARE(ui()->comboBoxStateId->itemText(99), QString("120"));
        ui()->comboBoxStateId->setCurrentIndex(ui()->comboBoxStateId->findText("25"));
        c = saveAndRead();
        const tagKestrin_PtzState &p = c.stResumePtzState.ptzStateAll[0];
        QCOMPARE((QList<int>{p.poweroffState.bEnable, p.poweroffState.iPresetID}), (QList<int>{1, 25}));
        // Choosing another state switches the tour off and puts its number back to 1, where the
        // untouched save above kept 2.
        QCOMPARE((QList<int>{p.tourState.bRunning, p.tourState.lineID}), (QList<int>{0, 1}));

        // Unchecked: everything off.
        QTest::mouseClick(ui()->checkBoxPowerboot, Qt::LeftButton);
        QVERIFY(!ui()->comboBoxState->isEnabled());
        c = saveAndRead();
        const tagKestrin_PtzState &o = c.stResumePtzState.ptzStateAll[0];
        QCOMPARE((QList<int>{o.poweroffState.bEnable, o.poweroffState.iPresetID, o.presetState.bEnable,
                             o.presetState.iPresetID, o.tourState.bRunning, o.tourState.lineID}),
                 (QList<int>{0, 21, 0, 1, 0, 1}));
        QVERIFY(!CConfigPageBase::flagOf(c.stResumePtzState.bEnable));
        // The padding behind the flags goes back as read.
        const QByteArray after = bytesOf(c), before = bytesOf(r);
        // Flags sit at bytes 8, 12, 44 and 52, each followed by three padding bytes up to the next
        // multiple of four. Assigning a whole state structure could change them, so they are
        // compared separately.
        for (int pad : {9, 13, 45, 53})
            QCOMPARE(after.mid(pad, 3), before.mid(pad, 3));
    }

    void noPowerOnWithoutTheDevicesSupport()
    {
        tagKestrin_PTZConfig r = ptzRecord();
        r.bResumePtzState = false;
        // An enabled preset in a record that denies the feature: the page has to hide it and still
        // not clear it.
        r.stResumePtzState.ptzStateAll[0].presetState = {true, 9};
        QVERIFY(open(r));
        QVERIFY(!ui()->checkBoxPowerboot->isVisible());
        QVERIFY(!ui()->comboBoxState->isVisible());
        QVERIFY(!ui()->comboBoxStateId->isVisible());
        const QByteArray after = bytesOf(saveAndRead());
        // Bytes 4 to 3083 are the power-on block, which ends where the PTZ array starts.
        QCOMPARE(after.mid(4, 3080), bytesOf(r).mid(4, 3080));
    }

    // The record holds channels 0..63: another channel shows and sends nothing.
    void channelOutsideTheRecord_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("whole device") << -1;
        QTest::newRow("channel 64") << 64;
    }
    void channelOutsideTheRecord()
    {
        QFETCH(int, channel);
        long device = m_h.device();
        // Channel 64 needs the larger device, whose address must be the one given in kBigRecorder.
        // The whole-device row, -1, uses the harness's own device.
        if (channel >= 64) {
            QCOMPARE(KestrinSim_AddDevices(kBigRecorder), 1);
            device = SimWorld::addDevice(0, "10.0.0.63");
            QVERIFY(device > 0);
        }
        tagKestrin_PTZConfig r = ptzRecord();
        r.stPtzProtocol.nProNum = 3;
        // The read itself succeeds here. What keeps the page empty is the channel, which has no
        // entry in the record.
        QVERIFY(open(r, channel, device));
        QCOMPARE(ui()->comboBoxProtocol->count(), 0);
        QCOMPARE(ui()->comboBoxProtocol485->count(), 0);
        QVERIFY(ui()->lineEditAddress->text().isEmpty());
        QCOMPARE(ui()->comboBoxBaudRate->currentIndex(), -1);
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
        // The read is still the last command the device got, so no write went out. The stored
        // bytes compared below confirm it.
        QCOMPARE(PageHarness::lastSent(device), QString("GetDeviceConfig"));
        QByteArray held(kSize, '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, channel, kType, held.data(), kSize), 1);
        QCOMPARE(held, bytesOf(r));
    }

    void failedReadLeavesOnlyCancel()
    {
        // Set before open, because the page reads while it is being shown. open still returns true
        // after a failed read, so the checks that follow do run.
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(open(ptzRecord()));
        QVERIFY(!ui()->comboBoxProtocol->isEnabled());
        QVERIFY(!ui()->lineEditAddress->isEnabled());
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
    }

    // What the simulated devices report by themselves.
    void deviceDefaults()
    {
        // Goes round open, which would seed a record and hide the simulator's own values.
        QVERIFY(bindAndAnswer(m_h.device(), kChannel));
        QVERIFY(PageHarness::show(page()));
        QVERIFY(ui()->comboBoxProtocol->count() >= 2);
        QCOMPARE(ui()->comboBoxBaudRate->currentText(), QString("9600"));
        // Channels count from 0 and the default addresses from 1, so channel 3 has address 4.
        QCOMPARE(ui()->lineEditAddress->text(), QString::number(kChannel + 1));
        QVERIFY(!ui()->checkBoxPowerboot->isVisible()); // no PTZ capability
    }

    void underTheShippedStyleSheet()
    {
        ShippedStyle style;
        QVERIFY(!style.sheet().isEmpty());
        // A page of its own, not the one in the window, and not bound to a device. It is declared
        // after style and therefore destroyed before it.
        CPTZConfig styled;
        styled.setStyleSheet(style.sheet());
        styled.resize(895, 667);
        styled.show();
        // Sizes and positions can be relied on once the window is exposed; measured earlier, the
        // layout might not have run.
        QVERIFY(QTest::qWaitForWindowExposed(&styled));
        // The button's object name differs from its form member's name, so a search for
        // toolButtonOK by name would not find it. The tests reach widgets through the form
        // instead.
        QCOMPARE(styled.form()->toolButtonOK->objectName(), QString("CommonToolButton"));
        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        const QRect ok = styled.form()->toolButtonOK->geometry();
        QVERIFY(styled.rect().contains(ok));
    }
};

// The class is defined in a .cpp file and uses Q_OBJECT, so the generated .moc file has to be
// included after it, as is done at the end.
ZORVIK_TEST(tst_CPTZConfig)

} // namespace tst_cptzconfig_cpp
#include "tst_cptzconfig.moc"
