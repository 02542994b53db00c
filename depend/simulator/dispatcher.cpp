/*
 * Runs posted tasks one at a time on one thread, from a queue sorted by due time and then by
 * posting number. post() fills the queue and wakes run(), which sleeps until the first entry is
 * due and runs it with the mutex released. That mutex guards the queue, flags and counters; m_wake
 * signals new work or a stop, m_idle serves waitIdle().
 */
#include "dispatcher.h"

namespace KestrinSim {

Dispatcher::~Dispatcher()
{
    stop();
}

void Dispatcher::start()
{
    std::lock_guard lock(m_mutex);
    if (m_running)
        return;
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    m_threadId = m_thread.get_id();
}

void Dispatcher::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        m_stop = true;
    }
    // The mutex is free by now: run() must take it again to see m_stop, so joining while holding
    // it would deadlock.
    m_wake.notify_all();
    if (m_thread.joinable()) {
        if (std::this_thread::get_id() == m_threadId)
            m_thread.detach(); // stopped from one of our own callbacks: cannot join ourselves
        else
            m_thread.join();
    }
    std::lock_guard lock(m_mutex);
    m_queue = {};
    m_lastDue.clear();
    m_running = false;
    m_busy = false;
    m_foreground = 0;
    m_threadId = {};
    m_idle.notify_all();
}

bool Dispatcher::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running && !m_stop;
}

bool Dispatcher::onDispatcherThread() const
{
    std::lock_guard lock(m_mutex);
    return std::this_thread::get_id() == m_threadId;
}

void Dispatcher::post(int64_t orderKey, int delayMs, Task task, bool background)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_stop)
            return;
        Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs);
        if (orderKey != 0) {
            auto &last = m_lastDue[orderKey];
            // After a 500 ms task, a 0 ms one posted at once under the same key gets the same due
            // time, and its higher m_seq puts it second.
            if (due < last)
                due = last;
            last = due;
        }
        m_queue.push(Entry{due, ++m_seq, background, std::move(task)});
        if (!background)
            ++m_foreground;
    }
    m_wake.notify_all();
}

bool Dispatcher::waitIdle(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return !m_running || (m_foreground == 0 && !m_busy); });
}

void Dispatcher::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_queue.empty()) {
            m_foreground = 0;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            continue;
        }
        const Clock::time_point due = m_queue.top().due;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        // top() is const, hence the cast; the move leaves due and seq intact, and pop() compares
        // nothing else.
        Task task = std::move(const_cast<Entry &>(m_queue.top()).task);
        const bool background = m_queue.top().background;
        m_queue.pop();
        if (!background)
            --m_foreground;
        m_busy = !background;
        lock.unlock();
        task();
        // Captured objects are destroyed while the mutex is free, so their destructors may call
        // post().
        task = nullptr;
        lock.lock();
        m_busy = false;
        if (m_foreground == 0)
            m_idle.notify_all();
    }
}

} // namespace KestrinSim
