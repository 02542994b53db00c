// Joining a QThread so that the thread sanitizer sees the join.
//
// Qt starts its threads detached and reports their end through its own
// wait condition inside QtCore, which an instrumented build cannot see: to
// the sanitizer, whatever a thread wrote in run() and the owner reads after
// QThread::wait() looks unordered.  A thread class calls
// ThreadJoin::announceEnd(this) once (in its constructor); its owners wait
// with ThreadJoin::wait(thread, deadline) instead of thread->wait(deadline).
// A QThreadPool's jobs are the same: started with ThreadJoin::start(pool,
// job), waited for with ThreadJoin::wait(pool, deadline) instead of
// pool->waitForDone().
// Outside a thread-sanitizer build both are plain QThread calls.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <climits>
#include <optional>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define ZORVIK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORVIK_TSAN 1
#endif
#endif

#ifdef ZORVIK_TSAN
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace ThreadJoin {

// `finished` is emitted on the ending thread itself after run() returned;
// a direct connection there publishes everything run() wrote.
inline void announceEnd(QThread *thread)
{
#ifdef ZORVIK_TSAN
    QObject::connect(thread, &QThread::finished, thread, [thread] { __tsan_release(thread); },
                     Qt::DirectConnection);
#else
    Q_UNUSED(thread);
#endif
}

inline bool wait(QThread *thread, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    const bool ended = thread->wait(deadline);
#ifdef ZORVIK_TSAN
    if (ended)
        __tsan_acquire(thread);
#endif
    return ended;
}

// The pool hands the job to one of its threads under its own lock, which
// the sanitizer cannot see either: the job takes over what the starting
// thread wrote before start(), and publishes what it wrote itself as its last
// step, before the pool counts it done.
template <typename Job>
class PoolJob final : public QRunnable
{
public:
    PoolJob(QThreadPool *pool, Job job) : m_pool(pool), m_job(std::move(job)) {}
    void run() override
    {
#ifdef ZORVIK_TSAN
        __tsan_acquire(this);
#endif
        (*m_job)();
        m_job.reset(); // what it holds goes before the pool counts it done
#ifdef ZORVIK_TSAN
        __tsan_release(m_pool);
#endif
    }

private:
    QThreadPool *m_pool;
    std::optional<Job> m_job;
};

template <typename Job>
void start(QThreadPool *pool, Job job)
{
    auto *runnable = new PoolJob<Job>(pool, std::move(job));
#ifdef ZORVIK_TSAN
    __tsan_release(runnable);
#endif
    pool->start(runnable);
}

// True when every job has returned before the deadline.
inline bool wait(QThreadPool *pool, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    const qint64 left = deadline.remainingTime();
    const bool done = pool->waitForDone(left < 0 ? -1 : int(qMin<qint64>(left, INT_MAX)));
#ifdef ZORVIK_TSAN
    if (done)
        __tsan_acquire(pool);
#endif
    return done;
}

} // namespace ThreadJoin
