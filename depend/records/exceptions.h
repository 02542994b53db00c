// The exception handling record (type 46): what a device does when its own
// storage or network fails.  The head says which events the device has and
// what it can link; one entry per event follows, each with its linkage
// block (tagKestrin_EventHandler) and, for some, one extra setting.
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"

// An event with nothing beyond its switch and its linkage (storage device
// missing, network abort, IP address conflict).
struct tagKestrin_EventConfig {
    bool bEnable;
    char reserved[3];
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(tagKestrin_EventConfig) == 2564);
static_assert(offsetof(tagKestrin_EventConfig, hEvent) == 4);

// A storage failure: the event and whether the device reboots after it.
struct tagKestrin_StorageFailConfig {
    bool bEnable;
    char reserved0[3];
    tagKestrin_EventHandler hEvent;
    bool bRebootEnable;
    char reserved1[3];
    int32_t bRebooted;
    int32_t NoBitRateCnt;
};
static_assert(sizeof(tagKestrin_StorageFailConfig) == 2576);
static_assert(offsetof(tagKestrin_StorageFailConfig, hEvent) == 4);
static_assert(offsetof(tagKestrin_StorageFailConfig, bRebootEnable) == 2564);
static_assert(offsetof(tagKestrin_StorageFailConfig, bRebooted) == 2568);
static_assert(offsetof(tagKestrin_StorageFailConfig, NoBitRateCnt) == 2572);

// Storage space running low: the event and the free space (in percent)
// below which it fires.
struct tagKestrin_StorageLowSpaceConfig {
    bool bEnable;
    char reserved0[3];
    int32_t iLowerLimit;
    tagKestrin_EventHandler hEvent;
    bool bRecordTimeEnable;
    char reserved1[3];
    int32_t iRecordTime;
    int32_t iLowerLimitSpace;
    int32_t EnableType;
};
static_assert(sizeof(tagKestrin_StorageLowSpaceConfig) == 2584);
static_assert(offsetof(tagKestrin_StorageLowSpaceConfig, iLowerLimit) == 4);
static_assert(offsetof(tagKestrin_StorageLowSpaceConfig, hEvent) == 8);
static_assert(offsetof(tagKestrin_StorageLowSpaceConfig, bRecordTimeEnable) == 2568);
static_assert(offsetof(tagKestrin_StorageLowSpaceConfig, iRecordTime) == 2572);
static_assert(offsetof(tagKestrin_StorageLowSpaceConfig, iLowerLimitSpace) == 2576);
static_assert(offsetof(tagKestrin_StorageLowSpaceConfig, EnableType) == 2580);

struct tagKestrin_ExceptionHandling {
    bool bPMS;            // phone reports can be linked
    bool bEmail;          // e-mail can be linked
    bool bBeep;           // the buzzer can be linked
    bool bHDDRecord;
    bool bWriteLog;
    bool bNetIP;          // the events the device has
    bool bNetAbort;
    bool bStorageFailed;
    bool bStorageLess;
    bool bStorageNoExist;
    bool bNetAbortExtent; // channels record while the network is down
    bool bIPC;            // the device is a camera
    int32_t nDigCount;
    tagKestrin_EventConfig stExceptionNoExist;
    tagKestrin_StorageFailConfig stExceptionFailed;
    tagKestrin_StorageLowSpaceConfig stExceptionLowSpace;
    tagKestrin_EventConfig stExceptionNetAbort;
    tagKestrin_EventConfig stExceptionIpConflict;
};
static_assert(sizeof(tagKestrin_ExceptionHandling) == 12868);
static_assert(offsetof(tagKestrin_ExceptionHandling, bNetAbortExtent) == 10);
static_assert(offsetof(tagKestrin_ExceptionHandling, bIPC) == 11);
static_assert(offsetof(tagKestrin_ExceptionHandling, nDigCount) == 12);
static_assert(offsetof(tagKestrin_ExceptionHandling, stExceptionNoExist) == 16);
static_assert(offsetof(tagKestrin_ExceptionHandling, stExceptionFailed) == 2580);
static_assert(offsetof(tagKestrin_ExceptionHandling, stExceptionLowSpace) == 5156);
static_assert(offsetof(tagKestrin_ExceptionHandling, stExceptionNetAbort) == 7740);
static_assert(offsetof(tagKestrin_ExceptionHandling, stExceptionIpConflict) == 10304);
