// The overlay record of a simulated device (configuration type 42): what it
// reports before anything was saved, and the channel names a saved record
// gives the device.
#pragma once

#include <QByteArray>
#include <QString>

namespace KestrinSim {

struct SimDevice;

namespace OverlayRecord {

// The name of `channel` in an overlay record as the device holds it, read
// no further than its slot; `fallback` when the record is not a whole
// overlay record or the channel lies outside its 64 slots.
QString channelName(const QByteArray &record, int channel, const QString &fallback);

} // namespace OverlayRecord
} // namespace KestrinSim
