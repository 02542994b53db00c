// Starts the real program with automatic login and a stored list of 1,000
// simulated devices, and measures how long after the login its GUI thread is
// busy: the program's start-up probe (ZORVIK_STARTUP_PROBE) samples the GUI
// thread until it is quiet for half a second, writes its figures and ends the
// program.  Each run starts from the same copy of the program folder.
//
// Run: build/bin/bench_startup [devices] [runs]
#include "../common/benchfolder.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "kestrinsim.h"
#include "../common/simdevices.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using namespace BenchDevices;
// The limit in milliseconds for the median settling time; main only prints the verdict and still
// returns 0 when the target is missed.
constexpr double kTargetMs = 1500.0;
constexpr int kDefaultRuns = 3;
// Limits the wait for each single run to finish, not the whole benchmark; startOnce kills the
// program when it expires.
constexpr int kRunTimeoutMs = 120000;

bool isProgramFile(const QString &name)
{
    // The match is on names alone: "tst_x", "bench_x" and "x_bench" are left out, and so is an
    // existing "data" folder, so the copied program starts without the device store of the source
    // folder.
    return !name.startsWith(QLatin1String("tst_")) && !name.startsWith(QLatin1String("bench_"))
           && !name.endsWith(QLatin1String("_bench")) && name != QLatin1String("data");
}

// Copies recursively and stops at the first failure, leaving what was already copied. The name
// filter applies only when top is true; the recursive calls pass false, so a nested folder named
// "data" is still copied.
bool copyTree(const QString &from, const QString &to, bool top)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (top && !isProgramFile(entry.fileName()))
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target, false))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// The program folder: the program, its library and files, the catalogue of
// simulated devices and settings that log in automatically.
bool makeProgramFolder(const QString &folder, int devices)
{
    const QString bin = QCoreApplication::applicationDirPath();
    if (!QFile::exists(bin + QLatin1String("/Zorvik")) || !copyTree(bin, folder, true))
        return false;
    QFile settings(bin + QLatin1String("/config.ini"));
    QByteArray ini = settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    // Goes after any existing settings, and the leading newline keeps the section header on a line
    // of its own even if the file lacks a final line break. The result goes to the copied folder,
    // so the config.ini beside the benchmark stays unchanged.
    ini += "\n[Login]\nusername=admin\nautologin=true\nsavepassword=false\n";
    return BenchFolder::writeFile(folder + QLatin1String("/config.ini"), ini)
           && BenchFolder::writeFile(folder + QLatin1String("/simulator/catalogue.txt"), catalogue(devices));
}

// The local store of the admin user with every device, made through the
// client library as the device manager would.
bool makeDeviceStore(const QString &folder, int devices)
{
    QTemporaryDir scratch;
    // Both overrides must be in place before the Instance() calls below. The scratch folder
    // outlives the singletons, since it is removed only when this function returns.
    CMainIni::setProgramDirOverride(scratch.path());
    CSqlLogManager::setDatabaseFolderForTest(scratch.path());
    KestrinSim_Reset();
    KestrinSim_SetDataFolder(QFile::encodeName(folder + QLatin1String("/data")).constData());
    // The number loaded must equal the number requested, otherwise the run would measure a
    // different load from the one reported.
    if (KestrinSim_LoadCatalogue(QFile::encodeName(folder + QLatin1String("/simulator/catalogue.txt")).constData())
        != devices)
        return false;
    KestrinSim_SetLatency(1);
    CSqlLogManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    bool ok = gateway->userLogin("admin", "", 0, nullptr) == 1;
    long group = 0;
    for (int i = 0; ok && i < devices; ++i) {
        // A new group starts at each multiple of kDevicesPerGroup, so index 0 opens "Site 0" and
        // index kDevicesPerGroup opens "Site 1". If a group can't be made, the check below skips
        // addDevice and ends the loop.
        if (i % kDevicesPerGroup == 0)
            group = gateway->addGroup(QStringLiteral("Site %1").arg(i / kDevicesPerGroup));
        ok = group > 0
             && gateway->addDevice(group, DeviceLoginType_Addr, address(i), 34567, {}, "admin", "", name(i), 0, 0, 0,
                                   0)
                    > 0;
    }
    KestrinSim_WaitIdle(30000);
    // The singletons are torn down before the overrides are cleared, the reverse of the set-up
    // order.
    CGlobalLogic::Uninstance();
    CSqlLogManager::Uninstance();
    CSqlLogManager::setDatabaseFolderForTest({});
    CMainIni::setProgramDirOverride({});
    return ok;
}

struct Run
{
    // Stays at -1 unless the probe reports a value, which is how startOnce tells a missing result
    // from a real zero. The other figures stay 0 when their line is absent.
    double settledMs = -1;
    double guiCpuMs = 0;
    double longestLagMs = 0;
    double wallMs = 0;
};

