/*
 * Checks how pages are created once, handed out, limited by user rights and moved between windows,
 * and adds smaller checks of caption wrapping, tool buttons and button panels. The page manager is
 * one shared instance kept until cleanupTestCase, so its pages and its marks for live pages in use
 * carry over from one test to the next. The tests that depend on those marks reset them before and
 * after use. init logs the administrator in before each test, and a test that needs fewer rights
 * logs in as watcher itself.
 */
#include "hometiles.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "kestrinsim.h"
#include "shell/cbuttonpanel.h"
#include "shell/cfuntoolbutton.h"
#include "shell/chomewidget.h"
#include "playback/cplaybackwidget.h"
#include "shell/cplaceholderpage.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>

namespace tst_czorvikmainwidget_cpp {

// The main window, its home page and the page manager together, on the
// simulated library.
class tst_CZorvikMainWidget : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    // QCOMPARE returns from this helper, not from its caller: after a refused login the test is
    // marked failed, but the calling function still runs on.
    static void loginAs(const char *user, const char *password)
    {
        QCOMPARE(CGlobalLogic::Instance()->userLogin(user, password, 0, nullptr), 1);
    }

private slots:
    // The watcher account gets a rights mask with a single bit set, at position
    // UserRight_MonitorProj. The refusals expected in rights and noRightShowsNotice rest on the
    // other bits being clear.
    void initTestCase()
    {
        // Stays set for the whole class; cleanupTestCase unsets it so that the setting does not
        // outlive these tests in the process.
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // An operator who may watch live video but not play back.
        QVERIFY(CGlobalLogic::Instance()->addUser("watcher", "pw", 1 << UserRight_MonitorProj) > 0);
    }
    void cleanupTestCase()
    {
        // The page manager is released first, while the simulated library is still up.
        CFuncWidgetManager::Uninstance();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }
    // Qt Test calls this before each test function and each data row, so a login as watcher does
    // not leak into what runs next.
    void init() { loginAs("admin", ""); }

    void pagesAreMadeOnceAndLivePagesHandedOutInOrder()
    {
        CFuncWidgetManager *m = CFuncWidgetManager::Instance();
        QWidget *playback = m->getFuncWidget(Widget_Playback);
        QVERIFY(playback);
        QCOMPARE(m->getFuncWidget(Widget_Playback), playback);
        // An id without a page gives null, so callers have to check the result.
        QVERIFY(!m->getFuncWidget(Widget_Ballast));
        // Puts the four live pages back to unused, whatever ran before. Adding p to
        // Widget_Monitor1 relies on the four ids being consecutive.
        for (int p = 0; p < 4; ++p)
            m->resetFuncWidget(Widget_Monitor1 + p);
        // Asking also claims: each call marks the page it returns as used, so the same question
        // gives 0, 1, 2, 3 and then -1 when no page is left.
        QCOMPARE(m->getUserfulFuncWidget(Widget_Monitor), 0);
        QCOMPARE(m->getUserfulFuncWidget(Widget_Monitor), 1);
        QCOMPARE(m->getUserfulFuncWidget(Widget_Monitor), 2);
        QCOMPARE(m->getUserfulFuncWidget(Widget_Monitor), 3);
        QCOMPARE(m->getUserfulFuncWidget(Widget_Monitor), -1);
        // Widget_Monitor2 is slot 1. Once freed it is the one slot available, so the next call
        // returns 1 and not -1.
        m->resetFuncWidget(Widget_Monitor2);
        QCOMPARE(m->getUserfulFuncWidget(Widget_Monitor), 1);
        // A kind of page that is not handed out this way gives -1 as well.
        QCOMPARE(m->getUserfulFuncWidget(Widget_Playback), -1);
        for (int p = 0; p < 4; ++p)
            m->resetFuncWidget(Widget_Monitor1 + p);
    }

    void desktopTipBringsTheAlarmListAlong()
    {
        CFuncWidgetManager *m = CFuncWidgetManager::Instance();
        // existingFuncWidget looks a page up without making it. This check needs a run in which
        // nothing earlier asked for the alarm list, so a new test placed above must not create it.
        QVERIFY(!m->existingFuncWidget(Widget_AlarmInfo));
        QVERIFY(m->getFuncWidget(Widget_DesktopAlarmTip));
        QWidget *alarms = m->existingFuncWidget(Widget_AlarmInfo);
        QVERIFY(alarms);
        // The alarm list is made as a side effect of making the tip, but it must not appear on
        // screen by itself.
        QVERIFY(alarms->isHidden());
    }

