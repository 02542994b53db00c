// Alarm input records (type 50) and the recorder's human detection record
// (type 302): the capability head a device fills, then the entries the pages
// edit, each carrying the common linkage block (tagKestrin_EventHandler).
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"

// One alarm input: whether it is armed, its sensor (0 normally closed, 1
// normally open) and what it links.  The alarm input of a camera on a
// digital channel has the same layout.
struct tagKestrin_AlarmInputCfg {
    bool bEnable;
    char reserved[3];
    int32_t iSensorType;
    tagKestrin_EventHandler hEvent;
};
using tagKestrin_AlarmIPCCfg = tagKestrin_AlarmInputCfg;
static_assert(sizeof(tagKestrin_AlarmInputCfg) == 2568);
static_assert(offsetof(tagKestrin_AlarmInputCfg, iSensorType) == 4);
static_assert(offsetof(tagKestrin_AlarmInputCfg, hEvent) == 8);

inline constexpr int kKestrinAlarmIpcEntries = 64;
struct tagKestrin_AlarmIPCCfgAll {
    tagKestrin_AlarmIPCCfg vAlarmIPCConfigAll[kKestrinAlarmIpcEntries]; // by digital channel, 0 the first
};
static_assert(sizeof(tagKestrin_AlarmIPCCfgAll) == 164352);

// Alarm inputs of a device (configuration type 50): what the device can
// link, its counts, the alarm input of the camera on each digital channel
// and the local alarm input the read named.
struct tagKestrin_AlarmInputConfig {
    bool bPMS;
    bool bEmail;
    bool bIPCAlarm;
    bool bBeep;
    bool bFTP;
    bool bWriteLog;
    bool bPhoneMsg;
    bool bPhoneMultiMediaMsg;
    bool bPtz;
    bool bHDDRecord;
    bool bSnap;
    bool bDigitChnStatus;
    int32_t nAlarmInCount;
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_AlarmIPCCfgAll stIPCAlaramConfigs;
    tagKestrin_AlarmInputCfg stInputConfig;
    bool bSupportInputConfig;
    char reserved[3];
};
static_assert(sizeof(tagKestrin_AlarmInputConfig) == 166952);
static_assert(offsetof(tagKestrin_AlarmInputConfig, bDigitChnStatus) == 11);
static_assert(offsetof(tagKestrin_AlarmInputConfig, nAlarmInCount) == 12);
static_assert(offsetof(tagKestrin_AlarmInputConfig, nAlarmOutCount) == 24);
static_assert(offsetof(tagKestrin_AlarmInputConfig, stIPCAlaramConfigs) == 28);
static_assert(offsetof(tagKestrin_AlarmInputConfig, stIPCAlaramConfigs.vAlarmIPCConfigAll[1]) == 28 + 2568);
static_assert(offsetof(tagKestrin_AlarmInputConfig, stInputConfig) == 164380);
static_assert(offsetof(tagKestrin_AlarmInputConfig, bSupportInputConfig) == 166948);

// Human detection of one channel of a recorder: armed, the loiter time in
// seconds, the sensitivity (1 lowest .. 6 highest) and what it links.
struct Kestrin_HumanMotionDetectConfig {
    bool bEnable;
    char reserved[3];
    int32_t LoiterLatch;
    int32_t Level;
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(Kestrin_HumanMotionDetectConfig) == 2572);
static_assert(offsetof(Kestrin_HumanMotionDetectConfig, LoiterLatch) == 4);
static_assert(offsetof(Kestrin_HumanMotionDetectConfig, Level) == 8);
static_assert(offsetof(Kestrin_HumanMotionDetectConfig, hEvent) == 12);

// kKestrinHumanDetectEntries (alarms.h): one entry per channel.
struct Kestrin_HumanMotionDetectConfigAll {
    Kestrin_HumanMotionDetectConfig vHumanDectionCfg[kKestrinHumanDetectEntries]; // entry i: channel i
};
static_assert(sizeof(Kestrin_HumanMotionDetectConfigAll) == 164608);

// Human detection of a recorder (configuration type 302): what it can link,
// its counts and one entry per channel.
struct tagKestrin_DVRMotionDetectConfig {
    bool bPMS;
    bool bHDDRecord;
    bool bSnap;
    bool bFTP;
    bool bPtz;
    bool bWriteLog;
    bool bSupportVoiceType;
    char reserved[1];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    Kestrin_HumanMotionDetectConfigAll pHumanDetectCfgs;
};
static_assert(sizeof(tagKestrin_DVRMotionDetectConfig) == 164628);
static_assert(offsetof(tagKestrin_DVRMotionDetectConfig, nDigChnCount) == 8);
static_assert(offsetof(tagKestrin_DVRMotionDetectConfig, nAlarmOutCount) == 16);
static_assert(offsetof(tagKestrin_DVRMotionDetectConfig, pHumanDetectCfgs) == 20);
static_assert(offsetof(tagKestrin_DVRMotionDetectConfig, pHumanDetectCfgs.vHumanDectionCfg[1]) == 20 + 2572);
