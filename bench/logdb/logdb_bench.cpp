// Log database figures, each beside its target and beside a plain SQLite
// program run in the same process on the same disk (same schema and index,
// WAL, batched inserts, an indexed keyset page):
//  - rows stored per second on disk: rows written by writeLog from four
//    threads until stop() returns, every row checked in the table afterwards;
//  - how long a row written at a steady rate takes to be in the file;
//  - the time of one queryLogInfo call delivering the first, the middle and
//    the last page of 128 filtered rows out of 1,000,000.
// Every figure is measured --runs times (3 by default) and printed as
// min / median / max.
//
// Run: build/bin/logdb_bench [--runs N] [--rows N] [--dir FOLDER]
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

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBigRows = 1'000'000;
constexpr int kWriterThreads = 4;
constexpr int kDefaultRows = 400'000;
constexpr int kPageRows = 128;
// One row in kFilterEvery carries the filtered sub-type, so the filtered rows
// are spread over the whole file: about 20 pages of 128.
constexpr int kFilterEvery = 400;
constexpr int kFilteredSubType = 26;
constexpr int kOtherSubTypes = 25;
constexpr int kSecsBetweenRows = 3;
constexpr int kOpenWaitMs = 60'000;
constexpr int kBaselineBatch = 10'000;
// The steady-rate check: rows per second and for how long.
constexpr int kSteadyRate = 100'000;
constexpr int kSteadyMs = 1000;

constexpr double kTargetRowsPerSec = 100'000;
constexpr double kTargetPageMs = 10;
constexpr double kTargetLatencyMs = 100;

const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0, 0));
const QString kPlain = QStringLiteral("bench_plain");

const char *const kCreateOperate =
    "create table operateLogInfo(id INTEGER primary key AUTOINCREMENT,time DateTime,DeviceID int,"
    "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
const char *const kIndexOperate =
    "CREATE INDEX IF NOT EXISTS operateLogInfo_type ON operateLogInfo(LogType,SubLogType,id)";

Kestrin_LogInfo makeRow(int subType, int dev, int channel)
{
    Kestrin_LogInfo log;
    std::memset(&log, 0, sizeof log);
    const QDateTime t = QDateTime::currentDateTime();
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

// Processor time of the whole process, all threads: on a busy machine the
// rows per processor second say what the code costs, whatever the load.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Every figure of every run, by name, in the order first seen.
struct Figures {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> values;
    std::map<std::string, std::string> targets;

    void add(const std::string &name, double value, const std::string &target = {})
    {
        if (!values.count(name))
            order.push_back(name);
        values[name].push_back(value);
        if (!target.empty())
            targets[name] = target;
    }
    static std::string minMedMax(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        char text[96];
        std::snprintf(text, sizeof text, "%10.2f / %10.2f / %10.2f", v.front(), v[v.size() / 2], v.back());
        return text;
    }
};

// A plain connection of the benchmark's own.
class Plain
{
public:
    explicit Plain(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kPlain);
        db.setDatabaseName(path);
        m_ok = db.open();
        if (!m_ok)
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    }
    ~Plain()
    {
        QSqlDatabase::database(kPlain, false).close();
        QSqlDatabase::removeDatabase(kPlain);
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(kPlain, false); }
    bool exec(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }
    bool prepareSchema()
    {
        return exec(QStringLiteral("PRAGMA journal_mode=WAL")) && exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
               && exec(QString::fromLatin1(kCreateOperate)) && exec(QString::fromLatin1(kIndexOperate));
    }
    qint64 count()
    {
        QSqlQuery q(QStringLiteral("select count(*) from operateLogInfo"), db());
        return q.next() ? q.value(0).toLongLong() : -1;
    }

private:
    bool m_ok = false;
};

// Plain SQLite: rows inserted in transactions of kBaselineBatch with one
// prepared statement, the same values the writer binds.
double plainInsertRate(const QString &folder, int rows, double &perCpuSecond)
{
    QDir().mkpath(folder);
    Plain plain(folder + QStringLiteral("/plain.db"));
    if (!plain.ok() || !plain.prepareSchema())
        return 0;
    QSqlQuery q(plain.db());
    q.prepare(QStringLiteral("INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType,"
                             "DeviceName,Info,Status) VALUES (?,?,?,?,?,?,?,?)"));
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000"));
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rows;) {
        plain.db().transaction();
        for (int end = std::min(rows, i + kBaselineBatch); i < end; ++i) {
            q.bindValue(0, time);
            q.bindValue(1, i % 4);
            q.bindValue(2, i);
            q.bindValue(3, 0);
            q.bindValue(4, 5);
            q.bindValue(5, QStringLiteral("admin"));
            q.bindValue(6, QStringLiteral("Device Playback"));
            q.bindValue(7, 0);
            q.exec();
        }
        plain.db().commit();
    }
    const double secs = msSince(t) / 1000.0;
    perCpuSecond = rows / (cpuSeconds() - cpu0);
    if (plain.count() != rows)
        std::fprintf(stderr, "plain insert stored %lld of %d rows\n", static_cast<long long>(plain.count()), rows);
    return rows / secs;
}

