#include "pageharness.h"
#include "testregistry.h"

#include "devconfig/smartalarm/cblurcheckalarmconfig.h"
#include "devconfig/smartalarm/cfacedetectconfig.h"
#include "devconfig/smartalarm/clprconfig.h"
#include "devconfig/smartalarm/clprdetectconfig.h"
#include "devconfig/smartalarm/cintelligentalarmconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "records/platedetect.h"
#include "ui_clprconfig.h"
#include "ui_clprdetectconfig.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_platedetectroad_cpp {

using namespace ZorvikTest;

namespace {

// A recorder with the blur check (byte 31), plate detection (byte 178) and
// face detection (byte 181).
const char *const kRecorder = "[device]\nname = Plate NVR\naddress = 10.0.0.49\ntype = NVS\ndigital = 4\n"
                              "capabilityBytes = 31, 178, 181\n";
constexpr int kType = 72;
constexpr int kSize = int(sizeof(tagKestrin_PlateDetectConfig));
constexpr int kChannel = 1; // "Channel2" in the tree
constexpr ByteRange kArea{int(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.stPlateParam.astLpRect)),
                          int(sizeof(tagKestrin_RECT_S))};

QByteArray stored(long device)
{
    QByteArray out(kSize, '\0');
    return KestrinSim_ReadConfigRecord(device, kChannel, kType, out.data(), kSize) == 1 ? out : QByteArray();
}

} // namespace

// The plate detection tab as far as the program's main window takes it:
// "Device Config", the second channel of a recorder with the three smart
// alarms, the smart-alarm page as function 29 shows it.
class tst_PlateDetectRoad : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    long m_recorder = 0;

    // Presses "Setting" and, once the dialog has opened on the device's
    // picture, drags from `a` to `b` on it and presses OK.  Whether the
    // picture shown was a BMP.
    static bool drawArea(CLPRDetectConfig *page, QPoint a, QPoint b)
    {
        CLPRConfig *dialog = page->plateDialog();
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
        QTest::mouseClick(page->form()->toolButtonLprSetting, Qt::LeftButton);
        return QTest::qWaitFor([&] { return done; }, 3 * PageHarness::kWaitMs) && bitmap && !dialog->isVisible();
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        QCOMPARE(KestrinSim_AddDevices(kRecorder), 1);
        m_recorder = PageHarness::addRecorder(QStringLiteral("10.0.0.49"), QStringLiteral("Plate NVR"));
        QVERIFY(m_recorder > 0);
    }
    void cleanup() { m_h.tearDown(); }

    // Function 29 in the window: three tabs; "Plate Detect" reads type 72;
    // "Setting" has the device capture the channel and the plate dialog
    // opens on the picture; the rectangle dragged there, OK and Apply reach
    // the device's record in the area bytes only.
    void plateAreaFromTheMainWindow()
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
        QTRY_VERIFY_WITH_TIMEOUT(CConfigPageBase::_commonInfo.deviceFunction
                                     && reinterpret_cast<const char *>(CConfigPageBase::_commonInfo.deviceFunction)[178],
                                 3 * PageHarness::kWaitMs);
        w->onFunctionSelected(CapabilityRules::Func_IntelligentAlarm);
        auto *c = qobject_cast<CIntelligentAlarmConfig *>(w->stack()->currentWidget());
        QVERIFY(c);
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Blur Detect", "Plate Detect", "Face Detect"}));
        c->tabView()->setCurrentIndex(1);
        CLPRDetectConfig *page = c->platePage();
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), 3 * PageHarness::kWaitMs);
        QByteArray payload;
        PageHarness::lastSent(m_recorder, &payload);
        QVERIFY2(payload.contains("type=72;"), payload.constData());
        QCOMPARE(page->plateDialog()->form()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("京A"));
        // The alarm armed, so that the area can be set.
        QTest::mouseClick(page->form()->checkBoxEnable, Qt::LeftButton, {},
                          QPoint(8, page->form()->checkBoxEnable->height() / 2));
        QVERIFY(page->form()->toolButtonLprSetting->isEnabled());

        QVERIFY(drawArea(page, QPoint(10, 20), QPoint(110, 70)));
        QByteArray sent;
        QCOMPARE(PageHarness::lastSent(m_recorder, &sent), QString("CaptureByChannel"));
        QVERIFY2(sent.startsWith("channel=1;"), sent.constData());
        const int labelW = page->plateDialog()->pictureLabel()->width();
        const int labelH = page->plateDialog()->pictureLabel()->height();
        QCOMPARE(labelW, 540);

        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(PageHarness::lastSent(m_recorder), QString("SetDeviceConfig"),
                                  3 * PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        const QByteArray after = stored(m_recorder);
        const auto *r = reinterpret_cast<const tagKestrin_PlateDetectConfig *>(after.constData());
        const tagKestrin_RECT_S &area = r->stPlateDetectConfig.stPlateParam.astLpRect[0];
        QCOMPARE(area.leftX, int(10 * 8192.0 / labelW));
        QCOMPARE(area.topY, int(20 * 8192.0 / labelH));
        QCOMPARE(area.width, int(100 * 8192.0 / labelW));
        QCOMPARE(area.height, int(50 * 8192.0 / labelH));
        QVERIFY(r->stPlateDetectConfig.bEnable);
        const QString outside = changedOutside(
            factory, after, {kArea, ZT_FIELD(tagKestrin_PlateDetectConfig, stPlateDetectConfig.bEnable)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }
};

ZORVIK_TEST(tst_PlateDetectRoad)

} // namespace tst_platedetectroad_cpp
#include "tst_platedetectroad.moc"
