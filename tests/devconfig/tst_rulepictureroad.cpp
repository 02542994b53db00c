/*
 * Follows one captured picture from a simulated recorder to the perimeter dialog. The test logs
 * the recorder in, opens the configuration window from the main window, binds a channel and waits
 * for the device's capabilities. It then asks the window for a picture twice while the dialog runs
 * modally, and looks at the label's file and pixels in between. Each stage is asynchronous and
 * builds on the one before, so the waits cannot be dropped or reordered.
 */
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cregulationpainting.h"
#include "devconfig/analysis/cruledrawinglabel.h"

#include <QPushButton>
#include <QTest>

namespace tst_rulepictureroad_cpp {

using namespace ZorvikTest;

namespace {

// A recorder whose capability record offers the new video analysis.
const char *const kRecorder = "[device]\nname = Analysis NVR\naddress = 10.0.0.46\ntype = NVS\ndigital = 4\n"
                              "capabilityBytes = 29\n";
// Index of the capability byte the test waits for. The same number stands in kRecorder's
// capabilityBytes, so the two have to change together.
constexpr int kNewVideoAnalyseByte = 29;
constexpr int kPerimeterPicture = 1;

long addRecorder()
{
    // The spy exists before the device is added, so a quick login cannot slip past it.
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, QStringLiteral("10.0.0.46"),
                                                       SimWorld::kPort, {}, QStringLiteral("admin"), QString(),
                                                       QStringLiteral("Analysis NVR"), DeviceVendor_Qelt, 0, 0, 0);
    // Other devices may connect as well, so the recorded signals are searched for this id.
    const auto loggedIn = [&] {
        for (const QList<QVariant> &c : connected)
            if (c.at(0).value<long>() == id)
                return true;
        return false;
    };
    // Returns 0 both when adding fails and when the login does not arrive in time; callers test
    // for a value above 0.
    return id > 0 && QTest::qWaitFor(loggedIn, 3 * PageHarness::kWaitMs) ? id : 0;
}

} // namespace

// The road a rule picture takes in the running program: the configuration
// window has the bound channel captured and hands the picture to the
// perimeter dialog, which shows it with the rule drawn.
class tst_RulePictureRoad : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init()
    {
        // The harness has to be up before the recorder is added to the simulation.
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        QCOMPARE(KestrinSim_AddDevices(kRecorder), 1);
    }
    void cleanup() { m_h.tearDown(); }

    void perimeterDialogShowsTheCapture()
    {
        const long recorder = addRecorder();
        QVERIFY(recorder > 0);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1200, 800);
        mainWindow.show();
        QAbstractButton *open = mainWindow.homeWidget()->panel(1)->buttons()->button(Widget_DeviceConfig);
        QVERIFY(open);
        QCOMPARE(open->whatsThis(), QString("Device Config"));
        QTest::mouseClick(open, Qt::LeftButton);
        CDeviceConfigWidget *window = PageHarness::window();
        QCOMPARE(mainWindow.currentPage(), static_cast<QWidget *>(window));
        emit window->bindDeviceChannel(recorder, 1);
        // Binding finishes later. The pointer is tested before the byte behind it is read, since
        // it may still be null on the first rounds.
        QTRY_VERIFY_WITH_TIMEOUT(CConfigPageBase::_commonInfo.lDeviceID == recorder
                                     && CConfigPageBase::_commonInfo.deviceFunction
                                     && reinterpret_cast<const char *>(
                                            CConfigPageBase::_commonInfo.deviceFunction)[kNewVideoAnalyseByte],
                                 PageHarness::kWaitMs);
        QCOMPARE(window->boundChannel(), 1);

        // Declared after mainWindow, so it is destroyed first, while its parent window still
        // exists.
        CRegulationPainting dialog(window);
        // The dialog is the connection's context object, so the lambda and its reference to the
        // dialog end with it. Pictures taken for other rules are ignored.
        connect(window, &CDeviceConfigWidget::updateRuleCapturePic, &dialog, [&dialog](QString path, int rule) {
            if (rule == kPerimeterPicture)
                emit dialog.updateCapturePic(path);
        });
        tagKestrin_PEA_RULE_S rule{};
        rule.iTripWireEnable = 1;
        // On a label 800 px wide this is a vertical line at 4000 × 800 / 8192 = 390.6, which
        // explains the pixels probed below.
        rule.stTripwireRulePara.astLines[0].stLine = {{4000, 0}, {4000, 8000}};
        dialog.setGainDataValue(&rule);
        CRegulationPaintMyLabel *label = dialog.label();
        QString first;
        QString second;
        // The lambda runs while the dialog is open and has to close it itself, by the click at its
        // end. A failed check inside returns from the lambda alone, not from the test.
        const int result = RuleDialogFixture::runModal(&dialog, [&] {
            window->onCatchRulePicture(kPerimeterPicture);
            QTRY_VERIFY_WITH_TIMEOUT(label->hasPicture(), PageHarness::kWaitMs);
            first = label->pictureFile();
            QFile picture(first);
            QVERIFY(picture.open(QIODevice::ReadOnly));
            // A BMP file starts with the letters BM, so this shows that a real picture was
            // written.
            QCOMPARE(picture.read(2), QByteArray("BM"));
            // Closed before the next capture, because Windows does not delete a file that is still
            // open.
            picture.close();
            const QImage shot = label->grab().toImage();
            QCOMPARE(shot.pixelColor(390, 100), RuleDialogFixture::kBlue);
            // The arrow runs from x = 375.6 to 405.6 at y = 219.7, so this pixel is on its shaft,
            // left of the line.
            QCOMPARE(shot.pixelColor(380, 219), RuleDialogFixture::kYellow);
            // The picture under the rule is the capture, not the white label.
            QVERIFY(shot.pixelColor(100, 100) != QColor(Qt::white) || shot.pixelColor(700, 400) != QColor(Qt::white));

            window->onCatchRulePicture(kPerimeterPicture);
            // hasPicture is already true from the first capture, so the changed file name is what
            // shows that the second has arrived.
            QTRY_VERIFY_WITH_TIMEOUT(label->pictureFile() != first, PageHarness::kWaitMs);
            second = label->pictureFile();
            // The label works from the picture in memory: the file it held goes.
            QVERIFY(!QFile::exists(first));
            QVERIFY(QFile::exists(second));
            QTest::mouseClick(dialog.findChildren<QPushButton *>("CommonToolButton").at(0), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // Showing and replacing pictures must leave the rule as it was, byte for byte.
        QCOMPARE(bytesOf(*dialog.regulation()), bytesOf(rule));
        // Stays empty if the lambda left early, so this also proves that it reached the second
        // picture.
        QVERIFY(!second.isEmpty());
    }
};

ZORVIK_TEST(tst_RulePictureRoad)

} // namespace tst_rulepictureroad_cpp
#include "tst_rulepictureroad.moc"
