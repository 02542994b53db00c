/*
 * Runs the plate area dialog and the plate side panel beside a real main window, with device
 * models fed by the simulated library. Each test gets a fresh world and gives it back with the
 * singletons, so no device tree passes into the next. Both wait first until the camera is in the
 * device tree. One then edits widths in the dialog and reads the stored record back; the other
 * clicks the panel's buttons while a timer-driven probe inspects and rejects the modal dialogs
 * from inside their event loops.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "lprworld.h"
#include "lpr/clprconfigdialog.h"
#include "lpr/clprplateareasetdialog.h"
#include "lpr/clprrealplayconfigwidget.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractItemModel>
#include <QStandardItemModel>
#include <QLineEdit>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ui_clprconfigdialog.h"
#include "ui_clprplateareasetdialog.h"
#include "ui_clprrealplayconfigwidget.h"

namespace tst_lprmainwindow_cpp {

using namespace LprTest;

namespace {
// Searches depth first through column 0, starting at the root when no parent is given. A row
// counts only if both its node type and its id match, so another kind of node with the same id is
// passed over.
bool holdsDevice(const QAbstractItemModel *model, long device, const QModelIndex &parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex i = model->index(row, 0, parent);
        if (i.data(NodeTypeRole).toInt() == 1 && i.data(NIDRole).toLongLong() == device)
            return true;
        if (holdsDevice(model, device, i))
            return true;
    }
    return false;
}

// The next modal window, once it runs: what it was, then rejected.
struct ModalProbe {
    // Null until a window is found, and null again if that window is destroyed, so the later
    // comparisons need the panel to keep its dialogs alive.
    QPointer<QWidget> seen;
    // Taken at the moment of sighting, because after reject() the dialog is hidden and the answer
    // would be false.
    bool wasModal = false;
    // Must be called before the click that opens the dialog: that click can block in the dialog's
    // own event loop, and the timer fires there. The lambda holds a bare this, so the probe has to
    // outlive its timers.
    void arm() { QTimer::singleShot(0, [this] { check(); }); }
    void check()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            // Tries again every 10 ms, which covers a dialog that opens only after other work is
            // done.
            QTimer::singleShot(10, [this] { check(); });
            return;
        }
        seen = w;
        wasModal = w->isModal() && w->isVisible();
        // Rejecting ends the dialog's event loop and lets a blocked click return to the test.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    }
};
} // namespace

// The plate area dialog beside the program's own main window: the gateway,
// the device models and the logged-in plate camera are the ones the program
// runs with; the test hosts the dialog as the plate panel would.
class tst_LprMainWindow : public QObject
{
    Q_OBJECT
    World m_world;

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
    }
    // Work still running in the library is finished before the singletons go, and the world they
    // were built on is taken down last.
    void cleanup()
    {
        KestrinSim_WaitIdle(kWaitMs);
        CFuncWidgetManager::Uninstance();
        CAppVersionInfo::Uninstance();
        if (CModelManager::existing())
            CModelManager::Uninstance();
        m_world.tearDown();
    }

    void areaDialogReadsAndStoresTheWidths()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1200, 800);
        mainWindow.show();
        const QAbstractItemModel *devices = CModelManager::Instance()->getModel(ModelType_DeviceTreeNormal);
        QTRY_VERIFY_WITH_TIMEOUT(holdsDevice(devices, m_world.camera), kWaitMs);

        // Starting from the camera's present record changes the two widths alone and leaves its
        // other settings as they were.
        tagKestrin_PlateDetectConfig stored = World::areaRecord(m_world.camera, 0);
        stored.stPlateDetectConfig.stPlateParam.iMaxWidth = 190;
        stored.stPlateDetectConfig.stPlateParam.iMinWidth = 90;
        QVERIFY(World::seed(m_world.camera, 0, stored));

        CLPRPlateAreaSetDialog dialog(&mainWindow);
        dialog.initData(m_world.camera, 0);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.form()->lineEditMaxWidth->text(), QStringLiteral("190"), kWaitMs);
        // No second wait is needed, since both widths come from the same record.
        QCOMPARE(dialog.form()->lineEditMinWidth->text(), QStringLiteral("90"));
        QCOMPARE(lastRequest(m_world.camera).type, int(DeviceConfigByFunction_LPRPlateAreaSet));

        dialog.form()->lineEditMaxWidth->setText(QStringLiteral("210"));
        dialog.form()->lineEditMinWidth->setText(QStringLiteral("70"));
        QTest::mouseClick(dialog.form()->toolButtonOK, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kWaitMs);
        // Read from the simulated camera, not from the dialog, and only after the dialog has
        // closed, so 210 and 70 prove that the edit was stored.
        const tagKestrin_PlateDetectCfg back = World::areaRecord(m_world.camera, 0).stPlateDetectConfig.stPlateParam;
        QCOMPARE(back.iMaxWidth, 210);
        QCOMPARE(back.iMinWidth, 70);
    }

    void sidePanelOpensItsDialogs()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1200, 800);
        mainWindow.show();
        const QAbstractItemModel *devices = CModelManager::Instance()->getModel(ModelType_DeviceTreeNormal);
        QTRY_VERIFY_WITH_TIMEOUT(holdsDevice(devices, m_world.camera), kWaitMs);

        // The camera's live pane, as the live view would play it.
        constexpr int kWindow = 5;
        // The library draws by native handle, so a real window is needed; it stays in scope until
        // after the preview is stopped at the end.
        QWidget pane;
        pane.resize(320, 240);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QCOMPARE(Kestrin_Client_CreatePlayWindow(kWindow, reinterpret_cast<void *>(pane.winId()), 0), 1);
        QCOMPARE(Kestrin_Client_StartPreview(m_world.camera, kWindow, 0, StreamType_Main, false), 1);

        CLPRRealPlayConfigWidget panel(&mainWindow);
        panel.show();
        // The panel is told only the window number. It must find the camera and channel 0 from the
        // preview on window 5, so that preview has to be started first.
        panel.SetActiveWnd(kWindow);
        QCOMPARE(panel.deviceId(), m_world.camera);
        QCOMPARE(panel.channel(), 0);

        // Connected before the click, so that a signal sent during it is not missed.
        QueuedSpy captured(CGlobalLogic::Instance(), &CGlobalLogic::capturePictureByPlateFunction);
        ModalProbe area;
        area.arm();
        QTest::mouseClick(panel.form()->toolButtonSetArea, Qt::LeftButton);
        // The click may return before the area dialog is up, so the probe is given time to see it.
        QVERIFY(QTest::qWaitFor([&area] { return !area.seen.isNull(); }, kWaitMs));
        QVERIFY(area.wasModal);
        QCOMPARE(area.seen.data(), static_cast<QWidget *>(panel.areaDialog()));
        QCOMPARE(captured.count(), 1);
        QCOMPARE(captured[0][0].toLongLong(), qlonglong(m_world.camera));
        // The fourth argument is the path of the captured picture, and the file must really be on
        // disk.
        QVERIFY(QFileInfo::exists(captured[0][3].toString()));

        ModalProbe config;
        config.arm();
        QTest::mouseClick(panel.form()->toolButtonLedConfig, Qt::LeftButton);
        // Checked without a wait: the dialog must have run, been seen and been rejected before the
        // click returned.
        QVERIFY(config.wasModal);
        QCOMPARE(config.seen.data(), static_cast<QWidget *>(panel.configDialog()));
        QCOMPARE(panel.configDialog()->windowTitle(), QStringLiteral("Plate Config"));
        QCOMPARE(panel.configDialog()->form()->tabWidgetLPRConfig->count(), 5);
        Kestrin_Client_StopPreviewByWnd(kWindow, 0);
    }
};

ZORVIK_TEST(tst_LprMainWindow)

} // namespace tst_lprmainwindow_cpp
#include "tst_lprmainwindow.moc"
