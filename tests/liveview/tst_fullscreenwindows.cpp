// The live grid at full screen as the operator meets it under a real X
// server, bare and under a window manager: the title strips read as they do
// in the page, every window a pane's buttons and its menu open stands above
// the full-screen window and has the keyboard, Escape leads out one step at
// a time, and a panel goes back with its pane when full screen ends.
#include "queuedspy.h"
#include "sanitized.h"
#include "shippedskin.h"
#include "simworld.h"
#include "shownwindows.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"
#include "tests/shell/xstacking.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

namespace tst_fullscreenwindows_cpp {

using namespace XStacking;

namespace {
constexpr const char *kIpc = "10.0.0.20";

// The key as the operator presses it: through the X server, to whichever
// window has the keyboard there.
void pressEscape()
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
}

// Where a window lies from the top of the X stacking order, -1 when nowhere.
int stackAt(QWidget *window)
{
    return stackPosition(rootWindowsTopFirst(), window->winId());
}

QString describe(QWidget *w)
{
    if (!w)
        return QStringLiteral("none");
    const QString title = w->windowTitle();
    return QString::fromLatin1(w->metaObject()->className()) + (title.isEmpty() ? QString() : QLatin1Char(' ') + title);
}
} // namespace

class tst_FullScreenWindows : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QWidget> m_main;
    CRealPlayWidget *m_page = nullptr;
    long m_camera = 0;

    CDisplayWidget *grid() const { return m_page->displayWidget(); }
    CVideoWnd *panes() const { return grid()->videoWindow(); }
    QWidget *fullScreenWindow() const { return panes()->window(); }
    CVideoWidget *pane(int index) const { return panes()->GetVideoWidget(panes()->GetHWND(index)); }

    QToolButton *paneButton(const char *name) const
    {
        return pane(0)->titleWidget()->findChild<QToolButton *>(QLatin1String(name));
    }

    // The main window with the Monitor page, in a theme, pane 0 playing.
    bool openPage(const QString &theme)
    {
        if (ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty())
            return false;
        m_main = std::make_unique<QWidget>();
        m_main->setObjectName(QStringLiteral("MainWindow"));
        m_main->setWindowTitle(QStringLiteral("Zorvik"));
        auto *layout = new QVBoxLayout(m_main.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new CRealPlayWidget(m_main.get(), 0);
        layout->addWidget(m_page);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        m_main->setGeometry(screen.adjusted(40, 40, -120, -80));
        m_main->show();
        if (!QTest::qWaitForWindowExposed(m_main.get(), kWaitMs))
            return false;
        m_page->SetActiveWndNo(0);
        QueuedSpy shown(CGlobalLogic::Instance(), &CGlobalLogic::showVideoRsp);
        if (CGlobalLogic::Instance()->startRealPlay(m_camera, 0, 0, 0) <= 0)
            return false;
        return QTest::qWaitFor([this] { return pane(0)->IsPlaying() && pane(0)->titleWidget()->isVisible(); },
                               kWaitMs);
    }

    bool goFullScreen()
    {
        emit m_page->emitMaximizeWindow(true);
        if (!grid()->isFullScreen() || !QTest::qWaitForWindowExposed(fullScreenWindow(), kWaitMs))
            return false;
        // The operator sees the window and has the keyboard in it.
        return QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == fullScreenWindow()->windowHandle(); },
                               kWaitMs);
    }

    // A window shown since `before` (the program's notice and the question
    // box's shading layer aside: the box proper is the window).
    static QWidget *newWindow(const QSet<QWidget *> &before)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || before.contains(w) || w->windowType() == Qt::ToolTip
                || w->windowType() == Qt::Popup || qobject_cast<FancyMessageBox *>(w))
                continue;
            if (auto *question = qobject_cast<CMessageBox *>(w))
                return question->box()->isVisible() ? question->box() : nullptr;
            if (qobject_cast<CMessageBox *>(w->parentWidget()))
                continue;
            return w;
        }
        return nullptr;
    }

    // What the operator must see of a window opened over `below`: above it
    // in the X stacking order, with the keyboard, whole on the screen.
    static void judgeOpened(QWidget *window, QWidget *below, bool takesKeyboard, QStringList &faults)
    {
        if (!QTest::qWaitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); },
                             kWaitMs)) {
            faults << describe(window) + QStringLiteral(" never on the screen");
            return;
        }
        // A window manager carries out a raise when it gets to it.
        if (!QTest::qWaitFor([&] { return stackAt(window) >= 0 && stackAt(window) < stackAt(below); }, kWaitMs))
            faults << QStringLiteral("%1 at %2 from the top, under %3 at %4")
                          .arg(describe(window)).arg(stackAt(window)).arg(describe(below)).arg(stackAt(below));
        if (takesKeyboard
            && !QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, kWaitMs))
            faults << QStringLiteral("%1 without the keyboard (it is with %2)")
                          .arg(describe(window),
                               QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                              : QStringLiteral("nobody"));
        if (!window->screen()->geometry().contains(window->frameGeometry()))
            faults << describe(window) + QStringLiteral(" runs off the screen");
    }

    // Closes a window the operator could not close, so the test goes on.
    static void closeWindow(QWidget *window)
    {
        if (auto *question = qobject_cast<CMessageBox *>(window->parentWidget()))
            question->reject();
        else if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->hide();
    }

    // Opens a window with `open` (which may run it modally), judges it over
    // `below` and leaves it with one Escape; `afterwards` runs while it is
    // still open.  The window judged, for a look after it went.
    QPointer<QWidget> openAndLeave(const std::function<void()> &open, QWidget *below, bool takesKeyboard,
                                   QStringList &faults, const std::function<void(QWidget *)> &afterwards = {})
    {
        const QSet<QWidget *> before = ZorvikTest::shownWindows();
        QPointer<QWidget> opened;
        bool judged = false;
        // Looked for from a timer: a modal window runs its own loop, from
        // which the timer still fires.
        QTimer watch;
        watch.setInterval(30);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget *window = newWindow(before);
            if (!window || opened)
                return;
            opened = window;
            judgeOpened(window, below, takesKeyboard, faults);
            if (afterwards)
                afterwards(window);
            if (takesKeyboard) {
                pressEscape();
                if (!QTest::qWaitFor([&] { return !opened || !opened->isVisible(); }, kWaitMs)) {
                    faults << describe(window) + QStringLiteral(" not closed by Escape");
                    closeWindow(window);
                }
            }
            judged = true;
            watch.stop();
        });
        watch.start();
        open();
        if (!QTest::qWaitFor([&] { return judged; }, kWaitMs))
            faults << QStringLiteral("no window opened");
        watch.stop();
        return opened;
    }

    // Runs the pane menu's entry `text` on pane 0.
    void fromPaneMenu(const QString &text)
    {
        MainTabBar::setMenuRunner([text](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions())
                if (action->text() == text) {
                    action->trigger();
                    return action;
                }
            return nullptr;
        });
        QTest::mouseClick(pane(0)->GetWndFrame(), Qt::RightButton, {}, QPoint(20, 20));
        MainTabBar::setMenuRunner({});
    }

