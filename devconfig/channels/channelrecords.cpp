/*
 * Finds where a channel's encode settings live in the record and describes the resolution codes.
 * encodeSlot() and mirrorSlot() turn a channel number into a SlotPlace, and slotAt() turns that
 * place into a reference into the record, so writes through it change the record itself. Channels
 * below the record's first count use the common block; later ones use the digital blocks if there
 * are digital channels. Counts from the device are clamped before they are used.
 */
#include "channelrecords.h"
#include "core/debuglog.h"

#include "core/localtext.h"

#include <QDebug>
#include <cstring>

namespace ChannelRecords {

namespace {

// A row's position in the table below is its resolution code, so rows must not be reordered. The
// two pixel counts differ where the frame height depends on the video standard: D1 is 704 x 576 =
// 405504 under PAL and 704 x 480 = 337920 under NTSC.
struct ResolutionRow {
    const char *name;
    uint32_t palPixels;
    uint32_t ntscPixels;
    uint32_t extraMask;
};

// Codes 26 and 27 come without a limit of the extra stream (mask 0).
constexpr ResolutionRow kResolutions[Kestrin_CAPTURE_SIZE_EXT_V3_NR] = {
    {"D1", 405504, 337920, 91},           {"HD1", 202752, 168960, 26},
    {"BCIF", 202752, 168960, 28},         {"CIF", 101376, 84480, 24},
    {"QCIF", 25344, 21120, 16},           {"VGA", 307200, 307200, 96},
    {"QVGA", 76800, 76800, 64},           {"SVCD", 230400, 230400, 128},
    {"QQVGA", 20480, 20480, 256},         {"ND1", 46080, 46080, 512},
    {"960H", 534528, 445440, 91},         {"720P", 921600, 921600, 18555},
    {"960P", 1228800, 1228800, 91},       {"UXGA", 1920000, 1920000, 91},
    {"1080P", 2073600, 2073600, 18555},   {"WUXGA", 2304000, 2304000, 2139},
    {"2.5M", 2635776, 2635776, 2139},     {"3M", 3145728, 3145728, 2139},
    {"5M", 4915200, 4915200, 91},         {"1080N", 1019520, 1019520, 3161},
    {"4M", 3686400, 3686400, 2139},       {"6M", 6291456, 6291456, 18497},
    {"8M", 7990272, 7990272, 18497},      {"12M", 12000000, 12000000, 18497},
    {"4K", 8294400, 8294400, 18505},      {"720N", 460800, 460800, 24},
    {"WSVGA", 589824, 589824, 0},         {"NHD", 230400, 230400, 0},
    {"3M_N", 1572864, 1572864, 73},       {"4M_N", 1843200, 1843200, 73},
    {"5M_N", 2457600, 2457600, 73},       {"4K_N", 4147200, 4147200, 73},
};

// A flag byte as the device sent it: the slot rule asks for exactly 1.
unsigned char byteOf(const bool &field)
{
    // Reading a bool whose byte is neither 0 nor 1 is undefined, so the byte is copied out before
    // it is compared.
    unsigned char byte = 0;
    std::memcpy(&byte, &field, 1);
    return byte;
}

bool inRange(int channel)
{
    if (channel >= 0 && channel < kMaxChannels)
        return true;
    qCWarning(lcConfig) << "no encode slot for channel" << channel;
    return false;
}

bool isDigital(const tagKestrin_EncodeMediaConfig &record, int channel)
{
    return clampCount(record.nDigitChannelCount) > 0 && channel >= clampCount(record.nByChannelCount);
}

} // namespace

int clampCount(int count)
{
    return qBound(0, count, kMaxChannels);
}

int describedChannels(const tagKestrin_DigitalChannelConfig &record)
{
    return clampCount(record.nDigCount);
}

ResolutionTable resolutionTable(int videoFormat, const char *name31)
{
    ResolutionTable table{};
    for (int code = 0; code < Kestrin_CAPTURE_SIZE_EXT_V3_NR; ++code) {
        const ResolutionRow &row = kResolutions[code];
        tagKestrin_Resolution &out = table[size_t(code)];
        const char *name = code == Kestrin_CAPTURE_SIZE_4K_N && name31 ? name31 : row.name;
        // Copying one byte less than the field leaves the zero from the table's initialisation as
        // terminator, even for a name that is too long.
        std::strncpy(out.text, name, sizeof out.text - 1);
        out.dwSize = videoFormat == 0 ? row.palPixels : row.ntscPixels;
        out.dsMask = row.extraMask;
    }
    return table;
}

std::optional<SlotPlace> encodeSlot(const tagKestrin_EncodeMediaConfig &record, int channel)
{
    if (!inRange(channel))
        return std::nullopt;
    if (!isDigital(record, channel))
        return SlotPlace{-1, channel};
    const int digitalIndex = channel - clampCount(record.nByChannelCount);
    // The flag sits in the slot mirrorSlot() names, while the block returned is counted from the
    // first digital channel. With 4 analog channels, channel 6 reads the flag at block 6, slot 6,
    // and gives {2, 6} when it is 1, else {2, 0}; channel 3 gives {-1, 3} before this.
    const bool chosen = byteOf(record.stDigAllCfg[channel].vEncodeConfigAll[channel].dstMainFmt[0].bVideoEnable) == 1;
    return SlotPlace{digitalIndex, chosen ? channel : 0};
}

std::optional<SlotPlace> mirrorSlot(const tagKestrin_EncodeMediaConfig &record, int channel)
{
    if (!inRange(channel) || !isDigital(record, channel))
        return std::nullopt;
    return SlotPlace{channel, channel};
}

tagKestrin_CONFIG_ENCODE &slotAt(tagKestrin_EncodeMediaConfig &record, const SlotPlace &place)
{
    // Both indexes are held to the arrays, so a place with values out of range still refers to an
    // existing slot; a negative block selects the common one.
    const int slot = qBound(0, place.slot, kMaxChannels - 1);
    if (place.block < 0)
        return record.stEncodeCfgs.vEncodeConfigAll[slot];
    return record.stDigAllCfg[qMin(place.block, kMaxChannels - 1)].vEncodeConfigAll[slot];
}

// Level 1 is the plain flag alone and level 2 the plus value alone. Both set together, or a byte
// other than 0 and 1, count as off, as does a stream other than main and extra.
int smartLevel(const Kestrin_SmartH264V2 &smart, int stream)
{
    if (stream != 0 && stream != 1)
        return 0;
    const unsigned char flag = byteOf(smart.Smart264V2[stream].SmartH264);
    const int plus = smart.Smart264PlusV2[stream].SmartH264Plus;
    if (flag == 1 && plus == 0)
        return 1;
    if (flag == 0 && plus == 1)
        return 2;
    return 0;
}

QString latin1Field(const char *field, qsizetype size)
{
    return QString::fromLatin1(LocalText::readFieldBytes(field, size));
}

} // namespace ChannelRecords
