/*
 * Remembers when each request went out, per device and kind, under one mutex, so begin checks and
 * records the time in a single step.
 */
#include "devicerequestledger.h"

#include <QDeadlineTimer>

bool CDeviceRequestLedger::begin(long deviceId, Kind kind, qint64 nowMs)
{
    const QMutexLocker lock(&m_mutex);
    auto it = m_sentAt.find(deviceId);
    if (it == m_sentAt.end())
        it = m_sentAt.insert(deviceId, {-1, -1});
    qint64 &sent = (*it)[size_t(kind)];
    // With the limit of 10000 ms, a request sent at 5000 blocks a repeat at 14999, but one at
    // 15000 goes out.
    if (sent >= 0 && nowMs - sent < kAnswerTimeoutMs)
        return false;
    sent = nowMs;
    return true;
}

void CDeviceRequestLedger::finish(long deviceId, Kind kind)
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_sentAt.find(deviceId);
    if (it != m_sentAt.end())
        (*it)[size_t(kind)] = -1;
}

void CDeviceRequestLedger::forget(long deviceId)
{
    const QMutexLocker lock(&m_mutex);
    m_sentAt.remove(deviceId);
}

qint64 CDeviceRequestLedger::nowMs()
{
    return QDeadlineTimer::current().deadline();
}
