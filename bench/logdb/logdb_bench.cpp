// Log database figures:
//  - rows queued per second by writeLog from four threads into a file that
//    already holds 1,000,000 rows, and how long the writer then takes to
//    write them all (stop() drains the queue);
//  - the time of one queryLogInfo call that delivers the first, a middle and
//    the last page of 128 filtered rows of that file.
//
// The file lives in the temporary folder (a disk, as the program's data folder
// is); each row is its own commit there, so the drain is bound by the disk's
// sync time.  A second, larger run on /dev/shm (when present) shows the
// writer's own cost without the sync.
#include "core/csqllogmanager.h"
#include "core/localtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kBigRows = 1'000'000;
constexpr int kWriterThreads = 4;
constexpr int kDiskRowsPerThread = 250;
constexpr int kMemoryRowsPerThread = 25'000;
constexpr int kPageRows = 128;
// One row in kFilterEvery carries the filtered sub-type, so the filtered rows
// are spread over the whole file: about 20 pages of 128.
constexpr int kFilterEvery = 400;
constexpr int kFilteredSubType = 26;
constexpr int kOtherSubTypes = 25;
constexpr int kSecsBetweenRows = 3;
constexpr int kOpenWaitMs = 10'000;

const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0, 0));
const QString kFillConnection = QStringLiteral("bench_fill");

Kestrin_LogInfo makeRow(int subType, const QDateTime &t, int dev, int channel)
{
    Kestrin_LogInfo log;
    std::memset(&log, 0, sizeof log);
    log.type = 0;
    log.subType = subType;
    log.time.year = t.date().year();
    log.time.month = t.date().month();
    log.time.day = t.date().day();
    log.time.hour = t.time().hour();
    log.time.minute = t.time().minute();
    log.time.second = t.time().second();
    log.lDevID = dev;
    log.nChannel = channel;
    LocalText::writeField(log.UserName, QStringLiteral("admin"));
    LocalText::writeField(log.DescrInfo, QStringLiteral("Device Playback"));
    return log;
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Fills the operation table in one transaction, the way the writer stores rows.
bool fillBigTable(const QString &path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kFillConnection);
        db.setDatabaseName(path);
        if (!db.open()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        } else {
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType,"
                                     "DeviceName,Info,Status) VALUES (?,?,?,?,?,?,?,?)"));
            ok = true;
            // The driver stores a local date-time as this text; stepping a UTC
            // clock makes the same text without a time-zone lookup per row.
            const QDateTime start(kStart.date(), kStart.time(), Qt::UTC);
            const QString timeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
            for (int i = 0; i < kBigRows && ok; ++i) {
                const int subType = i % kFilterEvery == kFilterEvery / 2 ? kFilteredSubType : 1 + i % kOtherSubTypes;
                q.addBindValue(start.addSecs(qint64(i) * kSecsBetweenRows).toString(timeFormat));
                q.addBindValue(1 + i % 64);
                q.addBindValue(i % 32);
                q.addBindValue(0);
                q.addBindValue(subType);
                q.addBindValue(QStringLiteral("admin"));
                q.addBindValue(QStringLiteral("Device Playback"));
                q.addBindValue(0);
                ok = q.exec();
            }
            if (!ok)
                std::fprintf(stderr, "fill failed: %s\n", qPrintable(q.lastError().text()));
            ok = ok && db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(kFillConnection);
    return ok;
}

qint64 rowCount(const QString &path)
{
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kFillConnection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("select count(*) from operateLogInfo"), db);
            if (q.next())
                n = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kFillConnection);
    return n;
}

CSqlLogManager *openManager(const QString &folder)
{
    CSqlLogManager::setDatabaseFolderForTest(folder);
    CSqlLogManager *m = CSqlLogManager::Instance();
    QElapsedTimer t;
    t.start();
    while (!m->isDatabaseOpen() && t.elapsed() < kOpenWaitMs)
        QThread::msleep(10);
    return m->isDatabaseOpen() ? m : nullptr;
}

