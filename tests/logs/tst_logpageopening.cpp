/*
 * Opens the log page in a real main window under two accounts and checks the user right that
 * guards it. The set-up adds a restricted user to a simulated world; each test then logs in
 * through the shared CGlobalLogic before it builds its own window, so the login outlasts the
 * window and carries over to whatever runs next.
 */
#include "hometiles.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "logs/cloginfowidget.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTest>

namespace tst_logpageopening_cpp {

// The home page's "Log" button in the real main window.
class tst_LogPageOpening : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

private slots:
    // The mask 0x3ff has the ten lowest bits set; and-ing it with the inverted client log bit
    // clears that one right and keeps the others.
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // An operator with every right but the client log's.
        QVERIFY(CGlobalLogic::Instance()->addUser("viewer", "pw", 0x3ff & ~(1 << UserRight_ClientLog)) > 0);
    }
    void cleanupTestCase()
    {
        CFuncWidgetManager::Uninstance();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void adminOpensTheLogPage()
    {
        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr), 1);
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1200, 800);
        w.show();
        QAbstractButton *log = ZorvikTest::homeButton(w.homeWidget(), "Log");
        QVERIFY(log);
        QTest::mouseClick(log, Qt::LeftButton);
        QVERIFY(w.tabBar()->hasTab(Widget_LogManager));
        QVERIFY(qobject_cast<CLogInfoWidget *>(w.currentPage()));
    }

    void operatorWithoutTheRightIsRefused()
    {
        QCOMPARE(CGlobalLogic::Instance()->userLogin("viewer", "pw", 0, nullptr), 1);
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        // The message box is a shared instance, so its text is emptied first; an older "No Power!"
        // could otherwise satisfy the check below.
        FancyMessageBox::Instance()->setText({});
        // The page is asked for directly, not by a click, so the refusal is checked in the
        // window's own handling.
        w.onSelectedFuction(Widget_LogManager);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString("No Power!"));
        QVERIFY(!w.tabBar()->hasTab(Widget_LogManager));
        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr), 1);
    }
};

ZORVIK_TEST(tst_LogPageOpening)

} // namespace tst_logpageopening_cpp
#include "tst_logpageopening.moc"
