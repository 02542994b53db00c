// The playback page with a simulated 16-channel recorder playing an hour of
// each channel in all 16 panes at eight times normal speed, the by-time view
// current and its panel open.  Warms up for 2 s, then measures for 10 s (or
// the seconds given):
//   - GUI-thread time per position report (the page's handling of one
//     report: the time-view marker and the slider): target < 0.1 ms;
//   - load of the reports: the GUI thread's time on them over the wall
//     time: target < 5 % (the thread's whole busy share, painting the 16
//     panes included, is printed beside it for reference).
// Each figure is printed against its target; the exit code is 0 when both
// are met, 3 when one is missed, 2 when the set-up failed.
#include "../common/benchfolder.h"
#include "../common/benchloop.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "playback/cplaybackwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPanes = 16;
constexpr int kBase = 256;
constexpr int kWarmUpMs = 2000;
constexpr int kDefaultSeconds = 10;
constexpr double kPerReportTargetMs = 0.1;
constexpr double kBusyTarget = 5.0; // percent of wall time

constexpr const char *kCatalogue = R"(
[device]
name = Bench NVR
address = 10.99.0.2
type = NVS
digital = 16
)";

using BenchLoop::runFor;
using BenchLoop::spinUntil;
using BenchLoop::threadCpuMs;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : kDefaultSeconds;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    BenchFolder::use(dir.path());
    KestrinSim_AddDevices(kCatalogue);
    CSqlLogManager::setDatabaseFolderForTest(dir.path());
    CSqlLogManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->userLogin(QStringLiteral("admin"), QString(), 0, nullptr) != 1) {
        std::fprintf(stderr, "login failed\n");
        return 2;
    }
    bool connected = false;
    QObject::connect(gateway, &CGlobalLogic::deviceConnected, &app, [&] { connected = true; });
    const int device = gateway->addDevice(0, DeviceLoginType_Addr, QStringLiteral("10.99.0.2"), 34567, {},
                                          QStringLiteral("admin"), QString(), QStringLiteral("Bench NVR"), 0, 0, 0, 0);
    if (device <= 0 || !spinUntil([&] { return connected; }, 10000)) {
        std::fprintf(stderr, "recorder did not log in\n");
        return 2;
    }
    KestrinSimPace pace{8, 0, 0, 0, 0};
    KestrinSim_SetPace(&pace);

    // Each report's handling by the page lies between these two.
    double reportStart = 0;
    double reportMs = 0;
    long long reports = 0;
    QObject::connect(gateway, &CGlobalLogic::playbackTimePos, &app, [&] { reportStart = threadCpuMs(); });
    int result = 0;
    {
        CPlaybackWidget page(nullptr, kBase);
        QObject::connect(gateway, &CGlobalLogic::playbackTimePos, &app, [&] {
            reportMs += threadCpuMs() - reportStart;
            ++reports;
        });
        page.resize(1600, 900);
        page.show();
        page.displayWidget()->setWindowMode(kPanes);
        page.onToggleRecordPanelType(1);
        page.lowerToggle()->setChecked(true);

        const QDateTime begin = QDateTime::currentDateTime().addSecs(-2 * 3600);
        for (int k = 0; k < kPanes; ++k) {
            tagKestrin_RecordInfo r;
            std::memset(&r, 0, sizeof r);
            r.lDevID = device;
            r.nChannelNo = k;
            r.nSource = 1;
            r.nType = 3;
            r.nFileSize = 1024;
            r.stBeginTime = begin.toSecsSinceEpoch();
            r.stEndTime = begin.addSecs(3600).toSecsSinceEpoch();
            std::strncpy(r.sFileName, "/disk1/bench.h264", sizeof r.sFileName - 1);
            page.onPlaybackRecordsByTime(k, QList<Kestrin_RecordInfo>{r}, QDateTime());
        }
        runFor(kWarmUpMs);

        reportMs = 0;
        reports = 0;
        const double cpu0 = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        runFor(seconds * 1000);
        const double busy = (threadCpuMs() - cpu0) / double(wall.elapsed()) * 100.0;
        const double load = reportMs / double(wall.elapsed()) * 100.0;
        const double perReport = reports ? reportMs / double(reports) : 0.0;

        std::printf("position reports: %lld in %d s\n", reports, seconds);
        const bool perOk = reports > 0 && perReport < kPerReportTargetMs;
        const bool busyOk = load < kBusyTarget;
        std::printf("GUI time per report: %.4f ms (target < %.1f ms) %s\n", perReport, kPerReportTargetMs,
                    perOk ? "ok" : "MISSED");
        std::printf("load of the reports: %.3f %% (target < %.0f %%) %s\n", load, kBusyTarget, busyOk ? "ok" : "MISSED");
        std::printf("GUI thread busy in all: %.2f %%\n", busy);
        for (int k = 0; k < kPanes; ++k)
            gateway->stopPlaybackByWnd(kBase + k);
        KestrinSim_WaitIdle(5000);
        result = perOk && busyOk ? 0 : 3;
    }
    CGlobalLogic::Uninstance();
    return result;
}
