// The pane grid and its page: pane counts and reuse, split layouts, the
// maximised pane, activation and its signal order, per-pane lookups, the
// double click's stream request and the relays of the panes.
#include "simworld.h"
#include "testregistry.h"

#include "core/ini/cinifile.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowindow.h"
#include "shell/cstylemanager.h"

#include <QDir>
#include <QGridLayout>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// A pane's place in the grid layout, in cells: its first row and column, then how many of each it
// covers.
struct Placement
{
    int row, column, rows, columns;
    // Lets QCOMPARE compare two placements field by field.
    bool operator==(const Placement &) const = default;
};

// Handles in pane order. An index without a pane gives a null entry, which callers can look for
// with contains(nullptr).
QList<void *> handles(const CVideoWnd &grid, int count)
{
    QList<void *> list;
    for (int i = 0; i < count; ++i)
        list << grid.GetHWND(i);
    return list;
}

// Counts with isVisibleTo the page rather than isVisible, so the result is right even for a grid
// that was not put on screen.
int visiblePanes(const CVideoWnd &grid)
{
    int n = 0;
    for (CVideoWidget *pane : grid.GetAllWnd())
        n += pane->isVisibleTo(grid.GetVideoWindow(0)) ? 1 : 0;
    return n;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    // Watches without consuming: returning false passes the event on to the widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

// Allows Placement to be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Placement)

class tst_CVideoWnd : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    // The grid under test. Helpers below address its panes by index and reach them through their
    // handles, as the grid's callers do.
    std::unique_ptr<CVideoWnd> m_grid;

    // Builds the grid in the order it needs: Init sets type, maximum and style level, then the
    // number shown creates the panes. The result stays owned by m_grid, so a second call destroys
    // the first grid.
    CVideoWnd *makeGrid(int type, int maximum, int shown)
    {
        m_grid = std::make_unique<CVideoWnd>(nullptr);
        m_grid->Init(type, maximum, 6);
        m_grid->SetShowWndNum(shown);
        m_grid->resize(640, 480);
        return m_grid.get();
    }

    CVideoWidget *pane(int index) const { return m_grid->GetVideoWidget(m_grid->GetHWND(index)); }

    // A press alone is enough, since activation does not wait for the release.
    void click(int index) { QTest::mousePress(pane(index)->GetSubWidget(), Qt::LeftButton, {}, QPoint(20, 30)); }
    void doubleClick(int index)
    {
        QTest::mouseDClick(pane(index)->GetSubWidget(), Qt::LeftButton, {}, QPoint(20, 30));
    }

    // Records the grid's activation signals in the order they come.
    void recordActivation()
    {
        // The lambdas hold this bare pointer while m_log takes ownership at the end, so m_log must
        // keep the list for as long as the grid's signals are being recorded.
        auto *log = new QStringList;
        connect(m_grid.get(), &CVideoWnd::sig_activeWnd, this, [log](void *) { *log << "sig_activeWnd"; });
        connect(m_grid.get(), &CVideoWnd::activeWnd, this, [log](int i) { *log << QStringLiteral("activeWnd %1").arg(i); });
        // Turns both handles into indices, so that sound moving from pane 0 to pane 2 reads "sound
        // 0>2".
        connect(m_grid.get(), &CVideoWnd::soundWndChanged, this, [this, log](void *o, void *n) {
            *log << QStringLiteral("sound %1>%2").arg(m_grid->IndexFromHandle(o)).arg(m_grid->IndexFromHandle(n));
        });
        m_log.reset(log);
    }
    std::unique_ptr<QStringList> m_log;

    // Writes the setting into the folder of the user admin, whose settings the double click reads
    // unless a test logs somebody else in. The folder is created first because the file cannot be
    // written without it.
    void setAutoStream(const QVariant &on)
    {
        const QString dir = CMainIni::userDir(QStringLiteral("admin"));
        QDir().mkpath(dir);
        CIniFile(dir + QStringLiteral("/config.ini")).setValue(QStringLiteral("Monitor/AutoStream"), on);
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        CStyleManager::loadStyles();
    }

    void cleanup()
    {
        // The grid is destroyed while the simulated world still exists, and the world is taken
        // down last.
        m_log.reset();
        m_grid.reset();
        m_world.tearDown();
    }

    // Keeps panes that exist apart from panes that are shown. A request beyond the maximum, above
    // 64 or below 0 changes nothing: with a maximum of 9 and 4 shown, asking for 16 leaves 4 and
    // 4.
    void paneCounts_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("created");
        QTest::addColumn<int>("shown");
        QTest::newRow("above 64") << 64 << 4 << 65 << 4 << 4;
        QTest::newRow("negative") << 64 << 4 << -1 << 4 << 4;
        QTest::newRow("growth past the maximum") << 9 << 4 << 16 << 4 << 4;
        QTest::newRow("growth to the maximum") << 9 << 4 << 9 << 9 << 9;
        // Going from 16 to 4 hides twelve panes but keeps all 16.
        QTest::newRow("shrinking keeps the panes") << 64 << 16 << 4 << 16 << 4;
        // Zero is a valid request, unlike -1: the panes stay and none is shown.
        QTest::newRow("none") << 64 << 4 << 0 << 4 << 0;
    }

    void paneCounts()
    {
        QFETCH(int, maximum);
        QFETCH(int, first);
        QFETCH(int, request);
        QFETCH(int, created);
        QFETCH(int, shown);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, maximum, first);
        grid->SetShowWndNum(request);
        QCOMPARE(grid->GetAllWnd().size(), created);
        QCOMPARE(grid->GetWndCount(0), shown);
        QCOMPARE(visiblePanes(*grid), shown);
    }

    // Going from 16 panes to 4 and back must give the same handles in the same order, because the
    // handles identify windows that something else draws into.
    void shrinkingAndGrowingKeepsHandles()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 16);
        const QList<void *> before = handles(*grid, 16);
        QVERIFY(!before.contains(nullptr));
        grid->SetShowWndNum(4);
        grid->SetShowWndNum(16);
        QCOMPARE(handles(*grid, 16), before);
        QCOMPARE(grid->GetAllWnd().size(), 16);
        // A pane is known by its drawing surface's native window, where the
        // library draws.
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(reinterpret_cast<void *>(pane(i)->GetWndFrame()->winId()), before.at(i));
            QCOMPARE(grid->IndexFromHandle(before.at(i)), i);
        }
        // An invented address serves as an unknown handle. It may only be compared, not followed.
        QCOMPARE(grid->IndexFromHandle(reinterpret_cast<void *>(0x1)), -1);
        QCOMPARE(grid->GetHWND(16), nullptr);
        QCOMPARE(grid->GetHWND(-1), nullptr);
    }

    void splits_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // 13 panes in 4 by 4 cells: pane 0 takes the four centre cells and the other twelve run
        // round it row by row. Panes 1 to 4 fill row 0, pane 5 starts row 1 and pane 6 ends it, 7
        // and 8 flank row 2, and 9 starts row 3.
        QTest::newRow("13: pane 0 in the centre") << 13 << 0 << Placement{1, 1, 2, 2} << 4 << 4;
        QTest::newRow("13: pane 6 right of it") << 13 << 6 << Placement{1, 3, 1, 1} << 4 << 4;
        QTest::newRow("13: pane 9 in the last row") << 13 << 9 << Placement{3, 0, 1, 1} << 4 << 4;
        // No large pane here: with two columns, pane 6 lands in row 6 / 2 = 3, column 0.
        QTest::newRow("7: two columns") << 7 << 6 << Placement{3, 0, 1, 1} << 4 << 2;
        // Pane 0 covers 2 by 2 cells, panes 1 and 2 stand in the column beside it and panes 3 to 5
        // fill the row below.
        QTest::newRow("6: pane 0 large") << 6 << 0 << Placement{0, 0, 2, 2} << 3 << 3;
        QTest::newRow("6: pane 2 beside it") << 6 << 2 << Placement{1, 2, 1, 1} << 3 << 3;
        QTest::newRow("6: pane 3 in row 2") << 6 << 3 << Placement{2, 0, 1, 1} << 3 << 3;
        QTest::newRow("6: pane 5 in row 2") << 6 << 5 << Placement{2, 2, 1, 1} << 3 << 3;
        // Pane 0 spans the whole lower row, so panes 1 to 4 fill the upper one and pane 4 ends up
        // in column 3.
        QTest::newRow("5: pane 0 across the bottom") << 5 << 0 << Placement{1, 0, 1, 4} << 2 << 4;
        QTest::newRow("5: pane 4 on top") << 5 << 4 << Placement{0, 3, 1, 1} << 2 << 4;
        // Pane 0 covers 3 by 3 cells; panes 1 to 3 go down the side.
        QTest::newRow("8: pane 0 large") << 8 << 0 << Placement{0, 0, 3, 3} << 4 << 4;
        QTest::newRow("8: pane 3 at the side") << 8 << 3 << Placement{2, 3, 1, 1} << 4 << 4;
        // The 36 cells add up as two panes of 3 by 3 and 18 single ones, 20 in all.
        QTest::newRow("20: pane 1 large") << 20 << 1 << Placement{0, 3, 3, 3} << 6 << 6;
        QTest::newRow("20: pane 19 last") << 20 << 19 << Placement{5, 5, 1, 1} << 6 << 6;
        QTest::newRow("3: one column") << 3 << 2 << Placement{2, 0, 1, 1} << 3 << 1;
        QTest::newRow("10: three columns") << 10 << 9 << Placement{3, 0, 1, 1} << 4 << 3;
        // A plain square: 63 / 8 gives row 7 and the remainder gives column 7.
        QTest::newRow("64: square") << 64 << 63 << Placement{7, 7, 1, 1} << 8 << 8;
    }

    void splits()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(Placement, placement);
        QFETCH(int, rows);
        QFETCH(int, columns);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, count);
        QGridLayout *layout = grid->GetVideoWindow(0)->displayLayout();
        QVERIFY(layout);
        Placement at{};
        // Looks the pane up by widget, so the check does not depend on the order in which the
        // layout stores its items.
        layout->getItemPosition(layout->indexOf(pane(index)), &at.row, &at.column, &at.rows, &at.columns);
        QCOMPARE(at, placement);
        // QGridLayout keeps rows and columns once they were made, so exact counts also show that
        // no larger split was laid out before.
        QCOMPARE(layout->rowCount(), rows);
        QCOMPARE(layout->columnCount(), columns);
        QCOMPARE(layout->count(), count);
    }

    // Asks the page directly, without the grid in between. The page holds 4 panes, so a request
    // for 9 is cut to 4 and laid out as 2 by 2.
    void pageShowsNoMoreThanItHolds()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 4, 4);
        CVideoWindow *page = grid->GetVideoWindow(0);
        page->SetShowWndNum(9);
        page->updateLayout();
        QCOMPARE(page->showWndNum(), 4);
        QCOMPARE(page->displayLayout()->columnCount(), 2);
        QCOMPARE(page->displayLayout()->rowCount(), 2);
    }

    // The first double click leaves pane 3 alone on the page and the second brings all six back.
    // The grid is really shown, because the sizes compared come from a live layout.
    void doubleClickMaximisesAndRestores()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 6);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        doubleClick(3);
        QCOMPARE(grid->GetVideoWindow(0)->showMode(), MULTI_WND_ONE_EX);
        QCOMPARE(visiblePanes(*grid), 1);
        QVERIFY(pane(3)->isVisible());
        // The lone pane takes the page.
        QTRY_COMPARE(pane(3)->size(), grid->GetVideoWindow(0)->size());
        doubleClick(3);
        QCOMPARE(grid->GetVideoWindow(0)->showMode(), MUTLI_WND_EX);
        QCOMPARE(visiblePanes(*grid), 6);
        // In the split of six, pane 0 covers two columns and pane 3 only one, so the widths differ
        // again once the layout is restored.
        QTRY_VERIFY(pane(0)->width() > pane(3)->width());
    }

    // With one pane there is nothing to maximise, so the mode must stay SINGLE_WND_EX instead of
    // switching to the maximised one.
    void onePanePageIgnoresDoubleClicks()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 1);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        doubleClick(0);
        QCOMPARE(grid->GetVideoWindow(0)->showMode(), SINGLE_WND_EX);
        QVERIFY(pane(0)->isVisible());
    }

    void activeNext_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << 1 << false << 2;
        QTest::newRow("wraps after the last shown pane") << 3 << false << 0;
        // With one pane maximised, moving on would activate a hidden pane, so the index stays.
        QTest::newRow("maximised: stays") << 3 << true << 3;
    }

    void activeNext()
    {
        QFETCH(int, from);
        QFETCH(bool, maximised);
        QFETCH(int, to);
        // Eight panes exist; four are shown, so the fourth wraps to the first.
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 8);
        grid->SetShowWndNum(4);
        grid->SetActiveWnd(from);
        if (maximised)
            grid->GetVideoWindow(0)->changeShowMode(grid->GetHWND(from));
        // Created after the first activation, so only ActiveNext is counted.
        QSignalSpy active(grid, &CVideoWnd::activeWnd);
        grid->ActiveNext(true);
        QCOMPARE(grid->currentIndex(), to);
        // No signal may come when the current pane stays the same.
        QCOMPARE(active.count(), from == to ? 0 : 1);
        QVERIFY(pane(to)->isActive());
    }

    void activationSignals()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        // Done before recording starts, so pane 0 is the known starting point and its own signals
        // stay out of the log.
        grid->SetActiveWnd(0);
        recordActivation();
        click(2);
        // Fixed order: the handle signal, the index signal, and then the sound's move from the old
        // pane to the new one.
        QCOMPARE(*m_log, (QStringList{"sig_activeWnd", "activeWnd 2", "sound 0>2"}));
        QVERIFY(pane(2)->isActive());
        QVERIFY(!pane(0)->isActive());

        m_log->clear();
        // Clicking the active pane again must be silent.
        click(2);
        QCOMPARE(*m_log, QStringList());

        // With false the two activation signals are held back, but the sound still moves to the
        // new pane.
        grid->SetActiveWnd(grid->GetHWND(1), false);
        QCOMPARE(*m_log, QStringList{"sound 2>1"});
        m_log->clear();
        grid->SetActiveWnd(grid->GetHWND(3), true);
        QCOMPARE(*m_log, (QStringList{"sig_activeWnd", "activeWnd 3", "sound 1>3"}));
        m_log->clear();
        // Four panes are shown, so index 4 is one past the last. Neither this nor the unknown
        // handle below may move the current pane away from 3.
        grid->SetActiveWnd(4); // not shown
        grid->SetActiveWnd(reinterpret_cast<void *>(0x1), true);
        QCOMPARE(*m_log, QStringList());
        QCOMPARE(grid->currentIndex(), 3);
    }

    // The owner reads SoundState from inside its slot, so the grid must flip the state before it
    // passes the button on: true at the first click, false at the second. The clicks also make
    // pane 1 current.
    void audioTogglesSoundBeforeTheOwnerHears()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        QList<bool> soundSeen;
        connect(grid, &CVideoWnd::wndBtnClicked, this, [&](void *h, Btn_Type_EX b) {
            QCOMPARE(b, Btn_Audio_EX);
            soundSeen << grid->SoundState(h);
        });
        auto *audio = pane(1)->titleWidget()->findChild<QToolButton *>(QStringLiteral("Audio_Btn"));
        QVERIFY(audio);
        audio->click();
        audio->click();
        QCOMPARE(soundSeen, (QList<bool>{true, false}));
        QCOMPARE(grid->currentIndex(), 1);
    }

    void channelPlaying_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<long>("param");
        QTest::addColumn<bool>("playing");
        // The parameter packs the channel above bit 24 and the device below: channel 2 of device 5
        // is 2 * 16777216 + 5 = 33554437.
        QTest::newRow("playing that channel") << 1 << ((2L << 24) | 5) << true;
        QTest::newRow("playing without title strip") << 2 << ((2L << 24) | 5) << true;
        // The parameter alone is not enough: only status 1 or 2 counts as playing.
        QTest::newRow("idle pane, same parameter") << 0 << ((2L << 24) | 5) << false;
        QTest::newRow("another channel") << 1 << ((3L << 24) | 5) << false;
        QTest::newRow("another device") << 1 << ((2L << 24) | 6) << false;
    }

    void channelPlaying()
    {
        QFETCH(int, status);
        QFETCH(long, param);
        QFETCH(bool, playing);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        // The last of the four panes, so that reducing the split to three hides exactly this one
        // while it keeps its status and parameter.
        void *h = grid->GetHWND(3);
        grid->SetWndParam(h, param);
        grid->SetWndStatus(h, status);
        QCOMPARE(grid->GetWndParam(h), param);
        QCOMPARE(grid->IsChannelPlaying(5, 2), playing);
        // A pane beyond the shown split does not count.
        grid->SetShowWndNum(3);
        QVERIFY(!grid->IsChannelPlaying(5, 2));
    }

    void doubleClickAsksForStream_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QList<int>>("modes");
        // Maximising asks for stream type 2 and restoring for type 0.
        QTest::newRow("on") << QVariant(true) << QList<int>{2, 0};
        QTest::newRow("off") << QVariant(false) << QList<int>{};
        QTest::newRow("unset") << QVariant() << QList<int>{};
    }

    void doubleClickAsksForStream()
    {
        QFETCH(QVariant, setting);
        QFETCH(QList<int>, modes);
        // An unset row writes nothing, which tests a missing key and not a false one.
        if (setting.isValid())
            setAutoStream(setting);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        QSignalSpy stream(grid, &CVideoWnd::sig_DoubleClickChangedStreamType);
        doubleClick(2);
        doubleClick(2);
        QList<int> seen;
        for (const QList<QVariant> &args : stream) {
            // Both requests must name the pane that was double-clicked.
            QCOMPARE(args.at(0).value<void *>(), grid->GetHWND(2));
            seen << args.at(1).toInt();
        }
        QCOMPARE(seen, modes);
    }

    // A name in local 8-bit text (three CJK characters) finds its own folder.
    void localNameFindsItsSetting()
    {
        const QString name = QString::fromUtf8("\u524d\u95e8\u536b");
        QVERIFY(CGlobalLogic::Instance()->addUser(name, QStringLiteral("pw123456"), 0) > 0);
        // After this login the new user's folder is the one whose settings count.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(name, QStringLiteral("pw123456"), 0, nullptr), 1);
        const QString dir = CMainIni::userDir(name);
        QDir().mkpath(dir);
        // Only this user's file gets the setting, so a stream request proves that the folder was
        // found from the non-Latin name.
        CIniFile(dir + QStringLiteral("/config.ini")).setValue(QStringLiteral("Monitor/AutoStream"), true);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        QSignalSpy stream(grid, &CVideoWnd::sig_DoubleClickChangedStreamType);
        doubleClick(1);
        QCOMPARE(stream.count(), 1);
    }

    void settingsOfAnotherFolderAreNotRead()
    {
        // A user whose name climbs out of the users' folder: the setting
        // that name points at must not be read.
        const QString name = QStringLiteral("../outside");
        QVERIFY(CGlobalLogic::Instance()->addUser(name, QStringLiteral("pw123456"), 0) > 0);
        QCOMPARE(CGlobalLogic::Instance()->userLogin(name, QStringLiteral("pw123456"), 0, nullptr), 1);
        const QString outside = CMainIni::programDir() + QStringLiteral("/data/outside");
        QDir().mkpath(outside);
        // The setting is switched on in the folder that the name would lead to, so a stream
        // request would show that it had been read.
        CIniFile(outside + QStringLiteral("/config.ini")).setValue(QStringLiteral("Monitor/AutoStream"), true);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        QSignalSpy stream(grid, &CVideoWnd::sig_DoubleClickChangedStreamType);
        doubleClick(1);
        QCOMPARE(stream.count(), 0);
    }

    void aspectRequests_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("ratio"); // of the drawing surface; 0: fills the pane
        QTest::newRow("fill") << 0 << 0.0;
        QTest::newRow("4:3") << 2 << 4.0 / 3.0;
        QTest::newRow("16:9") << 3 << 16.0 / 9.0;
        // The unknown code must leave the 4:3 set just before it in place.
        QTest::newRow("unknown: unchanged") << 7 << 4.0 / 3.0;
    }

    void aspectRequests()
    {
        QFETCH(int, type);
        QFETCH(double, ratio);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 1);
        grid->setWndProportionEnable(true);
        // A wide, low pane leaves room at the sides for both ratios: at a height of 300, 4:3 needs
        // 400 pixels and 16:9 about 533.
        grid->resize(800, 300);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        void *h = grid->GetHWND(0);
        // Start from 4:3 so an ignored request shows.
        emit pane(0)->sig_ChangeProtortion(h, 2);
        emit pane(0)->sig_ChangeProtortion(h, type);
        QCoreApplication::processEvents();
        const QRect frame = grid->GetFrameRect(h, nullptr);
        QVERIFY(!frame.isEmpty());
        // Filling allows a few pixels for borders. The ratio check allows 0.05, because whole
        // pixels rarely meet it exactly: 401 by 300 is already off by about 0.003.
        if (ratio == 0.0)
            QVERIFY(frame.width() > pane(0)->GetSubWidget()->width() - 4);
        else
            QVERIFY2(qAbs(double(frame.width()) / frame.height() - ratio) < 0.05,
                     qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    }

    void playingSurfaceRepaintsAlone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("underneathPainted");
        QTest::newRow("idle: the idle picture shows through") << 0 << true;
        QTest::newRow("playing") << 1 << false;
        QTest::newRow("playing without title strip") << 2 << false;
    }

    void playingSurfaceRepaintsAlone()
    {
        // Each frame of a playing pane repaints its drawing surface only,
        // not the pane under it: 64 panes at 25 frames a second.
        QFETCH(int, status);
        QFETCH(bool, underneathPainted);
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        void *h = grid->GetHWND(1);
        grid->SetWndStatus(h, status);
        // Lets paints still pending from showing the grid and changing the status finish before
        // counting starts.
        QCoreApplication::processEvents();
        PaintCounter counter;
        // The counter sits on the widget beneath the drawing surface. If the surface lets its
        // background show through, repainting it paints this widget as well.
        pane(1)->GetSubWidget()->installEventFilter(&counter);
        // repaint() paints before it returns, so the count can be checked at once.
        pane(1)->GetWndFrame()->repaint();
        QCOMPARE(counter.count > 0, underneathPainted);
    }

    void unknownHandlesAreIgnored()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        void *stranger = reinterpret_cast<void *>(0x1);
        // An odd starting value, so that any write to the point by a failed lookup can be seen.
        QPoint pt(-7, -7);
        QCOMPARE(grid->GetFrameRect(stranger, &pt), QRect(0, 0, 0, 0));
        // The overload taking an index must behave alike; index 9 lies beyond the four panes.
        QCOMPARE(grid->GetFrameRect(9, &pt), QRect(0, 0, 0, 0));
        QCOMPARE(pt, QPoint(-7, -7));
        QCOMPARE(grid->GetWndParam(stranger), 0L);
        QVERIFY(!grid->SoundState(stranger));
        QVERIFY(!grid->ShowPlaybackPicture(stranger, QStringLiteral("x.png")));
        QCOMPARE(grid->GetVideoWidget(stranger), nullptr);
        // These setters return nothing to compare; what is tested is that they come back and that
        // no pane changes to playing.
        grid->SetWndStatus(stranger, 1);
        grid->SetWndBtnState(nullptr, Btn_Record_EX, 1);
        QVERIFY(!grid->IsCurrentWndPlaying());
    }

    // Several window types share a pane class: live and device configuration use CMonitorWidget,
    // decoder and map use CPlayViewWidget.
    void paneTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("paneClass");
        QTest::newRow("live") << int(Monitor_Wnd) << "CMonitorWidget";
        QTest::newRow("playback") << int(Playback_Wnd) << "CPlayBackViewWidget";
        QTest::newRow("decoder") << int(Decoder_Wnd) << "CPlayViewWidget";
        QTest::newRow("map") << int(Map_Wnd) << "CPlayViewWidget";
        QTest::newRow("device configuration") << int(DevcieConfig_RealPlay_Wnd) << "CMonitorWidget";
        QTest::newRow("tour editor") << int(TourConfig_Wnd) << "CTourViewWidget";
    }

    void paneTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, paneClass);
        CVideoWnd *grid = makeGrid(type, 64, 4);
        QCOMPARE(grid->GetAllWnd().size(), 4);
        // metaObject() is virtual, so this gives the class of the object really created and not
        // that of the base pointer.
        QCOMPARE(QString::fromLatin1(pane(3)->metaObject()->className()), paneClass);
        QCOMPARE(pane(3)->GetWinIndex(), 3);
        QVERIFY(grid->colorPanel());
        QVERIFY(grid->ptzPanel());
    }

    void alarmTypeIsRefused()
    {
        // Has to be set up before the grid is built. It also makes the test fail if the warning
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("window type 1")));
        CVideoWnd *grid = makeGrid(Alarm_Wnd, 9, 4);
        // A refused type leaves a grid without pages, and the calls below must cope with that: no
        // pane, no handle and -1 as the current index.
        QCOMPARE(grid->GetPageCount(), 0);
        QCOMPARE(grid->GetAllWnd().size(), 0);
        grid->SetActiveWnd(0);
        grid->ActiveNext(true);
        grid->setCurrentColor(64, 64, 64, 64);
        QCOMPARE(grid->GetHWND(0), nullptr);
        QCOMPARE(grid->currentIndex(), -1);
        QVERIFY(!grid->IsChannelPlaying(0, 0));
    }

    void panelsAndPaneRelays()
    {
        CVideoWnd *grid = makeGrid(Monitor_Wnd, 64, 4);
        QSignalSpy colour(grid, &CVideoWnd::colorChanged);
        QSignalSpy ptz(grid, &CVideoWnd::ptzContral);
        QSignalSpy ptzClicked(grid, &CVideoWnd::sig_onPtzClicked);
        QSignalSpy right(grid, &CVideoWnd::sig_OnRightMouseClick);
        QSignalSpy fish(grid, &CVideoWnd::sig_ChangeFishMode);
        grid->colorPanel()->onHueChanged(60);
        QCOMPARE(colour.count(), 1);
        // A slider signals only real changes, so 7 has to differ from its starting value.
        grid->ptzPanel()->speedSlider()->setValue(7);
        QCOMPARE(ptz.count(), 1);

        pane(1)->titleWidget()->findChild<QToolButton *>(QStringLiteral("PTZ_Btn"))->click();
        // The button only passes the request on. The panel stays hidden until the owner answers
        // with showPtzWidget(true), while the colour button below opens its panel directly.
        QCOMPARE(ptzClicked.count(), 1);
        QVERIFY(!grid->ptzPanel()->isVisible());
        emit grid->showPtzWidget(true); // the owner allows it
        QVERIFY(grid->ptzPanel()->isVisible());
        pane(2)->titleWidget()->findChild<QToolButton *>(QStringLiteral("Color_Btn"))->click();
        QVERIFY(grid->colorPanel()->isVisible());
        // Using a title button on pane 2 has made that pane current.
        QCOMPARE(grid->currentIndex(), 2);

        QTest::mousePress(pane(3)->GetSubWidget(), Qt::RightButton, {}, QPoint(20, 30));
        QCOMPARE(right.count(), 1);
        QCOMPARE(right.first().at(0).value<void *>(), grid->GetHWND(3));
        emit pane(0)->sig_ChangeFishMode(grid->GetHWND(0), 2);
        QCOMPARE(fish.count(), 1);
        QCOMPARE(fish.first().at(1).toInt(), 2);
        grid->ptzPanel()->hide();
        grid->colorPanel()->hide();
    }
};

ZORVIK_TEST(tst_CVideoWnd)
#include "tst_cvideownd.moc"
