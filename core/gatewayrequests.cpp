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
    w.told = whileAlive(context, std::move(told));
    Waiting &listed = m_waiting.emplace(number, std::move(w)).first->second;
    m_keys[key].waiting.push_back(number);
    setDeadline(number, listed, m_clock.elapsed() + CAnswerWait::timeoutMs());
    const int result = call();
    const auto it = m_waiting.find(number);
    if (it == m_waiting.end())
        return 0; // ended during the call (fail() from a nested event)
    if (result > 0) {
        arm();
        return number;
    }
    Waiting refused = std::move(it->second);
    unlist(number, refused);
    m_waiting.erase(it);
    tell(std::move(refused), CRequestEnd{CRequestEnd::RefusedAtOnce, result});
    return 0;
}

std::map<quint64, CGatewayRequests::Waiting>::iterator CGatewayRequests::oldest(const Key &key)
{
    const auto of = m_keys.find(key);
    if (of == m_keys.end() || of->second.waiting.empty())
        return m_waiting.end();
    return m_waiting.find(of->second.waiting.front());
}

void CGatewayRequests::unlist(quint64 number, const Waiting &w)
{
    m_deadlines.erase({w.deadline, number});
    const auto of = m_keys.find(w.key);
    if (of == m_keys.end())
        return;
    std::deque<quint64> &numbers = of->second.waiting;
    numbers.erase(std::remove(numbers.begin(), numbers.end(), number), numbers.end());
}

void CGatewayRequests::setDeadline(quint64 number, Waiting &w, qint64 deadline)
{
    m_deadlines.erase({w.deadline, number});
    w.deadline = deadline;
    m_deadlines.insert({deadline, number});
}

bool CGatewayRequests::owed(const Key &key, qint64 now)
{
    const auto of = m_keys.find(key);
    return of != m_keys.end() && of->second.late.owed(now, [](const Key &) { return true; });
}

bool CGatewayRequests::takeLate(const Key &key, qint64 now)
{
    const auto of = m_keys.find(key);
    if (of == m_keys.end() || !of->second.late.take(now, [](const Key &) { return true; }))
        return false;
    // Nothing more of the key to keep: it goes.
    if (of->second.waiting.empty() && !of->second.late.owed(now, [](const Key &) { return true; }))
        m_keys.erase(of);
    return true;
}

void CGatewayRequests::addLate(const Key &key, qint64 now)
{
    m_keys[key].late.add(key, now, CAnswerWait::timeoutMs());
}

bool CGatewayRequests::part(const Key &key, const Deliver &deliver)
{
    const qint64 now = m_clock.elapsed();
    const auto it = oldest(key);
    if (it == m_waiting.end())
        return false;
    Waiting &w = it->second;
    if (owed(key, now)) {
        // The late answer comes before a newer request's own, if it comes.
        if (w.heldEnded) {
            w.held.clear();
            w.heldEnded = false;
        }
        if (deliver)
            w.held.append(deliver);
        // Something is still coming, its own or the late one's: a long
        // answer in parts is not given up on while its parts come.
        setDeadline(it->first, w, now + CAnswerWait::timeoutMs());
        arm();
        return false;
    }
    // Its own: what it held was the late answer's.
    w.held.clear();
    w.heldEnded = false;
    setDeadline(it->first, w, now + CAnswerWait::timeoutMs());
    arm();
    if (deliver)
        deliver();
    return true;
}

bool CGatewayRequests::answer(const Key &key, int result, const Deliver &deliver)
{
    const qint64 now = m_clock.elapsed();
    const auto it = oldest(key);
    if (it == m_waiting.end()) {
        takeLate(key, now);
        return false;
    }
    Waiting &w = it->second;
    if (takeLate(key, now)) {
        // The late answer of an ended request, or this one's own: it waits
        // for a second answer, and ends with this one if none comes.
        w.pooled.absorb(result);
        if (w.heldEnded)
            w.held.clear();
        if (deliver)
            w.held.append(deliver);
        w.heldEnded = true;
        setDeadline(it->first, w, now + CAnswerWait::timeoutMs());
        arm();
        return false;
    }
    // A device answers in order: after a late answer it kept, this second
    // one is its own.
    const int told = result;
    Waiting ended = std::move(w);
    unlist(it->first, ended);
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
        addLate(it->second.key, m_clock.elapsed());
    unlist(number, it->second);
    m_waiting.erase(it);
    arm();
}

void CGatewayRequests::fail(const Key &key, int result)
{
    for (auto it = oldest(key); it != m_waiting.end(); it = oldest(key)) {
        Waiting w = std::move(it->second);
        unlist(it->first, w);
        m_waiting.erase(it);
        if (w.pooled.taken == 0)
            addLate(w.key, m_clock.elapsed());
        tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, result});
    }
    arm();
}

void CGatewayRequests::rekey(quint64 number, const Key &key)
{
    const auto it = m_waiting.find(number);
    if (it == m_waiting.end())
        return;
    unlist(number, it->second);
    it->second.key = key;
    // Among the new key's requests in the order they were sent.
    std::deque<quint64> &numbers = m_keys[key].waiting;
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
    m_deadlines.insert({it->second.deadline, number});
}

bool CGatewayRequests::waiting(const Key &key) const
{
    return waitingNumber(key) != 0;
}

quint64 CGatewayRequests::waitingNumber(const Key &key) const
{
    const auto of = m_keys.find(key);
    return of == m_keys.end() || of->second.waiting.empty() ? 0 : of->second.waiting.front();
}

void CGatewayRequests::tell(Waiting w, const CRequestEnd &end)
{
    if (w.told)
        w.told(end);
    emit ended(w.key, end);
}

void CGatewayRequests::arm()
{
    if (m_deadlines.empty()) {
        m_timer->stop();
        return;
    }
    const qint64 next = m_deadlines.begin()->first;
    m_timer->start(int(std::clamp<qint64>(next - m_clock.elapsed(), 0, CAnswerWait::timeoutMs())));
}

void CGatewayRequests::onTimer()
{
    const qint64 now = m_clock.elapsed();
    std::vector<Waiting> ended;
    while (!m_deadlines.empty() && m_deadlines.begin()->first <= now) {
        const quint64 number = m_deadlines.begin()->second;
        const auto it = m_waiting.find(number);
        if (it == m_waiting.end()) {
            m_deadlines.erase(m_deadlines.begin());
            continue;
        }
        ended.push_back(std::move(it->second));
        unlist(number, ended.back());
        m_waiting.erase(it);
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
        addLate(w.key, now);
        tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, CAnswerWait::kTimeoutResult});
    }
}
