// The screen split of a decoder's output (function 13 of the configuration
// by function): which window layout the decoder shows, or one channel alone.
//
// Not part of kestrinclient.h: include this header where the record is used.
#pragma once

#include "kestrinclient.h"

#include <cstddef>
#include <cstdint>

struct tagKestrin_SplitControl {
    int32_t iSplitChannel; // the channel shown alone (window type 1), else 0
    int32_t iSplitWinType; // 1, 4, 8, 9, 16, 25, 36 or 64 windows
    char rev[8];           // zero
};
static_assert(sizeof(tagKestrin_SplitControl) == 16);
static_assert(offsetof(tagKestrin_SplitControl, iSplitChannel) == 0);
static_assert(offsetof(tagKestrin_SplitControl, iSplitWinType) == 4);
static_assert(offsetof(tagKestrin_SplitControl, rev) == 8);
