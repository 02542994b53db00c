// The device manager page at scale.  Prints each figure beside its target:
//   - page open (constructor, first show and paint): GUI-thread time < 300 ms;
//   - one device added and one removed through the gateway, page open:
//     GUI-thread time < 5 ms and within 2x of the same with no page;
//   - "Remove" of every row and "Import" of the backup of every device, page
//     open: each within 1.5x of the same work through the gateway, no page;
//   - the models' own add and remove of one device: < 2 ms.
// Times are the GUI thread's CPU time (other processes do not count), the
// median of several runs where a step is repeated.  Exit code 0 when every
// target is met, 3 when one is missed.
//
// With --import [devices ...] (10,000 and 100,000 when none are given) it
// measures "Import" at scale instead, each size in a process of its own: a
// list of cameras at addresses no device answers, in groups of 250, imported
// through the open page.  Printed: devices a second (from "Import" to its
// notice), the GUI thread's CPU time, the peak resident memory's growth per
// device, and how long Cancel half way through a second list of the same
// size takes until the list is on disk.  Then the program itself imports a
// longer list and is sent SIGTERM once that many devices are in: printed is
// how long it takes to end, and of that, when the list was put in place on
// disk and when the log database was closed (the rest is what the program
// does after its stores are written), and what it left on disk.
// Last, the program starts again on that list: printed is how long until its
// device manager counts every device of it, and how many it counts.
// --signal [devices ...] runs only the program's steps.
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/security.h"
#include "core/testseam.h"
#include "devices/cmodelmanager.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "kestrinclient.h"
#include "kestrinsimstores.h"
#include "shell/cstylemanager.h"
#include "../common/benchfolder.h"
#include "../common/benchloop.h"
#include "../common/procmemory.h"
#include "../common/simdevices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {
using namespace BenchDevices;
constexpr int kTimeoutMs = 300000;
constexpr int kRuns = 7;
constexpr double kOpenTargetMs = 300.0;
constexpr double kOneDeviceTargetMs = 5.0;
constexpr double kOneDeviceRatio = 2.0;
constexpr double kBatchRatio = 1.5;
constexpr double kModelTargetMs = 2.0;

bool g_allMet = true;

// GUI-thread CPU time of f, in ms.
double cpuMs(const std::function<void()> &f)
{
    const double start = BenchLoop::threadCpuMs();
    f();
    return BenchLoop::threadCpuMs() - start;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

QString spread(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("min/median/max %1 / %2 / %3 ms")
        .arg(v.first(), 0, 'f', 2)
        .arg(v.at(v.size() / 2), 0, 'f', 2)
        .arg(v.last(), 0, 'f', 2);
}

const char *verdict(bool met)
{
    g_allMet = g_allMet && met;
    return met ? "met" : "NOT met";
}

QStandardItemModel *added()
{
    return CModelManager::Instance()->getModel(ModelType_DeviceListAdded);
}

// Runs the event loop until done, sleeping while nothing is due.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > kTimeoutMs)
            return false;
        BenchLoop::runFor(2);
    }
    return true;
}

// Every device of the list logged in, then the answers that follow: a batch
// is measured to the end of the work it sets off on the GUI thread.
void settleConnections()
{
    waitFor([] {
        for (int row = 0; row < added()->rowCount(); ++row) {
            Kestrin_DeviceInfo info;
            const long id = long(added()->item(row, 0)->data(NIDRole).toLongLong());
            if (CGlobalLogic::Instance()->getDeviceInfo(id, &info) > 0 && info.loginHandle <= 0)
                return false;
        }
        return true;
    });
    BenchLoop::runFor(500);
}

// Through the gateway as the add dialog does; returns when the list shows it.
long addOne(int i, long group)
{
    const long id = CGlobalLogic::Instance()->addDevice(group, DeviceLoginType_Addr, address(i), 34567, {}, "admin",
                                                        "", name(i), 0, 0, 0, 0);
    if (id > 0)
        waitFor([&] { return CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, id); });
    return id;
}

