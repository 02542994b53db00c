// The program's general worker thread: runs one plain function with one
// argument, once per start.  Pages use it for blocking jobs that must stay
// off the GUI thread; a job never touches a widget and reaches the GUI thread
// only through queued signals.
//
// A job that loops checks isStopRequested() and waits with mySleep(), which
// returns early once the owner asks the thread to stop:
//
//     int CModelManager::statusJob(void *param)
//     {
//         auto *self = static_cast<CModelManager *>(param);
//         while (!CZorvikThread::isStopRequested()) {
//             self->pollStatus();
//             CZorvikThread::mySleep(kStatusPollMs);
//         }
//         return 0;
//     }
//
// and the owner ends it with stopAndWait() before it lets go of whatever
// the job uses.
#pragma once

#include <QMutex>
#include <QThread>
#include "cwaitcondition.h"

class CZorvikThread : public QThread
{
    Q_OBJECT
public:
    using ThreadProcess = int (*)(void *userParam);

    explicit CZorvikThread(QObject *parent = nullptr);
    // Asks a running job to stop and waits for it: Qt ends the whole process
    // when a running thread is destroyed.
    ~CZorvikThread() override;

    // Kept for every later start.  Call while the thread is not running.
    void SetThreadProcess(ThreadProcess process, void *userParam);

    // Sets the stop request (QThread's interruption flag) and wakes a job
    // that waits in mySleep().  Does not wait.
    void requestStop();
    // requestStop(), then waits until the job has returned.  Returns false
    // only when the timeout passed first (the thread still runs).
    bool stopAndWait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    // Sleeps the calling thread for ms milliseconds.  On a CZorvikThread the
    // sleep ends early when a stop is requested; returns false then.
    static bool mySleep(unsigned long ms);
    // True when the calling thread is asked to stop.
    static bool isStopRequested();

protected:
    void run() override;

private:
    bool sleepFor(unsigned long ms);

    QMutex m_mutex; // guards the job and the wake-up
    CWaitCondition m_wake;
    ThreadProcess m_threadProcess = nullptr;
    void *m_userParam = nullptr;
};
