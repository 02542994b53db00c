/*
 * Queues notices and answers on a dispatcher with an order key and a delay, and hands their
 * messages to the program's callback when they come due. Notices belong to no call, while an
 * answer is tied to a call, which is told whether it was dropped, late or refused. Drops are
 * decided when the work is queued, not when it runs. start() has to come before delivery, because
 * without a callback deliver() sends nothing.
 */
#include "messagebus.h"

#include "faults.h"

#include <QDebug>

namespace KestrinSim {

MessageBus::MessageBus(FaultTable &faults) : m_faults(faults) {}

void MessageBus::start(fKestrinMsgCallback callback, void *user)
{
    m_callback = callback;
    m_user = user;
    m_dispatcher.start();
}

void MessageBus::stop()
{
    // The dispatcher stops before the callback is cleared, as deliver() reads both fields without
    // a lock. Clearing the buffers ends the life of the pointers keepBuffer() gave out.
    m_dispatcher.stop();
    m_callback = nullptr;
    m_user = nullptr;
    QMutexLocker lock(&m_bufferMutex);
    m_buffers.clear();
}

namespace {

// The call whose answer is being made on this thread, and whether it
// comes late (for settle()).
thread_local PendingCall *t_answering = nullptr;
thread_local bool t_answeringLate = false;

bool checkedNotice(const char *tag)
{
    if (AsyncCalls::isNotice(tag))
        return true;
    qCritical("KestrinSim: %s is neither a notice nor an asynchronous entry point; its message is not sent", tag);
    return false;
}

} // namespace

// Worked out when the work is queued, so a later change of latency does not move it. With the
// default 20 ms, a fault delay of 100 and 5 extra, the sum is 125.
int MessageBus::delayOf(const QByteArray &tag, int extraDelayMs) const
{
    return m_latencyMs + m_faults.delayFor(tag) + extraDelayMs;
}

CallRef MessageBus::callOf(const CallRef &call) const
{
    if (!call)
        qCritical("KestrinSim: an answer sent outside a call of an asynchronous entry point is not sent");
    return call;
}

void MessageBus::notify(const char *tag, int64_t orderKey, Messages messages, int extraDelayMs)
{
    if (!checkedNotice(tag) || m_faults.takeDrop(tag))
        return;
    // A message's d1 to d3 are plain integers, so a pointer in them has to stay valid until
    // delivery; keepBuffer() serves that.
    m_dispatcher.post(orderKey, delayOf(tag, extraDelayMs),
                      [this, messages = std::move(messages)] { deliver(messages); });
}

void MessageBus::notifyLater(const char *tag, int64_t orderKey, std::function<Messages()> compute, int extraDelayMs)
{
    if (!checkedNotice(tag))
        return;
    const bool drop = m_faults.takeDrop(tag);
    // A dropped notice still takes effect inside the library; only the
    // message is lost.
    m_dispatcher.post(orderKey, delayOf(tag, extraDelayMs), [this, drop, compute = std::move(compute)] {
        const Messages messages = compute();
        if (!drop)
            deliver(messages);
    });
}

std::optional<int> MessageBus::refusal()
{
    const CallRef call = currentCall();
    return call ? call->refusal(m_faults) : std::nullopt;
}

void MessageBus::answer(int64_t orderKey, Messages messages, int extraDelayMs)
{
    answer(currentCall(), orderKey, std::move(messages), extraDelayMs);
}

void MessageBus::answer(const CallRef &call, int64_t orderKey, Messages messages, int extraDelayMs)
{
    if (!callOf(call))
        return;
    const QByteArray tag = call->tag();
    // The messages are already built, so the refusal is read now; postAnswer() reads it only when
    // the task runs.
    const std::optional<int> refused = call->refusal(m_faults);
    if (m_faults.takeDrop(tag)) {
        call->dropped(messages);
        return;
    }
    // Only a delay from the fault table counts as late, not the latency or the extra delay.
    const bool late = m_faults.delayFor(tag) > 0;
    m_dispatcher.post(orderKey, delayOf(tag, extraDelayMs),
                      [this, call, refused, late, messages = std::move(messages)] {
                          call->answered(messages, late, refused);
                          deliver(messages);
                      });
}

void MessageBus::answerLater(int64_t orderKey, std::function<Messages(std::optional<int>)> compute, int extraDelayMs,
                             const char *tag)
{
    postAnswer(orderKey, extraDelayMs, tag, true, std::move(compute));
}

void MessageBus::runAnswer(int64_t orderKey, std::function<Messages(std::optional<int>)> task, int extraDelayMs)
{
    postAnswer(orderKey, extraDelayMs, nullptr, false, std::move(task));
}

void MessageBus::postAnswer(int64_t orderKey, int extraDelayMs, const char *asTag, bool runWhenDropped,
                            std::function<Messages(std::optional<int>)> compute)
{
    // Looked up before queueing, because the current call belongs to this thread and the task runs
    // on the answer thread.
    const CallRef call = callOf(currentCall());
    if (!call)
        return;
    if (asTag && !AsyncCalls::find(asTag)) {
        qCritical("KestrinSim: %s is no asynchronous entry point; the answer is not sent", asTag);
        return;
    }
    const QByteArray tag = asTag ? QByteArray(asTag) : call->tag();
    const bool drop = m_faults.takeDrop(tag);
    if (drop && !runWhenDropped) {
        call->settle(AsyncCalls::Fate::Kept);
        return;
    }
    const bool late = m_faults.delayFor(tag) > 0;
    m_dispatcher.post(orderKey, delayOf(tag, extraDelayMs), [this, call, drop, late, compute = std::move(compute)] {
        const std::optional<int> refused = call->refusal(m_faults);
        // Set only while compute runs, so that settle() called inside it finds this call and does
        // nothing at other times.
        t_answering = call.get();
        t_answeringLate = late;
        const Messages messages = compute(refused);
        t_answering = nullptr;
        if (drop) {
            call->dropped(messages);
            return;
        }
        call->answered(messages, late, refused);
        deliver(messages);
    });
}

void MessageBus::settle(int result)
{
    if (!t_answering)
        return;
    // Late outranks the result: a refused answer that was also delayed counts as Late, not
    // RefusedInAnswer.
    if (t_answeringLate)
        t_answering->settle(AsyncCalls::Fate::Late);
    else
        t_answering->settle(AsyncCalls::taken(result) ? AsyncCalls::Fate::Answered
                                                       : AsyncCalls::Fate::RefusedInAnswer);
}

void MessageBus::tick(int64_t orderKey, int delayMs, std::function<void()> task)
{
    // The delay is passed on unchanged, with no latency and no fault delay or drop.
    m_dispatcher.post(orderKey, delayMs, std::move(task), true);
}

const char *MessageBus::keepBuffer(QByteArray bytes)
{
    // A zero after the data so texts can be read as C strings.
    bytes.append('\0');
    QMutexLocker lock(&m_bufferMutex);
    m_buffers.push_back(std::move(bytes));
    // The 4097th buffer pushes out the oldest, whose pointer is then dead; a buffer lasts until
    // 4096 more are kept or stop() runs.
    if (m_buffers.size() > kKeptBuffers)
        m_buffers.pop_front();
    return m_buffers.back().constData();
}

void MessageBus::deliver(const Messages &messages)
{
    const fKestrinMsgCallback callback = m_callback;
    if (!callback)
        return;
    for (const Message &m : messages)
        callback(m.type, m.event, m.p1, m.p2, m.p3, m.d1, m.d2, m.d3, m_user);
}

} // namespace KestrinSim
