// The digital (IP) channels of a simulated recorder (configuration type 63):
// what it reports before anything was saved, and whether a digital channel
// has a remote device to pull its video from.
#pragma once

#include "kestrinclient.h"

namespace KestrinSim {

struct SimDevice;

namespace DigitalChannels {

// The factory record: every digital channel of the catalogue enabled on a
// single link to its first entry, a made-up camera.
void fill(const SimDevice &device, tagKestrin_DigitalChannelConfig &record);

// How many digital channels the record describes, within 0..64 whatever
// the device sent.
int describedCount(const tagKestrin_DigitalChannelConfig &record);

// Whether the channel is in use and a remote device is chosen for it: on a
// single link the chosen entry holds an address, on a multi link at least
// one enabled entry does.
bool hasSource(const tagKestrin_NetDigitChnConfig &channel);

} // namespace DigitalChannels
} // namespace KestrinSim
