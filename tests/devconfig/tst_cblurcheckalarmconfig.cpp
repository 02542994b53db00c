/*
 * Drives the blur check alarm page against a simulated recorder and compares what the page shows
 * with the record bytes it sends back. Each test seeds a whole config record, binds and shows the
 * page so that it reads the record, works the form's controls, then saves and reads the stored
 * record back from the simulator. The harness must be set up before the page is built, and a
 * record must be seeded before the page reads it. Byte comparisons with a short list of permitted
 * ranges catch a control that writes outside its own field.
 */
#include "pageharness.h"
#include "smartalarmrecords.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/smartalarm/cblurcheckalarmconfig.h"
#include "ui_cblurcheckalarmconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cblurcheckalarmconfig_cpp {

using namespace ZorvikTest;

namespace {

// Config type under which the record is seeded, read back and made to fail; the page must name the
// same number in its getConfig signal and in the request that reaches the device.
constexpr int kType = 73;
// Byte size the page must ask for. It is written out as a number, so a change to the record's
// layout shows up as a failure instead of moving along with the struct.
constexpr int kSize = 2592;
using Record = tagKestrin_BlurCheckAlarm_Config;
using F = Record;

} // namespace

// The blur check page, and through it the linkage rows the smart-alarm
// pages share.
class tst_CBlurCheckAlarmConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Owned by the test only while the page has no parent; once a window has taken it in, that
    // parent deletes it. It is null outside init and cleanup.
    CBlurCheckAlarmConfig *m_page = nullptr;

    // Dereferences the page without a check, so it may be called only between init and cleanup.
    Ui::CBlurCheckAlarmConfig *ui() const { return m_page->form(); }
    // Looks at the last command alone. It therefore answers "did the refused save send anything"
    // only if no further read has been issued since.
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    // Seeds first so that the page's read finds this record; a failed seed skips the opening and
    // makes the caller's QVERIFY fail.
    bool open(int channel, const Record &record) { return m_h.seed(kType, channel, record) && m_h.open(m_page, channel); }
    // Clicks 8 pixels in from the right edge at half height, so a box 100 wide and 20 high is hit
    // at (92, 10). A check box reacts only to clicks inside its hit area, so the point matters.
    static void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2)); }

