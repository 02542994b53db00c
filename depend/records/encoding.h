// Bit-rate reference tables of stream encoding: the recommended bit rate in
// Kb/s of a resolution code (row, 0 to 31) at a quality (column, quality 1
// to 6).  The library recommends from the normal table (the H.265 one for
// compression 8); the multi-channel encoding dialog picks one of the four.
//
// Not included by kestrinclient.h: include this header where it is used.
#pragma once

#include "kestrinclient.h"

#include <array>

namespace KestrinBitRates {

constexpr int kRows = Kestrin_CAPTURE_SIZE_EXT_V3_NR;
constexpr int kQualities = 6;
using Row = std::array<int, kQualities>;
using Table = std::array<Row, kRows>;

inline constexpr Table kNormal = {{
    {512, 768, 1024, 1536, 2048, 2560},      // D1
    {384, 512, 768, 1024, 1536, 2048},       // HD1
    {384, 512, 768, 1024, 1536, 2048},       // BCIF
    {64, 192, 384, 512, 768, 1024},          // CIF
    {64, 128, 192, 384, 448, 512},           // QCIF
    {512, 768, 896, 1280, 1536, 2048},       // VGA
    {256, 384, 512, 640, 768, 1024},         // QVGA
    {512, 768, 896, 1280, 1536, 2048},       // SVCD
    {64, 128, 192, 384, 448, 512},           // QQVGA
    {64, 128, 256, 448, 512, 768},           // ND1
    {896, 1024, 1536, 2048, 3072, 4096},     // 960H
    {1024, 1536, 2048, 2560, 3072, 4096},    // 720P
    {1024, 1536, 2048, 3072, 4096, 5120},    // 960P
    {1024, 2048, 3072, 4096, 6144, 8192},    // UXGA
    {1024, 2048, 3072, 4096, 6144, 8192},    // 1080P
    {1177, 2355, 3532, 4710, 7065, 10240},   // WUXGA
    {1280, 2560, 3840, 5120, 7680, 10240},   // 2.5M
    {1536, 3072, 4096, 6144, 8192, 10240},   // 3M
    {2048, 3072, 4096, 6144, 8192, 10240},   // 5M
    {1024, 1536, 2048, 2560, 3072, 4096},    // 1080N
    {1536, 3072, 4096, 6144, 8192, 10240},   // 4M
    {1536, 3072, 4096, 6144, 8192, 10240},   // 6M
    {1536, 3072, 4096, 6144, 8192, 10240},   // 8M
    {1536, 3072, 4096, 6144, 8192, 10240},   // 12M
    {2048, 4096, 6144, 8192, 11264, 13312},  // 4K
    {512, 768, 1024, 1536, 2048, 2560},      // 720N
    {1024, 1536, 2048, 2560, 3072, 4096},    // WSVGA
    {512, 768, 896, 1280, 1536, 2048},       // NHD
    {1024, 1536, 2048, 3072, 4096, 5120},    // 3M_N
    {1024, 2048, 3072, 4096, 6144, 8192},    // 4M_N
    {1280, 2560, 3840, 5120, 7680, 10240},   // 5M_N
    {1536, 3072, 4096, 6144, 8192, 10240},   // 4K_N
}};

namespace detail {

constexpr Table lowBitrate()
{
    Table t = kNormal;
    t[0] = {384, 576, 768, 1152, 1536, 1920};
    t[3] = {48, 144, 288, 384, 576, 768};
    t[4] = {48, 96, 144, 288, 336, 384};
    t[11] = {768, 1152, 1536, 1920, 2304, 3072};
    t[15] = t[16] = t[17] = {640, 1024, 1536, 2048, 3072, 4096};
    t[18] = {720, 1024, 1536, 2048, 3072, 5120};
    for (int r = 19; r < kRows; ++r)
        t[size_t(r)] = {};
    return t;
}

constexpr Table fisheye()
{
    Table t = kNormal;
    t[11] = {1536, 2048, 2560, 3072, 4096, 6096};
    for (int r : {21, 22, 23, 24, 27, 28, 29, 30, 31})
        t[size_t(r)] = {};
    return t;
}

// 65 % of the normal table, rounded down, but for a few cells devices know
// otherwise.
constexpr Table h265()
{
    Table t{};
    for (size_t r = 0; r < size_t(kRows); ++r)
        for (size_t q = 0; q < size_t(kQualities); ++q)
            t[r][q] = kNormal[r][q] * 65 / 100;
    t[26][0] = 582;
    t[26][1] = 665;
    t[26][2] = 998;
    t[26][3] = 1331;
    t[27][5] = 1327;
    t[31][0] = 1331;
    t[31][2] = 2665;
    return t;
}

} // namespace detail

inline constexpr Table kLowBitrate = detail::lowBitrate();
inline constexpr Table kFisheye = detail::fisheye();
inline constexpr Table kH265 = detail::h265();

static_assert(kH265[0][0] == 332 && kH265[0][5] == 1664);
static_assert(kH265[26][0] == 582 && kH265[31][2] == 2665 && kFisheye[11][5] == 6096);

// The value of a table at a resolution code and a quality 1..6; 0 outside.
constexpr int valueAt(const Table &table, int resolution, int quality)
{
    if (resolution < 0 || resolution >= kRows || quality < 1 || quality > kQualities)
        return 0;
    return table[size_t(resolution)][size_t(quality - 1)];
}

} // namespace KestrinBitRates
