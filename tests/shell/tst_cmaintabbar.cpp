/*
 * Exercises the main window's tab bar in bare windows, with a simulated client library and a
 * temporary program folder behind it. Tabs are followed from adding through hiding, closing and
 * dragging, and then come the controls that depend on settings, the skin change with its restart
 * and the closing sequence. Menus, drags and calls into the pages go through replaceable runners
 * and hooks; message boxes and the About dialog really open and are handled by timers set
 * beforehand. The runners and hooks are static, so cleanup() clears them together with the
 * windows. init() removes the ini, version and skin files, and a test that needs them writes its
 * own before it builds a bar.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "core/cappversioninfo.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "core/testseam.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "shell/cdesktopinfotipwidget.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/maintabbar.h"

#include <QDesktopServices>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_cmaintabbar_cpp {

// Receives the URLs the bar hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot at run time by the name "open" given in setUrlHandler(), so
    // the name and the QUrl parameter have to stay as they are.
    void open(const QUrl &url) { urls.append(url); }
};

class tst_CMainTabBar : public QObject
{
    Q_OBJECT

    static constexpr int kTabW = 100; // "GUI/MainTabBarFunctionButtonSize" at scale 1

    std::unique_ptr<QTemporaryDir> m_dir;
    // Each window owns its bar as a child. Clearing the list in cleanup() destroys both, so a
    // pointer from makeBar() is good until the test ends.
    std::vector<std::unique_ptr<QWidget>> m_windows;

    QString programDir() const { return m_dir->path(); }

    // Creates missing folders on the way. Opening with WriteOnly truncates, so a second call for
    // the same path replaces the content.
    void writeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = programDir() + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // A window with a bar across its top leaving `freeWidth` for tabs.
    CMainTabBar *makeBar(int freeWidth = 1000)
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        auto *bar = new CMainTabBar(window.get());
        // unUserItemLength() is the width that is not available to tabs, so freeWidth is added on
        // top of it. With 250 free and tabs 100 wide, three tabs still stand although they need
        // 300, because the last one may overhang.
        bar->setGeometry(0, 0, bar->unUserItemLength() + freeWidth, 80);
        window->setGeometry(50, 50, bar->width(), 300);
        window->show();
        m_windows.push_back(std::move(window));
        return bar;
    }

    // Home plus closable tabs with the given ids, added in order.
    static void addTabs(CMainTabBar *bar, const QList<int> &ids)
    {
        // Home has id 0, cannot be closed and stays leftmost, while each new closable tab goes
        // directly to its right. Adding 10 and then 11 therefore shows 0, 11, 10. The tab added
        // last is the current one.
        bar->addTab("Home", QIcon(), false, nullptr, 0);
        for (int id : ids)
            bar->addTab(QString("Page %1").arg(id), QIcon(), true, nullptr, id);
    }

    static QList<int> ids(const QList<CMainTab *> &tabs)
    {
        QList<int> out;
        for (CMainTab *tab : tabs)
            out.append(tab->tabInfo().index);
        return out;
    }

    static QMimeData *tabMime()
    {
        auto *mime = new QMimeData;
        mime->setData(MainTabBar::kTabMimeType, MainTabBar::kTabMimeBytes);
        return mime;
    }

    // Presses a button of the message box that opens next, once its own
    // event loop runs.
    static void answerNextBox(int button)
    {
        // Has to be called before the box opens, because opening it blocks the caller; the timer
        // then fires inside the box's own loop. The button is looked up by its number, and a
        // visible box without that button is passed over.
        QTimer::singleShot(0, qApp, [button] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<CMessageBox *>(w);
                if (box && box->isVisible() && box->buttons().value(button)) {
                    box->buttons().value(button)->click();
                    return;
                }
            }
            QFAIL("no message box to answer");
        });
    }
    // Rejects the message boxes still on screen, so that one nobody answered cannot keep its
    // nested loop running. The guard timer in choosingAnotherSkin() depends on this.
    static void closeBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<CMessageBox *>(w); box && box->isVisible())
                box->reject();
        }
    }

    // After a QCoreApplication::exit() the thread refuses to run event loops
    // until an application loop has run once.
    static void clearPendingQuit()
    {
        // Queued before exec(), since otherwise nothing would end the loop that starts on the next
        // line.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The program folder, the simulator's data folder and the log database all point into the
        // temporary folder before the first CGlobalLogic instance is made, so the library starts
        // there and not in a real installation.
        CMainIni::setProgramDirOverride(programDir());
        KestrinSim_SetDataFolder(QFile::encodeName(programDir() + "/data").constData());
        CSqlLogManager::setDatabaseFolderForTest(programDir());
        CGlobalLogic::Instance();
        // The empty password is enough for admin on a fresh user list, and 1 means success. This
        // login is also why the skin test looks for its files under data/users/admin.
        QCOMPARE(Kestrin_Client_UserLogin("admin", "", 0, nullptr), 1);
    }
    void cleanupTestCase()
    {
        // The instances go before the overrides are lifted, so whatever they do while being
        // destroyed still happens in the temporary folder.
        CAppVersionInfo::Uninstance();
        CModelManager::Uninstance();
        CGlobalLogic::Uninstance();
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride({});
        KestrinSim_Reset();
    }
    void init()
    {
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(programDir());
        // Fixes the screen size that the metrics work from, so the pixel sizes compared in the
        // tests do not depend on the machine they run on.
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
        // Files from an earlier test would change the controls a bar shows, so each test begins
        // without them.
        QFile::remove(programDir() + "/config.ini");
        QFile::remove(programDir() + "/version.txt");
        QDir(programDir() + "/skin").removeRecursively();
    }
    void cleanup()
    {
        m_windows.clear();
        // The runners and hooks hold lambdas that refer to locals of the test that has just ended,
        // so none may be left in place for the next one.
        MainTabBar::setMenuRunner({});
        MainTabBar::setDragRunner({});
        MainTabBar::setPageHooks({});
        CAppVersionInfo::Uninstance();
        CMainIni::setProgramDirOverride(programDir());
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    // --- names ------------------------------------------------------------------------

    void wrapTabName_data()
    {
        // The rows pin down the rule: from 15 characters on, a name is broken once, before a
        // space, and that space stays at the head of the second line. A space at position 3 is
        // passed over, while 5, 6 or 8 will do. So "abc defg hijklm" breaks at 8, and "Device
        // Manager" with 14 characters stays whole.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("15 characters, space at 6") << "Record Settings" << "Record\n Settings";
        QTest::newRow("only space at 3") << "abc defghijklmn" << "abc defghijklmn";
        QTest::newRow("spaces at 3 and 8") << "abc defg hijklm" << "abc defg\n hijklm";
        QTest::newRow("14 characters") << "Device Manager" << "Device Manager";
        QTest::newRow("first break only") << "Batch Upgrade Of Devices" << "Batch\n Upgrade Of Devices";
        QTest::newRow("no space at all") << "abcdefghijklmnopq" << "abcdefghijklmnopq";
    }
    void wrapTabName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        CMainTabBar *bar = makeBar();
        const int id = bar->addTab(name, QIcon(), true, nullptr, 8);
        CMainTab *tab = bar->tab(id);
        QCOMPARE(tab->button()->text(), shown);
        QCOMPARE(tab->tabInfo().name, shown);
        // A name on two lines takes more height, so the icon goes down from 40 to 35 pixels.
        const int icon = shown == name ? 40 : 35;
        QCOMPARE(tab->button()->iconSize(), QSize(icon, icon));
    }

    // --- adding, choosing, closing -------------------------------------------------

    void addTabReselectsAnExistingId()
    {
        CMainTabBar *bar = makeBar();
        addTabs(bar, {6, 7});
        QCOMPARE(bar->tabCount(), 3);
        QVERIFY(bar->tab(7)->button()->isChecked());
        // An id that is already there yields no second tab: the call makes that tab current and
        // returns its id. The count stays 3 and the order is not touched, as the check at the end
        // shows.
        QCOMPARE(bar->addTab("Again", QIcon(), true, nullptr, 6), 6);
        QCOMPARE(bar->tabCount(), 3);
        QVERIFY(bar->tab(6)->button()->isChecked());
        QVERIFY(!bar->tab(7)->button()->isChecked());
        // Newest closable tab right of Home.
        QCOMPARE(ids(bar->shownTabs()), (QList<int>{0, 7, 6}));
    }

    void automaticIdsCount()
    {
        // Without an id the bar counts up from 0 by itself. The explicit 9 does not move that
        // counter, so the next automatic id is 2 and not 10.
        CMainTabBar *bar = makeBar();
        QCOMPARE(bar->addTab("a"), 0);
        QCOMPARE(bar->addTab("b", QIcon(), true), 1);
        QCOMPARE(bar->addTab("c", QIcon(), true, nullptr, 9), 9);
        QCOMPARE(bar->addTab("d", QIcon(), true), 2);
    }

    void clickingAFaceSelectsItsFunction()
    {
        CMainTabBar *bar = makeBar();
        addTabs(bar, {6, 7});
        // Tab 7 was added last and is current, so the click on 6 is a real change.
        QSignalSpy spy(bar, &CMainTabBar::selectedFunction);
        QTest::mouseClick(bar->tab(6)->button(), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 6);
        QVERIFY(bar->tab(6)->button()->isChecked());
    }

    void noRoomHidesTheOldestClosableTab()
    {
        // Home, 10 and 11 need 300 pixels and stand in 250, as the last may overhang. A fourth tab
        // would begin at 300, outside the room, so the oldest closable one, 10, goes to the hidden
        // list. Home is left alone, though it is older.
        CMainTabBar *bar = makeBar(250);
        addTabs(bar, {10, 11});
        QVERIFY(bar->hiddenTabs().isEmpty());
        QVERIFY(bar->moreButton()->isHidden());

        bar->addTab("Page 12", QIcon(), true, nullptr, 12);
        QCOMPARE(ids(bar->shownTabs()), (QList<int>{0, 12, 11}));
        QCOMPARE(ids(bar->hiddenTabs()), (QList<int>{10}));
        QVERIFY(bar->tab(10)->isHidden());
        QVERIFY(!bar->moreButton()->isHidden());
    }

    void closingATabBringsBackTheLastHidden()
    {
        CMainTabBar *bar = makeBar(250);
        // Leaves 0, 12 and 11 on show and 10 hidden, the state the checks below start from.
        addTabs(bar, {10, 11, 12});
        QSignalSpy selected(bar, &CMainTabBar::selectedFunction);
        QList<int> reset;
        MainTabBar::setPageHooks({.resetFuncWidget = [&](int id) { reset.append(id); }});

        // The close button shows while the pointer is over the tab.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(bar->tab(12), &enter);
        QVERIFY(bar->tab(12)->closeButton()->isVisible());
        QTest::mouseClick(bar->tab(12)->closeButton(), Qt::LeftButton);

        QVERIFY(!bar->hasTab(12));
        // Closing by the button also tells the page hook which page to reset.
        QCOMPARE(reset, QList<int>{12});
        // With 12 gone there is room again, and 10 returns at the right end, behind 11.
        QCOMPARE(ids(bar->shownTabs()), (QList<int>{0, 11, 10}));
        QVERIFY(bar->hiddenTabs().isEmpty());
        QVERIFY(!bar->tab(10)->isHidden());
        QVERIFY(bar->moreButton()->isHidden());
        // The first shown tab becomes current.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 0);
        QVERIFY(bar->tab(0)->button()->isChecked());
    }

    void closingAHiddenTabNeverShowsItAgain()
    {
        CMainTabBar *bar = makeBar(250);
        // Four closable tabs leave 0, 13 and 12 on show, with 10 and 11 hidden in the order they
        // went. Closing 13 later brings back the last of them, 11.
        addTabs(bar, {10, 11, 12, 13});
        QCOMPARE(ids(bar->hiddenTabs()), (QList<int>{10, 11}));
        bar->closeTab(10, false);
        QCOMPARE(ids(bar->hiddenTabs()), (QList<int>{11}));
        bar->closeTab(13, false);
        QCOMPARE(ids(bar->shownTabs()), (QList<int>{0, 12, 11}));
        QVERIFY(bar->tab(11)->isVisible());
        QVERIFY(!bar->hasTab(10));
        // Looks at the widgets themselves and not at the bar's lists. A closed tab may exist until
        // it is deleted, but it must not be on view.
        for (CMainTab *tab : bar->findChildren<CMainTab *>())
            QVERIFY(tab->isHidden() || bar->hasTab(tab->tabInfo().index));
    }

    void choosingAHiddenTabSwapsItWithTheLastShown()
    {
        CMainTabBar *bar = makeBar(250);
        addTabs(bar, {10, 11, 12});
        QStringList offered;
        // Takes the place of the popup: it notes the texts on offer and triggers the first entry
        // by hand, since no real menu is there to do it.
        MainTabBar::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions())
                offered.append(action->text());
            QAction *pick = menu->actions().value(0);
            if (pick)
                pick->trigger();
            return pick;
        });
        QSignalSpy selected(bar, &CMainTabBar::selectedFunction);

        QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
        QCOMPARE(offered, QStringList{"Page 10"});
        // The chosen tab takes the last shown place, which 11 held, and 11 goes to the hidden list
        // in exchange. Tab 12 keeps its position.
        QCOMPARE(ids(bar->shownTabs()), (QList<int>{0, 10, 12}));
        QCOMPARE(ids(bar->hiddenTabs()), (QList<int>{11}));
        QVERIFY(bar->tab(10)->button()->isChecked());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 10);
    }

    void resizingHidesAndShowsTabs()
    {
        CMainTabBar *bar = makeBar(1000);
        addTabs(bar, {10, 11, 12});
        bar->resize(bar->unUserItemLength() + 250, bar->height());
        // Hidden down to 200, then one shown again: the last may overhang.
        QCOMPARE(ids(bar->shownTabs()), (QList<int>{0, 12, 11}));
        QCOMPARE(ids(bar->hiddenTabs()), (QList<int>{10}));
        QVERIFY(!bar->moreButton()->isHidden());

        // Four tabs need 400 of the 1000 pixels, so the hidden one comes back and the button for
        // hidden tabs goes away.
        bar->resize(bar->unUserItemLength() + 1000, bar->height());
        QVERIFY(bar->hiddenTabs().isEmpty());
        QCOMPARE(bar->shownTabs().size(), 4);
        QVERIFY(bar->moreButton()->isHidden());
    }

    void closeTabStopsTheVideoOfItsPage_data()
    {
        // In the live rows, page n has the id n + 1 and its windows begin at (n - 1) * 64. Id 5 is
        // page 4 and starts at 3 * 64 = 192.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("firstWindow"); // -1: no close-all
        QTest::addColumn<bool>("stopsPlayback");
        QTest::newRow("live page 1") << 2 << 0 << false;
        QTest::newRow("live page 4") << 5 << 192 << false;
        QTest::newRow("playback") << 7 << -1 << true;
        QTest::newRow("device manager") << 6 << -1 << false;
    }
    void closeTabStopsTheVideoOfItsPage()
    {
        QFETCH(int, id);
        QFETCH(int, firstWindow);
        QFETCH(bool, stopsPlayback);
        // Any value will do that the library does not return from this call by itself.
        constexpr int kMarker = 4242;
        CMainTabBar *bar = makeBar();
        addTabs(bar, {id});
        QueuedSpy closeAll(CGlobalLogic::Instance(), &CGlobalLogic::closeAllVideoByClose);
        // A forced result is used up by the next call: still there afterwards
        // means the library was not asked.
        KestrinSim_ForceResult("StopAllPlayback", kMarker, 1);

        bar->closeTab(id, false);

        // If closeTab() stopped the playback, its call used up the marker and this one returns
        // something else. If it did not, the marker comes back here and asked is false.
        const bool asked = Kestrin_Client_StopAllPlayback() != kMarker;
        // A repeat count of 0 makes sure that no forced result is waiting for a later test.
        KestrinSim_ForceResult("StopAllPlayback", 0, 0);
        QCOMPARE(asked, stopsPlayback);
        QCOMPARE(closeAll.size(), firstWindow >= 0 ? 1 : 0);
        if (firstWindow >= 0)
            QCOMPARE(closeAll.at(0).at(0).toInt(), firstWindow);
    }

    void closingTheLastTabEmptiesTheBar()
    {
        CMainTabBar *bar = makeBar();
        bar->addTab("Page", QIcon(), true, nullptr, 6);
        QSignalSpy empty(bar, &CMainTabBar::tabIsEmpty);
        // An id the bar does not hold is ignored: no tab goes and nothing is reported.
        bar->closeTab(99, true);
        QCOMPARE(empty.size(), 0);
        bar->closeTab(6, true);
        QCOMPARE(empty.size(), 1);
        QCOMPARE(bar->tabCount(), 0);
    }

    void dropedTabSelects()
    {
        CMainTabBar *bar = makeBar();
        addTabs(bar, {6, 7});
        QSignalSpy selected(bar, &CMainTabBar::selectedFunction);
        // Choosing a tab this way has the same effect as a click on its face: it becomes current
        // and its function is announced once.
        QVERIFY(bar->dropedTab(6));
        QVERIFY(bar->tab(6)->button()->isChecked());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 6);
    }

    // --- drag and drop ------------------------------------------------------------------

    void answerDrop_data()
    {
        // The action tells the source what became of its tab: TargetMoveAction if another bar
        // adopted it, LinkAction if it came back to its own bar, CopyAction if there is no source
        // object to judge by. A second format or an id entry marks data of another kind, which is
        // refused although "Type" is present.
        QTest::addColumn<QString>("source"); // "other tab", "own tab", "none", "widget", "bar"
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("withId");
        QTest::addColumn<int>("action"); // -1: not accepted
        const QStringList tab{"Type"};
        QTest::newRow("tab of another bar") << "other tab" << tab << false << int(Qt::TargetMoveAction);
        QTest::newRow("tab of this bar") << "own tab" << tab << false << int(Qt::LinkAction);
        QTest::newRow("no source") << "none" << tab << false << int(Qt::CopyAction);
        QTest::newRow("source not a tab") << "widget" << tab << false << -1;
        QTest::newRow("from the bar itself") << "bar" << tab << false << -1;
        QTest::newRow("with an id entry") << "other tab" << tab << true << -1;
        QTest::newRow("device tree") << "other tab" << QStringList{"Type", "application/x-qabstractitemmodeldatalist"}
                                     << false << -1;
        QTest::newRow("record list") << "none" << QStringList{"Type", "recordChannel_id"} << false << -1;
        QTest::newRow("video window") << "none" << QStringList{"Type", "realplayChannel_id"} << false << -1;
        QTest::newRow("exchange") << "none" << QStringList{"Type", "exchangeChannel_id"} << false << -1;
        QTest::newRow("plain text") << "none" << QStringList{"text/plain"} << false << -1;
    }
    void answerDrop()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, formats);
        QFETCH(bool, withId);
        QFETCH(int, action);
        CMainTabBar *bar = makeBar();
        addTabs(bar, {6});
        CMainTabBar *other = makeBar();
        other->addTab("Playback", QIcon(), true, nullptr, 7);
        QWidget stranger;

        QObject *from = nullptr;
        if (source == "other tab")
            from = other->tab(7);
        else if (source == "own tab")
            from = bar->tab(6);
        else if (source == "widget")
            from = &stranger;
        else if (source == "bar")
            from = bar;

        QMimeData mime;
        // The same bytes go under each format, so the rows differ only in formats, id entry and
        // source.
        for (const QString &format : formats)
            mime.setData(format, MainTabBar::kTabMimeBytes);
        if (withId)
            mime.setData("id", "3");

        QSignalSpy dropped(bar, &CMainTabBar::dropWidget);
        const auto answer = bar->answerDrop(&mime, from, Qt::CopyAction);
        // An empty answer means refusal and is written as -1, which none of the expected actions
        // equals.
        QCOMPARE(answer ? int(*answer) : -1, action);

        // Only an adoption changes the bar: it remembers the source tab and sends dropWidget with
        // that tab's data. The second argument is 1 here, while a tab pulled off its bar sends 0,
        // as dragResult() checks.
        const bool adopted = action == int(Qt::TargetMoveAction);
        QCOMPARE(dropped.size(), adopted ? 1 : 0);
        QCOMPARE(bar->isDropOnMine(), adopted);
        if (adopted) {
            QCOMPARE(bar->dropSource(), other->tab(7));
            const auto info = dropped.at(0).at(0).value<sTabInfo>();
            QCOMPARE(info.index, 7);
            QCOMPARE(info.name, QString("Playback"));
            QCOMPARE(dropped.at(0).at(1).toInt(), 1);
        }
    }

    void dropEventAnswersThroughTheEvent_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("tab") << "Type" << true;
        QTest::newRow("device tree") << "application/x-qabstractitemmodeldatalist" << false;
    }
    void dropEventAnswersThroughTheEvent()
    {
        QFETCH(QString, format);
        QFETCH(bool, accepted);
        // The application hands drops only to the target of a running drag.
        struct DropBar : CMainTabBar
        {
            using CMainTabBar::CMainTabBar;
            using CMainTabBar::dropEvent;
        };
        // Built by hand, because the test needs the subclass that makes the protected dropEvent()
        // callable.
        QWidget window;
        DropBar bar(&window);
        QMimeData mime;
        mime.setData(format, MainTabBar::kTabMimeBytes);
        // No drag is running, so the event has no source. The accepted row therefore ends with
        // CopyAction, as the row without a source does in answerDrop().
        QDropEvent event(QPointF(300, 40), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Starts out refused, so an accepted event can only be the handler's doing.
        event.setAccepted(false);
        bar.dropEvent(&event);
        QCOMPARE(event.isAccepted(), accepted);
        if (accepted)
            QCOMPARE(event.dropAction(), Qt::CopyAction);
    }

    void dragResult_data()
    {
        // IgnoreAction and MoveAction both mean that no bar kept the tab, so it is detached. The
        // other three leave it where it is.
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("detached");
        QTest::newRow("dropped where nothing took it") << int(Qt::IgnoreAction) << true;
        QTest::newRow("plain move") << int(Qt::MoveAction) << true;
        QTest::newRow("back on its own bar") << int(Qt::LinkAction) << false;
        QTest::newRow("taken by another bar") << int(Qt::TargetMoveAction) << false;
        QTest::newRow("copy") << int(Qt::CopyAction) << false;
    }
    void dragResult()
    {
        QFETCH(int, result);
        QFETCH(bool, detached);
        CMainTabBar *bar = makeBar();
        addTabs(bar, {7});
        QList<int> reset;
        MainTabBar::setPageHooks({.resetFuncWidget = [&](int id) { reset.append(id); }});
        QSignalSpy dropped(bar, &CMainTabBar::dropWidget);

        bar->tab(7)->finishDrag(Qt::DropAction(result));

        QCOMPARE(bar->hasTab(7), !detached);
        QCOMPARE(dropped.size(), detached ? 1 : 0);
        // Detaching resets the page through the hook and sends dropWidget with 0; a tab that stays
        // causes neither.
        QCOMPARE(reset, detached ? QList<int>{7} : QList<int>{});
        if (detached) {
            QCOMPARE(dropped.at(0).at(0).value<sTabInfo>().index, 7);
            QCOMPARE(dropped.at(0).at(1).toInt(), 0);
        }
    }

    // The whole drag, pointer to drop: the runner stands in for the platform
    // and drops where the row says.
    void draggingATab_data()
    {
        // platformResult is what the finished drag reports to the source, and it need not match
        // the target's answer. A plain move alone would detach the tab, as in dragResult(), but in
        // the second row the other bar has already adopted it, so the source bar must not detach
        // it again.
        QTest::addColumn<QString>("target"); // "other bar", "own bar", "desktop"
        QTest::addColumn<int>("platformResult");
        QTest::addColumn<bool>("detached");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("onto another bar") << "other bar" << int(Qt::TargetMoveAction) << false << true;
        // Some platforms turn the target's answer into a plain move.
        QTest::newRow("onto another bar, reported as move") << "other bar" << int(Qt::MoveAction) << false << true;
        QTest::newRow("back onto its own bar") << "own bar" << int(Qt::LinkAction) << false << false;
        QTest::newRow("onto the desktop") << "desktop" << int(Qt::IgnoreAction) << true << false;
    }
    void draggingATab()
    {
        QFETCH(QString, target);
        QFETCH(int, platformResult);
        QFETCH(bool, detached);
        QFETCH(bool, adopted);
        CMainTabBar *bar = makeBar();
        QWidget page;
        page.resize(640, 360);
        bar->addTab("Home", QIcon(), false, nullptr, 0);
        bar->addTab("Playback", QIcon(), true, &page, 7);
        CMainTabBar *other = makeBar();
        other->addTab("Home", QIcon(), false, nullptr, 0);

        QByteArray carried;
        QSize picture;
        // Runs inside the mouse move below, where the platform's drag loop would otherwise run. It
        // notes what the drag carries and hands the drop to the target bar itself; for the desktop
        // nobody is asked.
        MainTabBar::setDragRunner([&](QDrag *drag) {
            carried = drag->mimeData()->data(MainTabBar::kTabMimeType);
            picture = drag->pixmap().size();
            if (target != "desktop")
                (target == "other bar" ? other : bar)->answerDrop(drag->mimeData(), drag->source(), Qt::MoveAction);
            return Qt::DropAction(platformResult);
        });
        QSignalSpy sourceDrops(bar, &CMainTabBar::dropWidget);
        QSignalSpy targetDrops(other, &CMainTabBar::dropWidget);

        QToolButton *face = bar->tab(7)->button();
        QTest::mousePress(face, Qt::LeftButton, {}, QPoint(10, 10));
        // Lies 30 pixels right of and below the press, with the left button held, which is far
        // enough to start a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), face->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(face, &move);

        QCOMPARE(carried, QByteArray("123456"));
        // The page of 640 x 360 serves as the drag picture, here at half its size with its
        // proportions kept.
        QCOMPARE(picture, QSize(320, 180));
        // During a real drag the platform takes the release, so the face has to give up its
        // pressed state without one.
        QVERIFY(!face->isDown());
        QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(bar->hasTab(7), !detached);
        QCOMPARE(sourceDrops.size(), detached ? 1 : 0);
        QCOMPARE(targetDrops.size(), adopted ? 1 : 0);
        // The adopting bar sends 1, the same value that answerDrop() checks for a direct drop.
        if (adopted)
            QCOMPARE(targetDrops.at(0).at(1).toInt(), 1);
    }

    void onlyTheCurrentClosableTabDrags_data()
    {
        QTest::addColumn<bool>("closable");
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("drags");
        // Taken from the application because the start distance is a desktop setting. With a
        // setting of 10 the rows use 15, which drags, and 9, which does not.
        const int far = QApplication::startDragDistance() + 5;
        QTest::newRow("current closable") << true << true << far << true;
        QTest::newRow("not current") << true << false << far << false;
        QTest::newRow("not closable") << false << true << far << false;
        QTest::newRow("too short") << true << true << QApplication::startDragDistance() - 1 << false;
    }
    void onlyTheCurrentClosableTabDrags()
    {
        QFETCH(bool, closable);
        QFETCH(bool, current);
        QFETCH(int, distance);
        QFETCH(bool, drags);
        CMainTabBar *bar = makeBar();
        QPixmap face(64, 64);
        face.fill(Qt::red);
        bar->addTab("Page", QIcon(face), closable, nullptr, 7);
        // Adding this tab makes it current, so tab 7 is current only in the rows that choose it
        // again afterwards.
        bar->addTab("Other", QIcon(), true, nullptr, 8);
        if (current)
            bar->setCurrentIndex(7);
        QSize picture;
        int runs = 0;
        MainTabBar::setDragRunner([&](QDrag *drag) {
            ++runs;
            picture = drag->pixmap().size();
            // LinkAction leaves the tab on its bar, so the button is still there for the release
            // below.
            return Qt::LinkAction;
        });
        QToolButton *button = bar->tab(7)->button();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        const QPointF to(5 + distance, 5);
        QMouseEvent move(QEvent::MouseMove, to, button->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(button, &move);
        QTest::mouseRelease(button, Qt::LeftButton, {}, to.toPoint());
        QCOMPARE(runs, drags ? 1 : 0);
        if (drags) // no page: the face's icon stands in
            QCOMPARE(picture, QSize(50, 50));
    }

    // --- controls ------------------------------------------------------------------------

    void controlsFollowTheSettings_data()
    {
        // The rows show what each control depends on: help needs the Chinese interface and must
        // not be switched off, about needs a version file, and the skin button and alarm tip are
        // there unless their settings turn them off.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("versionFile");
        QTest::addColumn<bool>("skin");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("about");
        QTest::addColumn<bool>("alarmTip");
        QTest::newRow("defaults") << QByteArray("[Local]\nlanguage=English\n") << true << true << false << true << true;
        QTest::newRow("Chinese interface") << QByteArray("[Local]\nlanguage=SimpChinese\n") << true << true << true
                                           << true << true;
        QTest::newRow("Chinese, help off")
            << QByteArray("[Local]\nlanguage=SimpChinese\n[GUI]\nShowZorvikHelp=false\n") << true << true << false
            << true << true;
        QTest::newRow("no version file") << QByteArray() << false << true << false << false << true;
        QTest::newRow("no skin, no alarm tips")
            << QByteArray("[Gui]\nshowtheme=false\n[AlarmGlobal]\nshowAlarmTips=false\n") << true << false << false
            << true << false;
    }
    void controlsFollowTheSettings()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, versionFile);
        QFETCH(bool, skin);
        QFETCH(bool, help);
        QFETCH(bool, about);
        QFETCH(bool, alarmTip);
        writeFile("config.ini", config);
        if (versionFile)
            writeFile("version.txt", "[info]\nappname=Zorvik\nversion=V1.20.1.0.1\n");
        // Built only after the files are written, so that it finds the row's settings.
        CMainTabBar *bar = makeBar();

        QCOMPARE(bar->objectName(), QString("MainTabBar"));
        QCOMPARE(bar->skinButton()->isVisible(), skin);
        QCOMPARE(bar->aboutButton()->isVisible(), about);
        // The help button is created only when wanted, so a missing one shows as null. The other
        // buttons exist in each row and are merely hidden.
        QCOMPARE(bar->helpButton() != nullptr, help);
        if (help) {
            QCOMPARE(bar->helpButton()->toolTip(), QString("Help"));
            QCOMPARE(bar->helpButton()->objectName(), QString("BtnSkin"));
            QVERIFY(bar->helpButton()->isVisible());
        }
        auto *tip = bar->findChild<CDesktopInfoTipWidget *>();
        QVERIFY(tip);
        QCOMPARE(tip->isVisible(), alarmTip);
        QVERIFY(!bar->updateButton()->isVisible());
        QCOMPARE(bar->minimalButton()->size(), QSize(18, 18));
    }

    // About opens over the main window wherever that stands, not at the
    // screen's corner or middle.
    void aboutOpensOverTheWindow()
    {
        writeFile("version.txt", "[info]\nappname=Zorvik\nversion=V1.20.1.0.1\n");
        CMainTabBar *bar = makeBar();
        QWidget *window = bar->window();
        // Moves the window away from where makeBar() put it and changes its height, so the dialog
        // can match its middle only by following the window.
        window->setGeometry(300, 200, window->width(), 500);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QRect seen;
        // The dialog blocks the click that opens it, so the timer is set first. It fires in the
        // dialog's own loop, notes its frame and closes it, which lets the click return.
        QTimer::singleShot(0, qApp, [&seen] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                seen = dialog->frameGeometry();
                dialog->close();
            }
        });
        QTest::mouseClick(bar->aboutButton(), Qt::LeftButton);
        // An invalid rectangle means that no modal dialog was up when the timer fired.
        QVERIFY(seen.isValid());
        // Two pixels in all are allowed, since halving odd widths and heights rounds.
        QVERIFY2((seen.center() - window->frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QString("%1,%2 against %3,%4").arg(seen.center().x()).arg(seen.center().y())
                                .arg(window->frameGeometry().center().x()).arg(window->frameGeometry().center().y())));
    }

    void alarmTipAsksForAFunction()
    {
        CMainTabBar *bar = makeBar();
        QSignalSpy selected(bar, &CMainTabBar::selectedFunction);
        auto *tip = bar->findChild<CDesktopInfoTipWidget *>();
        QVERIFY(tip);
        // Signals are public in Qt, so this one can be raised from outside without bringing about
        // an alarm. The bar has to pass the function number on unchanged.
        emit tip->showFunction(12);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 12);
    }

    void helpOpensTheDocumentWithTheDesktop()
    {
        UrlCatcher catcher;
        // The handler holds for the whole process and keeps a viewer from opening. It is taken
        // back while the catcher still exists, since later file URLs would otherwise go to a
        // destroyed object.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        CMainTabBar *bar = makeBar();
        bar->onHelp();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls.size(), 1);
        // The tests put no such document into the folder, so the address is handed over whether or
        // not the file is there.
        QCOMPARE(catcher.urls.at(0), QUrl::fromLocalFile(programDir() + "/Zorvik help document.pdf"));
    }

    void windowButtonsMaximiseAndClose()
    {
        CMainTabBar *bar = makeBar();
        QWidget *window = bar->window();
        const QRect normal = window->geometry();
        // Maximising has to remember the earlier geometry, because the click on the same button
        // restores exactly that rectangle.
        bar->setMaxWindow(true);
        QVERIFY(bar->isMaximized());
        QVERIFY(bar->maxNormalButton()->isChecked());
        // The available geometry leaves out areas such as a task bar, so it can be smaller than
        // the screen.
        QCOMPARE(window->geometry(), window->screen()->availableGeometry());
        QTest::mouseClick(bar->maxNormalButton(), Qt::LeftButton);
        QCOMPARE(window->geometry(), normal);
        QVERIFY(!bar->maxNormalButton()->isChecked());

        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    void paintsTheSkinGradient()
    {
        writeFile("config.ini", "[GUI]\ntheme=tinted\n");
        writeFile("skin/tinted/skin.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skin><Color>"
                                          "<Color name=\"#MainTitleBackBegin\" value=\"#204060\"/>"
                                          "<Color name=\"#MainTitleBackEnd\" value=\"#A0C0E0\"/>"
                                          "</Color></Skin>\n");
        // Has to follow the two files it reads and come before the bar is painted, or the colours
        // would not be the tinted ones.
        CStyleManager::loadStyles();
        CMainTabBar *bar = makeBar();
        const QImage image = bar->grab().toImage();
        // Above the layout's top margin only the bar itself paints.
        const QPoint spot(bar->findChild<QFrame *>()->width() + 30, 0);
        const QColor top = image.pixelColor(spot);
        // The outermost rows lie near the ends of the gradient but need not hit them exactly, so
        // each channel may be off by up to 5. For red, 0x20 is 32, and 27 to 37 pass.
        QVERIFY2(qAbs(top.red() - 0x20) < 6 && qAbs(top.blue() - 0x60) < 6, qPrintable(top.name()));
        const QColor bottom = image.pixelColor(spot.x(), image.height() - 1);
        QVERIFY2(qAbs(bottom.red() - 0xA0) < 6 && qAbs(bottom.blue() - 0xE0) < 6, qPrintable(bottom.name()));
    }

    // --- skins and closing --------------------------------------------------------------

    void skinMenuListsSkinFolders()
    {
        // The two folders with a number at the end are scaled variants of default and blue, and
        // they must not appear as skins of their own.
        for (const char *folder : {"default", "blue", "light", "default_1.25", "blue_2.0"})
            QDir().mkpath(programDir() + "/skin/" + folder);
        writeFile("config.ini", "[GUI]\ntheme=blue\n");
        CMainTabBar *bar = makeBar();
        // A QMap keeps its keys sorted, so the comparison below does not depend on the order of
        // the menu.
        QMap<QString, bool> offered; // text -> checked
        MainTabBar::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions())
                offered.insert(action->text(), action->isChecked());
            return nullptr;
        });
        int asked = 0;
        // A restart asks the pages what they are showing, so a count of 0 at the end means that
        // none was begun.
        MainTabBar::setPageHooks({.isRealPlayWidgetShowed = [&](int) { ++asked; return false; }});

        QTest::mouseClick(bar->skinButton(), Qt::LeftButton);
        QCOMPARE(offered.keys(), (QStringList{"blue", "default", "light"}));
        QCOMPARE(offered.value("blue"), true);
        QCOMPARE(offered.value("light"), false);

        // The current skin: no question, no restart.
        bar->onSelectSkin("blue");
        QCOMPARE(asked, 0);
    }

    void choosingAnotherSkin_data()
    {
        // The number of the button that answerNextBox() presses in the question: 0 is Yes and 1 is
        // No.
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes restarts") << 0;
        QTest::newRow("No keeps running") << 1;
    }
    void choosingAnotherSkin()
    {
        QFETCH(int, answer);
        // The test needs a real box whose answer it can choose, which that mode does not give it.
        if (TestSeam::autoAnswerModals())
            QSKIP("message boxes answer themselves in this process");
        QDir().mkpath(programDir() + "/skin/default");
        QDir().mkpath(programDir() + "/skin/light");
        writeFile("config.ini", "[GUI]\ntheme=default\n");
        const QString userDir = programDir() + "/data/users/admin";
        // With this setting the Yes row has to leave a preview.xml in the user's folder. An old
        // one is removed next, so that the file can only come from this run.
        writeFile("data/users/admin/config.ini", "[Monitor]\nResumePreview=true\n");
        QFile::remove(userDir + "/preview.xml");
        CMainTabBar *bar = makeBar();
        MainTabBar::setMenuRunner([answer](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions()) {
                if (action->text() == "light") {
                    // Queued before the action is triggered, because the trigger opens the box and
                    // does not return until it is answered.
                    answerNextBox(answer);
                    action->trigger();
                    return action;
                }
            }
            return nullptr;
        });
        int asked = 0;
        // Reports live page 1 as shown with 9 windows, and each other page as not shown, with a
        // count of -1.
        MainTabBar::setPageHooks({.isRealPlayWidgetShowed = [&](int page) { ++asked; return page == 1; },
                                  .realPreviewWndCount = [](int page) { return page == 1 ? 9 : -1; }});
        // Marks page 0 as shown, contrary to what the hook reports. A restart then visibly
        // refreshes the state, turning 0 off and 1 on, while a No leaves 0 as it was.
        CGlobalData::Instance()->SetRealWidgetShowed(0, true);

        if (answer == 0) {
            // QCoreApplication::exit() ends the running event loops of the thread with its code,
            // so this local loop can receive the restart code without the application's main loop.
            QEventLoop loop;
            // Queued so that it runs inside the loop below. Called directly, it would ask for the
            // exit before there was a loop to end.
            QTimer::singleShot(0, bar, &CMainTabBar::onSkin);
            QTimer guard; // fails the test instead of hanging it
            guard.setSingleShot(true);
            connect(&guard, &QTimer::timeout, &loop, [&] {
                // The box's nested loop has to end as well, or the outer loop could not return.
                // The code -2 then fails the comparison with the restart code.
                closeBoxes();
                loop.exit(-2);
            });
            guard.start(10'000);
            const int code = loop.exec();
            clearPendingQuit();
            QCOMPARE(code, CMainTabBar::kRestartExitCode);
        } else {
            bar->onSkin(); // the box is answered inside
        }

        // Stored before the question, whatever the answer.
        QCOMPARE(CIniFile(programDir() + "/config.ini").stringValue("GUI/theme"), QString("light"));
        if (answer == 0) {
            QVERIFY(!CGlobalData::Instance()->IsRealWingetShowed(0));
            QVERIFY(CGlobalData::Instance()->IsRealWingetShowed(1));
            QCOMPARE(CGlobalData::Instance()->GetRealWidgetPlayWndCount(1), 9);
            QVERIFY(QFile::exists(userDir + "/preview.xml"));
        } else {
            QCOMPARE(asked, 0);
            QVERIFY(CGlobalData::Instance()->IsRealWingetShowed(0));
            QVERIFY(!QFile::exists(userDir + "/preview.xml"));
        }
        // init() does not reset CGlobalData, so both flags are taken back here for the tests that
        // follow.
        CGlobalData::Instance()->SetRealWidgetShowed(0, false);
        CGlobalData::Instance()->SetRealWidgetShowed(1, false);
    }

    void closeSequence_data()
    {
        // Type 0 closes the pages of a sub window and leaves recordings running. Type 2 also stops
        // them and closes the alarm frame and the sub windows, while 1 and unknown values do
        // nothing.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("stopsRecording");
        QTest::newRow("sub window") << 0 << true << false;
        QTest::newRow("declined") << 1 << false << false;
        QTest::newRow("confirmed") << 2 << true << true;
        QTest::newRow("unknown") << 3 << false << false;
    }
    void closeSequence()
    {
        QFETCH(int, type);
        QFETCH(bool, runs);
        QFETCH(bool, stopsRecording);
        constexpr int kMarker = 4343;
        CMainTabBar *bar = makeBar();
        // Tabs 0, 2, 7 and 6 are on the bar, and 6 is closed next without a reset. That leaves 0,
        // 2 and 7 as the pages the sequence has to reset.
        addTabs(bar, {2, 7, 6});
        // Its page went to another window, which keeps it as it is.
        bar->closeTab(6, false);
        QList<int> reset;
        int alarmFrames = 0;
        int subWindows = 0;
        MainTabBar::setPageHooks({.resetFuncWidget = [&](int id) { reset.append(id); },
                                  .closeAlarmPreviewFrame = [&] { ++alarmFrames; },
                                  .closeAllSubZorvikMainWidget = [&] { ++subWindows; }});
        // The same marker method as in closeTabStopsTheVideoOfItsPage(): the marker is still there
        // afterwards only if the sequence did not stop the recordings.
        KestrinSim_ForceResult("StopAllRecord", kMarker, 1);

        bar->onCloseZorvikMainWidget(type);

        const bool stopped = Kestrin_Client_StopAllRecord() != kMarker;
        KestrinSim_ForceResult("StopAllRecord", 0, 0);
        QCOMPARE(stopped, stopsRecording);
        // The order in which the pages are reset does not matter here, so the ids are sorted
        // before they are compared.
        std::sort(reset.begin(), reset.end());
        QCOMPARE(reset, runs ? (QList<int>{0, 2, 7}) : QList<int>{});
        QCOMPARE(alarmFrames, stopsRecording ? 1 : 0);
        QCOMPARE(subWindows, stopsRecording ? 1 : 0);
        // The bar hides itself exactly when the sequence ran.
        QCOMPARE(bar->isVisible(), !runs);
        // The window itself closes in its own handler, not here.
        QVERIFY(bar->window()->isVisible());
    }
};

ZORVIK_TEST(tst_CMainTabBar)

} // namespace tst_cmaintabbar_cpp
#include "tst_cmaintabbar.moc"
