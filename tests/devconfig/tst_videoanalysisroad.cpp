/*
 * Works the video analysis page with mouse events, from the program's main window down to the
 * record the simulated device stores. A test first seeds that record so that analysis is on, then
 * has openPage bring up the page and wait until it can save. The rule dialogs run inside the click
 * that opens them, so their steps are armed as zero-delay timers before that click and report back
 * through local variables, checked once the click has returned. The last word lies with the
 * device: its stored record in one test, the requests sent to it in the other.
 */
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cdomecamerapresetpoint.h"
#include "devconfig/analysis/cregulationdomecamera.h"
#include "devconfig/analysis/cregulationpainting.h"
#include "devconfig/analysis/cruledrawinglabel.h"
#include "devconfig/analysis/cvideoanalyseconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "records/videoanalyse.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_videoanalysisroad_cpp {

using namespace ZorvikTest;

namespace {

// A recorder that analyses video (byte 29) and tracks with dome cameras
// (byte 183).
const char *const kRecorder = "[device]\nname = Dome NVR\naddress = 10.0.0.48\ntype = NVS\ndigital = 4\n"
                              "capabilityBytes = 29, 183\n";
// Reading and seeding must use the same type, or a test would compare two different records.
constexpr int kType = 76;
constexpr int kSize = int(sizeof(tagKestrin_VideoAnalyseConfig));
// Counted from zero, so index 1 is the second channel; the dome test expects the same number in
// the capture request.
constexpr int kChannel = 1; // "Channel2" in the tree
// Offset and length of the rule part within the whole record; a difference outside these bytes
// fails the perimeter test.
constexpr ByteRange kRules{int(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.stRuleConfig)),
                           int(sizeof(tagKestrin_RULECONFIG))};

// Gives an empty array when the read does not return 1, so a test compares the size with kSize
// before it casts the bytes to the record type.
QByteArray stored(long device)
{
    QByteArray out(kSize, '\0');
    return KestrinSim_ReadConfigRecord(device, kChannel, kType, out.data(), kSize) == 1 ? out : QByteArray();
}

} // namespace

