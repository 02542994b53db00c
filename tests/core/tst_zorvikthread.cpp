#include "testregistry.h"

#include "core/mythread.h"
#include "core/threadjoin.h"

#include <QSemaphore>
#include <QTest>
#include <atomic>

namespace tst_zorvikthread_cpp {

namespace {
struct JobState
{
    std::atomic<int> runs{0};
    std::atomic<bool> sawStop{false};
    std::atomic<int> sleepsCompleted{0};
    QSemaphore started;
    Qt::HANDLE threadId = nullptr;
};

int countOnce(void *param)
{
    auto *state = static_cast<JobState *>(param);
    state->threadId = QThread::currentThreadId();
    ++state->runs;
    return 0;
}

// The loop every periodic job of the program has: work, then a long wait,
// until the owner asks it to stop.
int pollUntilStopped(void *param)
{
    auto *state = static_cast<JobState *>(param);
    ++state->runs;
    state->started.release();
    while (!CZorvikThread::isStopRequested()) {
        if (CZorvikThread::mySleep(600'000))
            ++state->sleepsCompleted;
    }
    state->sawStop = true;
    return 0;
}

int sleepShortly(void *param)
{
    auto *state = static_cast<JobState *>(param);
    if (CZorvikThread::mySleep(5))
        ++state->sleepsCompleted;
    return 0;
}
} // namespace

class tst_CZorvikThread : public QObject
{
    Q_OBJECT

private slots:
    void runsTheJobOnceOnItsOwnThread()
    {
        JobState state;
        CZorvikThread thread;
        thread.SetThreadProcess(&countOnce, &state);
        thread.start();
        QVERIFY(ThreadJoin::wait(&thread, QDeadlineTimer(5000)));
        QCOMPARE(state.runs.load(), 1);
        QVERIFY(state.threadId != QThread::currentThreadId());
    }

    void noJobJustEnds()
    {
        CZorvikThread thread;
        thread.start();
        QVERIFY(ThreadJoin::wait(&thread, QDeadlineTimer(5000)));
    }

    void startsAgainWithTheKeptJob()
    {
        JobState state;
        CZorvikThread thread;
        thread.SetThreadProcess(&countOnce, &state);
        for (int i = 1; i <= 3; ++i) {
            thread.start();
            QVERIFY(ThreadJoin::wait(&thread, QDeadlineTimer(5000)));
            QCOMPARE(state.runs.load(), i);
        }
    }

    void stopWakesALongSleep()
    {
        JobState state;
        CZorvikThread thread;
        thread.SetThreadProcess(&pollUntilStopped, &state);
        thread.start();
        QVERIFY(state.started.tryAcquire(1, 5000));
        // A ten-minute sleep: only the wake-up can end it within the test.
        QVERIFY(thread.stopAndWait(QDeadlineTimer(60'000)));
        QVERIFY(state.sawStop);
        QCOMPARE(state.sleepsCompleted.load(), 0);
    }

    void aStoppedThreadRunsNormallyWhenStartedAgain()
    {
        JobState state;
        CZorvikThread thread;
        thread.SetThreadProcess(&pollUntilStopped, &state);
        thread.start();
        QVERIFY(state.started.tryAcquire(1, 5000));
        QVERIFY(thread.stopAndWait());

        // The stop request of the last run must not cut the next one short.
        thread.SetThreadProcess(&sleepShortly, &state);
        thread.start();
        QVERIFY(ThreadJoin::wait(&thread, QDeadlineTimer(5000)));
        QCOMPARE(state.sleepsCompleted.load(), 1);
    }

    void mySleepOnOtherThreadsSleeps()
    {
        // The GUI thread and foreign threads simply sleep; no stop applies.
        QVERIFY(CZorvikThread::mySleep(1));
        QVERIFY(!CZorvikThread::isStopRequested());
    }

    void destroyingARunningThreadStopsItsJobFirst()
    {
        JobState state;
        {
            CZorvikThread thread;
            thread.SetThreadProcess(&pollUntilStopped, &state);
            thread.start();
            QVERIFY(state.started.tryAcquire(1, 5000));
        } // Qt aborts the process if a running thread is destroyed
        QVERIFY(state.sawStop);
    }
};

ZORVIK_TEST(tst_CZorvikThread)

} // namespace tst_zorvikthread_cpp
#include "tst_zorvikthread.moc"
