// The library's answer thread.  Every message and callback the library sends
// is delivered from here, never on the caller's thread, so a caller can hold
// its own locks while calling in.  Answers to one device keep the order in
// which they were posted even when some of them are delayed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace KestrinSim {

class Dispatcher
{
public:
    using Clock = std::chrono::steady_clock;
    using Task = std::function<void()>;

    Dispatcher() = default;
    ~Dispatcher();
    Dispatcher(const Dispatcher &) = delete;
    Dispatcher &operator=(const Dispatcher &) = delete;

    void start();
    // Joins the thread; tasks not yet due are dropped.  After stop() returns
    // no task runs any more.
    void stop();
    bool running() const;
    bool onDispatcherThread() const;

    // Runs `task` on the answer thread `delayMs` from now, but never before
    // an earlier task of the same ordering key (a device id; 0 for none).
    // Background tasks (the ticks of a running playback, download or
    // microphone) do not count as pending work for waitIdle(): they go on
    // for as long as the program lets them.
    void post(int64_t orderKey, int delayMs, Task task, bool background = false);

    // Waits until no foreground task is queued or running; false on time-out.
    bool waitIdle(int timeoutMs);

private:
    struct Entry {
        Clock::time_point due;
        uint64_t seq;
        bool background;
        Task task;
        bool operator>(const Entry &o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_queue;
    std::map<int64_t, Clock::time_point> m_lastDue;
    std::thread m_thread;
    std::thread::id m_threadId;
    uint64_t m_seq = 0;
    bool m_stop = false;
    bool m_running = false;
    bool m_busy = false;
    int m_foreground = 0; // queued foreground tasks
};

} // namespace KestrinSim
