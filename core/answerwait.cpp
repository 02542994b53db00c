#include "answerwait.h"

#include "core/answerbuffers.h"

#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace {
int g_timeoutMs = CAnswerWait::kDefaultTimeoutMs;
}

// The turns of the writes of one device, channel and type, for every writer
// of the program (GUI thread only).  A write is on its way (the owner), or
// an ended one's late answer is still held for, or the turn is free; the
// writes behind wait in order.  A turn handed on is sent from the event
// loop, never inside the answer that freed it: every other listener of that
// answer has seen it by then, so it is nobody's but the older write's.
class CAnswerTurns : public QObject
{
public:
    struct Key {
        long device = 0;
        int channel = 0;
        int type = 0;
        bool operator<(const Key &o) const
        {
            return std::tie(device, channel, type) < std::tie(o.device, o.channel, o.type);
        }
    };
    static Key keyOf(const CAnswerWait::Request &r) { return {r.device, r.channel, r.type}; }

    static CAnswerTurns *instance()
    {
        static CAnswerTurns *turns = new CAnswerTurns;
        return turns;
    }

    void enlist(CAnswerTurnTaker *wait) { m_waits.insert(wait); }

    // True when the write may go now (it is on its way from now on); else
    // it waits for its turn.
    bool take(const Key &key, CAnswerTurnTaker *wait, quint64 serial)
    {
        Turn &t = m_turns[key];
        release(key, t);
        if (!t.owner && !t.held && t.queue.empty()) {
            t.owner = wait;
            t.serial = serial;
            t.ownerDropped = false;
            return true;
        }
        t.queue.push_back({wait, serial});
        return false;
    }

    // A write ended, on its way or waiting; `owes` when its late answer may
    // still come: the turn is held for it.
    // True when the turn is held for its late answer.
    bool ended(const Key &key, CAnswerTurnTaker *wait, quint64 serial, bool owes)
    {
        const auto it = m_turns.find(key);
        if (it == m_turns.end())
            return false;
        Turn &t = it->second;
        if (t.owner == wait && t.serial == serial) {
            t.owner = nullptr;
            const bool hold = owes && !t.ownerDropped;
            if (hold) {
                t.held = true;
                t.heldBy = wait;
                t.heldUntil = m_clock.elapsed() + CAnswerWait::timeoutMs();
                arm();
            }
            schedule();
            return hold;
        }
        t.queue.erase(std::remove(t.queue.begin(), t.queue.end(), Queued{wait, serial}), t.queue.end());
        return false;
    }

    // The late answer of an ended write of `wait` came.
    void lateCame(const Key &key, const CAnswerTurnTaker *wait)
    {
        const auto it = m_turns.find(key);
        if (it == m_turns.end() || !it->second.held || it->second.heldBy != wait)
            return;
        it->second.held = false;
        schedule();
    }

    // Whether the queued write `serial` of `wait` is the next to go and
    // nothing holds its turn any more: its turn has come, though the hand-
    // over has not run yet.
    bool dueNow(const Key &key, const CAnswerWait *wait, quint64 serial)
    {
        const auto it = m_turns.find(key);
        if (it == m_turns.end())
            return false;
        Turn &t = it->second;
        release(key, t);
        if (t.owner || t.held || t.queue.empty() || t.queue.front().wait != wait || t.queue.front().serial != serial)
            return false;
        schedule();
        return true;
    }

    void dropped(long device)
    {
        for (auto &[key, t] : m_turns) {
            if (key.device != device)
                continue;
            t.held = false;
            if (t.owner)
                t.ownerDropped = true;
        }
        for (CAnswerTurnTaker *wait : std::as_const(m_waits))
            wait->forgetLate(device);
        schedule();
    }

    // A wait goes: its queued writes with it.  Its write on its way, and
    // one whose late answer is held for, hold the turn no longer: nobody is
    // left to see their answers come, and a page opened again must not wait
    // a limit for them.
    void gone(CAnswerTurnTaker *wait)
    {
        m_waits.remove(wait);
        for (auto &[key, t] : m_turns) {
            t.queue.erase(std::remove_if(t.queue.begin(), t.queue.end(),
                                         [wait](const Queued &q) { return q.wait == wait; }),
                          t.queue.end());
            if (t.held && t.heldBy == wait) {
                t.held = false;
                t.heldBy = nullptr;
                schedule();
            }
            if (t.owner == wait) {
                t.owner = nullptr;
                schedule();
            }
        }
    }

private:
    struct Queued {
        CAnswerTurnTaker *wait = nullptr;
        quint64 serial = 0;
        bool operator==(const Queued &o) const { return wait == o.wait && serial == o.serial; }
    };
    struct Turn {
        CAnswerTurnTaker *owner = nullptr; // the write on its way
        quint64 serial = 0;
        bool ownerDropped = false; // its device dropped since it went
        bool held = false;         // an ended write's late answer is held for
        const CAnswerTurnTaker *heldBy = nullptr;
        qint64 heldUntil = 0;
        std::deque<Queued> queue;
    };

