#include "testregistry.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "lprworld.h"
#include "lpr/clprplateareasetdialog.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractItemModel>
#include <QStandardItemModel>
#include <QLineEdit>
#include <QTest>

#include "ui_clprplateareasetdialog.h"

using namespace LprTest;

namespace {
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

        tagKestrin_PlateDetectConfig stored = World::areaRecord(m_world.camera, 0);
        stored.stPlateDetectConfig.stPlateParam.iMaxWidth = 190;
        stored.stPlateDetectConfig.stPlateParam.iMinWidth = 90;
        QVERIFY(World::seed(m_world.camera, 0, stored));

        CLPRPlateAreaSetDialog dialog(&mainWindow);
        dialog.initData(m_world.camera, 0);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.form()->lineEditMaxWidth->text(), QStringLiteral("190"), kWaitMs);
        QCOMPARE(dialog.form()->lineEditMinWidth->text(), QStringLiteral("90"));
        QCOMPARE(lastRequest(m_world.camera).type, int(DeviceConfigByFunction_LPRPlateAreaSet));

        dialog.form()->lineEditMaxWidth->setText(QStringLiteral("210"));
        dialog.form()->lineEditMinWidth->setText(QStringLiteral("70"));
        QTest::mouseClick(dialog.form()->toolButtonOK, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kWaitMs);
        const tagKestrin_PlateDetectCfg back = World::areaRecord(m_world.camera, 0).stPlateDetectConfig.stPlateParam;
        QCOMPARE(back.iMaxWidth, 210);
        QCOMPARE(back.iMinWidth, 70);
    }
};

ZORVIK_TEST(tst_LprMainWindow)
#include "tst_lprmainwindow.moc"
