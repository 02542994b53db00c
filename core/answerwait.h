// Requests to a device whose answers come later as gateway signals, for the
// pages that talk to the gateway themselves (the plate pages' function
// channel, the lighting records).  A read hands the library a buffer of its
// own, kept (core/answerbuffers.h) from the request on, since the library
// may write it at any time until its answer, also after the asker has gone;
// the answer is taken by that buffer.  A write waits for its answer too.
//
// A request that has no answer within the one time limit of the program
// (timeoutMs(), which tests shorten) ends as a failure: `expired` is
// emitted on the GUI thread, and the buffer of a read is left to the
// library, which frees it with its late answer.  So an asker shows its
// failure notice then, never a loading picture or a disabled control for
// good.
//
// An answer that comes after its request ended belongs to no newer one.  A
// read's answer names its buffer.  A write's answer names only the device,
// type and channel, so writes of one device, channel and type take turns,
// across every wait of the program: a write is sent when no other of them
// is on its way, and none that ended unanswered is still owed its late
// answer (until that answer comes, its device drops, or one more time limit
// has passed since it ended).  Until then it waits for its turn: write()
// returns 1 (it is pending, its control stays busy), its call is made when
// its turn comes, a refusal then is emitted as `settled`, and a write whose
// limit runs out first is `expired` and never sent.  A write that ended
// unanswered is remembered (CLateWrites) until its late answer has come:
// that answer is let go.  Should a newer write still take an answer while
// an older one's may be owed, it cannot tell the two apart.  Where the
// asker can read its record back (setReadBack), the device is asked at once
// what it holds, and the write ends with what that says: success when the
// device holds what it sent, its failure when not.  Elsewhere it keeps that
// answer and waits for a second: a device answers in order, so the second
// is its own and is told as it came.  If none comes within its limit, or a
// read-back cannot tell, the write is never told success: a refusal among
// what it kept is told (`settled`), else it was not answered (`expired`).
// A write that has taken an answer is never remembered as owing one:
// whatever still comes is let go or settled, and a lost answer spoils no
// later write.
//
// Reads whose failures (or all answers) reach the asker naming only the
// device, channel and type are matched through ownReadAnswer: a read that
// ended unanswered, or was forgotten for a newer one, is remembered until
// its late answer comes.  The library answers into a read's buffer
// whatever the result, so an answer of its key that comes while the ended
// read's buffer holds its answer is that late answer, let go; any other is
// the waiting read's own.
//
// Reads may be sent from any thread; everything else runs on the GUI thread.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <algorithm>
#include <functional>
#include <map>

class QTimer;

// Writes that ended without an answer, each kept until its late answer has
// come or for kLateKeepFactor time limits.  Shared by every wait of the
// program that matches write answers by what they name.
template <typename Key>
class CLateWrites
{
public:
    static constexpr int kLateKeepFactor = 4;

    void add(const Key &key, qint64 now, qint64 timeoutMs) { m_kept.push_back({key, now + kLateKeepFactor * timeoutMs}); }
    // An answer came that `which` accepts: the oldest kept write it names
    // takes it (true), or none is kept (false).
    bool take(qint64 now, const std::function<bool(const Key &)> &which, Key *taken = nullptr)
    {
        forget(now);
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (which(it->key)) {
                if (taken)
                    *taken = it->key;
                m_kept.erase(it);
                return true;
            }
        }
        return false;
    }
    bool owed(qint64 now, const std::function<bool(const Key &)> &which)
    {
        forget(now);
        return std::any_of(m_kept.cbegin(), m_kept.cend(), [&which](const Kept &k) { return which(k.key); });
    }
    void clear() { m_kept.clear(); }
    // Forgets the kept writes `which` accepts (their answers will not come).
    void forgetWhere(const std::function<bool(const Key &)> &which)
    {
        m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [&which](const Kept &k) { return which(k.key); }),
                     m_kept.end());
    }

private:
    struct Kept {
        Key key;
        qint64 forgetAt = 0;
    };
    void forget(qint64 now)
    {
        m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [now](const Kept &k) { return k.forgetAt <= now; }),
                     m_kept.end());
    }
    QList<Kept> m_kept;
};

