// The log storage record (type 340) of a device that has not been told
// otherwise: the log is kept in memory and not in flash.
#include "configdefaults.h"
#include "catalogue.h"
#include "kestrinclient.h"

#include <cstring>

namespace KestrinSim {
namespace {

void logStorageDefaults(const SimDevice &, int, char *record, int size)
{
    if (size < int(sizeof(Kestrin_LogStorage)))
        return;
    Kestrin_LogStorage storage{};
    storage.bStorageMemory = true;
    storage.bStorageFlash = false;
    std::memcpy(record, &storage, sizeof storage);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_LOG_STORAGE, logStorageDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_LOG_STORAGE, WholeDevice)

} // namespace KestrinSim
