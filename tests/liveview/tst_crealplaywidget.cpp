// The live-view page: the rules it computes (region, budget, modes, stream
// choice, drag payloads) as tables, and the page driven for real against the
// simulated library: the live road with its region answer, drops, pane
// exchange, whole-device play, views, rendering on show and hide.
#include "queuedspy.h"
#include "shippedskin.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/userpath.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QDrag>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QtMath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace tst_crealplaywidget_cpp {

namespace {

constexpr int kWaitMs = 15000;
constexpr const char *kNvr = "10.0.0.10";
constexpr const char *kIpc = "10.0.0.20";

// The struct is zeroed first and the call's result is not looked at, so fields the simulator
// leaves alone read as 0 or false. A test that must tell an unknown window from an idle one calls
// KestrinSim_GetWindowInfo itself and checks the code, as viewCountOutsideTheSplits does.
KestrinSimWindowInfo windowInfo(int wnd)
{
    KestrinSimWindowInfo info{};
    KestrinSim_GetWindowInfo(wnd, &info);
    return info;
}

// Whether the window shows pictures (its channel connected), not only asked.
bool showsVideo(int wnd)
{
    // Both conditions are needed: a positive result says there are statistics for this window, and
    // panesPlaying says a picture really runs. windowInfo(wnd).playing is the weaker check that
    // most tests wait on.
    KestrinSimFrameStats stats{};
    return KestrinSim_GetFrameStats(wnd, &stats) > 0 && stats.panesPlaying > 0;
}

// What the simulated device last heard: "function:data".
QByteArray lastSent(long device)
{
    char function[64] = {};
    char data[256] = {};
    // One byte less than the buffer is offered for the data, so the last zero byte stays and the
    // conversion to QByteArray ends inside the array. Only the latest command is seen, so a test
    // has to read it before the page sends another one.
    KestrinSim_LastSent(device, function, sizeof function, data, sizeof data - 1);
    return QByteArray(function) + ':' + QByteArray(data);
}

QByteArray windowCalls(int wnd)
{
    // The log grows until KestrinSim_ClearWindowCalls is called. Tests clear it just before the
    // step they watch, so that a "start" found here, or an empty log, speaks about that step
    // alone.
    char log[16384] = {};
    KestrinSim_WindowCalls(wnd, log, sizeof log);
    return QByteArray(log);
}

QString lastNotice()
{
    // The message box is one shared object and keeps its last text. A test that expects no notice,
    // or expects the same notice twice, must empty the text first; otherwise it reads what an
    // earlier step left.
    return FancyMessageBox::Instance()->text();
}

// A motion record of `rows` x `columns` with the cells (r0,k0)..(r1,k1) set
// and human detection on for every channel.
tagKestrin_MotionDetectConfig motionRecord(int rows, int columns, int r0, int k0, int r1, int k1)
{
    // The whole record is cleared as bytes because it is later seeded into the simulator as a raw
    // block, and because each row mask below is built by OR on top of zero.
    tagKestrin_MotionDetectConfig config;
    std::memset(&config, 0, sizeof config);
    config.stMotionDetectFun.iGridRow = rows;
    config.stMotionDetectFun.iGridColumn = columns;
    // The lower-bound checks let -1 stand for "no cells": the loop then ends before it indexes a
    // row or shifts by a negative count. Bit k of row mask r is column k, so columns 3 to 6 give 8
    // + 16 + 32 + 64 = 0x78 in each row chosen.
    for (int r = r0; r <= r1 && r >= 0; ++r)
        for (int k = k0; k <= k1 && k >= 0; ++k)
            config.pMotionConfigs.stMonionConfig.mRegion[r] |= 1U << k;
    // A channel whose detection entry is off yields no region, so the default here is on for every
    // entry and a test switches off just the one it is about.
    for (auto &human : config.pHumanDetectCfgs.vHumanDectionCfg)
        human.bEnable = true;
    return config;
}

// A recorder of `channels` analog channels, all online once it logs in.
long addRecorder(int channels)
{
    // The address is made from the channel count, so addRecorder(4) is found at 10.0.1.4. The
    // outage tests cut and restore that literal address, so a change of this scheme has to be made
    // there as well.
    const QByteArray address = "10.0.1." + QByteArray::number(channels);
    const QByteArray entry = "[device]\nname = DVR" + QByteArray::number(channels) + "\naddress = " + address
                             + "\ntype = DVR\nanalog = " + QByteArray::number(channels) + "\n";
    // The -1 fails the callers' check that the device id is above 0, so a recorder that could not
    // be added stops the test at its first line.
    if (KestrinSim_AddDevices(entry.constData()) <= 0)
        return -1;
    return ZorvikTest::SimWorld::addDevice(0, address.constData());
}

void setUserBool(const QString &key, bool value)
{
    // The setting goes into the config.ini of the user admin below the program directory. Callers
    // write it before they build the page, so the page finds the value whenever it reads it.
    CIniFile ini(UserPath::userFolder(CMainIni::programDir(), QStringLiteral("admin")) + QLatin1String("/config.ini"));
    ini.setValue(key, value);
}

} // namespace

