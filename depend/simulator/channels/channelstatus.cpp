/*
 * Builds the status list of a recorder's digital channels from two sources. fromCatalogue() writes
 * what the catalogue knows about each camera, and fill() then overrides the channels whose digital
 * channel record names no usable remote device. The factory record comes from running fill() on
 * factory channels. When a digital channel record is saved, followChannels() runs it again on the
 * saved one, so the status is derived anew each time rather than patched.
 */
#include "channelstatus.h"

#include "digitalchannels.h"

#include "../catalogue.h"
#include "../configdefaults.h"
#include "localtext.h"

#include <cstring>
#include <memory>

namespace KestrinSim::ChannelStatus {

namespace {

constexpr const char *kConnected = "Connected";
constexpr const char *kOffline = "Offline";
constexpr const char *kNoConfig = "NoConfig";
// What a recorder reports of a remote device it does not reach.
constexpr const char *kNoMaxResolution = "0x0";
constexpr const char *kNoCurrentResolution = "Unknown";

// Taking the array by reference keeps its size in the type; a plain pointer does not compile here.
template <std::size_t N>
void put(char (&field)[N], const QString &text)
{
    LocalText::writeField(field, text);
}

// The record of type 70 while the recorder holds its factory channels.
void defaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_NetDecorderChnStatusAll)))
        return;
    auto channels = std::make_unique<tagKestrin_DigitalChannelConfig>();
    // DigitalChannels::fill() sets only some of the fields, so the rest must be zero beforehand.
    std::memset(static_cast<void *>(channels.get()), 0, sizeof *channels);
    DigitalChannels::fill(device, *channels);
    fill(device, *channels, *reinterpret_cast<tagKestrin_NetDecorderChnStatusAll *>(record));
}

// A saved digital channel record changes what the status reads.
bool followChannels(const ConfigDefaults::Change &change, char *target, int targetSize)
{
    if (change.savedSize != int(sizeof(tagKestrin_DigitalChannelConfig))
        || targetSize != int(sizeof(tagKestrin_NetDecorderChnStatusAll)))
        return false;
    // The status is built aside and compared bytewise, so that true is returned only when the
    // target really changed. Sizes that do not fit also give false and leave the target alone.
    tagKestrin_NetDecorderChnStatusAll status{};
    fill(change.device, *reinterpret_cast<const tagKestrin_DigitalChannelConfig *>(change.saved), status);
    if (std::memcmp(target, &status, sizeof status) == 0)
        return false;
    std::memcpy(target, &status, sizeof status);
    return true;
}

} // namespace

void fromCatalogue(const SimDevice &device, tagKestrin_NetDecorderChnStatusAll &status, const char *connected,
                   const char *offline)
{
    // Clears entries past the digital count, and leaves no stale bytes to upset the comparison in
    // followChannels().
    std::memset(&status, 0, sizeof status);
    const QString size = QStringLiteral("%1x%2").arg(device.mainSize.width()).arg(device.mainSize.height());
    const int n = qBound(0, device.digital, kKestrinDigitalChannels);
    for (int i = 0; i < n; ++i) {
        tagKestrin_NetDecorderChnStatus &e = status.ChnStatusAll[i];
        // Entry i is a digital channel, while the device numbers analog channels first: with 4
        // analog channels, entry 0 is channel 4.
        const bool up = device.channelConnected(device.analog + i);
        put(e.ChnName, device.channelName(device.analog + i));
        put(e.pMaxResName, size);
        put(e.pCurResName, up ? size : QString());
        put(e.pStatus, QString::fromLatin1(up ? connected : offline));
    }
}

void fill(const SimDevice &device, const tagKestrin_DigitalChannelConfig &channels,
          tagKestrin_NetDecorderChnStatusAll &status)
{
    fromCatalogue(device, status, kConnected, kOffline);
    // Only channels covered by both counts are checked. With 8 digital channels and a record
    // describing 4, entries 4 to 7 keep the catalogue's view.
    const int n = qMin(DigitalChannels::describedCount(channels), qBound(0, device.digital, kKestrinDigitalChannels));
    for (int k = 0; k < n; ++k) {
        if (DigitalChannels::hasSource(channels.stDecordCfgs.DigitChnConf[k]))
            continue;
        // The channel name from the catalogue stays; only the resolutions and the state are
        // replaced.
        tagKestrin_NetDecorderChnStatus &e = status.ChnStatusAll[k];
        put(e.pMaxResName, QString::fromLatin1(kNoMaxResolution));
        put(e.pCurResName, QString::fromLatin1(kNoCurrentResolution));
        put(e.pStatus, QString::fromLatin1(kNoConfig));
    }
}

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_DigitalChannelStatus, defaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_DigitalChannelStatus, WholeDevice)
KESTRIN_SIM_RECORD_EFFECT(DeviceConfig_DigitalChannel, DeviceConfig_DigitalChannelStatus, followChannels)

} // namespace KestrinSim::ChannelStatus
