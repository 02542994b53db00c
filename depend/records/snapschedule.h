// The timed snapshot schedule (configuration type 252): per channel, either
// snapshots at fixed intervals per target, at up to 256 times of day with
// their own targets, or none; and the device-wide breviary switch.
//
// Not part of kestrinclient.h: include this header where the records are
// used.  Layout rules as in kestrinclient.h: sizes and offsets are fixed by
// static_asserts; a bool field may hold any byte the device sends.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

constexpr int kKestrinSnapScheduleChannels = 64;
constexpr int kKestrinSnapTriggerSlots = 256;

// Snapshot modes of a channel's schedule.
enum tagKestrin_SnapScheduleType {
    SnapSchedule_Interval = 0,
    SnapSchedule_Times = 1,
    SnapSchedule_Off = 2,
};

// Seconds between two snapshots per target; 0: the target is not used.
struct tagKestrin_IntervalSnapMode {
    int32_t iFTPTime;
    int32_t iEmailTime;
    int32_t iStorageTime;
};
static_assert(sizeof(tagKestrin_IntervalSnapMode) == 12);
static_assert(offsetof(tagKestrin_IntervalSnapMode, iEmailTime) == 4);
static_assert(offsetof(tagKestrin_IntervalSnapMode, iStorageTime) == 8);

// One time of day (hour, minute and second of TriggerTime) and its targets.
struct tagKestrin_TriggerSnapMode {
    tagKestrin_Time TriggerTime;
    bool bFTP;
    bool bEmail;
    bool bStorage;
    char reserved;
};
static_assert(sizeof(tagKestrin_TriggerSnapMode) == 36);
static_assert(offsetof(tagKestrin_TriggerSnapMode, bFTP) == 32);
static_assert(offsetof(tagKestrin_TriggerSnapMode, bEmail) == 33);
static_assert(offsetof(tagKestrin_TriggerSnapMode, bStorage) == 34);

// One channel's schedule; the first iTriggerNum times are valid.
struct tagKestrin_SnapSchedule {
    int32_t iSnapType;
    int32_t iTriggerNum;
    tagKestrin_IntervalSnapMode intervalMode;
    tagKestrin_TriggerSnapMode vTriggerMode[kKestrinSnapTriggerSlots];
};
static_assert(sizeof(tagKestrin_SnapSchedule) == 9236);
static_assert(offsetof(tagKestrin_SnapSchedule, iTriggerNum) == 4);
static_assert(offsetof(tagKestrin_SnapSchedule, intervalMode) == 8);
static_assert(offsetof(tagKestrin_SnapSchedule, vTriggerMode) == 20);

struct tagKestrin_SnapConfigAll {
    tagKestrin_SnapSchedule vSnapScheduleAll[kKestrinSnapScheduleChannels];
};
static_assert(sizeof(tagKestrin_SnapConfigAll) == 591104);

// iBreviaryInteSec is the device's own; the client keeps it as read.
struct tagKestrin_BreviaryConfig {
    bool bBreviaryEn;
    char reserved[3];
    int32_t iBreviaryInteSec;
};
static_assert(sizeof(tagKestrin_BreviaryConfig) == 8);
static_assert(offsetof(tagKestrin_BreviaryConfig, iBreviaryInteSec) == 4);

struct tagKestrin_SnapScheduleConfig {
    tagKestrin_SnapConfigAll stSnapConfigAll;
    tagKestrin_BreviaryConfig stBreviary;
};
static_assert(sizeof(tagKestrin_SnapScheduleConfig) == 591112);
static_assert(offsetof(tagKestrin_SnapScheduleConfig, stBreviary) == 591104);
