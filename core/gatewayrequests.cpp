#include "gatewayrequests.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace {
bool anyKey(const CGatewayRequests::Key &)
{
    return true;
}
} // namespace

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

quint64 CGatewayRequests::send(const Key &key, const std::function<int()> &call, QObject *context, Told told,
                               Turn turn)
{
    const qint64 now = m_clock.elapsed();
    const quint64 number = m_next++;
    Waiting w;
    w.key = key;
    w.told = whileAlive(context, std::move(told));
    w.call = call;
    Waiting &listed = m_waiting.emplace(number, std::move(w)).first->second;
    OfKey &of = m_keys[key];
    // Its turn limit starts now: while it waits behind an older request,
    // its control stays busy at most that long.
    setDeadline(number, listed, now + CAnswerWait::timeoutMs());
    if (turn == Turn::Queued && (!of.waiting.empty() || !of.queued.empty() || of.sending || held(of, now))) {
        of.queued.push_back(number);
        arm();
        return number;
    }
    if (dispatch(number))
        return number;
    tidy(key);
    return 0;
}

bool CGatewayRequests::dispatch(quint64 number)
{
    auto it = m_waiting.find(number);
    Waiting &w = it->second;
    const Key key = w.key;
    // Waiting before the call: the answer may be queued before it returns.
    w.sent = true;
    m_keys[key].waiting.push_back(number);
    setDeadline(number, w, m_clock.elapsed() + CAnswerWait::timeoutMs());
    const std::function<int()> call = std::move(w.call);
    w.call = nullptr;
    const int result = call();
    it = m_waiting.find(number);
    if (it == m_waiting.end())
        return false; // ended during the call (its rows and end came in it, or fail())
    if (result > 0) {
        arm();
        return true;
    }
    Waiting refused = std::move(it->second);
    unlist(number, refused);
    m_waiting.erase(it);
    arm();
    tell(std::move(refused), CRequestEnd{CRequestEnd::RefusedAtOnce, result});
    return false;
}

void CGatewayRequests::pump(const Key &key)
{
    auto of = m_keys.find(key);
    if (of == m_keys.end() || of->second.sending)
        return;
    of->second.sending = true;
    // The map's nodes stay where they are while others come and go; this
    // one is not erased while it sends.
    while (of->second.waiting.empty() && !of->second.queued.empty() && !held(of->second, m_clock.elapsed())) {
        const quint64 number = of->second.queued.front();
        of->second.queued.pop_front();
        if (m_waiting.count(number))
            dispatch(number);
    }
    of->second.sending = false;
    tidy(key);
}

bool CGatewayRequests::held(const OfKey &of, qint64 now) const
{
    return of.heldUntil > now;
}

void CGatewayRequests::hold(const Key &key, qint64 now)
{
    OfKey &of = m_keys[key];
    of.heldUntil = now + CAnswerWait::timeoutMs();
    m_holds.insert({of.heldUntil, key});
}

void CGatewayRequests::release(const Key &key)
{
    const auto of = m_keys.find(key);
    if (of == m_keys.end())
        return;
    of->second.heldUntil = 0;
    pump(key);
}

void CGatewayRequests::tidy(const Key &key)
{
    const auto of = m_keys.find(key);
    if (of == m_keys.end())
        return;
    const OfKey &k = of->second;
    const qint64 now = m_clock.elapsed();
    if (k.sending || !k.waiting.empty() || !k.queued.empty() || held(k, now))
        return;
    if (of->second.late.owed(now, anyKey))
        return;
    m_keys.erase(of);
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
    std::deque<quint64> &numbers = w.sent ? of->second.waiting : of->second.queued;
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
    return of != m_keys.end() && of->second.late.owed(now, anyKey);
}

bool CGatewayRequests::takeLate(const Key &key, qint64 now)
{
    const auto of = m_keys.find(key);
    return of != m_keys.end() && of->second.late.take(now, anyKey);
}

