// The factory overlay record: the catalogue's channel names and counts, the
// title at the lower left and the time at the top of every channel, no mask
// and no text line, the recorder's monitor resolutions, and the digital
// channel blocks and states as types 63 and 70 report them.  Its general
// part is the device's general record, whose clock runs on.
#include "overlayrecord.h"

#include "channelstatus.h"
#include "digitalchannels.h"

#include "../catalogue.h"
#include "../configdefaults.h"
#include "localtext.h"
#include "records/overlay.h"

#include <cstring>
#include <memory>

namespace KestrinSim::OverlayRecord {

namespace {

constexpr int kTitleLeft = 200;
constexpr int kTitleTop = 7400;
constexpr int kTimeLeft = 4600;
constexpr int kTimeTop = 300;
constexpr int kWindowAlpha = 175;
const char *const kMonitorSizes[] = {"1920*1080", "1280*1024", "1024*768"};
constexpr int kMonitorWidth = 1920;
constexpr int kMonitorHeight = 1080;

// The rectangle repeats left and top as its far corner, so it marks a position and has no extent.
// All four colour bytes are 255, which makes their order irrelevant.
tagKestrin_VIDEO_WIDGET box(int left, int top)
{
    tagKestrin_VIDEO_WIDGET w{};
    w.rgbaFrontground = 0xFFFFFFFFu;
    w.rcRelativePos = tagKestrin_Rect{left, top, left, top};
    w.bPreviewBlend = true;
    w.bEncodeBlend = true;
    return w;
}

// Copies the channel blocks as raw bytes and derives the states from the same record, so the two
// parts of the overlay record agree. The copy length is that of the destination field.
void carryChannels(const SimDevice &device, const tagKestrin_DigitalChannelConfig &channels,
                   tagKestrin_OutPutConfig &c)
{
    std::memcpy(&c.stNetDigitChnConfig, &channels.stDecordCfgs, sizeof c.stNetDigitChnConfig);
    ChannelStatus::fill(device, channels, c.stNetChnStatusAll);
}

void defaults(const SimDevice &device, int, char *record, int size)
{
    // A buffer of another size is left untouched, because the cast below is valid only for a whole
    // overlay record.
    if (size != int(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO)))
        return;
    auto *r = reinterpret_cast<tagKestrin_OUTPUT_MODE_CONFIG_INFO *>(record);
    tagKestrin_OutPutConfig &c = r->stOutPutConfig;
    const bool camera = device.type == DeviceType_IPC;
    const int analog = qBound(0, device.analog, kKestrinOverlayChannels);
    // Digital channels get only the slots analog ones leave: 60 analog and 10 digital become 60
    // and 4. This keeps the loop below within the 64 slots.
    const int digital = qBound(0, device.digital, kKestrinOverlayChannels - analog);
    c.bSupportOSD = true;
    c.bIsIPC = camera;
    c.bModifyDigChannelName = digital > 0;
    c.nAnologChannelNum = analog;
    c.nDigitalChnnelNum = digital;
    c.nOsdNum = kKestrinOsdUsedLines;
    // Channels are numbered with the analog ones first, the digital ones following on.
    for (int ch = 0; ch < analog + digital; ++ch) {
        tagKestrin_CONFIG_VIDEOWIDGET &w = c.stVideoWidgetCfgs.vVideoWidegetConfigAll[ch];
        w.ChannelTitle = box(kTitleLeft, kTitleTop);
        w.TimeTitle = box(kTimeLeft, kTimeTop);
        // The name is stored twice, in the channel's widget and in the title table; channelName()
        // reads only the table.
        LocalText::writeField(w.ChannelName.strName, device.channelName(ch));
        LocalText::writeField(c.stChannelNameCfgs.channelTitle[ch], device.channelName(ch));
        w.iCoverNum = kKestrinOverlayUsedCovers;
    }
    c.stGuiSetCfg.iWindowAlpha = kWindowAlpha;
    c.stGuiSetCfg.bTimeTitleEn = true;
    c.stGuiSetCfg.bChannelTitleEn = true;
    c.stGuiSetCfg.bRecordStatus = true;
    c.stGuiSetCfg.bAlarmStatus = true;
    // A camera skips this block, so its monitor fields keep what the buffer held on entry.
    if (!camera) {
        c.bShowVGAResolution = true;
        c.stVGAResilutionAbility.vVGANum = int(std::size(kMonitorSizes));
        for (int i = 0; i < c.stVGAResilutionAbility.vVGANum; ++i)
            LocalText::writeField(c.stVGAResilutionAbility.vVGAList[i], kKestrinVgaTextBytes,
                                  QByteArray(kMonitorSizes[i]));
        // The height comes first in this initialiser.
        c.stVGAresolution = tagKestrin_VGAresolution{kMonitorHeight, kMonitorWidth};
    }

