#include "pageharness.h"
#include "smartalarmrecords.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/smartalarm/clprconfig.h"
#include "devconfig/smartalarm/clprdetectconfig.h"
#include "ui_clprconfig.h"
#include "ui_clprdetectconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_clprdetectconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 72;
constexpr int kSize = 2740;
using Record = tagKestrin_PlateDetectConfig;
using F = Record;

} // namespace

// The plate detection page: its record read and saved, the plate dialog
// opened on a captured picture, and the plate parameters going back as the
// device sent them unless the operator edited them.
class tst_CLPRDetectConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CLPRDetectConfig *m_page = nullptr;

    Ui::CLPRDetectConfig *ui() const { return m_page->form(); }
    bool open(int channel, const Record &record) { return m_h.seed(kType, channel, record) && m_h.open(m_page, channel); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CLPRDetectConfig;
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

    // The plate page's own: "Lpr Info", the plate dialog loaded from the
    // record, and a save without the dialog sending the plate parameters
    // (bytes 24..179) as read and the PTZ entry of channel 1 (kind 4,
    // number 7) as it came.
    void readsShowsAndSaves()
    {
        QCOMPARE(ui()->label_3->text(), QString("Lpr Info"));
        Record seeded = SmartAlarmRecords::plateRecord(2, 2, 2);
        seeded.stPlateDetectConfig.hEvent.PtzLink[0] = {4, 7};
        QVERIFY(open(1, seeded));
        QCOMPARE(ui()->comboBoxPTZActivitionChannel->itemText(0), QString("Channel1-None-7"));
        QCOMPARE(m_page->plateDialog()->form()->lineEditMaxWidth->text(), QString("200"));
        QCOMPARE(m_page->plateDialog()->form()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("鲁C"));

        const Record stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(stored.stPlateDetectConfig.hEvent.PtzLink[0].iType, 4);
        QCOMPARE(stored.stPlateDetectConfig.hEvent.PtzLink[0].iValue, 7);
        QCOMPARE(bytesOf(stored).mid(24, 156), bytesOf(seeded).mid(24, 156));
    }

    // What OK in the plate dialog took over a captured picture reaches the
    // record at the next save; a later show takes the record's parameters
    // again, nothing having been saved.
    void capturedPicture()
    {
        QVERIFY(open(1, SmartAlarmRecords::plateRecord(2, 0, 1)));
        QTemporaryDir dir;
        const QString path = dir.filePath("capture.bmp");
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(path, "BMP"));
        CLPRConfig *dialog = m_page->plateDialog();
        int labelWidth = 0;
        const auto drawAndConfirm = [&] {
            QLabel *label = dialog->pictureLabel();
            labelWidth = label->width();
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseMove(label, QPoint(label->width() / 2, label->height() / 2));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
            dialog->form()->lineEditMaxWidth->setText(QStringLiteral("250"));
            QTest::mouseClick(dialog->form()->toolButtonOK, Qt::LeftButton);
        };
        QTimer::singleShot(0, dialog, drawAndConfirm);
        m_page->onUpdateCapturePic(path);
        QCOMPARE(labelWidth, 540);

        m_page->hide();
        QVERIFY(PageHarness::show(m_page));
        QCOMPARE(dialog->form()->lineEditMaxWidth->text(), QString("200"));
        QTimer::singleShot(0, dialog, drawAndConfirm);
        m_page->onUpdateCapturePic(path);
        const Record stored = m_h.saveAndRead<Record>(m_page, 1);
        const tagKestrin_PlateDetectCfg &p = stored.stPlateDetectConfig.stPlateParam;
        QCOMPARE(p.iMaxWidth, 250);
        QCOMPARE(p.iMinWidth, 80);
        QCOMPARE(p.iDefaultP, 13);
        QCOMPARE(p.iDefaultL, 2);
        QCOMPARE(p.astLpRect[0].leftX, int(8192.0 / 540));
        QCOMPARE(p.astLpRect[0].width, int((540 / 2 - 1) * 8192.0 / 540));
    }

    // What the simulated recorder reports before anything was written:
    // widths 160/100, "京A", the middle quarter; shown and applied without
    // an edit, it goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        const QByteArray before = m_h.stored(kType, 2, kSize);
        const int param = int(offsetof(F, stPlateDetectConfig.stPlateParam));
        QCOMPARE(intAt(before, param + 0), 0);
        QCOMPARE(intAt(before, param + 4), 0);
        QCOMPARE(intAt(before, param + 32), 2048);
        QCOMPARE(intAt(before, param + 40), 4096);
        QCOMPARE(intAt(before, param + 144), 160);
        QCOMPARE(intAt(before, param + 148), 100);
        QVERIFY(m_h.open(m_page, 2));
        QCOMPARE(m_page->plateDialog()->form()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("京A"));
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 2, kSize), before);
    }
};

ZORVIK_TEST(tst_CLPRDetectConfig)

} // namespace tst_clprdetectconfig_cpp
#include "tst_clprdetectconfig.moc"
