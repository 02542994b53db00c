// Opens 64 panes on one 64-channel recorder at 25 frames a second and reports,
// over a measuring window after a warm-up, the process CPU time per painted
// frame (the library paints every frame; the program adds nothing here) and
// the frames that fell due but were never painted.
#include "kestrinsim.h"
#include "../common/simrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Starts a simulated recorder, gives each cell of an 8 by 8 widget grid its own play window and
// starts a preview in it. Library callbacks bump two global counters: one tells main when the
// panes have opened, the other counts draw calls. After the warm-up, main snapshots the running
// counters and CPU time, runs the event loop for the chosen time and prints the differences.
constexpr int kPanes = 64;
constexpr int kColumns = 8;
constexpr int kFps = 25;
constexpr int kWarmUpMs = 1000;
constexpr int kDefaultSeconds = 5;
constexpr int kTimeoutMs = 10000;

std::atomic<int> g_shown{0};
std::atomic<long long> g_drawCalls{0};

void KESTRIN_CALL onMessage(int type, int event, int, int, int, intptr_t, intptr_t, intptr_t, void *)
{
    if (type == Msg_VideoWindowControl && event == VideoWindowControlEvent_ShowVideo)
        ++g_shown;
}

int KESTRIN_CALL onDraw(int, QPainter *, void *, int, int, int, int, void *)
{
    ++g_drawCalls;
    return 0;
}

double cpuSeconds()
{
    // User plus system time over all threads of the process, so the percentage of one core can
    // exceed 100.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication, which picks its platform plugin on construction; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = kDefaultSeconds;
    QString screenshot;
    const QStringList args = app.arguments();
    // toInt() gives 0 for text that is no number, so unknown words, and a final --screenshot
    // without a path, are ignored.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size())
            screenshot = args[++i];
        else if (args[i].toInt() > 0)
            seconds = args[i].toInt();
    }

    QTemporaryDir data;
    const int device = BenchRecorder::start(data.path(), &onMessage, kTimeoutMs);
    if (device < 0)
        return 1;

    QWidget grid;
    grid.setWindowTitle(QStringLiteral("64 panes"));
    auto *layout = new QGridLayout(&grid);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<QWidget *> panes;
    for (int i = 0; i < kPanes; ++i) {
        auto *pane = new QWidget(&grid);
        pane->setMinimumSize(160, 90);
        // Fills row by row: pane 10 lands in row 1, column 2.
        layout->addWidget(pane, i / kColumns, i % kColumns);
        panes << pane;
    }
    // Each cell is the 160x90 minimum plus 1 pixel of spacing, giving 1288x728.
    grid.resize(kColumns * 161, (kPanes / kColumns) * 91);
    grid.show();
    // Pane i becomes play window i, the number the preview of channel i uses below; winId() forces
    // a native window to exist.
    for (int i = 0; i < kPanes; ++i)
        Kestrin_Client_CreatePlayWindow(i, reinterpret_cast<void *>(panes[i]->winId()), 0);
    Kestrin_Client_RegisterAllCallback(0, 0, &onDraw, nullptr);
    for (int i = 0; i < kPanes; ++i)
        Kestrin_Client_StartPreview(device, i, i, StreamType_Main, true);
    if (!BenchRecorder::spinUntil([] { return g_shown == kPanes; }, kTimeoutMs)) {
        std::fprintf(stderr, "only %d of %d panes opened\n", g_shown.load(), kPanes);
        return 1;
    }
    // The condition never holds, so this spins for the whole warm-up.
    BenchRecorder::spinUntil([] { return false; }, kWarmUpMs);

    KestrinSimFrameStats before{};
    KestrinSim_GetFrameStats(-1, &before);
    const long long drawBefore = g_drawCalls;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QImage shot;
    // Fires halfway, at 2500 ms for 5 seconds; the grab's CPU time falls inside the measurement.
    if (!screenshot.isEmpty()) {
        // Taken while the loop still runs: the panes are live on screen then.
        QTimer::singleShot(seconds * 1000 / 2, &app, [&] {
            // Under xcb the screen area is copied, so what native pane windows show is included;
            // elsewhere the widgets are rendered.
            shot = QGuiApplication::platformName() == QLatin1String("xcb")
                       ? grid.screen()->grabWindow(0, grid.x(), grid.y(), grid.width(), grid.height()).toImage()
                       : grid.grab().toImage();
        });
    }
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    KestrinSimFrameStats after{};
    KestrinSim_GetFrameStats(-1, &after);

    const long long painted = after.framesPainted - before.framesPainted;
    const long long dropped = after.framesDropped - before.framesDropped;
    // Uses the measured time, not the requested one, so a late quit doesn't skew it: 5.0 s gives
    // 64 * 25 * 5 = 8000 frames.
    const double expected = kPanes * kFps * elapsed;
    std::printf("panes playing            %d\n", after.panesPlaying);
    std::printf("measured                 %.2f s wall, %.3f s CPU (%.0f%% of one core)\n", elapsed, cpu,
                100.0 * cpu / elapsed);
    std::printf("frames painted           %lld of %.0f due (%.1f fps per pane)\n", painted, expected,
                painted / elapsed / kPanes);
    std::printf("frames dropped           %lld (%.2f%%)\n", dropped, expected > 0 ? 100.0 * dropped / expected : 0.0);
    std::printf("draw callbacks           %lld\n", g_drawCalls - drawBefore);
    std::printf("CPU time per frame       %.1f us\n", painted > 0 ? cpu * 1e6 / painted : 0.0);

    if (!shot.isNull() && shot.save(screenshot))
        std::printf("screenshot               %s\n", qPrintable(screenshot));
    // Runs while the grid and its native windows still exist; they are destroyed when main
    // returns.
    Kestrin_Client_UnInit();
    return 0;
}