void removeOne(long id)
{
    CGlobalLogic::Instance()->removeDevice(id);
    waitFor([&] { return !CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, id); });
}

QList<long> deviceIds()
{
    QList<long> ids;
    for (int row = 0; row < added()->rowCount(); ++row)
        ids << long(added()->item(row, 0)->data(NIDRole).toLongLong());
    return ids;
}

// A device list file of `count` cameras as a backup writes it (the password
// enciphered), named and addressed after `list`.
QByteArray importList(int list, int count)
{
    const QByteArray password = encryptPasswordText(QStringLiteral("Cam12345")).value_or(QString()).toLatin1();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DeviceManager>\n";
    for (int i = 0; i < count; ++i) {
        const int group = i / kDevicesPerGroup;
        xml += "    <Device GroupName=\"Site " + QByteArray::number(list) + "-" + QByteArray::number(group)
               + "\" Name=\"Imported " + QByteArray::number(list) + "-" + QByteArray::number(i) + "\" IP=\"10."
               + QByteArray::number(100 + list) + "." + QByteArray::number(i / 250) + "." + QByteArray::number(i % 250 + 1)
               + "\" SN=\"\" Port=\"34567\" UserName=\"admin\" GroupID=\"" + QByteArray::number(group + 1)
               + "\" Password=\"" + password + "\" LoginType=\"0\" Vendor=\"0\" DevcType=\"2\" ChanNum=\"1\" />\n";
    }
    return xml + "</DeviceManager>\n";
}

// The simulated library answering at once, the log database in `folder`,
// "admin" logged in with the stored devices listed and the pages made.
bool logInAt(const QString &folder)
{
    KestrinSim_SetLatency(1);
    CSqlLogManager::setDatabaseFolderForTest(folder);
    CSqlLogManager::Instance();
    CModelManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->userLogin("admin", "", 0, nullptr) != 1) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    gateway->updateDeviceList();
    CFuncWidgetManager::Instance();
    TestSeam::recordNotices(true);
    return true;
}

// One size of the --import run, in this process.
int importAtScale(int count)
{
    QTemporaryDir dir;
    BenchFolder::use(dir.path());
    if (!logInAt(dir.path()))
        return 1;
    const QString first = dir.path() + QStringLiteral("/first.xml");
    const QString second = dir.path() + QStringLiteral("/second.xml");
    if (!BenchFolder::writeFile(first, importList(1, count)) || !BenchFolder::writeFile(second, importList(2, count))) {
        std::fprintf(stderr, "the lists were not written\n");
        return 1;
    }
    auto page = std::make_unique<CDeviceManagerWidget>();
    page->resize(1600, 900);
    page->show();
    BenchLoop::runFor(200);

    const long rssBeforeKb = ProcMemory::statusKb("VmRSS:");
    ProcMemory::resetPeak();
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = BenchLoop::threadCpuMs();
    TestSeam::queueFileChoices({first});
    page->onImportDevice();
    waitFor([&] { return !page->isImporting(); });
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double cpuSeconds = (BenchLoop::threadCpuMs() - cpuStart) / 1000.0;
    const long peakKb = ProcMemory::statusKb("VmHWM:");
    const int rows = added()->rowCount();
    const bool whole = rows == count && TestSeam::recordedNotices().contains(
                                            QStringLiteral("Successfully imported device config file!"));
    std::printf("import of %d devices: %d rows%s; %.2f s, %.0f devices a second; GUI thread %.2f s CPU; "
                "peak RSS +%.1f MB, %.0f bytes a device\n",
                count, rows, whole ? "" : " (NOT all)", seconds, count / seconds, cpuSeconds,
                double(peakKb - rssBeforeKb) / 1024.0, double(peakKb - rssBeforeKb) * 1024.0 / count);

    // Cancel half way through a second list: until the list is on disk.
    TestSeam::queueFileChoices({second});
    page->onImportDevice();
    waitFor([&] { return added()->rowCount() >= count + count / 2 || !page->isImporting(); });
    QElapsedTimer stop;
    stop.start();
    page->onCancelImport();
    const qint64 cancelMs = stop.elapsed();
    KestrinSim_FlushStores();
    const qint64 stopMs = stop.elapsed();
    std::printf("  Cancel after %d more devices: the import ended %lld ms later (GUI thread), the list (%d "
                "devices) on disk %lld ms later\n",
                added()->rowCount() - count, cancelMs, added()->rowCount(), stopMs);

    page.reset();
    TestSeam::clearQueues();
    CFuncWidgetManager::Uninstance();
    CModelManager::Uninstance();
    CGlobalLogic::Uninstance();
    CSqlLogManager::Uninstance();
    return whole ? 0 : 3;
}

