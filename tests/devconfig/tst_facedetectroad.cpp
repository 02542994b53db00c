#include "pageharness.h"
#include "testregistry.h"

#include "devconfig/smartalarm/cblurcheckalarmconfig.h"
#include "devconfig/smartalarm/cfacedetectconfig.h"
#include "devconfig/smartalarm/cfacedetectselectareaconfig.h"
#include "devconfig/smartalarm/cintelligentalarmconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "records/smartalarm.h"
#include "ui_cfacedetectconfig.h"
#include "ui_cfacedetectselectareaconfig.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace tst_facedetectroad_cpp {

using namespace ZorvikTest;

namespace {

// A recorder with the blur check (byte 31) and face detection (byte 181).
const char *const kRecorder = "[device]\nname = Face NVR\naddress = 10.0.0.49\ntype = NVS\ndigital = 4\n"
                              "capabilityBytes = 31, 181\n";
constexpr int kType = 74;
constexpr int kSize = int(sizeof(tagKestrin_FaceDetectConfig));
constexpr int kChannel = 1; // "Channel2" in the tree
constexpr ByteRange kArea{int(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.stFaceParam)),
                          int(sizeof(tagKestrin_FaceRect))};

QByteArray stored(long device)
{
    QByteArray out(kSize, '\0');
    return KestrinSim_ReadConfigRecord(device, kChannel, kType, out.data(), kSize) == 1 ? out : QByteArray();
}

// How a capture for the page fails.
enum class Failure { Refused, Kept, NotWritten };

} // namespace

