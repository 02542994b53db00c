// The channel mode record (configuration type 71): the modes a hybrid
// recorder offers (each a fixed split of analog and digital channels by
// resolution, with its playback channel numbers), the mode in use, and the
// custom split of channel positions into an analog block and a digital
// block, with what the custom split allows in each mode.
//
// Not part of kestrinclient.h: include this header where the record is used.
#pragma once

#include "kestrinclient.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kKestrinChannelModes = 32;     // entries of the mode list
inline constexpr int kKestrinCustomPositions = 64;  // channel positions of a custom split

// The capability byte of the analog channel prefix "KEVR" in place of "A".
inline constexpr int kKestrinOtherFunctionKevrPrefix = OtherFunction_SUPPORT_STRING_CHANGED_RIRA;

// Channel counts of one side of a mode, one unsigned byte per resolution.
struct tagKestrin_HVRChnCapV2 {
    uint8_t nD1Chn;
    uint8_t n960HChn;
    uint8_t n720PChn;
    uint8_t n1080PChn;
    uint8_t nCIFChn;
    uint8_t nHD1Chn;
    uint8_t nPlayChn;    // digital side: playback maximum; analog side: playback default
    uint8_t nDigiTalChn;
    uint8_t n960PChn;
    uint8_t n3MChn;
    uint8_t n5MChn;
    uint8_t nWUXGAChn;
    uint8_t n1080NChn;
    uint8_t n4MChn;
    uint8_t n720NChn;
    uint8_t nWSVGAChn;
    uint8_t n4KChn;
    uint8_t n3M_NChn;
    uint8_t n4M_NChn;
    uint8_t n5M_NChn;
    uint8_t n4K_NChn;
    uint8_t nRes[11];
};
static_assert(sizeof(tagKestrin_HVRChnCapV2) == 32);
static_assert(offsetof(tagKestrin_HVRChnCapV2, nPlayChn) == 6);
static_assert(offsetof(tagKestrin_HVRChnCapV2, nDigiTalChn) == 7);
static_assert(offsetof(tagKestrin_HVRChnCapV2, n4K_NChn) == 20);
static_assert(offsetof(tagKestrin_HVRChnCapV2, nRes) == 21);

// One mode of the list.
struct tagKestrin_CaptrureHVRCapV2 {
    tagKestrin_HVRChnCapV2 DigitalCap;
    tagKestrin_HVRChnCapV2 AnalogCap;
};
static_assert(sizeof(tagKestrin_CaptrureHVRCapV2) == 64);
static_assert(offsetof(tagKestrin_CaptrureHVRCapV2, AnalogCap) == 32);

struct tagKestrin_CaptureTotalHVRCapV2 {
    int32_t nHVRCap; // modes listed, 0 to 32
    tagKestrin_CaptrureHVRCapV2 HVRCap[kKestrinChannelModes];
};
static_assert(sizeof(tagKestrin_CaptureTotalHVRCapV2) == 2052);

struct tagKestrin_NetDecorderChnModeConfig {
    tagKestrin_CaptureTotalHVRCapV2 HVRTotalCap;
    int32_t HVRCurCapMode; // index of the mode in use
};
static_assert(sizeof(tagKestrin_NetDecorderChnModeConfig) == 2056);

// The stored custom split: kind of each position, 1 analog, 0 digital.
struct tagKestrin_ChnDAModeState {
    bool bUserCustomMode;
    int32_t ChnTotalNum;
    char ChnMode[kKestrinCustomPositions];
};
static_assert(sizeof(tagKestrin_ChnDAModeState) == 72);
static_assert(offsetof(tagKestrin_ChnDAModeState, ChnTotalNum) == 4);
static_assert(offsetof(tagKestrin_ChnDAModeState, ChnMode) == 8);

// What the custom split allows in one mode: byte c-1 of SplitMsk is 1 when
// the count c may be chosen.
struct tagKestrin_CustomModeAbilty {
    char SplitMsk[kKestrinCustomPositions];
    int32_t DigitalChnMax;
    int32_t AnalogChnMax;
    int32_t TotalChnMax;
};
static_assert(sizeof(tagKestrin_CustomModeAbilty) == 76);
static_assert(offsetof(tagKestrin_CustomModeAbilty, TotalChnMax) == 72);

struct tagKestrin_CustomModeAbilityAll {
    int32_t nCustomMode;
    tagKestrin_CustomModeAbilty CustomMode[kKestrinChannelModes]; // entry m: mode m of the list
};
static_assert(sizeof(tagKestrin_CustomModeAbilityAll) == 2436);

struct tagKestrin_ChannelModeConfig {
    bool bShowMaxNum;
    bool bNewMode;
    tagKestrin_AHDEncodeLMask stAHDEncodeMask;
    tagKestrin_NetDecorderChnModeConfig stChannelModeCfg;
    tagKestrin_ChnDAModeState stChnDAModeState;
    tagKestrin_CustomModeAbilityAll stCustomModeAbility;
};
static_assert(sizeof(tagKestrin_ChannelModeConfig) == 4696);
static_assert(offsetof(tagKestrin_ChannelModeConfig, bNewMode) == 1);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stAHDEncodeMask) == 2);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stChannelModeCfg) == 132);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stChannelModeCfg.HVRTotalCap.HVRCap) == 136);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stChannelModeCfg.HVRCurCapMode) == 2184);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stChnDAModeState) == 2188);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stChnDAModeState.ChnTotalNum) == 2192);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stChnDAModeState.ChnMode) == 2196);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stCustomModeAbility) == 2260);
static_assert(offsetof(tagKestrin_ChannelModeConfig, stCustomModeAbility.CustomMode) == 2264);
