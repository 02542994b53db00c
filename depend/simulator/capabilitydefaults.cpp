// The capability record (configuration type 0) a device reports before
// anything was written to it: the flags follow the catalogue's capabilities.
#include "catalogue.h"
#include "configdefaults.h"

#include "kestrinclient.h"

namespace {

constexpr int kCapabilityRecordSize = 229;
// vOtherFunction[85]: the device keeps its log storage settings (type 340).
constexpr int kLogStorageFlagOffset = 199;

void capabilityDefaults(const KestrinSim::SimDevice &device, int /*channel*/, char *record, int size)
{
    if (size != kCapabilityRecordSize)
        return;
    if (device.has(QStringLiteral("logstorage")))
        record[kLogStorageFlagOffset] = 1;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_SystemFunction, capabilityDefaults)
