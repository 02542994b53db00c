// The smart alarms of a channel: blur check (type 73) and face detection
// (type 74).  Their records begin with one capability head, which tells the
// linkage rows the device supports and its channel and output counts, then
// the alarm's own setting with the linkage block.  The face detection area
// is a rectangle in the normalised picture space (0..8192 across the
// picture's width or height).
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"

// The head shared by the smart-alarm records.
struct tagKestrin_SmartAlarmHead {
    bool bPMS;       // phone reports
    bool bHDDRecord; // recording
    bool bSnap;      // snapshots
    bool bFTP;       // FTP upload
    bool bPtz;       // PTZ linkage
    bool bWriteLog;  // the device's log
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
};
static_assert(sizeof(tagKestrin_SmartAlarmHead) == 20);
static_assert(offsetof(tagKestrin_SmartAlarmHead, nDigChnCount) == 8);
static_assert(offsetof(tagKestrin_SmartAlarmHead, nAlarmOutCount) == 16);

// The face detection area: origin and size, in 1/8192 of the picture.
struct tagKestrin_FaceRect {
    int32_t s32X;
    int32_t s32Y;
    int32_t u32Width;
    int32_t u32Height;
};
static_assert(sizeof(tagKestrin_FaceRect) == 16);
static_assert(offsetof(tagKestrin_FaceRect, u32Height) == 12);

struct tagKestrin_BlurCheckAlarm {
    bool bEnable;
    char reserved[3];
    int32_t iLevel;          // the form offers 1..6
    int32_t iCheckFrequency; // the device's own number
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(tagKestrin_BlurCheckAlarm) == 2572);

// Type 73.  The head's fields lie at the top of the record itself, as the
// device sends them.
struct tagKestrin_BlurCheckAlarm_Config {
    bool bPMS;
    bool bHDDRecord;
    bool bSnap;
    bool bFTP;
    bool bPtz;
    bool bWriteLog;
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_BlurCheckAlarm stBlurCheckAlarm;
};
static_assert(sizeof(tagKestrin_BlurCheckAlarm_Config) == 2592);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, nAlarmOutCount) == 16);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, stBlurCheckAlarm.bEnable) == 20);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, stBlurCheckAlarm.iLevel) == 24);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, stBlurCheckAlarm.iCheckFrequency) == 28);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, stBlurCheckAlarm.hEvent) == 32);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, stBlurCheckAlarm.hEvent.schedule) == 1196);
static_assert(offsetof(tagKestrin_BlurCheckAlarm_Config, stBlurCheckAlarm.hEvent.bPtzEn) == 2376);

struct tagKestrin_FaceDetect {
    bool bEnable;
    char reserved[3];
    tagKestrin_FaceRect stFaceParam;
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(tagKestrin_FaceDetect) == 2580);

// Type 74.
struct tagKestrin_FaceDetectConfig {
    bool bPMS;
    bool bHDDRecord;
    bool bSnap;
    bool bFTP;
    bool bPtz;
    bool bWriteLog;
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_FaceDetect stFaceDetect;
};
static_assert(sizeof(tagKestrin_FaceDetectConfig) == 2600);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.bEnable) == 20);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.stFaceParam) == 24);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent) == 40);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.dwAlarmOut) == 428);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.iEventLatch) == 684);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.iAOLatch) == 688);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.PtzLink) == 692);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.schedule) == 1204);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.bAlarmOutEn) == 2383);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.bTip) == 2385);
static_assert(offsetof(tagKestrin_FaceDetectConfig, stFaceDetect.hEvent.bLog) == 2392);