bool startOnce(const QString &folder, const QString &pristineData, int index, Run *run)
{
    const QString data = folder + QLatin1String("/data");
    // Clears what the previous run left; without this, copyTree would fail on the files that
    // already exist.
    QDir(data).removeRecursively();
    if (!copyTree(pristineData, data, false))
        return false;
    // The run index gives each run its own result file, so figures from an earlier run can't be
    // read as this one's.
    const QString probe = folder + QStringLiteral("/probe-%1.txt").arg(index);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZORVIK_STARTUP_PROBE"), probe);
    env.insert(QStringLiteral("ZORVIK_TEST_AUTOANSWER"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer wall;
    wall.start();
    program.start(folder + QLatin1String("/Zorvik"), {});
    if (!program.waitForStarted() || !program.waitForFinished(kRunTimeoutMs)) {
        program.kill();
        program.waitForFinished();
        return false;
    }
    // Covers the whole life of the process, including launch and the probe's quiet period, so it
    // is longer than the settling time.
    run->wallMs = double(wall.elapsed());
    QFile result(probe);
    if (!result.open(QIODevice::ReadOnly))
        return false;
    // Expects lines such as "settled_ms=840". Lines that don't split into exactly two parts, such
    // as the empty piece after a final newline, are skipped, and unknown keys are ignored.
    for (const QByteArray &line : result.readAll().split('\n')) {
        const QList<QByteArray> kv = line.split('=');
        if (kv.size() != 2)
            continue;
        const double value = kv.at(1).toDouble();
        if (kv.at(0) == "settled_ms")
            run->settledMs = value;
        else if (kv.at(0) == "gui_cpu_ms")
            run->guiCpuMs = value;
        else if (kv.at(0) == "longest_lag_ms")
            run->longestLagMs = value;
    }
    return run->settledMs >= 0;
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty;
// main ensures this by doing at least one run.
QString spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.first(), 0, 'f', 0)
        .arg(values.at(values.size() / 2), 0, 'f', 0)
        .arg(values.last(), 0, 'f', 0);
}
} // namespace

int main(int argc, char *argv[])
{
    // Set before the application object exists, and also inherited by the started program, because
    // startOnce builds on the system environment.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    // Unbuffered output shows each run's line as soon as it is printed, even when stdout is
    // redirected.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // atoi gives 0 for text that is not a number, which qMax raises to 1; the default applies only
    // when the argument is absent.
    const int devices = argc > 1 ? qMax(1, atoi(argv[1])) : kDefaultDevices;
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : kDefaultRuns;

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1String("/program");
    const QString pristine = dir.path() + QLatin1String("/data");
    if (!makeProgramFolder(folder, devices)) {
        std::fprintf(stderr, "the program folder could not be made (is Zorvik built beside this benchmark?)\n");
        return 1;
    }
    // The pristine copy is taken after the store is closed and before the program first runs, so
    // every run starts from the same data.
    if (!makeDeviceStore(folder, devices) || !copyTree(folder + QLatin1String("/data"), pristine, false)) {
        std::fprintf(stderr, "the device store could not be made\n");
        return 1;
    }

    QList<double> settled, cpu, lag, wall;
    for (int i = 0; i < runs; ++i) {
        Run run;
        // One failed run ends the benchmark, so the summary always covers the full number of runs.
        if (!startOnce(folder, pristine, i, &run)) {
            std::fprintf(stderr, "run %d: the program did not report a settled GUI thread\n", i + 1);
            return 1;
        }
        std::printf("run %d: settled %.0f ms after the login; GUI-thread CPU %.0f ms; longest stall %.0f ms; "
                    "process %.0f ms\n",
                    i + 1, run.settledMs, run.guiCpuMs, run.longestLagMs, run.wallMs);
        settled << run.settledMs;
        cpu << run.guiCpuMs;
        lag << run.longestLagMs;
        wall << run.wallMs;
    }
    // Sorted here because the verdict below reads the median directly from this list; spread sorts
    // only its own copy.
    std::sort(settled.begin(), settled.end());
    // Only the median decides: runs of 1200, 1400 and 1900 ms print "met", although the slowest is
    // over 1500.
    std::printf("start-up with %d devices, GUI thread settled after the login, min/median/max: %s ms "
                "(target < %.0f ms) %s\n",
                devices, qPrintable(spread(settled)), kTargetMs,
                settled.at(settled.size() / 2) < kTargetMs ? "met" : "NOT met");
    std::printf("GUI-thread CPU until settled: %s ms; longest stall: %s ms; whole process: %s ms\n",
                qPrintable(spread(cpu)), qPrintable(spread(lag)), qPrintable(spread(wall)));
    return 0;
}