// What a read-back of a written record shows.
enum class RecordHeld {
    Yes,       // the device holds what the write changed
    No,        // it does not
    CannotTell // the write changed nothing the asker knew of, or no read-back came
};

// Whether `held` (what the device answered a read with) holds what a write
// `sent`: every byte the write changed from `known` (what the asker knew
// the device to hold when it wrote; empty or of another size when it knew
// nothing, and then every byte sent counts).  Bytes the write left as known
// are not compared: a device's clock and counters move by themselves.
RecordHeld recordHeld(const QByteArray &sent, const QByteArray &known, const QByteArray &held);

// The answers one write has taken while an older write's late answer was
// still owed: what it tells once its own is in, or once a read-back showed
// what the device holds.
struct CPooledAnswers {
    static constexpr int kNoAnswer = -4; // the time-out result
    int taken = 0; // answers that may have been another write's
    bool failed = false;
    int firstFailure = 0;
    int lastGood = 0;
    static bool good(int result) { return result > 0 || result == -100; }
    void absorb(int result)
    {
        ++taken;
        if (good(result))
            lastGood = result;
        else if (!failed) {
            failed = true;
            firstFailure = result;
        }
    }
    // Settled by a read-back: success when the device holds what was
    // written, whatever the answers said; else a failure among them (0 reads
    // as -1), or, when every answer taken was a success that the device
    // does not show, the time-out result (its own answer never came).  A
    // read-back that cannot tell leaves it to the answers.
    int settled(RecordHeld held) const
    {
        if (held == RecordHeld::Yes)
            return lastGood != 0 ? lastGood : 1;
        if (failed)
            return firstFailure == 0 ? -1 : firstFailure;
        if (held == RecordHeld::No)
            return kNoAnswer;
        return lastGood != 0 ? lastGood : 1;
    }
    // The same without taking a success that may have been another
    // request's: only a read-back that shows the record held is a success;
    // one that cannot tell (or none) leaves a refusal among the answers, or
    // not answered.
    int settledWithoutGuess(RecordHeld held) const
    {
        return held == RecordHeld::Yes ? settled(held) : unanswered();
    }
    // What a request that kept answers, any of which may have been an
    // older one's, ends with when it cannot tell which was its own: a
    // refusal among them (0 reads as -1), else the time-out result.
    int unanswered() const
    {
        if (failed)
            return firstFailure == 0 ? -1 : firstFailure;
        return kNoAnswer;
    }
    // The result told with the last answer: a failure among them wins (0
    // reads as the library's "failed", -1).
    int told(int last) const
    {
        if (taken == 0)
            return last;
        const int failure = failed ? firstFailure : (good(last) ? 1 : last);
        if (!failed && good(last))
            return last;
        return failure == 0 ? -1 : failure;
    }
};

// One that sends writes whose answers name only their device, channel and
// type (a wait below, the configuration window): its writes take turns with
// every other such writer of the program, one of each key on its way at a
// time (see above).  A writer asks for the turn of each write with a number
// of its own (unique for it), and tells when the write ended.
class CAnswerTurnTaker
{
public:
    CAnswerTurnTaker();
    virtual ~CAnswerTurnTaker();
    CAnswerTurnTaker(const CAnswerTurnTaker &) = delete;
    CAnswerTurnTaker &operator=(const CAnswerTurnTaker &) = delete;

protected:
    // True when write `serial` may go now (it is on its way from then on);
    // else it waits for its turn, and sendQueued(serial) is called when the
    // turn comes (on the GUI thread, from the event loop).
    bool takeTurn(long device, int channel, int type, quint64 serial);
    // Write `serial` ended, on its way or waiting.  `owes` when its late
    // answer may still come: the turn is held for it (true) unless its
    // device dropped since it went (false: no late answer is owed).
    bool endTurn(long device, int channel, int type, quint64 serial, bool owes);
    // The late answer an ended write of this writer owed came.
    void lateTurnCame(long device, int channel, int type);
    // Leaves every turn (the writer goes); called again by the base.
    void leaveTurns();

