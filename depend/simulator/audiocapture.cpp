/*
 * Feeds a generated sine tone to a callback from a worker thread, block by block on a steady
 * clock. Opening ends any earlier capture, then starts the thread with a new generation number.
 * Closing raises that number and wakes the thread, which leaves at its next wait.
 */
#include "audiocapture.h"

#include "results.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace KestrinSim {

namespace {
constexpr int kToneHz = 440;
constexpr double kToneAmplitude = 8000.0;
constexpr int kMaxBlockBytes = 1 << 20;
} // namespace

AudioCapture::~AudioCapture()
{
    close();
}

int AudioCapture::open(fKestrinAudioDataCallback callback, int bitsPerSample, int samplesPerSec, int lengthBytes,
                       void *user, int paceFactor)
{
    if (!callback || bitsPerSample != 16 || samplesPerSec <= 0 || lengthBytes < 2 || lengthBytes > kMaxBlockBytes)
        return Result::InvalidParam;
    close();
    std::lock_guard lock(m_mutex);
    m_open = true;
    // A thread detached by an earlier close still ends after a reopen, as its number no longer
    // matches.
    const uint64_t generation = ++m_generation;
    const int pace = paceFactor > 0 ? paceFactor : 1;
    m_thread = std::thread([this, generation, callback, samplesPerSec, lengthBytes, user, pace] {
        run(generation, callback, samplesPerSec, lengthBytes, user, pace);
    });
    return Result::Success;
}

int AudioCapture::close()
{
    // Joined only after the lock is released, since run() needs the mutex to notice the new
    // generation.
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open)
            return Result::Success;
        m_open = false;
        ++m_generation;
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach(); // closed from the callback: it ends when the callback returns
        else
            thread.join();
    }
    return Result::Success;
}

bool AudioCapture::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void AudioCapture::run(uint64_t generation, fKestrinAudioDataCallback callback, int samplesPerSec, int lengthBytes, void *user,
                       int paceFactor)
{
    std::vector<short> block(size_t(lengthBytes / 2));
    // 320 bytes are 160 samples, at 8000 a second 20000 microseconds; a pace of 2 halves that.
    const auto period =
        std::chrono::microseconds(int64_t(block.size()) * 1000000 / (int64_t(samplesPerSec) * paceFactor));
    auto due = std::chrono::steady_clock::now() + period;
    // Runs on across blocks, so the tone has no phase jump where they meet.
    int64_t sample = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_until(lock, due, [&] { return m_generation != generation; }))
                return;
        }
        for (short &s : block) {
            s = short(kToneAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz * double(sample) / samplesPerSec));
            ++sample;
        }
        callback(block.data(), int(block.size() * 2), user);
        // Stepping from the due time, not from now, keeps the callback's own duration from adding
        // up as drift.
        due += period;
    }
}

} // namespace KestrinSim
