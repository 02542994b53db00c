/*
 * Runs one stored function per thread start and lets another thread stop it cooperatively. run()
 * copies the function and its argument under m_mutex, then calls it. A stop sets the interruption
 * flag and wakes m_wake, which cuts short a wait in mySleep().
 */
#include "mythread.h"
#include "threadjoin.h"
#include "debuglog.h"

#include <QDebug>
#include <QMutexLocker>

CZorvikThread::CZorvikThread(QObject *parent)
    : QThread(parent)
{
    ThreadJoin::announceEnd(this);
}

CZorvikThread::~CZorvikThread()
{
    {
        QMutexLocker lock(&m_mutex);
        m_threadProcess = nullptr;
        m_userParam = nullptr;
    }
    if (isRunning()) {
        exit(0);
        if (QThread::currentThread() != this)
            stopAndWait();
    }
    qCDebug(lcCore) << "~CZorvikThread()";
}

void CZorvikThread::SetThreadProcess(ThreadProcess process, void *userParam)
{
    QMutexLocker lock(&m_mutex);
    m_threadProcess = process;
    m_userParam = userParam;
}

void CZorvikThread::requestStop()
{
    // sleepFor() holds this mutex from its flag check until its wait begins, so the wake cannot
    // fall between the two and be lost.
    QMutexLocker lock(&m_mutex);
    requestInterruption();
    m_wake.wakeAll();
}

bool CZorvikThread::stopAndWait(QDeadlineTimer deadline)
{
    requestStop();
    if (QThread::currentThread() == this)
        return false;
    return ThreadJoin::wait(this, deadline);
}

bool CZorvikThread::mySleep(unsigned long ms)
{
    if (auto *self = qobject_cast<CZorvikThread *>(QThread::currentThread()))
        return self->sleepFor(ms);
    QThread::msleep(ms);
    return true;
}

bool CZorvikThread::isStopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

bool CZorvikThread::sleepFor(unsigned long ms)
{
    // Fixed once before the loop, so a spurious wake does not start the full time again.
    const QDeadlineTimer deadline{qint64(ms)};
    QMutexLocker lock(&m_mutex);
    // A wait can wake without cause; keep waiting until the time is up.
    while (!isInterruptionRequested()) {
        if (!m_wake.wait(&m_mutex, deadline))
            return !isInterruptionRequested();
    }
    return false;
}

void CZorvikThread::run()
{
    ThreadProcess process = nullptr;
    void *param = nullptr;
    {
        // Released before the job starts; held during it, requestStop() would block until the job
        // returned.
        QMutexLocker lock(&m_mutex);
        process = m_threadProcess;
        param = m_userParam;
    }
    if (process)
        process(param);
}
