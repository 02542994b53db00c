// Records of the alarm page tests: a camera masking or video loss record
// with a recognisable linkage, whose bytes a page must keep.
#pragma once

#include "kestrinclient.h"

#include <cstring>

namespace ZorvikTest::AlarmRecords {

// Every linkage byte patterned, then what the pages read made sensible:
// masks of 0/1 for the first `channels` channels and `outputs` outputs and
// zero beyond, matching enable flags, delays in range, switches 0/1, the
// PTZ editor's flag off, odd PTZ entries and an odd week the pages cannot
// show but must keep.
inline void fillLinkage(tagKestrin_EventHandler &e, int channels, int outputs)
{
    auto *bytes = reinterpret_cast<unsigned char *>(&e);
    for (size_t i = 0; i < sizeof e; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    const auto mask = [](char *m, int count, int step) {
        std::memset(m, 0, 128);
        for (int i = 0; i < count && i < 128; i += step)
            m[i] = 1;
    };
    mask(e.dwRecord, channels, 2);
    mask(e.dwTour, channels, 3);
    mask(e.dwSnapShot, channels, 1);
    mask(e.dwAlarmOut, outputs, 2);
    e.iRecordLatch = 120;
    e.iAOLatch = 1500;
    for (int i = 0; i < 64; ++i)
        e.PtzLink[i] = tagKestrin_PtzLinkConfig{i % 9, 70000 + i};
    e.PtzLink[0] = {0, 0};
    e.PtzLink[2] = {1, 5};
    for (int d = 0; d < 7; ++d)
        for (int s = 0; s < 6; ++s)
            e.schedule.tsSchedule[d][s] = tagKestrin_TimeSection{1, s * 3, 7 + d, 30, s * 3 + 1, 20, 59};
    e.bRecordEn = channels > 0;
    e.bTourEn = channels > 0;
    e.bSnapEn = channels > 0;
    e.bAlarmOutEn = outputs > 0;
    e.bPtzEn = false;
    e.bTip = true;
    e.bMail = false;
    e.bMessage = true;
    e.bBeep = false;
    e.bFTP = true;
    e.bLog = false;
}

template <typename Record>
void fillHead(Record &r, int digital, int general, int outputs, bool ptz)
{
    r.bPMS = true;
    r.bHDDRecord = true;
    r.bSnap = true;
    r.bFTP = true;
    r.bPtz = ptz;
    r.bWriteLog = true;
    r.reserved[0] = 'h';
    r.reserved[1] = 'd';
    r.nDigChnCount = digital;
    r.nGenChnCount = general;
    r.nAlarmOutCount = outputs;
}

inline tagKestrin_BlindDetectConfig blindRecord(int digital, int general, int outputs, bool ptz = true)
{
    tagKestrin_BlindDetectConfig r;
    std::memset(&r, 0, sizeof r);
    fillHead(r, digital, general, outputs, ptz);
    r.pBlindConfigs.bEnable = true;
    std::memcpy(r.pBlindConfigs.reserved, "bdr", 3);
    r.pBlindConfigs.iLevel = 4;
    fillLinkage(r.pBlindConfigs.hEvent, digital + general, outputs);
    return r;
}

inline tagKestrin_VideoLossDetectConfig videoLossRecord(int digital, int general, int outputs, bool ptz = true)
{
    tagKestrin_VideoLossDetectConfig r;
    std::memset(&r, 0, sizeof r);
    fillHead(r, digital, general, outputs, ptz);
    r.pVideoLossConfigs.bEnable = true;
    std::memcpy(r.pVideoLossConfigs.reserved, "vlr", 3);
    fillLinkage(r.pVideoLossConfigs.hEvent, digital + general, outputs);
    return r;
}

} // namespace ZorvikTest::AlarmRecords