CSqlLogManager *openManager(const QString &folder)
{
    CSqlLogManager::setDatabaseFolderForTest(folder);
    CSqlLogManager *m = CSqlLogManager::Instance();
    QElapsedTimer t;
    t.start();
    while (!m->isDatabaseOpen() && t.elapsed() < kOpenWaitMs)
        QThread::msleep(1);
    return m->isDatabaseOpen() ? m : nullptr;
}

// writeLog from four threads until stop() has stored every row.
double managerInsertRate(const QString &folder, int rows, bool &allStored, double &perCpuSecond)
{
    CSqlLogManager *m = openManager(folder);
    allStored = false;
    if (!m)
        return 0;
    const QString path = m->databasePath();
    const int perThread = rows / kWriterThreads;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> refused{0};
    std::vector<std::unique_ptr<QThread>> writers;
    for (int w = 0; w < kWriterThreads; ++w) {
        writers.emplace_back(QThread::create([m, w, perThread, &ready, &go, &refused] {
            Kestrin_LogInfo row = makeRow(5, w, 0);
            ++ready;
            while (!go.load())
                QThread::yieldCurrentThread();
            for (int i = 0; i < perThread; ++i) {
                row.nChannel = i;
                if (m->writeLog(row) != 1)
                    ++refused;
            }
        }));
        writers.back()->start();
    }
    while (ready.load() < kWriterThreads)
        QThread::yieldCurrentThread();
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    go = true;
    for (auto &w : writers)
        w->wait();
    m->stop();
    const double secs = msSince(t) / 1000.0;
    perCpuSecond = perThread * kWriterThreads / (cpuSeconds() - cpu0);
    CSqlLogManager::Uninstance();

    Plain check(path);
    const qint64 stored = check.count();
    allStored = refused.load() == 0 && stored == qint64(perThread) * kWriterThreads;
    if (!allStored)
        std::fprintf(stderr, "  stored %lld of %d rows (%d refused)\n", static_cast<long long>(stored),
                     perThread * kWriterThreads, refused.load());
    return perThread * kWriterThreads / secs;
}

