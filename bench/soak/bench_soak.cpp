// Soak: devices that drop and come back while their video plays.
//
// The program is brought up in this process as the start-up brings it up: a
// program folder of its own with the shipped settings (alarm inputs and video
// loss switched on), the log writer, the device models with the gateway, the
// login of "admin" whose device list holds two simulated 8-channel recorders,
// the main window and the first live-view page.  The page plays recorder A's
// eight channels on the main stream in panes 1-8 and recorder B's on the extra
// stream in panes 9-16; the device-status thread refreshes every second and
// the recorders raise alarms four times a second, so log rows keep flowing.
//
// Each cycle, each recorder's network path is cut after a random 0.2-3 s and
// restored a random 0.2-3 s later (seeded).  After every restore each pane
// that played when its recorder went must play again within 5 s, in the same
// pane with the same channel and stream: the library plays the window, its
// pictures are painted, the grid shows the channel, and the window's call log
// holds the stop of the drop followed by exactly that one start.  No other
// pane of the page may open.
//
// At the start and every 10 cycles it prints the panes back, the time from a
// restore until all the recorder's panes paint again (p50/p99), the resident
// memory, the open descriptors, the threads and the log rows queued and
// stored; at the end a summary beside the targets: every cycle with all 16
// panes back, and memory, descriptors and threads after the last cycle within
// 5 % of their values after cycle 10.  Exit code 0 when every target is met,
// 3 when one is missed, 1 when the program could not be brought up.
//
// The configuration window is open beside it, in a window of its own as an
// operator drags it out of the tab bar, bound to recorder A.  Before the
// first cycle it opens every function its panel offers for the recorder and
// for the recorder's first channel, and keeps those whose pages read their
// records.  After every cycle (both recorders back) it opens the next of
// them: the window must be bound to the recorder again and the page must
// read its records within 5 s.  Its pages are made once, so memory stays
// flat from the first cycle on.
//
// Run: build/bin/bench_soak [--cycles N] [--seed S]   (100 cycles, seed 1)
#include "../common/benchfolder.h"
#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/startup.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cdevicetreewidget.h"
#include "shell/cbuttonpanel.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "shell/cstylemanager.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QStandardItem>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRecorders = 2;
constexpr int kChannels = 8; // per recorder, all played
constexpr int kPanes = kRecorders * kChannels;
constexpr int kPagePanes = CRealPlayWidget::kWindowsPerPage;
constexpr int kDefaultCycles = 100;
constexpr int kMinGapMs = 200;
constexpr int kMaxGapMs = 3000;
constexpr int kBackWithinMs = 5000;
constexpr int kReportEvery = 10;
constexpr double kGrowthLimitPercent = 5.0;
constexpr int kAlarmEveryMs = 250;
constexpr int kStatusTickMs = 100;
constexpr int kStatusTicksPerCycle = 10; // a status refresh every second
constexpr int kSetupTimeoutMs = 60000;
constexpr int kPort = 34567;
constexpr int kShownDetails = 8; // fault lines printed at most

struct Recorder
{
    const char *address;
    const char *name;
    int stream;
    int firstPane;
    long id = -1;
};

std::array<Recorder, kRecorders> g_recorders{{
    {"10.77.0.1", "Soak NVR A", StreamType_Main, 0},
    {"10.77.0.2", "Soak NVR B", StreamType_Extra, kChannels},
}};

QByteArray catalogue()
{
    QByteArray text;
    for (const Recorder &r : g_recorders)
        text += QByteArray("[device]\nname = ") + r.name + "\naddress = " + r.address
                + "\ntype = NVS\ndigital = " + QByteArray::number(kChannels) + "\nalarmIn = 4\nmainFps = 25\n"
                + "extraFps = 15\n\n";
    return text;
}

// ---------------------------------------------------------------------------
// Waiting with the event loop running (the GUI thread sleeps in between)

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        pump(5);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Process figures

struct Figures
{
    int cycle = 0;
    double rssMb = 0;
    int descriptors = 0;
    int threads = 0;
    int queuedRows = 0;
    long long storedRows = -1;
    int alarmListRows = 0;
};

long statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

