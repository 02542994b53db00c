#include "alarmiorecords.h"
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/cdvrhumandetect.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_cdvrhumandetect.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace tst_cdvrhumandetect_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::AlarmIoRecords;

namespace {

constexpr int kType = 302;
constexpr int kSize = 164628;
constexpr int kEntrySize = 2572;
using Record = tagKestrin_DVRMotionDetectConfig;

int entryOffset(int entry)
{
    return 20 + kEntrySize * entry;
}

} // namespace

class tst_CDVRHumanDetect : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CDVRHumanDetect *m_page = nullptr;

    Ui::CDVRHumanDetect *ui() const { return m_page->form(); }
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    bool open(int channel, const std::unique_ptr<Record> &record = humanRecord(4, 4))
    {
        return m_h.seed(kType, channel, *record) && m_h.open(m_page, channel);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CDVRHumanDetect;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // The entry of the bound channel shown, its edits saved into it alone;
    // the save notice names no page.
    void showsAndSavesTheChannelsEntry()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CDVRHumanDetect"));
        QVERIFY(m_page->recordSizeAgrees());
        const QByteArray seeded = bytesOfRecord(humanRecord(4, 4));
        QVERIFY(open(3));
        QCOMPARE(comboTexts(ui()->comboBoxCho), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "ALL"}));
        QCOMPARE(ui()->comboBoxCho->currentText(), QString("4"));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QCOMPARE(ui()->spinBoxWanderingTime->value(), 13);
        QCOMPARE(ui()->lineEditInterval->text(), QString("103"));
        QCOMPARE(ui()->comboBoxSensitivity->currentText(), QString("Higher"));
        QVERIFY(ui()->checkBoxAlarmLights->isChecked());

        ui()->spinBoxWanderingTime->setValue(42);
        ui()->comboBoxSensitivity->setCurrentIndex(5);
        ui()->checkBoxAlarmLights->setChecked(false);
        ui()->lineEditInterval->setText("600");
        int result = 0;
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, 3, &result));
        QCOMPARE(result, 1);
        const int e = entryOffset(3);
        QCOMPARE(intAt(stored, e + 4), 42);
        QCOMPARE(intAt(stored, e + 8), 6);
        QCOMPARE(intAt(stored, e + 12 + 644), 600);
        QCOMPARE(stored.at(e + 12 + 2354), '\0'); // bShowInfo
        const QString outside = changedOutside(seeded, stored, {{e, kEntrySize}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral(" Save Config ")
                                                         + CGlobalLogic::parseError(1)));
    }

    // "ALL" asks for the whole device and edits the first channel's entry.
    void allEditsTheFirstEntry()
    {
        QVERIFY(open(2));
        // Wired to the window as the window wires its own page.
        connect(m_page, &CAlarmLinkPage::updateConfigByChannelChanged, PageHarness::window(),
                &CDeviceConfigWidget::onChangeChannelUpdatePage);
        QSignalSpy changed(m_page, &CAlarmLinkPage::updateConfigByChannelChanged);
        ui()->comboBoxCho->setCurrentIndex(ui()->comboBoxCho->count() - 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(1).toInt(), -1);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->canSave() && PageHarness::window()->boundChannel() == -1,
                                 PageHarness::kWaitMs);
        QCOMPARE(m_page->shownEntry(), 0);
        QCOMPARE(ui()->comboBoxCho->currentText(), QString("ALL"));
        QCOMPARE(ui()->lineEditInterval->text(), QString("100"));
        ui()->lineEditInterval->setText("7");
        const Record stored = m_h.saveAndRead<Record>(m_page, -1);
        QCOMPARE(stored.pHumanDetectCfgs.vHumanDectionCfg[0].hEvent.iEventLatch, 7);
        QCOMPARE(stored.pHumanDetectCfgs.vHumanDectionCfg[2].hEvent.iEventLatch, 102);
    }

    // The loiter time shows within 1..50 and goes back as read until the
    // operator changes it; a level outside 1..6 shows no item and goes back
    // as read.
    void loiterAndLevel_data()
    {
        QTest::addColumn<int>("loiter");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("shownLoiter");
        QTest::addColumn<QString>("shownLevel");
        QTest::newRow("0 and 1") << 0 << 1 << 1 << "Lowest";
        QTest::newRow("60 and 6") << 60 << 6 << 50 << "Highest";
        QTest::newRow("50 and 9") << 50 << 9 << 50 << "";
        QTest::newRow("1 and 0") << 1 << 0 << 1 << "";
    }
    void loiterAndLevel()
    {
        QFETCH(int, loiter);
        QFETCH(int, level);
        QFETCH(int, shownLoiter);
        QFETCH(QString, shownLevel);
        auto record = humanRecord(4, 4);
        record->pHumanDetectCfgs.vHumanDectionCfg[1].LoiterLatch = loiter;
        record->pHumanDetectCfgs.vHumanDectionCfg[1].Level = level;
        QVERIFY(open(1, record));
        QCOMPARE(ui()->spinBoxWanderingTime->value(), shownLoiter);
        QCOMPARE(ui()->comboBoxSensitivity->currentText(), shownLevel);
        Record stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(stored.pHumanDetectCfgs.vHumanDectionCfg[1].LoiterLatch, loiter);
        QCOMPARE(stored.pHumanDetectCfgs.vHumanDectionCfg[1].Level, level);
        QVERIFY(open(1, record));
        ui()->spinBoxWanderingTime->setValue(shownLoiter == 50 ? 49 : 2);
        stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(stored.pHumanDetectCfgs.vHumanDectionCfg[1].LoiterLatch, shownLoiter == 50 ? 49 : 2);
    }

    // A save the device took is the new baseline: set to another value,
    // Apply, set back to what the form showed at the read, Apply, and the
    // device holds what was set the second time, not the first read.
    void laterSaveSendsWhatWasSet_data()
    {
        QTest::addColumn<int>("loiter");
        QTest::addColumn<int>("between");
        QTest::addColumn<int>("shown");
        QTest::newRow("60 shown 50, 10, back to 50") << 60 << 10 << 50;
        QTest::newRow("0 shown 1, 7, back to 1") << 0 << 7 << 1;
    }
    void laterSaveSendsWhatWasSet()
    {
        QFETCH(int, loiter);
        QFETCH(int, between);
        QFETCH(int, shown);
        auto record = humanRecord(4, 4);
        record->pHumanDetectCfgs.vHumanDectionCfg[1].LoiterLatch = loiter;
        QVERIFY(open(1, record));
        QCOMPARE(ui()->spinBoxWanderingTime->value(), shown);
        for (const int set : {between, shown}) {
            ui()->spinBoxWanderingTime->setValue(set);
            QTest::mouseClick(ui()->btnApply, Qt::LeftButton);
            QTRY_VERIFY(!m_page->savePending());
            QTRY_VERIFY(TestSeam::recordedNotices().join(' ').contains("Save Config Success"));
            TestSeam::recordNotices(true);
            QCOMPARE(m_h.stored<Record>(kType, 1).pHumanDetectCfgs.vHumanDectionCfg[1].LoiterLatch, set);
        }
        // And an untouched Apply after them changes nothing.
        const QByteArray before = m_h.stored(kType, 1, kSize);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 1, kSize), before);
    }

    // The linkage masks follow each save too: a record channel the device
    // sent as the byte 2, unticked and applied, then ticked again and
    // applied, is set on the device with the record switch on.
    void laterSaveSetsTheTickedChannel()
    {
        auto record = humanRecord(4, 4);
        tagKestrin_EventHandler &e = record->pHumanDetectCfgs.vHumanDectionCfg[1].hEvent;
        std::memset(e.dwRecord, 0, sizeof e.dwRecord);
        e.dwRecord[0] = 2;
        e.bRecordEn = true;
        QVERIFY(open(1, record));
        QToolButton *first = ui()->recordFrame->channelButton(0);
        QVERIFY(first && first->isChecked());
        first->click();
        QCOMPARE(PageHarness::save(m_page), 1);
        const auto held = [&] { return m_h.stored<Record>(kType, 1).pHumanDetectCfgs.vHumanDectionCfg[1].hEvent; };
        QCOMPARE(int(held().dwRecord[0]), 0);
        QVERIFY(!CConfigPageBase::flagOf(held().bRecordEn));
        first->click();
        QVERIFY(first->isChecked());
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(int(held().dwRecord[0]), 1);
        QVERIFY(CConfigPageBase::flagOf(held().bRecordEn));
    }

    // Unticking Enable greys the controls but the switch, the selector and
    // the three buttons; the save still writes every field.
    void enableSwitch()
    {
        QVERIFY(open(1));
        ui()->checkBoxEnable->setChecked(false);
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->comboBoxSensitivity, ui()->spinBoxWanderingTime,
                                                          ui()->lineEditInterval, ui()->recordFrame,
                                                          ui()->toolButtonPeriodSetting, ui()->checkBoxAlarmLights})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->comboBoxCho, ui()->btnApply,
                                                          ui()->btnOK, ui()->btnCancel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QTest::mouseClick(ui()->btnApply, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_h.stored<Record>(kType, 1).pHumanDetectCfgs.vHumanDectionCfg[1].bEnable), 0,
                                  PageHarness::kWaitMs);
    }

    // What the capability record and the device type show: the sensitivity
    // by its byte, the alarm sound by its byte, and on a camera the tip as
    // its alarm light where it has one.
    void capabilityRows()
    {
        QVERIFY(open(1));
        QVERIFY(!ui()->comboBoxSensitivity->isVisibleTo(m_page));
        QVERIFY(!ui()->comboBoxAlarmSound->isVisibleTo(m_page));
        QCOMPARE(ui()->labelShowMessage->text(), QString("Show Message"));
        QVERIFY(ui()->comboBoxShowMessage->isVisibleTo(m_page));

        tagKestrin_SystemFunction functions{};
        functions.vAlarmFunction[AlarmFucntion_HUMAN_DVR_SUPPORT_LEVEL] = 1;
        functions.vOtherFunction[OtherFunction_SUPPORT_ALARM_LINK_VOICE] = 1;
        CConfigPageBase::_commonInfo.deviceFunction = &functions;
        CConfigPageBase::_commonInfo.nDeviceType = 2;
        QVERIFY(PageHarness::showRead(m_page));
        QVERIFY(ui()->comboBoxSensitivity->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxAlarmSound->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxAlarmSound->currentText(), QString("ON"));
        QVERIFY(!ui()->comboBoxShowMessage->isVisibleTo(m_page));
        functions.vOtherFunction[OtherFunction_SUPPORT_ALARM_LINK_LIGHT] = 1;
        QVERIFY(PageHarness::showRead(m_page));
        QVERIFY(ui()->comboBoxShowMessage->isVisibleTo(m_page));
        QCOMPARE(ui()->labelShowMessage->text(), QString("Alarm Lights"));
        ui()->comboBoxAlarmSound->setCurrentIndex(0);
        const Record stored = m_h.saveAndRead<Record>(m_page, 1);
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        QVERIFY(!CConfigPageBase::flagOf(stored.pHumanDetectCfgs.vHumanDectionCfg[1].hEvent.bVoice));
    }

    // A channel past the 64 entries, a failed read, or a device counting
    // more than 64 channels: no entry past the record, nothing sent on a
    // load that failed, Cancel usable.
    void boundsOfTheRecord_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("failedRead");
        QTest::newRow("channel 64") << 64 << false;
        QTest::newRow("read failed") << 1 << true;
    }
    void boundsOfTheRecord()
    {
        QFETCH(int, channel);
        QFETCH(bool, failedRead);
        QVERIFY(m_h.seed(kType, -1, *humanRecord(4, 4)));
        if (failedRead)
            KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(channel);
        QVERIFY(PageHarness::showRead(m_page));
        QVERIFY(m_page->isEnabled());
        QVERIFY(!ui()->btnApply->isEnabled());
        QVERIFY(!ui()->btnOK->isEnabled());
        QVERIFY(ui()->btnCancel->isEnabled());
        QVERIFY(!m_page->requestSave());
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->btnCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }
    void moreThan64Channels()
    {
        QVERIFY(open(63, humanRecord(36, 64)));
        QCOMPARE(ui()->comboBoxCho->count(), 65); // 64 channels and "ALL"
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->count(), 64);
        QCOMPARE(ui()->lineEditInterval->text(), QString("163"));
        QCOMPARE(PageHarness::save(m_page), 1);
    }

    // OK with a refused delay shows the notice, sends nothing and goes back.
    void okAfterARefusedSave()
    {
        QVERIFY(open(1));
        ui()->lineEditRecordDelay->setText("301");
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(ui()->btnOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(sent.count(), 0);
        QTRY_VERIFY(TestSeam::recordedNotices().contains("The time of record delay must be less than the 300!"));
    }

    // What the simulated recorder reports before anything was written,
    // shown and applied without an edit, goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        const QByteArray before = m_h.stored(kType, 2, kSize);
        QCOMPARE(intAt(before, entryOffset(63) + 4), 5);
        QCOMPARE(intAt(before, entryOffset(63) + 8), 3);
        QVERIFY(m_h.open(m_page, 2));
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 2, kSize), before);
    }
};

ZORVIK_TEST(tst_CDVRHumanDetect)

} // namespace tst_cdvrhumandetect_cpp
#include "tst_cdvrhumandetect.moc"
