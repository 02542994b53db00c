// Channel records of a device: digital channels and their status, encoding,
// audio and the other per-channel picture settings.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// Digital-channel status of a recorder: one entry per digital channel; an
// empty ChnName ends the list.
struct tagKestrin_NetDecorderChnStatus {
    char ChnName[64];
    char pMaxResName[50];
    char pCurResName[50];
    char pStatus[50];
};
static_assert(sizeof(tagKestrin_NetDecorderChnStatus) == 214);
static_assert(offsetof(tagKestrin_NetDecorderChnStatus, pStatus) == 164);

struct tagKestrin_NetDecorderChnStatusAll {
    tagKestrin_NetDecorderChnStatus ChnStatusAll[64];
};
static_assert(sizeof(tagKestrin_NetDecorderChnStatusAll) == 13696);

// Audio volume of a channel (configuration types 504-507): whether the device
// takes a volume at all, then one entry per audio input.
struct tagKestrin_Volume {
    char sAudioMode[32];
    int32_t nLeftVolume;
    int32_t nRightVolume;
};
static_assert(sizeof(tagKestrin_Volume) == 40);

constexpr int kKestrinVolumeEntries = 64;
struct tagKestrin_ALL_Volume {
    bool bSupport;
    char reserved[3];
    tagKestrin_Volume vVolume[kKestrinVolumeEntries];
};
static_assert(sizeof(tagKestrin_ALL_Volume) == 2564);
static_assert(offsetof(tagKestrin_ALL_Volume, vVolume) == 4);
static_assert(offsetof(tagKestrin_Volume, nLeftVolume) == 32);
static_assert(offsetof(tagKestrin_Volume, nRightVolume) == 36);
