// What a device reports for the camera masking (type 48) and video loss
// (type 49) alarms of a channel before anything was written: what it can
// link (from its catalogue entry: channels, alarm outputs, PTZ for devices
// with a PTZ line), the alarm off, middle sensitivity, ten-second delays,
// armed all week, and no channel or output linked.  A save on the device as
// a whole (channel -1) is saved on each of its channels.
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "simulator/alarms/alarmlinkage.h"
#include "kestrinclient.h"

#include <cstring>

namespace KestrinSim {

namespace {

constexpr int kMiddleLevel = 3;

void blindDetectDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_BlindDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_BlindDetectConfig *>(record);
    fillAlarmHead(device, *r);
    r->pBlindConfigs.iLevel = kMiddleLevel;
    fillDefaultLinkage(r->pBlindConfigs.hEvent);
}

void videoLossDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_VideoLossDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_VideoLossDetectConfig *>(record);
    fillAlarmHead(device, *r);
    fillDefaultLinkage(r->pVideoLossConfigs.hEvent);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_AlarmBlindDetect, blindDetectDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_AlarmBlindDetect, EveryChannelOnAll)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_AlarmVideoLossDetect, videoLossDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_AlarmVideoLossDetect, EveryChannelOnAll)

} // namespace KestrinSim