// The page tests share one pattern: init builds a fresh simulated world, the test adds devices and
// builds one page, drives it by emitting the signals of its tree and display widgets, and checks
// the page, the global list of playing windows and the simulator's log. Window numbers are counted
// over all pages, 64 to a page, while pane indexes such as those of regionRect and GetVideoParam
// start at 0 on each page. m_world is declared before m_page, so the page is destroyed first even
// without cleanup.
class tst_CRealPlayWidget : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    // The probe installed in init reads this member at every call, so a test may change the memory
    // in use while its page is already open.
    int m_memoryMB = 100;
    std::unique_ptr<CRealPlayWidget> m_page;

    // Builds and shows the page whose first window is `base`: 0, 64 or 128 in these tests. The
    // fixture owns the page, so the pointer is good until cleanup or the next call of this
    // function.
    CRealPlayWidget *page(int base = 0)
    {
        m_page = std::make_unique<CRealPlayWidget>(nullptr, base);
        m_page->resize(1280, 800);
        m_page->show();
        // Waits for the real window, because later checks ask for visible children and rendering.
        // The null returned on failure is caught by the QVERIFY(p) that follows each call.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // devices or settings of the one before.
    void init()
    {
        // When this check fails, Qt Test skips the test function itself, so no test runs against a
        // half-built world.
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
        m_memoryMB = 100;
        // The lambda holds a pointer to this test object while the probe is static to the page
        // class. cleanup therefore takes it out again.
        CRealPlayWidget::setMemoryProbe([this] { return m_memoryMB; });
    }

    // Runs after failed tests too, so each switch a test may have left in the simulator or in the
    // static hooks is put back here and not at the end of the test, which a failing check would
    // never reach.
    void cleanup()
    {
        // The page goes first, while the world and the global objects it uses are still there.
        m_page.reset();
        CAnswerWait::setTimeoutMs(0);
        // Undoes the 900 ms delay of the "answer late" row, which would otherwise slow down the
        // configuration reads of later tests.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        CRealPlayWidget::setMemoryProbe({});
        // The runner set by dragStartsOnlyFromTheLiveTree captures that test's local variables by
        // reference, so it must not outlive the test.
        CRealPlayWidget::setDragRunner({});
        // The list of playing windows is global and outlives the page. Entries left in it would
        // spoil the next test's GetRealPlayingChannelCount and its lookups by window; 256 numbers
        // cover four pages of 64.
        for (int w = 0; w < 256; ++w)
            CGlobalData::Instance()->RemoveRealPlayingDevice(w);
        // The device panel's models go before the gateway: an answer still
        // queued for them carries a buffer the gateway frees when it goes.
        CModelManager::Uninstance();
        m_world.tearDown();
    }

    // --- rules ------------------------------------------------------------
    void motionRegion_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QRect>("cells"); // x = first column, y = first row
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("tweak"); // 1 human filter, 2 channel's detection off
        QTest::addColumn<QRect>("region");
        // Regions are on a scale of 8192 by 8192 with whole-number cells: 8192 / 22 = 372 wide and
        // 8192 / 18 = 455 high. Columns 3 to 6 give x = 3 * 372 = 1116 and width 4 * 372 = 1488;
        // rows 2 to 4 give y = 910 and height 3 * 455 = 1365.
        QTest::newRow("18 x 22 cells (2,3)-(4,6)")
            << 18 << 22 << QRect(QPoint(3, 2), QPoint(6, 4)) << 0 << 0 << QRect(1116, 910, 1488, 1365);
        // 8192 / 3 = 2730 leaves 2 over. The last cell starts at 2 * 2730 = 5460 and reaches the
        // edge, so it is 8192 - 5460 = 2732 wide instead of 2730; without that rule a full grid
        // would stop short of the picture's edge.
        QTest::newRow("last row and column take the rest")
            << 3 << 3 << QRect(QPoint(2, 2), QPoint(2, 2)) << 5 << 0 << QRect(5460, 5460, 2732, 2732);
        // Both upper limits at once: 32 rows and columns are the largest grid accepted, and 63 is
        // the last channel with a detection entry. The cells divide evenly here, 8192 / 32 = 256.
        QTest::newRow("whole 32 x 32 grid") << 32 << 32 << QRect(0, 0, 32, 32) << 63 << 0 << QRect(0, 0, 8192, 8192);
        QTest::newRow("no cell set") << 18 << 22 << QRect() << 0 << 0 << QRect();
        // From here on the cells (0,0)-(1,1) are set in every row, so an empty result can come
        // only from the one condition the row names.
        QTest::newRow("human filter on") << 18 << 22 << QRect(0, 0, 2, 2) << 0 << 1 << QRect();
        QTest::newRow("channel detection off") << 18 << 22 << QRect(0, 0, 2, 2) << 0 << 2 << QRect();
        QTest::newRow("channel beyond the 64 entries") << 18 << 22 << QRect(0, 0, 2, 2) << 64 << 0 << QRect();
        QTest::newRow("negative channel") << 18 << 22 << QRect(0, 0, 2, 2) << -1 << 0 << QRect();
        QTest::newRow("33 rows") << 33 << 22 << QRect(0, 0, 2, 2) << 0 << 0 << QRect();
        QTest::newRow("33 columns") << 18 << 33 << QRect(0, 0, 2, 2) << 0 << 0 << QRect();
        // A grid without rows must be turned down before the cell height is worked out, since that
        // is a division by the row count.
        QTest::newRow("no rows") << 0 << 22 << QRect(0, 0, 2, 2) << 0 << 0 << QRect();
    }

    void motionRegion()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QRect, cells);
        QFETCH(int, channel);
        QFETCH(int, tweak);
        QFETCH(QRect, region);
        // A null rectangle is the "no cell set" row and is passed on as -1, which motionRecord
        // takes as nothing to set. The others are capped at 31 because a row mask has 32 bits and
        // there are 32 masks, whatever grid size the row claims.
        tagKestrin_MotionDetectConfig config =
            cells.isNull() ? motionRecord(rows, columns, -1, -1, -1, -1)
                           : motionRecord(rows, columns, cells.top(), cells.left(), std::min(cells.bottom(), 31),
                                          std::min(cells.right(), 31));
        if (tweak == 1)
            config.bPeaInHumanPed = true;
        // The channel is used as an index into the detection entries here, so a row with tweak 2
        // must name a channel from 0 to 63.
        if (tweak == 2)
            config.pHumanDetectCfgs.vHumanDectionCfg[channel].bEnable = false;
        // The bytes just outside the 64 detection entries read as "on", so
        // an entry read out of range would show a region.
        auto *bytes = reinterpret_cast<unsigned char *>(&config);
        // The offsets are computed from the record's own layout, so the bytes planted below stay
        // next to the array if the structure changes.
        constexpr size_t entries = offsetof(tagKestrin_MotionDetectConfig, pHumanDetectCfgs);
        constexpr size_t entry = sizeof(tagKestrin_HumanDectionCfg);
        // This is where entry -1 would lie, the one a negative channel would read.
        bytes[entries - entry] = 1;
        // This is where entry 64 would lie, one past the last valid index 63.
        bytes[entries + kKestrinHumanDetectEntries * entry] = 1;
        // Likewise the word after the 32 row masks, read as a 33rd row.
        std::memset(bytes + offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.mRegion)
                        + sizeof(config.pMotionConfigs.stMonionConfig.mRegion),
                    0xff, 4);
        // The four fields are compared as one rectangle, so a failure prints them together. A
        // default QRect has x, y, width and height 0, so "no region" means that all four fields
        // are zero, not just the size.
        const MotionRegion got = CRealPlayWidget::motionRegion(config, channel);
        QCOMPARE(QRect(got.x, got.y, got.width, got.height), region);
    }

    void channelBudget_data()
    {
        QTest::addColumn<int>("stream");
        QTest::addColumn<int>("memory");
        QTest::addColumn<int>("playing");
        QTest::addColumn<int>("allowed");
        // The figures are channels that may still be opened. Here 100 MB are left below the 1100
        // MB limit, which is enough for two main streams.
        QTest::newRow("main, 1000 MB, nothing playing") << 0 << 1000 << 0 << 2;
        // With 700 MB left, the 25 MB per extra stream used in wholeDeviceRaisesTheMode_data would
        // allow 28. The expected 14 shows that the number of channels already playing lowers the
        // allowance.
        QTest::newRow("extra, 400 MB, 30 playing") << 1 << 400 << 30 << 14;
        // 20 MB are left, less than one main stream needs, so the result is 0 and not a rounded-up
        // 1.
        QTest::newRow("main, 1080 MB") << 0 << 1080 << 0 << 0;
        // The result may go below zero when the memory in use is past the limit, so a caller has
        // to test for "less than one" and not for zero.
        QTest::newRow("main, over the budget") << 0 << 1140 << 0 << -1;
    }

    void channelBudget()
    {
        QFETCH(int, stream);
        QFETCH(int, memory);
        QFETCH(int, playing);
        QFETCH(int, allowed);
        QCOMPARE(CRealPlayWidget::channelBudget(stream, memory, playing), allowed);
    }

    void modeFor_data()
    {
        // The mode is the smallest split with at least `count` panes: 5 does not fit in 4 and
        // takes 6, 17 does not fit in 16 and takes 25. Zero still gives one pane, and anything
        // above 64 stays at 64, the size of a page.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("5") << 5 << 6;
        QTest::newRow("17") << 17 << 25;
        QTest::newRow("64") << 64 << 64;
        QTest::newRow("100") << 100 << 64;
    }

    void modeFor()
    {
        QFETCH(int, count);
        QFETCH(int, mode);
        QCOMPARE(CRealPlayWidget::modeFor(count), mode);
    }

    void dragPayloads()
    {
        // The function hands over ownership of the mime data, hence the unique_ptr. The payload is
        // the device id and the channel joined by an underscore, and its format is the only one
        // offered, so a drop target can tell it from a pane drag.
        std::unique_ptr<QMimeData> channel(CRealPlayWidget::channelDragData(17, 3));
        QCOMPARE(channel->formats(), QStringList{QStringLiteral("realplayChannel_id")});
        QCOMPARE(channel->data(QStringLiteral("realplayChannel_id")), QByteArray("17_3"));
        std::unique_ptr<QMimeData> pane(CRealPlayWidget::paneDragData(130));
        QCOMPARE(pane->data(QStringLiteral("exchangeChannel_id")), QByteArray("130"));
    }

    void streamChoice_data()
    {
        QTest::addColumn<bool>("autoStream");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("chosen");
        // Stream 0 is the main one and 1 the extra one; source 1 is a choice from the menu. With
        // the setting off, the request passes through unchanged.
        QTest::newRow("off: as asked") << false << 9 << 0 << 1 << 0 << 1;
        // In this row and the next three the request is the opposite of the expected stream, so
        // they pass only if the split decides. A split of 8 is mixed: its first pane takes the
        // main stream and the others do not have to.
        QTest::newRow("mode 8, first pane: main") << true << 8 << 0 << 1 << 0 << 0;
        QTest::newRow("mode 8, second pane: extra") << true << 8 << 1 << 0 << 0 << 1;
        QTest::newRow("mode 4: main") << true << 4 << 3 << 1 << 0 << 0;
        QTest::newRow("mode 9: extra") << true << 9 << 0 << 0 << 0 << 1;
        // In a split of 9 the automatic choice would be the extra stream, as the row above shows.
        // The operator's explicit choice of the main stream wins.
        QTest::newRow("menu: as asked") << true << 9 << 0 << 0 << 1 << 0;
    }

    void streamChoice()
    {
        QFETCH(bool, autoStream);
        QFETCH(int, mode);
        QFETCH(int, pane);
        QFETCH(int, requested);
        QFETCH(int, source);
        QFETCH(int, chosen);
        setUserBool(QStringLiteral("Monitor/AutoStream"), autoStream);
        CRealPlayWidget *p = page(64);
        QVERIFY(p);
        p->SetRealPreviewWndCount(mode);
        // The active window is given in numbers counted over all pages, so pane 0 of this page is
        // 64. The second page is used to prove that "first pane" is judged within the page and not
        // by window number 0.
        p->SetActiveWndNo(64 + pane);
        QCOMPARE(p->GetStreamType(requested, source), chosen);
    }

    // --- the page ---------------------------------------------------------
    void layoutUnderTheShippedSkin()
    {
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_world.path() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default")).isEmpty());
        // The style sheet belongs to the application and would stay for the tests that follow. The
        // guard also runs when a check fails, because the Qt Test macros return from the function.
        const auto unskin = qScopeGuard([] { qApp->setStyleSheet({}); });
        CRealPlayWidget *p = page(128);
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("MainWidget_CRealPlayWidget"));
        // The page index follows from the first window: 128 / 64 = 2.
        QCOMPARE(p->pageIndex(), 2);
        QCOMPARE(p->GetActiveWndNo(), 128);
        QCOMPARE(p->GetRealPreviewWndCount(), 4);
        // The split shown now, also after a larger one.
        for (const int mode : {1, 4, 9, 16, 64, 4})
            p->SetRealPreviewWndCount(mode);
        QCOMPARE(p->GetRealPreviewWndCount(), 4);
        QCOMPARE(p->toolPanel()->objectName(), QStringLiteral("VToolBtnPanel"));
        QVERIFY(p->deviceTreeWidget()->isVisible());
        // The toggle button is clicked twice, so that both directions are checked and the tree is
        // visible again for the grab at the end.
        QTest::mouseClick(p->toggleButton(), Qt::LeftButton);
        QVERIFY(p->deviceTreeWidget()->isHidden());
        QTest::mouseClick(p->toggleButton(), Qt::LeftButton);
        QVERIFY(p->deviceTreeWidget()->isVisible());
        // Active panes outside the page fall back to its first.
        p->SetActiveWndNo(130);
        QCOMPARE(p->GetActiveWndNo(), 130);
        // Window 0 belongs to the first page while this page owns 128 to 191. The page answers
        // with its own first window and does not keep the 130 set before.
        p->SetActiveWndNo(0);
        QCOMPARE(p->GetActiveWndNo(), 128);
        // Grabbing paints the whole page once under the shipped skin, so the painting code runs as
        // well as the layout.
        QVERIFY(!p->grab().isNull());
    }

    void liveRoadOpensAndMovesOn()
    {
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        // Region cells (2,3)-(4,6) on an 18 x 22 grid for channel 0.
        const tagKestrin_MotionDetectConfig config = motionRecord(18, 22, 2, 3, 4, 6);
        // The record is stored for channel 0 under type 500, the type the first page asks for. The
        // simulator then serves it as the answer to the page's region read.
        QCOMPARE(KestrinSim_SeedConfigRecord(device, 0, 500, reinterpret_cast<const char *>(&config),
                                             int(sizeof config)),
                 1);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        KestrinSim_ClearWindowCalls(-1);
        // The spy is set up before the click is simulated, so an answer that comes quickly cannot
        // be missed.
        QueuedSpy answered(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        emit p->deviceTreeWidget()->realPlay(device, 0, 0, 0);
        // The stream is started inside the signal's own call, so the log can be read without
        // waiting. The region is asked for in the same step, which is why one request is pending
        // on the next line.
        QVERIFY(windowCalls(0).contains(QByteArrayLiteral("start device=%1;channel=0;stream=0").replace("%1", QByteArray::number(device))));
        QCOMPARE(p->pendingRequests(), 1);
        QVERIFY(answered.wait(kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(p->pendingRequests(), 0, kWaitMs);
        // The active pane moves on only when the region request has ended, so it is read after the
        // pending count has dropped to 0.
        QCOMPARE(p->GetActiveWndNo(), 1);
        const std::optional<CRegionRect> region = p->displayWidget()->regionRect(0);
        QVERIFY(region.has_value());
        // The same figures as the first row of motionRegion_data, now reached through the device's
        // answer and the display widget.
        QCOMPARE(QRect(region->nRectX, region->nRectY, region->nRectXLen, region->nRectYLen),
                 QRect(1116, 910, 1488, 1365));
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(0).playing, kWaitMs);
    }

    void secondPageAsksUnderItsOwnType()
    {
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        // On a 4 x 4 grid a cell is 8192 / 4 = 2048 wide and high, so the cells (0,0)-(1,1) give
        // the region 0, 0, 4096, 4096 expected at the end.
        const tagKestrin_MotionDetectConfig config = motionRecord(4, 4, 0, 0, 1, 1);
        QCOMPARE(KestrinSim_SeedConfigRecord(device, 1, 500, reinterpret_cast<const char *>(&config),
                                             int(sizeof config)),
                 1);
        CRealPlayWidget *p = page(64);
        QVERIFY(p);
        emit p->deviceTreeWidget()->realPlay(device, 1, 0, 1);
        // Read straight after the signal: the region read is the last command the device has heard
        // by then, after the start of the stream.
        const QByteArray sent = lastSent(device);
        // The type is 500 plus the page index, so page 1 asks with 501 and can tell its answers
        // from those of the first page. The part before the colon, the function name, is cut off
        // before comparing.
        QCOMPARE(sent.mid(sent.indexOf(':') + 1), QByteArray("channel=1;type=501;subtype=-1;size=88224"));
        QTRY_COMPARE_WITH_TIMEOUT(p->GetActiveWndNo(), 65, kWaitMs);
        // The region is asked for by pane index within the page, 0, although the library's window
        // is 64.
        const std::optional<CRegionRect> region = p->displayWidget()->regionRect(0);
        QVERIFY(region.has_value());
        QCOMPARE(QRect(region->nRectX, region->nRectY, region->nRectXLen, region->nRectYLen), QRect(0, 0, 4096, 4096));
    }

    // A pane chosen by the page (a view, a drop, the operator) is the grid's
    // active pane too, on every page: the channel opens there and the next
    // one goes into the pane after it.
    void chosenPaneThenTheNext_data()
    {
        // Both pages matter because the page counts windows from its base while the grid counts
        // panes from 0. On the first page the two numbers are equal and a mix-up would not show.
        QTest::addColumn<int>("base");
        QTest::newRow("first page") << 0;
        QTest::newRow("second page") << 64;
    }
    void chosenPaneThenTheNext()
    {
        QFETCH(int, base);
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        CRealPlayWidget *p = page(base);
        QVERIFY(p);
        // Nine panes, so that pane 5 and the one after it both exist in the split.
        p->SetRealPreviewWndCount(9);
        p->SetActiveWndNo(base + 5);
        KestrinSim_ClearWindowCalls(-1);
        emit p->deviceTreeWidget()->realPlay(device, 0, 0, 0);
        // The channel must start in the window chosen, base + 5. Only after the region request has
        // ended may the active window become base + 6.
        QVERIFY(windowCalls(base + 5).contains("start device=" + QByteArray::number(device) + ";channel=0"));
        QTRY_COMPARE_WITH_TIMEOUT(p->pendingRequests(), 0, kWaitMs);
        QCOMPARE(p->GetActiveWndNo(), base + 6);
    }

    void regionAnswerOfAnotherPageIsIgnored()
    {
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        std::vector<char> buffer(sizeof(tagKestrin_MotionDetectConfig));
        // The answer carries type 501, which belongs to the page with index 1. This page asks with
        // 500 and has to drop the answer, or its active pane would move without a request of its
        // own.
        p->onGetDevConfig(device, 0, 501, buffer.data(), int(buffer.size()), 1);
        QCOMPARE(p->GetActiveWndNo(), 0);
        // A failed answer of its own type clears the region and still moves on.
        emit p->deviceTreeWidget()->realPlay(device, 1, 0, 1);
        // Makes the answer for type 500 a failure. The request must still be counted as finished,
        // so the pending count falls to 0 and the pane moves from 0 to 1, just without a region.
        KestrinSim_SetConfigResult(500, 0, -1);
        QTRY_COMPARE_WITH_TIMEOUT(p->pendingRequests(), 0, kWaitMs);
        QCOMPARE(p->GetActiveWndNo(), 1);
        QVERIFY(!p->displayWidget()->regionShown(0));
    }

    // A region read refused at once (0 is a refusal too) or never answered
    // ends within the shared limit: the pane shows no region and the next
    // channel still goes into the next pane; a late answer moves nothing.
    void regionReadThatEndsUnansweredMovesOn_data()
    {
        // The second column depends on the first: for a refusal it is the code the library
        // returns, otherwise 0 means the answer is dropped and 1 means it is delayed.
        QTest::addColumn<bool>("refusedAtOnce");
        QTest::addColumn<int>("code");
        QTest::newRow("refused at once with 0") << true << 0;
        QTest::newRow("refused at once with -3") << true << -3;
        QTest::newRow("answer kept") << false << 0;
        QTest::newRow("answer late") << false << 1;
    }
    void regionReadThatEndsUnansweredMovesOn()
    {
        QFETCH(bool, refusedAtOnce);
        QFETCH(int, code);
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        // The limit of 300 ms is well below the 900 ms delay of the last row, so that answer
        // arrives after the page has already given up and moved on.
        CAnswerWait::setTimeoutMs(300);
        if (refusedAtOnce)
            KestrinSim_ForceResult("GetDeviceConfig", code, 1);
        else if (code == 0)
            KestrinSim_DropAnswers("GetDeviceConfig", 1);
        else
            KestrinSim_SetAnswerDelay("GetDeviceConfig", 900);
        emit p->deviceTreeWidget()->realPlay(device, 0, 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(p->GetActiveWndNo(), 1, kWaitMs);
        QCOMPARE(p->pendingRequests(), 0);
        QVERIFY(!p->displayWidget()->regionShown(0));
        // The late answer, if any, is in: the active pane stays.
        KestrinSim_WaitIdle(kWaitMs);
        // The simulator being idle does not mean the page has heard everything. This short run of
        // the event loop delivers a late answer that is still queued, and only then does the
        // unchanged pane prove anything.
        QTest::qWait(50);
        QCOMPARE(p->GetActiveWndNo(), 1);
    }

    // A stream whose answer never comes: within the shared limit its pane
    // waits no more (closed, not marked playing, the library's window
    // free), and when its device connects again the pane opens by itself.
    void unansweredStreamIsReopenedWhenItsDeviceReturns()
    {
        // Analog channels: known to have a source as soon as it connects.
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        CAnswerWait::setTimeoutMs(300);
        // Only one answer is dropped, the one for the first start. The start made after the
        // reconnect is answered as usual, so the pane can open again.
        KestrinSim_DropAnswers("StartPreview", 1);
        emit p->deviceTreeWidget()->realPlay(device, 0, 0, 0);
        REAL_PLAY_INFO info;
        // The wait is the 300 ms limit plus 2 seconds of slack, not the usual 15 seconds, because
        // the test is about the pane being given up in time.
        QTRY_VERIFY_WITH_TIMEOUT(!CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(0, info), 300 + 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!windowInfo(0).playing, kWaitMs);
        // A stream value of 0 in the display widget means the pane holds no stream. Together with
        // the two checks above, the global list, the library and the pane agree that nothing runs
        // there.
        QCOMPARE(p->displayWidget()->GetVideoParam(0), 0L);
        QVERIFY(FancyMessageBox::Instance()->text().isEmpty());

        QueuedSpy lost(CGlobalLogic::Instance(), &CGlobalLogic::deviceDisconected);
        // This is the address addRecorder(4) made. The spy above exists before the cut, so the
        // loss cannot be reported unseen.
        QCOMPARE(KestrinSim_CutConnection("10.0.1.4", ZorvikTest::SimWorld::kPort), 1);
        QVERIFY(lost.wait(kWaitMs));
        QueuedSpy back(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        QCOMPARE(KestrinSim_RestoreConnection("10.0.1.4", ZorvikTest::SimWorld::kPort), 1);
        QVERIFY(back.wait(kWaitMs));
        // Nothing asks the page to play again: the pane must open because the device came back,
        // with the same device recorded for window 0.
        QTRY_VERIFY_WITH_TIMEOUT(p->displayWidget()->GetVideoParam(0) != 0, kWaitMs);
        QVERIFY(windowInfo(0).playing);
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(0, info));
        QCOMPARE(info.lDeviceID, device);
    }

    // Panes whose device drops go blank without a notice and open again by
    // themselves when it returns; a pane the operator closes meanwhile (its
    // close button, or every pane of the tab as the tab bar's close does,
    // also on a tab not shown) stays closed.
    void paneClosedDuringAnOutageStaysClosed_data()
    {
        // An empty `close` means the operator does nothing during the outage, and both panes must
        // come back. That row shows that reopening works at all, so a pane staying closed in the
        // other rows is due to the closing.
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("firstReopens");
        QTest::addColumn<bool>("secondReopens");
        QTest::newRow("closed by the drop only") << 0 << QString() << true << true;
        QTest::newRow("the first pane's close button") << 0 << QStringLiteral("button") << false << true;
        QTest::newRow("every pane of the tab") << 0 << QStringLiteral("all") << false << false;
        QTest::newRow("every pane of a tab not shown") << 64 << QStringLiteral("all") << false << false;
    }
    void paneClosedDuringAnOutageStaysClosed()
    {
        QFETCH(int, base);
        QFETCH(QString, close);
        QFETCH(bool, firstReopens);
        QFETCH(bool, secondReopens);
        // Analog channels: known to have a source as soon as it connects.
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page(base);
        QVERIFY(p);
        const int first = base, second = base + 1;
        // Window numbers counted over all pages are passed here, while GetVideoParam below takes
        // the pane index 0 or 1.
        emit p->displayWidget()->openVideoByDrag(device, 0, first);
        emit p->displayWidget()->openVideoByDrag(device, 1, second);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(first).playing && windowInfo(second).playing, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(p->displayWidget()->GetVideoParam(0) != 0
                                     && p->displayWidget()->GetVideoParam(1) != 0,
                                 kWaitMs);
        // Only the row with base 64 hides its page. This happens before the cut, so both the loss
        // and the closing reach a page that is not shown.
        if (base != 0)
            p->hide();
        // Any text left from opening the panes is cleared, so the two empty-text checks below are
        // about the outage and the return only.
        FancyMessageBox::Instance()->setText(QString());

        QueuedSpy lost(CGlobalLogic::Instance(), &CGlobalLogic::deviceDisconected);
        QCOMPARE(KestrinSim_CutConnection("10.0.1.4", ZorvikTest::SimWorld::kPort), 1);
        QVERIFY(lost.wait(kWaitMs));
        // Blank, without a notice.
        QTRY_VERIFY_WITH_TIMEOUT(p->displayWidget()->GetVideoParam(0) == 0
                                     && p->displayWidget()->GetVideoParam(1) == 0,
                                 kWaitMs);
        QVERIFY(!windowInfo(first).playing && !windowInfo(second).playing);
        QVERIFY(FancyMessageBox::Instance()->text().isEmpty());

        if (close == QLatin1String("button")) {
            CMonitorWidget *pane = nullptr;
            // The pane is found by its index and not by its place in the child list, whose order
            // does not have to follow the panes.
            for (CMonitorWidget *w : p->displayWidget()->findChildren<CMonitorWidget *>())
                if (w->GetWinIndex() == 0)
                    pane = w;
            auto *button = pane ? pane->findChild<QToolButton *>(QStringLiteral("Close_Btn")) : nullptr;
            QVERIFY(button);
            button->click();
        } else if (close == QLatin1String("all")) {
            // The tab bar's close of the tab.
            CGlobalLogic::Instance()->closeAllVideo(base);
        }
        // The closing must have run its course, in the library and in the event queue, before the
        // device returns. Otherwise the test could restore the connection while the pane still
        // counts as waiting for it.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();

        // The starts made before the cut are wiped from the log, so a "start" found later can only
        // come from the reconnect.
        KestrinSim_ClearWindowCalls(-1);
        QueuedSpy back(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        QCOMPARE(KestrinSim_RestoreConnection("10.0.1.4", ZorvikTest::SimWorld::kPort), 1);
        // The reconnect list is read as the device comes back.
        QVERIFY(back.wait(kWaitMs));
        // A pane of the page and its library window.
        const auto reopened = [p, base](int wnd) {
            // Any one of four signs counts as open: a start in the log, the library's state, the
            // pane's stream value or the global list. A pane the operator closed must therefore
            // show none of them, not even a start that was stopped again at once.
            REAL_PLAY_INFO info;
            return windowCalls(wnd).contains("start") || windowInfo(wnd).playing
                   || p->displayWidget()->GetVideoParam(wnd - base) != 0
                   || CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(wnd, info);
        };
        // Waiting is possible only for a pane that should open. For a pane that should stay closed
        // there is nothing to wait for, so its check comes after the idle wait below.
        if (firstReopens)
            QTRY_VERIFY_WITH_TIMEOUT(windowInfo(first).playing && p->displayWidget()->GetVideoParam(0) != 0,
                                     kWaitMs);
        if (secondReopens)
            QTRY_VERIFY_WITH_TIMEOUT(windowInfo(second).playing && p->displayWidget()->GetVideoParam(1) != 0,
                                     kWaitMs);
        // Gives a pane that should have stayed closed the time to open by mistake, so that the
        // comparisons below cannot pass just because they came too early.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(reopened(first), firstReopens);
        QCOMPARE(reopened(second), secondReopens);
        QVERIFY(FancyMessageBox::Instance()->text().isEmpty());
    }

    void memoryGuardRefuses()
    {
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        KestrinSim_ClearWindowCalls(-1);
        // 1200 MB is past the 1100 MB limit. The probe reads the member at each call, so the
        // change takes effect on the page that is already open.
        m_memoryMB = 1200;
        emit p->deviceTreeWidget()->realPlay(device, 0, 0, 0);
        QCOMPARE(lastNotice(), QStringLiteral("Memory Not Enough !"));
        // The second way in, a drop on window 2, meets the same guard. No call may reach the
        // library for either window, and no region request may be left pending.
        p->onOpenVideoByDrag(device, 1, 2);
        QVERIFY(windowCalls(0).isEmpty());
        QVERIFY(windowCalls(2).isEmpty());
        QCOMPARE(p->pendingRequests(), 0);
    }

    void wholeDeviceWithinTheBudget()
    {
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        QCOMPARE(CGlobalLogic::Instance()->getDevChannelOnLineNum(device), 4);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        // With 1000 MB in use the budget for the main stream is 2, as in channelBudget_data. Of
        // the four channels two open, the notice tells of the rest, and the active window moves
        // from 0 to 2.
        m_memoryMB = 1000;
        FancyMessageBox::Instance()->setText({});
        emit p->deviceTreeWidget()->playDevice(device, 0);
        QCOMPARE(lastNotice(), QStringLiteral("The remaining memory is not enough to open all channels of the device!"));
        QCOMPARE(CGlobalData::Instance()->GetRealPlayingChannelCount(), 2);
        QCOMPARE(p->GetActiveWndNo(), 2);

        // 1080 MB: nothing opens.
        CGlobalLogic::Instance()->stopDevice(device);
        // Stopping the device empties the list of playing windows but the active window is still
        // 2, so it is put back to 0 for the next part.
        p->SetActiveWndNo(0);
        // At 1080 MB the budget is 0. The same notice is expected, which is why the text is
        // emptied first: the old one would satisfy the check.
        m_memoryMB = 1080;
        FancyMessageBox::Instance()->setText({});
        p->onPlayDevice(device, 0);
        QCOMPARE(lastNotice(), QStringLiteral("The remaining memory is not enough to open all channels of the device!"));
        QCOMPARE(CGlobalData::Instance()->GetRealPlayingChannelCount(), 0);

        // Enough memory: all four, and the next pane becomes active.
        m_memoryMB = 100;
        FancyMessageBox::Instance()->setText({});
        // The extra stream with 100 MB in use has a budget of 40, more than the four channels, so
        // no notice appears.
        p->onPlayDevice(device, 1);
        QCOMPARE(lastNotice(), QString());
        QCOMPARE(CGlobalData::Instance()->GetRealPlayingChannelCount(), 4);
        QCOMPARE(p->GetRealPreviewWndCount(), 4);
        // The next window is counted from the start: 0 + 4 opened = 4.
        QCOMPARE(p->GetActiveWndNo(), 4);
    }

    void wholeDeviceRaisesTheMode_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("opened");
        // From pane 0 the 16 channels need windows 0 to 15, which a split of 16 holds exactly.
        QTest::newRow("16 from pane 0") << 16 << 0 << 16 << 16;
        // The channels start at the active pane, so 3 + 16 = 19 panes are needed. That does not
        // fit in 16 and takes the next split, 25.
        QTest::newRow("16 from pane 3") << 16 << 3 << 25 << 16;
        // 100 MB in use: the extra stream's budget is (1100 - 100) / 25.
        QTest::newRow("80 from pane 0") << 80 << 0 << 64 << 40;
    }

    void wholeDeviceRaisesTheMode()
    {
        QFETCH(int, channels);
        QFETCH(int, pane);
        QFETCH(int, mode);
        QFETCH(int, opened);
        const long device = addRecorder(channels);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        // The active pane is set before the play because the page both starts filling there and
        // works out the needed split from it.
        p->SetActiveWndNo(pane);
        p->onPlayDevice(device, 1);
        QCOMPARE(p->GetRealPreviewWndCount(), mode);
        QCOMPARE(CGlobalData::Instance()->GetRealPlayingChannelCount(), opened);
        // Counted from the starting pane by what was opened, not by what the device has: 0 + 40 =
        // 40 in the row with 80 channels.
        QCOMPARE(p->GetActiveWndNo(), pane + opened);
    }

    void dropAndExchange()
    {
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        // Arguments are the device, the channel and the window. The global list is filled during
        // the call, so it can be read on the next lines; only the picture needs a wait.
        emit p->displayWidget()->openVideoByDrag(device, 3, 2);
        REAL_PLAY_INFO info;
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(2, info));
        QCOMPARE(info.nChannel, 3);
        // A drop from a device logged in by address takes the main stream, 0. Cloud devices are
        // the exception, shown in cloudDeviceDropsInTheExtraStream.
        QCOMPARE(info.nStream, 0);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(2).playing, kWaitMs);

        // Window 0 now holds channel 1 and window 2 channel 3, the state the exchange below starts
        // from.
        emit p->displayWidget()->openVideoByDrag(device, 1, 0);
        // Dropping a pane on itself changes nothing.
        KestrinSim_ClearWindowCalls(-1);
        // Source and target are the same. Stopping and starting the pane would leave traces in the
        // log that was just cleared.
        emit p->displayWidget()->changeWindow(2, 2);
        QVERIFY(windowCalls(2).isEmpty());
        // Exchange: channel 3 goes to window 0, channel 1 to window 2.
        emit p->displayWidget()->changeWindow(2, 0);
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(0, info));
        QCOMPARE(info.nChannel, 3);
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(2, info));
        QCOMPARE(info.nChannel, 1);
        // To an empty pane: the source is left empty.
        emit p->displayWidget()->changeWindow(2, 3);
        QVERIFY(!CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(2, info));
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(3, info));
        QCOMPARE(info.nChannel, 1);
    }

    void cloudDeviceDropsInTheExtraStream()
    {
        QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        // The device is added by serial number, with an empty address and port 0, so its login
        // type alone marks it as a cloud device.
        const long device = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_CloudSN, {}, 0,
                                                                QStringLiteral("TESTSN0001"), QStringLiteral("admin"),
                                                                {}, QStringLiteral("cloud cam"), 0, 0, 0, 0);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        Kestrin_DeviceInfo dev{};
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(device, &dev) > 0);
        // The cloud type in the device record is 0 at this point, and the drop must take the extra
        // stream all the same. The choice therefore must not depend on that field having been
        // filled in.
        QCOMPARE(dev.cloudType, 0);
        p->onOpenVideoByDrag(device, 0, 1);
        REAL_PLAY_INFO info;
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(1, info));
        QCOMPARE(info.nStream, 1);
    }

    void dragStartsOnlyFromTheLiveTree()
    {
        // The pictures of the skin the build made.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_world.path() + QStringLiteral("/skin")));
        // init loaded the styles before the skin was linked into this world, so they are loaded
        // again for the pictures to be found.
        CStyleManager::loadStyles();
        QVERIFY(QFile::exists(CStyleManager::styleDir() + QStringLiteral("/icons/Camera.png")));
        CRealPlayWidget *p = page();
        QVERIFY(p);
        QByteArray payload;
        QString format;
        int drags = 0;
        // The runner stands in for running the drag, which would otherwise start its own event
        // loop and wait for a mouse button to be released. It receives ownership of the drag and
        // deletes it.
        CRealPlayWidget::setDragRunner([&](QDrag *drag) {
            ++drags;
            format = drag->mimeData()->formats().value(0);
            payload = drag->mimeData()->data(format);
            // A channel drag shows a picture of 20 x 20 and a pane drag one of 30 x 30, so the
            // size also proves that the right picture was loaded from the skin.
            QCOMPARE(drag->pixmap().size(), format == QLatin1String("realplayChannel_id") ? QSize(20, 20) : QSize(30, 30));
            delete drag;
        });
        // The last argument tells the trees apart. With 1 no drag may start; the same device and
        // channel with 0 do start one.
        emit p->deviceTreeWidget()->dragStart(17, 3, 1);
        QCOMPARE(drags, 0);
        emit p->deviceTreeWidget()->dragStart(17, 3, 0);
        QCOMPARE(drags, 1);
        QCOMPARE(payload, QByteArray("17_3"));
        emit p->displayWidget()->dragFrameStart(5);
        QCOMPARE(drags, 2);
        QCOMPARE(format, QStringLiteral("exchangeChannel_id"));
        QCOMPARE(payload, QByteArray("5"));
    }

    void viewPlaysFromTheFirstWindow()
    {
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        CGlobalLogic *logic = CGlobalLogic::Instance();
        p->SetRealPreviewWndCount(9);
        // Channel 2 runs in window 5 with stream 1, three different numbers, so a mix-up between
        // the stored fields would show when the view is played.
        QVERIFY(logic->startRealPlay(device, 2, 5, 1) > 0);
        // The view is saved only once pictures arrive, so that the save takes in a pane that
        // really plays.
        QTRY_VERIFY_WITH_TIMEOUT(showsVideo(5), kWaitMs);
        QueuedSpy added(logic, &CGlobalLogic::viewProjectAdded);
        p->onViewSaved(QStringLiteral("lobby"));
        QCOMPARE(lastNotice(), QStringLiteral("View is added success"));
        QCOMPARE(added.size(), 1);
        // The id of the new view is known only from the signal, so the spy has to exist before
        // onViewSaved is called.
        const int id = added.at(0).at(0).toInt();

        logic->stopRealPlayByWnd(5, 0);
        // The split is made smaller than the saved one, so playing the view has to bring back the
        // 9 by itself before window 5 can be used.
        p->SetRealPreviewWndCount(1);
        p->onPlayView(id);
        QCOMPARE(p->GetRealPreviewWndCount(), 9);
        REAL_PLAY_INFO info;
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(5, info));
        QCOMPARE(info.nChannel, 2);
        QCOMPARE(info.nStream, 1);

        // A stored count that is no split of the page opens the next split
        // that holds it.
        QVERIFY(showsVideo(5) || (QTest::qWaitFor([] { return showsVideo(5); }, kWaitMs)));
        QVERIFY(logic->createViewProject("seven", 0, 7) > 0);
        QCOMPARE(added.size(), 2);
        const int odd = added.at(1).at(0).toInt();
        tagKestrin_ViewProjectInfo stored{};
        QVERIFY(logic->getViewProjectInfo(odd, &stored) > 0);
        QCOMPARE(stored.nCount, 7);
        p->SetRealPreviewWndCount(1);
        p->onPlayView(odd);
        // A count of 7 is no split of the page. The next one that holds it is 8, the rule modeFor
        // follows.
        QCOMPARE(p->GetRealPreviewWndCount(), 8);

        // An id that was never handed out: the read fails and the operator gets a notice instead
        // of a changed page.
        p->onPlayView(id + 1000);
        QCOMPARE(lastNotice(), QStringLiteral("Read view info error"));
    }

    void viewCountOutsideTheSplits_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("7") << 7 << 8;
        QTest::newRow("100") << 100 << 64;
    }

    // A stored view whose count is no split of the page (a store written by
    // another program, or damaged) opens the first split that holds it, 64
    // at most, and never a window past the page.
    void viewCountOutsideTheSplits()
    {
        QFETCH(int, count);
        QFETCH(int, mode);
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        tagKestrin_ViewProjectInfo view;
        // The record is written to the store as its raw bytes in hex, so unused fields and the
        // padding between them are cleared as well.
        std::memset(&view, 0, sizeof view);
        view.id = 7;
        std::strcpy(view.name, "stored");
        view.nCount = count;
        // The place in the list is the pane, so this entry asks for channel 1 in window 2. It is
        // kept for every count, also for 0, where the split shows a single pane.
        view.videoList[2].bValid = true;
        view.videoList[2].lDevID = int32_t(device);
        view.videoList[2].nChannel = 1;
        const QByteArray record(reinterpret_cast<const char *>(&view), sizeof view);
        QFile store(UserPath::userFolder(m_world.path(), QStringLiteral("admin")) + QStringLiteral("/views.json"));
        QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write("{\"views\": [{\"hex\": \"" + record.toHex() + "\"}]}\n");
        store.close();
        // The library reads its stores at the login.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("admin"), QString(), 0, nullptr), 1);
        tagKestrin_ViewProjectInfo stored{};
        QVERIFY(CGlobalLogic::Instance()->getViewProjectInfo(7, &stored) > 0);
        // The odd count comes back from the library unchanged, so it is the page that has to bring
        // it into range.
        QCOMPARE(stored.nCount, count);
        Kestrin_DeviceInfo info{};
        // The comma expression reads the device record afresh at each try and then tests the login
        // handle. Without the read, the loop would look at the same old value until it timed out.
        QTRY_VERIFY_WITH_TIMEOUT((CGlobalLogic::Instance()->getDeviceInfo(device, &info), info.loginHandle > 0),
                                 kWaitMs);

        CRealPlayWidget *p = page();
        QVERIFY(p);
        // The page starts from a split other than the expected one, 4 when 1 is expected and 1
        // otherwise, so that playing the view must change it and emit the signal.
        p->SetRealPreviewWndCount(mode == 1 ? 4 : 1);
        // The spy is created after the split was set up, so that change is not counted and exactly
        // one signal must follow.
        QSignalSpy modes(p, &CRealPlayWidget::emitChangeWindowMode);
        p->onPlayView(7);
        QCOMPARE(modes.size(), 1);
        QCOMPARE(modes.at(0).at(0).toInt(), mode);
        QCOMPARE(p->GetRealPreviewWndCount(), mode);
        REAL_PLAY_INFO playing;
        // Window 2 plays even where the count of 0 gave a split of one pane: the number of panes
        // shown does not drop stored entries.
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(2, playing));
        QCOMPARE(playing.nChannel, 1);
        KestrinSimWindowInfo beyond{};
        // Window 64 is the first one past this page. The code -2 shows that the library never got
        // to know it, so the count of 100 did not lead to windows beyond the 64 panes.
        QCOMPARE(KestrinSim_GetWindowInfo(64, &beyond), -2);
    }

    void tourWithoutProjects()
    {
        CRealPlayWidget *p = page();
        QVERIFY(p);
        QSignalSpy status(p, &CRealPlayWidget::emitUpdateTourStatus);
        // Without a stored tour project the page must do three things: tell the operator, report
        // the tour as not running so that whoever shows its state can follow, and create no tour
        // widget.
        p->onTriggerFunction(CVToolBtnPanel::kFunctionTour);
        QCOMPARE(lastNotice(), QStringLiteral("No tour projects"));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.at(0).at(0).toBool(), false);
        QCOMPARE(CGlobalLogic::Instance()->_widgetPlayTour, nullptr);
    }

    void renderingFollowsShowAndHide()
    {
        const long device = m_world.addDevice(0, kNvr, "secret");
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        emit p->deviceTreeWidget()->realPlay(device, 0, 0, 1);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(0).playing, kWaitMs);
        // Playing and rendering are separate states. Hiding the page must turn off the rendering
        // of its window and showing it must turn it on again, both within the call, so no wait is
        // used.
        QVERIFY(windowInfo(0).rendering);
        p->hide();
        QVERIFY(!windowInfo(0).rendering);
        p->show();
        QVERIFY(windowInfo(0).rendering);
        // Closing the tab stops every window of the page.
        CGlobalLogic::Instance()->closeAllVideo(64);
        QVERIFY(windowInfo(0).playing);
        // The argument is the first window of the page to close. The call with 64 above names
        // another page and must leave this one playing.
        CGlobalLogic::Instance()->closeAllVideo(0);
        QTRY_VERIFY_WITH_TIMEOUT(!windowInfo(0).playing, kWaitMs);
    }

    // --- commands -----------------------------------------------------------
    void ptzCodes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("code"); // -1: nothing is sent
        QTest::addColumn<int>("sent");
        // For moves and lens commands the value sent is the opposite of the parameter: 0 sends 1
        // and 1 sends 0. Presets and tours pass their number through unchanged.
        QTest::newRow("up, start") << int(PTZ_UP) << 0 << 0 << 1;
        QTest::newRow("up, stop") << int(PTZ_UP) << 1 << 0 << 0;
        QTest::newRow("iris close") << int(PTZ_REDUCE_APERTURE) << 0 << 13 << 1;
        QTest::newRow("preset go") << int(PTZ_PRESET_GO) << 4 << int(PTZControlType_GotoPoint) << 4;
        QTest::newRow("preset add") << int(PTZ_PRESET_ADD) << 4 << int(PTZControlType_AddPoint) << 4;
        QTest::newRow("preset del") << int(PTZ_PRESET_DEL) << 4 << int(PTZControlType_DelPoint) << 4;
        QTest::newRow("tour start") << int(PTZ_TOUR_START) << 2 << int(PTZControlType_LoopStart) << 2;
        QTest::newRow("tour stop") << int(PTZ_TOUR_STOP) << 2 << int(PTZControlType_LoopStop) << 2;
        QTest::newRow("tour add") << int(PTZ_TOUR_ADD) << 9 << int(PTZControlType_AddPointToLoop) << 9;
        QTest::newRow("tour del") << int(PTZ_TOUR_DEL) << 9 << int(PTZControlType_DelPointFromLoop) << 9;
        QTest::newRow("tour clear") << int(PTZ_TOUR_CLEAR) << 2 << int(PTZControlType_DelLoop) << 2;
        // The scan is one command with two codes. The parameter picks the code, 1 for start and 0
        // for stop, and is sent as it is, unlike the moves above.
        QTest::newRow("scan on") << int(PTZ_PANCRUISE) << 1 << int(PTZControlType_ScanStart) << 1;
        QTest::newRow("scan off") << int(PTZ_PANCRUISE) << 0 << int(PTZControlType_ScanStop) << 0;
        // These commands give no code at all, and ptzCode reports that by returning false. The
        // speed is kept by the page for later commands, as ptzGoesToTheActivePaneWithTheSpeed
        // shows.
        QTest::newRow("query cruise") << int(PTZ_TOUR_QUERY_CRUISE) << 0 << -1 << 0;
        QTest::newRow("speed") << int(PTZ_SPEED) << 7 << -1 << 0;
        QTest::newRow("unknown") << 99 << 0 << -1 << 0;
    }

    void ptzCodes()
    {
        QFETCH(int, command);
        QFETCH(int, param);
        QFETCH(int, code);
        QFETCH(int, sent);
        int gotCode = -1;
        int gotSent = 0;
        const bool sends = CRealPlayWidget::ptzCode(command, param, &gotCode, &gotSent);
        QCOMPARE(sends, code >= 0);
        // The two outputs are compared only when something is sent; for the other rows their
        // content is of no interest to a caller.
        if (sends) {
            QCOMPARE(gotCode, code);
            QCOMPARE(gotSent, sent);
        }
    }

    void ptzGoesToTheActivePaneWithTheSpeed()
    {
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        QVERIFY(CGlobalLogic::Instance()->startRealPlay(device, 1, 0, 0) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsVideo(0), kWaitMs);
        const auto last = [device] { return lastSent(device); };
        // The channel is that of the active pane, 1, and the step is 5 because no speed has been
        // set yet. The parameter 1 arrives as 0, as in the table of ptzCodes.
        emit p->displayWidget()->ptzControl(PTZ_UP, 1);
        QCOMPARE(last(), QByteArray("SendPTZCommand:channel=1;command=0;step=5;param=0"));
        // Setting the speed sends nothing by itself. The next move and the tour command both carry
        // it as step=7.
        emit p->displayWidget()->ptzControl(PTZ_SPEED, 7);
        QCOMPARE(p->GetPtzSpeed(), 7);
        emit p->displayWidget()->ptzControl(PTZ_LEFT, 0);
        QCOMPARE(last(), QByteArray("SendPTZCommand:channel=1;command=2;step=7;param=1"));
        emit p->displayWidget()->cruiseControl(PTZ_TOUR_ADD, 2, 3, 10);
        // The three numbers are packed into one, a byte each with the first lowest: 2 + 3 * 256 +
        // 10 * 65536 = 2 + 768 + 655360 = 656130. Each of them therefore has to stay below 256.
        QCOMPARE(last(), QByteArray("SendPTZCommand:channel=1;command=26;step=7;param=656130"));
    }

    // The operator opens the PTZ panel from the second pane's title strip and
    // holds each sector of the direction pad: the camera of that pane's
    // channel hears the move start on the press and stop on the release.
    void padSectorsSteerTheActivePanesCamera()
    {
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        // Channel 2 is put into window 1 while the active pane is still 0, so the commands reach
        // channel 2 only if the click on the title strip makes that pane active.
        QVERIFY(CGlobalLogic::Instance()->startRealPlay(device, 2, 1, 0) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsVideo(1), kWaitMs);
        CMonitorWidget *pane = nullptr;
        for (CMonitorWidget *w : p->displayWidget()->findChildren<CMonitorWidget *>())
            if (w->GetWinIndex() == 1)
                pane = w;
        QVERIFY(pane);
        auto *ptzButton = pane->findChild<QToolButton *>(QStringLiteral("PTZ_Btn"));
        QVERIFY(ptzButton);
        // The button is part of the title strip and may appear a little after the pictures do; a
        // click on a hidden button would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(ptzButton->isVisible(), kWaitMs);
        QTest::mouseClick(ptzButton, Qt::LeftButton);
        CPtzCtrlPanel *panel = p->displayWidget()->videoWindow()->ptzPanel();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), kWaitMs);
        QCOMPARE(p->GetActiveWndNo(), 1);
        const auto last = [device] { return lastSent(device); };
        // The angles run clockwise from the top in steps of 45 degrees, one for each of the eight
        // sectors.
        const struct
        {
            double degrees;
            int code;
        } sectors[] = {{0, PTZControlType_Up},          {45, PTZControlType_RightTop},
                       {90, PTZControlType_Right},      {135, PTZControlType_RightDown},
                       {180, PTZControlType_Down},      {225, PTZControlType_LeftDown},
                       {270, PTZControlType_Left},      {315, PTZControlType_LeftTop}};
        CPTZButtons *pad = panel->pad();
        // The outer radius is also the x and y of the pad's centre, since the pad's circle starts
        // at its top left corner.
        const double m = pad->outRadius();
        for (const auto &sector : sectors) {
            const double a = qDegreesToRadians(sector.degrees);
            // The point lies at 0.66 of the radius in the middle of the sector's angle. The cosine
            // is subtracted because y grows downwards: 0 degrees gives (m, 0.34 m), the top, and
            // 90 degrees gives (1.66 m, m), the right.
            const QPoint at(qRound(m + 0.66 * m * qSin(a)), qRound(m - 0.66 * m * qCos(a)));
            // The button is looked up by position and not by name, so the test also proves that
            // each sector lies where the operator sees it.
            QWidget *button = pad->childAt(at);
            QVERIFY(button);
            const QByteArray sent = "SendPTZCommand:channel=2;command=" + QByteArray::number(sector.code) + ";step=5;";
            // The point is turned from the pad's coordinates into the button's own, since that is
            // what the mouse functions of Qt Test expect.
            QTest::mousePress(button, Qt::LeftButton, {}, button->mapFrom(pad, at));
            QCOMPARE(last(), sent + "param=0");
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFrom(pad, at));
            QCOMPARE(last(), sent + "param=1");
        }
    }

    // The title strip of every pane, at every split of the page: the title,
    // the stream box and the buttons lie apart inside the strip, the stream
    // box shows its whole text, and the title keeps its whole text in its
    // tool tip however much of it the strip shows.
    void titleStripsKeepApart_data()
    {
        QTest::addColumn<int>("split");
        // The number of panes decides how narrow a strip gets: at 64 panes in a page 1280 wide
        // there is far less room than at 1, which is where overlaps would appear.
        for (int split : {1, 4, 9, 16, 25, 36, 64})
            QTest::addRow("%d panes", split) << split;
    }

    void titleStripsKeepApart()
    {
        QFETCH(int, split);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        p->SetRealPreviewWndCount(split);
        const QString title = QStringLiteral("Main Hall Recorder - Entrance Camera 01");
        QList<CMonitorWidget *> panes;
        for (CMonitorWidget *pane : p->displayWidget()->findChildren<CMonitorWidget *>())
            if (pane->isVisible()) {
                // The pane is put into the playing state by hand, without a device, because the
                // strip's contents are what is tested and not the stream.
                pane->SetWndStatus(1);
                pane->SetWndTitle(title);
                panes << pane;
            }
        // Exactly as many panes as the split names may be visible, so no pane of a larger split is
        // left out of the check or slipped into it.
        QCOMPARE(panes.size(), split);
        QTRY_VERIFY_WITH_TIMEOUT(panes.last()->titleWidget()->isVisible(), kWaitMs);
        // A layout normally applies its changes on a later event. Activating it here makes the
        // positions final before they are measured.
        for (CMonitorWidget *pane : std::as_const(panes))
            pane->titleWidget()->layout()->activate();
        for (CMonitorWidget *pane : std::as_const(panes)) {
            QWidget *strip = pane->titleWidget();
            const QString where = QStringLiteral("pane %1 (%2 px)").arg(pane->GetWinIndex()).arg(strip->width());
            // Only direct children count, since the parts inside a combo box overlap it by nature.
            // Hidden widgets and those squeezed to no width take no room and are left out.
            QList<QWidget *> shown;
            for (QWidget *w : strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (!w->isHidden() && w->width() > 0)
                    shown << w;
            for (int i = 0; i < shown.size(); ++i) {
                // A child's geometry is given in its parent's coordinates, so it can be held
                // against the strip's own rectangle directly.
                QVERIFY2(strip->rect().contains(shown[i]->geometry()),
                         qPrintable(where + QStringLiteral(": %1 leaves the strip").arg(shown[i]->objectName())));
                // Starting at i + 1 checks each pair once and never compares a widget with itself.
                for (int j = i + 1; j < shown.size(); ++j)
                    QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                             qPrintable(where + QStringLiteral(": %1 and %2 overlap")
                                                    .arg(QString::fromLatin1(shown[i]->metaObject()->className())
                                                             + QLatin1Char('#') + shown[i]->objectName(),
                                                         QString::fromLatin1(shown[j]->metaObject()->className())
                                                             + QLatin1Char('#') + shown[j]->objectName())));
            }
            QComboBox *stream = pane->proportionBox();
            // A narrow strip may hide the stream box altogether. Only a box that is shown must
            // have its full minimum width, since a cut text would mislead.
            if (!stream->isHidden())
                QVERIFY2(stream->width() >= stream->minimumWidth(), qPrintable(where + QStringLiteral(": stream box cut")));
            // The buttons that steer the pane stay.
            for (const char *name : {"PTZ_Btn", "Close_Btn"})
                QVERIFY2(!strip->findChild<QToolButton *>(name)->isHidden(), qPrintable(where + QLatin1Char(' ') + name));
            // The title label may show a shortened text, so the whole title is looked for in its
            // tool tip.
            auto *label = strip->findChild<QLabel *>();
            QVERIFY(label);
            QCOMPARE(label->toolTip(), title);
        }
    }

    void talkIsOneAtATime()
    {
        const long nvr = m_world.addDevice(0, kNvr, "secret");
        const long ipc = m_world.addDevice(0, kIpc);
        QVERIFY(nvr > 0 && ipc > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        CGlobalData *data = CGlobalData::Instance();
        // A refused start records nobody.
        KestrinSim_ForceResult("StartTalk", -3, 1);
        // The notice is emptied so that the text compared below is the one for the refused start.
        // -3 is the code forced for one StartTalk call only, so the next talk succeeds.
        FancyMessageBox::Instance()->setText({});
        emit p->deviceTreeWidget()->talk(nvr, 0);
        QCOMPARE(lastNotice(), CGlobalLogic::parseError(-3));
        // -1 stands for "nobody is talking", for the device as well as for the channel further
        // down.
        QCOMPARE(data->GetTalkingDeviceID(), -1);
        // The program may have no record for the device yet, and that is as good as a record whose
        // talking flag is off.
        QVERIFY(!data->GetDevice(nvr) || !data->GetDevice(nvr)->bTalking);

        emit p->deviceTreeWidget()->talk(nvr, 0);
        QCOMPARE(data->GetTalkingDeviceID(), int(nvr));
        QCOMPARE(data->GetTalkingDeviceChn(), 0);
        QVERIFY(data->GetDevice(nvr)->bTalking);
        // A talk with another device takes over: the recorder's flag must be cleared as the camera
        // becomes the one recorded, so that no two devices are ever marked.
        emit p->deviceTreeWidget()->talk(ipc, 1);
        QVERIFY(!data->GetDevice(nvr)->bTalking);
        QCOMPARE(data->GetTalkingDeviceID(), int(ipc));
        QCOMPARE(data->GetTalkingDeviceChn(), 1);
        // The same channel again ends the talk.
        emit p->deviceTreeWidget()->talk(ipc, 1);
        QCOMPARE(data->GetTalkingDeviceID(), -1);
        QCOMPARE(data->GetTalkingDeviceChn(), -1);
        QVERIFY(!data->GetDevice(ipc)->bTalking);
        // A click on a device the program does not know still ends the
        // running talk, and nobody stays recorded as talking.
        emit p->deviceTreeWidget()->talk(nvr, 0);
        QCOMPARE(data->GetTalkingDeviceID(), int(nvr));
        // No device has this id. The running talk is ended before the new one turns out to be
        // impossible, so both the record and the recorder's flag must be back to none.
        emit p->deviceTreeWidget()->talk(987654, 0);
        QCOMPARE(data->GetTalkingDeviceID(), -1);
        QCOMPARE(data->GetTalkingDeviceChn(), -1);
        QVERIFY(!data->GetDevice(nvr)->bTalking);
    }

    void restoreDefaultsTimeOutCountsAsSuccess()
    {
        const long device = m_world.addDevice(0, kIpc);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        QStringList asked;
        bool answer = false;
        // Replaces the question box, which would block the test. It records the text and gives the
        // answer held in a local variable, so the same runner first says no and later yes.
        CRealPlayWidget::setQuestionRunner([&](const QString &text) {
            asked << text;
            return answer;
        });
        // The runner captures local variables by reference and is static to the page class, so it
        // has to be removed on every way out of the test.
        const auto guard = qScopeGuard([] { CRealPlayWidget::setQuestionRunner({}); });
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        emit p->deviceTreeWidget()->resetConfig(device);
        QCOMPARE(asked, QStringList{QStringLiteral("Are you sure to restore device:dev 10.0.0.20 ?")});
        QVERIFY(!saved.wait(300)); // No: nothing sent

        answer = true;
        // The save of type 40 is made to end with -4. The page must take that as success for this
        // command and show the success text, not the error.
        KestrinSim_SetConfigResult(40, 1, -4);
        emit p->deviceTreeWidget()->resetConfig(device);
        QVERIFY(saved.wait(kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), QStringLiteral("Reset Config Success,Please search or re-add the device!"),
                                  kWaitMs);
        Kestrin_DeviceInfo info{};
        // As part of the reset the device is logged out, so its handle falls to 0 or below. The
        // record is read again at each try, otherwise the loop would keep testing the first copy.
        QTRY_VERIFY_WITH_TIMEOUT((CGlobalLogic::Instance()->getDeviceInfo(device, &info), info.loginHandle <= 0),
                                 kWaitMs);
    }

    // --- restored panes -----------------------------------------------------
    void restoreOpensDevicesAlreadyLoggedIn()
    {
        const long device = addRecorder(4);
        QVERIFY(device > 0);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        // The stored panes include window 5, so the page is put into the split of 9 that the file
        // names.
        p->SetRealPreviewWndCount(9);
        QFile file(m_world.path() + "/preview.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds two panes of the same device that differ in channel and stream. The
        // single arg call fills both %1 places, as it replaces each occurrence of the lowest
        // marker.
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preview><page PageNo=\"0\" "
                                  "WndCount=\"9\" Detach=\"0\" Actived=\"0\">"
                                  "<Monitor WndNo=\"0\" DeviceID=\"%1\" Channel=\"0\" Stream=\"0\" />"
                                  "<Monitor WndNo=\"5\" DeviceID=\"%1\" Channel=\"3\" Stream=\"1\" />"
                                  "</page></preview>")
                       .arg(device)
                       .toUtf8());
        file.close();
        // The global switch for restoring panes must be on before the file is parsed. The guard
        // below turns it off again, so that later tests do not start in the restoring state.
        CGlobalData::Instance()->SetResumePreviewState(true);
        const auto guard = qScopeGuard([] { CGlobalData::Instance()->SetResumePreviewState(false); });
        // The device is logged in already, so no connect signal will come to trigger the panes.
        // They must open within this call, which is why the list is checked right after it without
        // a wait.
        parse_resume_preview(m_world.path(), nullptr);
        REAL_PLAY_INFO info;
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(0, info));
        QCOMPARE(info.nChannel, 0);
        QCOMPARE(info.nStream, 0);
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(5, info));
        QCOMPARE(info.nChannel, 3);
        QCOMPARE(info.nStream, 1);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(5).playing, kWaitMs);
        // Nothing is left waiting for the device.
        QVERIFY(CGlobalData::Instance()->NeedResumePreviewList().isEmpty());
    }
};

// Registers the class with the test runner from within its namespace. Because the Q_OBJECT class
// lives in a source file, the generated .moc has to be included at the end of this same file.
ZORVIK_TEST(tst_CRealPlayWidget)

} // namespace tst_crealplaywidget_cpp
#include "tst_crealplaywidget.moc"