    CAnswerTurns()
    {
        m_clock.start();
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &CAnswerTurns::advance);
    }

    // A hold whose time is over is let go: the late answer was lost, and
    // the wait that owed it no longer takes an answer of the key for it.
    void release(const Key &key, Turn &t) const
    {
        if (!t.held || t.heldUntil > m_clock.elapsed())
            return;
        t.held = false;
        if (t.heldBy && m_waits.contains(const_cast<CAnswerTurnTaker *>(t.heldBy)))
            const_cast<CAnswerTurnTaker *>(t.heldBy)->lateLost(key.device, key.channel, key.type);
    }

    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &CAnswerTurns::advance, Qt::QueuedConnection);
    }

    void arm()
    {
        qint64 next = std::numeric_limits<qint64>::max();
        for (const auto &[key, t] : m_turns)
            if (t.held)
                next = std::min(next, t.heldUntil);
        if (next == std::numeric_limits<qint64>::max()) {
            m_timer.stop();
            return;
        }
        m_timer.start(int(std::clamp<qint64>(next - m_clock.elapsed(), 0, CAnswerWait::timeoutMs())));
    }

    // Hands every free turn to the first write waiting for it.
    void advance()
    {
        m_scheduled = false;
        if (m_advancing) {
            schedule();
            return;
        }
        m_advancing = true;
        std::vector<Key> keys;
        for (auto it = m_turns.begin(); it != m_turns.end();) {
            Turn &t = it->second;
            release(it->first, t);
            if (!t.owner && !t.held && t.queue.empty()) {
                it = m_turns.erase(it);
                continue;
            }
            if (!t.owner && !t.held)
                keys.push_back(it->first);
            ++it;
        }
        for (const Key &key : keys) {
            for (;;) {
                // Looked up anew: a write told its end may have sent another.
                const auto it = m_turns.find(key);
                if (it == m_turns.end() || it->second.owner || it->second.held || it->second.queue.empty())
                    break;
                const Queued next = it->second.queue.front();
                it->second.queue.pop_front();
                it->second.owner = next.wait;
                it->second.serial = next.serial;
                it->second.ownerDropped = false;
                if (m_waits.contains(next.wait) && next.wait->sendQueued(next.serial))
                    break;
                const auto again = m_turns.find(key);
                if (again != m_turns.end() && again->second.owner == next.wait && again->second.serial == next.serial)
                    again->second.owner = nullptr;
            }
        }
        m_advancing = false;
        arm();
    }

    std::map<Key, Turn> m_turns;
    QSet<CAnswerTurnTaker *> m_waits;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_scheduled = false;
    bool m_advancing = false;
};

CAnswerTurnTaker::CAnswerTurnTaker()
{
    CAnswerTurns::instance()->enlist(this);
}

CAnswerTurnTaker::~CAnswerTurnTaker()
{
    leaveTurns();
}

bool CAnswerTurnTaker::takeTurn(long device, int channel, int type, quint64 serial)
{
    return CAnswerTurns::instance()->take({device, channel, type}, this, serial);
}

bool CAnswerTurnTaker::endTurn(long device, int channel, int type, quint64 serial, bool owes)
{
    return CAnswerTurns::instance()->ended({device, channel, type}, this, serial, owes);
}

void CAnswerTurnTaker::lateTurnCame(long device, int channel, int type)
{
    CAnswerTurns::instance()->lateCame({device, channel, type}, this);
}

void CAnswerTurnTaker::leaveTurns()
{
    CAnswerTurns::instance()->gone(this);
}

RecordHeld recordHeld(const QByteArray &sent, const QByteArray &known, const QByteArray &held)
{
    if (held.size() < sent.size())
        return RecordHeld::No;
    const bool knew = known.size() == sent.size();
    bool changed = false;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        if (knew && sent.at(i) == known.at(i))
            continue;
        changed = true;
        if (held.at(i) != sent.at(i))
            return RecordHeld::No;
    }
    return changed ? RecordHeld::Yes : RecordHeld::CannotTell;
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
    leaveTurns();
    QMutexLocker lock(&m_mutex);
    for (const auto &[number, w] : m_waiting)
        CAnswerBuffers::drop(w.buffer);
    m_waiting.clear();
}

