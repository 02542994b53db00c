/*
 * Produces the factory digital channel record of a recorder and answers questions about a record
 * that may since have been saved with other contents. fill() gives each digital channel one
 * made-up camera in its first remote entry and selects that entry. describedCount() and
 * hasSource() read a record back without relying on its counts, indexes or flags being in range;
 * the channel status uses them to tell which channels have a remote device.
 */
#include "digitalchannels.h"

#include "../catalogue.h"
#include "../configdefaults.h"
#include "localtext.h"

#include <QtGlobal>
#include <cstring>

namespace KestrinSim::DigitalChannels {

namespace {

// With this connection type SingleConnId picks one remote entry; hasSource() treats other values
// as drawing on all enabled entries.
constexpr int kSingleLink = 0;
constexpr int kTourIntervalS = 10;
constexpr int kCameraPort = 34567;
constexpr int kCameraKind = 0; // IPC
constexpr const char *kCameraName = "chConfig1";
constexpr const char *kCameraUser = "admin";
// Decode delays of the seven policies, ascending; channels start on the
// middle one.
constexpr uint32_t kDecodeDelays[Kestrin_DecodeDeley_TYPE_NR] = {0, 40, 80, 160, 240, 320, 400};

// A device may send any byte in a flag.
bool flag(const bool &field)
{
    // Reading a bool whose byte is neither 0 nor 1 is undefined in C++, so the byte is copied out
    // and compared; a 2 counts as set.
    unsigned char byte = 0;
    std::memcpy(&byte, &field, 1);
    return byte != 0;
}

// The address alone decides; port, name and protocol are not looked at.
bool filled(const tagKestrin_NetDecorderConfigV3 &entry)
{
    return !LocalText::readFieldBytes(entry.Address, sizeof entry.Address).isEmpty();
}

// The made-up camera behind digital channel k: an address of its own on the
// recorder's side network.
void camera(int k, tagKestrin_NetDecorderConfigV3 &entry)
{
    LocalText::writeField(entry.UserName, QString::fromLatin1(kCameraUser));
    LocalText::writeField(entry.Address, QStringLiteral("192.168.1.%1").arg(101 + k));
    entry.Protocol = Kestrin_TRANSFER_PROTOCOL_KORVA;
    entry.Port = kCameraPort;
    LocalText::writeField(entry.ConfName, QString::fromLatin1(kCameraName));
    entry.DevType = kCameraKind;
}

void defaults(const SimDevice &device, int, char *record, int size)
{
    // A request of another size leaves the record untouched, and the cast below depends on this
    // match.
    if (size != int(sizeof(tagKestrin_DigitalChannelConfig)))
        return;
    fill(device, *reinterpret_cast<tagKestrin_DigitalChannelConfig *>(record));
}

} // namespace

// Writes only the fields named here, so the caller must pass a zeroed record.
void fill(const SimDevice &device, tagKestrin_DigitalChannelConfig &record)
{
    const int digital = qBound(0, device.digital, kKestrinDigitalChannels);
    record.bShowDecode = true;
    record.nDigCount = digital;
    record.nGenChnCount = qMax(0, device.analog);
    std::memcpy(record.stDecodeDelayTimePrame.DecodeDeleyTime, kDecodeDelays, sizeof kDecodeDelays);
    for (int k = 0; k < digital; ++k) {
        tagKestrin_NetDigitChnConfig &c = record.stDecordCfgs.DigitChnConf[k];
        c.Enable = true;
        c.ConnType = kSingleLink;
        c.TourIntv = kTourIntervalS;
        // Counts from 1, so this selects NetDecorderConf[0], the entry filled on the next line.
        c.SingleConnId = 1;
        camera(k, c.NetDecorderConf[0]);
        record.stDecodeParam.iMaxDeleyTime[k] = int32_t(kDecodeDelays[Kestrin_DecodeDeley_2]);
    }
}

int describedCount(const tagKestrin_DigitalChannelConfig &record)
{
    // The count comes from the record itself, so it is bounded before callers index with it: -3
    // gives 0.
    return qBound(0, record.nDigCount, kKestrinDigitalChannels);
}

bool hasSource(const tagKestrin_NetDigitChnConfig &channel)
{
    if (!flag(channel.Enable))
        return false;
    if (channel.ConnType == kSingleLink) {
        // As an unsigned value a negative id becomes huge and fails the upper bound, and 0 fails
        // the lower one before id - 1 is used as an index. The entry's own Enable flag plays no
        // part here.
        const uint32_t id = channel.SingleConnId;
        return id >= 1 && id <= uint32_t(kKestrinRemoteEntries) && filled(channel.NetDecorderConf[id - 1]);
    }
    // One entry that is both enabled and has an address is enough.
    for (const tagKestrin_NetDecorderConfigV3 &entry : channel.NetDecorderConf)
        if (flag(entry.Enable) && filled(entry))
            return true;
    return false;
}

// One record for the whole recorder, whatever channel a request names.
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_DigitalChannel, defaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_DigitalChannel, WholeDevice)

} // namespace KestrinSim::DigitalChannels