    // A queued write's turn came: its call is made; false when none went
    // out (it ended meanwhile, or was refused at once, told by the writer).
    virtual bool sendQueued(quint64 serial) = 0;
    // The late answers owed for `device` will not come (it dropped).
    virtual void forgetLate(long device) = 0;
    // The late answer of an ended write of this key is taken as lost.
    virtual void lateLost(long device, int channel, int type) = 0;

private:
    friend class CAnswerTurns;
};

class CAnswerWait : public QObject, public CAnswerTurnTaker
{
    Q_OBJECT
public:
    // What was asked; kept with the request and handed back with its answer.
    struct Request {
        long device = 0;
        int channel = 0;
        int type = 0;
        int size = 0; // bytes of a read's buffer; 0 for a write
        bool write = false;
        quint64 tag = 0; // the asker's own number for it, handed back with it
        // The wait's own number for it: set on every request it hands back.
        quint64 serial = 0;
        // A read-back: the number of the write whose outcome it settles.
        quint64 settles = 0;
    };
    // How an asker reads a written record back: `send` asks the library
    // for the record `write` wrote into `buffer` (which starts as a copy of
    // what the write sent, of its size) and returns the library's result;
    // `compare` tells what the answer `held` shows (recordHeld without it).
    struct ReadBack {
        std::function<int(const Request &write, char *buffer)> send;
        std::function<RecordHeld(const Request &write, const QByteArray &sent, const QByteArray &known,
                                 const QByteArray &held)>
            compare;
    };
    // The result an expired request ends with, as the window's.
    static constexpr int kTimeoutResult = -4;
    // How long any request to a device may stay unanswered; tests shorten
    // it (0 or less restores the default).
    static constexpr int kDefaultTimeoutMs = 15000;
    static int timeoutMs();
    static void setTimeoutMs(int ms);

    explicit CAnswerWait(QObject *parent = nullptr);
    ~CAnswerWait() override;

    // A read into a buffer of `request.size` bytes, a copy of `from` (zeros
    // without it): `call` makes the library call with it and returns the
    // library's result.  Above 0 the read waits for its answer; otherwise
    // its buffer is freed at once and the result returned.
    int read(const Request &request, const void *from, const std::function<int(char *)> &call);
    // A write: `call` sends it (the library copies the record during the
    // call).  Above 0 it waits for its answer.  A write whose turn has not
    // come yet (see above) returns 1: `call` is kept and made later, so it
    // holds what it sends by value.
    int write(const Request &request, const std::function<int()> &call);
    // The same, keeping what it sends (`sent`) and what the asker knew the
    // device to hold (`known`, may be empty) for a read-back.
    int write(const Request &request, const std::function<int()> &call, const QByteArray &sent,
              const QByteArray &known = {});
    // For an asker whose write answers name the request they answer (its
    // block, its tag) and end it with dropWrite: its writes take no turns.
    void setAnswersNameTheirWrites(bool yes) { m_answersNamed = yes; }
    // Writes that cannot tell their answer from an older write's late one
    // are settled by reading their record back (only writes that kept what
    // they sent).  Their outcome is emitted as `settled`.
    void setReadBack(const ReadBack &readBack);
    // The answer to a read that names `buffer`, with the library's result:
    // true when it was a read-back of this wait, taken here (the asker then
    // has nothing to do with it).  An asker with a read-back hands every
    // read answer here first.
    bool takeReadBack(const char *buffer, int result);
    // The same for answers that name their device, channel and type but
    // not their buffer: the oldest read-back of them that has its answer.
    bool takeReadBack(long device, int channel, int type, int result);

