// Reading the channel records (digital channels, their status, stream
// encoding) safely: counts a device sends are kept within the records'
// arrays, channels outside them get no encode slot, and texts are read no
// further than their fields.  Shared by the encoding, digital channel and
// overlay pages; no widgets.
#pragma once

#include "kestrinclient.h"

#include <QString>
#include <array>
#include <optional>

namespace ChannelRecords {

// Per-channel arrays of the records hold 64 elements.
constexpr int kMaxChannels = 64;

// A count as a record may hold it (any int), within 0..64.
int clampCount(int count);
// The digital channels the record describes (its nDigCount within 0..64).
int describedChannels(const tagKestrin_DigitalChannelConfig &record);

// --- resolutions -------------------------------------------------------------------

using ResolutionTable = std::array<tagKestrin_Resolution, Kestrin_CAPTURE_SIZE_EXT_V3_NR>;
// The table of the 32 resolution codes for a video format (0 PAL, any
// other NTSC): name, pixels of a frame, and the extra-stream codes the
// stream page allows beside the code.  The snapshot page names code 31
// "4KN", the others "4K_N".
ResolutionTable resolutionTable(int videoFormat, const char *name31 = "4K_N");

// --- encode slots --------------------------------------------------------------------

// Where a channel's encode settings lie: element `slot` of stEncodeCfgs
// (block -1) or of stDigAllCfg[block].
struct SlotPlace {
    int block = -1;
    int slot = 0;
    friend bool operator==(const SlotPlace &, const SlotPlace &) = default;
};

// The slot the stream page edits for device channel `channel`: a local
// channel, or any channel of a device without digital channels, uses
// stEncodeCfgs[channel]; a digital channel uses element n of its digital
// index, n = channel when the main stream's video flag of
// stDigAllCfg[channel][channel] is exactly 1, else 0.  None for a channel
// outside 0..63 (reported).
std::optional<SlotPlace> encodeSlot(const tagKestrin_EncodeMediaConfig &record, int channel);
// The slot that chose the sub-index of a digital channel (stDigAllCfg
// [channel][channel]), into which format changes are copied too; none for a
// local channel or one outside 0..63.
std::optional<SlotPlace> mirrorSlot(const tagKestrin_EncodeMediaConfig &record, int channel);
tagKestrin_CONFIG_ENCODE &slotAt(tagKestrin_EncodeMediaConfig &record, const SlotPlace &place);

// --- smart encode ----------------------------------------------------------------------

// The smart-encode level of a stream (0 main, 1 extra) from its pair of
// flag and plus: (0, 0) 0, (1, 0) 1, (0, 1) 2; any other pair, or another
// stream, reads as 0.
int smartLevel(const Kestrin_SmartH264V2 &smart, int stream);

// --- texts -------------------------------------------------------------------------------

// A text field taken byte for byte as Latin-1, up to its first NUL or its
// end (resolution names).
QString latin1Field(const char *field, qsizetype size);
template <std::size_t N>
QString latin1Field(const char (&field)[N])
{
    return latin1Field(field, qsizetype(N));
}

} // namespace ChannelRecords
