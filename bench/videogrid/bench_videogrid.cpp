// The live pane grid with a simulated 64-channel recorder playing in it.
//
// Without --bench it shows the grid at the split given on the command line
// and keeps running until the window is closed.  With --bench it plays all
// 64 panes at 25 frames a second in a 1920x1080 window, warms up for 2 s and
// then measures for 10 s (or the seconds given):
//   - frames dropped (frames that fell due in the library but were never
//     painted): target none;
//   - GUI thread busy: its own CPU time over the wall time: target < 25 %;
//   - frame-to-screen latency (frame due in the library -> painted in its
//     pane), p50 / p99 / max: target p99 < 20 ms;
//   - resident memory: target < 300 MB.
// Each figure is printed against its target; the exit code is 0 when all
// four are met, 3 when one is missed.
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/cvideownd.h"
#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"
#include "kestrinsim.h"
#include "../common/simrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

constexpr int kMaxPanes = BenchRecorder::kChannels;
constexpr int kDefaultSplit = 16;
constexpr int kFps = 25;
constexpr int kWarmUpMs = 2000;
constexpr int kDefaultSeconds = 10;
constexpr int kTimeoutMs = 20000;
constexpr double kBusyTarget = 25.0;    // percent of wall time
constexpr double kLatencyTargetMs = 20.0; // p99
constexpr double kMemoryTargetMb = 300.0;

std::atomic<int> g_shown{0};
CVideoWnd *g_grid = nullptr;
std::atomic<long long> g_overlayCalls{0};

void KESTRIN_CALL onMessage(int type, int event, int, int, int, intptr_t, intptr_t, intptr_t, void *)
{
    if (type == Msg_VideoWindowControl && event == VideoWindowControlEvent_ShowVideo)
        ++g_shown;
}

// The owner's overlay drawing asks the grid where the pane's surface lies.
int KESTRIN_CALL onDraw(int, QPainter *, void *hWnd, int, int, int, int, void *)
{
    if (g_grid) {
        QPoint corner;
        g_grid->GetFrameRect(hWnd, &corner);
        ++g_overlayCalls;
    }
    return 0;
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Resident set (VmRSS) and its peak (VmHWM) in MB.
void memoryMb(double *rss, double *peak)
{
    QFile status(QStringLiteral("/proc/self/status"));
    *rss = *peak = 0;
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "VmRSS:")
            *rss = parts[1].toDouble() / 1024.0;
        else if (parts[0] == "VmHWM:")
            *peak = parts[1].toDouble() / 1024.0;
    }
}

const char *verdict(bool ok)
{
    return ok ? "met" : "MISSED";
}

} // namespace

int main(int argc, char *argv[])
{
    bool bench = false;
    for (int i = 1; i < argc; ++i)
        bench = bench || QByteArray(argv[i]) == "--bench";
    if (bench && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int split = kDefaultSplit;
    int seconds = kDefaultSeconds;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] != QLatin1String("--bench") && args[i].toInt() > 0)
            (bench ? seconds : split) = args[i].toInt();
    }
    if (bench)
        split = kMaxPanes;
    split = qBound(1, split, kMaxPanes);

    CMainIni::initData();
    CStyleManager::loadStyles();
    QTemporaryDir data;
    const int device = BenchRecorder::start(data.path(), &onMessage, kTimeoutMs);
    if (device < 0)
        return 1;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Video pane grid: %1 panes").arg(split));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new CVideoWnd(&window);
    layout->addWidget(grid);
    grid->Init(Monitor_Wnd, kMaxPanes, 6);
    grid->SetShowWndNum(split);
    grid->SetActiveWnd(0);
    grid->setCurrentColor(64, 64, 64, 64);
    window.resize(bench ? QSize(1920, 1080) : QSize(1280, 720));
    window.show();
    g_grid = grid;

    for (int i = 0; i < split; ++i)
        Kestrin_Client_CreatePlayWindow(i, grid->GetHWND(i), 0);
    Kestrin_Client_RegisterAllCallback(0, 0, &onDraw, nullptr);
    for (int i = 0; i < split; ++i) {
        void *h = grid->GetHWND(i);
        Kestrin_Client_StartPreview(device, i, i, StreamType_Main, true);
        grid->SetWndParam(h, (long(i) << 24) | device);
        grid->SetWndStatus(h, 1);
        grid->SetWndTitle(h, QStringLiteral("Channel %1").arg(i + 1));
    }
    if (!BenchRecorder::spinUntil([&] { return g_shown == split; }, kTimeoutMs)) {
        std::fprintf(stderr, "only %d of %d panes opened\n", g_shown.load(), split);
        return 1;
    }
    if (!bench) {
        const int code = app.exec();
        g_grid = nullptr;
        Kestrin_Client_UnInit();
        return code;
    }

    BenchRecorder::spinUntil([] { return false; }, kWarmUpMs);
    KestrinSimFrameStats before{};
    KestrinSim_GetFrameStats(-1, &before);
    KestrinSim_ResetFrameLatency();
    const qint64 cpuBefore = threadCpuNs();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const double busy = 100.0 * (threadCpuNs() - cpuBefore) / 1e9 / elapsed;
    KestrinSimFrameStats after{};
    KestrinSim_GetFrameStats(-1, &after);
    KestrinSimFrameLatency latency{};
    KestrinSim_GetFrameLatency(&latency);
    double rss = 0, peak = 0;
    memoryMb(&rss, &peak);

    const long long painted = after.framesPainted - before.framesPainted;
    const long long dropped = after.framesDropped - before.framesDropped;
    const double due = double(split) * kFps * elapsed;
    const bool droppedOk = dropped == 0;
    const bool busyOk = busy < kBusyTarget;
    const bool latencyOk = latency.p99Us / 1000.0 < kLatencyTargetMs;
    const bool memoryOk = peak < kMemoryTargetMb;
    std::printf("platform                 %s, window %dx%d, %d panes playing\n",
                qPrintable(QGuiApplication::platformName()), window.width(), window.height(), after.panesPlaying);
    std::printf("measured                 %.2f s after a %.0f s warm-up\n", elapsed, kWarmUpMs / 1000.0);
    std::printf("frames painted           %lld of %.0f due (%.1f fps per pane)\n", painted, due,
                painted / elapsed / split);
    std::printf("frames dropped           %lld                 target 0          %s\n", dropped,
                verdict(droppedOk));
    std::printf("GUI thread busy          %.1f %%              target < %.0f %%     %s\n", busy, kBusyTarget,
                verdict(busyOk));
    std::printf("frame-to-screen latency  p50 %.2f ms, p99 %.2f ms, max %.2f ms over %lld frames\n",
                latency.p50Us / 1000.0, latency.p99Us / 1000.0, latency.maxUs / 1000.0,
                static_cast<long long>(latency.samples));
    std::printf("                         p99 target < %.0f ms                   %s\n", kLatencyTargetMs,
                verdict(latencyOk));
    std::printf("resident memory          %.0f MB (peak %.0f MB)  target < %.0f MB   %s\n", rss, peak,
                kMemoryTargetMb, verdict(memoryOk));
    std::printf("overlay lookups          %lld\n", g_overlayCalls.load());

    g_grid = nullptr;
    Kestrin_Client_UnInit();
    return droppedOk && busyOk && latencyOk && memoryOk ? 0 : 3;
}
