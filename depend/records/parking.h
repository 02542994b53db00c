// The parking lot detection record (type 345): per channel, whether the
// device watches marked parking places in the picture and reads the plates
// of the cars in them, the plates' default province and city letter, their
// largest and smallest width, and up to seven regions.
//
// Regions are rectangles in the picture's normalised space: 8192 is the
// whole width (leftX, width) or height (topY, height), (0, 0) its top-left.
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"

inline constexpr int kKestrinPgsRegionSpan = 8192;
inline constexpr int kKestrinPgsRegions = 7;
inline constexpr int kKestrinPgsChannels = 64;

struct tagKestrin_RECT_S {
    int32_t leftX;
    int32_t topY;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(tagKestrin_RECT_S) == 16);

struct tagKestrin_PgsDetectParam {
    int32_t iDefaultL; // city letter: 0 "A" .. 25 "Z"
    int32_t iDefaultP; // province: 0 the whole country, then the plate prefixes
    int32_t iPlateType;
    tagKestrin_RECT_S stPgsRect[kKestrinPgsRegions];
    int32_t iMaxWidth;
    int32_t iMinWidth;
    int32_t iParkingLotNum; // regions in use, from region 0
};
using Kestrin_PgsDetectParam = tagKestrin_PgsDetectParam;
static_assert(sizeof(tagKestrin_PgsDetectParam) == 136);
static_assert(offsetof(tagKestrin_PgsDetectParam, stPgsRect) == 12);
static_assert(offsetof(tagKestrin_PgsDetectParam, iMaxWidth) == 124);
static_assert(offsetof(tagKestrin_PgsDetectParam, iMinWidth) == 128);
static_assert(offsetof(tagKestrin_PgsDetectParam, iParkingLotNum) == 132);

struct tagKestrin_PgsDetect {
    bool bEnable;
    bool bPlateSaveEnable;
    char reserved0[2];
    tagKestrin_PgsDetectParam stPgsParam;
    bool bErrorParkAlarm;
    char reserved1[3];
};
static_assert(sizeof(tagKestrin_PgsDetect) == 144);
static_assert(offsetof(tagKestrin_PgsDetect, stPgsParam) == 4);
static_assert(offsetof(tagKestrin_PgsDetect, bErrorParkAlarm) == 140);

struct tagKestrin_PgsDetectAll {
    tagKestrin_PgsDetect vPgsDetect[kKestrinPgsChannels]; // entry c: channel c
};
static_assert(sizeof(tagKestrin_PgsDetectAll) == 9216);