    // An answer to a read that reaches the asker naming its device, channel
    // and type but not its buffer (a failure, or every answer of some
    // askers), with the library's result: true when it is the own answer of
    // the oldest read of that key waiting here (*request what was asked).
    // A failure (0 or below) ends that read (its buffer goes once answered);
    // a success leaves it to takeRead, which hands its buffer.  False when
    // it is the late answer of a read that ended (let go) and when no read
    // of that key waits: the caller tells nothing.
    bool ownReadAnswer(long device, int channel, int type, int result, Request *request = nullptr);
    // The newest read still waiting: its buffer and request; false when none.
    // Read-backs are the wait's own: they are left out here, and by
    // takeRead, forgetReads and readPending.
    bool latestRead(char **buffer, Request *request = nullptr) const;
    // The answer that names `buffer`: true when it is a read waiting here
    // whose buffer the library has answered; then *request is what was
    // asked and *bytes the buffer's bytes (the buffer is freed).  False for
    // a buffer this wait does not know, and for one not answered yet, which
    // goes on waiting for its own answer.
    bool takeRead(const char *buffer, Request *request = nullptr, QByteArray *bytes = nullptr);
    // The answer to a write, with the library's result in *result: true
    // when the oldest write waiting (with `which`, the oldest it accepts)
    // ends with it; *result is then what to tell.  False when the answer is
    // the late answer of a write that ended (let go), when it may be one
    // and the waiting write goes on waiting for the other, and when no
    // write waits: the caller tells nothing.
    bool takeWrite(int *result, Request *request = nullptr, const std::function<bool(const Request &)> &which = {});
    // The oldest write waiting that `which` accepts ends, late answers
    // aside: for an asker whose answers name their request exactly, or
    // reach it through a wait that lets late answers go already.
    bool dropWrite(const std::function<bool(const Request &)> &which = {});
    // Every write waiting ends untold; their late answers are let go.
    void endWrites();
    // Stops waiting for every read (a newer one replaces them); their
    // buffers go once answered.
    void forgetReads();

    bool readPending() const;
    // Writes on their way or waiting for their turn.
    bool writePending() const;
    // A device's connection went: the late answers owed for it will not
    // come, and the writes waiting for their turn behind them are sent.
    // Called by the gateway on the GUI thread.
    static void deviceDropped(long device);
    // Buffers of reads still waiting, read-backs included.
    QList<const char *> readsWaiting() const;

signals:
    // No answer within the time limit; the request is over.
    void expired(const CAnswerWait::Request &request);
    // A request is over with a result other than its own answer: a write
    // settled by its read-back, or a request that kept an answer (its own
    // or an older one's) and got no other within its limit.
    // `result` is what to tell, as the asker tells an answer.
    void settled(const CAnswerWait::Request &request, int result);

private:
    struct Waiting {
        Request request;
        char *buffer = nullptr; // reads only
        qint64 deadline = 0;
        CPooledAnswers pooled; // writes only
        QByteArray sent;       // writes that keep it: what they sent
        QByteArray known;      // and what the device held as the asker knew
        bool settling = false; // a read-back of it is on its way
        bool ownIn = false;    // every answer it owed has come
        bool queued = false;   // a write waiting for its turn
        std::function<int()> call; // a queued write's call
    };
    // A queued write's turn came: its call is made; false when none went
    // out (it ended meanwhile, or was refused at once: told as `settled`).
    bool sendQueued(quint64 serial) override;
    void forgetLate(long device) override;
    void lateLost(long device, int channel, int type) override;
    quint64 add(const Request &request, char *buffer);
    void remove(quint64 number);
    void arm();
    void onTimer();
    // Sends the read-back of a waiting write; false when none went out.
    bool readBack(const Request &write, const QByteArray &sent);
    // The oldest read-back that `answered` accepts ends with the library's
    // result; false when none does.
    bool takeReadBackWhere(const std::function<bool(const Waiting &)> &answered, int result);
    // The read-back of write `serial` came (`held` its record) or failed.
    void settle(quint64 serial, const QByteArray *held);

    mutable QMutex m_mutex;
    std::map<quint64, Waiting> m_waiting; // by request number, oldest first
    quint64 m_next = 1;
    QElapsedTimer m_clock;
    QTimer *m_timer = nullptr;
    CLateWrites<Request> m_late; // writes that ended unanswered
    struct OwedRead {
        Request request;
        const char *buffer = nullptr; // compared only, never read
    };
    CLateWrites<OwedRead> m_lateReads; // reads that ended unanswered
    // Remembers a read that ended before its answer; called locked.
    void owe(const Waiting &w, qint64 now);
    ReadBack m_readBack;
    bool m_answersNamed = false;
};

Q_DECLARE_METATYPE(CAnswerWait::Request)
