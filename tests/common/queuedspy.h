// A signal spy that may be fed from any thread.
//
// QSignalSpy records on the emitting thread: a signal the library thread
// emits is appended there while the test reads the list on its own thread.
// QueuedSpy lives on the test's thread and connects with AutoConnection, so
// an emission from the test's thread is recorded at once and one from
// another thread is recorded when the test's event loop delivers it (the
// QTRY_ macros and wait() spin that loop).  Its list API is QSignalSpy's.
#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QTest>
#include <QVariant>

#include <type_traits>

class QueuedSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template <typename Sender, typename Owner, typename... Args>
    QueuedSpy(const Sender *sender, void (Owner::*signal)(Args...))
    {
        connect(sender, signal, this,
                [this](Args... args) {
                    append(QList<QVariant>{QVariant::fromValue(std::decay_t<Args>(args))...});
                },
                Qt::AutoConnection);
    }

    // Spins the event loop until a new emission is recorded or the time is up.
    bool wait(int timeoutMs = 5000)
    {
        const qsizetype before = size();
        QDeadlineTimer deadline(timeoutMs);
        while (size() == before && !deadline.hasExpired())
            QTest::qWait(5);
        return size() > before;
    }
};
