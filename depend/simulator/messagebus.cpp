#include "messagebus.h"

#include "faults.h"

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
    m_dispatcher.stop();
    m_callback = nullptr;
    m_user = nullptr;
    QMutexLocker lock(&m_bufferMutex);
    m_buffers.clear();
}

void MessageBus::send(const QByteArray &tag, int64_t orderKey, Messages messages, int extraDelayMs)
{
    if (m_faults.takeDrop(tag))
        return;
    const int delay = m_latencyMs + m_faults.delayFor(tag) + extraDelayMs;
    m_dispatcher.post(orderKey, delay, [this, messages = std::move(messages)] { deliver(messages); });
}

void MessageBus::sendLater(const QByteArray &tag, int64_t orderKey, std::function<Messages()> compute,
                           int extraDelayMs)
{
    const bool drop = m_faults.takeDrop(tag);
    const int delay = m_latencyMs + m_faults.delayFor(tag) + extraDelayMs;
    // A dropped answer still takes effect inside the library (the device did
    // the work); only the message is lost.
    m_dispatcher.post(orderKey, delay, [this, drop, compute = std::move(compute)] {
        const Messages messages = compute();
        if (!drop)
            deliver(messages);
    });
}

void MessageBus::run(const QByteArray &tag, int64_t orderKey, std::function<void()> task, int extraDelayMs)
{
    if (m_faults.takeDrop(tag))
        return;
    const int delay = m_latencyMs + m_faults.delayFor(tag) + extraDelayMs;
    m_dispatcher.post(orderKey, delay, std::move(task));
}

void MessageBus::tick(int64_t orderKey, int delayMs, std::function<void()> task)
{
    m_dispatcher.post(orderKey, delayMs, std::move(task), true);
}

const char *MessageBus::keepBuffer(QByteArray bytes)
{
    // A zero after the data so texts can be read as C strings.
    bytes.append('\0');
    QMutexLocker lock(&m_bufferMutex);
    m_buffers.push_back(std::move(bytes));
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
