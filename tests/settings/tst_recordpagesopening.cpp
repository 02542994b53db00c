/*
 * Opens the record pages through the main window's onSelectedFuction() and checks the tab and the
 * page that result. The window shows pages that belong to CFuncWidgetManager, so a page survives
 * its window and ends with the manager. Each test keeps its window on the stack, so the window is
 * gone before cleanup() ends the manager and then the fixture.
 */
#include "testregistry.h"
#include "userfixture.h"

#include "core/cfuncwidgetmanager.h"
#include "settings/crecordsettings.h"
#include "settings/recordplan/crecordplanwidget.h"
#include "shell/czorvikmainwidget.h"
#include "shell/maintabbar.h"

#include <QComboBox>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

namespace tst_recordpagesopening_cpp {

// "Record Plan" and "Record Settings" in the real main window, and the right
// that the record settings need.
class tst_RecordPagesOpening : public QObject
{
    Q_OBJECT
    UserTest::Fixture m_fixture;

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The pages must end before the fixture does, because the record plan's poller reads
        // settings for as long as its page lives.
        CFuncWidgetManager::Uninstance();
        m_fixture.tearDown();
    }

    void recordPlanOpensItsFourTabs()
    {
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1200, 800);
        w.show();
        w.onSelectedFuction(Widget_RecordPlan);
        QVERIFY(w.tabBar()->hasTab(Widget_RecordPlan));
        auto *page = qobject_cast<CRecordPlanWidget *>(w.currentPage());
        QVERIFY(page);
        QCOMPARE(page->tabWidget()->count(), 4);
        // The window must show the manager's own page, not a second copy.
        QCOMPARE(w.currentPage(), CFuncWidgetManager::Instance()->getFuncWidget(Widget_RecordPlan));
    }

    void recordSettingsOpensItsPage()
    {
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1200, 800);
        w.show();
        w.onSelectedFuction(Widget_RecordSettings);
        QVERIFY(w.tabBar()->hasTab(Widget_RecordSettings));
        auto *page = qobject_cast<CRecordSettings *>(w.currentPage());
        QVERIFY(page);
        QCOMPARE(page->windowBox()->count(), 257);
    }

    // A page outlives the window that showed it; the page manager ends it,
    // and with it the record plan's status poller, which would otherwise
    // still read the settings while the program ends.
    void pagesGoWithThePageManager()
    {
        // A QPointer turns null when its object is destroyed, so the checks can tell a living page
        // from a dead one without touching freed memory.
        QPointer<QWidget> page;
        {
            CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
            w.resize(1200, 800);
            w.show();
            w.onSelectedFuction(Widget_RecordPlan);
            page = w.currentPage();
            QVERIFY(qobject_cast<CRecordPlanWidget *>(page));
        }
        QVERIFY(page);
        // A page that still had the window as parent would have been deleted with it, so the
        // window must let go of the page first.
        QVERIFY(!page->parent());
        CFuncWidgetManager::Uninstance();
        QVERIFY(!page);
    }

    void recordSettingsNeedTheRecordRight()
    {
        // 0x3FF sets bits 0 to 9, and the mask clears the one numbered UserRight_Record. If that
        // number were 3, the result would be 0x3F7.
        const int withoutRecord = 0x3FF & ~(1 << UserRight_Record);
        QVERIFY(UserTest::addOperator("clerk", "Secret12", withoutRecord) > 0);
        QCOMPARE(CGlobalLogic::Instance()->userLogin("clerk", "Secret12", 0, nullptr), 1);
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1200, 800);
        w.show();
        // Drops earlier notices, so that the comparison below sees only the refusal.
        UserTest::takeNotices();
        w.onSelectedFuction(Widget_RecordSettings);
        QCOMPARE(UserTest::takeNotices(), QStringList{"No Power!"});
        QVERIFY(!w.tabBar()->hasTab(Widget_RecordSettings));
        // The record plan needs no right.
        w.onSelectedFuction(Widget_RecordPlan);
        QVERIFY(w.tabBar()->hasTab(Widget_RecordPlan));
    }
};

ZORVIK_TEST(tst_RecordPagesOpening)

} // namespace tst_recordpagesopening_cpp
#include "tst_recordpagesopening.moc"
