// Recommended bit rates of a simulated device: what it answers to a bit-rate
// request (computed from the encoding record the request carries, read
// during the call) and after a read of the encoding record (the qualified
// rates of each stream), with the log of the requests it received and the
// answers a test queued in place of the computed ones.
#pragma once

#include <array>
#include <vector>

namespace KestrinSim::EncodeBitRates {

constexpr int kListLength = 6;

struct Answer {
    std::array<int, kListLength> values{}; // ended by the first value <= 0
    int selected = 0;
};

// One request as the device received it.
struct Request {
    int stream = 0;
    int channelNum = 0;
    int element7 = 0; // element 7 of the caller's 32-int buffer (0 without one)
    bool frameChanged = false;
};

// The rates for channel `channel` of an encoding record of whole size (null:
// none): the row of the stream's resolution in the normal table (the H.265
// table for compression 8), selecting the stream's quality.  Nothing for a
// channel or code the record cannot hold.
Answer fromRecord(const char *record, int channel, int stream);

// The answer for a device's stream: the queued one when a test queued one,
// else `computed`.
Answer next(int device, int stream, const Answer &computed);
void queue(int device, int stream, const Answer &answer);

void log(int device, const Request &request);
std::vector<Request> requests(int device);

// Forgets the log and the queued answers (library reset and shutdown).
void clear();

} // namespace KestrinSim::EncodeBitRates
