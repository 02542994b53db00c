#include "singleinstance.h"

#include <QSharedMemory>
#include <QSystemSemaphore>

QString CSingleInstanceGuard::segmentKey(const QString &applicationName)
{
    return QStringLiteral("SystemObject_") + applicationName;
}

CSingleInstanceGuard::CSingleInstanceGuard(const QString &applicationName)
    : m_name(applicationName),
      m_semaphore(std::make_unique<QSystemSemaphore>(applicationName, 1, QSystemSemaphore::Open)),
      m_segment(std::make_unique<QSharedMemory>(segmentKey(applicationName)))
{
}

CSingleInstanceGuard::~CSingleInstanceGuard()
{
    release();
}

bool CSingleInstanceGuard::acquire()
{
    if (m_held)
        return true;
    m_semaphore->acquire();
    {
        // Drop a segment left behind by a process that died holding it.
        QSharedMemory stale(segmentKey(m_name));
        if (stale.attach())
            stale.detach();
    }
    m_held = m_segment->create(1, QSharedMemory::ReadWrite);
    m_semaphore->release();
    return m_held;
}

void CSingleInstanceGuard::release()
{
    if (!m_held)
        return;
    m_segment->detach();
    m_held = false;
}
