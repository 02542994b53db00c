// Channel mode records for the channel mode page tests: a list of modes
// (analog channels at "AHDH", digital ones at "1080P"), their playback
// numbers and, for recorders with the custom channel capability, what the
// custom split allows per mode.
#pragma once

#include "records/channelmode.h"

#include <QList>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

namespace ZorvikTest::ChannelMode {

using Record = tagKestrin_ChannelModeConfig;

constexpr int kType = 71;
constexpr int kSize = 4696;
constexpr int kCurrentMode = 2184;
constexpr int kUserCustom = 2188;
constexpr int kTotal = 2192;
constexpr int kKinds = 2196;
constexpr int kAbility = 2260;

inline std::unique_ptr<Record> zeroRecord()
{
    auto r = std::make_unique<Record>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    return r;
}

// Modes of (analog, digital) channels; playback maximum 8, default 4.
inline std::unique_ptr<Record> modes(std::initializer_list<std::pair<int, int>> list, int current = 0)
{
    auto r = zeroRecord();
    r->bShowMaxNum = true;
    auto &total = r->stChannelModeCfg.HVRTotalCap;
    total.nHVRCap = int(list.size());
    int m = 0;
    for (const auto &[analog, digital] : list) {
        total.HVRCap[m].AnalogCap.n1080PChn = uint8_t(analog);
        total.HVRCap[m].DigitalCap.n1080PChn = uint8_t(digital);
        total.HVRCap[m].DigitalCap.nPlayChn = 8;
        total.HVRCap[m].AnalogCap.nPlayChn = 4;
        ++m;
    }
    r->stChannelModeCfg.HVRCurCapMode = current;
    return r;
}

// What the custom split of mode `m` allows.
inline void allow(Record &r, int m, QList<int> counts, int analogMax, int digitalMax, int totalMax)
{
    r.stCustomModeAbility.nCustomMode = std::max(r.stCustomModeAbility.nCustomMode, m + 1);
    auto &a = r.stCustomModeAbility.CustomMode[m];
    for (int c : counts)
        a.SplitMsk[c - 1] = 1;
    a.AnalogChnMax = analogMax;
    a.DigitalChnMax = digitalMax;
    a.TotalChnMax = totalMax;
}

// The stored split: `count` positions, the first `analog` analog.
inline void stored(Record &r, bool custom, int count, int analog)
{
    r.stChnDAModeState.bUserCustomMode = custom;
    r.stChnDAModeState.ChnTotalNum = count;
    std::memset(r.stChnDAModeState.ChnMode, 0, sizeof r.stChnDAModeState.ChnMode);
    for (int p = 0; p < std::min(count, 64); ++p)
        r.stChnDAModeState.ChnMode[p] = p < analog ? 1 : 0;
}

} // namespace ZorvikTest::ChannelMode
