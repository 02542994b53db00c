// The gateway's one door for requests whose answer comes later (reboots,
// clock syncs, log queries and exports, record searches, downloads and
// their conversion, upgrades, manual alarm outputs, a pane's stream,
// snapshots, the end of a talk, the PTZ orders of alarm links and rule
// pictures).  The gateway sends each of them through here, and its caller
// is handed exactly one end, on the GUI thread:
//
//   taken               the device answered with success (above 0, or -100)
//   refused at once     the library's own result was 0 or below: no answer
//                       will come (told before send() returns)
//   refused in answer   the device answered with a failure
//   not answered        no word within the shared time limit
//                       (CAnswerWait::timeoutMs()); told with -4
//
// A request's answer may come in parts (rows of a search, progress of a
// download or an upgrade): each part that belongs to a request still
// waiting renews its time limit, so a request ends unanswered only after a
// whole limit without a word.
//
// An answer names only what it is about (its kind, device and channel), so
// an answer that comes after its request ended cannot be told from a newer
// request's own.  A request that ended unanswered is remembered for a few
// limits: the next answer of its key, with its parts, is taken as that late
// answer and let go.  A newer request waiting while such an answer is owed
// keeps the answer it sees (it may be its own) and waits on for a second,
// which is then its own (a device answers in order); if none comes, it
// ends with the one it kept and is never remembered as
// owing another, so a lost answer spoils at most the request after it, and
// only in time, never in what it is told.
//
// Every method runs on the GUI thread; the gateway queues the library's
// answers there.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "core/answerwait.h"

class QTimer;

struct CRequestEnd {
    enum Fate { Taken, RefusedAtOnce, RefusedInAnswer, NotAnswered };
    Fate fate = NotAnswered;
    int result = CAnswerWait::kTimeoutResult;
    bool taken() const { return fate == Taken; }
    static bool good(int result) { return result > 0 || result == -100; }
};

class CGatewayRequests : public QObject
{
    Q_OBJECT
public:
    // What a request is about, as its answer names it.
    enum Kind {
        Reboot = 1,
        ClockSync,
        ClearLog,
        LogQuery,
        LogExport,
        RecordQuery,
        DownloadFile,
        DownloadTime,
        Upgrade,
        BatchUpgrade,
        AlarmOut,
        LogStorage,
        Convert,
        Snapshot, // channel: the pane
        TalkStop,
        PtzOrder,
        Preview,
        Playback,
        BitRates, // channel: the window's channel * 2 + the stream
        OemStatus,
        TalkStart,
        ChannelCapture, // command: the capture's kind
    };
    struct Key {
        int kind = 0;
        long device = 0;
        int channel = 0;
        int command = 0;
        bool operator==(const Key &o) const
        {
            return kind == o.kind && device == o.device && channel == o.channel && command == o.command;
        }
    };
    using Told = std::function<void(const CRequestEnd &)>;

    // `told` called only while `context` lives (null: always); empty
    // stays empty.  For the gateway's own tellers, which tell every end
    // themselves and hand it on to the asker.
    static Told whileAlive(QObject *context, Told told);

    explicit CGatewayRequests(QObject *parent = nullptr);
    ~CGatewayRequests() override;

    // Sends a request: `call` makes the library call and returns its
    // immediate result.  `told` is called once with its end, while
    // `context` lives (null: always).  Returns the request's number while it
    // waits, 0 when it ended at once (told before this returns).
    quint64 send(const Key &key, const std::function<int()> &call, QObject *context, Told told);

    // What a part or an end hands its asker (rows shown, a page's state).
    using Deliver = std::function<void()>;
    // A part of an answer (a row, a progress report): true when it belongs
    // to the request of `key` still waiting (its limit starts again, and
    // `deliver` runs now); false when it is a late answer's or nobody's, to
    // be let go.  While an older request's late answer is owed, a request
    // waiting cannot tell that answer from its own: what it delivers is
    // held with it (and its limit starts again), dropped once its own parts
    // follow (it was the late one's) and delivered if the request ends with
    // that answer.
    bool part(const Key &key, const Deliver &deliver = {});
    // The end of an answer with the device's result: true when it ended
    // the oldest request of `key` (`deliver` runs, then it is told); false
    // when it was let go or held as above.
    bool answer(const Key &key, int result, const Deliver &deliver = {});
    // The asker ends its own request (it stopped it, or gave up on it);
    // untold, and its late answer is let go.
    void end(quint64 number);
    // Every request of `key` still waiting ends as not answered, told, as
    // when its device went away; its late answer is let go.
    void fail(const Key &key, int result);
    // The request of `number` is known by `key` from now on: a request
    // whose answers name what its call returned (a download's id).
    void rekey(quint64 number, const Key &key);

    bool waiting(const Key &key) const;
    // The number of the oldest request of `key` still waiting; 0 when none.
    quint64 waitingNumber(const Key &key) const;
    int waitingCount() const { return int(m_waiting.size()); }

signals:
    // Every request's end, after its asker was told: for the log and tests.
    void ended(const CGatewayRequests::Key &key, const CRequestEnd &end);

private:
    struct Waiting {
        Key key;
        qint64 deadline = 0;
        Told told; // guarded by the asker's context
        CPooledAnswers pooled;
        // Deliveries of an answer that may be a late one's or its own.
        QList<Deliver> held;
        bool heldEnded = false;
    };
    // What is known of one key: its requests waiting, oldest first, and the
    // late answers it is owed.  Every look-up is by key or by deadline, so
    // an answer costs the same with one request waiting or thousands (the
    // status of every device is asked at once).
    struct KeyLess {
        bool operator()(const Key &a, const Key &b) const
        {
            return std::tie(a.kind, a.device, a.channel, a.command) < std::tie(b.kind, b.device, b.channel, b.command);
        }
    };
    struct OfKey {
        std::deque<quint64> waiting;
        CLateWrites<Key> late;
    };
    void tell(Waiting w, const CRequestEnd &end);
    void arm();
    void onTimer();
    std::map<quint64, Waiting>::iterator oldest(const Key &key);
    // Takes a request out of every index (the caller erases it).
    void unlist(quint64 number, const Waiting &w);
    void setDeadline(quint64 number, Waiting &w, qint64 deadline);
    // The late answers owed to `key`: the next answer of it is one of them.
    bool owed(const Key &key, qint64 now);
    bool takeLate(const Key &key, qint64 now);
    void addLate(const Key &key, qint64 now);

    std::map<quint64, Waiting> m_waiting;
    std::map<Key, OfKey, KeyLess> m_keys;
    std::set<std::pair<qint64, quint64>> m_deadlines;
    quint64 m_next = 1;
    QElapsedTimer m_clock;
    QTimer *m_timer = nullptr;
};

Q_DECLARE_METATYPE(CGatewayRequests::Key)
Q_DECLARE_METATYPE(CRequestEnd)