// Queues rowsPerThread rows from each of four threads, then stops the manager,
// which writes every queued row before its thread ends.
bool measureWrites(const char *label, const QString &folder, int rowsPerThread)
{
    QElapsedTimer t;
    t.start();
    CSqlLogManager *m = openManager(folder);
    if (!m) {
        std::fprintf(stderr, "%s: the log database did not open\n", label);
        return false;
    }
    const QString path = m->databasePath();
    if (!fillBigTable(path))
        return false;
    std::printf("%s: %s\n", label, qPrintable(path));
    std::printf("  built %d rows in one transaction: %.0f ms\n", kBigRows, msSince(t));

    // Every thread is running and has its record made before the clock starts,
    // so the figure is writeLog alone.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> refused{0};
    std::vector<std::unique_ptr<QThread>> writers;
    for (int w = 0; w < kWriterThreads; ++w) {
        writers.emplace_back(QThread::create([m, w, rowsPerThread, &ready, &go, &refused] {
            Kestrin_LogInfo row = makeRow(5, QDateTime::currentDateTime(), w, 0);
            ++ready;
            while (!go.load())
                QThread::yieldCurrentThread();
            for (int i = 0; i < rowsPerThread; ++i) {
                row.nChannel = i;
                if (m->writeLog(row) != 1)
                    ++refused;
            }
        }));
        writers.back()->start();
    }
    while (ready.load() < kWriterThreads)
        QThread::yieldCurrentThread();
    QElapsedTimer queueing;
    queueing.start();
    go = true;
    for (auto &w : writers)
        w->wait();
    const double queueMs = msSince(queueing);
    const int queued = kWriterThreads * rowsPerThread;

    QElapsedTimer drain;
    drain.start();
    m->stop();
    const double drainMs = msSince(drain);
    const double totalMs = msSince(queueing);

    const qint64 stored = rowCount(path);
    std::printf("  queued %d rows from %d threads in %.3f ms: %.0f rows/s (%d refused)\n", queued, kWriterThreads,
                queueMs, queued / (queueMs / 1000.0), refused.load());
    std::printf("  writer drained them %.0f ms after the last was queued (%.0f ms from the first): %.0f rows/s,"
                " %.2f ms a row\n",
                drainMs, totalMs, queued / (totalMs / 1000.0), totalMs / queued);
    std::printf("  rows in the table afterwards: %lld (expected %d)\n", static_cast<long long>(stored),
                kBigRows + queued);
    return stored == kBigRows + queued;
}

struct PageTiming {
    int page = -1;
    int count = 0;
    int firstId = 0;
    double ms = 0;
};

PageTiming timedQuery(CSqlLogManager *m, int searchType)
{
    PageTiming r;
    const auto conn = QObject::connect(m, &CSqlLogManager::getQueryLogInfoNumResult,
                                       [&r](int page, int count, int first, int) {
                                           r.page = page;
                                           r.count = count;
                                           r.firstId = first;
                                       });
    QElapsedTimer t;
    t.start();
    m->queryLogInfo(kPageRows, kStart, kStart.addSecs(qint64(kBigRows) * kSecsBetweenRows), 0, kFilteredSubType, -1,
                    searchType);
    r.ms = msSince(t);
    QObject::disconnect(conn);
    return r;
}

// Pages through the filtered rows with Next, as the log page does, and times
// the call that delivers the first, the middle and the last page.
void measurePages(CSqlLogManager *m)
{
    // The first call also opens the reader's connection; keep that out of the page figures.
    const PageTiming warmUp = timedQuery(m, CSqlLogManager::kSearchFirst);
    std::printf("  first search, opening the reader's connection: %.1f ms\n", warmUp.ms);
    std::vector<PageTiming> pages{timedQuery(m, CSqlLogManager::kSearchFirst)};
    QElapsedTimer all;
    all.start();
    while (pages.back().count > kPageRows && int(pages.size()) < CSqlLogManager::kPageSlots)
        pages.push_back(timedQuery(m, CSqlLogManager::kSearchNext));
    const double allMs = msSince(all) + pages.front().ms;

    const int filtered = (int(pages.size()) - 1) * kPageRows + pages.back().count;
    std::printf("  %d filtered rows (sub-type %d) in %zu pages of %d, spread over %d rows\n", filtered,
                kFilteredSubType, pages.size(), kPageRows, kBigRows);
    const auto show = [](const char *what, const PageTiming &p) {
        std::printf("  %-12s page %3d: %8.1f ms (count %d, first id %d)\n", what, p.page, p.ms, p.count, p.firstId);
    };
    show("first", pages.front());
    show("middle", pages[pages.size() / 2]);
    show("last", pages.back());
    std::printf("  paging from the first to the last page: %.0f ms\n", allMs);
    const PageTiming back = timedQuery(m, CSqlLogManager::kSearchPrevious);
    show("previous", back);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int diskRowsPerThread = kDiskRowsPerThread;
    int memoryRowsPerThread = kMemoryRowsPerThread;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--per-thread"))
            diskRowsPerThread = args[++i].toInt();
        else if (args[i] == QLatin1String("--memory-rows-per-thread"))
            memoryRowsPerThread = args[++i].toInt();
    }

    bool ok = true;
    QTemporaryDir diskDir;
    if (!diskDir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    ok = measureWrites("temporary folder", diskDir.path() + QStringLiteral("/db"), diskRowsPerThread) && ok;
    measurePages(CSqlLogManager::Instance());
    CSqlLogManager::Uninstance();

    if (memoryRowsPerThread > 0 && QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        QTemporaryDir memDir(QStringLiteral("/dev/shm/logdb_bench-XXXXXX"));
        if (memDir.isValid()) {
            ok = measureWrites("memory-backed folder", memDir.path() + QStringLiteral("/db"), memoryRowsPerThread)
                 && ok;
            CSqlLogManager::Uninstance();
        }
    }
    CSqlLogManager::setDatabaseFolderForTest({});
    return ok ? 0 : 1;
}
