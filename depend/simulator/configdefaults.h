// Default configuration records: what a device reports for a type before
// anything was written to it, how the device keeps the type's records, and
// what saving one type changes in another.  Each type registers these once,
// beside the code that knows its record; a type without a maker reads as
// zeros, one without a storage is kept per channel, and a save changes
// nothing else unless an effect says so.
//
//   namespace {
//   void logStorageDefaults(const KestrinSim::SimDevice &device, int channel, char *record, int size) { ... }
//   }
//   KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_LOG_STORAGE, logStorageDefaults)
//   KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_LOG_STORAGE, WholeDevice)
//
//   // A saved digital channel record changes what the status record reads.
//   bool statusFollowsChannels(const KestrinSim::ConfigDefaults::Change &change, char *status, int size) { ... }
//   KESTRIN_SIM_RECORD_EFFECT(DeviceConfig_DigitalChannel, DeviceConfig_DigitalChannelStatus, statusFollowsChannels)
#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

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

// How a device keeps the records of a type.
enum class Storage {
    // One record per channel; channel -1 (the device as a whole) is a
    // record of its own.  Types that register no storage are kept so.
    PerChannel,
    // One record per device: whatever channel a save or read names, it is
    // the same record (made by the maker with channel -1).
    WholeDevice,
    // One record per channel, and a save on channel -1 is saved on every
    // channel of the device too, so each of them reads it back.
    EveryChannelOnAll,
};

// Registers how a type is kept; a second registration of the same type is
// refused (false).
bool addStorage(int type, Storage storage);
Storage storage(int type);
// The channel a record of `type` asked for on `channel` is kept under.
int storedChannel(int type, int channel);

// Test control: `type` is kept as `storage` until clearTestStorage(), above
// its registration; clearTestStorage() also drops the effects tests added.
void setTestStorage(int type, Storage storage);
void clearTestStorage();

// A record of `source` was just saved on a device.  An effect registered for
// (source, target) is called for every record of `target` the device keeps
// (the one record of a whole-device target; channel -1 and each channel of
// the device otherwise), with the saved record and the target's record as
// the device holds it (its default when it was never saved), and changes
// the target in place.  It returns true when it changed it: only then is
// the target stored.  Effects do not set off further effects.
struct Change {
    const SimDevice &device;
    int savedChannel;  // the channel the source record was saved on (-1: the device)
    const char *saved; // the source record as saved
    int savedSize;
    int channel;       // the channel of the target record at hand
};
using Effect = bool (*)(const Change &change, char *target, int targetSize);
using EffectFunction = std::function<bool(const Change &change, char *target, int targetSize)>;
struct EffectEntry {
    int target;
    EffectFunction effect;
};
// Registers one effect; the same effect twice for one pair is refused.
bool addEffect(int source, int target, Effect effect);
// The registered effects of `source`, then those tests added.
QList<EffectEntry> effectsOf(int source);

// Test control: an effect kept until clearTestStorage().
void addTestEffect(int source, int target, EffectFunction effect);

// How a device takes a written record of a type into the one it holds,
// for devices that change only what the write names: called with the
// written record and the held one (its default when never saved), of the
// type's size; changes the held one in place.  Seeds are kept whole.
using Merge = void (*)(const char *written, char *held, int size);
bool addMerge(int type, Merge merge);
// False when the type takes writes whole.
bool merge(int type, const char *written, char *held, int size);
// The same for devices whose write names the part it changes by the
// channel it is sent on (a record of the whole device where a write on
// channel k changes the block of channel k only); tried before the plain
// merge of the type.
using ChannelMerge = void (*)(int channel, const char *written, char *held, int size);
bool addChannelMerge(int type, ChannelMerge merge);
bool merge(int type, int channel, const char *written, char *held, int size);

// A type whose reads show another type's record (a status that follows the
// settings): called with the source record as the device holds it (its
// clock run on) and the type's own record, changed in place.
using View = void (*)(const char *source, int sourceSize, char *record, int size);
bool addView(int type, int source, View view);
// The source type of the type's view, or -1 when it has none.
int viewSource(int type, View *view);

} // namespace ConfigDefaults
} // namespace KestrinSim

#define KESTRIN_SIM_CONCAT_(a, b) a##b
#define KESTRIN_SIM_CONCAT(a, b) KESTRIN_SIM_CONCAT_(a, b)

// KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_DigitalChannel, WholeDevice)
#define KESTRIN_SIM_RECORD_STORAGE(type, kind)                                                 \
    static const bool KESTRIN_SIM_CONCAT(kestrinSimStorage_, __COUNTER__) =                    \
        KestrinSim::ConfigDefaults::addStorage(int(type), KestrinSim::ConfigDefaults::Storage::kind);

#define KESTRIN_SIM_RECORD_EFFECT(source, target, effect)                                      \
    static const bool KESTRIN_SIM_CONCAT(kestrinSimEffect_, __COUNTER__) =                     \
        KestrinSim::ConfigDefaults::addEffect(int(source), int(target), effect);

#define KESTRIN_SIM_RECORD_CLOCK(type, clock)                                                \
    static const bool kestrinSimClock_##clock = KestrinSim::ConfigDefaults::addClock(int(type), clock);

#define KESTRIN_SIM_DEFAULT_RECORD(type, maker)                                              \
    static const bool kestrinSimDefault_##maker = KestrinSim::ConfigDefaults::add(int(type), maker);

#define KESTRIN_SIM_RECORD_MERGE(type, merge)                                                \
    static const bool kestrinSimMerge_##merge = KestrinSim::ConfigDefaults::addMerge(int(type), merge);

#define KESTRIN_SIM_RECORD_CHANNEL_MERGE(type, merge)                                        \
    static const bool kestrinSimChannelMerge_##merge =                                         \
        KestrinSim::ConfigDefaults::addChannelMerge(int(type), merge);

#define KESTRIN_SIM_RECORD_VIEW(type, source, view)                                          \
    static const bool kestrinSimView_##view = KestrinSim::ConfigDefaults::addView(int(type), int(source), view);