// The video analysis page as the operator reaches it: the program's main
// window, "Device Config", the second channel of a recorder that analyses
// video, "Video Analysis".
class tst_VideoAnalysisRoad : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    long m_recorder = 0;

    // Gives null when a step on the way failed or the page did not become ready, so callers must
    // check the pointer before use.
    CVideoAnalyseConfig *openPage(CZorvikMainWidget &mainWindow)
    {
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_recorder, CapabilityRules::GroupAlarm,
                                        CapabilityRules::Func_VideoAnalyse, "Video Analysis", 3 * PageHarness::kWaitMs,
                                        kChannel);
        // A failed check inside a helper returns from that helper only, so the failure has to be
        // asked for here before the current page is looked at.
        if (QTest::currentTestFailed())
            return nullptr;
        auto *page = qobject_cast<CVideoAnalyseConfig *>(PageHarness::window()->stack()->currentWidget());
        if (page && !QTest::qWaitFor([page] { return page->canSave(); }, 3 * PageHarness::kWaitMs))
            return nullptr;
        return page;
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        QCOMPARE(KestrinSim_AddDevices(kRecorder), 1);
        // The address has to be the one written in kRecorder, or the recorder would not meet its
        // simulated device.
        m_recorder = PageHarness::addRecorder(QStringLiteral("10.0.0.48"), QStringLiteral("Dome NVR"));
        QVERIFY(m_recorder > 0);
    }
    void cleanup() { m_h.tearDown(); }

    // The rule's "Setting" has the device capture the channel; the perimeter
    // dialog shows the picture; a dragged tripwire, OK and Apply change the
    // device's record in its rule bytes only.
    void perimeterRuleFromTheMainWindow()
    {
        // Analysis on, so that the rule can be set.
        QByteArray factory = stored(m_recorder);
        QCOMPARE(factory.size(), kSize);
        reinterpret_cast<tagKestrin_VideoAnalyseConfig *>(factory.data())->stAnalyseConfig.bEnable = true;
        // Seeded before the page opens, so that it loads with analysis on; the same bytes serve as
        // the baseline for the comparison after Apply.
        QCOMPARE(KestrinSim_SeedConfigRecord(m_recorder, kChannel, kType, factory.constData(), kSize), 1);

        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        CVideoAnalyseConfig *page = openPage(mainWindow);
        QVERIFY(page);
        CVideoAnalyseConfigForm *ui = page->form();
        QCOMPARE(ui->comboBoxArithmetic->currentText(), QString("Surrounding the alert"));
        QVERIFY(ui->toolButtonRegulationSetting->isEnabled());

        CRegulationPainting *dialog = page->perimeterDialog();
        CRegulationPaintMyLabel *label = dialog->label();
        bool pictureShown = false;
        bool accepted = false;
        // Armed before the click on "Setting", which returns only when the dialog closes; the
        // locals captured by reference are still alive when this runs.
        QTimer::singleShot(0, dialog, [&] {
            if (!QTest::qWaitFor([&] { return label->hasPicture(); }, 3 * PageHarness::kWaitMs)) {
                // Without this the dialog would stay open and the click would never return;
                // closing it lets the test fail on pictureShown instead.
                dialog->reject();
                return;
            }
            QFile picture(label->pictureFile());
            // "BM" are the first two bytes of a bitmap file; a file that cannot be opened leaves
            // the flag false.
            pictureShown = picture.open(QIODevice::ReadOnly) && picture.read(2) == "BM";
            // The tripwire across the middle, taken by its line and moved down.
            const int y = label->height() / 2;
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->width() / 2, y));
            QTest::mouseMove(label, QPoint(label->width() / 2, y + 40));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() / 2, y + 40));
            QTest::mouseClick(dialog->findChildren<QPushButton *>("CommonToolButton").at(0), Qt::LeftButton);
            accepted = dialog->result() == QDialog::Accepted;
        });
        QTest::mouseClick(ui->toolButtonRegulationSetting, Qt::LeftButton);
        QVERIFY(pictureShown);
        QVERIFY(accepted);

        QTest::mouseClick(ui->toolButtonApply, Qt::LeftButton);
        // The write reaches the device some time after the click, so the stored record is polled
        // until it differs from the baseline.
        QTRY_VERIFY_WITH_TIMEOUT(stored(m_recorder) != factory, 3 * PageHarness::kWaitMs);
        const QByteArray after = stored(m_recorder);
        const QString outside = changedOutside(factory, after, {kRules});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        const auto *rule = reinterpret_cast<const tagKestrin_VideoAnalyseConfig *>(after.constData());
        const tagKestrin_URP_LINE_S &line = rule->stAnalyseConfig.stRuleConfig.stRulePea.stTripwireRulePara.astLines[0].stLine;
        // Stored coordinates are normalised to a fixed extent, not label pixels: a line dragged 40
        // pixels below the middle must lie beyond half of it.
        QVERIFY(line.stStartPt.Y > kKestrinNormalisedExtent / 2);
        // Taken by its line, the tripwire moves as a whole, so both ends keep the same height.
        QCOMPARE(line.stStartPt.Y, line.stEndPt.Y);
    }

    // "Dome Camera": "Regional Block" turns the bound channel's dome to the
    // watch preset (order 19 with preset and speed) and the picture taken
    // after reaches the mask dialog.
    void domeMaskFromTheMainWindow()
    {
        QByteArray factory = stored(m_recorder);
        QCOMPARE(factory.size(), kSize);
        auto *r = reinterpret_cast<tagKestrin_VideoAnalyseConfig *>(factory.data());
        r->stAnalyseConfig.bEnable = true;
        // This module type is what makes the page show "Dome Camera" and open the dome dialog from
        // the same button.
        r->stAnalyseConfig.moduleType = Kestrin_MODULE_TYPE_BCT;
        QCOMPARE(KestrinSim_SeedConfigRecord(m_recorder, kChannel, kType, factory.constData(), kSize), 1);

        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        CVideoAnalyseConfig *page = openPage(mainWindow);
        QVERIFY(page);
        QCOMPARE(page->form()->comboBoxArithmetic->currentText(), QString("Dome Camera"));

        CRegulationDomeCamera *dome = page->domeCameraDialog();
        CDomeCameraPresetPoint *masks = dome->presetPointDialog();
        QSignalSpy orders(dome, &CRegulationDomeCamera::ptzControllOrder);
        QString sent;
        QByteArray payload;
        bool pictureShown = false;
        QTimer::singleShot(0, dome, [&] {
            // A second timer for the inner dialog, armed before the click that opens it. Closing
            // the masks lets that click return, and only then is the dome dialog closed.
            QTimer::singleShot(0, masks, [&] {
                // The turn went out first, then the capture of the channel.
                sent = PageHarness::lastSent(m_recorder, &payload);
                pictureShown = QTest::qWaitFor([&] { return !masks->pictureLabel()->pixmap().isNull(); },
                                               3 * PageHarness::kWaitMs);
                masks->reject();
            });
            QTest::mouseClick(dome->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
            dome->reject();
        });
        QTest::mouseClick(page->form()->toolButtonRegulationSetting, Qt::LeftButton);
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.at(0).at(0).toInt(), 19); // GotoPoint
        QCOMPARE(orders.at(0).at(1).toInt(), 1);  // the watch preset
        QCOMPARE(sent, QString("CaptureByChannel"));
        QVERIFY2(payload.startsWith("channel=1;"), payload.constData());
        QVERIFY(pictureShown);
    }
};

ZORVIK_TEST(tst_VideoAnalysisRoad)

} // namespace tst_videoanalysisroad_cpp
#include "tst_videoanalysisroad.moc"