int openDescriptors()
{
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count - 1; // the listing's own
}

// Rows the log file holds, read over a connection of its own.
long long storedRows()
{
    const QString path = CSqlLogManager::Instance()->databasePath();
    if (path.isEmpty())
        return -1;
    const QString name = QStringLiteral("soak-count");
    long long rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral(
                    "SELECT (SELECT count(*) FROM operateLogInfo) + (SELECT count(*) FROM alarmLogInfo)"))
                && query.next())
                rows = query.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

Figures measure(int cycle)
{
    Figures f;
    f.cycle = cycle;
    f.rssMb = double(statusField("VmRSS")) / 1024.0;
    f.threads = int(statusField("Threads"));
    f.queuedRows = CSqlLogManager::Instance()->queuedRows();
    f.storedRows = storedRows();
    f.alarmListRows = CModelManager::Instance()->getModel(ModelType_AlarmInfo)->rowCount();
    f.descriptors = openDescriptors(); // last: the count above opened and closed the file
    return f;
}

double percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(q * double(values.size())));
    return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

double growthPercent(double before, double after)
{
    return before > 0 ? 100.0 * (after - before) / before : 0.0;
}

// ---------------------------------------------------------------------------
// Panes

struct Wanted
{
    long device = -1;
    int channel = -1;
    int stream = -1;
    bool operator==(const Wanted &) const = default;
};

QByteArray startLine(const Wanted &w)
{
    return "start device=" + QByteArray::number(qlonglong(w.device)) + ";channel=" + QByteArray::number(w.channel)
           + ";stream=" + QByteArray::number(w.stream);
}

