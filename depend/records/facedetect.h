// The face detection alarm of one channel (type 344): the capability head
// an alarm record starts with, the alarm switch, the device's detection
// parameters and the linkage block.
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"

struct tagKestrin_FaceMotionDetect {
    bool bEnable;
    // The detection parameters (mode, time, level, match rate and more) are
    // the device's own; they go back as they came.
    char vDetectParam[51];
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(tagKestrin_FaceMotionDetect) == 2612);
static_assert(offsetof(tagKestrin_FaceMotionDetect, hEvent) == 52);

struct tagKestrin_FaceMotionDetectConfig {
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
    tagKestrin_FaceMotionDetect stFaceDetectConfig;
};
static_assert(sizeof(tagKestrin_FaceMotionDetectConfig) == 2632);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, nDigChnCount) == 8);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig) == 20);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent) == 72);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent.dwTour) == 204);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent.PtzLink) == 724);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent.schedule) == 1236);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent.bTourEn) == 2413);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent.bFTP) == 2422);
static_assert(offsetof(tagKestrin_FaceMotionDetectConfig, stFaceDetectConfig.hEvent.bLog) == 2424);