private slots:
    void initTestCase()
    {
        // The window stack is read by X tools in child processes, which a
        // process under the thread sanitizer cannot start once it has threads.
        if (ZorvikTest::underThreadSanitizer())
            QSKIP("reads the window stack through X tools in child processes");
        for (const char *tool : {"xwininfo", "xprop", "xdotool", "openbox"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is needed: run scripts/install-deps.sh").arg(QLatin1String(tool))));
        QVERIFY(!windowManagerRuns());
    }
    void cleanupTestCase() { useWindowManager(m_windowManager, false); }

    void init()
    {
        QVERIFY(m_world.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        // The snapshot dialog comes from the page manager, as in the program.
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        CFuncWidgetManager::Instance();
        m_camera = m_world.addDevice(0, kIpc);
        QVERIFY(m_camera > 0);
    }
    void cleanup()
    {
        MainTabBar::setMenuRunner({});
        if (m_page && grid()->isFullScreen())
            grid()->onShowFullScreen(false);
        CGlobalLogic::Instance()->stopRealPlayByWnd(0, 0);
        m_main.reset();
        m_page = nullptr;
        FancyMessageBox::Instance()->dismiss();
        CFuncWidgetManager::Uninstance();
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
    }

    // Each pane's title and buttons read on their strip at full screen as
    // they do in the page, in every theme: the strip keeps the page's colours.
    void titleStripsKeepTheirColours_data() { ZorvikTest::addThemeRows(); }
    void titleStripsKeepTheirColours()
    {
        QFETCH(QString, theme);
        useWindowManager(m_windowManager, false);
        QVERIFY(openPage(theme));
        const auto titleContrast = [this] {
            QLabel *title = pane(0)->titleLabel();
            const QPoint origin = title->mapToGlobal(QPoint(0, 0));
            const QImage shown = title->screen()
                                     ->grabWindow(0, origin.x(), origin.y(), title->width(), title->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QRect all = shown.rect();
            return PixelMeasure::textIn(shown, all, PixelMeasure::cornerBackground(shown, all)).contrast;
        };
        QTest::qWait(50);
        const double inPage = titleContrast();
        QVERIFY2(inPage >= 3.0, qPrintable(QStringLiteral("in the page: %1").arg(inPage)));
        QVERIFY(goFullScreen());
        QVERIFY(QTest::qWaitFor([this] { return pane(0)->titleWidget()->isVisible(); }, kWaitMs));
        QTest::qWait(50);
        const double atFullScreen = titleContrast();
        QVERIFY2(atFullScreen >= 3.0,
                 qPrintable(QStringLiteral("the title reads at %1:1 at full screen (%2:1 in the page)")
                                .arg(atFullScreen, 0, 'f', 2).arg(inPage, 0, 'f', 2)));
    }

    // Every window a pane's buttons and its menu open at full screen stands
    // above the full-screen window with the keyboard; Escape closes it, the
    // next Escape leaves full screen.  Bare and under a window manager.
    void windowsOverFullScreen_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("opener");
        for (bool manager : {false, true})
            for (const char *opener : {"record button", "menu local record", "menu snapshot", "colour button",
                                       "PTZ button", "PTZ panel's Set Tour",
                                       "a box over no window", "a box over the page"})
                QTest::addRow("%s, %s", manager ? "openbox" : "bare", opener) << manager << QString::fromLatin1(opener);
    }
    void windowsOverFullScreen()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, opener);
        useWindowManager(m_windowManager, windowManager);
        QVERIFY(openPage(QStringLiteral("default")));
        QVERIFY(goFullScreen());
        QWidget *full = fullScreenWindow();
        QStringList faults;
        if (opener == QLatin1String("record button")) {
            openAndLeave([this] { QTest::mouseClick(paneButton("Record_Btn"), Qt::LeftButton); }, full, true, faults);
            // Escape answers "No": the recording starts all the same.
            QVERIFY(CGlobalLogic::Instance()->isRecording(0));
        } else if (opener == QLatin1String("menu local record")) {
            openAndLeave([this] { fromPaneMenu(QStringLiteral("Local Recrod")); }, full, true, faults);
            QVERIFY(CGlobalLogic::Instance()->isRecording(0));
        } else if (opener == QLatin1String("menu snapshot")) {
            openAndLeave([this] { fromPaneMenu(QStringLiteral("Snapshot")); }, full, true, faults,
                         [this, &faults](QWidget *) {
                             // A snapshot from the menu keeps full screen.
                             if (!grid()->isFullScreen())
                                 faults << QStringLiteral("the menu's snapshot left full screen");
                         });
        } else if (opener == QLatin1String("colour button") || opener == QLatin1String("PTZ button")) {
            const char *button = opener == QLatin1String("PTZ button") ? "PTZ_Btn" : "Color_Btn";
            openAndLeave([this, button] { QTest::mouseClick(paneButton(button), Qt::LeftButton); }, full, true, faults);
        } else if (opener == QLatin1String("PTZ panel's Set Tour")) {
            QPointer<QWidget> panel =
                openAndLeave([this] { QTest::mouseClick(paneButton("PTZ_Btn"), Qt::LeftButton); }, full, false, faults);
            QVERIFY(panel);
            QToolButton *setTour = nullptr;
            for (QToolButton *b : panel->findChildren<QToolButton *>())
                if (b->toolTip() == QLatin1String("Set Tour"))
                    setTour = b;
            QVERIFY(setTour);
            openAndLeave([setTour] { QTest::mouseClick(setTour, Qt::LeftButton); }, panel, true, faults);
            // The keyboard goes back to the panel, or to the full-screen
            // window where a window manager hands it to the window below (a
            // panel is a helper window to it): the next Escape closes the
            // panel either way.
            const auto backHome = [&] {
                return QGuiApplication::focusWindow() == panel->windowHandle()
                       || QGuiApplication::focusWindow() == full->windowHandle();
            };
            QVERIFY2(QTest::qWaitFor(backHome, kWaitMs),
                     qPrintable(QStringLiteral("the keyboard went to %1 after the tour dialog")
                                    .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                                        : QStringLiteral("nobody"))));
            pressEscape();
            QVERIFY(QTest::qWaitFor([&] { return !panel->isVisible(); }, kWaitMs));
        } else if (opener == QLatin1String("a box over no window")) {
            // As the update check tells its failure, whatever shows then.
            openAndLeave(
                [] { CMessageBox::warning(nullptr, QStringLiteral("Prompt"), QStringLiteral("Update failed")); }, full,
                true, faults);
        } else if (opener == QLatin1String("a box over the page")) {
            openAndLeave([this] { CMessageBox::question(m_page, QStringLiteral("Prompt"), QStringLiteral("Go on?")); },
                         full, true, faults);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // The full-screen window has the keyboard again: Escape leaves it.
        QVERIFY(grid()->isFullScreen());
        QVERIFY2(QTest::qWaitFor([full] { return QGuiApplication::focusWindow() == full->windowHandle(); }, kWaitMs),
                 qPrintable(QStringLiteral("the keyboard is with %1, not the full-screen window")
                                .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                                    : QStringLiteral("nobody"))));
        pressEscape();
        QVERIFY(QTest::qWaitFor([this] { return !grid()->isFullScreen(); }, kWaitMs));
    }

    // With a pane's panel open, Escape closes the panel wherever the
    // keyboard is (in the panel, or back in the grid after a click on a
    // pane); the next Escape leaves full screen.
    void escapeLeadsOut_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("clickPaneFirst");
        for (bool manager : {false, true})
            for (const char *button : {"Color_Btn", "PTZ_Btn"})
                for (bool click : {false, true})
                    QTest::addRow("%s, %s%s", manager ? "openbox" : "bare", button, click ? ", then a pane" : "")
                        << manager << QString::fromLatin1(button) << click;
    }
    void escapeLeadsOut()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, button);
        QFETCH(bool, clickPaneFirst);
        useWindowManager(m_windowManager, windowManager);
        QVERIFY(openPage(QStringLiteral("default")));
        QVERIFY(goFullScreen());
        QWidget *full = fullScreenWindow();
        QTest::mouseClick(paneButton(button.toLatin1().constData()), Qt::LeftButton);
        QWidget *panel = button == QLatin1String("PTZ_Btn") ? static_cast<QWidget *>(panes()->ptzPanel())
                                                            : static_cast<QWidget *>(panes()->colorPanel());
        QVERIFY(QTest::qWaitFor([panel] { return QGuiApplication::focusWindow() == panel->windowHandle(); }, kWaitMs));
        if (clickPaneFirst) {
            clickThroughServer(full->winId(), full->mapFromGlobal(pane(1)->GetWndFrame()->mapToGlobal(QPoint(30, 30))));
            QVERIFY(QTest::qWaitFor([full] { return QGuiApplication::focusWindow() == full->windowHandle(); },
                                    kWaitMs));
        }
        pressEscape();
        QVERIFY2(QTest::qWaitFor([panel] { return !panel->isVisible(); }, kWaitMs), "Escape left the panel open");
        QVERIFY(grid()->isFullScreen());
        QVERIFY2(QTest::qWaitFor([full] { return QGuiApplication::focusWindow() == full->windowHandle(); }, kWaitMs),
                 "the full-screen window did not get the keyboard back");
        pressEscape();
        QVERIFY(QTest::qWaitFor([this] { return !grid()->isFullScreen(); }, kWaitMs));
    }

    // A panel opened at full screen goes back with its pane when full screen
    // ends (the pane's snapshot button leaves it): over the grid in the page,
    // above the main window and tied to it, not where it stood at full screen.
    void panelGoesBackWithItsPane_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("bare") << false;
        QTest::newRow("openbox") << true;
    }
    void panelGoesBackWithItsPane()
    {
        QFETCH(bool, windowManager);
        useWindowManager(m_windowManager, windowManager);
        QVERIFY(openPage(QStringLiteral("default")));
        QVERIFY(goFullScreen());
        QTest::mouseClick(paneButton("PTZ_Btn"), Qt::LeftButton);
        QWidget *panel = panes()->ptzPanel();
        QVERIFY(QTest::qWaitForWindowExposed(panel, kWaitMs));
        // The operator puts it in the full screen's far corner.
        const QRect screen = panel->screen()->geometry();
        panel->move(screen.right() - panel->width() - 10, screen.bottom() - panel->height() - 10);
        QCoreApplication::processEvents();
        // The snapshot button leaves full screen; its dialog is left with Escape.
        QStringList faults;
        openAndLeave([this] { QTest::mouseClick(paneButton("Snapshot_Btn"), Qt::LeftButton); }, m_main.get(), true,
                     faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QVERIFY(!grid()->isFullScreen());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->windowHandle()->transientParent(), m_main->windowHandle());
        const QRect inPage(grid()->mapToGlobal(QPoint(0, 0)), grid()->size());
        QVERIFY2(inPage.contains(panel->frameGeometry().center()),
                 qPrintable(QStringLiteral("the panel stands at %1,%2, away from the grid at %3,%4 %5x%6")
                                .arg(panel->x()).arg(panel->y()).arg(inPage.x()).arg(inPage.y())
                                .arg(inPage.width()).arg(inPage.height())));
        QVERIFY(QTest::qWaitFor([&] { return stackAt(panel) >= 0 && stackAt(panel) < stackAt(m_main.get()); },
                                kWaitMs));
    }
};

ZORVIK_XTEST(tst_FullScreenWindows)

} // namespace tst_fullscreenwindows_cpp
#include "tst_fullscreenwindows.moc"
