// Delivers the library's messages through the program's message callback, on
// the answer thread, after the simulated device's latency and whatever delay
// or drop a test asked for.
#pragma once

#include "dispatcher.h"
#include "kestrinclient.h"

#include <QByteArray>
#include <QMutex>
#include <atomic>
#include <deque>
#include <functional>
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

    // Sends `messages` later; all of them share the answer's tag and order key.
    void send(const QByteArray &tag, int64_t orderKey, Messages messages, int extraDelayMs = 0);
    // Computes the answer at delivery time (so it sees the state of that
    // moment, e.g. a connection cut in between) and sends what it returns.
    void sendLater(const QByteArray &tag, int64_t orderKey, std::function<Messages()> compute, int extraDelayMs = 0);

    // Runs `task` on the answer thread after the latency and the tag's delay;
    // a dropped answer skips it.  For answers that call per-purpose
    // callbacks or write the caller's files before telling the program.
    void run(const QByteArray &tag, int64_t orderKey, std::function<void()> task, int extraDelayMs = 0);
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

    FaultTable &m_faults;
    Dispatcher m_dispatcher;
    fKestrinMsgCallback m_callback = nullptr;
    void *m_user = nullptr;
    std::atomic<int> m_latencyMs{20};
    QMutex m_bufferMutex;
    std::deque<QByteArray> m_buffers;
};

} // namespace KestrinSim
