#include "alarmrecords.h"
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/calarmperiod.h"
#include "devconfig/alarm/cvdblinddetect.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_cvdblinddetect.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_cvdblinddetect_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::AlarmRecords;

namespace {

constexpr int kType = 48;
constexpr int kSize = 2588;
constexpr int kChannel = 1;
using Record = tagKestrin_BlindDetectConfig;

} // namespace

class tst_CVDBlindDetect : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CVDBlindDetect *m_page = nullptr;

    Ui::CVDBlindDetect *ui() const { return m_page->form(); }
    bool open(const Record &record, int channel = kChannel)
    {
        return m_h.seed(kType, channel, record) && m_h.open(m_page, channel);
    }
    // What the device holds after a save of the page (empty when nothing
    // was sent or the save failed).
    QByteArray saveAndRead(int channel = kChannel)
    {
        if (PageHarness::save(m_page) != 1)
            return {};
        return m_h.stored(kType, channel, kSize);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CVDBlindDetect;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // A page shown went into the window and goes with it; one never
        // shown is the test's own.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    void form()
    {
        CVDBlindDetect page;
        QCOMPARE(page.objectName(), QString("DeviceConfigWidget_CVDBlindDetect"));
        QCOMPARE(page.configType(), kType);
        QCOMPARE(page.configSize(), kSize);
        QVERIFY(page.recordSizeAgrees());
        QCOMPARE(comboTexts(page.form()->comboBoxSensitivity),
                 QStringList({"Lowest", "Lower", "Middle", "Higher", "Very High", "Highest"}));
        QCOMPARE(comboTexts(page.form()->comboBoxBuzzer), QStringList({"OFF", "ON"}));
        QCOMPARE(page.form()->toolButtonPeriodSetting->text(), QString("Setting"));
        QCOMPARE(page.findChild<QToolButton *>("CommonToolButton"), page.form()->toolButtonPeriodSetting);
    }

    // Four channels, two outputs, PTZ: the selector, the masks and the PTZ
    // texts of the record; "ALL" asks for channel -1.
    void showsTheRecord()
    {
        Record seeded = blindRecord(4, 0, 2);
        seeded.pBlindConfigs.hEvent.PtzLink[1] = {0, 0};
        seeded.pBlindConfigs.hEvent.PtzLink[3] = {0, 9};
        QVERIFY(open(seeded));
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList({"1", "2", "3", "4", "ALL"}));
        QCOMPARE(ui()->comboBoxCho->itemData(4).toInt(), -1);
        QCOMPARE(ui()->comboBoxCho->currentIndex(), kChannel);
        QCOMPARE(comboTexts(ui()->comboBoxPTZActivitionChannel),
                 QStringList({"Channel1-None", "Channel2-None", "Channel3-Preset-5", "Channel4-None"}));
        QVERIFY(ui()->comboBoxPTZActivitionChannel->isVisibleTo(m_page));
        QVERIFY(!ui()->lineEditPTZActivitionParam->isVisibleTo(m_page));
        QCOMPARE(ui()->recordFrame->channelCount(), 4);
        QCOMPARE(ui()->alarmOutFrame->channelCount(), 2);
        QVERIFY(ui()->recordFrame->channelButton(2)->isChecked());
        QVERIFY(!ui()->recordFrame->channelButton(1)->isChecked());
        QCOMPARE(ui()->lineEditRecordDelay->text(), QString("120"));
        QCOMPARE(ui()->lineEditAlarmOutDelay->text(), QString("1500"));
        QCOMPARE(ui()->comboBoxSensitivity->currentText(), QString("Higher"));
        QCOMPARE(ui()->comboBoxShowMessage->currentIndex(), 1);
        QCOMPARE(ui()->comboBoxWriteLog->currentIndex(), 0);
        QVERIFY(ui()->checkBoxEnable->isChecked());

        ui()->comboBoxPTZActivitionChannel->setCurrentIndex(2);
        QCOMPARE(ui()->comboBoxPTZActionOpr->currentText(), QString("Preset"));
        QCOMPARE(ui()->lineEditPTZActivitionParam->text(), QString("5"));
        QVERIFY(ui()->lineEditPTZActivitionParam->isVisibleTo(m_page));

        QSignalSpy channel(m_page, &CAlarmLinkPage::updateConfigByChannelChanged);
        ui()->comboBoxCho->setCurrentIndex(4);
        QCOMPARE(channel.count(), 1);
        QCOMPARE(channel.at(0).at(0).value<long>(), m_h.device());
        QCOMPARE(channel.at(0).at(1).toInt(), -1);
    }

    // A save changes only what the operator changed and keeps what no
    // control shows: the PTZ switch and entries left alone, a week the rows
    // cannot show, a sensitivity outside the list, the device's bytes.
    void saveKeepsEveryOtherByte()
    {
        Record seeded = blindRecord(4, 0, 2);
        seeded.pBlindConfigs.iLevel = 9;
        QVERIFY(open(seeded));
        QCOMPARE(ui()->comboBoxSensitivity->currentIndex(), -1);
        ui()->lineEditRecordDelay->setText("30");
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), kType);
        QCOMPARE(sent.at(0).at(2).toInt(), kSize);
        const tagKestrin_EventHandler &e = saved.pBlindConfigs.hEvent;
        QCOMPARE(e.iRecordLatch, 30);
        QVERIFY(!CConfigPageBase::flagOf(e.bPtzEn));
        const QString outside = changedOutside(bytesOf(seeded), bytesOf(saved),
                                               {ZT_FIELD(Record, pBlindConfigs.hEvent.iRecordLatch)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // What a device may send that the controls cannot show or their checks
    // would refuse: an untouched Apply sends it all back as read, refuses
    // nothing, and the page's other fields can still be saved.
    void untouchedLinkageGoesBackAsRead_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("value");
        const auto field = [](int offset) { return int(offsetof(Record, pBlindConfigs.hEvent)) + offset; };
        const auto number = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        QTest::newRow("iAOLatch 5") << field(offsetof(tagKestrin_EventHandler, iAOLatch)) << number(5);
        QTest::newRow("iRecordLatch 400") << field(offsetof(tagKestrin_EventHandler, iRecordLatch)) << number(400);
        QTest::newRow("iAOLatch -1") << field(offsetof(tagKestrin_EventHandler, iAOLatch)) << number(-1);
        QTest::newRow("record mask past the channels")
            << field(offsetof(tagKestrin_EventHandler, dwRecord) + 6) << QByteArray("\1", 1);
        QTest::newRow("snapshot mask byte 2") << field(offsetof(tagKestrin_EventHandler, dwSnapShot) + 1)
                                              << QByteArray("\2", 1);
        QTest::newRow("tour mask at 127") << field(offsetof(tagKestrin_EventHandler, dwTour) + 127)
                                          << QByteArray("\1", 1);
        QTest::newRow("alarm out mask past the outputs")
            << field(offsetof(tagKestrin_EventHandler, dwAlarmOut) + 3) << QByteArray("\1", 1);
        QTest::newRow("record switch off over a set mask") << field(offsetof(tagKestrin_EventHandler, bRecordEn))
                                                           << QByteArray("\0", 1);
        QTest::newRow("bPtzEn 2") << field(offsetof(tagKestrin_EventHandler, bPtzEn)) << QByteArray("\2", 1);
        QTest::newRow("bTip 2") << field(offsetof(tagKestrin_EventHandler, bTip)) << QByteArray("\2", 1);
        QTest::newRow("bFTP 7") << field(offsetof(tagKestrin_EventHandler, bFTP)) << QByteArray("\7", 1);
        QTest::newRow("bEnable 2") << int(offsetof(Record, pBlindConfigs.bEnable)) << QByteArray("\2", 1);
    }
    void untouchedLinkageGoesBackAsRead()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, value);
        Record seeded = blindRecord(4, 0, 2);
        std::memcpy(reinterpret_cast<char *>(&seeded) + offset, value.constData(), size_t(value.size()));
        QVERIFY(open(seeded));
        QByteArray after = saveAndRead();
        QCOMPARE(after.size(), kSize);
        QString outside = changedOutside(bytesOf(seeded), after);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Another field edited: it goes out, the rest as read.
        QVERIFY(open(seeded));
        ui()->comboBoxSensitivity->setCurrentIndex(0);
        after = saveAndRead();
        QCOMPARE(after.size(), kSize);
        QCOMPARE(recordOf<Record>(after).pBlindConfigs.iLevel, 1);
        outside = changedOutside(bytesOf(seeded), after, {ZT_FIELD(Record, pBlindConfigs.iLevel)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // The operator's clicks on a mask: the channel clicked is written, and
    // the mask's switch follows; bytes past the channels stay as read.
    void maskClicksKeepTheRest()
    {
        Record seeded = blindRecord(4, 0, 2);
        tagKestrin_EventHandler &e = seeded.pBlindConfigs.hEvent;
        e.dwRecord[0] = 0;
        e.dwRecord[2] = 0;
        e.dwRecord[9] = 1;
        e.bRecordEn = false;
        QVERIFY(open(seeded));
        QTest::mouseClick(ui()->recordFrame->channelButton(1), Qt::LeftButton);
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(QByteArray(saved.pBlindConfigs.hEvent.dwRecord, 10), QByteArray("\0\1\0\0\0\0\0\0\0\1", 10));
        QVERIFY(CConfigPageBase::flagOf(saved.pBlindConfigs.hEvent.bRecordEn));
    }

    // The operator's edits: sensitivity, a PTZ action and its value, masks
    // and switches reach their fields.
    void editsReachTheirFields()
    {
        QVERIFY(open(blindRecord(4, 0, 2)));
        ui()->comboBoxSensitivity->setCurrentIndex(2);
        ui()->comboBoxPTZActivitionChannel->setCurrentIndex(2);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(2);
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->currentText(), QString("Channel3-Cruise-5"));
        ui()->lineEditPTZActivitionParam->clear();
        QTest::keyClicks(ui()->lineEditPTZActivitionParam, "12");
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->currentText(), QString("Channel3-Cruise-12"));
        QTest::mouseClick(ui()->recordFrame->channelButton(3), Qt::LeftButton);
        ui()->comboBoxWriteLog->setCurrentIndex(1);
        const auto saved = recordOf<Record>(saveAndRead());
        const tagKestrin_EventHandler &e = saved.pBlindConfigs.hEvent;
        QCOMPARE(saved.pBlindConfigs.iLevel, 3);
        QCOMPARE(e.PtzLink[2].iType, 2);
        QCOMPARE(e.PtzLink[2].iValue, 12);
        QCOMPARE(e.PtzLink[3].iValue, 70003); // left alone
        QCOMPARE(QByteArray(e.dwRecord, 5), QByteArray("\1\0\1\1\0", 5));
        QVERIFY(CConfigPageBase::flagOf(e.bLog));
    }

    // A PTZ link whose value passes 16 bits: the device's action is shown
    // with its value, an untouched save gives the link back as read, and a
    // value typed keeps the action.
    void ptzLinkBeyondSixteenBits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("operation");
        QTest::newRow("preset 131072") << 1 << 131072 << "Channel1-Preset-131072" << "Preset";
        QTest::newRow("none 65536") << 0 << 65536 << "Channel1-None" << "None";
        QTest::newRow("cruise 70000") << 2 << 70000 << "Channel1-Cruise-70000" << "Cruise";
        QTest::newRow("pattern -1") << 3 << -1 << "Channel1-Pattern--1" << "Pattern";
    }
    void ptzLinkBeyondSixteenBits()
    {
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(QString, operation);
        Record seeded = blindRecord(4, 0, 2);
        seeded.pBlindConfigs.hEvent.PtzLink[0] = {type, value};
        QVERIFY(open(seeded));
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->currentIndex(), 0);
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->itemText(0), text);
        QCOMPARE(ui()->comboBoxPTZActionOpr->currentText(), operation);
        QCOMPARE(ui()->lineEditPTZActivitionParam->text(), QString::number(value));
        const QByteArray asRead = m_h.stored(kType, kChannel, kSize);
        QCOMPARE(saveAndRead(), asRead);
        if (type == 0)
            return; // no value to type for no action
        QVERIFY(open(seeded));
        ui()->lineEditPTZActivitionParam->clear();
        QTest::keyClicks(ui()->lineEditPTZActivitionParam, "7");
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->itemText(0), QStringLiteral("Channel1-%1-7").arg(operation));
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.pBlindConfigs.hEvent.PtzLink[0].iType, type);
        QCOMPARE(saved.pBlindConfigs.hEvent.PtzLink[0].iValue, 7);
    }

    // Shown delays out of range: the notice, nothing sent, the page usable.
    void delayChecks_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::newRow("record 9") << true << "9" << "The time of record delay must be more than the 10!";
        QTest::newRow("record empty") << true << "" << "The time of record delay must be more than the 10!";
        QTest::newRow("record 301") << true << "301" << "The time of record delay must be less than the 300!";
        QTest::newRow("alarm out 9") << false << "9" << "The time of alarmout delay must be more than the 10!";
        QTest::newRow("alarm out 3001") << false << "3001" << "The time of alarmout delay must be less than the 3000!";
    }
    void delayChecks()
    {
        QFETCH(bool, record);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QVERIFY(open(blindRecord(4, 0, 2)));
        (record ? ui()->lineEditRecordDelay : ui()->lineEditAlarmOutDelay)->setText(text);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        QVERIFY(!m_page->requestSave());
        QCOMPARE(sent.count(), 0);
        QVERIFY(m_page->isEnabled());
        QTRY_VERIFY(TestSeam::recordedNotices().contains(notice));
    }

    // Delays the record hides (no outputs, no recording) are neither
    // checked nor written: they go back as the device sent them.
    void hiddenDelaysGoBackAsRead()
    {
        Record seeded = blindRecord(4, 0, 0);
        seeded.bHDDRecord = false;
        seeded.pBlindConfigs.hEvent.iAOLatch = 0;
        seeded.pBlindConfigs.hEvent.iRecordLatch = 0;
        QVERIFY(open(seeded));
        QVERIFY(!ui()->lineEditAlarmOutDelay->isVisibleTo(m_page));
        QVERIFY(!ui()->lineEditRecordDelay->isVisibleTo(m_page));
        ui()->lineEditRecordDelay->setText("5");
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.pBlindConfigs.hEvent.iAOLatch, 0);
        QCOMPARE(saved.pBlindConfigs.hEvent.iRecordLatch, 0);
        QVERIFY(!CConfigPageBase::flagOf(saved.pBlindConfigs.hEvent.bPtzEn));
    }

    // The enable switch governs the controls at once; the selector stays.
    void enableSwitchGovernsTheControls()
    {
        Record seeded = blindRecord(4, 0, 2);
        seeded.pBlindConfigs.bEnable = false;
        QVERIFY(open(seeded));
        QVERIFY(!ui()->lineEditRecordDelay->isEnabled());
        QVERIFY(!ui()->recordFrame->isEnabled());
        QVERIFY(!ui()->toolButtonPeriodSetting->isEnabled());
        QVERIFY(ui()->comboBoxCho->isEnabled());
        QVERIFY(ui()->checkBoxEnable->isEnabled());
        // The schedule dialog the page owns keeps its own buttons.
        QVERIFY(m_page->alarmPeriod()->okButton()->isEnabled());
        QTest::mouseClick(ui()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, ui()->checkBoxEnable->height() / 2));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QVERIFY(ui()->lineEditRecordDelay->isEnabled());
        QVERIFY(ui()->comboBoxSensitivity->isEnabled());
        QVERIFY(ui()->recordFrame->channelButton(0)->isEnabled());
    }

    // The Period button opens the week; OK puts the confirmed week into the
    // record, which reaches the device with the next save.
    void periodEditsTheSchedule()
    {
        QVERIFY(open(blindRecord(4, 0, 2)));
        CAlarmPeriod *dialog = m_page->alarmPeriod();
        QTimer::singleShot(0, dialog, [dialog] {
            // Monday, from its last cell to its first: the whole day.
            CAlarmPeriodWeekDayWidget *monday = dialog->dayRow(1);
            QTest::mousePress(monday, Qt::LeftButton, {}, monday->cellCenter(47));
            QTest::mouseRelease(monday, Qt::LeftButton, {}, monday->cellCenter(0));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(ui()->toolButtonPeriodSetting, Qt::LeftButton);
        const Record seeded = blindRecord(4, 0, 2);
        QCOMPARE(m_h.stored(kType, kChannel, kSize), bytesOf(seeded)); // nothing sent yet
        const auto saved = recordOf<Record>(saveAndRead());
        const tagKestrin_TimeSection *monday = saved.pBlindConfigs.hEvent.schedule.tsSchedule[1];
        QCOMPARE(monday[0].enable, 1);
        QCOMPARE(QList<int>({monday[0].startHour, monday[0].endHour, monday[0].endMinute, monday[1].enable}),
                 QList<int>({0, 24, 0, 0}));
        const tagKestrin_WorkSheet &before = seeded.pBlindConfigs.hEvent.schedule;
        QCOMPARE(bytesOf(saved.pBlindConfigs.hEvent.schedule.tsSchedule[2]), bytesOf(before.tsSchedule[2]));
    }

    // Counts no record can hold are cut; a negative count shows nothing.
    void impossibleCounts_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("ptz");
        QTest::addColumn<int>("outputButtons");
        QTest::newRow("200 and 300") << 200 << 300 << 128 << 64 << 128;
        QTest::newRow("-5") << -5 << -1 << 0 << 0 << 0;
    }
    void impossibleCounts()
    {
        QFETCH(int, channels);
        QFETCH(int, outputs);
        QFETCH(int, buttons);
        QFETCH(int, ptz);
        QFETCH(int, outputButtons);
        const Record seeded = blindRecord(channels, 0, outputs);
        QVERIFY(open(seeded));
        QCOMPARE(ui()->recordFrame->channelCount(), buttons);
        QCOMPARE(ui()->alarmOutFrame->channelCount(), outputButtons);
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->count(), ptz);
        QCOMPARE(ui()->comboBoxCho->count(), buttons + (buttons > 1 ? 1 : 0));
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.pBlindConfigs.iLevel, 4);
        const QString outside = changedOutside(bytesOf(seeded), bytesOf(saved));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A read the device refuses: the notice, every control disabled, and no
    // save goes out.
    void failedReadSendsNothing()
    {
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(kChannel);
        PageHarness::showRead(m_page);
        QTRY_VERIFY(TestSeam::recordedNotices().join('\n').contains("Camera Masking Get Config"));
        QVERIFY(m_page->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->comboBoxCho,
                                                         ui()->lineEditRecordDelay, ui()->toolButtonPeriodSetting})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!m_page->requestSave());
        QVERIFY(PageHarness::lastSent(m_h.device()) != "SetDeviceConfig");
    }

    // The channel selector follows good replies only: a failed first read
    // leaves it empty and the next good one builds it; a good reply that
    // counts other channels rebuilds it, a failed one after it keeps it.
    void selectorFollowsGoodReplies_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::addColumn<int>("firstChannels");
        QTest::newRow("failed first read") << true << 4;
        QTest::newRow("another count") << false << 2;
    }
    void selectorFollowsGoodReplies()
    {
        QFETCH(bool, failFirst);
        QFETCH(int, firstChannels);
        QVERIFY(m_h.seed(kType, kChannel, blindRecord(firstChannels, 0, 2)));
        if (failFirst)
            KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(kChannel);
        QVERIFY(PageHarness::showRead(m_page));
        QCOMPARE(comboTexts(ui()->comboBoxCho),
                 failFirst ? QStringList() : QStringList({"1", "2", "ALL"}));

        KestrinSim_SetConfigResult(kType, 0, 1);
        QVERIFY(open(blindRecord(4, 0, 2)));
        const QStringList four{"1", "2", "3", "4", "ALL"};
        QCOMPARE(comboTexts(ui()->comboBoxCho), four);
        QCOMPARE(ui()->comboBoxCho->currentIndex(), kChannel);

        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(PageHarness::showRead(m_page));
        QCOMPARE(comboTexts(ui()->comboBoxCho), four);
        QCOMPARE(ui()->comboBoxCho->currentIndex(), kChannel);
    }
};

ZORVIK_TEST(tst_CVDBlindDetect)

} // namespace tst_cvdblinddetect_cpp
#include "tst_cvdblinddetect.moc"