void CAnswerWait::deviceDropped(long device)
{
    CAnswerTurns::instance()->dropped(device);
}

void CAnswerWait::lateLost(long device, int channel, int type)
{
    QMutexLocker lock(&m_mutex);
    m_late.forgetWhere([=](const Request &r) { return r.device == device && r.channel == channel && r.type == type; });
}

void CAnswerWait::forgetLate(long device)
{
    QMutexLocker lock(&m_mutex);
    m_late.forgetWhere([device](const Request &r) { return r.device == device; });
    m_lateReads.forgetWhere([device](const OwedRead &o) { return o.request.device == device; });
}

quint64 CAnswerWait::add(const Request &request, char *buffer)
{
    quint64 number = 0;
    {
        QMutexLocker lock(&m_mutex);
        number = m_next++;
        Request r = request;
        r.serial = number;
        m_waiting.emplace(number, Waiting{r, buffer, m_clock.elapsed() + timeoutMs(), {}, {}, {}, false, false});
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
    return write(request, call, {}, {});
}

int CAnswerWait::write(const Request &request, const std::function<int()> &call, const QByteArray &sent,
                       const QByteArray &known)
{
    Request r = request;
    r.write = true;
    r.size = 0;
    r.settles = 0;
    const quint64 number = add(r, nullptr);
    const bool now = m_answersNamed || CAnswerTurns::instance()->take(CAnswerTurns::keyOf(r), this, number);
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_waiting.find(number); it != m_waiting.end()) {
            it->second.sent = sent;
            it->second.known = known;
            if (!now) {
                // Another write of its key is on its way, or owed a late
                // answer: this one goes when its turn comes.
                it->second.queued = true;
                it->second.call = call;
            }
        }
    }
    if (!now)
        return 1;
    const int result = call();
    if (result <= 0) {
        remove(number);
        CAnswerTurns::instance()->ended(CAnswerTurns::keyOf(r), this, number, false);
    }
    return result;
}

bool CAnswerWait::sendQueued(quint64 serial)
{
    std::function<int()> call;
    Request r;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_waiting.find(serial);
        if (it == m_waiting.end() || !it->second.queued)
            return false;
        it->second.queued = false;
        call = std::move(it->second.call);
        it->second.call = nullptr;
        r = it->second.request;
        // Sent now: it has a whole limit of its own for its answer.
        it->second.deadline = m_clock.elapsed() + timeoutMs();
    }
    const int result = call ? call() : -1;
    if (result > 0) {
        arm();
        return true;
    }
    // Refused at once: no answer will come; told as its end.
    remove(serial);
    arm();
    emit settled(r, result);
    return false;
}

void CAnswerWait::setReadBack(const ReadBack &readBack)
{
    m_readBack = readBack;
}

bool CAnswerWait::readBack(const Request &write, const QByteArray &sent)
{
    if (!m_readBack.send || sent.isEmpty())
        return false;
    Request asked{write.device, write.channel, write.type, int(sent.size()), false, write.tag};
    asked.settles = write.serial;
    const ReadBack how = m_readBack;
    return read(asked, sent.constData(), [&how, &write](char *buffer) { return how.send(write, buffer); }) > 0;
}

bool CAnswerWait::takeReadBack(const char *buffer, int result)
{
    if (!buffer)
        return false;
    // A read-back's buffer not answered yet (a signal named it early) is
    // still the wait's: its own answer follows.
    bool ours = false;
    const bool taken = takeReadBackWhere(
        [buffer, &ours](const Waiting &w) {
            ours = ours || w.buffer == buffer;
            return w.buffer == buffer && CAnswerBuffers::claimShared(w.buffer);
        },
        result);
    return taken || ours;
}

bool CAnswerWait::takeReadBack(long device, int channel, int type, int result)
{
    return takeReadBackWhere(
        [device, channel, type](const Waiting &w) {
            return w.request.device == device && w.request.channel == channel && w.request.type == type
                && CAnswerBuffers::claimShared(w.buffer);
        },
        result);
}

bool CAnswerWait::takeReadBackWhere(const std::function<bool(const Waiting &)> &answered, int result)
{
    QByteArray bytes;
    quint64 write = 0;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&answered](const auto &entry) {
            return entry.second.request.settles != 0 && answered(entry.second);
        });
        if (it == m_waiting.end())
            return false;
        bytes = QByteArray(it->second.buffer, it->second.request.size);
        write = it->second.request.settles;
        m_waiting.erase(it);
    }
    settle(write, result > 0 ? &bytes : nullptr);
    return true;
}

