// The stream and snapshot encoding record of a simulated device (types 41
// and 43): H.264 and H.265, the resolutions up to the catalogue's stream
// sizes, PAL, an encode power for every channel and one encode slot per
// channel at the catalogue's sizes and frame rates.  It carries the digital
// channel blocks and their states as types 63 and 70 report them.
#include "channelstatus.h"
#include "digitalchannels.h"

#include "../catalogue.h"
#include "../configdefaults.h"
#include "records/encoding.h"

#include <cstring>
#include <memory>

namespace KestrinSim::EncodeMedia {

namespace {

// Pixels of a frame of each resolution code, PAL.
constexpr uint32_t kPixels[Kestrin_CAPTURE_SIZE_EXT_V3_NR] = {
    405504,  202752,  202752,  101376,  25344,   307200,  76800,   230400,  20480,   46080,   534528,
    921600,  1228800, 1920000, 2073600, 2304000, 2635776, 3145728, 4915200, 1019520, 3686400, 6291456,
    7990272, 12000000, 8294400, 460800, 589824,  230400,  1572864, 1843200, 2457600, 4147200};
constexpr int kPal = 0;
constexpr int kQualityGood = 4;
constexpr int kConstantRate = 0;
constexpr int kIFrameInterval = 2;
constexpr int kMainBitRateKbps = 2048;
constexpr int kExtraBitRateKbps = 384;
constexpr int kMaxChannels = 64;

uint32_t pixelsOf(const QSize &size)
{
    return uint32_t(qMax(0, size.width())) * uint32_t(qMax(0, size.height()));
}

// The code of a frame size: the largest resolution that fits in it (D1
// when none does).
int codeOf(const QSize &size)
{
    const uint32_t pixels = pixelsOf(size);
    int best = Kestrin_CAPTURE_SIZE_D1;
    for (int code = 0; code < Kestrin_CAPTURE_SIZE_EXT_V3_NR; ++code)
        if (kPixels[code] <= pixels && kPixels[code] > kPixels[best])
            best = code;
    return best;
}

void offerUpTo(const QSize &size, int32_t (&offered)[Kestrin_CAPTURE_SIZE_EXT_V3_NR])
{
    const uint32_t pixels = pixelsOf(size);
    for (int code = 0; code < Kestrin_CAPTURE_SIZE_EXT_V3_NR; ++code)
        offered[code] = kPixels[code] <= pixels ? 1 : 0;
}

// A bit rate the device itself recommends for the resolution: the first of
// its list that reaches `nominal`, else the list's last.
int offeredRate(int resolution, int nominal)
{
    const KestrinBitRates::Row &row = KestrinBitRates::kNormal[size_t(resolution)];
    for (int rate : row)
        if (rate >= nominal)
            return rate;
    return row.back();
}

tagKestrin_MEDIA_FORMAT stream(const QSize &size, int fps, int bitRateKbps)
{
    tagKestrin_MEDIA_FORMAT f{};
    const int resolution = codeOf(size);
    f.vfFormat = tagKestrin_VIDEO_FORMAT{Kestrin_CAPTURE_COMP_H264, resolution, kConstantRate, kQualityGood, fps,
                                         offeredRate(resolution, bitRateKbps), kIFrameInterval};
    f.bVideoEnable = true;
    return f;
}

void fillSlot(const SimDevice &device, tagKestrin_CONFIG_ENCODE &slot)
{
    for (int kind = 0; kind < Kestrin_ENCODE_TYPE_NUM; ++kind) {
        slot.dstMainFmt[kind] = stream(device.mainSize, device.mainFps, kMainBitRateKbps);
        slot.dstExtraFmt[kind] = stream(device.extraSize, device.extraFps, kExtraBitRateKbps);
    }
}

// The digital channel blocks and their states, as the recorder holding
// `channels` reports them.
void carryChannels(const SimDevice &device, const tagKestrin_DigitalChannelConfig &channels,
                   tagKestrin_EncodeMediaConfig &c)
{
    std::memcpy(&c.stDecorderCfgs, &channels.stDecordCfgs, sizeof c.stDecorderCfgs);
    ChannelStatus::fill(device, channels, c.stDecorderChnState);
}

void fill(const SimDevice &device, tagKestrin_EncodeMediaConfig &c)
{
    const int analog = qBound(0, device.analog, kMaxChannels);
    const int digital = qBound(0, device.digital, kMaxChannels - analog);
    const int channels = analog + digital;
    c.bSupportDigitEncode = digital > 0;
    c.bSupportDoubleStream = true;
    c.nByChannelCount = analog;
    c.nDigitChannelCount = digital;
    c.nMainMaxFPS = device.mainFps;
    c.nExpendMaxFPS = device.extraFps;
    c.stCfgNormal.iVideoFormat = kPal;
    for (int code : {Kestrin_CAPTURE_COMP_H264, Kestrin_CAPTURE_COMP_H265}) {
        c.nMainCodeMode[code] = 1;
        c.nExpendCodeMode[code] = 1;
    }
    offerUpTo(device.mainSize, c.nMainResolution);
    offerUpTo(device.extraSize, c.nExpendResolution);
    // Beside any main resolution the extra stream may take what it offers.
    uint32_t extraCodes = 0;
    for (int code = 0; code < Kestrin_CAPTURE_SIZE_EXT_V3_NR; ++code)
        if (c.nExpendResolution[code] != 0)
            extraCodes |= 1u << code;
    for (auto &row : c.stEncodeAbility.ExImageSizePerChannelEx)
        for (uint32_t &mask : row)
            mask = extraCodes;

    const uint32_t power = pixelsOf(device.mainSize) * uint32_t(device.mainFps)
        + pixelsOf(device.extraSize) * uint32_t(device.extraFps);
    c.stEncodeAbility.iMaxEncodePower = power * uint32_t(channels);
    for (int ch = 0; ch < channels; ++ch) {
        c.stEncodeAbility.nMaxPowerPerChannel[ch] = power;
        c.stEncodeChDisplay.displayChanelMask[ch] = 1;
        if (ch < analog) {
            fillSlot(device, c.stEncodeCfgs.vEncodeConfigAll[ch]);
            continue;
        }
        // A digital channel's slot is element ch of its digital index; the
        // same slot of element ch (its mirror) says so by its video flag.
        const int d = ch - analog;
        fillSlot(device, c.stDigAllCfg[d].vEncodeConfigAll[ch]);
        fillSlot(device, c.stDigAllCfg[ch].vEncodeConfigAll[ch]);
        tagKestrin_DigitDevInfo &info = c.stDigEncodeAbility[ch];
        info.enable = true;
        info.nCapture = 1;
        info.videoFormat = kPal;
        info.ability.iMaxEncodePower = power;
        info.ability.nMaxPowerPerChannel[0] = power;
    }

    auto held = std::make_unique<tagKestrin_DigitalChannelConfig>();
    std::memset(static_cast<void *>(held.get()), 0, sizeof *held);
    DigitalChannels::fill(device, *held);
    carryChannels(device, *held, c);
}

void defaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_EncodeMediaConfig)))
        return;
    fill(device, *reinterpret_cast<tagKestrin_EncodeMediaConfig *>(record));
}

