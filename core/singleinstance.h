// Only one instance of a program name may run.  A system semaphore keyed by
// the application name serialises two starting processes; the instance that
// creates the one-byte shared segment "SystemObject_<name>" runs.
//
// On this platform a segment outlives a process that crashed.  Before
// creating it, an attach/detach pair drops a segment that nobody holds any
// more, so a crash never locks the program out; a live instance stays
// attached and keeps the segment.
#pragma once

#include <QString>
#include <memory>

class QSharedMemory;
class QSystemSemaphore;

class CSingleInstanceGuard
{
public:
    explicit CSingleInstanceGuard(const QString &applicationName);
    ~CSingleInstanceGuard();
    CSingleInstanceGuard(const CSingleInstanceGuard &) = delete;
    CSingleInstanceGuard &operator=(const CSingleInstanceGuard &) = delete;

    // True when this process now holds the guard.
    bool acquire();
    bool isHeld() const { return m_held; }
    // Gives the guard up (also done by the destructor); the restart does this
    // before it starts the new process so the new one is not turned away.
    void release();

    static QString segmentKey(const QString &applicationName);

private:
    QString m_name;
    std::unique_ptr<QSystemSemaphore> m_semaphore;
    std::unique_ptr<QSharedMemory> m_segment;
    bool m_held = false;
};