void CAnswerWait::settle(quint64 serial, const QByteArray *held)
{
    Request write;
    QByteArray sent, known;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_waiting.find(serial);
        if (it == m_waiting.end() || !it->second.settling)
            return; // ended meanwhile (its limit): told already
        write = it->second.request;
        sent = it->second.sent;
        known = it->second.known;
    }
    RecordHeld shows = RecordHeld::CannotTell;
    if (held)
        shows = m_readBack.compare ? m_readBack.compare(write, sent, known, *held) : recordHeld(sent, known, *held);
    int result = 0;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_waiting.find(serial);
        if (it == m_waiting.end() || !it->second.settling)
            return;
        if (!held && !it->second.ownIn) {
            // No read-back to go by: the write waits for what it still owes.
            it->second.settling = false;
            return;
        }
        result = it->second.pooled.settledWithoutGuess(shows);
        m_waiting.erase(it);
    }
    CAnswerTurns::instance()->ended(CAnswerTurns::keyOf(write), this, write.serial, false);
    arm();
    // Neither held nor refused: it was not answered.
    if (result == kTimeoutResult)
        emit expired(write);
    else
        emit settled(write, result);
}

bool CAnswerWait::latestRead(char **buffer, Request *request) const
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_waiting.crbegin(); it != m_waiting.crend(); ++it) {
        if (it->second.request.write || it->second.request.settles != 0)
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
        auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [buffer](const auto &entry) {
            return entry.second.buffer == buffer && entry.second.request.settles == 0;
        });
        if (it == m_waiting.end()) {
            // The late answer of a read that ended: it is owed no more.
            m_lateReads.take(m_clock.elapsed(), [buffer](const OwedRead &o) { return o.buffer == buffer; });
            return false;
        }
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

bool CAnswerWait::ownReadAnswer(long device, int channel, int type, int result, Request *request)
{
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock.elapsed();
        // An ended read's answer came: its buffer says so (the library
        // answers into it, whatever the result).
        const auto lateOne = [device, channel, type](const OwedRead &o) {
            return o.request.device == device && o.request.channel == channel && o.request.type == type
                && CAnswerBuffers::hasAnswer(o.buffer);
        };
        const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const auto &entry) {
            const Request &r = entry.second.request;
            return !r.write && r.settles == 0 && r.device == device && r.channel == channel && r.type == type;
        });
        // The late answer of a read that ended is let go.
        if (m_lateReads.take(now, lateOne) || it == m_waiting.end())
            return false;
        if (request)
            *request = it->second.request;
        if (result > 0)
            return true; // its buffer is taken with takeRead
        CAnswerBuffers::drop(it->second.buffer);
        m_waiting.erase(it);
    }
    arm();
    return true;
}

bool CAnswerWait::takeWrite(int *result, Request *request, const std::function<bool(const Request &)> &which)
{
    const auto accepts = [&which](const Request &r) { return r.write && (!which || which(r)); };
    Request settling;
    QByteArray sent;
    CAnswerTurns *turns = CAnswerTurns::instance();
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock.elapsed();
        // A write waiting for its turn has not been sent: no answer is its.
        const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&accepts](const auto &entry) {
            return !entry.second.queued && accepts(entry.second.request);
        });
        if (it == m_waiting.end()) {
            // The late answer of a write that ended, or nobody's.
            Request late;
            if (m_late.take(now, accepts, &late))
                turns->lateCame(CAnswerTurns::keyOf(late), this);
            return false;
        }
        Waiting &w = it->second;
        const Request &waiting = w.request;
        const auto sameKey = [&waiting, &accepts](const Request &r) {
            return accepts(r) && r.device == waiting.device && r.type == waiting.type
                && r.channel == waiting.channel;
        };
        Request late;
        const bool owed = m_late.take(now, sameKey, &late);
        if (owed)
            turns->lateCame(CAnswerTurns::keyOf(late), this);
        if (w.settling) {
            // Its read-back tells; the answers are kept for a read-back
            // that fails.
            w.pooled.absorb(result ? *result : -1);
            w.ownIn = w.ownIn || !owed;
            return false;
        }
        if (!owed) {
            // Its own answer, told as it came: any answer it kept before
            // was an older write's (a device answers in order).
            if (request)
                *request = waiting;
            turns->ended(CAnswerTurns::keyOf(waiting), this, waiting.serial, false);
            m_waiting.erase(it);
            return true;
        }
        // An ended write's answer is owed: this one may be it, or the
        // waiting write's own.  The device is asked what it holds; without
        // a read-back the write waits for the other answer too.
        w.pooled.absorb(result ? *result : -1);
        if (w.sent.isEmpty() || !m_readBack.send)
            return false;
        w.settling = true;
        settling = waiting;
        sent = w.sent;
    }
    if (!readBack(settling, sent))
        settle(settling.serial, nullptr);
    return false;
}