    auto channels = std::make_unique<tagKestrin_DigitalChannelConfig>();
    // Clears padding too, because followChannels later compares these blocks byte by byte and
    // stray bytes would count as a change.
    std::memset(static_cast<void *>(channels.get()), 0, sizeof *channels);
    DigitalChannels::fill(device, *channels);
    carryChannels(device, *channels, c);

    // Builds the general part through the general record's own defaults, so both start from the
    // same values. The copy below takes the full size of that part, so the returned array must be
    // that long.
    const QByteArray general = ConfigDefaults::make(DeviceConfig_System, device, -1, int(sizeof r->stGeneralConfig));
    std::memcpy(&r->stGeneralConfig, general.constData(), sizeof r->stGeneralConfig);
}

// The device's clock in the general part runs as the general record's does.
void overlayClock(char *record, int size, qint64 seconds)
{
    if (size != int(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO)))
        return;
    // Only the embedded general part is handed on, so running the clock leaves the channel names
    // and blocks alone.
    auto *r = reinterpret_cast<tagKestrin_OUTPUT_MODE_CONFIG_INFO *>(record);
    ConfigDefaults::runClock(DeviceConfig_System, reinterpret_cast<char *>(&r->stGeneralConfig),
                             int(sizeof r->stGeneralConfig), seconds);
}

// A saved digital channel record reaches the blocks and states the overlay
// record carries.
bool followChannels(const ConfigDefaults::Change &change, char *target, int targetSize)
{
    // Both sizes are checked before either buffer is cast; a mismatch reports no change and writes
    // nothing.
    if (change.savedSize != int(sizeof(tagKestrin_DigitalChannelConfig))
        || targetSize != int(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO)))
        return false;
    auto &c = reinterpret_cast<tagKestrin_OUTPUT_MODE_CONFIG_INFO *>(target)->stOutPutConfig;
    const auto &channels = *reinterpret_cast<const tagKestrin_DigitalChannelConfig *>(change.saved);
    // The new states are built aside, so the target can be compared before it is overwritten.
    auto status = std::make_unique<tagKestrin_NetDecorderChnStatusAll>();
    ChannelStatus::fill(change.device, channels, *status);
    // Returns false only when blocks and states both match already. A save that alters either one
    // rewrites both and reports a change.
    if (std::memcmp(&c.stNetDigitChnConfig, &channels.stDecordCfgs, sizeof c.stNetDigitChnConfig) == 0
        && std::memcmp(&c.stNetChnStatusAll, status.get(), sizeof *status) == 0)
        return false;
    std::memcpy(&c.stNetDigitChnConfig, &channels.stDecordCfgs, sizeof c.stNetDigitChnConfig);
    std::memcpy(&c.stNetChnStatusAll, status.get(), sizeof *status);
    return true;
}

} // namespace

// The fallback covers a record of the wrong size or a channel outside the table. A name that is
// blank in a whole record is returned as read, not replaced.
QString channelName(const QByteArray &record, int channel, const QString &fallback)
{
    if (record.size() != int(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO)) || channel < 0
        || channel >= kKestrinOverlayChannels)
        return fallback;
    // Works on the byte offset of the title table, so no cast of the array's data is needed.
    // Channel 3 starts three name widths after the table's start.
    const qsizetype at = qsizetype(offsetof(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stOutPutConfig.stChannelNameCfgs))
        + qsizetype(channel) * kKestrinOverlayNameBytes;
    return LocalText::readField(record.constData() + at, kKestrinOverlayNameBytes);
}

// Ties the functions above to the overlay record type. The last entry differs: it names the
// digital channel record as the one whose saving triggers followChannels.
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_OutputModeConfig, defaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_OutputModeConfig, WholeDevice)
KESTRIN_SIM_RECORD_CLOCK(DeviceConfig_OutputModeConfig, overlayClock)
KESTRIN_SIM_RECORD_EFFECT(DeviceConfig_DigitalChannel, DeviceConfig_OutputModeConfig, followChannels)

} // namespace KestrinSim::OverlayRecord
