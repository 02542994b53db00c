#include "aifacefeed.h"

#include <QMutexLocker>
#include <utility>

namespace AiFace {

HandOvers::HandOvers()
{
    connect(this, &HandOvers::handedOver, this, &HandOvers::letGoOfOldest, Qt::QueuedConnection);
}

HandOvers *HandOvers::instance()
{
    // Kept until the program ends: a signal still queued then finds it.
    static HandOvers *const all = new HandOvers;
    return all;
}

void HandOvers::keep(std::shared_ptr<const void> handOver)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_kept.push_back(std::move(handOver));
    }
    emit handedOver();
}

void HandOvers::letGoOfOldest()
{
    std::shared_ptr<const void> oldest;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_kept.empty())
            return;
        oldest = std::move(m_kept.front());
        m_kept.pop_front();
    }
    // Freed here, outside the lock.
}

} // namespace AiFace
