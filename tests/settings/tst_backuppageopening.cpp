/*
 * Starts the real main window over a simulated world, selects the backup function as a user would,
 * and checks three links in a row: the tab exists, the current page is a backup page, and the
 * function widget manager holds that same page.
 */
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "settings/cbackupwidget.h"
#include "shell/czorvikmainwidget.h"
#include "shell/maintabbar.h"

#include <QTest>

namespace tst_backuppageopening_cpp {

// "Backup" in the real main window opens the backup page.
class tst_BackupPageOpening : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
    }
    void cleanupTestCase()
    {
        CFuncWidgetManager::Uninstance();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void backupOpensThePage()
    {
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1200, 800);
        w.show();
        w.onSelectedFuction(Widget_Backup);
        QVERIFY(w.tabBar()->hasTab(Widget_Backup));
        QVERIFY(qobject_cast<CBackupWidget *>(w.currentPage()));
        // Compares pointers, so a second backup page made apart from the manager's would fail here
        // although its class is right.
        QCOMPARE(w.currentPage(), CFuncWidgetManager::Instance()->getFuncWidget(Widget_Backup));
    }
};

ZORVIK_TEST(tst_BackupPageOpening)

} // namespace tst_backuppageopening_cpp
#include "tst_backuppageopening.moc"
