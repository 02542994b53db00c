/*
 * Checks the container CToolManagerConfig, which puts three maintenance pages into tabs and gives
 * them one shared set of Apply, OK and Cancel buttons. openOn() binds the device, builds and shows
 * the container, selects a tab and waits until that page has read its record; only then can a
 * click save anything. The tests then press a button or emit a page's signal and count what comes
 * out of the pages, the container and the window. Tests of the tabs and the signal relays alone
 * build the container without showing it.
 */
#include "maintenancepages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/cothertoolfunctionconfig.h"
#include "devconfig/system/cresumedefaultconfig.h"
#include "devconfig/system/users/cusermanagerconfig.h"
#include "devconfig/system/tools/ctoolmanagerconfig.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_ctoolmanagerconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

// The container is built by the single tests, not by init(), because some need a bound device
// first and others none at all.
class tst_CToolManagerConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    std::unique_ptr<CToolManagerConfig> m_tools;

    // Returns null if no button has this text. Only direct children are searched, so a button of
    // the same text inside one of the pages cannot be taken for the container's own.
    QToolButton *button(const QString &text) const
    {
        for (QToolButton *b : m_tools->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // The order has to be that of the tabs, because openOn() and buttonsSaveTheCurrentPage() use
    // the tab number as index; tabsAndButtons() checks the same order on the tab widget.
    QList<CConfigPageBase *> pages() const
    {
        return {m_tools->resumeDefaultPage(), m_tools->userManagerPage(), m_tools->otherToolFunctionPage()};
    }
    // Shows the container on `tab` once the device is bound, and waits until
    // that page has read its record.
    bool openOn(int tab)
    {
        if (!bindAndAnswer(m_h.device(), -1))
            return false;
        m_tools = std::make_unique<CToolManagerConfig>();
        m_tools->resize(900, 700);
        m_tools->show();
        // Selected after show(), since each showing goes back to the first tab and would undo an
        // earlier choice.
        m_tools->tabView()->setCurrentIndex(tab);
        auto *page = pages().at(tab);
        // Being enabled is not enough: canSave() must hold as well, or a click on Apply could come
        // before there is a record to send.
        return QTest::qWaitFor([page] { return page->isEnabled() && page->canSave(); }, 4 * PageHarness::kWaitMs);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
    }
    void cleanup()
    {
        // The library writes answers into the pages' records: they go only
        // once nothing is on its way.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        // The container goes before the harness is taken down, so its pages never outlive the
        // session they were opened in.
        m_tools.reset();
        m_h.tearDown();
    }

    void tabsAndButtons()
    {
        m_tools = std::make_unique<CToolManagerConfig>();
        QCOMPARE(m_tools->objectName(), QString("DeviceConfigWidget_CToolManagerConfig"));
        QTabWidget *tabs = m_tools->tabView();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("Resume Default"));
        QCOMPARE(tabs->tabText(1), QString("User Manager"));
        QCOMPARE(tabs->tabText(2), QString("Other Function"));
        QCOMPARE(tabs->widget(0), m_tools->resumeDefaultPage());
        QCOMPARE(tabs->widget(1), m_tools->userManagerPage());
        QCOMPARE(tabs->widget(2), m_tools->otherToolFunctionPage());
        for (const QString &text : {QString("Apply"), QString("OK"), QString("Cancel")}) {
            QToolButton *b = button(text);
            // Stops the test with the button's text before a null pointer is used below.
            QVERIFY2(b, qPrintable(text));
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
            // Equal minimum and maximum sizes fix the button at 80 x 35, whatever the layout has
            // to give.
            QCOMPARE(b->minimumSize(), QSize(80, 35));
            QCOMPARE(b->maximumSize(), QSize(80, 35));
        }
    }

    void everyShowingStartsOnTheFirstTab()
    {
        // Starts on the last tab, so that a return to 0 after hiding and showing can be told from
        // a tab that never changed.
        QVERIFY(openOn(2));
        QCOMPARE(m_tools->tabView()->currentIndex(), 2);
        m_tools->hide();
        m_tools->show();
        QCOMPARE(m_tools->tabView()->currentIndex(), 0);
        QCOMPARE(m_tools->tabView()->tabBar()->tabText(m_tools->tabView()->currentIndex()), QString("Resume Default"));
    }

    // The buttons save the current tab's page only: its own record, once.
    void buttonsSaveTheCurrentPage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("savedType"); // 0: nothing goes out
        QTest::addColumn<int>("returns");
        QTest::newRow("OK on Other Function") << 2 << "OK" << 68 << 1;
        QTest::newRow("Apply on Other Function") << 2 << "Apply" << 68 << 0;
        // The user page has no record to save through these buttons, yet OK must still go back.
        QTest::newRow("OK on User Manager") << 1 << "OK" << 0 << 1;
        // Apply saves and stays: one record of type 40 goes out and no return is signalled.
        QTest::newRow("Apply on Resume Default") << 0 << "Apply" << 40 << 0;
        QTest::newRow("Cancel on Other Function") << 2 << "Cancel" << 0 << 1;
    }
    void buttonsSaveTheCurrentPage()
    {
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(int, savedType);
        QFETCH(int, returns);
        QVERIFY(openOn(tab));
        // All three pages are watched, so a save from a tab that is not selected is noticed too.
        // The spies are held by pointer because a QSignalSpy cannot be copied or moved.
        std::vector<std::unique_ptr<QSignalSpy>> saves;
        for (CConfigPageBase *page : pages())
            saves.push_back(std::make_unique<QSignalSpy>(page, &CConfigPageBase::saveConfig));
        // The container has a saveConfig signal of its own, which must stay silent: the page
        // signals for itself.
        QSignalSpy ownSaves(m_tools.get(), &CToolManagerConfig::saveConfig);
        QSignalSpy back(m_tools.get(), &CToolManagerConfig::returnToMainPanel);
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);

        QTest::mouseClick(button(press), Qt::LeftButton);

        int sent = 0;
        for (int i = 0; i < 3; ++i) {
            sent += int(saves[i]->count());
            if (saves[i]->count())
                QCOMPARE(i, tab);
        }
        // The sum over the pages must be exactly 1, or 0 when savedType is 0; a page saving twice
        // would fail here.
        QCOMPARE(sent, savedType ? 1 : 0);
        if (savedType) {
            QCOMPARE(saves[size_t(tab)]->at(0).at(0).toInt(), savedType);
            // The device answers later than the click, so the result is waited for, up to 20
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), 20000);
            QCOMPARE(results.at(0).at(0).toInt(), savedType);
            QVERIFY(results.at(0).at(1).toInt() > 0);
        }
        QCOMPARE(ownSaves.count(), 0);
        QCOMPARE(back.count(), returns);
    }

    // The maintenance page's own way back and its upgrades go out through
    // the container; answers fed to the container reach the pages.
    void relays()
    {
        m_tools = std::make_unique<CToolManagerConfig>();
        QSignalSpy back(m_tools.get(), &CToolManagerConfig::returnToMainPanel);
        QSignalSpy upgrades(m_tools.get(), &CToolManagerConfig::startUpgrade);
        // The signals are emitted directly, without a click or a device, so only the connections
        // between pages and container are tested.
        emit m_tools->otherToolFunctionPage()->returnToMainPanel();
        char data[4] = {};
        emit m_tools->otherToolFunctionPage()->startUpgrade(data, 4, 2);
        QCOMPARE(back.count(), 1);
        QCOMPARE(upgrades.count(), 1);
        QCOMPARE(upgrades.at(0).at(1).toInt(), 4);

        // The user page's own way back stays its own.
        emit m_tools->userManagerPage()->returnToMainPanel();
        // Still 1 from the emission above: the user page's signal must add nothing.
        QCOMPARE(back.count(), 1);
    }

    void underTheShippedStyleSheet()
    {
        ShippedStyle style;
        QVERIFY(!style.sheet().isEmpty());
        QVERIFY(openOn(0));
        m_tools->setStyleSheet(style.sheet());
        // Gives the event loop a moment to lay the container out again under the new sheet before
        // anything is measured.
        QTest::qWait(50);
        for (const QString &text : {QString("Apply"), QString("OK"), QString("Cancel")}) {
            QToolButton *b = button(text);
            // The sheet's button height applies, as on every page; the width
            // stays.
            QCOMPARE(b->width(), 80);
            QVERIFY(b->height() <= 35);
            QVERIFY(b->isVisible());
            // Makes sure that the sheet's font is in place, or the text would be measured in
            // another one.
            b->ensurePolished();
            QVERIFY2(b->fontMetrics().horizontalAdvance(text) <= b->width(), qPrintable(text));
        }
        const QRect bar = m_tools->tabView()->tabBar()->geometry();
        // tabRect() counts from the tab bar's corner while geometry() counts from the tab
        // widget's, so the rectangle is moved first. A tab that did not fit would stick out of the
        // bar.
        for (int i = 0; i < 3; ++i)
            QVERIFY(bar.contains(m_tools->tabView()->tabBar()->tabRect(i).translated(bar.topLeft())));
    }
};

ZORVIK_TEST(tst_CToolManagerConfig)

} // namespace tst_ctoolmanagerconfig_cpp
#include "tst_ctoolmanagerconfig.moc"