// Rows written at kSteadyRate from one thread; a second connection watches
// the table and notes when each row is there.  Answers the largest and the
// 99th-percentile time from writeLog's return to the row being in the file.
void steadyLatency(const QString &folder, double &maxMs, double &p99Ms)
{
    maxMs = p99Ms = -1;
    CSqlLogManager *m = openManager(folder);
    if (!m)
        return;
    const QString path = m->databasePath();
    const int rows = int(qint64(kSteadyRate) * kSteadyMs / 1000);
    std::vector<qint64> writtenAt(rows, 0), seenAt(rows, 0);
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> watcher(QThread::create([&] {
        const QString name = QStringLiteral("bench_watch");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select max(id) from operateLogInfo"));
            int seen = 0;
            while (seen < rows) {
                q.exec();
                const int top = q.next() ? q.value(0).toInt() : 0;
                q.finish();
                const qint64 now = clock.nsecsElapsed();
                for (; seen < std::min(top, rows); ++seen)
                    seenAt[seen] = now;
                if (done.load() && clock.nsecsElapsed() > writtenAt[rows - 1] + qint64(5e9))
                    break;
                QThread::usleep(200);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }));
    watcher->start();
    const Kestrin_LogInfo row = makeRow(5, 1, 1);
    const qint64 start = clock.nsecsElapsed();
    for (int i = 0; i < rows; ++i) {
        // The i-th row is due at start + i / rate.
        const qint64 due = start + qint64(i) * 1'000'000'000LL / kSteadyRate;
        while (clock.nsecsElapsed() < due)
            ;
        m->writeLog(row);
        writtenAt[i] = clock.nsecsElapsed();
    }
    done = true;
    watcher->wait();
    m->stop();
    CSqlLogManager::Uninstance();
    std::vector<double> lat;
    lat.reserve(rows);
    for (int i = 0; i < rows; ++i)
        lat.push_back(seenAt[i] ? double(seenAt[i] - writtenAt[i]) / 1e6 : 1e9);
    std::sort(lat.begin(), lat.end());
    maxMs = lat.back();
    p99Ms = lat[size_t(lat.size() * 0.99)];
}

// The 1,000,000-row file of the page figures, filled in one transaction.
bool fillBigFile(const QString &path)
{
    Plain plain(path);
    if (!plain.ok() || !plain.prepareSchema())
        return false;
    // The index is made after the rows, as on an old file the writer opens.
    plain.exec(QStringLiteral("DROP INDEX operateLogInfo_type"));
    plain.db().transaction();
    QSqlQuery q(plain.db());
    q.prepare(QStringLiteral("INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType,"
                             "DeviceName,Info,Status) VALUES (?,?,?,?,?,?,?,?)"));
    // The driver stores a local date-time as this text; stepping a UTC clock
    // makes the same text without a time-zone lookup per row.
    const QDateTime start(kStart.date(), kStart.time(), Qt::UTC);
    const QString timeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    for (int i = 0; i < kBigRows; ++i) {
        const int subType = i % kFilterEvery == kFilterEvery / 2 ? kFilteredSubType : 1 + i % kOtherSubTypes;
        q.bindValue(0, start.addSecs(qint64(i) * kSecsBetweenRows).toString(timeFormat));
        q.bindValue(1, 1 + i % 64);
        q.bindValue(2, i % 32);
        q.bindValue(3, 0);
        q.bindValue(4, subType);
        q.bindValue(5, QStringLiteral("admin"));
        q.bindValue(6, QStringLiteral("Device Playback"));
        q.bindValue(7, 0);
        if (!q.exec()) {
            std::fprintf(stderr, "fill failed: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return plain.db().commit();
}

struct PageTiming {
    int count = 0;
    int firstId = 0;
    int lastId = 0;
    double ms = 0;
};

PageTiming timedQuery(CSqlLogManager *m, int searchType)
{
    PageTiming r;
    const auto conn = QObject::connect(m, &CSqlLogManager::getQueryLogInfoNumResult,
                                       [&r](int, int count, int first, int last) {
                                           r.count = count;
                                           r.firstId = first;
                                           r.lastId = last;
                                       });
    QElapsedTimer t;
    t.start();
    m->queryLogInfo(kPageRows, kStart, kStart.addSecs(qint64(kBigRows) * kSecsBetweenRows), 0, kFilteredSubType, -1,
                    searchType);
    r.ms = msSince(t);
    QObject::disconnect(conn);
    return r;
}

// Pages through the filtered rows with Next, as the log page does (the
// first kPagesWalked pages); the first, middle and last page calls.
constexpr int kPagesWalked = 128;
bool managerPages(const QString &folder, double &first, double &middle, double &last, std::vector<int> &lastIds)
{
    CSqlLogManager *m = openManager(folder);
    if (!m)
        return false;
    timedQuery(m, CSqlLogManager::kSearchFirst); // opens the reader's connection
    std::vector<PageTiming> pages{timedQuery(m, CSqlLogManager::kSearchFirst)};
    while (pages.back().count > kPageRows && int(pages.size()) < kPagesWalked)
        pages.push_back(timedQuery(m, CSqlLogManager::kSearchNext));
    CSqlLogManager::Uninstance();
    first = pages.front().ms;
    middle = pages[pages.size() / 2].ms;
    last = pages.back().ms;
    lastIds.clear();
    for (const PageTiming &p : pages)
        lastIds.push_back(p.lastId);
    return true;
}

// Plain SQLite: the same pages by an indexed keyset query.
void plainPages(const QString &path, double &first, double &middle, double &last, const std::vector<int> &lastIds)
{
    Plain plain(path);
    QSqlQuery q(plain.db());
    q.prepare(QStringLiteral("select * from operateLogInfo where LogType = ? and SubLogType = ? and id > ? "
                             "order by id limit ?"));
    const auto page = [&](int after) {
        QElapsedTimer t;
        t.start();
        q.bindValue(0, 0);
        q.bindValue(1, kFilteredSubType);
        q.bindValue(2, after);
        q.bindValue(3, kPageRows + 1);
        q.exec();
        int n = 0;
        while (q.next()) {
            q.value(0);
            ++n;
        }
        q.finish();
        return msSince(t);
    };
    page(0); // warm
    const size_t n = lastIds.size();
    first = page(0);
    middle = page(n / 2 > 0 ? lastIds[n / 2 - 1] : 0);
    last = page(n > 1 ? lastIds[n - 2] : 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    int rows = kDefaultRows;
    QString base = QDir::tempPath();
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--rows"))
            rows = std::max(kWriterThreads, args[++i].toInt());
        else if (args[i] == QLatin1String("--dir"))
            base = args[++i];
    }
    QTemporaryDir dir(base + QStringLiteral("/logdb_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder under %s\n", qPrintable(base));
        return 1;
    }
    std::printf("log database, files under %s, %d run(s)\n", qPrintable(dir.path()), runs);

    Figures f;
    bool ok = true;
    bool everyRowStored = true;
    const QString bigFolder = dir.path() + QStringLiteral("/big");
    QDir().mkpath(bigFolder);
    const QString bigPath = bigFolder + QStringLiteral("/logs.db");
    {
        QElapsedTimer t;
        t.start();
        if (!fillBigFile(bigPath))
            return 1;
        std::printf("  built %d rows for the page figures: %.0f ms\n", kBigRows, msSince(t));
        // The writer makes its index on the old file when it first opens it.
        t.restart();
        if (!openManager(bigFolder))
            return 1;
        CSqlLogManager::Uninstance();
        std::printf("  first open of that file, indexing it: %.0f ms\n", msSince(t));
    }

    for (int run = 0; run < runs; ++run) {
        const QString runDir = dir.path() + QStringLiteral("/run%1").arg(run);
        double plainPerCpu = 0, perCpu = 0;
        const double plainRate = plainInsertRate(runDir + QStringLiteral("/plain"), rows, plainPerCpu);
        bool allStored = false;
        const double rate = managerInsertRate(runDir + QStringLiteral("/writer"), rows, allStored, perCpu);
        everyRowStored = everyRowStored && allStored;
        f.add("rows stored per second (writer)", rate, ">= 100000 and >= plain / 2");
        f.add("rows stored per second (plain SQLite)", plainRate);
        f.add("writer / plain", rate / plainRate, ">= 0.5");
        f.add("rows per processor second (writer, all threads)", perCpu);
        f.add("rows per processor second (plain SQLite)", plainPerCpu);

        double maxMs = 0, p99Ms = 0;
        steadyLatency(runDir + QStringLiteral("/steady"), maxMs, p99Ms);
        f.add("row in the file after writeLog at 100000/s, max ms", maxMs, "< 100");
        f.add("row in the file after writeLog at 100000/s, p99 ms", p99Ms, "< 100");
        ok = ok && maxMs >= 0 && maxMs < kTargetLatencyMs;
        ok = ok && rate >= kTargetRowsPerSec && rate >= plainRate / 2;

        double first = 0, middle = 0, last = 0;
        std::vector<int> lastIds;
        if (!managerPages(bigFolder, first, middle, last, lastIds))
            return 1;
        double pFirst = 0, pMiddle = 0, pLast = 0;
        plainPages(bigPath, pFirst, pMiddle, pLast, lastIds);
        f.add("filtered page of 1000000, first, ms", first, "< 10");
        f.add("filtered page of 1000000, middle, ms", middle, "< 10");
        f.add("filtered page of 1000000, last, ms", last, "< 10");
        f.add("plain keyset page, first, ms", pFirst);
        f.add("plain keyset page, middle, ms", pMiddle);
        f.add("plain keyset page, last, ms", pLast);
        ok = ok && first < kTargetPageMs && middle < kTargetPageMs && last < kTargetPageMs;
        if (run == 0)
            std::printf("  %zu filtered pages of %d rows\n", lastIds.size(), kPageRows);
    }
    CSqlLogManager::setDatabaseFolderForTest({});

    std::printf("\n%-56s %-38s %s\n", "figure", "min / median / max", "target");
    for (const std::string &name : f.order)
        std::printf("%-56s %-38s %s\n", name.c_str(), Figures::minMedMax(f.values[name]).c_str(),
                    f.targets.count(name) ? f.targets[name].c_str() : "");
    std::printf("\nrows counted in the table after stop(): %s; targets %s\n",
                everyRowStored ? "every row written" : "ROWS MISSING", ok ? "met" : "NOT met");
    return ok && everyRowStored ? 0 : 1;
}
