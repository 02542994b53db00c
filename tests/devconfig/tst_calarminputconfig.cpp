#include "alarmiorecords.h"
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/calarminputconfig.h"
#include "devconfig/alarm/calarmperiod.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_calarminputconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_calarminputconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::AlarmIoRecords;

namespace {

constexpr int kType = 50;
constexpr int kSize = 166952;
constexpr int kLocalOffset = 164380;
constexpr int kEntrySize = 2568;
using Record = tagKestrin_AlarmInputConfig;

int ipOffset(int entry)
{
    return 28 + kEntrySize * entry;
}

} // namespace

class tst_CAlarmInputConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CAlarmInputConfig *m_page = nullptr;

    Ui::CAlarmInputConfig *ui() const { return m_page->form(); }
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    // A recorder of 4 analog and 16 digital channels with 8 local inputs.
    bool open(int channel, const std::unique_ptr<Record> &record = inputRecord(4, 16, 8))
    {
        return m_h.seed(kType, channel, *record) && m_h.open(m_page, channel);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CAlarmInputConfig;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // The channel names a local input, a digital channel's camera, or both;
    // the selector offers what it names and the form shows that entry.
    void kindsOfTheChannel_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("interval");
        const QStringList local{"Local Alarm"}, both{"Local Alarm", "IPC Alarm"}, camera{"IPC Alarm"};
        QTest::newRow("channel 2: local") << 2 << 0 << local << 0 << "30";
        QTest::newRow("channel 5: local shown") << 5 << 0 << both << 0 << "30";
        QTest::newRow("channel 5: camera 1") << 5 << 1 << both << 1 << "101";
        QTest::newRow("channel 12: camera 8") << 12 << 0 << camera << 1 << "108";
    }
    void kindsOfTheChannel()
    {
        QFETCH(int, channel);
        QFETCH(int, index);
        QFETCH(QStringList, kinds);
        QFETCH(int, kind);
        QFETCH(QString, interval);
        QVERIFY(open(channel));
        QByteArray asked;
        QCOMPARE(PageHarness::lastSent(m_h.device(), &asked), QString("GetDeviceConfig"));
        QVERIFY2(asked.contains("type=50;subtype=0;size=166952"), asked.constData());
        QCOMPARE(comboTexts(ui()->comboBoxAlarmType), kinds);
        QVERIFY(ui()->comboBoxAlarmType->isVisibleTo(m_page));
        ui()->comboBoxAlarmType->setCurrentIndex(index);
        QCOMPARE(m_page->shownKind(), kind);
        QCOMPARE(ui()->lineEditInterval->text(), interval);
        QCOMPARE(ui()->comboBoxType->currentIndex(), kind == 0 ? 1 : 0);
        // Never shown, whatever the record holds.
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->labelMobileMsg, ui()->comboBoxMobileMsg,
                                                          ui()->labelMultiMedia, ui()->comboBoxMultiMedia})
            QVERIFY(!w->isVisibleTo(m_page));
    }

    // Saving a kind writes its entry only: the camera entry nNowChannel, or
    // the local entry; everything else goes back byte for byte.
    void savingWritesTheShownEntryOnly_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::newRow("camera of channel 5") << 1 << ipOffset(1);
        QTest::newRow("local input 5") << 0 << kLocalOffset;
    }
    void savingWritesTheShownEntryOnly()
    {
        QFETCH(int, index);
        QFETCH(int, offset);
        const QByteArray seeded = bytesOfRecord(inputRecord(4, 16, 8));
        QVERIFY(open(5));
        ui()->comboBoxAlarmType->setCurrentIndex(index);
        ui()->comboBoxType->setCurrentIndex(index == 0 ? 0 : 1);
        ui()->lineEditInterval->setText("45");
        int result = 0;
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, 5, &result));
        QCOMPARE(result, 1);
        QCOMPARE(intAt(stored, offset + 4), index == 0 ? 0 : 1);
        QCOMPARE(intAt(stored, offset + 8 + 644), 45);
        QCOMPARE(stored.at(offset + 8 + 2344), char(seeded.at(offset + 8 + 2344))); // PTZ switch as read
        const QString outside = changedOutside(seeded, stored, {{offset, kEntrySize}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // What the page shows but never writes.
        QCOMPARE(stored.at(offset + 8 + 2557), '\7');
    }

    // Switching the kind and back shows the entry as received: edits of the
    // kind left are dropped.
    void switchingKindsDropsEdits()
    {
        QVERIFY(open(5));
        ui()->comboBoxType->setCurrentIndex(0);
        ui()->lineEditInterval->setText("77");
        ui()->comboBoxAlarmType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditInterval->text(), QString("101"));
        ui()->comboBoxAlarmType->setCurrentIndex(0);
        QCOMPARE(ui()->lineEditInterval->text(), QString("30"));
        QCOMPARE(ui()->comboBoxType->currentText(), QString("Normal Open"));
    }

    // A channel whose number names neither kind, the whole device, or a
    // camera past the record's 64 entries: nothing to edit or send; Apply,
    // OK and Period stay disabled and Cancel goes back.
    void channelWithoutEntrySendsNothing_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("digital");
        QTest::newRow("analog channel, no inputs") << 2 << 0 << 16;
        QTest::newRow("whole device") << -1 << 8 << 16;
        QTest::newRow("camera 66") << 70 << 8 << 80;
    }
    void channelWithoutEntrySendsNothing()
    {
        QFETCH(int, channel);
        QFETCH(int, inputs);
        QFETCH(int, digital);
        QVERIFY(open(channel, inputRecord(4, digital, inputs)));
        QCOMPARE(m_page->shownKind(), -1);
        QCOMPARE(ui()->comboBoxAlarmType->count(), 0);
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(!ui()->toolButtoPeriodSetting->isEnabled());
        ui()->checkBoxEnable->setChecked(true);
        QVERIFY(!ui()->toolButtoPeriodSetting->isEnabled());
        QVERIFY(!m_page->requestSave());
        QVERIFY(!m_page->saveConfigInfo(0));
        QVERIFY(!sentSomething());
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }

    // A delay out of range: its notice, nothing sent; OK goes back all the
    // same.  The bounds themselves pass.
    void delays_data()
    {
        QTest::addColumn<QString>("alarmOut");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("notice");
        QTest::newRow("alarm out 9") << "9" << "10" << "The time of alarmout delay must be more than the 10!";
        QTest::newRow("alarm out 3001") << "3001" << "10" << "The time of alarmout delay must be less than the 3000!";
        QTest::newRow("record 9") << "10" << "9" << "The time of record delay must be more than the 10!";
        QTest::newRow("record 301") << "10" << "301" << "The time of record delay must be less than the 300!";
        QTest::newRow("bounds") << "3000" << "300" << "";
    }
    void delays()
    {
        QFETCH(QString, alarmOut);
        QFETCH(QString, record);
        QFETCH(QString, notice);
        QVERIFY(open(2));
        ui()->lineEditAlarmOutDelay->setText(alarmOut);
        ui()->lineEditRecordDelay->setText(record);
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(sent.count(), notice.isEmpty() ? 1 : 0);
        if (!notice.isEmpty())
            QTRY_VERIFY(TestSeam::recordedNotices().contains(notice));
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_h.stored<Record>(kType, 2).stInputConfig.hEvent.iAOLatch, 3000,
                                      PageHarness::kWaitMs);
    }

    // Unticking Enable greys every list and label, the schedule dialog's
    // too, the masks, the numbers and Period; the kind selector and the
    // buttons stay.  A camera's switch follows the digital channel status.
    void enableSwitch()
    {
        auto record = inputRecord(4, 16, 8);
        record->bDigitChnStatus = false;
        QVERIFY(open(5, record));
        ui()->checkBoxEnable->setChecked(false);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui()->comboBoxType, ui()->labelType, ui()->comboBoxBuzzer, ui()->recordFrame,
                 ui()->lineEditInterval, ui()->lineEditRecordDelay, ui()->toolButtoPeriodSetting,
                 m_page->alarmPeriod()->findChild<QLabel *>()})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->comboBoxAlarmType, ui()->labelAlarmType,
                                                          ui()->checkBoxEnable, ui()->toolButtonApply,
                                                          ui()->toolButtonOK, ui()->toolButtonCancel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        ui()->comboBoxAlarmType->setCurrentIndex(1);
        QVERIFY(ui()->checkBoxEnable->isChecked()); // camera 1 is enabled
        QVERIFY(!ui()->checkBoxEnable->isEnabled());
        QVERIFY(ui()->comboBoxType->isEnabled());
    }

    // The schedule opens without blocking the page, with the shown entry's
    // week; OK in it writes that entry's schedule.
    void scheduleOfTheShownKind()
    {
        QVERIFY(open(5));
        ui()->comboBoxAlarmType->setCurrentIndex(1);
        QTest::mouseClick(ui()->toolButtoPeriodSetting, Qt::LeftButton);
        CAlarmPeriod *period = m_page->alarmPeriod();
        QVERIFY(period->isVisible());
        QVERIFY(!period->isModal());
        QCOMPARE(period->m_period.tsSchedule[2][1].startMinute, 9);
        period->m_period.tsSchedule[0][0] = tagKestrin_TimeSection{1, 2, 0, 0, 3, 0, 0};
        emit period->getAlarmPeriod();
        period->hide();
        const Record stored = m_h.saveAndRead<Record>(m_page, 5);
        QCOMPARE(stored.stIPCAlaramConfigs.vAlarmIPCConfigAll[1].hEvent.schedule.tsSchedule[0][0].endHour, 3);
        QCOMPARE(stored.stInputConfig.hEvent.schedule.tsSchedule[0][0].endHour, 1);
    }

    // Without the camera alarm capability the kind row is hidden and the
    // kind still chosen by the channel; a camera device hides the local
    // input's Show Message row.
    void headAndDeviceRows()
    {
        auto record = inputRecord(4, 16, 8);
        record->bIPCAlarm = false;
        record->bBeep = false;
        QVERIFY(open(12, record));
        QVERIFY(!ui()->comboBoxAlarmType->isVisibleTo(m_page));
        QCOMPARE(m_page->shownKind(), 1);
        QVERIFY(!ui()->comboBoxBuzzer->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxShowMessage->isVisibleTo(m_page));
        CConfigPageBase::_commonInfo.nDeviceType = 2;
        QVERIFY(m_h.seed(kType, 12, *inputRecord(4, 16, 16)));
        QVERIFY(PageHarness::showRead(m_page));
        QCOMPARE(m_page->shownKind(), 0);
        QVERIFY(!ui()->comboBoxShowMessage->isVisibleTo(m_page));
    }

    // A failed read: every control but Cancel disabled, nothing sent.
    void failedRead()
    {
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(2);
        QVERIFY(PageHarness::showRead(m_page));
        QVERIFY(m_page->isEnabled());
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        QVERIFY(!ui()->comboBoxType->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QVERIFY(!m_page->requestSave());
        QVERIFY(!sentSomething());
    }

    // What the simulated recorder reports before anything was written,
    // shown and applied without an edit, goes back byte for byte.
    void deviceDefaultGoesBackUnchanged_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("local input 1") << 1;
        QTest::newRow("camera 4") << 4;
    }
    void deviceDefaultGoesBackUnchanged()
    {
        QFETCH(int, channel);
        const QByteArray before = m_h.stored(kType, channel, kSize);
        QCOMPARE(intAt(before, 12), 4);
        QVERIFY(m_h.open(m_page, channel));
        QVERIFY(m_page->shownKind() >= 0);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, channel, kSize), before);
    }
};

ZORVIK_TEST(tst_CAlarmInputConfig)

} // namespace tst_calarminputconfig_cpp
#include "tst_calarminputconfig.moc"
