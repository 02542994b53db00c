#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/cfacemotiondetectconfig.h"
#include "records/facedetect.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_cfacemotiondetectconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cfacemotiondetectconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 344;
constexpr int kSize = 2632;
using Record = tagKestrin_FaceMotionDetectConfig;

// A channel's record: `channels` channels in all, the alarm armed, PTZ and
// the log linkable, the FTP flag set in the head and in the linkage, and the
// device's detection parameters (bytes 21..71) filled with a pattern.
Record faceRecord(int channels)
{
    Record r{};
    r.bPMS = true;
    r.bFTP = true;
    r.bPtz = true;
    r.bWriteLog = true;
    r.nDigChnCount = channels / 2;
    r.nGenChnCount = channels - channels / 2;
    r.nAlarmOutCount = 2;
    r.stFaceDetectConfig.bEnable = true;
    for (int i = 0; i < int(sizeof r.stFaceDetectConfig.vDetectParam); ++i)
        r.stFaceDetectConfig.vDetectParam[i] = char(0x30 + i);
    tagKestrin_EventHandler &e = r.stFaceDetectConfig.hEvent;
    e.dwRecord[2] = 1;
    e.iRecordLatch = 30;
    e.dwTour[1] = 1;
    e.PtzLink[1] = {1, 7};
    e.bFTP = true;
    e.bTip = true;
    e.bLog = true;
    e.schedule.tsSchedule[2][0] = tagKestrin_TimeSection{1, 8, 0, 0, 18, 0, 0};
    return r;
}

} // namespace

class tst_CFaceMotionDetectConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CFaceMotionDetectConfig *m_page = nullptr;

    Ui::CFaceMotionDetectConfig *ui() const { return m_page->form(); }
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    bool open(int channel, const Record &record) { return m_h.seed(kType, channel, record) && m_h.open(m_page, channel); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CFaceMotionDetectConfig;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // The record shown: tour, PTZ actions, reactions without FTP; saved
    // with the edits, every byte no control edits as received.
    void showsAndSaves()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CFaceDetectConfig"));
        QCOMPARE(ui()->toolButtonPeriodSetting->objectName(), QString("CommonToolButton"));
        QVERIFY(m_page->recordSizeAgrees());
        const Record seeded = faceRecord(4);
        QVERIFY(open(1, seeded));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QVERIFY(ui()->tourFrame->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->count(), 4);
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->itemText(1), QString("Channel2-Preset-7"));
        QVERIFY(!ui()->comboBoxFTP->isVisibleTo(m_page));
        QVERIFY(!ui()->labelFTP->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxWriteLog->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxPhoneReport->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxShowMessage->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxBuzzer->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxShowMessage->currentText(), QString("ON"));

        ui()->comboBoxBuzzer->setCurrentIndex(1);
        ui()->comboBoxShowMessage->setCurrentIndex(0);
        ui()->comboBoxPTZActivitionChannel->setCurrentIndex(3);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(2);
        int result = 0;
        const Record stored = m_h.saveAndRead<Record>(m_page, 1, &result);
        QCOMPARE(result, 1);
        const tagKestrin_EventHandler &e = stored.stFaceDetectConfig.hEvent;
        QVERIFY(CConfigPageBase::flagOf(e.bBeep));
        QVERIFY(!CConfigPageBase::flagOf(e.bTip));
        QVERIFY(CConfigPageBase::flagOf(e.bFTP));
        QCOMPARE(e.PtzLink[3].iType, 2);
        // The tour mask untouched, its switch goes back as read; the PTZ
        // action set switches PTZ linking on.
        QVERIFY(!CConfigPageBase::flagOf(e.bTourEn));
        QVERIFY(CConfigPageBase::flagOf(e.bPtzEn));
        using F = Record;
        const QString outside = changedOutside(
            bytesOf(seeded), bytesOf(stored),
            {ZT_FIELD(F, stFaceDetectConfig.hEvent.PtzLink[3]),
             ZT_FIELD(F, stFaceDetectConfig.hEvent.bPtzEn), ZT_FIELD(F, stFaceDetectConfig.hEvent.bTip),
             ZT_FIELD(F, stFaceDetectConfig.hEvent.bBeep)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QCOMPARE(bytesOf(stored).mid(21, 51), bytesOf(seeded).mid(21, 51));
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Face Detect Save Config ")
                                                         + CGlobalLogic::parseError(1)));
    }

    // One channel: no tour; a camera: no "Show Message", its switch saved as
    // loaded; a buzzer capability does not hide the buzzer here.
    void oneChannelCamera()
    {
        tagKestrin_SystemFunction functions{};
        functions.vTipShowFunction[TipShowFunction_BuzzerTip] = 1;
        Record seeded = faceRecord(1);
        seeded.bPtz = false;
        QVERIFY(open(0, seeded));
        CConfigPageBase::_commonInfo.deviceFunction = &functions;
        CConfigPageBase::_commonInfo.nDeviceType = 2;
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QVERIFY(!ui()->tourFrame->isVisibleTo(m_page));
        QVERIFY(!ui()->labelTour->isVisibleTo(m_page));
        QVERIFY(!ui()->comboBoxPTZActivitionChannel->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->count(), 1);
        QVERIFY(!ui()->comboBoxShowMessage->isVisibleTo(m_page));
        QVERIFY(ui()->comboBoxBuzzer->isVisibleTo(m_page));
        const Record stored = m_h.saveAndRead<Record>(m_page, 0);
        QVERIFY(CConfigPageBase::flagOf(stored.stFaceDetectConfig.hEvent.bTip));
        QVERIFY(!CConfigPageBase::flagOf(stored.stFaceDetectConfig.hEvent.bPtzEn));
    }

    // Unticking Enable greys all but Enable, OK, Apply and Cancel; OK saves
    // the alarm off and goes back to the panel.
    void enableSwitchAndOK()
    {
        QVERIFY(open(1, faceRecord(4)));
        QTest::mouseClick(ui()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, ui()->checkBoxEnable->height() / 2));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->toolButtonPeriodSetting, ui()->tourFrame,
                                                          ui()->comboBoxPTZActivitionChannel, ui()->comboBoxBuzzer})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->toolButtonOK,
                                                          ui()->toolButtonApply, ui()->toolButtonCancel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_h.stored<Record>(kType, 1).stFaceDetectConfig.bEnable), 0,
                                  PageHarness::kWaitMs);
    }

    // A failed read: the notice; OK, Apply and Enable stay disabled even
    // when the record is armed; nothing is sent; Cancel goes back.
    void failedRead()
    {
        QVERIFY(m_h.seed(kType, 1, faceRecord(4)));
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(1);
        QVERIFY(PageHarness::showRead(m_page));
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Face Detect Get Config ")
                                                         + CGlobalLogic::parseError(-3)));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->toolButtonApply, ui()->toolButtonOK,
                                                          ui()->checkBoxEnable})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QVERIFY(!m_page->requestSave());
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }

    // What the simulated recorder reports before anything was written,
    // shown and applied without an edit, goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        const QByteArray before = m_h.stored(kType, 2, kSize);
        QCOMPARE(intAt(before, 8), 8); // the test recorder's digital channels
        QVERIFY(m_h.open(m_page, 2));
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->count(), 8);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 2, kSize), before);
    }
};

ZORVIK_TEST(tst_CFaceMotionDetectConfig)

} // namespace tst_cfacemotiondetectconfig_cpp
#include "tst_cfacemotiondetectconfig.moc"
