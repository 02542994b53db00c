// The client log tab over a log of 1,000,000 operation rows written through
// writeLog.  For two filters ("All", and one kind that every 50th row has) it
// clicks Search, then Next up to page 127, then Previous, and measures on the
// GUI thread the time from each click to the end-of-page slot.  Printed: the
// Search, Next to pages 1, 50 and 127, and Previous times, and the longest
// stall of any step, against the target of 50 ms a page.
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "kestrinsim.h"
#include "logs/cloginfoclient.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Stores the rows from four writer threads, closes the log, opens it again and then drives the
// page widget by clicks, once per filter. fill() ends by letting go of the log manager, so main
// asks for it again on the same folder and builds a page only once the file is reported open.
// measure() collects the durations from timedClick() in a Run, where a mark that was not hit stays
// at -1, and print() turns that into the report lines.
constexpr int kDefaultRows = 1'000'000;
constexpr int kWriterThreads = 4;
constexpr int kSparseEvery = 50;   // one row in 50 is of the sparse kind
constexpr int kSparseKind = 16;    // "PTZ Control"
constexpr int kCommonKind = 5;     // "Start Preview"
constexpr int kOpenWaitMs = 60'000;
constexpr double kTargetMs = 50;
constexpr int kLastPage = 127; // the page the steps end on

Kestrin_LogInfo makeRow(int subType, int channel)
{
    Kestrin_LogInfo log;
    // Zeroed as a whole first, so that fields not set below hold no stack leftovers.
    std::memset(&log, 0, sizeof log);
    const QDateTime t = QDateTime::currentDateTime();
    log.subType = subType;
    log.time = tagKestrin_Time{t.date().year(), t.date().month(), t.date().day(), 0,
                               t.time().hour(), t.time().minute(), t.time().second(), 0};
    log.lDevID = 0;
    log.nChannel = channel;
    LocalText::writeField(log.UserName, QStringLiteral("admin"));
    LocalText::writeField(log.DescrInfo, QStringLiteral("Device Playback"));
    return log;
}

// Gives up after 60 s; the final read tells an opened file from a timeout.
bool waitOpen(CSqlLogManager *m)
{
    QElapsedTimer t;
    t.start();
    while (!m->isDatabaseOpen() && t.elapsed() < kOpenWaitMs)
        QThread::msleep(1);
    return m->isDatabaseOpen();
}

// writeLog from a few threads; stop() returns once every row is stored.
bool fill(int rows)
{
    CSqlLogManager *m = CSqlLogManager::Instance();
    if (!waitOpen(m))
        return false;
    const int perThread = rows / kWriterThreads;
    std::atomic<int> refused{0};
    std::vector<std::unique_ptr<QThread>> writers;
    for (int w = 0; w < kWriterThreads; ++w) {
        writers.emplace_back(QThread::create([m, w, perThread, &refused] {
            for (int i = 0; i < perThread; ++i) {
                // Each writer has its own block of numbers, so none is used twice: with 250,000
                // rows a thread, writer 2 at i = 10 makes n = 500,010, a common row on channel 42.
                // Over 1,000,000 rows, 20,000 are of the sparse kind.
                const int n = w * perThread + i;
                if (m->writeLog(makeRow(n % kSparseEvery == 0 ? kSparseKind : kCommonKind, n % 64)) != 1)
                    ++refused;
            }
        }));
        writers.back()->start();
    }
    // All writers must end before stop(), so that every row has been handed over, and before the
    // vector deletes the QThread objects, since deleting a running QThread aborts the program.
    for (auto &w : writers)
        w->wait();
    m->stop();
    CSqlLogManager::Uninstance();
    return refused.load() == 0;
}

