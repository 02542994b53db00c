// What a device does with its maintenance records: which stored records a
// restore of defaults forgets, and the configuration and camera log
// transfers (types 69, 350, 353 and 354).
#pragma once

#include <QByteArray>

namespace KestrinSim {

struct SimDevice;

namespace MaintenanceRecords {

// Whether a restore (the 14-byte type-40 record) brings a record of this
// type back to its factory state.
bool restores(const char *resumeRecord, int type);
// Whether the restore is to the factory state (everything, imports too).
bool factoryRestore(const char *resumeRecord);

// The device's configuration as it exports it: `imported` when a
// configuration was imported, otherwise one made from the catalogue entry.
QByteArray exportedConfiguration(const SimDevice &device, const QByteArray &imported);
// Whether bytes are a configuration this device takes.
bool acceptsConfiguration(const QByteArray &data);

// Fills the 65604-byte transfer record of a read: the configuration (69),
// a channel's log (350), or writes the configuration into the file the
// record names (353).  Returns the answer's result.
int answerRead(int type, const SimDevice &device, int channel, const QByteArray &imported, char *record);
// Checks a write and gives the configuration it imports (69: the record's
// data; 354: the named file's); the result, 1 when `configuration` is set.
int takeWrite(int type, const QByteArray &record, QByteArray *configuration);

} // namespace MaintenanceRecords
} // namespace KestrinSim