// The snapshot page reads the same record; the device keeps it apart.
void snapshotDefaults(const SimDevice &device, int channel, char *record, int size)
{
    defaults(device, channel, record, size);
}

// A saved digital channel record reaches the blocks and states the encoding
// record carries.
bool followChannels(const ConfigDefaults::Change &change, char *target, int targetSize)
{
    if (change.savedSize != int(sizeof(tagKestrin_DigitalChannelConfig))
        || targetSize != int(sizeof(tagKestrin_EncodeMediaConfig)))
        return false;
    auto *c = reinterpret_cast<tagKestrin_EncodeMediaConfig *>(target);
    const auto &channels = *reinterpret_cast<const tagKestrin_DigitalChannelConfig *>(change.saved);
    auto before = std::make_unique<tagKestrin_EncodeMediaConfig>();
    std::memcpy(static_cast<void *>(before.get()), c, sizeof *c);
    carryChannels(change.device, channels, *c);
    return std::memcmp(before.get(), c, sizeof *c) != 0;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_EncodeConfig, defaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_EncodeConfig, WholeDevice)
KESTRIN_SIM_RECORD_EFFECT(DeviceConfig_DigitalChannel, DeviceConfig_EncodeConfig, followChannels)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_EncodeConfigSnapshot, snapshotDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_EncodeConfigSnapshot, WholeDevice)
KESTRIN_SIM_RECORD_EFFECT(DeviceConfig_DigitalChannel, DeviceConfig_EncodeConfigSnapshot, followChannels)

} // namespace KestrinSim::EncodeMedia
