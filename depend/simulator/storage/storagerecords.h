// The storage records of a simulated device: its disks (type 36), which a
// save changes by the operation it carries, and its recording and snapshot
// schedules (types 37 and 38).
#pragma once

#include <QByteArray>

namespace KestrinSim {

struct SimDevice;

namespace StorageRecords {

// Runs the operation in the control part of `request` (a whole type-36
// record) on the disks the device holds (`held`, changed in place; its
// control part is left zero).  Returns 1, or the library's error code when
// the operation names a disk, partition or size the device does not have
// (then `held` is unchanged).
int applyOperation(const SimDevice &device, const QByteArray &request, QByteArray *held);

} // namespace StorageRecords
} // namespace KestrinSim