QToolButton *button(QWidget *page, const QString &text)
{
    for (QToolButton *b : page->findChildren<QToolButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

struct Run {
    // -1: the page was not reached.
    double search = -1, next1 = -1, next50 = -1, next127 = -1, previous = -1, longest = 0;
    int pagesReached = 0;
    std::vector<double> steps; // every Next
};

// Click to end-of-page: the log manager reads the page on the GUI thread
// inside the click, so the click's own duration is the GUI-thread time.
double timedClick(CLogInfoClient &page, QToolButton *b, int &pageShown)
{
    int shownPage = -1;
    // Connected before the click because the page number can arrive while mouseClick() is still
    // running. The lambda writes to a local variable, so the connection must be cut before
    // returning.
    const auto watch = QObject::connect(CSqlLogManager::Instance(), &CSqlLogManager::getQueryLogInfoNumResult,
                                        &page, [&shownPage](int p, int, int, int) { shownPage = p; });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(b, Qt::LeftButton);
    // Passes at once when the click has finished the query; otherwise runs events, up to 5 ms a
    // round, until the page stops querying, and that wait counts in the figure.
    while (page.isQuerying())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(watch);
    pageShown = shownPage;
    return ms;
}

Run measure(int subType)
{
    Run r;
    CLogInfoClient page;
    page.resize(1200, 700);
    page.show();
    QComboBox *kinds = page.findChildren<QComboBox *>().at(1);
    // The kind is looked up by its stored value, not its label; main passes 0 for the run over all
    // kinds.
    kinds->setCurrentIndex(kinds->findData(subType));
    QToolButton *search = button(&page, QStringLiteral("Search"));
    QToolButton *next = button(&page, QStringLiteral("Next Page"));
    QToolButton *previous = button(&page, QStringLiteral("Previous Page"));
    int shown = -1;
    r.search = timedClick(page, search, shown);
    r.longest = r.search;
    // The page ends the walk itself by disabling Next. With fewer pages, the later marks keep
    // their -1 and print as not reached.
    while (next->isEnabled()) {
        const double ms = timedClick(page, next, shown);
        r.longest = std::max(r.longest, ms);
        r.steps.push_back(ms);
        r.pagesReached = shown;
        // Filed under the page number the log manager reported, not a count of clicks.
        if (shown == 1)
            r.next1 = ms;
        else if (shown == 50)
            r.next50 = ms;
        else if (shown == kLastPage)
            r.next127 = ms;
    }
    if (previous->isEnabled()) {
        r.previous = timedClick(page, previous, shown);
        r.longest = std::max(r.longest, r.previous);
    }
    return r;
}

void print(const char *name, const Run &r)
{
    std::printf("%s (last page reached: %d)\n", name, r.pagesReached);
    const auto line = [](const char *what, double ms) {
        if (ms < 0)
            std::printf("  %-22s    not reached\n", what);
        else
            std::printf("  %-22s %9.2f ms  %s\n", what, ms, ms < kTargetMs ? "ok" : "OVER TARGET");
    };
    line("Search", r.search);
    line("Next to page 1", r.next1);
    line("Next to page 50", r.next50);
    line("Next to page 127", r.next127);
    line("Previous", r.previous);
    if (!r.steps.empty()) {
        std::vector<double> sorted = r.steps;
        std::sort(sorted.begin(), sorted.end());
        // Element size / 2 of the sorted copy: with 127 steps that is index 63, the middle one; an
        // even count gives the upper of the two middle ones.
        line("median Next", sorted[sorted.size() / 2]);
    }
    line("longest stall", r.longest);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = kDefaultRows;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--rows"));
    // Index 0 is the program name. The minimum of 4 gives each writer at least one row, also when
    // the value is not a number and reads as 0.
    if (at > 0 && at + 1 < args.size())
        rows = std::max(kWriterThreads, args.at(at + 1).toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Settings, simulator data and log file are all pointed into the temporary folder before the
    // managers are first asked for.
    CMainIni::setProgramDirOverride(dir.path());
    KestrinSim_Reset();
    KestrinSim_SetDataFolder(QFile::encodeName(dir.path() + QStringLiteral("/data")).constData());
    CSqlLogManager::setDatabaseFolderForTest(dir.path());

    QElapsedTimer t;
    t.start();
    if (!fill(rows)) {
        std::fprintf(stderr, "the log did not take every row\n");
        return 1;
    }
    std::printf("%d operation rows written through writeLog in %.1f s\n", rows, double(t.elapsed()) / 1000.0);

    CSqlLogManager::Instance();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->userLogin(QStringLiteral("admin"), QString(), 0, nullptr) != 1)
        std::fprintf(stderr, "no login: empty user names stay empty\n");
    if (!waitOpen(CSqlLogManager::Instance())) {
        std::fprintf(stderr, "the log file did not open again\n");
        return 1;
    }
    std::printf("GUI-thread time from click to end of page (target %.0f ms a page); shared machine, "
                "figures vary with its load\n",
                kTargetMs);
    print("All kinds", measure(0));
    print("PTZ Control (1 row in 50)", measure(kSparseKind));

    CGlobalLogic::Uninstance();
    CSqlLogManager::setDatabaseFolderForTest({});
    CMainIni::setProgramDirOverride({});
    KestrinSim_Reset();
    // Times over the target do not change the exit code; 1 is returned only when the set-up
    // failed.
    return 0;
}
