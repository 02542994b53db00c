#include "pageharness.h"
#include "smartalarmrecords.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/smartalarm/cfacedetectconfig.h"
#include "devconfig/smartalarm/cfacedetectselectareaconfig.h"
#include "ui_cfacedetectconfig.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ZorvikTest;

namespace {

constexpr int kType = 74;
constexpr int kSize = 2600;
using Record = tagKestrin_FaceDetectConfig;
using F = Record;

} // namespace

class tst_CFaceDetectConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CFaceDetectConfig *m_page = nullptr;

    Ui::CFaceDetectConfig *ui() const { return m_page->form(); }
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    bool open(int channel, const Record &record) { return m_h.seed(kType, channel, record) && m_h.open(m_page, channel); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CFaceDetectConfig;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        CConfigPageBase::_commonInfo.nDeviceType = 0;
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // Shown, the page asks for its own record and shows it; the interval
    // and a changed Sensitivity (bound to nothing) go back; every byte no
    // control edits goes back as received.
    void readsShowsAndSaves()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CFaceDetectConfig"));
        QCOMPARE(ui()->toolButtonDetectAreaSetting->objectName(), QString("CommonToolButton"));
        QCOMPARE(ui()->toolButtonPeriodSetting->objectName(), QString("CommonToolButton"));
        QVERIFY(m_page->recordSizeAgrees());
        QCOMPARE(comboTexts(ui()->comboBoxSensitivity),
                 QStringList({"Lowest", "Lower", "Middle", "Higher", "Very High", "Highest"}));
        const Record seeded = SmartAlarmRecords::faceRecord(2, 2, 2);
        QVERIFY(m_h.seed(kType, 1, seeded));
        m_h.bind(1);
        QSignalSpy asked(m_page, &CConfigPageBase::getConfig);
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QCOMPARE(asked.last().at(0).toInt(), kType);
        QCOMPARE(asked.last().at(2).toInt(), kSize);
        QByteArray payload;
        PageHarness::lastSent(m_h.device(), &payload);
        QVERIFY2(payload.contains("type=74;") && payload.contains("size=2600"), payload.constData());
        QCOMPARE(ui()->lineEditInterval->text(), QString("45"));
        QVERIFY(ui()->comboBoxBuzzer->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxTourChannel->count(), 4);
        QCOMPARE(m_page->areaDialog()->area().width, 4096);

        ui()->comboBoxSensitivity->setCurrentIndex(4);
        ui()->lineEditInterval->setText(QString());
        const Record stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(stored.stFaceDetect.hEvent.iEventLatch, 0);
        const QString outside = changedOutside(bytesOf(seeded), bytesOf(stored),
                                               {ZT_FIELD(F, stFaceDetect.hEvent.iEventLatch),
                                                ZT_FIELD(F, stFaceDetect.hEvent.bPtzEn)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QCOMPARE(ui()->comboBoxSensitivity->currentIndex(), 4);
    }

    // No alarm outputs: row 4 hidden and, with a delay of 0 that would not
    // pass, the outputs, their flag and delay go back as read.
    void noAlarmOutputs()
    {
        Record seeded = SmartAlarmRecords::faceRecord(2, 0, 0);
        tagKestrin_EventHandler &e = seeded.stFaceDetect.hEvent;
        for (int i = 0; i < 128; ++i)
            e.dwAlarmOut[i] = char(i % 3);
        e.bAlarmOutEn = true;
        e.iAOLatch = 0;
        QVERIFY(open(1, seeded));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->labelAlarmOut, ui()->comboBoxAlarmOutChannel,
                                                          ui()->checkBoxEnableAlarmOut, ui()->labelDelayAlarmOut,
                                                          ui()->lineEditAlarmOutDelay, ui()->labelSecondsAlarmOut})
            QVERIFY2(!w->isVisibleTo(m_page), qPrintable(w->objectName()));
        int result = 0;
        const Record stored = m_h.saveAndRead<Record>(m_page, 1, &result);
        QCOMPARE(result, 1);
        const QByteArray before = bytesOf(seeded);
        const QByteArray after = bytesOf(stored);
        QCOMPARE(after.mid(428, 128), before.mid(428, 128));
        QCOMPARE(after.mid(688, 4), before.mid(688, 4));
        QCOMPARE(after.at(2383), before.at(2383));
    }

    // A camera of one channel: no "Show Message", no Tour; their fields
    // are still written from the hidden controls.
    void oneChannelCamera()
    {
        Record seeded = SmartAlarmRecords::faceRecord(1, 0, 1);
        seeded.stFaceDetect.hEvent.bTip = true;
        seeded.stFaceDetect.hEvent.dwTour[0] = 0;
        seeded.stFaceDetect.hEvent.bTourEn = true; // the device's flag disagrees with its mask
        QVERIFY(m_h.seed(kType, 0, seeded));
        m_h.bind(0);
        CConfigPageBase::_commonInfo.nDeviceType = 2;
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QVERIFY(!ui()->comboBoxShowMessage->isVisibleTo(m_page));
        QVERIFY(!ui()->labelShowMessage->isVisibleTo(m_page));
        QVERIFY(!ui()->comboBoxTourChannel->isVisibleTo(m_page));
        QVERIFY(!ui()->checkBoxEnableTour->isVisibleTo(m_page));
        QCOMPARE(ui()->comboBoxTourChannel->count(), 1);
        const Record stored = m_h.saveAndRead<Record>(m_page, 0);
        QVERIFY(CConfigPageBase::flagOf(stored.stFaceDetect.hEvent.bTip));
        QCOMPARE(int(stored.stFaceDetect.hEvent.bTourEn), 0);
    }

    // A captured picture opens the area dialog only while the page shows
    // and the dialog is closed, and never a disabled one; the rectangle
    // drawn there reaches the record at the next save.
    void capturedPicture()
    {
        QVERIFY(open(1, SmartAlarmRecords::faceRecord(2, 0, 1)));
        QTemporaryDir dir;
        const QString path = dir.filePath("capture.bmp");
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(path, "BMP"));
        QSignalSpy asked(m_page, &CFaceDetectConfig::catchPicture);
        QTest::mouseClick(ui()->toolButtonDetectAreaSetting, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);

        CFaceDetectSelectAreaConfig *dialog = m_page->areaDialog();
        dialog->setEnabled(false);
        bool enabled = false;
        bool opened = false;
        int labelWidth = 0;
        QTimer::singleShot(0, dialog, [&] {
            opened = QTest::qWaitForWindowExposed(dialog);
            enabled = dialog->isEnabled();
            QLabel *label = dialog->pictureLabel();
            labelWidth = label->width();
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseMove(label, QPoint(label->width() / 2, label->height() / 2));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
            // While open, another picture is not taken.
            m_page->onUpdateCapturePic(path);
            dialog->onOK();
        });
        m_page->onUpdateCapturePic(path);
        QVERIFY(opened);
        QVERIFY(enabled);
        QCOMPARE(dialog->pictureFile(), path);
        QCOMPARE(dialog->area().x, int(8192.0 / labelWidth));
        QCOMPARE(dialog->area().width, int((labelWidth / 2 - 1) * 8192.0 / labelWidth));

        // Hidden, the page opens nothing.
        m_page->hide();
        QTimer::singleShot(0, dialog, [&] {
            if (dialog->isVisible())
                dialog->reject();
        });
        m_page->onUpdateCapturePic(path);
        QVERIFY(!dialog->isVisible());

        QVERIFY(PageHarness::show(m_page));
        QCOMPARE(dialog->area().x, 1024); // the reload took the record's area again
        const Record stored = m_h.stored<Record>(kType, 1);
        QCOMPARE(stored.stFaceDetect.stFaceParam.u32Width, 4096);
    }

    // A failed read: the notice; every control disabled even when the
    // buffer is armed; nothing can be saved.
    void failedRead()
    {
        QVERIFY(m_h.seed(kType, 1, SmartAlarmRecords::faceRecord(2, 0, 1)));
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(1);
        QVERIFY(PageHarness::showRead(m_page));
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral(" Get Config ")
                                                         + CGlobalLogic::parseError(-3)));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->toolButtonDetectAreaSetting,
                                                          ui()->lineEditInterval, ui()->comboBoxRecordChannel})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!m_page->requestSave());
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
    }

    // What the simulated recorder reports before anything was written:
    // the middle quarter as the area, delays of 10; shown and applied
    // without an edit, it goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        const QByteArray before = m_h.stored(kType, 2, kSize);
        QCOMPARE(intAt(before, 8), 8);
        QCOMPARE(intAt(before, 24), 2048);
        QCOMPARE(intAt(before, 32), 4096);
        QCOMPARE(intAt(before, 688), 10);
        QVERIFY(m_h.open(m_page, 2));
        QCOMPARE(ui()->comboBoxRecordChannel->count(), 8);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 2, kSize), before);
    }
};

ZORVIK_TEST(tst_CFaceDetectConfig)
#include "tst_cfacedetectconfig.moc"