// The face detection page as far as the program's main window takes it:
// "Device Config", the second channel of a recorder with face detection,
// the page in the window's stack (no button of the window opens the
// smart-alarm tabs), its capture answered by the window.
class tst_FaceDetectRoad : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    long m_recorder = 0;

    // Presses "Setting" and, once the dialog has opened on the device's
    // picture, drags from `a` to `b` on it and presses OK.  Whether the
    // picture shown was a BMP.
    static bool drawArea(CFaceDetectConfig *page, QPoint a, QPoint b)
    {
        CFaceDetectSelectAreaConfig *dialog = page->areaDialog();
        bool done = false;
        bool bitmap = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
            QLabel *label = dialog->pictureLabel();
            if (!dialog->isVisible() || label->pixmap().isNull())
                return;
            poll.stop();
            QFile picture(dialog->pictureFile());
            bitmap = picture.open(QIODevice::ReadOnly) && picture.read(2) == "BM";
            QTest::mousePress(label, Qt::LeftButton, {}, a);
            QTest::mouseMove(label, b);
            QTest::mouseRelease(label, Qt::LeftButton, {}, b);
            QTest::mouseClick(dialog->form()->toolButtonOK, Qt::LeftButton);
            done = true;
        });
        poll.start();
        QTest::mouseClick(page->form()->toolButtonDetectAreaSetting, Qt::LeftButton);
        return QTest::qWaitFor([&] { return done; }, 3 * PageHarness::kWaitMs) && bitmap && !dialog->isVisible();
    }

    // The page on the main window's configuration window, bound to
    // kChannel of the recorder, read and armed; its capture goes through
    // the window.
    std::unique_ptr<CFaceDetectConfig> armedPage(CZorvikMainWidget &mainWindow)
    {
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::bindFromMainWindow(mainWindow, m_recorder, kChannel, 3 * PageHarness::kWaitMs);
        if (QTest::currentTestFailed())
            return nullptr;
        CDeviceConfigWidget *w = PageHarness::window();
        auto page = std::make_unique<CFaceDetectConfig>();
        connect(page.get(), &CFaceDetectConfig::catchPicture, w, &CDeviceConfigWidget::onCatchPicture);
        connect(w, &CDeviceConfigWidget::updateCapturePic, page.get(), &CFaceDetectConfig::onUpdateCapturePic);
        if (!PageHarness::show(page.get())
            || !QTest::qWaitFor([&page] { return page->canSave(); }, 3 * PageHarness::kWaitMs))
            return nullptr;
        arm(page.get());
        return page;
    }
    static void arm(CFaceDetectConfig *page)
    {
        if (!page->form()->checkBoxEnable->isChecked())
            QTest::mouseClick(page->form()->checkBoxEnable, Qt::LeftButton, {},
                              QPoint(8, page->form()->checkBoxEnable->height() / 2));
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        QCOMPARE(KestrinSim_AddDevices(kRecorder), 1);
        m_recorder = PageHarness::addRecorder(QStringLiteral("10.0.0.49"), QStringLiteral("Face NVR"));
        QVERIFY(m_recorder > 0);
    }
    void cleanup() { m_h.tearDown(); }

    // The page reads type 74; "Setting" has the device capture the channel
    // and the area dialog opens on the picture; the rectangle dragged there
    // reaches the device's record in its area bytes only, with Apply.  A
    // rectangle drawn and then reloaded away never reaches the device.
    void areaFromTheMainWindow()
    {
        const QByteArray factory = stored(m_recorder);
        QCOMPARE(factory.size(), kSize);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::bindFromMainWindow(mainWindow, m_recorder, kChannel, 3 * PageHarness::kWaitMs);
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        auto *page = new CFaceDetectConfig;
        connect(page, &CFaceDetectConfig::catchPicture, w, &CDeviceConfigWidget::onCatchPicture);
        connect(w, &CDeviceConfigWidget::updateCapturePic, page, &CFaceDetectConfig::onUpdateCapturePic);
        QVERIFY(PageHarness::show(page));
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), 3 * PageHarness::kWaitMs);
        QByteArray payload;
        PageHarness::lastSent(m_recorder, &payload);
        QVERIFY2(payload.contains("type=74;"), payload.constData());
        // The alarm armed, so that the area can be set.
        QTest::mouseClick(page->form()->checkBoxEnable, Qt::LeftButton, {},
                          QPoint(8, page->form()->checkBoxEnable->height() / 2));
        QVERIFY(page->form()->toolButtonDetectAreaSetting->isEnabled());

        QVERIFY(drawArea(page, QPoint(10, 20), QPoint(110, 70)));
        QByteArray sent;
        QCOMPARE(PageHarness::lastSent(m_recorder, &sent), QString("CaptureByChannel"));
        QVERIFY2(sent.startsWith("channel=1;"), sent.constData());
        const int labelW = page->areaDialog()->pictureLabel()->width();
        const int labelH = page->areaDialog()->pictureLabel()->height();

        QCOMPARE(PageHarness::save(page), 1);
        const QByteArray after = stored(m_recorder);
        const auto *r = reinterpret_cast<const tagKestrin_FaceDetectConfig *>(after.constData());
        QCOMPARE(r->stFaceDetect.stFaceParam.s32X, int(10 * 8192.0 / labelW));
        QCOMPARE(r->stFaceDetect.stFaceParam.s32Y, int(20 * 8192.0 / labelH));
        QCOMPARE(r->stFaceDetect.stFaceParam.u32Width, int(100 * 8192.0 / labelW));
        QCOMPARE(r->stFaceDetect.stFaceParam.u32Height, int(50 * 8192.0 / labelH));
        QVERIFY(r->stFaceDetect.bEnable);
        const QString outside = changedOutside(factory, after,
                                               {kArea, ZT_FIELD(tagKestrin_FaceDetectConfig, stFaceDetect.bEnable)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Drawn again, then the page read again before Apply: the device's
        // area stays.
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled(), 3 * PageHarness::kWaitMs);
        QVERIFY(drawArea(page, QPoint(200, 100), QPoint(300, 200)));
        QVERIFY(PageHarness::show(page));
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), 3 * PageHarness::kWaitMs);
        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(stored(m_recorder).mid(kArea.offset, kArea.size), after.mid(kArea.offset, kArea.size));
        delete page;
    }
    // "Setting" whose capture the library refuses, or whose picture does
    // not come within the window's time limit: the failure is told once,
    // no dialog opens, and "Setting" stays enabled.
    // A picture the device could not write comes back without a path: told
    // once too, not again when the time limit passes.
    void areaCaptureFailureIsTold_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("refused at once") << int(Failure::Refused);
        QTest::newRow("picture kept") << int(Failure::Kept);
        QTest::newRow("picture not written") << int(Failure::NotWritten);
    }
    void areaCaptureFailureIsTold()
    {
        QFETCH(int, failure);
        const bool refused = failure == int(Failure::Refused);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        const std::unique_ptr<CFaceDetectConfig> page = armedPage(mainWindow);
        QVERIFY(page);
        QToolButton *setting = page->form()->toolButtonDetectAreaSetting;
        QVERIFY(setting->isEnabled());
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        char folder[1024] = {};
        QVERIFY(Kestrin_Client_GetCapturePath(folder, sizeof folder) > 0);
        const QByteArray kept(folder);
        QTemporaryFile notAFolder;
        if (refused)
            KestrinSim_ForceResult("CaptureByChannel", -1, 1);
        else if (failure == int(Failure::Kept))
            KestrinSim_DropAnswers("CaptureByChannel", 1);
        else {
            // A folder below a file can never be made.
            QVERIFY(notAFolder.open());
            QVERIFY(Kestrin_Client_SetCapturePath(QFile::encodeName(notAFolder.fileName() + "/pictures/").constData()) > 0);
        }
        TestSeam::recordNotices(true);
        QStringList opened;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << dialog->metaObject()->className();
                dialog->reject();
            }
        });
        watch.start(10);
        QTest::mouseClick(setting, Qt::LeftButton);
        const bool told = QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); }, 300 + 4000);
        QTest::qWait(300);
        KestrinSim_ForceResult("CaptureByChannel", 0, 0);
        KestrinSim_DropAnswers("CaptureByChannel", 0);
        Kestrin_Client_SetCapturePath(kept.constData());
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY(told);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Capture Failed!"});
        QCOMPARE(opened, QStringList{});
        QVERIFY(setting->isEnabled());
        QVERIFY(page->isEnabled());
    }

    // A picture that comes after another channel was chosen opens no
    // dialog: the dialog would show one channel's picture over another
    // channel's area.  "Setting" on the chosen channel then opens it on a
    // picture of that channel.
    void lateCaptureOfAnotherChannelOpensNothing()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        const std::unique_ptr<CFaceDetectConfig> page = armedPage(mainWindow);
        QVERIFY(page);
        CDeviceConfigWidget *w = PageHarness::window();
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QStringList opened;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << dialog->metaObject()->className();
                dialog->reject();
            }
        });
        watch.start(10);
        KestrinSim_SetAnswerDelay("CaptureByChannel", 800);
        QTest::mouseClick(page->form()->toolButtonDetectAreaSetting, Qt::LeftButton);
        emit w->bindDeviceChannel(m_recorder, kChannel + 1);
        QCOMPARE(w->boundChannel(), kChannel + 1);
        QTest::qWait(800 + 500);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        KestrinSim_SetAnswerDelay("CaptureByChannel", 0);
        QCoreApplication::processEvents();
        QCOMPARE(opened, QStringList{});

        QVERIFY(PageHarness::show(page.get()));
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), 3 * PageHarness::kWaitMs);
        arm(page.get());
        QTest::mouseClick(page->form()->toolButtonDetectAreaSetting, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(opened, QStringList{"CFaceDetectSelectAreaConfig"}, PageHarness::kWaitMs);
        QByteArray sent;
        QCOMPARE(PageHarness::lastSent(m_recorder, &sent), QString("CaptureByChannel"));
        QVERIFY2(sent.startsWith("channel=2;"), sent.constData());
    }
    // The smart-alarm page as function 29 shows it in the window: the
    // recorder's capability record gives its two tabs; the face tab reads
    // type 74 and Apply sends it back as read; OK goes back to the panel.
    void containerFromTheMainWindow()
    {
        const QByteArray factory = stored(m_recorder);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::bindFromMainWindow(mainWindow, m_recorder, kChannel, 3 * PageHarness::kWaitMs);
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QTRY_VERIFY_WITH_TIMEOUT(CConfigPageBase::_commonInfo.deviceFunction
                                     && reinterpret_cast<const char *>(CConfigPageBase::_commonInfo.deviceFunction)[181],
                                 3 * PageHarness::kWaitMs);
        w->onFunctionSelected(CapabilityRules::Func_IntelligentAlarm);
        auto *c = qobject_cast<CIntelligentAlarmConfig *>(w->stack()->currentWidget());
        QVERIFY(c);
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Blur Detect", "Face Detect"}));
        c->tabView()->setCurrentIndex(1);
        CFaceDetectConfig *face = c->facePage();
        QTRY_VERIFY_WITH_TIMEOUT(face->canSave(), 3 * PageHarness::kWaitMs);
        QByteArray payload;
        PageHarness::lastSent(m_recorder, &payload);
        QVERIFY2(payload.contains("type=74;"), payload.constData());

        QSignalSpy faceSaves(face, &CConfigPageBase::saveConfig);
        QSignalSpy blurSaves(c->blurPage(), &CConfigPageBase::saveConfig);
        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        QCOMPARE(faceSaves.count(), 1);
        QCOMPARE(faceSaves.at(0).at(0).toInt(), kType);
        QCOMPARE(blurSaves.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(PageHarness::lastSent(m_recorder), QString("SetDeviceConfig"),
                                  3 * PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCOMPARE(stored(m_recorder), factory);

        QTest::mouseClick(c->cancelButton(), Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
    }
};

ZORVIK_TEST(tst_FaceDetectRoad)

} // namespace tst_facedetectroad_cpp
#include "tst_facedetectroad.moc"
