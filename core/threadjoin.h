// Joining a QThread so that the thread sanitizer sees the join.
//
// Qt starts its threads detached and reports their end through its own
// wait condition inside QtCore, which an instrumented build cannot see: to
// the sanitizer, whatever a thread wrote in run() and the owner reads after
// QThread::wait() looks unordered.  A thread class calls
// ThreadJoin::announceEnd(this) once (in its constructor); its owners wait
// with ThreadJoin::wait(thread, deadline) instead of thread->wait(deadline).
// Outside a thread-sanitizer build both are plain QThread calls.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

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

} // namespace ThreadJoin
