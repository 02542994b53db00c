// Default configuration records: what a device reports for a type before
// anything was written to it.  Each type registers its own maker once, beside
// the code that knows its record; a type without a maker reads as zeros.
//
//   namespace {
//   void systemDefaults(const KestrinSim::SimDevice &device, int channel, char *record, int size) { ... }
//   }
//   KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_System, systemDefaults)
#pragma once

#include <QByteArray>

namespace KestrinSim {

struct SimDevice;

namespace ConfigDefaults {

// Fills a zeroed record of `size` bytes with the device's factory values.
using Maker = void (*)(const SimDevice &device, int channel, char *record, int size);

// Registers the maker of one type; a second maker for the same type is
// refused (false), so each type has exactly one place that says its defaults.
bool add(int type, Maker maker);
bool has(int type);

// The default record of `type` for this device and channel, `size` bytes.
QByteArray make(int type, const SimDevice &device, int channel, int size);

// Fields a device keeps running by itself (its clock): a type may register
// one clock, which moves a stored record on by the seconds since it was
// written before the record is read.
using Clock = void (*)(char *record, int size, qint64 seconds);
bool addClock(int type, Clock clock);
void runClock(int type, char *record, int size, qint64 seconds);

} // namespace ConfigDefaults
} // namespace KestrinSim

#define KESTRIN_SIM_RECORD_CLOCK(type, clock)                                                \
    static const bool kestrinSimClock_##clock = KestrinSim::ConfigDefaults::addClock(int(type), clock);

#define KESTRIN_SIM_DEFAULT_RECORD(type, maker)                                              \
    static const bool kestrinSimDefault_##maker = KestrinSim::ConfigDefaults::add(int(type), maker);