// The program in a folder of its own (under a name of its own, so its
// single-instance keys meet no other copy), logging in by itself as
// "admin", taking the steps of its test plan.
class ProgramRun
{
public:
    bool prepare(const QString &dir)
    {
        const QString bin = QCoreApplication::applicationDirPath();
        m_dir = dir;
        m_program = dir + QStringLiteral("/ZorvikB") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString runtime = dir + QStringLiteral("/run-user");
        if (!QFile::copy(bin + QStringLiteral("/Zorvik"), m_program)
            || !QFile::copy(bin + QStringLiteral("/libKestrinClient.so"), dir + QStringLiteral("/libKestrinClient.so"))
            || !QDir().mkdir(runtime) || !BenchFolder::writeFile(dir + QStringLiteral("/config.ini"), "[Login]\nautologin=true\n"))
            return false;
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.warning=false"));
        m_env.insert(QStringLiteral("ZORVIK_TEST_AUTOANSWER"), QStringLiteral("1"));
        m_env.insert(QStringLiteral("ZORVIK_TEST_STARTUP_SEARCH_MS"), QStringLiteral("0"));
        m_env.insert(QStringLiteral("ZORVIK_TEST_EXIT_PLAN"), dir + QStringLiteral("/plan"));
        // The first start makes the user list, and ends.
        QProcess first;
        return start(first, "0\n") && first.waitForFinished(kTimeoutMs) && first.exitCode() == 0;
    }

    bool start(QProcess &p, const QByteArray &plan)
    {
        if (!BenchFolder::writeFile(m_dir + QStringLiteral("/plan"), plan))
            return false;
        p.setProcessEnvironment(m_env);
        p.start(m_program, {});
        return p.waitForStarted(kTimeoutMs);
    }

    QString userFolder() const { return m_dir + QStringLiteral("/data/users/admin"); }

    int storedDevices() const
    {
        QFile f(userFolder() + QStringLiteral("/devices.json"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return int(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("devices")).toArray().size());
    }

private:
    QString m_dir;
    QString m_program;
    QProcessEnvironment m_env;
};

// When, from start(), the program's stores in a folder were last written:
// the device list put in place (renamed over the old one, or linked in whole
// when there was none) and the log database's file closed after writing.
// -1 when not seen.
class StoreTimes
{
public:
    explicit StoreTimes(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE);
    }
    ~StoreTimes()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StoreTimes(const StoreTimes &) = delete;
    StoreTimes &operator=(const StoreTimes &) = delete;

    void start()
    {
        m_clock.start();
        m_thread = std::thread([this] { watch(); });
    }
    qint64 listMs() const { return m_list; }
    qint64 logsMs() const { return m_logs; }

private:
    void watch()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        while (!m_stop && m_fd >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0)
                continue;
            const qint64 now = m_clock.elapsed();
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (const char *e = buffer; n > 0 && e < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(e);
                const QByteArray name = event->len > 0 ? QByteArray(event->name) : QByteArray();
                if (name == "devices.json" && (event->mask & (IN_MOVED_TO | IN_CREATE)))
                    m_list = now;
                else if (name == "logs.db" && (event->mask & IN_CLOSE_WRITE))
                    m_logs = now;
                e += sizeof(inotify_event) + event->len;
            }
        }
    }

    int m_fd;
    QElapsedTimer m_clock;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_list{-1};
    std::atomic<qint64> m_logs{-1};
};