private slots:
    // Qt Test runs this before every test function and every data row, so each starts with a new
    // page and no edits left over from the one before.
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CBlurCheckAlarmConfig;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // The common info is static and outlives the test, while buzzerByCapability points it at a
        // struct on its own stack. Clearing it keeps that dead address from reaching the next
        // test's page.
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        CConfigPageBase::_commonInfo.nDeviceType = 0;
        // A page with a parent is deleted by that parent; deleting it here as well would free it
        // twice. This comes before tearDown, so an unparented page goes while the harness still
        // stands.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // Shown, the page asks for its own record; a level the form would not
    // let one type is shown and goes back; Apply sends the record with only
    // the PTZ linkage flag turned on.
    void readsShowsAndApplies()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CBlurCheckAlarmConfig"));
        QCOMPARE(ui()->toolButtoPeriodSetting->objectName(), QString("CommonToolButton"));
        QVERIFY(m_page->recordSizeAgrees());
        // With 3 and 1 as the first two counts the record box lists 4 channels, and with 2 as the
        // third the alarm output box lists 2.
        Record seeded = SmartAlarmRecords::blurRecord(3, 1, 2);
        seeded.stBlurCheckAlarm.iLevel = 7;
        QVERIFY(m_h.seed(kType, 1, seeded));
        m_h.bind(1);
        // The spy has to be connected before the page is shown, because showing it is what emits
        // getConfig; a later spy would miss the request.
        QSignalSpy asked(m_page, &CConfigPageBase::getConfig);
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last().at(0).toInt(), kType);
        QCOMPARE(asked.last().at(2).toInt(), kSize);
        QByteArray payload;
        PageHarness::lastSent(m_h.device(), &payload);
        QVERIFY2(payload.contains("type=73;") && payload.contains("size=2592"), payload.constData());

        // isVisibleTo asks whether the control would show if the page did, so the answer does not
        // depend on the window really being on screen.
        QVERIFY(!ui()->comboBoxChannel->isVisibleTo(m_page));
        QVERIFY(!ui()->toolButtonApply->isVisibleTo(m_page));
        QVERIFY(!ui()->toolButtonOK->isVisibleTo(m_page));
        QVERIFY(!ui()->toolButtonCancel->isVisibleTo(m_page));
        QCOMPARE(ui()->lineEditLevel->text(), QString("7"));
        QCOMPARE(ui()->lineEditCheckFrequency->text(), QString("15"));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QCOMPARE(ui()->comboBoxRecordChannel->count(), 4);
        // The " Enable" ending marks the channels whose flag is set, here indexes 0 and 2; item
        // numbers start at 1, so index 2 reads Channel3.
        QCOMPARE(comboTexts(ui()->comboBoxRecordChannel),
                 QStringList({"Channel1 Enable", "Channel2", "Channel3 Enable", "Channel4"}));
        QVERIFY(ui()->checkBoxEnableRecord->isChecked());
        QCOMPARE(comboTexts(ui()->comboBoxAlarmOutChannel), QStringList({"Channel1 Enable", "Channel2"}));
        QCOMPARE(ui()->lineEditAlarmOutDelay->text(), QString("1500"));
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->itemText(2), QString("Channel3-Preset-5"));

        int result = 0;
        const Record stored = m_h.saveAndRead<Record>(m_page, 1, &result);
        QCOMPARE(result, 1);
        QCOMPARE(stored.stBlurCheckAlarm.iLevel, 7);
        const QByteArray after = bytesOf(stored);
        // Untouched, the record goes back as it came, the PTZ switch too.
        QCOMPARE(after, bytesOf(seeded));
    }

    // The row's Enable box rewrites only the selected item; the PTZ editor
    // writes kind and number into the item's text and data.
    void linkageRows()
    {
        QVERIFY(open(1, SmartAlarmRecords::blurRecord(4, 0, 2)));
        QComboBox *record = ui()->comboBoxRecordChannel;
        const QStringList before = comboTexts(record);
        // Selecting an item loads its flag into the Enable box. The clicks that follow must write
        // back to this same item, in its text and in its data.
        record->setCurrentIndex(2);
        QCOMPARE(record->currentText(), QString("Channel3 Enable"));
        QVERIFY(ui()->checkBoxEnableRecord->isChecked());
        tick(ui()->checkBoxEnableRecord);
        QCOMPARE(record->itemText(2), QString("Channel3"));
        QCOMPARE(record->itemData(2).toBool(), false);
        tick(ui()->checkBoxEnableRecord);
        QCOMPARE(comboTexts(record), before);
        QCOMPARE(record->itemData(2).toBool(), true);
        // Channel2 starts without its flag, so one click turns it on; the item after it must keep
        // its old text, which shows that the edit stays with the current index.
        record->setCurrentIndex(1);
        tick(ui()->checkBoxEnableRecord);
        QCOMPARE(record->itemText(1), QString("Channel2 Enable"));
        QCOMPARE(record->itemText(3), before.at(3));

        QComboBox *ptz = ui()->comboBoxPTZActivitionChannel;
        QLineEdit *number = ui()->lineEditPTZActivitionParam;
        ptz->setCurrentIndex(1);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(3);
        QVERIFY(number->isVisibleTo(m_page));
        // The old number is selected so that the typed digit replaces it instead of being
        // appended.
        number->selectAll();
        QTest::keyClicks(number, "4");
        QCOMPARE(ptz->itemText(1), QString("Channel2-Pattern-4"));
        // The item's data packs the kind into the upper 16 bits and the number into the lower 16:
        // kind 3 and number 4 give 3 * 65536 + 4 = 196612.
        QCOMPARE(ptz->itemData(1).toInt(), 196612);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(0);
        QCOMPARE(ptz->itemText(1), QString("Channel2-None"));
        // Kind None hides the number from the text and from the form, but the low 16 bits still
        // hold the 4 typed before.
        QCOMPARE(ptz->itemData(1).toInt() & 0xFFFF, 4);
        QVERIFY(!number->isVisibleTo(m_page));
        ui()->comboBoxPTZActionOpr->setCurrentIndex(1);
        number->selectAll();
        // Emptying the field counts as number 0: the text ends at the dash and the data is 1 *
        // 65536 + 0.
        QTest::keyClick(number, Qt::Key_Backspace);
        QVERIFY(ptz->itemText(1).endsWith('-'));
        QCOMPARE(ptz->itemData(1).toInt(), 1 << 16);

        const Record stored = m_h.saveAndRead<Record>(m_page, 1);
        const tagKestrin_EventHandler &e = stored.stBlurCheckAlarm.hEvent;
        // Channels 1 and 3 kept their flags, channel 2 was ticked and channel 4 was left alone.
        // The length is given explicitly because the expected bytes contain a zero, which would
        // otherwise end the string.
        QCOMPARE(QByteArray(e.dwRecord, 4), QByteArray("\x01\x01\x01\x00", 4));
        QVERIFY(CConfigPageBase::flagOf(e.bRecordEn));
        QCOMPARE(e.PtzLink[1].iType, 1);
        QCOMPARE(e.PtzLink[1].iValue, 0);
    }

    // A device whose capability record has the buzzer tip: no Buzzer row,
    // yet its switch is written as the hidden list holds it.
    void buzzerByCapability()
    {
        // Value-initialised, so the buzzer tip set below is the only capability this device
        // reports.
        tagKestrin_SystemFunction functions{};
        functions.vTipShowFunction[TipShowFunction_BuzzerTip] = 1;
        Record seeded = SmartAlarmRecords::blurRecord(2, 0, 1);
        seeded.stBlurCheckAlarm.hEvent.bBeep = true;
        QVERIFY(open(0, seeded));
        // Without the capability record the row shows. This is the control case for the second
        // read, where only the capability has changed.
        QVERIFY(ui()->comboBoxBuzzer->isVisibleTo(m_page));
        CConfigPageBase::_commonInfo.deviceFunction = &functions;
        // The row's visibility is worked out while a record is being shown, so the page must read
        // again after the capability pointer changes.
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QVERIFY(!ui()->comboBoxBuzzer->isVisibleTo(m_page));
        QVERIFY(!ui()->labelBuzzer->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxBuzzer->currentIndex(), 1);
        // Changing the hidden box still changes the saved switch from 1 to 0, so hiding the row
        // does not take it out of the save.
        ui()->comboBoxBuzzer->setCurrentIndex(0);
        const Record stored = m_h.saveAndRead<Record>(m_page, 0);
        QCOMPARE(int(stored.stBlurCheckAlarm.hEvent.bBeep), 0);
    }

    // A shown delay out of its range stops the save with its notice; a
    // delay whose row the device hides goes back as read, unchecked.
    void delays_data()
    {
        // The two delays are kept as text because they are put into the line edits as typed. A
        // null notice marks a row whose save must succeed.
        QTest::addColumn<int>("outputs");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("alarmOutDelay");
        QTest::addColumn<QString>("recordDelay");
        QTest::addColumn<QString>("notice");
        // The refused rows sit one step outside the limits, 10 to 3000 for the alarm output and 10
        // to 300 for the record delay, with the other delay kept in range so that only one notice
        // can be the cause.
        QTest::newRow("output 9") << 2 << true << "9" << "100" << "The time of alarmout delay must be more than the 10!";
        QTest::newRow("output 3001") << 2 << true << "3001" << "100"
                                     << "The time of alarmout delay must be less than the 3000!";
        QTest::newRow("record 9") << 2 << true << "10" << "9" << "The time of record delay must be more than the 10!";
        QTest::newRow("record 301") << 2 << true << "3000" << "301"
                                    << "The time of record delay must be less than the 300!";
        // A 0 would be refused in a visible row. With no outputs, or with no disk in the next row,
        // the field is hidden and the same 0 must pass.
        QTest::newRow("no outputs, output 0") << 0 << true << "0" << "100" << QString();
        QTest::newRow("no disk, record 0") << 2 << false << "10" << "0" << QString();
    }
    void delays()
    {
        QFETCH(int, outputs);
        QFETCH(bool, recording);
        QFETCH(QString, alarmOutDelay);
        QFETCH(QString, recordDelay);
        QFETCH(QString, notice);
        Record seeded = SmartAlarmRecords::blurRecord(2, 0, outputs);
        seeded.bHDDRecord = recording;
        // A refused delay is one the operator typed over the device's own;
        // a device's delay left as it showed is never refused.
        seeded.stBlurCheckAlarm.hEvent.iAOLatch = notice.isEmpty() ? alarmOutDelay.toInt() : 1500;
        seeded.stBlurCheckAlarm.hEvent.iRecordLatch = notice.isEmpty() ? recordDelay.toInt() : 150;
        QVERIFY(open(1, seeded));
        QCOMPARE(ui()->lineEditAlarmOutDelay->isVisibleTo(m_page), outputs > 0);
        QCOMPARE(ui()->comboBoxRecordChannel->isVisibleTo(m_page), recording);
        QCOMPARE(ui()->lineEditRecordDelay->isVisibleTo(m_page), recording);
        // Typed by the operator: the validators let these through.
        ui()->lineEditAlarmOutDelay->setText(alarmOutDelay);
        ui()->lineEditRecordDelay->setText(recordDelay);
        if (!notice.isEmpty()) {
            // The refusal comes before anything is sent, so the last command is still the read,
            // and the page stays enabled for the operator to correct the delay.
            QVERIFY(!m_page->requestSave());
            QVERIFY(!sentSomething());
            QVERIFY(TestSeam::recordedNotices().contains(notice));
            QVERIFY(m_page->isEnabled());
            return;
        }
        int result = 0;
        const Record stored = m_h.saveAndRead<Record>(m_page, 1, &result);
        QCOMPARE(result, 1);
        QCOMPARE(stored.stBlurCheckAlarm.hEvent.iAOLatch, seeded.stBlurCheckAlarm.hEvent.iAOLatch);
        QCOMPARE(stored.stBlurCheckAlarm.hEvent.iRecordLatch, seeded.stBlurCheckAlarm.hEvent.iRecordLatch);
        // Compares the whole record byte by byte and permits a difference in the PTZ switch only;
        // the returned text names the bytes that differ, for the failure message.
        const QString outside = changedOutside(bytesOf(seeded), bytesOf(stored), {ZT_FIELD(F, stBlurCheckAlarm.hEvent.bPtzEn)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // Unticking Enable greys every control but itself and the page's own
    // (hidden) buttons; the check frequency follows onStateChanged.
    void enableSwitch()
    {
        QVERIFY(open(1, SmartAlarmRecords::blurRecord(4, 0, 2)));
        // Clicks near the left edge, unlike tick(), which aims at the right end of the linkage
        // rows' boxes.
        QTest::mouseClick(ui()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, ui()->checkBoxEnable->height() / 2));
        QVERIFY(!ui()->checkBoxEnable->isChecked());
        // The element type is spelled out because the controls have different classes, from which
        // a braced list could not deduce one common pointer type.
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->lineEditLevel, ui()->lineEditCheckFrequency,
                                                          ui()->toolButtoPeriodSetting, ui()->comboBoxRecordChannel,
                                                          ui()->checkBoxEnableTour, ui()->comboBoxBuzzer})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->toolButtonOK,
                                                          ui()->toolButtonApply, ui()->toolButtonCancel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // The slot enables the check frequency by itself although Enable is still unticked; the
        // save below shows that it does not switch the alarm back on.
        m_page->onStateChanged(1);
        QVERIFY(ui()->lineEditCheckFrequency->isEnabled());
        const Record stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(int(stored.stBlurCheckAlarm.bEnable), 0);
    }

    // Counts past what the record holds: 128 list items, 64 PTZ entries;
    // PTZ entries the operator did not touch go back as received.
    void countsPastTheRecord()
    {
        // The first two counts add up to 200 channels and the third gives 150 outputs, so each
        // list must be cut at the record's capacity, not at the count the device reports.
        Record seeded = SmartAlarmRecords::blurRecord(150, 50, 150);
        QVERIFY(open(1, seeded));
        QCOMPARE(ui()->comboBoxRecordChannel->count(), 128);
        QCOMPARE(ui()->comboBoxTourChannel->count(), 128);
        QCOMPARE(ui()->comboBoxAlarmOutChannel->count(), 128);
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->count(), 64);
        // Index 63 is the last PTZ entry the record holds, so a write one place too far would land
        // outside the permitted ranges checked at the end.
        ui()->comboBoxPTZActivitionChannel->setCurrentIndex(63);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(2);
        int result = 0;
        const Record stored = m_h.saveAndRead<Record>(m_page, 1, &result);
        QCOMPARE(result, 1);
        QCOMPARE(stored.stBlurCheckAlarm.hEvent.PtzLink[63].iType, 2);
        const QString outside = changedOutside(bytesOf(seeded), bytesOf(stored),
                                               {ZT_FIELD(F, stBlurCheckAlarm.hEvent.PtzLink[63]),
                                                ZT_FIELD(F, stBlurCheckAlarm.hEvent.bPtzEn)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A failed read: the notice; every control disabled even when the
    // buffer is armed; neither the container's way nor the slot sends.
    void failedRead()
    {
        QVERIFY(m_h.seed(kType, 1, SmartAlarmRecords::blurRecord(4, 0, 2)));
        // The second argument picks the direction: 0 makes reads of this type fail, while 1 is
        // used elsewhere for writes. Set before the page is shown, it hits the page's first read.
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(1);
        QVERIFY(PageHarness::showRead(m_page));
        // The notice is awaited because the device's answer can arrive after the page has been
        // shown.
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral(" Get Config ")
                                                         + CGlobalLogic::parseError(-3)));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->lineEditLevel,
                                                          ui()->toolButtoPeriodSetting, ui()->comboBoxRecordChannel})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!m_page->requestSave());
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
    }

    // What the simulated recorder reports before anything was written,
    // shown and applied without an edit, goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        // Taken before the page opens, so it is the simulator's own record and not one that a save
        // has already normalised.
        const QByteArray before = m_h.stored(kType, 2, kSize);
        QCOMPARE(intAt(before, 8), 8); // the test recorder's digital channels
        QCOMPARE(intAt(before, 24), 3);
        // The offsets are in bytes; 32 + 128 is 160, and the 10 found there shows that the default
        // record is filled in beyond its first fields.
        QCOMPARE(intAt(before, 32 + 128), 10);
        QVERIFY(m_h.open(m_page, 2));
        QCOMPARE(ui()->lineEditLevel->text(), QString("3"));
        QCOMPARE(ui()->comboBoxRecordChannel->count(), 8);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 2, kSize), before);
    }
};

// Q_OBJECT in a source file needs its generated code compiled in the same unit, which is why the
// .moc include has to follow the class below.
ZORVIK_TEST(tst_CBlurCheckAlarmConfig)

} // namespace tst_cblurcheckalarmconfig_cpp
#include "tst_cblurcheckalarmconfig.moc"
