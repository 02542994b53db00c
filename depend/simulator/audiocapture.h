// The microphone: while open, a thread of its own hands the program's
// callback a tone in blocks of the length it asked for, at the pace the
// sample rate gives.  Closing joins the thread, so no block arrives after
// close() returns (unless close() is called from the callback itself).
#pragma once

#include "kestrinclient.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace KestrinSim {

class AudioCapture
{
public:
    ~AudioCapture();

    // paceFactor: blocks come that many times faster than the sample rate
    // gives (tests record seconds in a fraction of one).
    int open(fKestrinAudioDataCallback callback, int bitsPerSample, int samplesPerSec, int lengthBytes, void *user,
             int paceFactor = 1);
    int close();
    bool isOpen() const;

private:
    void run(uint64_t generation, fKestrinAudioDataCallback callback, int samplesPerSec, int lengthBytes, void *user,
             int paceFactor);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    uint64_t m_generation = 0; // a thread runs while its generation is current
    bool m_open = false;
};

} // namespace KestrinSim
