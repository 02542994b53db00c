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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_cfacedetectconfig_cpp {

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

    // The face page's own: the Sensitivity list (bound to no field, its
    // choice kept over a save), an empty interval saved as 0, Buzzer shown,
    // the masks and the area of the record.
    void readsShowsAndSaves()
    {
        QCOMPARE(ui()->toolButtonPeriodSetting->objectName(), QString("CommonToolButton"));
        QCOMPARE(comboTexts(ui()->comboBoxSensitivity),
                 QStringList({"Lowest", "Lower", "Middle", "Higher", "Very High", "Highest"}));
        const Record seeded = SmartAlarmRecords::faceRecord(2, 2, 2);
        QVERIFY(open(1, seeded));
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

    // A camera of one channel: no "Show Message", no Tour; saved untouched,
    // their fields go back as the device sent them.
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
        QCOMPARE(int(stored.stFaceDetect.hEvent.bTourEn), 1);
        QCOMPARE(bytesOf(stored), bytesOf(seeded));
    }

    // The rectangle drawn over a captured picture reaches the area in
    // 1/8192 of the picture label; a later show takes the record's area
    // again, nothing having been saved.
    void capturedPicture()
    {
        QVERIFY(open(1, SmartAlarmRecords::faceRecord(2, 0, 1)));
        QTemporaryDir dir;
        const QString path = dir.filePath("capture.bmp");
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(path, "BMP"));
        CFaceDetectSelectAreaConfig *dialog = m_page->areaDialog();
        int labelWidth = 0;
        QTimer::singleShot(0, dialog, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QLabel *label = dialog->pictureLabel();
            labelWidth = label->width();
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseMove(label, QPoint(label->width() / 2, label->height() / 2));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
            dialog->onOK();
        });
        m_page->onUpdateCapturePic(path);
        QVERIFY(labelWidth > 0);
        QCOMPARE(dialog->area().x, int(8192.0 / labelWidth));
        QCOMPARE(dialog->area().width, int((labelWidth / 2 - 1) * 8192.0 / labelWidth));

        m_page->hide();
        QVERIFY(PageHarness::show(m_page));
        QCOMPARE(dialog->area().x, 1024); // the reload took the record's area again
        const Record stored = m_h.stored<Record>(kType, 1);
        QCOMPARE(stored.stFaceDetect.stFaceParam.u32Width, 4096);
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

} // namespace tst_cfacedetectconfig_cpp
#include "tst_cfacedetectconfig.moc"