QList<QByteArray> windowCalls(int wnd)
{
    std::vector<char> log(16384 + 1);
    KestrinSim_WindowCalls(wnd, log.data(), int(log.size()));
    QList<QByteArray> lines = QByteArray(log.data()).split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

// ---------------------------------------------------------------------------
// The configuration window beside the panes

class ConfigRound
{
public:
    ConfigRound(CDeviceConfigWidget *window, long device) : m_window(window), m_device(device) {}

    // Opens every function the panel offers for the recorder and its first
    // channel; keeps those whose pages read their records.
    bool prepare();
    // After a cycle: the window is bound to the recorder again and the next
    // function's page reads.  False (with the reason) when it does not.
    bool step(QString *why);

    int functions() const { return int(m_functions.size()); }
    QStringList names() const;
    int steps() const { return m_steps; }
    int reads() const { return m_reads; }
    const std::vector<double> &readMs() const { return m_readMs; }

private:
    struct Function
    {
        int channel = -1;
        int group = 0;
        int id = 0;
        QString name;
    };

    QAbstractButton *button(int group, int id) const;
    bool bind(int channel, QString *why);
    bool open(const Function &f, QString *why);
    bool pageRead() const;

    CDeviceConfigWidget *m_window;
    long m_device;
    std::vector<Function> m_functions;
    size_t m_next = 0;
    int m_steps = 0;
    int m_reads = 0;
    std::vector<double> m_readMs;
};

constexpr int kConfigWithinMs = 5000;
constexpr int kPanelGroups[] = {CapabilityRules::GroupGeneral, CapabilityRules::GroupAlarm,
                                CapabilityRules::GroupStorage, CapabilityRules::GroupSystemTools};

QAbstractButton *ConfigRound::button(int group, int id) const
{
    CButtonPanel *panel = m_window->configPanel()->group(group);
    return panel ? panel->buttons()->button(id) : nullptr;
}

// Binds the recorder (channel -1) or one of its channels, as a click in the
// window's device tree does, once the window holds the recorder again.
bool ConfigRound::bind(int channel, QString *why)
{
    if (!waitFor([this] { return m_window->boundDevice() == m_device; }, kConfigWithinMs)) {
        *why = QStringLiteral("the window is not bound to the recorder again (bound: %1)").arg(m_window->boundDevice());
        return false;
    }
    if (m_window->boundChannel() != channel) {
        m_window->onReturnMainPanel();
        emit m_window->treeWidget()->channelClicked(m_device, channel);
    }
    CDeviceConfigPanel *panel = m_window->configPanel();
    if (!waitFor([panel] { return panel->isEnabled() && panel->group(CapabilityRules::GroupGeneral)->isEnabled(); },
                 kConfigWithinMs)) {
        *why = QStringLiteral("the function panel stays disabled");
        return false;
    }
    return true;
}

// The pages shown read their records: every configuration page the window
// shows (a page, or the shown tab of a container) had its latest read come
// back good for the bound device.
bool ConfigRound::pageRead() const
{
    QWidget *shown = m_window->stack()->currentWidget();
    if (!shown || shown == m_window->configPanel())
        return false;
    QList<CConfigPageBase *> pages = shown->findChildren<CConfigPageBase *>();
    if (auto *page = qobject_cast<CConfigPageBase *>(shown))
        pages.prepend(page);
    bool any = false;
    for (CConfigPageBase *page : pages) {
        if (!page->isVisible() || page->configType() <= 0)
            continue;
        any = true;
        if (page->readPending() || !page->canSave())
            return false;
    }
    return any;
}

bool ConfigRound::open(const Function &f, QString *why)
{
    if (!bind(f.channel, why))
        return false;
    QAbstractButton *b = nullptr;
    if (!waitFor([&] {
            b = button(f.group, f.id);
            return b && b->isVisible() && b->isEnabled() && m_window->configPanel()->isEnabled();
        }, kConfigWithinMs)) {
        *why = QStringLiteral("the panel does not offer \"%1\"").arg(f.name);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    b->click();
    if (!waitFor([this] { return pageRead(); }, kConfigWithinMs)) {
        *why = QStringLiteral("\"%1\" did not read within %2 ms").arg(f.name).arg(kConfigWithinMs);
        m_window->onReturnMainPanel();
        return false;
    }
    m_readMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    return true;
}

bool ConfigRound::prepare()
{
    QString why;
    for (int channel : {-1, 0}) {
        if (!bind(channel, &why)) {
            std::fprintf(stderr, "configuration window: %s\n", qPrintable(why));
            return false;
        }
        pump(200); // the capabilities' answers settle the buttons
        std::vector<Function> offered;
        for (int group : kPanelGroups)
            for (QAbstractButton *b : m_window->configPanel()->group(group)->buttons()->buttons())
                if (b->isVisible() && b->isEnabled())
                    offered.push_back({channel, group, m_window->configPanel()->group(group)->buttons()->id(b),
                                       (channel < 0 ? QStringLiteral("recorder: ") : QStringLiteral("channel 1: "))
                                           + b->whatsThis()});
        for (const Function &f : offered) {
            if (open(f, &why))
                m_functions.push_back(f);
            else
                std::printf("configuration window: left out: %s\n", qPrintable(why));
            m_window->onReturnMainPanel();
        }
    }
    m_readMs.clear();
    return !m_functions.empty();
}

bool ConfigRound::step(QString *why)
{
    const Function &f = m_functions[m_next];
    m_next = (m_next + 1) % m_functions.size();
    ++m_steps;
    const bool ok = open(f, why);
    if (ok)
        ++m_reads;
    return ok;
}

QStringList ConfigRound::names() const
{
    QStringList list;
    for (const Function &f : m_functions)
        list << f.name;
    return list;
}

class Soak
{
public:
    Soak(CRealPlayWidget *page, ConfigRound *config, int cycles, unsigned seed)
        : m_page(page), m_config(config), m_cycles(cycles), m_random(seed), m_alarmRandom(seed + 1)
    {
    }

    bool startPlaying();
    int run();

private:
    struct Side
    {
        int cutAtMs = 0;
        int restoreAtMs = 0;
        bool cut = false;
        bool restored = false;
        bool done = false;
        qint64 restoredAtNs = 0;
        QList<int> panes; // panes that played when the recorder went
    };

    int gap() { return std::uniform_int_distribution<int>(kMinGapMs, kMaxGapMs)(m_random); }
    Wanted playing(int pane) const;
    bool paneBack(int pane) const;
    bool runCycle(int cycle);
    void raiseAlarm();
    void detail(const QString &line);
    void report(const Figures &f, int cycle);

    CRealPlayWidget *m_page;
    ConfigRound *m_config;
    int m_cycles;
    std::mt19937 m_random;      // the cut and restore times: the same for a seed
    std::mt19937 m_alarmRandom; // which recorder, channel and kind of alarm
    std::array<Wanted, kPanes> m_wanted;
    std::vector<double> m_reconnectMs;
    int m_wholeCycles = 0;
    long long m_panesBack = 0;
    long long m_panesExpected = 0;
    int m_details = 0;
    int m_alarms = 0;
    int m_statusAnswers = 0;
    QElapsedTimer m_alarmClock;
};

// What pane `pane` plays now, as the program sees it.
Wanted Soak::playing(int pane) const
{
    const int wnd = m_page->GetBaseWndID() + pane;
    REAL_PLAY_INFO info{};
    if (!CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(wnd, info))
        return {};
    return Wanted{info.lDeviceID, info.nChannel, info.nStream};
}

// The pane plays its channel again: the library plays the window and paints
// its pictures, and the grid shows that channel in it.
bool Soak::paneBack(int pane) const
{
    const int wnd = m_page->GetBaseWndID() + pane;
    const Wanted &want = m_wanted[size_t(pane)];
    KestrinSimWindowInfo info{};
    if (KestrinSim_GetWindowInfo(wnd, &info) != 1 || !info.playing)
        return false;
    KestrinSimFrameStats stats{};
    if (KestrinSim_GetFrameStats(wnd, &stats) <= 0 || stats.panesPlaying < 1)
        return false;
    long device = -1;
    int channel = -1;
    if (CGlobalLogic::Instance()->getWindowChannelInfo(wnd, &device, &channel) <= 0 || device != want.device
        || channel != want.channel)
        return false;
    return m_page->displayWidget()->GetVideoParam(pane) == ((long(want.channel) << 24) | want.device);
}

bool Soak::startPlaying()
{
    m_page->SetRealPreviewWndCount(kPanes);
    for (const Recorder &r : g_recorders) {
        m_page->SetActiveWndNo(m_page->GetBaseWndID() + r.firstPane);
        m_page->onPlayDevice(r.id, r.stream);
    }
    for (const Recorder &r : g_recorders)
        for (int c = 0; c < kChannels; ++c)
            m_wanted[size_t(r.firstPane + c)] = Wanted{r.id, c, r.stream};
    const bool opened = waitFor([this] {
        for (int p = 0; p < kPanes; ++p)
            if (playing(p) != m_wanted[size_t(p)] || !paneBack(p))
                return false;
        return true;
    }, kSetupTimeoutMs);
    if (!opened) {
        for (int p = 0; p < kPanes; ++p)
            if (!paneBack(p))
                std::fprintf(stderr, "pane %d did not open (%s)\n", p + 1,
                             windowCalls(m_page->GetBaseWndID() + p).join(" | ").constData());
    }
    return opened;
}

void Soak::raiseAlarm()
{
    if (m_alarmClock.elapsed() < kAlarmEveryMs)
        return;
    m_alarmClock.restart();
    const Recorder &r = g_recorders[size_t(std::uniform_int_distribution<int>(0, kRecorders - 1)(m_alarmRandom))];
    const int channel = std::uniform_int_distribution<int>(0, kChannels - 1)(m_alarmRandom);
    const int type = std::uniform_int_distribution<int>(0, 1)(m_alarmRandom) ? AlarmType_Sensor : AlarmType_Loss;
    // A recorder that is cut off cannot report (-3).
    if (KestrinSim_RaiseAlarm(r.id, channel, type, 1, 0) > 0)
        ++m_alarms;
}

void Soak::detail(const QString &line)
{
    if (m_details++ < kShownDetails)
        std::printf("    %s\n", qPrintable(line));
}

bool Soak::runCycle(int cycle)
{
    const int base = m_page->GetBaseWndID();
    KestrinSim_ClearWindowCalls(-1);
    std::array<Side, kRecorders> sides;
    for (Side &s : sides) {
        s.cutAtMs = gap();
        s.restoreAtMs = s.cutAtMs + gap();
    }
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    while (true) {
        raiseAlarm();
        bool allDone = true;
        for (int i = 0; i < kRecorders; ++i) {
            Side &s = sides[size_t(i)];
            const Recorder &r = g_recorders[size_t(i)];
            if (!s.cut && clock.elapsed() >= s.cutAtMs) {
                for (int c = 0; c < kChannels; ++c) {
                    const int pane = r.firstPane + c;
                    if (playing(pane) == m_wanted[size_t(pane)])
                        s.panes << pane;
                }
                KestrinSim_CutConnection(r.address, kPort);
                s.cut = true;
            }
            if (s.cut && !s.restored && clock.elapsed() >= s.restoreAtMs) {
                KestrinSim_RestoreConnection(r.address, kPort);
                s.restored = true;
                s.restoredAtNs = clock.nsecsElapsed();
            }
            if (s.restored && !s.done) {
                const bool back = std::all_of(s.panes.cbegin(), s.panes.cend(), [this](int p) { return paneBack(p); });
                const double sinceMs = double(clock.nsecsElapsed() - s.restoredAtNs) / 1e6;
                if (back) {
                    s.done = true;
                    if (!s.panes.isEmpty())
                        m_reconnectMs.push_back(sinceMs);
                } else if (sinceMs > kBackWithinMs) {
                    s.done = true;
                    ok = false;
                }
            }
            allDone = allDone && s.done;
        }
        if (allDone)
            break;
        pump(5);
    }

    // Each pane that went comes back in its place, opened once with its own
    // channel and stream after the drop closed it; nothing else opens.
    int back = 0;
    int expected = 0;
    QList<int> went;
    for (const Side &s : sides)
        went << s.panes;
    for (int pane = 0; pane < kPagePanes; ++pane) {
        const QList<QByteArray> calls = windowCalls(base + pane);
        QList<QByteArray> starts;
        qsizetype firstStart = -1;
        qsizetype drop = -1;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            if (calls[i].startsWith("start ")) {
                starts << calls[i];
                if (firstStart < 0)
                    firstStart = i;
            } else if (calls[i] == "stop source=1" && drop < 0) {
                drop = i;
            }
        }
        if (!went.contains(pane)) {
            if (!starts.isEmpty()) {
                ok = false;
                detail(QStringLiteral("cycle %1: pane %2 opened although it was not to: %3")
                           .arg(cycle)
                           .arg(pane + 1)
                           .arg(QString::fromLatin1(starts.join(" | "))));
            }
            continue;
        }
        ++expected;
        const QByteArray want = startLine(m_wanted[size_t(pane)]);
        const bool inPlace = paneBack(pane) && playing(pane) == m_wanted[size_t(pane)];
        if (inPlace && starts.size() == 1 && starts.first() == want && drop >= 0 && drop < firstStart) {
            ++back;
            continue;
        }
        ok = false;
        detail(QStringLiteral("cycle %1: pane %2 %3; wanted \"%4\"; calls: %5")
                   .arg(cycle)
                   .arg(pane + 1)
                   .arg(inPlace ? QStringLiteral("plays") : QStringLiteral("is not back"))
                   .arg(QString::fromLatin1(want))
                   .arg(QString::fromLatin1(calls.join(" | "))));
    }
    KestrinSimFrameStats all{};
    KestrinSim_GetFrameStats(-1, &all);
    if (all.panesPlaying != back + (kPanes - expected)) {
        ok = false;
        detail(QStringLiteral("cycle %1: %2 windows play in all, %3 expected")
                   .arg(cycle)
                   .arg(all.panesPlaying)
                   .arg(back + (kPanes - expected)));
    }
    m_panesBack += back;
    m_panesExpected += kPanes;
    if (ok && back == kPanes)
        ++m_wholeCycles;
    return ok && back == kPanes;
}

void Soak::report(const Figures &f, int cycle)
{
    QString reconnect = QStringLiteral("-");
    if (!m_reconnectMs.empty())
        reconnect = QStringLiteral("p50 %1 ms, p99 %2 ms")
                        .arg(percentile(m_reconnectMs, 0.50), 0, 'f', 0)
                        .arg(percentile(m_reconnectMs, 0.99), 0, 'f', 0);
    const QString panes = cycle == 0 ? QStringLiteral("%1/%2 playing").arg(kPanes).arg(kPanes)
                                     : QStringLiteral("%1/%2 back, %3/%4 cycles whole")
                                           .arg(m_panesBack)
                                           .arg(m_panesExpected)
                                           .arg(m_wholeCycles)
                                           .arg(cycle);
    const QString config = m_config ? QStringLiteral("; configuration pages read %1/%2").arg(m_config->reads()).arg(m_config->steps())
                                    : QString();
    std::printf("cycle %3d: panes %s; reconnect %s; RSS %.1f MB; descriptors %d; threads %d; "
                "log rows queued %d, stored %lld; alarm list %d rows%s\n",
                cycle, qPrintable(panes), qPrintable(reconnect), f.rssMb, f.descriptors, f.threads, f.queuedRows,
                f.storedRows, f.alarmListRows, qPrintable(config));
}

int Soak::run()
{
    m_alarmClock.start();
    // The status thread's requests come back as status summaries.
    QObject::connect(CGlobalLogic::Instance(), &CGlobalLogic::updateOemDeviceStatusInfo, m_page,
                     [this](long) { ++m_statusAnswers; });
    const Figures first = measure(0);
    report(first, 0);
    Figures baseline = first;
    Figures last = first;
    const int baselineCycle = std::min(kReportEvery, m_cycles);
    for (int cycle = 1; cycle <= m_cycles; ++cycle) {
        runCycle(cycle);
        QString why;
        if (m_config && !m_config->step(&why))
            detail(QStringLiteral("cycle %1: configuration window: %2").arg(cycle).arg(why));
        if (cycle == baselineCycle || cycle % kReportEvery == 0 || cycle == m_cycles) {
            // Let the answers of this cycle land before the figures are read.
            pump(200);
            last = measure(cycle);
            if (cycle == baselineCycle)
                baseline = last;
            if (cycle % kReportEvery == 0 || cycle == m_cycles)
                report(last, cycle);
        }
    }

    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    const bool wholeOk = m_wholeCycles == m_cycles;
    const double rssGrowth = growthPercent(baseline.rssMb, last.rssMb);
    const double fdGrowth = growthPercent(baseline.descriptors, last.descriptors);
    const double threadGrowth = growthPercent(baseline.threads, last.threads);
    const bool rssOk = rssGrowth <= kGrowthLimitPercent;
    const bool fdOk = fdGrowth <= kGrowthLimitPercent;
    const bool threadOk = threadGrowth <= kGrowthLimitPercent;
    std::printf("\nsummary after %d cycles (seed given with --seed)\n", m_cycles);
    std::printf("  cycles with all %d panes back    %d of %d          target %d of %d   %s\n", kPanes,
                m_wholeCycles, m_cycles, m_cycles, m_cycles, verdict(wholeOk));
    std::printf("  panes back in place              %lld of %lld\n", m_panesBack, m_panesExpected);
    std::printf("  time to reconnect                p50 %.0f ms, p99 %.0f ms, max %.0f ms over %zu restores "
                "(each within %d ms)\n",
                percentile(m_reconnectMs, 0.50), percentile(m_reconnectMs, 0.99),
                m_reconnectMs.empty() ? 0.0 : *std::max_element(m_reconnectMs.begin(), m_reconnectMs.end()),
                m_reconnectMs.size(), kBackWithinMs);
    std::printf("  RSS after cycle %d vs cycle %d     %.1f MB vs %.1f MB (%+.1f %%)   target within %.0f %%   %s\n",
                last.cycle, baseline.cycle, last.rssMb, baseline.rssMb, rssGrowth, kGrowthLimitPercent,
                verdict(rssOk));
    std::printf("  descriptors                      %d vs %d (%+.1f %%)   target within %.0f %%   %s\n",
                last.descriptors, baseline.descriptors, fdGrowth, kGrowthLimitPercent, verdict(fdOk));
    std::printf("  threads                          %d vs %d (%+.1f %%)   target within %.0f %%   %s\n",
                last.threads, baseline.threads, threadGrowth, kGrowthLimitPercent, verdict(threadOk));
    const bool configOk = !m_config || m_config->reads() == m_config->steps();
    if (m_config) {
        const std::vector<double> &ms = m_config->readMs();
        std::printf("  configuration pages read         %d of %d after a restore (%d pages in turn)   target %d of %d   "
                    "%s\n",
                    m_config->reads(), m_config->steps(), m_config->functions(), m_config->steps(), m_config->steps(),
                    verdict(configOk));
        std::printf("  page open to read               p50 %.0f ms, p99 %.0f ms, max %.0f ms\n", percentile(ms, 0.50),
                    percentile(ms, 0.99), ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    }
    std::printf("  log rows                         queued %d, stored %lld (%+lld during the soak)\n", last.queuedRows,
                last.storedRows, last.storedRows - first.storedRows);
    std::printf("  alarms raised                    %d (the alarm list holds %d rows)\n", m_alarms,
                last.alarmListRows);
    std::printf("  status summaries answered        %d\n", m_statusAnswers);
    return wholeOk && rssOk && fdOk && threadOk && configOk ? 0 : 3;
}

// ---------------------------------------------------------------------------
// Bringing the program up and down

// The program folder: the shipped settings with the two alarm kinds the
// recorders raise switched on, the built skins and sounds.
bool makeProgramFolder(const QString &folder)
{
    const QString bin = QCoreApplication::applicationDirPath();
    QFile shipped(bin + QLatin1String("/config.ini"));
    QByteArray ini = shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
    ini += "\n[AlarmGlobal]\nVideoLoss=true\nIOAlarm=true\n";
    return BenchFolder::writeFile(folder + QLatin1String("/config.ini"), ini)
           && QFile::link(bin + QLatin1String("/skin"), folder + QLatin1String("/skin"))
           && QFile::link(bin + QLatin1String("/sound"), folder + QLatin1String("/sound"));
}

// The device list the operator made in an earlier run.
bool storeRecorders(const QString &dataFolder)
{
    KestrinSim_Reset();
    KestrinSim_SetDataFolder(QFile::encodeName(dataFolder).constData());
    KestrinSim_ClearDevices();
    if (KestrinSim_AddDevices(catalogue().constData()) != kRecorders)
        return false;
    Kestrin_Client_Init(nullptr, nullptr, nullptr, 0);
    bool ok = Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr) == 1;
    const int group = ok ? Kestrin_Client_AddGroup("Soak") : -1;
    for (Recorder &r : g_recorders) {
        if (!ok || group <= 0)
            break;
        r.id = Kestrin_Client_AddDeviceByIP(r.address, kPort, "admin", "", 0, r.name, group, 0, 1, 0);
        ok = r.id > 0;
    }
    KestrinSim_WaitIdle(10000);
    Kestrin_Client_UnInit();
    return ok && group > 0;
}

bool recordersOnline()
{
    for (const Recorder &r : g_recorders) {
        Kestrin_DeviceInfo info;
        if (CGlobalLogic::Instance()->getDeviceInfo(r.id, &info) <= 0 || info.loginHandle <= 0
            || CGlobalLogic::Instance()->getDevChannelOnLineNum(r.id) < kChannels)
            return false;
    }
    return true;
}

// The offscreen platform warns of every window operation it cannot do; the
// soak's own output would drown in them.
QtMessageHandler g_defaultHandler = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    qputenv("ZORVIK_TEST_AUTOANSWER", "1"); // a box that pops up does not stop the soak
    g_defaultHandler = qInstallMessageHandler(filterMessages);
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int cycles = kDefaultCycles;
    unsigned seed = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--cycles"))
            cycles = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--seed"))
            seed = args[++i].toUInt();
    }

    QTemporaryDir folder;
    if (!folder.isValid() || !makeProgramFolder(folder.path())) {
        std::fprintf(stderr, "the program folder could not be made (are the resources built beside the bench?)\n");
        return 1;
    }
    CMainIni::setProgramDirOverride(folder.path());
    if (!storeRecorders(folder.path() + QLatin1String("/data"))) {
        std::fprintf(stderr, "the recorders could not be stored\n");
        return 1;
    }

    // As the start-up does it.
    const QString language = CMainIni::currentLanguage();
    CGlobalData::Instance()->SetSoundPath(Startup::soundFolder(folder.path(), language));
    CStyleManager::loadStyles();
    app.setStyleSheet(CStyleManager::applicationStyleSheet());
    FancyMessageBox::Instance();
    CSqlLogManager::Instance();
    CModelManager::Instance();
    if (CGlobalLogic::Instance()->userLogin(QStringLiteral("admin"), QString(), 0, nullptr) != 1) {
        std::fprintf(stderr, "the login failed\n");
        return 1;
    }
    int code = 1;
    {
        CZorvikMainWidget mainWidget(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Main);
        CGlobalLogic::Instance()->updateDeviceList();
        CGlobalLogic::Instance()->updateViewProjectList();
        mainWidget.setGeometry(0, 0, 1440, 900);
        mainWidget.show();
        CModelManager::Instance()->setJudgeDeviceStatusTiming(kStatusTickMs, kStatusTicksPerCycle);
        CModelManager::Instance()->StartJudgeDeviceStatusThread();
        mainWidget.onSelectedFuction(Widget_Monitor1);
        auto *page = qobject_cast<CRealPlayWidget *>(CFuncWidgetManager::Instance()->existingFuncWidget(Widget_Monitor1));
        if (!page) {
            std::fprintf(stderr, "the live-view page did not open\n");
        } else if (!waitFor(recordersOnline, kSetupTimeoutMs)) {
            std::fprintf(stderr, "the recorders did not come online\n");
        } else {
            // The configuration window, dragged out of the tab bar into a
            // window of its own (the page manager keeps it), on recorder A.
            auto *configHost = new CZorvikMainWidget(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
            CFuncWidgetManager::Instance()->addZorvikMainWidget(configHost);
            configHost->setGeometry(0, 0, 1440, 900);
            configHost->show();
            configHost->onSelectedFuction(Widget_DeviceConfig);
            configHost->show();
            auto *configWindow = qobject_cast<CDeviceConfigWidget *>(
                CFuncWidgetManager::Instance()->existingFuncWidget(Widget_DeviceConfig));
            std::unique_ptr<ConfigRound> config;
            if (configWindow) {
                QMetaObject::invokeMethod(configWindow, "selectDevice", Q_ARG(long, g_recorders[0].id));
                emit configWindow->treeWidget()->channelClicked(g_recorders[0].id, -1);
                config = std::make_unique<ConfigRound>(configWindow, g_recorders[0].id);
            }
            if (!config || !config->prepare()) {
                std::fprintf(stderr, "the configuration window did not open its pages for %s\n", g_recorders[0].name);
                config.reset();
            } else {
                std::printf("configuration window on %s: %d pages in turn: %s\n", g_recorders[0].name,
                            config->functions(), qPrintable(config->names().join(QStringLiteral(", "))));
            }
            Soak soak(page, config.get(), cycles, seed);
            if (!soak.startPlaying()) {
                std::fprintf(stderr, "the 16 panes did not open\n");
            } else {
                std::printf("soak: %d cycles, seed %u, %d panes of %d recorders (%s on the main stream, %s on the "
                            "extra stream), platform %s\n",
                            cycles, seed, kPanes, kRecorders, g_recorders[0].name, g_recorders[1].name,
                            qPrintable(QGuiApplication::platformName()));
                code = soak.run();
                if (!config && code == 0)
                    code = 3; // the configuration window is part of the soak
            }
        }

    }
    // The shutdown, in the program's order.
    CModelManager::Instance()->StopJudgeDeviceStatusThread();
    CModelManager::Instance()->WaitJudgeDeviceStatusThread();
    CAppVersionInfo::StopUpdateCheck();
    if (CFuncWidgetManager *pages = CFuncWidgetManager::existing()) {
        pages->stopSearchThread();
        pages->releasePages();
    }
    CGlobalLogic::Uninstance();
    CFuncWidgetManager::Uninstance();
    CModelManager::Uninstance();
    CSqlLogManager::Uninstance();
    CMainIni::setProgramDirOverride({});
    return code;
}
