// The gateway's one door for requests whose answer comes later (reboots,
// clock syncs, log queries and exports, record searches, downloads and
// their conversion, upgrades, manual alarm outputs, a pane's stream,
// snapshots and captures by channel, talk starts and ends, every PTZ
// command and order, a found device's new address, the capability read of
// the device log tab).  The gateway sends each of them through here, and its caller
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
// An answer names only what it is about (its kind, device, channel and
// command), so requests whose answers name the same thing go one at a time:
// a request of a key whose older request is still on its way is queued, its
// call not made, and is sent when its turn comes (on the GUI thread).  Its
// turn comes when the older one's answer came, or, for an older one that
// ended without one, when that late answer came, its device dropped or one
// more limit passed.  A request that waits its turn ends as not answered
// when its own limit runs out first (never sent); once sent, it has a whole
// limit of its own.  So every answer is the answer of the one request
// waiting for it: a device answers in order.
//
// An answer that comes after its request ended belongs to no newer one: a
// request that ended unanswered is remembered until its late answer comes
// (let go, with its parts) or one more limit passed, when it is taken as
// lost.  Only a request that could not wait its turn (Turn::Now) may be sent
// while such an answer is owed: it cannot tell the first answer it sees
// from that late one, keeps it and waits for a second, which is its own; if
// none comes, it is told a refusal it kept as a refusal and anything else
// as not answered, never as taken (what it delivered is dropped), and it
// owes no other.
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
        FoundDeviceAddress, // a device a recorder found, given a new address through it
        Capabilities, // a device's capability record, read into a buffer of the gateway's own
        TalkStart,
        ChannelCapture, // command: the capture's kind
    };
    struct Key {
        int kind = 0;
        long device = 0;
        int channel = 0;
        int command = 0; // what else the answer names (a PTZ command, a capture's kind)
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
    // waits, 0 when it ended at once (told before this returns).  A request
    // that waits its turn is not sent yet: `call` runs later, so it holds
    // what it needs by value.
    // A call that lends the library buffers of its caller's (a firmware
    // image, a record the page edits, a list to fill) cannot wait for its
    // turn: `Now` sends it at once, beside an older request of its key, and
    // the answers are taken in the order the requests went.
    enum class Turn { Queued, Now };
    quint64 send(const Key &key, const std::function<int()> &call, QObject *context, Told told,
                 Turn turn = Turn::Queued);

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
    // The device's connection went: no late answer of it will come.  Its
    // requests queued behind one are sent; a request of it still waiting
    // that gets no answer owes none when it ends.
    void dropped(long device);
    // The answers of `key`, which names no device (a pane's playback),
    // come over `device`'s connection: its drop lets them go too.
    void carriedBy(const Key &key, long device);
    // The request of `number` is known by `key` from now on: a request
    // whose answers name what its call returned (a download's id).
    void rekey(quint64 number, const Key &key);

    // Whether a late answer of `key` is still owed: the next answer that no
    // request waits for is that one, let go, not news of its own.
    bool owes(const Key &key);
    // Whether a request of `key` waits (sent, or queued for its turn).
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
        std::function<int()> call; // while queued for its turn
        bool sent = false;
        bool owesNone = false; // its device dropped while it waited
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
            // By device first: a drop looks at its device's keys alone.
            return std::tie(a.device, a.kind, a.channel, a.command) < std::tie(b.device, b.kind, b.channel, b.command);
        }
    };
    struct HoldLess {
        bool operator()(const std::pair<qint64, Key> &a, const std::pair<qint64, Key> &b) const
        {
            return a.first != b.first ? a.first < b.first : KeyLess()(a.second, b.second);
        }
    };
    struct OfKey {
        std::deque<quint64> waiting; // sent, oldest first (one, but for a rekeyed request)
        std::deque<quint64> queued;  // waiting their turn, oldest first
        CLateWrites<Key> late;
        qint64 heldUntil = 0; // the queue waits for a late answer until then
        bool sending = false; // its queue is being sent
        long carrier = 0;     // the device whose connection carries them, for a key naming none
    };
    void tell(Waiting w, const CRequestEnd &end);
    // Makes the call of a request whose turn came; false when it ended at
    // once (told).
    bool dispatch(quint64 number);
    // Sends the requests of `key` whose turn came.
    void pump(const Key &key);
    bool held(const OfKey &of, qint64 now) const;
    void hold(const Key &key, qint64 now);
    void release(const Key &key);
    // Forgets a key with nothing left of it.
    void tidy(const Key &key);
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
    std::set<std::pair<qint64, Key>, HoldLess> m_holds; // when a held queue is looked at again
    quint64 m_next = 1;
    QElapsedTimer m_clock;
    QTimer *m_timer = nullptr;
};

Q_DECLARE_METATYPE(CGatewayRequests::Key)
Q_DECLARE_METATYPE(CRequestEnd)
