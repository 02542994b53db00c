// A wait condition for QMutex that the thread sanitizer can see through.
//
// QWaitCondition releases and re-takes the mutex inside QtCore, out of
// sight of an instrumented build: the sanitizer then believes the waiting
// thread still holds the mutex, reports the next lock as a double lock and
// every access guarded by it as a race.  This class keeps QWaitCondition's
// calls (wait with a QDeadlineTimer or milliseconds, wakeOne, wakeAll) but
// waits with std::condition_variable_any, which unlocks and relocks the
// QMutex through its inline, annotated lock() and unlock().
#pragma once

#include <QDeadlineTimer>
#include <QMutex>

#include <chrono>
#include <climits>
#include <condition_variable>

class CWaitCondition
{
public:
    CWaitCondition() = default;
    CWaitCondition(const CWaitCondition &) = delete;
    CWaitCondition &operator=(const CWaitCondition &) = delete;

    // The caller holds `mutex`.  Returns false when the deadline passed
    // without a wake (a spurious wake-up counts as a wake, as with
    // QWaitCondition: callers re-check their condition).
    bool wait(QMutex *mutex, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
    {
        if (deadline.isForever()) {
            m_cv.wait(*mutex);
            return true;
        }
        const qint64 ns = deadline.remainingTimeNSecs();
        if (ns <= 0)
            return false;
        return m_cv.wait_for(*mutex, std::chrono::nanoseconds(ns)) == std::cv_status::no_timeout;
    }

    bool wait(QMutex *mutex, unsigned long ms)
    {
        if (ms == ULONG_MAX)
            return wait(mutex);
        return wait(mutex, QDeadlineTimer(qint64(ms)));
    }

    void wakeOne() { m_cv.notify_one(); }
    void wakeAll() { m_cv.notify_all(); }

private:
    std::condition_variable_any m_cv;
};
