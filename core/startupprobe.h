// Watches how long the GUI thread stays busy after the login, for the
// start-up benchmark.  Switched on only by the environment variable
// ZORVIK_STARTUP_PROBE=<file>, which the benchmark sets; an operator never
// does.
//
// A sampling thread reads the GUI thread's CPU time every 10 ms and keeps one
// queued "ping" on its way to the GUI thread, so both work and a blocked event
// loop show.  The GUI thread has settled at the first moment after which, for
// half a second, it used at most 5% of the time and answered every ping within
// 50 ms.  The probe then writes its figures to the file ("key=value" lines,
// times in milliseconds since the login) and ends the program.
#pragma once

#include <QList>
#include <QObject>
#include <QtGlobal>

class CStartupProbe
{
public:
    struct Sample
    {
        qint64 atMs;  // end of the sample, since the login
        qint64 cpuNs; // GUI-thread CPU time within the sample
        qint64 lagMs; // age of the oldest unanswered ping at the end of the sample
    };

    static constexpr qint64 kQuietWindowMs = 500;
    static constexpr double kQuietCpuShare = 0.05;
    static constexpr qint64 kQuietLagMs = 50;

    // The moment the GUI thread settled: the end of the last sample before a
    // quiet window of samples that starts with a quiet one; -1 when no complete
    // quiet window was seen.
    static qint64 settledAt(const QList<Sample> &samples, qint64 windowMs = kQuietWindowMs,
                            double cpuShare = kQuietCpuShare, qint64 maxLagMs = kQuietLagMs);

    // The start of the quiet window that ends with sample `last`, or -1 when
    // the samples up to `last` do not end with one.
    static qint64 quietSince(const QList<Sample> &samples, qsizetype last, qint64 windowMs = kQuietWindowMs,
                             double cpuShare = kQuietCpuShare, qint64 maxLagMs = kQuietLagMs);

    // Call on the GUI thread right after the login.  Nothing happens unless
    // the environment variable names a file.
    static void startFromEnvironment();
};
