#include "gatewayrequests.h"

#include <QTimer>
#include <algorithm>
#include <limits>

CGatewayRequests::CGatewayRequests(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<CGatewayRequests::Key>();
    qRegisterMetaType<CRequestEnd>();
    m_clock.start();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CGatewayRequests::onTimer);
}

CGatewayRequests::~CGatewayRequests() = default;

CGatewayRequests::Told CGatewayRequests::whileAlive(QObject *context, Told told)
{
    if (!told || !context)
        return told;
    return [context = QPointer<QObject>(context), told = std::move(told)](const CRequestEnd &end) {
        if (context)
            told(end);
    };
}

quint64 CGatewayRequests::send(const Key &key, const std::function<int()> &call, QObject *context, Told told)
{
    // Waiting before the call: the answer may be queued before it returns.
    const quint64 number = m_next++;
    Waiting w;
    w.key = key;
    w.deadline = m_clock.elapsed() + CAnswerWait::timeoutMs();
    w.told = whileAlive(context, std::move(told));
    m_waiting.emplace(number, std::move(w));
    const int result = call();
    const auto it = m_waiting.find(number);
    if (it == m_waiting.end())
        return 0; // ended during the call (fail() from a nested event)
    if (result > 0) {
        arm();
        return number;
    }
    Waiting refused = std::move(it->second);
    m_waiting.erase(it);
    tell(std::move(refused), CRequestEnd{CRequestEnd::RefusedAtOnce, result});
    return 0;
}

std::map<quint64, CGatewayRequests::Waiting>::iterator CGatewayRequests::oldest(const Key &key)
{
    return std::find_if(m_waiting.begin(), m_waiting.end(), [&key](const auto &e) { return e.second.key == key; });
}

bool CGatewayRequests::part(const Key &key, const Deliver &deliver)
{
    const qint64 now = m_clock.elapsed();
    const auto same = [&key](const Key &k) { return k == key; };
    const auto it = oldest(key);
    if (it == m_waiting.end())
        return false;
    Waiting &w = it->second;
    if (m_late.owed(now, same)) {
        // The late answer comes before a newer request's own, if it comes.
        if (w.heldEnded) {
            w.held.clear();
            w.heldEnded = false;
        }
        if (deliver)
            w.held.append(deliver);
        // Something is still coming, its own or the late one's: a long
        // answer in parts is not given up on while its parts come.
        w.deadline = now + CAnswerWait::timeoutMs();
        arm();
        return false;
    }
    // Its own: what it held was the late answer's.
    w.held.clear();
    w.heldEnded = false;
    w.deadline = now + CAnswerWait::timeoutMs();
    arm();
    if (deliver)
        deliver();
    return true;
}

bool CGatewayRequests::answer(const Key &key, int result, const Deliver &deliver)
{
    const qint64 now = m_clock.elapsed();
    const auto same = [&key](const Key &k) { return k == key; };
    const auto it = oldest(key);
    if (it == m_waiting.end()) {
        m_late.take(now, same);
        return false;
    }
    Waiting &w = it->second;
    if (m_late.take(now, same)) {
        // The late answer of an ended request, or this one's own: it waits
        // for a second answer, and ends with this one if none comes.
        w.pooled.absorb(result);
        if (w.heldEnded)
            w.held.clear();
        if (deliver)
            w.held.append(deliver);
        w.heldEnded = true;
        w.deadline = now + CAnswerWait::timeoutMs();
        arm();
        return false;
    }
    // A device answers in order: after a late answer it kept, this second
    // one is its own.
    const int told = result;
    Waiting ended = std::move(w);
    m_waiting.erase(it);
    arm();
    if (deliver)
        deliver();
    tell(std::move(ended),
         CRequestEnd{CRequestEnd::good(told) ? CRequestEnd::Taken : CRequestEnd::RefusedInAnswer, told});
    return true;
}

void CGatewayRequests::end(quint64 number)
{
    const auto it = m_waiting.find(number);
    if (it == m_waiting.end())
        return;
    if (it->second.pooled.taken == 0)
        m_late.add(it->second.key, m_clock.elapsed(), CAnswerWait::timeoutMs());
    m_waiting.erase(it);
    arm();
}

void CGatewayRequests::fail(const Key &key, int result)
{
    for (auto it = oldest(key); it != m_waiting.end(); it = oldest(key)) {
        Waiting w = std::move(it->second);
        m_waiting.erase(it);
        if (w.pooled.taken == 0)
            m_late.add(w.key, m_clock.elapsed(), CAnswerWait::timeoutMs());
        tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, result});
    }
    arm();
}

void CGatewayRequests::rekey(quint64 number, const Key &key)
{
    const auto it = m_waiting.find(number);
    if (it != m_waiting.end())
        it->second.key = key;
}

bool CGatewayRequests::waiting(const Key &key) const
{
    return waitingNumber(key) != 0;
}

quint64 CGatewayRequests::waitingNumber(const Key &key) const
{
    for (const auto &[number, w] : m_waiting)
        if (w.key == key)
            return number;
    return 0;
}

void CGatewayRequests::tell(Waiting w, const CRequestEnd &end)
{
    if (w.told)
        w.told(end);
    emit ended(w.key, end);
}

void CGatewayRequests::arm()
{
    qint64 next = std::numeric_limits<qint64>::max();
    for (const auto &[number, w] : m_waiting)
        next = std::min(next, w.deadline);
    if (next == std::numeric_limits<qint64>::max()) {
        m_timer->stop();
        return;
    }
    m_timer->start(int(std::clamp<qint64>(next - m_clock.elapsed(), 0, CAnswerWait::timeoutMs())));
}

void CGatewayRequests::onTimer()
{
    const qint64 now = m_clock.elapsed();
    std::vector<Waiting> ended;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->second.deadline > now) {
            ++it;
            continue;
        }
        ended.push_back(std::move(it->second));
        it = m_waiting.erase(it);
    }
    arm();
    for (Waiting &w : ended) {
        if (w.pooled.taken > 0) {
            // It kept an answer that may have been its own: no other came,
            // so it was; it ends with it and owes none.
            const int told = w.pooled.keptEnd();
            if (w.heldEnded)
                for (const Deliver &deliver : std::as_const(w.held))
                    deliver();
            tell(std::move(w),
                 CRequestEnd{CRequestEnd::good(told) ? CRequestEnd::Taken : CRequestEnd::RefusedInAnswer, told});
            continue;
        }
        qWarning("request of kind %d for device %ld channel %d not answered", w.key.kind, w.key.device,
                 w.key.channel);
        m_late.add(w.key, now, CAnswerWait::timeoutMs());
        tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, CAnswerWait::kTimeoutResult});
    }
}
