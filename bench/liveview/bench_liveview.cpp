// The live-view page as the operator uses it: the real main window, the home
// page's "Monitor" opening the first live page, the split set to 64 and a
// simulated 64-channel recorder at 25 frames a second whose channels are
// opened one by one through the page's live road (the device panel's
// double-click request: stream choice, the preview, the region request whose
// answer moves the active pane on).  Whole-device play is not used: its
// memory budget stops well before 64 main streams.
//
// After a 2 s warm-up it measures for 10 s (or the seconds given):
//   - frames due (64 panes x 25 fps x the time), painted and dropped (frames
//     that fell due in the library but were never painted): target no
//     dropped frame;
//   - the GUI thread's CPU time over the wall time: target < 25 %.
// Each figure is printed beside its target; the exit code is 0 when both are
// met, 3 when one is missed, 2 when the set-up failed.
#include "../common/benchfolder.h"
#include "../common/benchloop.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/cstylemanager.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kChannels = 64;
constexpr int kFps = 25;
constexpr int kWarmUpMs = 2000;
constexpr int kDefaultSeconds = 10;
constexpr int kStepTimeoutMs = 20000;
constexpr double kBusyTarget = 25.0; // percent of wall time

constexpr const char *kCatalogue = R"(
[device]
name = Bench NVR
address = 10.99.0.3
type = NVS
digital = 64
mainFps = 25
)";

using BenchLoop::runFor;
using BenchLoop::spinUntil;
using BenchLoop::threadCpuMs;

QAbstractButton *homeButton(CHomeWidget *home, const QString &whatsThis)
{
    for (int g = 0; g < 3; ++g)
        if (CButtonPanel *panel = home->panel(g))
            for (QAbstractButton *b : panel->buttons()->buttons())
                if (b->whatsThis() == whatsThis)
                    return b;
    return nullptr;
}

int playingWindows()
{
    int playing = 0;
    for (int w = 0; w < kChannels; ++w) {
        KestrinSimFrameStats stats{};
        if (KestrinSim_GetFrameStats(w, &stats) > 0 && stats.panesPlaying > 0)
            ++playing;
    }
    return playing;
}

const char *verdict(bool ok)
{
    return ok ? "met" : "MISSED";
}

int fail(const char *why)
{
    std::fprintf(stderr, "%s\n", why);
    return 2;
}

// Everything between the login and the measurement's end; the caller tears
// the program's singletons down afterwards.
int run(int seconds)
{
    KestrinSim_AddDevices(kCatalogue);
    CModelManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->userLogin(QStringLiteral("admin"), QString(), 0, nullptr) != 1)
        return fail("login failed");
    gateway->updateDeviceList();
    bool connected = false;
    QObject::connect(gateway, &CGlobalLogic::deviceConnected, qApp, [&] { connected = true; });
    const long device = gateway->addDevice(0, DeviceLoginType_Addr, QStringLiteral("10.99.0.3"), 34567, {},
                                           QStringLiteral("admin"), QString(), QStringLiteral("Bench NVR"), 0, 0, 0,
                                           0);
    if (device <= 0 || !spinUntil([&] { return connected; }, kStepTimeoutMs))
        return fail("the recorder did not log in");

    CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
    mainWindow.resize(1920, 1080);
    mainWindow.show();
    QAbstractButton *monitor = homeButton(mainWindow.homeWidget(), QStringLiteral("Monitor"));
    if (!monitor)
        return fail("the home page has no \"Monitor\"");
    monitor->click();
    auto *page = qobject_cast<CRealPlayWidget *>(mainWindow.currentPage());
    if (!page)
        return fail("\"Monitor\" did not open a live-view page");
    emit page->emitChangeWindowMode(kChannels);
    if (page->GetRealPreviewWndCount() != kChannels)
        return fail("the page did not take split 64");

    // Channel by channel: the next request waits until the previous one's
    // region answer has moved the active pane on.
    page->SetActiveWndNo(page->GetBaseWndID());
    QElapsedTimer opening;
    opening.start();
    for (int channel = 0; channel < kChannels; ++channel) {
        emit page->deviceTreeWidget()->realPlay(device, channel, StreamType_Main, 0);
        if (!spinUntil([&] { return page->pendingRequests() == 0; }, kStepTimeoutMs))
            return fail("a region answer did not come");
    }
    if (!spinUntil([] { return playingWindows() == kChannels; }, kStepTimeoutMs)) {
        std::fprintf(stderr, "only %d of %d panes play\n", playingWindows(), kChannels);
        return 2;
    }
    const qint64 openedMs = opening.elapsed();

    runFor(kWarmUpMs);
    KestrinSimFrameStats before{};
    KestrinSim_GetFrameStats(-1, &before);
    const double cpuBefore = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = threadCpuMs() - cpuBefore;
    KestrinSimFrameStats after{};
    KestrinSim_GetFrameStats(-1, &after);

    const long long painted = after.framesPainted - before.framesPainted;
    const long long dropped = after.framesDropped - before.framesDropped;
    const double due = double(kChannels) * kFps * wallMs / 1000.0;
    const double busy = 100.0 * cpuMs / wallMs;
    const bool droppedOk = dropped == 0;
    const bool busyOk = busy < kBusyTarget;
    std::printf("platform             %s, main window %dx%d, split %d, %d panes playing\n",
                qPrintable(QGuiApplication::platformName()), mainWindow.width(), mainWindow.height(),
                page->GetRealPreviewWndCount(), after.panesPlaying);
    std::printf("opening              64 channels by the live road in %lld ms\n", static_cast<long long>(openedMs));
    std::printf("measured             %.2f s after a %.0f s warm-up\n", wallMs / 1000.0, kWarmUpMs / 1000.0);
    std::printf("frames due           %.0f (%d panes x %d fps)\n", due, kChannels, kFps);
    std::printf("frames painted       %lld (%.1f fps per pane)\n", painted, double(painted) / (wallMs / 1000.0) / kChannels);
    std::printf("frames dropped       %lld                target 0        %s\n", dropped, verdict(droppedOk));
    std::printf("GUI thread           %.0f ms CPU / %.0f ms wall = %.1f %%   target < %.0f %%   %s\n", cpuMs, wallMs,
                busy, kBusyTarget, verdict(busyOk));

    for (int w = 0; w < kChannels; ++w)
        gateway->stopRealPlayByWnd(w, 0);
    KestrinSim_WaitIdle(5000);
    return droppedOk && busyOk ? 0 : 3;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : kDefaultSeconds;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    BenchFolder::use(dir.path());
    CSqlLogManager::setDatabaseFolderForTest(dir.path());
    CSqlLogManager::Instance();

    const int result = run(seconds);

    CFuncWidgetManager::Uninstance();
    CModelManager::Uninstance();
    CGlobalLogic::Uninstance();
    CSqlLogManager::setDatabaseFolderForTest({});
    CMainIni::setProgramDirOverride({});
    return result;
}
