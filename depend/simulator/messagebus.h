// Delivers the library's messages through the program's message callback, on
// the answer thread, after the simulated device's latency and whatever delay
// or drop a test asked for.
#pragma once

#include "asynccalls.h"
#include "dispatcher.h"
#include "kestrinclient.h"

#include <QByteArray>
#include <QMutex>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace KestrinSim {

class FaultTable;

struct Message {
    int type = 0;
    int event = 0;
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    intptr_t d1 = 0;
    intptr_t d2 = 0;
    intptr_t d3 = 0;
};
using Messages = std::vector<Message>;

class MessageBus
{
public:
    explicit MessageBus(FaultTable &faults);

    void start(fKestrinMsgCallback callback, void *user);
    void stop();
    bool running() const { return m_dispatcher.running(); }

    void setLatency(int ms) { m_latencyMs = ms < 0 ? 0 : ms; }
    int latency() const { return m_latencyMs; }

    // ---- notices: what the library tells of its own accord (connection
    // events, alarms) and what a call that did its work at once tells
    // besides its result.  `tag` must be one of the notice list
    // (asynccalls.h); a notice with another tag is not sent.
    // Sends `messages` later; all of them share the tag and order key.
    void notify(const char *tag, int64_t orderKey, Messages messages, int extraDelayMs = 0);
    // Computes the notice at delivery time (so it sees the state of that
    // moment, e.g. a connection cut in between) and sends what it returns.
    void notifyLater(const char *tag, int64_t orderKey, std::function<Messages()> compute, int extraDelayMs = 0);

    // ---- answers of a call of an asynchronous entry point (asynccalls.h),
    // tagged with its name: the call current on this thread, or one given.
    // Outside such a call nothing is sent.  Each answer is told to the call,
    // which counts the end it meets.
    // The refusal a test set for the current call (KestrinSim_RefuseAnswers);
    // a call whose answer is built at once asks before it acts.  Empty: the
    // device answers as it would.
    std::optional<int> refusal();
    // Sends an answer built now.
    void answer(int64_t orderKey, Messages messages, int extraDelayMs = 0);
    void answer(const CallRef &call, int64_t orderKey, Messages messages, int extraDelayMs = 0);
    // Computes the answer at delivery time with the call's refusal; a dropped
    // answer is still computed (the device did the work), only not sent.
    // `tag`, when given, is the tag of another entry point whose answers
    // these resemble (a batch upgrade's reports of one device are delayed
    // and dropped as a single upgrade's); the answer still ends the call's.
    void answerLater(int64_t orderKey, std::function<Messages(std::optional<int> refusal)> compute,
                     int extraDelayMs = 0, const char *tag = nullptr);
    // Runs `task` on the answer thread with the call's refusal and sends the
    // messages it returns; a dropped answer skips it.  For answers that
    // write the caller's buffers or files, or call per-purpose callbacks,
    // first.
    void runAnswer(int64_t orderKey, std::function<Messages(std::optional<int> refusal)> task, int extraDelayMs = 0);
    // From a runAnswer task whose answer goes to a per-purpose callback
    // rather than a message: the result that answer gave.
    void settle(int result);

    // Runs `task` on the answer thread exactly `delayMs` from now, as
    // background work (see Dispatcher::post): periodic ticks.
    void tick(int64_t orderKey, int delayMs, std::function<void()> task);
    // Calls the message callback now; only from the answer thread.
    void deliver(const Messages &messages);

    bool waitIdle(int timeoutMs) { return m_dispatcher.waitIdle(timeoutMs); }
    bool onAnswerThread() const { return m_dispatcher.onDispatcherThread(); }

    // Keeps a copy of `bytes` alive for a long while and returns a pointer to
    // it: listeners read a char* from a message later, on the GUI thread.
    const char *keepBuffer(QByteArray bytes);

private:
    static constexpr size_t kKeptBuffers = 4096;

    // The call an answer belongs to, or null (and logged) for none.
    CallRef callOf(const CallRef &call) const;
    int delayOf(const QByteArray &tag, int extraDelayMs) const;
    void postAnswer(int64_t orderKey, int extraDelayMs, const char *tag, bool runWhenDropped,
                    std::function<Messages(std::optional<int> refusal)> compute);

    FaultTable &m_faults;
    Dispatcher m_dispatcher;
    fKestrinMsgCallback m_callback = nullptr;
    void *m_user = nullptr;
    std::atomic<int> m_latencyMs{20};
    QMutex m_bufferMutex;
    std::deque<QByteArray> m_buffers;
};

} // namespace KestrinSim
