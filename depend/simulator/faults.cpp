/*
 * Keeps tables of injected faults, the last request per device and a call log per window, with one
 * mutex held through each method. Setters replace the entry of a key, and a zero count or delay
 * removes it. The take methods look an entry up, use one count and erase the entry when its count
 * runs out. Results are copied out, so callers hold nothing that points into a table.
 */
#include "faults.h"

namespace KestrinSim {

namespace {
constexpr qsizetype kWindowLogBytes = 16 * 1024;
}

void FaultTable::forceResult(const QByteArray &function, int code, int times)
{
    QMutexLocker lock(&m_mutex);
    if (times == 0)
        m_forced.remove(function);
    else
        m_forced.insert(function, Forced{code, times});
}

std::optional<int> FaultTable::takeForcedResult(const char *function)
{
    QMutexLocker lock(&m_mutex);
    if (m_forced.isEmpty())
        return std::nullopt;
    // Wraps the caller's string without copying it, which is enough because this key serves only
    // the lookup and is not kept.
    auto it = m_forced.find(QByteArray::fromRawData(function, qstrlen(function)));
    if (it == m_forced.end())
        return std::nullopt;
    const int code = it->code;
    // A count of 2 drops to 1 and stays, then to 0 and is erased; a negative count is not
    // decremented and lasts until removed. The code is copied first because erasing ends the
    // entry.
    if (it->times > 0 && --it->times == 0)
        m_forced.erase(it);
    return code;
}

void FaultTable::setDelay(const QByteArray &tag, int ms)
{
    QMutexLocker lock(&m_mutex);
    if (ms <= 0)
        m_delays.remove(tag);
    else
        m_delays.insert(tag, ms);
}

int FaultTable::delayFor(const QByteArray &tag) const
{
    QMutexLocker lock(&m_mutex);
    return m_delays.value(tag, 0);
}

void FaultTable::dropAnswers(const QByteArray &tag, int count)
{
    QMutexLocker lock(&m_mutex);
    // A negative count clears the tag too: drops have no endless form.
    if (count <= 0)
        m_drops.remove(tag);
    else
        m_drops.insert(tag, count);
}

bool FaultTable::takeDrop(const QByteArray &tag)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_drops.find(tag);
    if (it == m_drops.end())
        return false;
    if (--*it <= 0)
        m_drops.erase(it);
    return true;
}

void FaultTable::refuseAnswers(const QByteArray &tag, int before, int code, int times)
{
    QMutexLocker lock(&m_mutex);
    if (times == 0)
        m_refusals.remove(tag);
    else
        m_refusals.insert(tag, Refusal{qMax(before, 0), code, times});
}

std::optional<int> FaultTable::takeRefusal(const QByteArray &tag)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_refusals.find(tag);
    if (it == m_refusals.end())
        return std::nullopt;
    // With before 2 and times 1, two calls return nothing, the third returns the code and erases
    // the entry, and the fourth finds none.
    if (it->before > 0) {
        --it->before;
        return std::nullopt;
    }
    const int code = it->code;
    if (it->times > 0 && --it->times == 0)
        m_refusals.erase(it);
    return code;
}

void FaultTable::recordSent(long deviceId, const QByteArray &function, const QByteArray &payload)
{
    QMutexLocker lock(&m_mutex);
    m_sent.insert(deviceId, Sent{function, payload});
}

// Leaves both outputs untouched when the device has no record; otherwise neither pointer may be
// null.
bool FaultTable::lastSent(long deviceId, QByteArray *function, QByteArray *payload) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_sent.constFind(deviceId);
    if (it == m_sent.constEnd())
        return false;
    *function = it->function;
    *payload = it->payload;
    return true;
}

void FaultTable::clear()
{
    QMutexLocker lock(&m_mutex);
    m_forced.clear();
    m_delays.clear();
    m_drops.clear();
    m_refusals.clear();
    m_sent.clear();
    m_windowCalls.clear();
}

void FaultTable::logWindowCall(int wnd, const QByteArray &line)
{
    QMutexLocker lock(&m_mutex);
    QByteArray &log = m_windowCalls[wnd];
    log += line;
    log += '\n';
    // A long run of the program must not grow the log without end: the
    // oldest whole lines go.
    if (log.size() > kWindowLogBytes) {
        // At 16400 bytes the search starts at 16; a newline at 40 removes 41 bytes. The newline
        // just appended guarantees a match, and a single line over the limit empties the log.
        const qsizetype cut = log.indexOf('\n', log.size() - kWindowLogBytes);
        log.remove(0, cut + 1);
    }
}

QByteArray FaultTable::windowCalls(int wnd) const
{
    QMutexLocker lock(&m_mutex);
    return m_windowCalls.value(wnd);
}

void FaultTable::clearWindowCalls(int wnd)
{
    QMutexLocker lock(&m_mutex);
    if (wnd < 0)
        m_windowCalls.clear();
    else
        m_windowCalls.remove(wnd);
}

} // namespace KestrinSim
