// Alarm records of a device: motion and the other detections, alarm inputs
// and outputs, arming.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// Manual alarm output of a device, sent as configuration type 343: the
// state the operator chose; the rest is reserved.
struct tagKestrin_AlarmOutputConfig {
    int32_t nAlarmOutCount;
    char reserved[524];
};
static_assert(sizeof(tagKestrin_AlarmOutputConfig) == 528);

// Arming of one alarm type on one channel, kept by the library per device.
struct Kestrin_AlarmArmConfig {
    int32_t nDevID;
    int32_t nChannel;
    int32_t nType;
    bool bArmed;
    char reserved[3];
    int32_t nBeginTime; // seconds of the day
    int32_t nEndTime;
};
static_assert(sizeof(Kestrin_AlarmArmConfig) == 24);

// Motion detection of a channel as the live view reads it (per-page request
// types 500..503): the row masks of the motion grid and one human-detection
// entry per channel.
struct tagKestrin_MotionDetectFun {
    int32_t iGridRow;
    int32_t iGridColumn;
    char reserved[8];
    uint32_t mRegion[32]; // bit k of mask r: grid cell (r, k)
};
struct tagKestrin_HumanDetectCfg {
    bool bEnable;
    char reserved[1055];
};
struct tagKestrin_MotionDetectConfig {
    char reserved0[8];
    bool bPeaInHumanPed;
    char reserved1[15];
    tagKestrin_MotionDetectFun stMotionDetectFun;
    char reserved2[2564];
    tagKestrin_HumanDetectCfg pHumanDetectCfgs[64];
    char reserved3[17908];
};
static_assert(sizeof(tagKestrin_HumanDetectCfg) == 1056);
static_assert(sizeof(tagKestrin_MotionDetectConfig) == 88224);
static_assert(offsetof(tagKestrin_MotionDetectConfig, bPeaInHumanPed) == 8);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stMotionDetectFun) == 24);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stMotionDetectFun.iGridColumn) == 28);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stMotionDetectFun.mRegion) == 40);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pHumanDetectCfgs) == 2732);
