/*
 * Drives the lighting page with a real mouse click while the main window is also shown, and
 * follows that click from the device tree to the version and temperature labels. The fixture world
 * supplies the controller's id; the test polls for its row, clicks it, then waits first for the
 * page's selected id and then for the labels.
 */
#include "lightingworld.h"
#include "testregistry.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/devicemodelroles.h"
#include "lighting/cballastconfigwidget.h"
#include "lighting/cballastsetwidget.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractItemModel>
#include <QTest>

namespace tst_lightingmainwindow_cpp {

using LightingTest::kWaitMs;

namespace {
// Depth-first search over column 0: a row matches if its node type is 1 and its id equals the
// device, so a node of another type with the same number is passed over. An invalid index means no
// match below parent.
QModelIndex findDevice(const QAbstractItemModel *model, long device, const QModelIndex &parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex i = model->index(row, 0, parent);
        if (i.data(NodeTypeRole).toInt() == 1 && i.data(NIDRole).toLongLong() == device)
            return i;
        const QModelIndex below = findDevice(model, device, i);
        if (below.isValid())
            return below;
    }
    return {};
}
} // namespace

// The lighting page beside the program's own main window: the models and
// the gateway are the ones the program runs with.
class tst_LightingMainWindow : public QObject
{
    Q_OBJECT
    LightingTest::World m_w;

private slots:
    void init() { QVERIFY(m_w.setUp(true)); }
    void cleanup()
    {
        KestrinSim_WaitIdle(kWaitMs);
        CFuncWidgetManager::Uninstance();
        CAppVersionInfo::Uninstance();
        m_w.tearDown();
    }

    void treeClickShowsTheController()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1200, 800);
        mainWindow.show();
        CBallastConfigWidget page;
        page.resize(1100, 720);
        page.show();
        CDeviceTreeView *tree = page._treeWidget->deviceTree()->treeView();
        QModelIndex row;
        // Looked up afresh at each poll, because a plain QModelIndex does not survive changes to
        // the model.
        QVERIFY(QTest::qWaitFor(
            [&] {
                row = findDevice(tree->model(), m_w.controller);
                return row.isValid();
            },
            kWaitMs));
        // visualRect() is empty for a row in a collapsed branch, so expanding and scrolling come
        // before the rectangle is taken.
        tree->expandAll();
        tree->scrollTo(row);
        const QRect at = tree->visualRect(row);
        QVERIFY(!at.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at.center());
        QTRY_COMPARE_WITH_TIMEOUT(page._lDeviceID, m_w.controller, kWaitMs);
        CBallastSetWidget *view = page.m_ballastSetWidget;
        QTRY_COMPARE_WITH_TIMEOUT(view->ui.label_Version->text(), QStringLiteral("V1.03"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(view->ui.label_temp1->text(), QStringLiteral("25 "), kWaitMs);
        page.hide();
    }
};

ZORVIK_TEST(tst_LightingMainWindow)

} // namespace tst_lightingmainwindow_cpp
#include "tst_lightingmainwindow.moc"