void CGatewayRequests::addLate(const Key &key, qint64 now)
{
    m_keys[key].late.add(key, now, CAnswerWait::timeoutMs());
    hold(key, now);
}

bool CGatewayRequests::part(const Key &key, const Deliver &deliver)
{
    const qint64 now = m_clock.elapsed();
    const auto it = oldest(key);
    if (it == m_waiting.end()) {
        // A late answer's part: the queue waits on for its end, and what
        // waits in it is not given up on while the answer before it comes.
        const auto of = m_keys.find(key);
        if (of != m_keys.end() && held(of->second, now)) {
            hold(key, now);
            for (const quint64 number : of->second.queued) {
                const auto queued = m_waiting.find(number);
                if (queued != m_waiting.end())
                    setDeadline(number, queued->second, now + CAnswerWait::timeoutMs());
            }
            arm();
        }
        return false;
    }
    Waiting &w = it->second;
    if (owed(key, now)) {
        // Sent while an older request's late answer was still owed: the
        // late answer comes before its own, if it comes.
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
        // The late answer of a request that ended, or nobody's: let go.
        // The queue it held goes on.
        if (takeLate(key, now) || m_keys.count(key))
            release(key);
        return false;
    }
    Waiting &w = it->second;
    if (takeLate(key, now)) {
        // The late answer of an ended request, or this one's own: it waits
        // for a second answer, its own if this was the late one.  Either
        // way the queue waits for no late answer any more.
        m_keys[key].heldUntil = 0;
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
    // A device answers in order: this is its own.
    Waiting ended = std::move(w);
    unlist(it->first, ended);
    m_waiting.erase(it);
    arm();
    if (deliver)
        deliver();
    tell(std::move(ended),
         CRequestEnd{CRequestEnd::good(result) ? CRequestEnd::Taken : CRequestEnd::RefusedInAnswer, result});
    pump(key);
    return true;
}

void CGatewayRequests::end(quint64 number)
{
    const auto it = m_waiting.find(number);
    if (it == m_waiting.end())
        return;
    const Waiting &w = it->second;
    const Key key = w.key;
    // Its answer is still on its way: the next of its key waits for it.
    if (w.sent && w.pooled.taken == 0 && !w.owesNone)
        addLate(key, m_clock.elapsed());
    unlist(number, w);
    m_waiting.erase(it);
    arm();
    pump(key);
}

void CGatewayRequests::fail(const Key &key, int result)
{
    const auto of = m_keys.find(key);
    if (of == m_keys.end())
        return;
    std::vector<quint64> numbers(of->second.waiting.begin(), of->second.waiting.end());
    numbers.insert(numbers.end(), of->second.queued.begin(), of->second.queued.end());
    for (const quint64 number : numbers) {
        const auto it = m_waiting.find(number);
        if (it == m_waiting.end())
            continue;
        Waiting w = std::move(it->second);
        unlist(number, w);
        m_waiting.erase(it);
        if (w.sent && w.pooled.taken == 0 && !w.owesNone)
            addLate(w.key, m_clock.elapsed());
        tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, result});
    }
    arm();
    tidy(key);
}

void CGatewayRequests::dropped(long device)
{
    std::vector<Key> keys;
    const auto forget = [this, &keys](std::map<Key, OfKey, KeyLess>::iterator of) {
        of->second.late.clear();
        for (const quint64 number : of->second.waiting) {
            const auto it = m_waiting.find(number);
            if (it != m_waiting.end())
                it->second.owesNone = true;
        }
        keys.push_back(of->first);
    };
    for (auto of = m_keys.lower_bound(Key{std::numeric_limits<int>::min(), device, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::min()});
         of != m_keys.end() && of->first.device == device; ++of)
        forget(of);
    // Keys naming no device (negative ids, first in the order) whose
    // answers this device carries.
    for (auto of = m_keys.begin(); of != m_keys.end() && of->first.device < 0; ++of)
        if (of->second.carrier == device)
            forget(of);
    for (const Key &key : keys)
        release(key);
}

