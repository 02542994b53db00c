// The pane grid host: window registration and render ranges, the open and
// close reports, the region and bit-rate overlay of the draw callback, the
// callback's withdrawal, digital zoom, the right-click menu, the pane
// buttons, full screen and the relays to the page.
#include "queuedspy.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/localtext.h"
#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "shell/cstylemanager.h"
#include "shell/maintabbar.h"

#include <QAction>
#include <QFile>
#include <QSlider>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_cdisplaywidget_cpp {

namespace {
// An upper limit for the waits on the simulated library. The waits end as soon as their condition
// holds, so a generous value costs time only when a test fails.
constexpr int kWaitMs = 10000;
constexpr const char *kNvr = "10.0.0.10";
constexpr const char *kIpc = "10.0.0.20";
// Both the region lines and the bit-rate line are searched for in this colour, so a test that
// looks for one of them needs the other to be absent.
const QColor kGreen(0, 255, 0);

// The library's return code goes out through result when a caller asks for it. For a window the
// library doesn't know, that code is what tells, as registered() uses it, and not the fields of
// info.
KestrinSimWindowInfo windowInfo(int wnd, int *result = nullptr)
{
    KestrinSimWindowInfo info;
    const int r = KestrinSim_GetWindowInfo(wnd, &info);
    if (result)
        *result = r;
    return info;
}

bool registered(int wnd)
{
    int r = 0;
    windowInfo(wnd, &r);
    return r > 0;
}

long addNamedDevice(const char *address, const char *password, const QString &name)
{
    // The spy has to exist before the device is added, or a connection reported early would be
    // missed and the wait below would run to its limit.
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, QString::fromLatin1(address),
                                                       ZorvikTest::SimWorld::kPort, {}, QStringLiteral("admin"),
                                                       QString::fromLatin1(password), name, 0, 0, 0, 0);
    if (id > 0 && connected.isEmpty())
        connected.wait(kWaitMs);
    // The id is returned even when the wait timed out, so a positive id alone doesn't prove that
    // the device connected.
    return id;
}

// The bounding box of the pixels of one colour.
QRect boxOf(const QImage &image, const QColor &colour)
{
    // Uniting with a null rectangle gives the other one, so the first match starts the box.
    // Without a match the result stays QRect(), which the tests compare against for "nothing
    // drawn". The colour must match exactly, so blended edge pixels don't count.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

QStringList texts(const QMenu *menu)
{
    QStringList out;
    // A submenu is listed by its own title, such as "Stream Type", and its entries are not listed.
    for (const QAction *a : menu->actions())
        out << (a->menu() ? a->menu()->title() : a->text());
    return out;
}

// Searches depth first, and an action's own text is tested before its submenu is entered. Returns
// nullptr when nothing matches; the menu runners below use the result unchecked, so a missing
// entry would crash the test there.
QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = findAction(a->menu(), text))
                return inner;
    }
    return nullptr;
}
} // namespace

// Drives the pane grid against a simulated library and checks both sides: what the widget says
// about its panes and what the library has recorded for the same windows. A pane's window number
// is the grid's base plus the pane's index, so with base 64 pane 1 is window 65. Some tests call
// the report slots directly, while others use liveGrid() and play(), where the reports travel
// through CGlobalLogic. init() sets up a new world for each test, and cleanup() removes menu
// runners, queued answers and settings before taking it down.
class tst_CDisplayWidget : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

    // Opens a channel in a window and waits until the library reports it.
    bool play(long device, int channel, int wnd, int stream = 0)
    {
        // Listening starts before the request, so a report that arrives at once is not lost.
        QueuedSpy shown(CGlobalLogic::Instance(), &CGlobalLogic::showVideoRsp);
        if (CGlobalLogic::Instance()->startRealPlay(device, channel, wnd, stream) <= 0)
            return false;
        const QDeadlineTimer deadline(kWaitMs);
        // One wait isn't enough, because the next report may belong to another window. Each round
        // goes through everything received so far and then waits up to 100 ms for more, until the
        // deadline.
        while (!deadline.hasExpired()) {
            for (const auto &args : shown)
                if (args.at(0).toInt() == wnd)
                    return true;
            shown.wait(100);
        }
        return false;
    }

    // A live grid shown on screen, its reports wired as the page wires them.
    std::unique_ptr<CDisplayWidget> liveGrid(int base, int panes = 4)
    {
        // The grid is the receiver of both connections, so they end by themselves when the caller
        // destroys it.
        auto grid = std::make_unique<CDisplayWidget>(nullptr, Monitor_Wnd, base, panes);
        connect(CGlobalLogic::Instance(), &CGlobalLogic::showVideoRsp, grid.get(), &CDisplayWidget::onOpenVideo);
        connect(CGlobalLogic::Instance(), &CGlobalLogic::closeVideoRsp, grid.get(), &CDisplayWidget::onCloseVideo);
        grid->resize(800, 600);
        grid->show();
        return grid;
    }

    // Goes from index to handle to widget, since GetVideoWidget() takes a pane's handle and not
    // its index.
    static CVideoWidget *pane(const CDisplayWidget &grid, int index)
    {
        return grid.videoWindow()->GetVideoWidget(grid.videoWindow()->GetHWND(index));
    }

