/*
 * Measures how long the GUI thread stays busy by sampling it from a second thread until a quiet
 * window is found or a minute has passed. Each round of the sampling loop appends one sample and
 * asks quietSince() about the newest. The result and the totals then go to a file, and the
 * application is told to exit. The two threads meet in one atomic ping time, which the sampler
 * sets and the GUI thread resets to -1.
 */
#include "startupprobe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <atomic>
#include <pthread.h>
#include <time.h>

// Walks back from `last`, adding up CPU time, until the samples span windowMs. It gives up as soon
// as the sum passes the budget or one lag is too long, and also answers -1 when the samples run
// out before the window is full.
qint64 CStartupProbe::quietSince(const QList<Sample> &samples, qsizetype last, qint64 windowMs, double cpuShare,
                                 qint64 maxLagMs)
{
    if (last < 0 || last >= samples.size())
        return -1;
    // 500 ms at a share of 0.05 allow 25 ms (25,000,000 ns) for the window as a whole, so a short
    // burst inside it is tolerated.
    const qint64 cpuBudgetNs = qint64(double(windowMs) * 1e6 * cpuShare);
    qint64 cpuNs = 0;
    for (qsizetype first = last; first >= 0; --first) {
        const Sample &s = samples.at(first);
        cpuNs += s.cpuNs;
        if (cpuNs > cpuBudgetNs || s.lagMs > maxLagMs)
            return -1;
        const qint64 start = first == 0 ? 0 : samples.at(first - 1).atMs;
        if (samples.at(last).atMs - start >= windowMs) {
            // The window starts with a quiet sample, not inside the busy stretch.
            const bool busy = double(s.cpuNs) > double(s.atMs - start) * 1e6 * cpuShare;
            return busy ? -1 : start;
        }
    }
    return -1;
}

// Tries the samples in order as the end of a window, so the earliest quiet window wins. run() gets
// the same answer live by testing each new sample.
qint64 CStartupProbe::settledAt(const QList<Sample> &samples, qint64 windowMs, double cpuShare, qint64 maxLagMs)
{
    for (qsizetype last = 0; last < samples.size(); ++last) {
        const qint64 since = quietSince(samples, last, windowMs, cpuShare, maxLagMs);
        if (since >= 0)
            return since;
    }
    return -1;
}

namespace {
constexpr int kSampleMs = 10;
constexpr qint64 kGiveUpMs = 60000;

// Runs beside the GUI thread; the GUI thread answers its pings.
class ProbeThread : public QThread
{
public:
    ProbeThread(QString path, clockid_t guiClock) : m_path(std::move(path)), m_guiClock(guiClock)
    {
        // Time zero is the construction, not the start of run(), so the delay until the thread
        // runs is counted too.
        m_clock.start();
        m_receiver.moveToThread(QCoreApplication::instance()->thread());
    }

    void run() override
    {
        QList<CStartupProbe::Sample> samples;
        qint64 lastCpu = guiCpuNs();
        qint64 settled = -1;
        while (m_clock.elapsed() < kGiveUpMs) {
            QThread::msleep(kSampleMs);
            const qint64 now = m_clock.elapsed();
            const qint64 cpu = guiCpuNs();
            qint64 lag = 0;
            const qint64 sent = m_pingSentAt.load();
            if (sent >= 0) {
                // Only one ping is under way at a time and its age grows until it is answered:
                // sent at 100 and still open at 160, it gives a lag of 60, which rules out any
                // window holding this sample under the 50 ms limit.
                lag = now - sent;
            } else {
                // Set before the ping is posted: the other way round, a quick answer's -1 could be
                // overwritten and the ping would seem unanswered for good.
                m_pingSentAt = now;
                QMetaObject::invokeMethod(
                    &m_receiver, [this] { m_pingSentAt = -1; }, Qt::QueuedConnection);
            }
            samples.append({now, cpu - lastCpu, lag});
            lastCpu = cpu;
            settled = CStartupProbe::quietSince(samples, samples.size() - 1);
            if (settled >= 0)
                break;
        }
        write(samples, settled);
        // Queued, so that exit() is called from within the GUI thread's event loop; before that
        // loop runs it would end nothing.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                  Qt::QueuedConnection);
    }

private:
    qint64 guiCpuNs() const
    {
        timespec ts{};
        if (clock_gettime(m_guiClock, &ts) != 0)
            return 0;
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    void write(const QList<CStartupProbe::Sample> &samples, qint64 settled) const
    {
        qint64 cpuNs = 0;
        qint64 longestLag = 0;
        for (const CStartupProbe::Sample &s : samples) {
            // The totals cover only the time before the quiet window; with settled at -1 they
            // cover all samples.
            if (settled >= 0 && s.atMs > settled)
                break;
            cpuNs += s.cpuNs;
            longestLag = qMax(longestLag, s.lagMs);
        }
        QByteArray text;
        text += "settled_ms=" + QByteArray::number(settled) + '\n';
        text += "gui_cpu_ms=" + QByteArray::number(double(cpuNs) / 1e6, 'f', 1) + '\n';
        text += "longest_lag_ms=" + QByteArray::number(longestLag) + '\n';
        text += "samples=" + QByteArray::number(samples.size()) + '\n';
        // The path gets its content only at commit(), so a reader waiting for the file never finds
        // it half written.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(text);
        file.commit();
    }

    QString m_path;
    clockid_t m_guiClock;
    QElapsedTimer m_clock;
    QObject m_receiver;
    std::atomic<qint64> m_pingSentAt{-1};
};
} // namespace

void CStartupProbe::startFromEnvironment()
{
    const QString path = qEnvironmentVariable("ZORVIK_STARTUP_PROBE");
    if (path.isEmpty())
        return;
    clockid_t guiClock;
    // The clock belongs to the calling thread, which is why this has to run on the GUI thread.
    if (pthread_getcpuclockid(pthread_self(), &guiClock) != 0)
        return;
    // Lives until the process ends: the program exits through it.
    auto *probe = new ProbeThread(path, guiClock);
    probe->start();
}