void CGatewayRequests::carriedBy(const Key &key, long device)
{
    const auto of = m_keys.find(key);
    if (of != m_keys.end())
        of->second.carrier = device;
}

void CGatewayRequests::rekey(quint64 number, const Key &key)
{
    const auto it = m_waiting.find(number);
    if (it == m_waiting.end() || !it->second.sent)
        return;
    const Key was = it->second.key;
    unlist(number, it->second);
    it->second.key = key;
    // Among the new key's requests in the order they were sent.
    std::deque<quint64> &numbers = m_keys[key].waiting;
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
    m_deadlines.insert({it->second.deadline, number});
    pump(was);
}

bool CGatewayRequests::owes(const Key &key)
{
    return owed(key, m_clock.elapsed());
}

bool CGatewayRequests::waiting(const Key &key) const
{
    return waitingNumber(key) != 0;
}

quint64 CGatewayRequests::waitingNumber(const Key &key) const
{
    const auto of = m_keys.find(key);
    if (of == m_keys.end())
        return 0;
    if (!of->second.waiting.empty())
        return of->second.waiting.front();
    return of->second.queued.empty() ? 0 : of->second.queued.front();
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
    if (!m_deadlines.empty())
        next = m_deadlines.begin()->first;
    if (!m_holds.empty())
        next = std::min(next, m_holds.begin()->first);
    if (next == std::numeric_limits<qint64>::max()) {
        m_timer->stop();
        return;
    }
    m_timer->start(int(std::clamp<qint64>(next - m_clock.elapsed(), 0, CAnswerWait::timeoutMs())));
}

void CGatewayRequests::onTimer()
{
    const qint64 now = m_clock.elapsed();
    // Queues whose late answer did not come within one more limit go on
    // first: a request pressed again after the older one ended is sent
    // then, not ended with it.
    std::vector<Key> turns;
    while (!m_holds.empty() && m_holds.begin()->first <= now) {
        turns.push_back(m_holds.begin()->second);
        m_holds.erase(m_holds.begin());
    }
    for (const Key &key : turns) {
        // No late answer within one more limit: it was lost, and what is
        // answered from now on is the answer of the request sent next.
        const auto of = m_keys.find(key);
        if (of != m_keys.end() && of->second.heldUntil != 0 && !held(of->second, now)) {
            of->second.heldUntil = 0;
            of->second.late.clear();
        }
        pump(key);
    }
    turns.clear();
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
    for (Waiting &w : ended) {
        if (!w.sent) {
            // Its turn never came within its limit: never sent, owes nothing.
            turns.push_back(w.key);
            tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, CAnswerWait::kTimeoutResult});
            continue;
        }
        turns.push_back(w.key);
        if (w.pooled.taken > 0) {
            // It kept an answer that may have been an older one's and got no
            // other: that may have been its own, or not.  A refusal among
            // them is told; success never is.  It owes no other.
            const bool refused = w.pooled.failed;
            const int told = refused ? (w.pooled.firstFailure == 0 ? -1 : w.pooled.firstFailure)
                                     : CAnswerWait::kTimeoutResult;
            qWarning("request of kind %d for device %ld channel %d: its answer could not be told from an older one's",
                     w.key.kind, w.key.device, w.key.channel);
            tell(std::move(w),
                 CRequestEnd{refused ? CRequestEnd::RefusedInAnswer : CRequestEnd::NotAnswered, told});
            continue;
        }
        qWarning("request of kind %d for device %ld channel %d not answered", w.key.kind, w.key.device,
                 w.key.channel);
        if (!w.owesNone)
            addLate(w.key, now);
        tell(std::move(w), CRequestEnd{CRequestEnd::NotAnswered, CAnswerWait::kTimeoutResult});
    }
    for (const Key &key : turns)
        pump(key);
    arm();
}