// The program started again on the list it left: how long until its device
// manager counts every device on disk, and how many it counts.
bool restartShowsTheList(ProgramRun &run, int stored)
{
    QProcess program;
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (!run.start(program, "report-online\n"))
        return false;
    // "device manager: all <n>, online <n>", each time a count moves.
    int shown = -1;
    qint64 firstMs = -1;
    qint64 wholeMs = -1;
    QByteArray pending;
    while (shown < stored && program.state() == QProcess::Running && program.waitForReadyRead(kTimeoutMs)) {
        pending += program.readAllStandardError();
        for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
            if (!pending.startsWith("device manager: all "))
                continue;
            shown = pending.mid(20, pending.indexOf(',') - 20).toInt();
            if (firstMs < 0)
                firstMs = sinceStart.elapsed();
        }
    }
    if (shown >= stored)
        wholeMs = sinceStart.elapsed();
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(kTimeoutMs);
    const bool whole = shown == stored;
    std::printf("  restart on the list of %d devices: the device manager counts %d%s; first count %lld ms, "
                "every device %lld ms after the start\n",
                stored, shown, whole ? "" : " (NOT all)", firstMs, wholeMs);
    return whole;
}

// The program imports a list a quarter longer than `count` and is sent
// SIGTERM once `count` devices are in: until it has ended.  Then it is
// started again on what it left.
bool signalDuringImport(int count)
{
    QTemporaryDir dir;
    ProgramRun run;
    const QString list = dir.path() + QStringLiteral("/list.xml");
    if (!run.prepare(dir.path()) || !BenchFolder::writeFile(list, importList(3, count + count / 4))) {
        std::fprintf(stderr, "the program could not be prepared\n");
        return false;
    }
    QProcess program;
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setReadChannel(QProcess::StandardError);
    if (!run.start(program, "import-devices " + QFile::encodeName(list) + "\n"))
        return false;
    // "importing: <devices in>", each time the count moves.
    int in = 0;
    QByteArray pending;
    while (in < count) {
        if (program.state() != QProcess::Running || !program.waitForReadyRead(kTimeoutMs))
            break;
        pending += program.readAllStandardError();
        for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1))
            if (pending.startsWith("importing: "))
                in = qMax(in, pending.mid(11, nl - 11).toInt());
    }
    if (in < count) {
        std::fprintf(stderr, "the import did not reach %d devices (%d)\n", count, in);
        program.kill();
        program.waitForFinished(kTimeoutMs);
        return false;
    }
    StoreTimes stores(run.userFolder());
    QElapsedTimer sinceSignal;
    stores.start();
    sinceSignal.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(kTimeoutMs);
    const qint64 exitMs = sinceSignal.elapsed();
    const int stored = run.storedDevices();
    std::printf("  SIGTERM with %d devices in: the program ended %lld ms later (%s), the list on disk holds %d "
                "devices\n",
                in, exitMs, ended && program.exitStatus() == QProcess::NormalExit ? "by itself" : "NOT by itself",
                stored);
    const qint64 storedMs = qMax(stores.listMs(), stores.logsMs());
    std::printf("    of which: the list in place on disk at %lld ms, the log database closed at %lld ms; after "
                "both, %lld ms until the end\n",
                stores.listMs(), stores.logsMs(), stores.listMs() < 0 || stores.logsMs() < 0 ? -1 : exitMs - storedMs);
    const bool signalled = ended && program.exitStatus() == QProcess::NormalExit && stored >= in;
    return restartShowsTheList(run, stored) && signalled;
}

// Each size of the --import run in a process of its own, then the program's
// end after a signal at that size (only the latter with `signalOnly`).
int importSizes(const QStringList &sizes, bool signalOnly)
{
    int result = 0;
    for (const QString &size : sizes) {
        if (signalOnly) {
            if (!signalDuringImport(qMax(1, size.toInt())))
                result = 3;
            continue;
        }
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import-one"), size});
        if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0)
            result = 3;
        if (!signalDuringImport(qMax(1, size.toInt())))
            result = 3;
    }
    return result;
}