bool CAnswerWait::dropWrite(const std::function<bool(const Request &)> &which)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&which](const auto &entry) {
        return entry.second.request.write && (!which || which(entry.second.request));
    });
    if (it == m_waiting.end())
        return false;
    CAnswerTurns::instance()->ended(CAnswerTurns::keyOf(it->second.request), this, it->first, false);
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
        // One waiting for its turn was never sent: it owes nothing.
        const Waiting &w = it->second;
        if (!w.queued)
            owe(w, now);
        CAnswerTurns::instance()->ended(CAnswerTurns::keyOf(w.request), this, it->first,
                                        !w.queued && w.pooled.taken == 0);
        it = m_waiting.erase(it);
    }
}

void CAnswerWait::forgetReads()
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->second.request.write || it->second.request.settles != 0) {
            ++it;
            continue;
        }
        owe(it->second, m_clock.elapsed());
        CAnswerBuffers::drop(it->second.buffer);
        it = m_waiting.erase(it);
    }
}

void CAnswerWait::owe(const Waiting &w, qint64 now)
{
    // One that took an answer owes none (see onTimer).
    if (w.pooled.taken != 0)
        return;
    if (w.request.write)
        m_late.add(w.request, now, timeoutMs());
    else if (w.request.settles == 0)
        m_lateReads.add(OwedRead{w.request, w.buffer}, now, timeoutMs());
}

bool CAnswerWait::readPending() const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(), [](const auto &entry) {
        return !entry.second.request.write && entry.second.request.settles == 0;
    });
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
    // Queued writes whose limit ran out just as their turn came (the turns
    // are looked at unlocked: a hold let go tells its wait).
    std::vector<std::pair<quint64, CAnswerTurns::Key>> expiring;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock.elapsed();
        for (const auto &[serial, w] : m_waiting)
            if (w.queued && w.request.write && w.deadline <= now)
                expiring.emplace_back(serial, CAnswerTurns::keyOf(w.request));
    }
    std::set<quint64> due;
    for (const auto &[serial, key] : expiring)
        if (CAnswerTurns::instance()->dueNow(key, this, serial))
            due.insert(serial);
    std::vector<Request> ended;
    std::vector<quint64> unsettled;                // writes whose read-back never came
    std::vector<std::pair<Request, int>> refusals; // writes ending with a refusal they kept
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock.elapsed();
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            if (due.count(it->first)) {
                // Its turn came with its limit: it goes, with a limit of
                // its own from then.
                it->second.deadline = now + timeoutMs();
                ++it;
                continue;
            }
            // The library may still answer into it: freed with that answer.
            // Its late answer is let go when it comes.  A write still
            // waiting for its turn was never sent: it owes none.  A request
            // that kept an answer and got no other cannot tell whether that
            // answer was its own or an older one's: it is never told
            // success; a refusal it kept is told, else it was not answered.
            // It is not remembered as owing one, so a lost answer spoils no
            // later write.
            const Waiting &w = it->second;
            CAnswerBuffers::drop(w.buffer);
            if (!w.queued)
                owe(w, now);
            if (w.request.write)
                CAnswerTurns::instance()->ended(CAnswerTurns::keyOf(w.request), this, it->first,
                                                !w.queued && w.pooled.taken == 0);
            if (w.request.settles != 0)
                unsettled.push_back(w.request.settles);
            else if (w.pooled.taken > 0 && w.pooled.failed)
                refusals.emplace_back(w.request, w.pooled.unanswered());
            else
                ended.push_back(w.request);
            it = m_waiting.erase(it);
        }
    }
    arm();
    for (quint64 write : unsettled)
        settle(write, nullptr);
    for (const auto &[request, result] : refusals)
        emit settled(request, result);
    for (const Request &r : ended) {
        qWarning("%s of type %d for device %ld channel %d not answered", r.write ? "write" : "read", r.type, r.device,
                 r.channel);
        emit expired(r);
    }
}
