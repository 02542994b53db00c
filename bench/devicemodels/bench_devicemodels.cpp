// Builds the shared device models for a large installation and refreshes the
// status of every device once, as the status thread does every 30 seconds.
// Prints:
//   - build: GUI-thread time to take in the device list at start-up (groups
//     and devices announced) and the devices' connections (channel items);
//   - refresh: GUI-thread CPU time spent in the models' answer slots and in
//     the gateway's request slots for one cycle (first cycle: every channel gets
//     its device's name; steady cycle: nothing changed);
//   - memory: resident set growth for the models.
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "../common/benchfolder.h"
#include "../common/simdevices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractEventDispatcher>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <time.h>

namespace {
using namespace BenchDevices;
constexpr int kTimeoutMs = 120000;
constexpr double kSteadyTargetMs = 20.0;
constexpr int kSteadyRuns = 3;

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// GUI-thread time of the slots a measured connection calls: the thread's own
// CPU time, so other processes on the machine do not count.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct SlotClock
{
    qint64 ns = 0;
    int calls = 0;
    template <typename F> void run(F &&f)
    {
        const qint64 start = threadCpuNs();
        f();
        ns += threadCpuNs() - start;
        ++calls;
    }
    double ms() const { return double(ns) / 1e6; }
};

bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
// Lets every answer queued so far arrive (they are delivered through the
// GUI thread's event loop).
void settle()
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 500) {
        if (QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents))
            quiet.restart();
        QThread::msleep(1);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int deviceCount = argc > 1 ? qMax(1, atoi(argv[1])) : kDefaultDevices;

    QTemporaryDir dir;
    BenchFolder::use(dir.path());
    long long channelTotal = 0;
    if (KestrinSim_AddDevices(catalogue(deviceCount, &channelTotal).constData()) != deviceCount) {
        std::fprintf(stderr, "the simulated devices were not taken\n");
        return 1;
    }
    KestrinSim_SetLatency(1);
    CSqlLogManager::setDatabaseFolderForTest(dir.path());
    CSqlLogManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->userLogin("admin", "", 0, nullptr) != 1) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }

    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        QObject::connect(gateway, &CGlobalLogic::updateDeviceStatus, gateway,
                         [](long id, int st) { std::printf("status %ld %d\n", id, st); });
    // The installation: devices stored in groups and logged in.
    QList<long> ids;
    int group = 0;
    for (int i = 0; i < deviceCount; ++i) {
        if (i % kDevicesPerGroup == 0)
            group = gateway->addGroup(QStringLiteral("Site %1").arg(i / kDevicesPerGroup));
        ids << gateway->addDevice(group, DeviceLoginType_Addr, address(i), 34567, {}, "admin", "", name(i), 0, 0, 0,
                                  0);
    }
    const bool connected = waitFor([&] {
        for (long id : std::as_const(ids)) {
            Kestrin_DeviceInfo info;
            if (gateway->getDeviceInfo(id, &info) <= 0 || info.loginHandle <= 0)
                return false;
        }
        return true;
    });
    if (!connected) {
        std::fprintf(stderr, "devices did not connect\n");
        return 1;
    }
    settle();

    // Start-up: fresh models take in the stored list, then the connections.
    const long rssBefore = rssKiB();
    CModelManager *models = CModelManager::Instance();
    QObject::disconnect(gateway, &CGlobalLogic::deviceConnected, models, &CModelManager::onDeviceConnected);
    QElapsedTimer timer;
    timer.start();
    gateway->updateDeviceList();
    const double listMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    for (long id : std::as_const(ids))
        models->onDeviceConnected(id);
    const double connectMs = double(timer.nsecsElapsed()) / 1e6;
    // Channel-name and decoder requests of the connections go out; let them settle.
    settle();
    const long rssAfter = rssKiB();

    long long items = 0;
    for (int type = ModelType_DeviceTreeNormal; type <= ModelType_DeviceTreeNoChannel; ++type) {
        QStandardItemModel *m = models->getModel(type);
        for (int g = 0; g < m->rowCount(); ++g)
            for (int d = 0; d < m->item(g)->rowCount(); ++d)
                items += 1 + m->item(g)->child(d)->rowCount();
    }

    // One status cycle, every slot it sets off on the GUI thread timed.
    SlotClock names, decoder, summaries, requests;
    QObject::disconnect(gateway, &CGlobalLogic::updateChannelNames, models, &CModelManager::onUpdateChannelName);
    QObject::disconnect(gateway, &CGlobalLogic::updateDecoderStatus, models, &CModelManager::onUpdateDecoderStatus);
    QObject::disconnect(gateway, &CGlobalLogic::updateOemDeviceStatusInfo, models,
                        &CModelManager::onUpdateOemDeviceStatusInfo);
    QObject::disconnect(models, &CModelManager::getChannelName, gateway, &CGlobalLogic::onGetChannelName);
    QObject::disconnect(models, &CModelManager::getDecoderStatus, gateway, &CGlobalLogic::onGetDecoderStatus);
    QObject::connect(gateway, &CGlobalLogic::updateChannelNames, models, [&](long id, char *b, int r) {
        names.run([&] { models->onUpdateChannelName(id, b, r); });
    });
    QObject::connect(gateway, &CGlobalLogic::updateDecoderStatus, models, [&](long id, char *b, int r) {
        decoder.run([&] { models->onUpdateDecoderStatus(id, b, r); });
    });
    QObject::connect(gateway, &CGlobalLogic::updateOemDeviceStatusInfo, models,
                     [&](long id) { summaries.run([&] { models->onUpdateOemDeviceStatusInfo(id); }); });
    // The requests run on the thread that makes them, as in the program; only
    // those made on the GUI thread count towards its time.
    const auto request = [&](const std::function<void()> &call) {
        if (QThread::currentThread() == qApp->thread())
            requests.run(call);
        else
            call();
    };
    QObject::connect(
        models, &CModelManager::getChannelName, gateway,
        [&](long id, char *b) { request([&] { gateway->onGetChannelName(id, b); }); }, Qt::DirectConnection);
    QObject::connect(
        models, &CModelManager::getDecoderStatus, gateway,
        [&](long id, char *b) { request([&] { gateway->onGetDecoderStatus(id, b); }); }, Qt::DirectConnection);

    auto cycle = [&](const char *label) {
        settle(); // answers of earlier requests are not this cycle's
        names = decoder = summaries = requests = SlotClock();
        QElapsedTimer wall;
        wall.start();
        models->setJudgeDeviceStatusTiming(10, 1'000'000); // one cycle only
        models->StartJudgeDeviceStatusThread();
        const int expected = int(ids.size());
        const bool done = waitFor([&] {
            return names.calls >= expected && decoder.calls >= expected && summaries.calls >= expected;
        });
        models->StopJudgeDeviceStatusThread();
        models->WaitJudgeDeviceStatusThread();
        const double total = names.ms() + decoder.ms() + summaries.ms() + requests.ms();
        std::printf("%-22s GUI-thread %.1f ms (names %.1f, decoder %.1f, summaries %.1f, requests %.1f) "
                    "for %d/%d/%d answers; wall %.0f ms%s\n",
                    label, total, names.ms(), decoder.ms(), summaries.ms(), requests.ms(), names.calls, decoder.calls,
                    summaries.calls, double(wall.elapsed()), done ? "" : " (timed out)");
        return total;
    };

    std::printf("devices %d, channels %lld, tree items (models 0-4) %lld\n", deviceCount, channelTotal, items);
    std::printf("build: device list %.1f ms, connections %.1f ms, total %.1f ms (no target; start-up as a whole: "
                "bench_startup)\n",
                listMs, connectMs, listMs + connectMs);
    std::printf("memory: RSS +%.1f MiB for the models (%ld -> %ld KiB)\n", double(rssAfter - rssBefore) / 1024.0,
                rssBefore, rssAfter);
    // The connections' own requests were answered already, so both cycles
    // find names in place; a first cycle after a rename is the costly one.
    for (long id : std::as_const(ids))
        models->onDeviceConnected(id); // channels back to "ChannelN"
    cycle("refresh (names new):");
    QList<double> steady;
    for (int run = 0; run < kSteadyRuns; ++run)
        steady << cycle("refresh (steady):");
    std::sort(steady.begin(), steady.end());
    std::printf("steady refresh of %d devices, GUI-thread time: min/median/max %.1f / %.1f / %.1f ms "
                "(target < %.0f ms) %s\n",
                deviceCount, steady.first(), steady.at(steady.size() / 2), steady.last(), kSteadyTargetMs,
                steady.at(steady.size() / 2) < kSteadyTargetMs ? "met" : "NOT met");

    CModelManager::Uninstance();
    CGlobalLogic::Uninstance();
    CSqlLogManager::Uninstance();
    return 0;
}
