// Client log export figures beside their targets:
//  - the time to write every row of a 1,000,000-row selection to CSV;
//  - how much the peak resident memory grows while it does (< 64 MB): rows
//    are written as they come, never collected;
//  - the longest stall of the GUI thread's event loop meanwhile (< 50 ms),
//    seen by a 5 ms timer on that thread, beside the same timer's longest
//    stall with nothing running (what a loaded machine itself costs).
//
// Run: build/bin/logexport_bench [--rows N] [--dir FOLDER]
#include "core/csqllogmanager.h"
#include "logs/clientlogexport.h"
#include "../common/procmemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Fills a fresh SQLite file with one row per second, points the log manager at its folder and
// exports the whole time range. The order matters: the file is complete before the manager is
// asked for, and the manager is stopped before the temporary folder goes. The event loop runs
// twice, idle first and then with the export, and one timer callback serves both runs through the
// shared longestStallMs and sinceTick. The finished signal hands back the result and ends the
// second run.
constexpr int kDefaultRows = 1'000'000;
constexpr int kTickMs = 5;
constexpr int kOpenWaitMs = 60'000;
constexpr double kTargetStallMs = 50;
constexpr double kTargetPeakGrowthMb = 64;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0, 0));
constexpr int kSecsBetweenRows = 1;

bool fill(const QString &path, int rows)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // SQLite cannot switch to WAL inside a transaction, so this comes before db.transaction().
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("create table operateLogInfo(id INTEGER primary key AUTOINCREMENT,time DateTime,"
                              "DeviceID int,ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),"
                              "Info varchar(256),Status int)"));
        // One transaction spans every insert; otherwise SQLite would commit each row by itself,
        // which is far slower.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType,"
                                 "DeviceName,Info,Status) VALUES (?,?,?,?,?,?,?,?)"));
        // UTC has no daylight-saving jumps, so the time text advances evenly: row 0 is
        // 2024-01-01T00:00:00.000 and row 999,999 is 2024-01-12T13:46:39.000.
        const QDateTime start(kStart.date(), kStart.time(), Qt::UTC);
        const QString timeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
        ok = true;
        for (int i = 0; i < rows && ok; ++i) {
            q.bindValue(0, start.addSecs(qint64(i) * kSecsBetweenRows).toString(timeFormat));
            q.bindValue(1, 0);
            q.bindValue(2, i % 32);
            q.bindValue(3, 0);
            q.bindValue(4, 1 + i % 20);
            q.bindValue(5, QStringLiteral("admin"));
            q.bindValue(6, QStringLiteral("Device Playback \"%1\"").arg(i));
            q.bindValue(7, 0);
            ok = q.exec();
            if (!ok)
                std::fprintf(stderr, "fill failed: %s\n", qPrintable(q.lastError().text()));
        }
        // The commit stands first in the condition so that it runs, and ends the transaction, even
        // after a failed insert.
        ok = db.commit() && ok;
        db.close();
    }
    // The query and the handle went out of scope with the block above; Qt wants neither left when
    // a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QApplication is constructed, which picks the platform plugin; a value
    // already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int rows = kDefaultRows;
    QString base = QDir::tempPath();
    const QStringList args = app.arguments();
    // A value must follow the option, so a trailing "--rows" is ignored; text that is not a number
    // becomes 0 and is raised to 1 row.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--dir"))
            base = args[++i];
    }
    QTemporaryDir dir(base + QStringLiteral("/logexport_bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    std::printf("client log export of %d rows, files under %s\n", rows, qPrintable(dir.path()));
    QElapsedTimer t;
    t.start();
    if (!fill(dir.path() + QStringLiteral("/logs.db"), rows))
        return 1;
    std::printf("  built the log: %.0f ms\n", double(t.elapsed()));

    CSqlLogManager::setDatabaseFolderForTest(dir.path());
    CSqlLogManager *logs = CSqlLogManager::Instance();
    t.restart();
    while (!logs->isDatabaseOpen() && t.elapsed() < kOpenWaitMs)
        QThread::msleep(1);
    if (!logs->isDatabaseOpen())
        return 1;

    CClientLogExport exporter;
    CClientLogExport::Query query;
    query.begin = kStart;
    query.end = kStart.addSecs(qint64(rows) * kSecsBetweenRows);
    const QString path = dir.path() + QStringLiteral("/Client_Operation_Log.csv");

    double longestStallMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // A tick is due every 5 ms, so only the excess counts: a gap of 17 ms is a stall of 12 ms.
        // An early tick gives a negative figure, which the maximum drops.
        longestStallMs = std::max(longestStallMs, double(sinceTick.nsecsElapsed()) / 1e6 - kTickMs);
        sinceTick.restart();
    });
    qint64 written = 0;
    bool ok = false;
    QObject::connect(&exporter, &CClientLogExport::finished, [&](bool done, qint64 n, const QString &error) {
        ok = done;
        written = n;
        if (!done)
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        app.quit();
    });

    // The same timer with nothing else to do first: what the machine itself
    // costs the GUI thread, the baseline of the stall figure.
    constexpr int kBaselineMs = 2000;
    sinceTick.start();
    ticker.start();
    QTimer::singleShot(kBaselineMs, &app, [&app] { app.quit(); });
    app.exec();
    ticker.stop();
    const double baselineStallMs = longestStallMs;
    longestStallMs = 0;

    // The growth is VmHWM, the peak, less the VmRSS read next, so the peak has to start afresh
    // here; building the log would otherwise count towards it.
    ProcMemory::resetPeak();
    const long rssBeforeKb = ProcMemory::statusKb("VmRSS:");
    t.restart();
    // Clock and timer start before the export does, so time spent inside start() itself counts
    // towards the first gap.
    sinceTick.start();
    ticker.start();
    if (!exporter.start(path, query, QStringLiteral("admin"))) {
        std::fprintf(stderr, "cannot start: %s\n", qPrintable(exporter.errorString()));
        return 1;
    }
    app.exec();
    const double ms = double(t.elapsed());
    ticker.stop();
    const long peakKb = ProcMemory::statusKb("VmHWM:");
    const double growthMb = double(peakKb - rssBeforeKb) / 1024.0;

    std::printf("  rows written:                    %lld of %d%s\n", static_cast<long long>(written), rows,
                ok && written == rows ? "" : "  (INCOMPLETE)");
    std::printf("  file size:                       %.1f MB\n", double(QFileInfo(path).size()) / 1048576.0);
    std::printf("  export time:                     %.0f ms (%.0f rows/s)\n", ms, rows / (ms / 1000.0));
    std::printf("  peak resident memory growth:     %.1f MB   target < %.0f\n", growthMb, kTargetPeakGrowthMb);
    std::printf("  longest GUI-thread stall:        %.1f ms   target < %.0f (idle baseline %.1f ms)\n",
                longestStallMs, kTargetStallMs, baselineStallMs);
    logs->stop();
    CSqlLogManager::Uninstance();
    CSqlLogManager::setDatabaseFolderForTest({});
    // The exit code tells only whether the export succeeded with every row; a missed memory or
    // stall target shows in the printed figures alone.
    return ok && written == rows ? 0 : 1;
}
