#include "answerwait.h"

#include "core/answerbuffers.h"

#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {
int g_timeoutMs = CAnswerWait::kDefaultTimeoutMs;
}

int CAnswerWait::timeoutMs()
{
    return g_timeoutMs;
}

void CAnswerWait::setTimeoutMs(int ms)
{
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

CAnswerWait::CAnswerWait(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CAnswerWait::onTimer);
}

CAnswerWait::~CAnswerWait()
{
    // The library may still write what it was lent: each buffer goes once
    // its answer is in (or when the library stops).
    QMutexLocker lock(&m_mutex);
    for (const auto &[number, w] : m_waiting)
        CAnswerBuffers::drop(w.buffer);
    m_waiting.clear();
}

quint64 CAnswerWait::add(const Request &request, char *buffer)
{
    quint64 number = 0;
    {
        QMutexLocker lock(&m_mutex);
        number = m_next++;
        m_waiting.emplace(number, Waiting{request, buffer, m_clock.elapsed() + timeoutMs(), {}});
    }
    if (QThread::currentThread() == thread())
        arm();
    else
        QMetaObject::invokeMethod(this, &CAnswerWait::arm, Qt::QueuedConnection);
    return number;
}

void CAnswerWait::remove(quint64 number)
{
    QMutexLocker lock(&m_mutex);
    m_waiting.erase(number);
}

int CAnswerWait::read(const Request &request, const void *from, const std::function<int(char *)> &call)
{
    Request r = request;
    r.write = false;
    char *buffer = CAnswerBuffers::make(r.size);
    if (from && r.size > 0)
        std::memcpy(buffer, from, size_t(r.size));
    // Waiting before the call: the answer may come before the call returns.
    const quint64 number = add(r, buffer);
    const int result = call(buffer);
    if (result > 0)
        return result;
    // Refused: no answer will come.
    remove(number);
    if (CAnswerBuffers::take(buffer))
        delete[] buffer;
    return result;
}

int CAnswerWait::write(const Request &request, const std::function<int()> &call)
{
    Request r = request;
    r.write = true;
    r.size = 0;
    const quint64 number = add(r, nullptr);
    const int result = call();
    if (result <= 0)
        remove(number);
    return result;
}

bool CAnswerWait::latestRead(char **buffer, Request *request) const
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_waiting.crbegin(); it != m_waiting.crend(); ++it) {
        if (it->second.request.write)
            continue;
        if (buffer)
            *buffer = it->second.buffer;
        if (request)
            *request = it->second.request;
        return true;
    }
    return false;
}

bool CAnswerWait::takeRead(const char *buffer, Request *request, QByteArray *bytes)
{
    if (!buffer)
        return false;
    char *held = nullptr;
    Request asked;
    {
        QMutexLocker lock(&m_mutex);
        auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                               [buffer](const auto &entry) { return entry.second.buffer == buffer; });
        if (it == m_waiting.end())
            return false;
        held = it->second.buffer;
        asked = it->second.request;
        // Not answered yet (a signal named it early): its own answer follows.
        // Other listeners of the answer's signal may still read the buffer:
        // it goes behind the signal's deliveries.
        if (!CAnswerBuffers::claimShared(held))
            return false;
        m_waiting.erase(it);
    }
    if (bytes)
        *bytes = QByteArray(held, asked.size);
    if (request)
        *request = asked;
    return true;
}

bool CAnswerWait::takeWrite(int *result, Request *request, const std::function<bool(const Request &)> &which)
{
    const auto accepts = [&which](const Request &r) { return r.write && (!which || which(r)); };
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock.elapsed();
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                                 [&accepts](const auto &entry) { return accepts(entry.second.request); });
    if (it == m_waiting.end()) {
        // The late answer of a write that ended, or nobody's.
        m_late.take(now, accepts);
        return false;
    }
    const Request &waiting = it->second.request;
    const auto sameKey = [&waiting, &accepts](const Request &r) {
        return accepts(r) && r.device == waiting.device && r.type == waiting.type && r.channel == waiting.channel;
    };
    if (m_late.take(now, sameKey)) {
        // An ended write's answer is owed: this one may be it, or the
        // waiting write's own; the write waits for the other one too.
        it->second.pooled.absorb(result ? *result : -1);
        return false;
    }
    if (result)
        *result = it->second.pooled.told(*result);
    if (request)
        *request = waiting;
    m_waiting.erase(it);
    return true;
}

bool CAnswerWait::dropWrite(const std::function<bool(const Request &)> &which)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&which](const auto &entry) {
        return entry.second.request.write && (!which || which(entry.second.request));
    });
    if (it == m_waiting.end())
        return false;
    m_waiting.erase(it);
    return true;
}

void CAnswerWait::endWrites()
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock.elapsed();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (!it->second.request.write) {
            ++it;
            continue;
        }
        m_late.add(it->second.request, now, timeoutMs());
        it = m_waiting.erase(it);
    }
}

void CAnswerWait::forgetReads()
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->second.request.write) {
            ++it;
            continue;
        }
        CAnswerBuffers::drop(it->second.buffer);
        it = m_waiting.erase(it);
    }
}

bool CAnswerWait::readPending() const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                       [](const auto &entry) { return !entry.second.request.write; });
}

bool CAnswerWait::writePending() const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                       [](const auto &entry) { return entry.second.request.write; });
}

QList<const char *> CAnswerWait::readsWaiting() const
{
    QMutexLocker lock(&m_mutex);
    QList<const char *> out;
    for (const auto &[number, w] : m_waiting)
        if (!w.request.write)
            out << w.buffer;
    return out;
}

void CAnswerWait::arm()
{
    qint64 next = std::numeric_limits<qint64>::max();
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &[number, w] : m_waiting)
            next = std::min(next, w.deadline);
    }
    if (next == std::numeric_limits<qint64>::max()) {
        m_timer->stop();
        return;
    }
    m_timer->start(int(std::clamp<qint64>(next - m_clock.elapsed(), 0, timeoutMs())));
}

void CAnswerWait::onTimer()
{
    std::vector<Request> ended;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock.elapsed();
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            // The library may still answer into it: freed with that answer.
            // A write's late answer is let go when it comes.
            CAnswerBuffers::drop(it->second.buffer);
            if (it->second.request.write)
                m_late.add(it->second.request, now, timeoutMs());
            ended.push_back(it->second.request);
            it = m_waiting.erase(it);
        }
    }
    arm();
    for (const Request &r : ended) {
        qWarning("%s of type %d for device %ld channel %d not answered", r.write ? "write" : "read", r.type, r.device,
                 r.channel);
        emit expired(r);
    }
}
