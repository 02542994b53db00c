/*
 * Opens the System Config page in the real main window and checks its tab and contents, its
 * refusal to a user who lacks the right, and its look under the shipped skin. Each test runs
 * between init and cleanup, which build the fixture and take it down again, and cleanup also drops
 * the widget manager that the tests share. The look test changes application-wide style state as
 * well, and puts that back itself before its last check.
 */
#include "shippedskin.h"
#include "sysconfigfixture.h"
#include "testregistry.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "settings/csysbaseconfig.h"
#include "settings/csystemconfigwidget.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace tst_systemconfigpage_cpp {

using namespace SysConfigTest;

// "System Config" in the real main window.
class tst_SystemConfigPage : public QObject
{
    Q_OBJECT
    Fixture m_fixture;

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        CFuncWidgetManager::Uninstance();
        // The manager started the update check, whose thread reaches the
        // gateway: it ends before the world does.
        CAppVersionInfo::Uninstance();
        m_fixture.tearDown();
    }

    void oneBasicTab()
    {
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1200, 800);
        w.show();
        w.onSelectedFuction(Widget_SystemConfig);
        QVERIFY(w.tabBar()->hasTab(Widget_SystemConfig));
        auto *page = qobject_cast<CSystemConfigWidget *>(w.currentPage());
        QVERIFY(page);
        QCOMPARE(page->objectName(), QString("MainWidget_CSystemConfigWidget"));
        auto *tabs = page->findChild<QTabWidget *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Basic Config"));
        QVERIFY(!tabs->tabsClosable());
        auto *basic = qobject_cast<CSysBaseConfig *>(tabs->widget(0));
        QVERIFY(basic);
        QCOMPARE(basic->objectName(), QString("BasicConfig"));
        QVERIFY(basic->isVisible());

        // The same page again, reloaded.
        QCOMPARE(CFuncWidgetManager::Instance()->getFuncWidget(Widget_SystemConfig), page);
    }

    void operatorWithoutTheRightIsRefused()
    {
        // 0x3ff sets bits 0 to 9, and the mask takes out the one for UserRight_ClientConfig. The
        // operator holds the other nine, so a refusal below comes from that one right and not from
        // an account without rights.
        QVERIFY(UserTest::addOperator("viewer", "pw", 0x3ff & ~(1 << UserRight_ClientConfig)) > 0);
        QCOMPARE(CGlobalLogic::Instance()->userLogin("viewer", "pw", 0, nullptr), 1);
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        // The message box is a shared instance, so its text is emptied first; otherwise a notice
        // left from earlier could satisfy the comparison.
        FancyMessageBox::Instance()->setText({});
        w.onSelectedFuction(Widget_SystemConfig);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString("No Power!"));
        QVERIFY(!w.tabBar()->hasTab(Widget_SystemConfig));
    }

    // The buttons are dressed by the skin and the page keeps the skin's
    // page background.
    void shippedLook()
    {
        // QFile::link takes the existing folder first and the new link second, and fails if the
        // second name exists. The link has to be there before applyShippedSkin is pointed at this
        // program folder.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            Fixture::programDir() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(Fixture::programDir(), "default").isEmpty());
        CSystemConfigWidget page;
        page.resize(1200, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget bare;
        bare.resize(50, 50);
        // A bare widget under the same application style sheet gives the colour a page would show
        // without a background of its own.
        const QColor plain = bare.grab().toImage().pixelColor(10, 10);
        const QColor back = page.grab().toImage().pixelColor(5, 5);
        QToolButton *apply = nullptr;
        for (QToolButton *b : page.findChildren<QToolButton *>("CommonToolButton"))
            if (b->text() == "Apply")
                apply = b;
        QVERIFY(apply);
        // The cast drops the fraction: at a scale of 1.25, 30 becomes 37.5 and the expected height
        // is 37.
        const int scaled30 = int(30 * CMainIni::GetGuiScale());
        QCOMPARE(apply->height(), scaled30);
        // A failing QVERIFY2 returns at once, so the style is reset before the last comparison.
        // Both colours were already copied out of the grabs.
        qApp->setStyleSheet(QString());
        CStyleManager::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        QVERIFY2(back != plain, qPrintable(back.name()));
    }
};

ZORVIK_TEST(tst_SystemConfigPage)

} // namespace tst_systemconfigpage_cpp
#include "tst_systemconfigpage.moc"