// One device added and removed, kRuns times: GUI-thread time of each.
void oneDevice(int spareIndex, QList<double> &adds, QList<double> &removes)
{
    for (int run = 0; run < kRuns; ++run) {
        long id = 0;
        adds << cpuMs([&] { id = addOne(spareIndex, 0); });
        BenchLoop::runFor(100); // its login's answers are not the removal's
        removes << cpuMs([&] { removeOne(id); });
        BenchLoop::runFor(100);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // The "Remove" question answers itself (the answers queued below).
    qputenv("ZORVIK_TEST_AUTOANSWER", "1");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--import-one")) {
        app.setStyleSheet(CStyleManager::applicationStyleSheet());
        return importAtScale(qMax(1, args.value(1).toInt()));
    }
    if (args.value(0) == QLatin1String("--import") || args.value(0) == QLatin1String("--signal"))
        return importSizes(args.size() > 1 ? args.mid(1) : QStringList{QStringLiteral("10000"), QStringLiteral("100000")},
                           args.value(0) == QLatin1String("--signal"));
    const int deviceCount = argc > 1 ? qMax(1, atoi(argv[1])) : kDefaultDevices;

    QTemporaryDir dir;
    BenchFolder::use(dir.path());
    app.setStyleSheet(CStyleManager::applicationStyleSheet());
    // One spare device beyond the installation for the one-device steps.
    if (KestrinSim_AddDevices(catalogue(deviceCount + 1).constData()) != deviceCount + 1) {
        std::fprintf(stderr, "the simulated devices were not taken\n");
        return 1;
    }
    if (!logInAt(dir.path()))
        return 1;
    CModelManager *models = CModelManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    QCoreApplication::processEvents();
    std::printf("devices %d (simulated recorders of 16 to 64 channels), %d runs where repeated\n", deviceCount, kRuns);

    // The installation through the gateway alone: no page.
    double gatewayImport = cpuMs([&] {
        for (int i = 0; i < deviceCount; ++i)
            CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, address(i), 34567, {}, "admin", "", name(i),
                                                0, 0, 0, 0);
        waitFor([&] { return added()->rowCount() >= deviceCount; });
        settleConnections();
    });
    const QString backup = dir.path() + QStringLiteral("/devices.xml");
    if (!CGlobalData::Instance()->BackupDeviceInfo(backup)) {
        std::fprintf(stderr, "the backup was not written\n");
        return 1;
    }

    // The models' own slots, with the installation in place.
    QList<double> modelAdds, modelRemoves;
    {
        const long id = addOne(deviceCount, 0);
        Kestrin_DeviceInfo info;
        gateway->getDeviceInfo(id, &info);
        for (int run = 0; run < kRuns; ++run) {
            modelRemoves << cpuMs([&] { models->onDeviceRemoved(info); });
            modelAdds << cpuMs([&] { models->onDeviceAdded(info); });
        }
        removeOne(id);
    }

    QList<double> closedAdds, closedRemoves;
    oneDevice(deviceCount, closedAdds, closedRemoves);
    // The client library's own share of those: its calls alone, no gateway
    // signal, no model.
    QList<double> libraryAdds, libraryRemoves;
    for (int run = 0; run < kRuns; ++run) {
        const QByteArray spare = address(deviceCount).toLatin1();
        const QByteArray spareName = name(deviceCount).toLatin1();
        int id = 0;
        libraryAdds << cpuMs([&] {
            id = Kestrin_Client_AddDeviceByIP(spare.constData(), 34567, "admin", "", 0, spareName.constData(), 0, 0,
                                              0, 0);
        });
        BenchLoop::runFor(100);
        libraryRemoves << cpuMs([&] { Kestrin_Client_RemoveDevice(id); });
        BenchLoop::runFor(100);
    }

    // The page, as the page manager makes and shows it.
    std::unique_ptr<CDeviceManagerWidget> page;
    double openMs = cpuMs([&] {
        auto made = std::make_unique<CDeviceManagerWidget>();
        made->resize(1600, 900);
        made->show();
        QCoreApplication::processEvents();
        made->grab(); // the first paint
        page = std::move(made);
    });
    QList<double> opens{openMs};
    for (int run = 1; run < kRuns; ++run) {
        page.reset();
        opens << cpuMs([&] {
            auto made = std::make_unique<CDeviceManagerWidget>();
            made->resize(1600, 900);
            made->show();
            QCoreApplication::processEvents();
            made->grab();
            page = std::move(made);
        });
    }

    QList<double> openAdds, openRemoves;
    oneDevice(deviceCount, openAdds, openRemoves);

    // "Remove" of every row, then "Import" of the backup, through the page.
    double pageRemoveAll = cpuMs([&] {
        page->onSelectAllExistDevices(Qt::Checked);
        TestSeam::queueQuestionAnswers({0});
        page->onRemoveDevice();
        waitFor([&] { return added()->rowCount() == 0; });
        settleConnections();
    });
    double pageImport = cpuMs([&] {
        TestSeam::queueFileChoices({backup});
        page->onImportDevice();
        waitFor([&] { return added()->rowCount() >= deviceCount; });
        settleConnections();
    });
    page.reset();

    // The same removal through the gateway alone.
    double gatewayRemoveAll = cpuMs([&] {
        for (long id : deviceIds())
            CGlobalLogic::Instance()->removeDevice(id);
        waitFor([&] { return added()->rowCount() == 0; });
        settleConnections();
    });

    std::printf("page open (constructor, show, first paint): %s (target < %.0f ms) %s\n",
                qPrintable(spread(opens)), kOpenTargetMs, verdict(median(opens) < kOpenTargetMs));
    std::printf("  first open alone %.1f ms\n", opens.first());
    const auto oneLine = [](const char *what, const QList<double> &open, const QList<double> &closed) {
        const double ratio = median(closed) > 0 ? median(open) / median(closed) : 0;
        std::printf("one device %s, page open: %s (target < %.0f ms) %s; page closed: %s; ratio %.2fx "
                    "(target <= %.1fx) %s\n",
                    what, qPrintable(spread(open)), kOneDeviceTargetMs,
                    verdict(median(open) < kOneDeviceTargetMs), qPrintable(spread(closed)), ratio, kOneDeviceRatio,
                    verdict(ratio <= kOneDeviceRatio));
    };
    oneLine("added", openAdds, closedAdds);
    oneLine("removed", openRemoves, closedRemoves);
    std::printf("  of which the client library's own calls: add %s, remove %s\n", qPrintable(spread(libraryAdds)),
                qPrintable(spread(libraryRemoves)));
    const auto batchLine = [](const char *what, double pageMs, double gatewayMs) {
        const double ratio = gatewayMs > 0 ? pageMs / gatewayMs : 0;
        std::printf("%s of %s: page %.0f ms, gateway alone %.0f ms, ratio %.2fx (target <= %.1fx) %s\n", what,
                    "every device", pageMs, gatewayMs, ratio, kBatchRatio, verdict(ratio <= kBatchRatio));
    };
    batchLine("\"Remove\"", pageRemoveAll, gatewayRemoveAll);
    batchLine("\"Import\"", pageImport, gatewayImport);
    std::printf("models' add of one device: %s (target < %.0f ms) %s\n", qPrintable(spread(modelAdds)),
                kModelTargetMs, verdict(median(modelAdds) < kModelTargetMs));
    std::printf("models' remove of one device: %s (target < %.0f ms) %s\n", qPrintable(spread(modelRemoves)),
                kModelTargetMs, verdict(median(modelRemoves) < kModelTargetMs));

    TestSeam::clearQueues();
    CFuncWidgetManager::Uninstance();
    CModelManager::Uninstance();
    CGlobalLogic::Uninstance();
    CSqlLogManager::Uninstance();
    return g_allMet ? 0 : 3;
}
