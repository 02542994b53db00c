// What a simulated recorder reports of its channel modes (configuration type
// 71, one record for the whole recorder): three modes built from the
// catalogue's analog and digital counts (all analog channels at the highest
// analog resolution beside the digital ones, half of them given over to
// digital channels, all of them digital), each with its playback numbers.
// A recorder with the custom channel capability (capability byte 10) also
// tells per mode which channel counts a custom split may have and how many
// analog and digital positions it allows; its stored split starts as the
// first mode's.  Cameras have no channel modes: their record stays zero.
#include "kestrinclient.h"
#include "records/channelmode.h"

#include "../catalogue.h"
#include "../configdefaults.h"

#include <algorithm>
#include <array>

namespace KestrinSim {

namespace {

constexpr std::array<int, 15> kCounts = {1, 2, 3, 4, 6, 8, 9, 10, 12, 16, 20, 24, 25, 32, 64};

uint8_t byteCount(int n)
{
    return uint8_t(std::clamp(n, 0, 255));
}

bool customCapability(const SimDevice &device)
{
    return device.capabilityBytes.contains(int(EncodeFUNCTION_TYPE_CUSTOM_CHN_DA_MODE));
}

void channelModeDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_ChannelModeConfig)) || device.type == DeviceType_IPC)
        return;
    auto &config = *reinterpret_cast<tagKestrin_ChannelModeConfig *>(record);
    const int analog = std::clamp(device.analog, 0, kKestrinCustomPositions);
    const int total = std::clamp(device.analog + device.digital, 0, kKestrinCustomPositions);
    const int splits[3] = {analog, analog / 2, 0};

    config.bShowMaxNum = true;
    tagKestrin_CaptureTotalHVRCapV2 &list = config.stChannelModeCfg.HVRTotalCap;
    list.nHVRCap = 3;
    for (int m = 0; m < 3; ++m) {
        tagKestrin_CaptrureHVRCapV2 &mode = list.HVRCap[m];
        mode.AnalogCap.n1080PChn = byteCount(splits[m]);
        mode.DigitalCap.n1080PChn = byteCount(total - splits[m]);
        mode.DigitalCap.nPlayChn = byteCount(total);            // playback maximum
        mode.AnalogCap.nPlayChn = byteCount(std::min(total, 4)); // playback default
    }
    config.stChannelModeCfg.HVRCurCapMode = 0;

    if (!customCapability(device))
        return;
    tagKestrin_CustomModeAbilityAll &abilities = config.stCustomModeAbility;
    abilities.nCustomMode = 3;
    int largest = 0;
    for (int count : kCounts)
        if (count <= total)
            largest = count;
    for (int m = 0; m < 3; ++m) {
        tagKestrin_CustomModeAbilty &a = abilities.CustomMode[m];
        for (int count : kCounts)
            if (count <= total)
                a.SplitMsk[count - 1] = 1;
        a.AnalogChnMax = splits[m];
        a.DigitalChnMax = total;
        a.TotalChnMax = total;
    }
    tagKestrin_ChnDAModeState &state = config.stChnDAModeState;
    state.bUserCustomMode = false;
    state.ChnTotalNum = largest;
    for (int p = 0; p < total; ++p)
        state.ChnMode[p] = p < analog ? 1 : 0;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_DigitalChannelMode, channelModeDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_DigitalChannelMode, WholeDevice)

} // namespace KestrinSim