    void rights_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("live view") << int(Widget_Monitor2) << true;
        QTest::newRow("playback") << int(Widget_Playback) << false;
        // GetUserPower says yes here even for watcher. What keeps the user manager from such a
        // user is that the window does not register it, see registrationFollowsTheUser.
        QTest::newRow("user manager needs no right") << int(Widget_UserManager) << true;
        QTest::newRow("no page, no right") << int(Widget_Ballast) << true;
        QTest::newRow("map") << int(Widget_Map) << false;
    }
    void rights()
    {
        QFETCH(int, id);
        QFETCH(bool, allowed);
        loginAs("watcher", "pw");
        QCOMPARE(CFuncWidgetManager::Instance()->GetUserPower(id), allowed);
    }

    void registrationFollowsTheUser()
    {
        CZorvikMainWidget admin(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        QVERIFY(admin.isRegistered(Widget_UserManager));
        QVERIFY(admin.isRegistered(Widget_Backup));
        QVERIFY(!admin.isRegistered(Widget_MyCloud));
        QVERIFY(!admin.isRegistered(Widget_AlarmPreviewFrame));
        QVERIFY(ZorvikTest::homeCaptions(admin.homeWidget()).contains("User Manager"));
        QCOMPARE(admin.tabBar()->tabCount(), 1); // only Home at first

        loginAs("watcher", "pw");
        // Built after the change of user, because a window is checked here against the user logged
        // in when it was constructed.
        CZorvikMainWidget op(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        QVERIFY(!op.isRegistered(Widget_UserManager));
        QVERIFY(!ZorvikTest::homeCaptions(op.homeWidget()).contains("User Manager"));
        QVERIFY(op.isRegistered(Widget_Backup)); // a local account
    }

    void openingTwiceAddsOneTab()
    {
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.onSelectedFuction(Widget_Playback);
        w.onSelectedFuction(Widget_Playback);
        // Home counts as a tab, so one opened page makes 2. The second request finds the page
        // already there and leaves the count alone.
        QCOMPARE(w.tabBar()->tabCount(), 2);
        QCOMPARE(w.currentPage(), CFuncWidgetManager::Instance()->getFuncWidget(Widget_Playback));
        QVERIFY(qobject_cast<CPlaybackWidget *>(w.currentPage()));
        // An id the window has not registered is ignored: no tab is added.
        w.onSelectedFuction(Widget_MyCloud); // not registered here
        QCOMPARE(w.tabBar()->tabCount(), 2);
    }

    void noRightShowsNotice()
    {
        loginAs("watcher", "pw");
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        // The notice is shared by the whole program. Clearing its text first proves that the text
        // compared below comes from this request and not from an earlier one.
        FancyMessageBox::Instance()->setText({});
        w.onSelectedFuction(Widget_Playback);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString("No Power!"));
        QCOMPARE(w.tabBar()->tabCount(), 1);
    }

    void homeMonitorButtonOpensTheNextLivePage()
    {
        CFuncWidgetManager *m = CFuncWidgetManager::Instance();
        for (int p = 0; p < 4; ++p)
            m->resetFuncWidget(Widget_Monitor1 + p);
        // Slots 0 and 1 are marked as in use, so the next free one is slot 2, which is
        // Widget_Monitor3.
        m->SetRealPlayWidgetShowed(0, true);
        m->SetRealPlayWidgetShowed(1, true);
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        QSignalSpy chosen(w.homeWidget(), &CHomeWidget::selectedFuction);
        auto *monitor = qobject_cast<CFunToolButton *>(w.homeWidget()->panel(0)->buttons()->button(1));
        QVERIFY(monitor);
        w.resize(1200, 800);
        w.show();
        QTest::mouseClick(monitor, Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        // The signal carries the id of the live page that was picked, not the number of the button
        // that was clicked.
        QCOMPARE(chosen[0][0].toInt(), int(Widget_Monitor3));
        QVERIFY(m->IsRealPlayWidgetShowed(2));
        QVERIFY(w.tabBar()->hasTab(Widget_Monitor3));
        for (int p = 0; p < 4; ++p)
            m->resetFuncWidget(Widget_Monitor1 + p);
    }

    void draggingATabOutMakesASubWindow()
    {
        CZorvikMainWidget main(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        main.onSelectedFuction(Widget_LogManager);
        QVERIFY(main.tabBar()->hasTab(Widget_LogManager));
        QWidget *page = main.currentPage();
        // The drop handler is called directly instead of simulating a drag; the tab's index is the
        // one field filled in to say which page moves.
        sTabInfo tab;
        tab.index = Widget_LogManager;
        main.onDropWidget(tab, 0);
        const QList<CZorvikMainWidget *> subs = CFuncWidgetManager::Instance()->subMainWidgets();
        QCOMPARE(subs.size(), 1);
        CZorvikMainWidget *sub = subs.first();
        QCOMPARE(sub->getCurrentWidgetType(), Zorvik_MainWidgetType_Sub);
        // The same widget moves to the new window; no second page is made.
        QCOMPARE(sub->currentPage(), page);
        QVERIFY(sub->tabBar()->hasTab(Widget_LogManager));
        QVERIFY(sub->tabBar()->hasTab(Widget_Home));
        // The page left the first window's stack, which closed its tab there.
        QVERIFY(!main.tabBar()->hasTab(Widget_LogManager));
        // Leaves no sub window behind, which would upset a count such as the one above in a later
        // test.
        QVERIFY(CFuncWidgetManager::Instance()->closeAllSubZorvikMainWidget());
        QVERIFY(CFuncWidgetManager::Instance()->subMainWidgets().isEmpty());
    }

    void closeAsks_data()
    {
        // The window type travels through the table as an int and is cast back to the enum in
        // closeAsks.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("answer");
        QTest::newRow("sub window asks nothing") << int(Zorvik_MainWidgetType_Sub) << 0;
        QTest::newRow("main window confirmed") << int(Zorvik_MainWidgetType_Main) << 2;
    }
    void closeAsks()
    {
        QFETCH(int, type);
        QFETCH(int, answer);
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType(type));
        QCOMPARE(w.isMainWidgetAndNeedClose(), answer);
    }

    void captionsWrapOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        // The line break goes in before the space at index 6, and the space itself stays at the
        // start of the second line.
        QTest::newRow("15 characters") << "Record Settings" << "Record\n Settings";
        QTest::newRow("12 characters") << "Alarm Config" << "Alarm Config";
        // Also 15 characters long, so length is not what prevents the break: its one space is at
        // index 1, too near the start to break at.
        QTest::newRow("only early spaces") << "A Bcdefghijklmn" << "A Bcdefghijklmn";
    }
    void captionsWrapOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(CButtonPanel::wrapCaption(text), wrapped);
    }

    void funButtonReportsOnlyLeftReleasesInside()
    {
        QWidget host;
        CFunToolButton button(&host, QSize(100, 80));
        button.setFixedSize(100, 80);
        button.setIndex(42, "x");
        host.resize(300, 300);
        host.show();
        QSignalSpy clicked(&button, &CFunToolButton::btnClicked);
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        // Pressed inside but released at x 150, beyond the width of 100: dragging off the button
        // cancels the click.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(clicked.count(), 0);
        // The pixels of a 100 by 80 button end at (99, 79), so this point lies one past the corner
        // and is still accepted.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 80)); // the edge counts
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toInt(), 42);
    }

    void panelHidesWhenAllButtonsAre()
    {
        CButtonPanel panel;
        const int a = panel.appendButton("A", "tip a", QIcon(), -1, QSize(50, 50), "x");
        const int b = panel.appendButton("B", "tip b", QIcon(), -1, QSize(50, 50), "x");
        // The returned ids are consecutive, and setButtonHiden takes them to address a button.
        QCOMPARE(b, a + 1);
        panel.show();
        panel.setButtonHiden(a, true);
        panel.setButtonHiden(b, true);
        // Called after the flags have changed, since this is the step that brings the panel's own
        // visibility in line with its buttons.
        panel.checkButton();
        QVERIFY(panel.isHidden());
        panel.setButtonHiden(b, false);
        panel.checkButton();
        QVERIFY(panel.isVisible());
    }
};

ZORVIK_TEST(tst_CZorvikMainWidget)

} // namespace tst_czorvikmainwidget_cpp
#include "tst_czorvikmainwidget.moc"
