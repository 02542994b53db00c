// A decoder keeps one digital-channel record (configuration type 63) for the
// whole device: a read on any channel answers it whole.  A write sent on
// digital channel k takes only what belongs to that channel from the written
// record: its block, its decode delay and its time mode; a write on channel
// -1 replaces the record.  A channel past the record's blocks changes
// nothing.
#include "../configdefaults.h"
#include "kestrinclient.h"

#include <cstddef>
#include <cstring>

namespace KestrinSim::DecoderChannels {

namespace {

void blockOfTheChannel(int channel, const char *written, char *held, int size)
{
    if (size != int(sizeof(tagKestrin_DigitalChannelConfig)))
        return;
    if (channel < 0) {
        std::memcpy(held, written, size_t(size));
        return;
    }
    if (channel >= kKestrinDigitalChannels)
        return;
    const size_t at = offsetof(tagKestrin_DigitalChannelConfig, stDecordCfgs)
        + size_t(channel) * sizeof(tagKestrin_NetDigitChnConfig);
    std::memcpy(held + at, written + at, sizeof(tagKestrin_NetDigitChnConfig));
    const size_t delay = offsetof(tagKestrin_DigitalChannelConfig, stDecodeParam) + size_t(channel) * sizeof(int32_t);
    std::memcpy(held + delay, written + delay, sizeof(int32_t));
    const size_t mode = offsetof(tagKestrin_DigitalChannelConfig, stTimeSynParam) + size_t(channel) * sizeof(int32_t);
    std::memcpy(held + mode, written + mode, sizeof(int32_t));
}

} // namespace

KESTRIN_SIM_RECORD_CHANNEL_MERGE(DeviceConfig_DigitalChannel, blockOfTheChannel)

} // namespace KestrinSim::DecoderChannels