private slots:
    void initTestCase() { CStyleManager::loadStyles(); }
    void init()
    {
        QVERIFY(m_world.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // Several runners capture local variables of their test by reference. Those are gone once
        // the test returns, so the runner must not stay installed.
        MainTabBar::setMenuRunner({});
        TestSeam::recordNotices(false);
        TestSeam::clearQueues();
        // The recording tests set this variable for the whole process, so it has to be cleared for
        // the tests that follow.
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        m_world.tearDown();
    }

    // --- registration and render ranges -----------------------------------------------

    void panesRegisterOnce()
    {
        // Base 64 and four panes make windows 64 to 67, which leaves 68 as the first number that
        // must still be unknown to the library.
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        QCOMPARE(grid.createdWindowCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const KestrinSimWindowInfo info = windowInfo(64 + i);
            QCOMPARE(info.registrations, 1);
            QCOMPARE(info.type, 0);
            QCOMPARE(info.handle, reinterpret_cast<intptr_t>(grid.videoWindow()->GetHWND(i)));
        }
        QVERIFY(!registered(68));

        // Growing to nine adds windows 68 to 72. The count of 1 for all nine shows that the first
        // four weren't registered a second time.
        grid.setWindowMode(9);
        QCOMPARE(grid.getWindowMode(), 9);
        for (int w = 64; w < 73; ++w)
            QCOMPARE(windowInfo(w).registrations, 1);
        QVERIFY(!registered(73));

        QSignalSpy active(&grid, &CDisplayWidget::activeWnd);
        // Shrinking drops the panes from the fifth on, and the grid reports once that pane 0 is
        // now active. The surplus windows 68 to 72 only stop rendering; they stay registered for
        // later use.
        grid.setWindowMode(4);
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.first().first().toInt(), 0);
        QCOMPARE(grid.videoWindow()->currentIndex(), 0);
        for (int w = 64; w < 68; ++w)
            QCOMPARE(windowInfo(w).rendering, 1);
        for (int w = 68; w < 73; ++w)
            QCOMPARE(windowInfo(w).rendering, 0);

        grid.setWindowMode(9);
        // Growing again makes no new activeWnd report and creates no panes: the nine from before
        // are switched back to rendering.
        QCOMPARE(active.count(), 1);
        QCOMPARE(grid.createdWindowCount(), 9);
        for (int w = 64; w < 73; ++w) {
            QCOMPARE(windowInfo(w).registrations, 1);
            QCOMPARE(windowInfo(w).rendering, 1);
        }
    }

    void aPageLeavesTheNextPageRendering_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("1") << 1;
        QTest::newRow("4") << 4;
        // With 64 panes page 0 covers windows 0 to 63, right up to the first window of page 1, so
        // a range one too long would show here.
        QTest::newRow("64") << 64;
    }
    void aPageLeavesTheNextPageRendering()
    {
        QFETCH(int, mode);
        CDisplayWidget page1(nullptr, Monitor_Wnd, 64, 4);
        CDisplayWidget page0(nullptr, Monitor_Wnd, 0, 4);
        // Window 64 is known to render before page 0 changes its mode, so finding it off
        // afterwards would mean that page 0 reached beyond its own windows.
        page1.onSetRender(64, true);
        page0.setWindowMode(mode);
        QCOMPARE(windowInfo(64).rendering, 1);
        QCOMPARE(windowInfo(0).rendering, 1);
        // The last window of the new mode: 0, 3 or 63. It guards the other end, a range that stops
        // one too early.
        QCOMPARE(windowInfo(mode - 1).rendering, 1);
    }

    void renderSwitchOfOneWindow()
    {
        CDisplayWidget grid(nullptr, Monitor_Wnd, 0, 4);
        // The windows on both sides are checked below, because the switch must reach this one
        // alone.
        grid.onSetRender(1, false);
        QCOMPARE(windowInfo(0).rendering, 1);
        QCOMPARE(windowInfo(1).rendering, 0);
        QCOMPARE(windowInfo(2).rendering, 1);
    }

    void playbackGrid()
    {
        CDisplayWidget grid(nullptr, Playback_Wnd, 256, 16);
        QCOMPARE(grid.createdWindowCount(), 16);
        for (int w = 256; w < 272; ++w) {
            QCOMPARE(windowInfo(w).registrations, 1);
            // Type 1 marks playback windows for the library, where a live grid's windows have type
            // 0.
            QCOMPARE(windowInfo(w).type, 1);
        }
        QVERIFY(!grid.drawsOverlay());
        QVERIFY(!grid.hasRegionPens());
        // The library keeps one draw callback for each page of 64 windows, so window 256 belongs
        // to slot 4. A playback grid leaves that slot empty.
        QCOMPARE(KestrinSim_GetDrawCallbackUser(256 / 64), nullptr);
    }

    void aRebuiltPageShowsWhatPlays()
    {
        const long device = m_world.addDevice(0, kIpc);
        QVERIFY(device > 0);
        m_world.addPanes(65, 1);
        QVERIFY(play(device, 0, 65));
        // This grid is connected to no report, so what pane 1 shows can only come from the grid
        // asking, while it is built, what already plays.
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        // The parameter holds the channel above bit 24 and the device below it. For channel 0 the
        // upper part is zero, which leaves the plain device id.
        QCOMPARE(grid.GetVideoParam(1), device);
        QCOMPARE(pane(grid, 1)->titleLabel()->text(), QString("dev 10.0.0.20_CH01"));
        QCOMPARE(windowInfo(65).registrations, 2); // the stand-in pane, then the grid's
        QCOMPARE(windowInfo(65).handle, reinterpret_cast<intptr_t>(grid.videoWindow()->GetHWND(1)));
    }

    // --- open and close reports -------------------------------------------------------

    void openReportDressesThePane_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("title");
        // The title counts channels from 1 and pads them to two digits, so channel 0 reads CH01
        // and channel 11 reads CH12.
        QTest::newRow("channel 0") << 0 << "Door_CH01";
        QTest::newRow("channel 2") << 2 << "Door_CH03";
        QTest::newRow("channel 11") << 11 << "Door_CH12";
        QTest::newRow("channel 63") << 63 << "Door_CH64";
    }
    void openReportDressesThePane()
    {
        QFETCH(int, channel);
        QFETCH(QString, title);
        const long device = addNamedDevice(kNvr, "secret", "Door");
        QVERIFY(device > 0);
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        // Channel and device travel in one number: channel 2 gives 0x02000000 with the device id
        // in the low bits. The shift binds tighter than the "or".
        const long param = long(channel) << 24 | device;
        // The slot is called directly and nothing plays in the library, so the pane's state rests
        // on the report alone. Window 65 less base 64 is pane 1.
        grid.onOpenVideo(65, param);
        QCOMPARE(pane(grid, 1)->titleLabel()->text(), title);
        QCOMPARE(grid.GetVideoParam(1), param);
        QVERIFY(pane(grid, 1)->IsPlaying());

        grid.onCloseVideo(65);
        QCOMPARE(pane(grid, 1)->titleLabel()->text(), QString());
        QCOMPARE(grid.GetVideoParam(1), 0);
        QVERIFY(!pane(grid, 1)->IsPlaying());
    }

    void reportsOfOtherWindowsAreIgnored_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("another page's window") << 200;
        QTest::newRow("below the page") << 3;
        // 128 - 64 = 64, one more than the last possible index 63.
        QTest::newRow("past the grid") << 128;
        QTest::newRow("negative") << -1;
    }
    void reportsOfOtherWindowsAreIgnored()
    {
        QFETCH(int, window);
        const long device = addNamedDevice(kNvr, "secret", "Door");
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        // All 64 panes are created, so a report that wrongly reached any of them would be seen in
        // the loop below.
        grid.setWindowMode(64);
        grid.onOpenVideo(window, 1L << 24 | device);
        grid.onCloseVideo(window);
        for (int i = 0; i < 64; ++i) {
            QCOMPARE(grid.GetVideoParam(i), 0);
            QVERIFY(!pane(grid, i)->IsPlaying());
        }
    }

    void playbackReportsKeepTheTitle()
    {
        const long device = addNamedDevice(kNvr, "secret", "Door");
        CDisplayWidget grid(nullptr, Playback_Wnd, 256, 16);
        grid.onOpenVideo(257, 2L << 24 | device);
        // A playback grid still remembers channel and device for pane 257 - 256 = 1; it only
        // leaves the title alone.
        QCOMPARE(grid.GetVideoParam(1), 2L << 24 | device);
        QCOMPARE(pane(grid, 1)->titleLabel()->text(), QString());
    }

    // --- overlay ------------------------------------------------------------------------

    void regionRectangle_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("region"); // x, y, width, height in the 0..8192 space
        // The QRect serves as a pair of corner points here, so its right and bottom are the line
        // positions themselves and its width has no meaning of its own.
        QTest::addColumn<QRect>("drawn");  // left, top, right, bottom of the lines
        // 2048 * 352 / 8192 = 88 and 2048 * 288 / 8192 = 72. The far corner comes from position
        // plus size: 6144 * 352 / 8192 = 264 and 6144 * 288 / 8192 = 216.
        QTest::newRow("half a picture") << QSize(352, 288) << QRect(2048, 2048, 4096, 4096)
                                        << QRect(QPoint(88, 72), QPoint(264, 216));
        QTest::newRow("whole picture") << QSize(400, 300) << QRect(0, 0, 8192, 8192)
                                       << QRect(QPoint(0, 0), QPoint(400, 300));
        // 100 * 300 / 8192 = 3.66 is cut to 3, and 1100 * 300 / 8192 = 40.28 to 40. Likewise 2100
        // * 200 / 8192 = 51.27 is cut to 51.
        QTest::newRow("truncated") << QSize(300, 200) << QRect(100, 100, 1000, 2000)
                                   << QRect(QPoint(3, 2), QPoint(40, 51));
    }
    void regionRectangle()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, region);
        QFETCH(QRect, drawn);
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        // setDevRegion() takes the window number, while regionShown() below takes the pane's
        // index: 65 becomes 1.
        grid.setDevRegion(65, region.x(), region.y(), region.width(), region.height());
        QVERIFY(grid.regionShown(1));
        QImage image(frame, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            // The 704 by 576 passed here differs from the size of the image, and the expected
            // lines follow the image. The region is thus scaled to what is painted on, not to the
            // stream's own size.
            QCOMPARE(grid.DrawCall(65, &painter, nullptr, 704, 576, 25, 2048), 1);
        }
        // Two-pixel lines centred on the corners, cut by the picture's edge.
        const QRect expected = QRect(drawn.topLeft() - QPoint(1, 1), drawn.bottomRight()).intersected(image.rect());
        // A line at position p covers p - 1 and p. For the half picture the box runs from 87,71 to
        // 264,216. For the whole picture the clipping leaves 0,0 to 399,299.
        QCOMPARE(boxOf(image, kGreen), expected);
        // The inside stays as the picture was.
        if (drawn.width() > 8 && drawn.height() > 8)
            QCOMPARE(image.pixelColor(drawn.center()), QColor(Qt::black));
    }

    void regionHiddenAndReplaced()
    {
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        grid.setDevRegion(64, 0, 0, 4096, 4096);
        // A region without width hides the pane's region, but a rectangle stays stored, so "shown"
        // and "has a rectangle" are two separate states that callers must not mix up.
        grid.setDevRegion(64, 0, 0, 0, 100);
        QVERIFY(!grid.regionShown(0));
        QVERIFY(grid.regionRect(0).has_value()); // kept until replaced
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            grid.DrawCall(64, &painter, nullptr, 704, 576, 25, 2048);
        }
        // An empty box also needs the bit-rate line to be switched off, since that would be
        // painted in the same green.
        QCOMPARE(boxOf(image, kGreen), QRect());
        grid.setDevRegion(64, 4096, 0, 4096, 8192);
        QCOMPARE(grid.regionRect(0)->nRectX, 4096);
        QVERIFY(grid.regionShown(0));
    }

    void regionOutsideTheGridIsRefused_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("index"); // -1: no pane of the grid
        // 400 - 64 = 336 lies far outside the grid's 64 possible panes, so nothing may be stored
        // for it.
        QTest::newRow("another page (index 336)") << 400 << -1;
        QTest::newRow("past the grid") << 128 << -1;
        QTest::newRow("negative") << -5 << -1;
        // A number below the base isn't reduced by it but taken as the pane's index directly, so 3
        // sets the region of pane 3. A negative number, as in the row above, is refused.
        QTest::newRow("below the base names the index") << 3 << 3;
        QTest::newRow("last pane") << 127 << 63;
    }
    void regionOutsideTheGridIsRefused()
    {
        QFETCH(int, window);
        QFETCH(int, index);
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        grid.setDevRegion(window, 0, 0, 100, 100);
        // The loop starts below zero and runs past the last flag, so it also checks that both
        // getters answer "none" for an index out of range.
        for (int i = -8; i < CDisplayWidget::kRegionFlags + 8; ++i) {
            // The test for index >= 0 is needed because the loop passes through -1, which in the
            // refused rows stands for "no pane" and must not count as a match.
            QCOMPARE(grid.regionShown(i), index >= 0 && i == index);
            QCOMPARE(grid.regionRect(i).has_value(), index >= 0 && i == index);
        }
    }

    void bitRateText_data()
    {
        QTest::addColumn<int>("fps");
        QTest::addColumn<int>("kbps");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 Mb/s") << 25 << 2048 << "Frame Rate:25FPS,Bit Rate:2Mb/s";
        QTest::newRow("1.5 Mb/s") << 12 << 1536 << "Frame Rate:12FPS,Bit Rate:1.5Mb/s";
        // The rate is divided by 1024 and kept to three significant digits: 1000 / 1024 = 0.97656
        // becomes 0.977. Trailing zeros are dropped, so 2048 reads "2" and not "2.00".
        QTest::newRow("three digits") << 30 << 1000 << "Frame Rate:30FPS,Bit Rate:0.977Mb/s";
        QTest::newRow("nothing") << 0 << 0 << "Frame Rate:0FPS,Bit Rate:0Mb/s";
    }
    void bitRateText()
    {
        QFETCH(int, fps);
        QFETCH(int, kbps);
        QFETCH(QString, text);
        QCOMPARE(CDisplayWidget::bitRateText(fps, kbps), text);
    }

    void bitRateLine()
    {
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        // No region is set on this grid, so any green in the returned image comes from the
        // bit-rate line.
        const auto draw = [&grid] {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            grid.DrawCall(64, &painter, nullptr, 704, 576, 25, 2048);
            // The painter has to let go of the image before the image is handed back.
            painter.end();
            return image;
        };
        CMainIni::SetShowBitRate(false);
        QCOMPARE(boxOf(draw(), kGreen), QRect());
        CMainIni::SetShowBitRate(true);
        // The setting outlives this test, and a failed check returns early, so the guard is what
        // keeps the line out of the later overlay tests.
        auto restore = qScopeGuard([] { CMainIni::SetShowBitRate(false); });
        const QRect box = boxOf(draw(), kGreen);
        QVERIFY(!box.isEmpty());
        // "Frame Rate:25FPS,Bit Rate:2Mb/s": 31 characters of 10 pixels, 20 high.
        QVERIFY2(QRect(0, 0, 310, 20).contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(box.x()).arg(box.y())
                                                                  .arg(box.width()).arg(box.height())));
    }

    void drawCallRefusesBadFrames_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("negative window") << -1 << 704 << 576;
        QTest::newRow("no width") << 64 << 0 << 576;
        QTest::newRow("no height") << 64 << 704 << -3;
    }
    void drawCallRefusesBadFrames()
    {
        QFETCH(int, window);
        QFETCH(int, width);
        QFETCH(int, height);
        CDisplayWidget grid(nullptr, Monitor_Wnd, 64, 4);
        // With a region set on window 64, a frame that wasn't refused would leave green in the
        // image, so the empty box at the end has something to prove.
        grid.setDevRegion(64, 0, 0, 4096, 4096);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QCOMPARE(grid.DrawCall(window, &painter, nullptr, width, height, 25, 2048), 0);
        // The frame itself is good here, but the user pointer is null. The static entry finds its
        // grid through that pointer, so without one it must return 0 and draw nothing.
        QCOMPARE(CDisplayWidget::CallbackDraw(64, &painter, nullptr, 704, 576, 25, 2048, nullptr), 0);
        painter.end();
        QCOMPARE(boxOf(image, kGreen), QRect());
    }

    void liveRegionOnScreen()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QVERIFY(play(device, 0, 0));
        grid->setDevRegion(0, 2048, 2048, 4096, 4096);
        CVideoFrame *frame = pane(*grid, 0)->GetWndFrame();
        // 2048 and 6144 are one and three quarters of 8192. The near corner gets one pixel less
        // because the line is two pixels wide: a frame 400 wide gives 99 to 300.
        const QRect expected(QPoint(frame->width() / 4 - 1, frame->height() / 4 - 1),
                             QPoint(frame->width() * 3 / 4, frame->height() * 3 / 4));
        // The region appears only with a frame painted after it was set, so the picture is grabbed
        // anew until the lines are there.
        QTRY_COMPARE_WITH_TIMEOUT(boxOf(frame->grab().toImage(), kGreen), expected, kWaitMs);
    }

    // --- the callback's withdrawal ---------------------------------------------------------

    void destroyedGridIsNoLongerCalled()
    {
        const long device = m_world.addDevice(0, kIpc);
        QVERIFY(device > 0);
        // A pane of the same page that is no pane of the grid keeps rendering.
        m_world.addPanes(10, 1);
        auto grid = liveGrid(0);
        QCOMPARE(KestrinSim_GetDrawCallbackUser(0), static_cast<void *>(grid.get()));
        // Window 10 is no pane of this four-pane grid, but its index is within the range of
        // regions, so the draw callback has something to draw for it.
        grid->setDevRegion(10, 0, 0, 4096, 4096);
        QVERIFY(play(device, 0, 10));
        KestrinSimFrameStats before;
        KestrinSim_GetFrameStats(10, &before);
        // More than two further frames must be painted while the grid is alive, so that the
        // callback has been in use before the grid goes. The lambda asks for new numbers on each
        // attempt.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                KestrinSimFrameStats now;
                KestrinSim_GetFrameStats(10, &now);
                return now.framesPainted > before.framesPainted + 2;
            }(),
            kWaitMs);
        // The stream in window 10 goes on through the destruction. The library holds the grid's
        // raw pointer, so the grid has to withdraw it first, or the next frame would call into
        // freed memory.
        grid.reset();
        QCOMPARE(KestrinSim_GetDrawCallbackUser(0), nullptr);
        // The count starts afresh after the destruction, so the wait below accepts only frames
        // painted without the grid.
        KestrinSim_GetFrameStats(10, &before);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                KestrinSimFrameStats now;
                KestrinSim_GetFrameStats(10, &now);
                return now.framesPainted > before.framesPainted + 2;
            }(),
            kWaitMs);
    }

    void aLaterGridOfThePageKeepsTheCallback()
    {
        auto first = std::make_unique<CDisplayWidget>(nullptr, Monitor_Wnd, 64, 4);
        CDisplayWidget second(nullptr, Monitor_Wnd, 64, 4);
        // The second grid has taken over the callback of page 1, which is 64 / 64, although the
        // first one still exists.
        QCOMPARE(KestrinSim_GetDrawCallbackUser(1), static_cast<void *>(&second));
        // A grid may withdraw the callback only while it is its own. Clearing it blindly here
        // would leave the second grid without an overlay.
        first.reset();
        QCOMPARE(KestrinSim_GetDrawCallbackUser(1), static_cast<void *>(&second));
    }

    // --- digital zoom ------------------------------------------------------------------------

    void zoomSelection_data()
    {
        QTest::addColumn<QPoint>("p1");
        QTest::addColumn<QPoint>("p2");
        QTest::addColumn<QRect>("zoom"); // corners in the 0..8192 space
        const QRect middle(QPoint(2048, 2048), QPoint(6144, 6144));
        const QRect whole(QPoint(0, 0), QPoint(8192, 8192));
        // 100 * 8192 / 400 = 2048 and 225 * 8192 / 300 = 6144. The next row drags the other way
        // and must give the same rectangle, so the corners are put in order first.
        QTest::newRow("top-left to bottom-right") << QPoint(100, 75) << QPoint(300, 225) << middle;
        QTest::newRow("bottom-right to top-left") << QPoint(300, 225) << QPoint(100, 75) << middle;
        // A selection without area, such as a plain click, can't be enlarged, so the whole picture
        // is shown instead.
        QTest::newRow("zero width") << QPoint(100, 75) << QPoint(100, 225) << whole;
        QTest::newRow("zero height") << QPoint(100, 75) << QPoint(300, 75) << whole;
        // 1 * 8192 / 400 = 20.48 is cut to 20, and 399 * 8192 / 400 = 8171.52 to 8171.
        QTest::newRow("truncated") << QPoint(1, 1) << QPoint(399, 299)
                                   << QRect(QPoint(20, 27), QPoint(8171, 8164));
    }
    void zoomSelection()
    {
        QFETCH(QPoint, p1);
        QFETCH(QPoint, p2);
        QFETCH(QRect, zoom);
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        void *handle = grid->videoWindow()->GetHWND(0);
        grid->slot_SelectRegion(handle, p1, p2, 400, 300);
        const KestrinSimWindowInfo info = windowInfo(0);
        // The rectangle is kept in two places, by the library and by the pane. Both are compared,
        // because a further zoom starts from the part that is shown.
        QCOMPARE(QRect(QPoint(info.zoomLeft, info.zoomTop), QPoint(info.zoomRight, info.zoomBottom)), zoom);
        QCOMPARE(pane(*grid, 0)->GetRegionRect(), zoom);
    }

    void zoomIntoAZoomedPicture()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        void *handle = grid->videoWindow()->GetHWND(0);
        grid->slot_SelectRegion(handle, QPoint(100, 75), QPoint(300, 225), 400, 300);
        // The left half of what shows: a part of the part.
        grid->slot_SelectRegion(handle, QPoint(0, 0), QPoint(199, 299), 400, 300);
        const QRect z(QPoint(2048, 2048), QPoint(6144, 6144)); // 4097 wide and high
        const int left = 2048;
        // 4097 * 200 / 400 = 2048.5 is cut to 2048, so the right edge is 4096. The full height is
        // kept, which puts the bottom at 2048 + 4097 = 6145.
        const int right = left + z.width() * 200 / 400;
        const int top = 2048;
        const int bottom = top + z.height() * 300 / 300;
        QCOMPARE(pane(*grid, 0)->GetRegionRect(), QRect(QPoint(left, top), QPoint(right, bottom)));
    }

    void refusedZoomKeepsTheOldRectangle()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        void *handle = grid->videoWindow()->GetHWND(0);
        grid->slot_SelectRegion(handle, QPoint(100, 75), QPoint(300, 225), 400, 300);
        const QRect before = pane(*grid, 0)->GetRegionRect();
        // The simulated library now answers the zoom request with -1. The pane must then keep its
        // old rectangle, since that is what the library still shows.
        KestrinSim_ForceResult("DisplayRegion", -1, 1);
        grid->slot_SelectRegion(handle, QPoint(0, 0), QPoint(100, 100), 400, 300);
        QCOMPARE(pane(*grid, 0)->GetRegionRect(), before);
    }

    void zoomByMouse()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0, 1);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QVERIFY(play(device, 0, 0));
        CVideoWidget *p = pane(*grid, 0);
        grid->videoWindow()->SetFunctionParam(grid->videoWindow()->GetHWND(0), 2);
        QWidget *surface = p->GetSubWidget();
        CVideoFrame *frame = p->GetWndFrame();
        // The mouse events go to the surrounding surface, while the selection band is measured
        // inside the frame, so the frame's position has to be added for the one and taken off for
        // the other.
        const QPoint origin = frame->pos();
        const QSize size = frame->size();
        const QPoint from = origin + QPoint(size.width() / 4, size.height() / 4);
        const QPoint to = origin + QPoint(size.width() * 3 / 4, size.height() * 3 / 4);
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, to);
        // The pane draws the band while the button is held.
        QTRY_VERIFY_WITH_TIMEOUT(!frame->selectionBand().isEmpty(), kWaitMs);
        QCOMPARE(frame->selectionBand(), QRect(from - origin, to - origin));
        QTRY_VERIFY_WITH_TIMEOUT(boxOf(frame->grab().toImage(), Qt::red).isValid(), kWaitMs);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
        QVERIFY(frame->selectionBand().isEmpty());
        const KestrinSimWindowInfo info = windowInfo(0);
        // The frame's size depends on the layout, so no fixed numbers are expected: the zoom must
        // have a width, and library and pane must agree on it.
        QVERIFY(info.zoomRight > info.zoomLeft);
        QCOMPARE(pane(*grid, 0)->GetRegionRect(),
                 QRect(QPoint(info.zoomLeft, info.zoomTop), QPoint(info.zoomRight, info.zoomBottom)));
    }

    // --- the right-click menu -----------------------------------------------------------------

    void menuOfAPlayingLivePane()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 1));
        QStringList seen;
        QStringList streams;
        // The runner takes the place of showing the menu, so the test can read the entries and
        // trigger one without a popup waiting for input. It runs inside onMouseRightClicked(),
        // which is why the captured lists are filled when that call returns.
        MainTabBar::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            seen = texts(menu);
            QAction *main = findAction(menu, "Main Stream");
            QAction *extra = findAction(menu, "Extra Stream");
            streams << QString::number(main->isChecked()) << QString::number(extra->isChecked());
            extra->trigger();
            return extra;
        });
        // The spy is created before the click, so the report it waits for is the one of the stream
        // change and not that of play() above.
        QueuedSpy shown(CGlobalLogic::Instance(), &CGlobalLogic::showVideoRsp);
        grid->videoWindow()->SetActiveWnd(1);
        grid->onMouseRightClicked(grid->videoWindow()->GetHWND(1));
        QCOMPARE(seen, (QStringList{"Close All Video", "Close Video", "Audio", "Digital Zoom", "Snapshot",
                                    "Local Recrod", "Stream Type"}));
        QCOMPARE(streams, (QStringList{"1", "0"}));
        REAL_PLAY_INFO info;
        // The new stream is noted as soon as the entry is chosen, before the library has reported
        // the picture.
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(1, info));
        QCOMPARE(info.nStream, 1);
        QVERIFY(shown.wait(kWaitMs));
        char function[64] = {};
        char data[256] = {};
        // Looks at what really went to the device: a new preview request that names stream 1. If
        // the check on the text fails, the text itself is printed.
        QVERIFY(KestrinSim_LastSent(device, function, sizeof function, data, sizeof data) >= 0);
        QCOMPARE(QByteArray(function), QByteArray("StartPreview"));
        QVERIFY2(QByteArray(data).contains("stream=1"), data);
    }

    void menuOfOtherPanes()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto live = liveGrid(0);
        int runs = 0;
        QStringList seen;
        MainTabBar::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            ++runs;
            seen = texts(menu);
            return nullptr;
        });
        // Nothing plays: no menu at all.
        live->onMouseRightClicked(live->videoWindow()->GetHWND(2));
        QCOMPARE(runs, 0);
        QVERIFY(play(device, 0, 0));
        // Pane 2 is still empty, but pane 0 plays now, so the menu opens with the one entry that
        // concerns the whole grid.
        live->onMouseRightClicked(live->videoWindow()->GetHWND(2));
        QCOMPARE(seen, QStringList{"Close All Video"});

        CDisplayWidget playback(nullptr, Playback_Wnd, 256, 16);
        // The report alone makes the pane count as playing, so no stream is needed for the
        // playback menu. That menu lacks closing all, recording and the choice of stream.
        playback.onOpenVideo(256, device);
        playback.onMouseRightClicked(playback.videoWindow()->GetHWND(0));
        QCOMPARE(seen, (QStringList{"Close Video", "Audio", "Digital Zoom", "Snapshot"}));
    }

    void menuZoomOnAndOff()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        void *handle = grid->videoWindow()->GetHWND(0);
        grid->videoWindow()->SetActiveWnd(0);
        const auto choose = [](const QString &text) {
            // The text is captured by value, because the runner is called long after choose() has
            // returned.
            MainTabBar::setMenuRunner([text](QMenu *menu, const QPoint &) -> QAction * {
                QAction *a = findAction(menu, text);
                a->trigger();
                return a;
            });
        };
        choose("Digital Zoom");
        grid->onMouseRightClicked(handle);
        QVERIFY(pane(*grid, 0)->IsLocalRange());
        grid->slot_SelectRegion(handle, QPoint(100, 75), QPoint(300, 225), 400, 300);
        QCOMPARE(windowInfo(0).zoomLeft, 2048);

        // The same runner is still installed, and the entry works as a switch, so choosing it
        // again ends the zoom.
        grid->onMouseRightClicked(handle); // checked now: the click takes zoom off
        QVERIFY(!pane(*grid, 0)->IsLocalRange());
        // The two sides write "no zoom" differently: the pane goes back to a null QRect, whereas
        // the library holds four zeros, which as a QRect is one pixel in size.
        QCOMPARE(pane(*grid, 0)->GetRegionRect(), QRect());
        const KestrinSimWindowInfo info = windowInfo(0);
        QCOMPARE(QRect(QPoint(info.zoomLeft, info.zoomTop), QPoint(info.zoomRight, info.zoomBottom)),
                 QRect(QPoint(0, 0), QPoint(0, 0)));
    }

    void closeAllFromTheMenu()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        // A second playing pane, not the one clicked, shows that the entry reaches the whole grid.
        // Its region has to go as well, or it would be drawn over the next video.
        QVERIFY(play(device, 0, 2));
        grid->setDevRegion(2, 0, 0, 100, 100);
        MainTabBar::setMenuRunner([](QMenu *menu, const QPoint &) -> QAction * {
            QAction *a = findAction(menu, "Close All Video");
            a->trigger();
            return a;
        });
        grid->onMouseRightClicked(grid->videoWindow()->GetHWND(0));
        // Closing is finished by the library later, so both windows are polled.
        QTRY_VERIFY_WITH_TIMEOUT(!windowInfo(0).playing && !windowInfo(2).playing, kWaitMs);
        QVERIFY(!grid->regionShown(2));
    }

    // --- pane buttons ---------------------------------------------------------------------------

    void recordWithoutADisk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("gotoPages");
        // The queued number picks the answer: 0 is yes and leads to one request for another page,
        // 1 is no and leads to none.
        QTest::newRow("yes") << 0 << 1;
        QTest::newRow("no") << 1 << 0;
    }
    void recordWithoutADisk()
    {
        QFETCH(int, answer);
        QFETCH(int, gotoPages);
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::queueQuestionAnswers({answer});
        QSignalSpy pages(grid.get(), &CDisplayWidget::gotoFunctionWidget);
        void *handle = grid->videoWindow()->GetHWND(0);
        // A real click has already checked the button when the slot runs. Setting it here lets the
        // check below prove that the grid takes the mark off again.
        grid->videoWindow()->SetWndRecord(handle, true);
        grid->onVideoOpration(handle, Btn_Record_EX);
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList{"question: [Prompt] No disk has been set yet, go to set?"});
        QCOMPARE(pages.count(), gotoPages);
        if (gotoPages)
            QCOMPARE(pages.first().first().toInt(), 8);
        auto *record = pane(*grid, 0)->titleWidget()->findChild<QToolButton *>("Record_Btn");
        QVERIFY(!record->isChecked());
        // The library decides: the request went out all the same.
        QVERIFY(CGlobalLogic::Instance()->isRecording(0));
    }

    void recordWithADiskAsksNothing()
    {
        const long device = m_world.addDevice(0, kIpc);
        RecordSettings settings;
        // The library takes its disk paths as bytes in the file system's encoding, and the world's
        // own directory serves as the disk.
        settings._disks << QFile::encodeName(m_world.path());
        QVERIFY(Kestrin_Client_SetRecordSettings(&settings) > 0);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        grid->onVideoOpration(grid->videoWindow()->GetHWND(0), Btn_Record_EX);
        QCOMPARE(TestSeam::recordedNotices(), QStringList());
        QVERIFY(CGlobalLogic::Instance()->isRecording(0));
        // The same button code stops a running recording, so the slot must go by the current state
        // and not by the button.
        grid->onVideoOpration(grid->videoWindow()->GetHWND(0), Btn_Record_EX);
        QVERIFY(!CGlobalLogic::Instance()->isRecording(0));
    }

    void stopButton()
    {
        auto live = liveGrid(64);
        live->setDevRegion(66, 0, 0, 100, 100);
        QSignalSpy stopVideo(live.get(), &CDisplayWidget::stopVideo);
        // Nothing plays in this pane. The stop is reported all the same, with window number 64 + 2
        // = 66, and the pane's region is removed.
        live->onVideoOpration(live->videoWindow()->GetHWND(2), Btn_Stop_EX);
        QCOMPARE(stopVideo.count(), 1);
        QCOMPARE(stopVideo.first().first().toInt(), 66);
        QVERIFY(!live->regionShown(2));

        CDisplayWidget playback(nullptr, Playback_Wnd, 256, 16);
        QSignalSpy stop(&playback, &CDisplayWidget::stop);
        QSignalSpy stopPlayback(&playback, &CDisplayWidget::stopVideo);
        playback.onVideoOpration(playback.videoWindow()->GetHWND(3), Btn_Stop_EX);
        // A playback grid answers the same button with stop, which must not be accompanied by a
        // stopVideo for a single window.
        QCOMPARE(stop.count(), 1);
        QCOMPARE(stopPlayback.count(), 0);
    }

    void soundFollowsTheActivePane()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 0));
        QVERIFY(play(device, 0, 1));
        CVideoWnd *wnd = grid->videoWindow();
        wnd->SetActiveWnd(0);
        grid->onVideoOpration(wnd->GetHWND(0), Btn_Audio_EX);
        QVERIFY(Kestrin_Client_isSounding(0));
        QVERIFY(wnd->SoundState(wnd->GetHWND(0)));
        // The new active pane never had its sound switched on, so leaving pane 0 silences both.
        wnd->SetActiveWnd(1);
        QVERIFY(!Kestrin_Client_isSounding(0));
        QVERIFY(!Kestrin_Client_isSounding(1));
        wnd->SetActiveWnd(0);
        // Pane 0 sounds again without a new click, so the choice is remembered for each pane while
        // another one is active.
        QVERIFY(Kestrin_Client_isSounding(0));
    }

    void colourFollowsTheActivePane()
    {
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QVERIFY(play(device, 0, 1));
        grid->onActiveWnd(1);
        QCOMPARE(grid->videoWindow()->currentIndex(), 1);
        // The change names no window; it goes to the active pane, which is why onActiveWnd(1) has
        // to come first.
        grid->onColorChanged(10, 20, 30, 40);
        tagKestrin_ColorInfo colour{};
        QVERIFY(CGlobalLogic::Instance()->getVideoColorByWnd(1, &colour) > 0);
        QCOMPARE(colour.nBrightness, 10);
        QCOMPARE(colour.nHue, 40);

        // Another pane, then back: the panel shows each pane's own colour.
        CColorControlWidget *panel = grid->videoWindow()->colorPanel();
        grid->onActiveWnd(0);
        // The panel is shared by all panes, so it has to be reloaded on each switch. Pane 0 never
        // had a colour set and shows the neutral 64.
        QCOMPARE(panel->slider(CColorControlWidget::Brightness)->value(), CColorControlWidget::toPosition(64));
        grid->onActiveWnd(1);
        QCOMPARE(panel->slider(CColorControlWidget::Brightness)->value(), CColorControlWidget::toPosition(10));
        QCOMPARE(panel->slider(CColorControlWidget::Hue)->value(), CColorControlWidget::toPosition(40));
        // A closed pane's panel goes back to neutral.
        grid->onCloseVideo(1);
        QCOMPARE(panel->slider(CColorControlWidget::Hue)->value(), CColorControlWidget::toPosition(64));
    }

    void playbackPicture()
    {
        CDisplayWidget grid(nullptr, Playback_Wnd, 256, 16);
        const QString path = m_world.path() + "/still.bmp";
        QImage still(64, 48, QImage::Format_RGB32);
        still.fill(Qt::blue);
        QVERIFY(still.save(path));
        // The call wants a changeable char pointer in the local encoding, so the bytes are kept in
        // a variable that outlives both calls.
        QByteArray local = LocalText::toLocal8(path);
        grid.showPlaybackPicture(257, local.data());
        QVERIFY(pane(grid, 1)->IsPlaying());
        QCOMPARE(pane(grid, 1)->GetWndFrame()->pictureFile(), path);
        grid.showPlaybackPicture(300, local.data()); // no such pane
        // 300 - 256 = 44 is beyond the 16 panes. The picture must be dropped and not end up in
        // some other pane.
        QCOMPARE(pane(grid, 0)->GetWndFrame()->pictureFile(), QString());
    }

    // --- relays -----------------------------------------------------------------------------------

    void relays()
    {
        auto grid = liveGrid(64);
        void *pane2 = grid->videoWindow()->GetHWND(2);
        QSignalSpy open(grid.get(), &CDisplayWidget::openVideoByDrag);
        QSignalSpy change(grid.get(), &CDisplayWidget::changeWindow);
        QSignalSpy drag(grid.get(), &CDisplayWidget::dragFrameStart);
        QSignalSpy fish(grid.get(), &CDisplayWidget::changeFishMode);
        QSignalSpy ptz(grid.get(), &CDisplayWidget::showPtzWidget);
        // The handle stands for the pane under the mouse. The grid turns it into window 64 + 2 =
        // 66 before passing the request on.
        grid->onOpenVideoByDrag(pane2, 17, 3);
        grid->onChangeWndByDrag(pane2, 64);
        grid->onDragFrameStart(pane2);
        grid->OnChangeFishMode(pane2, 5);
        grid->slot_PtzClicked();
        grid->onOpenVideoByDrag(nullptr, 17, 3); // no pane: nothing
        // Still one, although the slot ran twice: a null handle belongs to no pane and is not
        // relayed.
        QCOMPARE(open.count(), 1);
        // The signal's first parameter is a long, so the expected value is written as one too. The
        // target window is added at the end.
        QCOMPARE(open.first(), (QList<QVariant>{QVariant::fromValue(17L), 3, 66}));
        QCOMPARE(change.first(), (QList<QVariant>{64, 66}));
        QCOMPARE(drag.first(), (QList<QVariant>{66}));
        QCOMPARE(fish.first(), (QList<QVariant>{66, 5}));
        QCOMPARE(ptz.first(), (QList<QVariant>{true}));
    }

    void doubleClickStream_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("stream");
        QTest::newRow("one pane") << 1 << 0;
        QTest::newRow("mode 2") << 2 << 0;
        // With the picture split the smaller stream number 1 is asked for, while modes 1 and 2 ask
        // for stream 0.
        QTest::newRow("split") << 4 << 1;
    }
    void doubleClickStream()
    {
        QFETCH(int, mode);
        QFETCH(int, stream);
        const long device = m_world.addDevice(0, kIpc);
        auto grid = liveGrid(0);
        QSignalSpy change(grid.get(), &CDisplayWidget::changeStream);
        grid->onDoubleClickChangedStreamType(grid->videoWindow()->GetHWND(0), mode);
        // Without a playing channel there is no stream to change, so the same call has to stay
        // silent here and report once after play().
        QCOMPARE(change.count(), 0); // nothing plays there
        QVERIFY(play(device, 0, 0));
        grid->onDoubleClickChangedStreamType(grid->videoWindow()->GetHWND(0), mode);
        QCOMPARE(change.count(), 1);
        QCOMPARE(change.first(), (QList<QVariant>{QVariant::fromValue(device), 0, stream, 1}));
    }

    // --- full screen ----------------------------------------------------------------------------

    void fullScreenAndEscape()
    {
        auto grid = liveGrid(0);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        CVideoWnd *wnd = grid->videoWindow();
        void *handle = wnd->GetHWND(0);
        QSignalSpy changed(grid.get(), &CDisplayWidget::fullScreenChanged);
        QSignalSpy modeNum(grid.get(), &CDisplayWidget::setWndModeNum);

        QTest::keyClick(wnd, Qt::Key_Escape);
        QCOMPARE(modeNum.count(), 0); // not full screen: Escape does nothing

        grid->onShowFullScreen(true);
        QVERIFY(grid->isFullScreen());
        // At full screen the pane area moves into a top-level window of its own, so the grid's
        // window is no longer the one it belongs to.
        QWidget *screen = wnd->window();
        QVERIFY(screen != grid->window());
        QVERIFY(wnd->isVisible());
        QVERIFY(screen->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(screen->maximumSize(), grid->screen()->geometry().size());
        QCOMPARE(screen->geometry(), grid->screen()->geometry());
        QCOMPARE(wnd->rect(), screen->rect());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Press the key 'ESC' to exit the full screen"});
        QCOMPARE(changed.last(), (QList<QVariant>{true, 4}));
        // Moving widgets to another parent can make Qt create their native windows anew. The
        // library draws into the handle it was given, so the handle and the frame's real window
        // must stay the same.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(reinterpret_cast<void *>(wnd->GetVideoWidget(wnd->GetHWND(i))->GetWndFrame()->winId()), wnd->GetHWND(i));

        // Escape works now that full screen is on, and exactly one setWndModeNum must come of it,
        // unlike the ignored key press above.
        QTest::keyClick(wnd, Qt::Key_Escape);
        QVERIFY(!grid->isFullScreen());
        QCOMPARE(wnd->window(), grid->window());
        QVERIFY(wnd->isVisible());
        QVERIFY(!screen->isVisible());
        QCOMPARE(modeNum.count(), 1);
        QCOMPARE(changed.last(), (QList<QVariant>{false, 4}));
        // The pane keeps the handle the library knows it by, and its native
        // window is still that one.
        QCOMPARE(wnd->GetHWND(0), handle);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(reinterpret_cast<void *>(wnd->GetVideoWidget(wnd->GetHWND(i))->GetWndFrame()->winId()), wnd->GetHWND(i));
    }

    // Frames of a playing pane go on reaching its window at full screen and
    // after it, in a live grid and in the playback grid alike, and the pane
    // buttons still find their panes there.  Under a real X server a step
    // that makes the panes' windows anew leaves the library drawing into
    // windows that are gone.
    void fullScreenKeepsPlaying_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("base");
        QTest::newRow("live") << int(Monitor_Wnd) << 0;
        QTest::newRow("playback") << int(Playback_Wnd) << int(CDisplayWidget::kPlaybackBase);
    }
    void fullScreenKeepsPlaying()
    {
        QFETCH(int, type);
        QFETCH(int, base);
        const long device = m_world.addDevice(0, kIpc);
        QVERIFY(device > 0);
        // Built by hand instead of by liveGrid(), because the type varies. Only the open report is
        // connected, so the pane isn't told when the library closes a video.
        CDisplayWidget grid(nullptr, type, base, 4);
        connect(CGlobalLogic::Instance(), &CGlobalLogic::showVideoRsp, &grid, &CDisplayWidget::onOpenVideo);
        grid.resize(800, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        CVideoWnd *wnd = grid.videoWindow();
        QVERIFY(play(device, 0, base + 1));
        const auto painted = [base] {
            KestrinSimFrameStats stats;
            KestrinSim_GetFrameStats(base + 1, &stats);
            return stats.framesPainted;
        };
        // Takes the count at the moment of the call and wants more than three further frames, so
        // frames painted before a switch can't hide that drawing has stopped. It returns false
        // with a warning that names the step, and the caller's QVERIFY then fails the test.
        const auto keepsPainting = [&painted](const char *when) {
            const int64_t before = painted();
            const bool ok = QTest::qWaitFor([&] { return painted() > before + 3; }, kWaitMs);
            if (!ok)
                qWarning("no frame reached the pane %s (%lld painted)", when, static_cast<long long>(painted()));
            return ok;
        };
        QVERIFY(keepsPainting("before full screen"));

        grid.onShowFullScreen(true);
        QWidget *screen = wnd->window();
        QVERIFY(screen != grid.window());
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->geometry(), grid.screen()->geometry());
        QVERIFY(keepsPainting("at full screen"));
        // The library still draws into the pane's own window.
        QCOMPARE(windowInfo(base + 1).handle, intptr_t(pane(grid, 1)->GetWndFrame()->winId()));
        // One registration means that the library was not given the window a second time: the pane
        // kept its window through the switch.
        QCOMPARE(windowInfo(base + 1).registrations, 1);
        // A pane's button reaches its pane at full screen.
        QSignalSpy clicked(wnd, &CVideoWnd::wndBtnClicked);
        QToolButton *close = pane(grid, 1)->findChild<QToolButton *>(QStringLiteral("Close_Btn"));
        QVERIFY(close);
        close->click();
        QVERIFY(!clicked.isEmpty());
        // The signal's first argument is the handle of the pane whose button was clicked, so the
        // lookup must still find pane 1 under its new parent.
        QCOMPARE(clicked.last().at(0).value<void *>(), wnd->GetHWND(1));
        // Opens the channel again after the click on the close button, so the checks that follow
        // have a playing pane to count frames on.
        QVERIFY(play(device, 0, base + 1));

        QTest::keyClick(wnd, Qt::Key_Escape);
        QVERIFY(!grid.isFullScreen());
        QCOMPARE(wnd->window(), grid.window());
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isVisible(); }, kWaitMs));
        QVERIFY(keepsPainting("after full screen"));

        // Twice more, as an operator goes back and forth.
        for (int round = 0; round < 2; ++round) {
            // The window is asked for anew in each round, and not taken from the variable above,
            // because it need not be the same one each time.
            grid.onShowFullScreen(true);
            QVERIFY(QTest::qWaitForWindowExposed(wnd->window()));
            QVERIFY(keepsPainting("at full screen again"));
            // Leaves by the slot this time, not by Escape, so both ways back are covered.
            grid.onShowFullScreen(false);
            QVERIFY(keepsPainting("back again"));
        }
    }

    void snapshotLeavesFullScreen()
    {
        auto grid = liveGrid(0);
        grid->onShowFullScreen(true);
        // Nothing plays in the pane, yet the capture button must still end full screen and bring
        // the pane area back into the grid's window.
        grid->onVideoOpration(grid->videoWindow()->GetHWND(0), Btn_Capture_EX);
        QVERIFY(!grid->isFullScreen());
        QCOMPARE(grid->videoWindow()->window(), grid->window());
    }
};

ZORVIK_TEST(tst_CDisplayWidget)

} // namespace tst_cdisplaywidget_cpp
#include "tst_cdisplaywidget.moc"
