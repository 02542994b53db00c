// Records of the alarm input and human detection page tests: every entry
// with a recognisable linkage and an interval that names it, so a test sees
// which entry a page shows and that the others go back untouched.
#pragma once

#include "alarmrecords.h"

#include "records/alarmio.h"

#include <memory>

namespace ZorvikTest::AlarmIoRecords {

// The interval of local input entries and of camera entry i (100 + i).
constexpr int kLocalInterval = 30;
constexpr int kCameraInterval = 100;

template <typename Record>
void fillIoHead(Record &r, int digital, int general, int outputs)
{
    r.bPMS = true;
    r.bHDDRecord = true;
    r.bSnap = true;
    r.bFTP = true;
    r.bPtz = true;
    r.bWriteLog = true;
    r.nDigChnCount = digital;
    r.nGenChnCount = general;
    r.nAlarmOutCount = outputs;
}

// A recorder's alarm input record (heap: it is 163 KiB).
inline std::unique_ptr<tagKestrin_AlarmInputConfig> inputRecord(int general, int digital, int inputs, int outputs = 2)
{
    auto r = std::make_unique<tagKestrin_AlarmInputConfig>();
    std::memset(r.get(), 0, sizeof *r);
    fillIoHead(*r, digital, general, outputs);
    r->bIPCAlarm = true;
    r->bBeep = true;
    r->bDigitChnStatus = true;
    r->nAlarmInCount = inputs;
    r->bSupportInputConfig = true;
    std::memcpy(r->reserved, "air", 3);
    const auto entry = [&](tagKestrin_AlarmInputCfg &e, bool enable, int sensor, int interval) {
        AlarmRecords::fillLinkage(e.hEvent, digital + general, outputs);
        e.bEnable = enable;
        std::memcpy(e.reserved, "ent", 3);
        e.iSensorType = sensor;
        e.hEvent.iEventLatch = interval;
        // What the page shows and never writes.
        e.hEvent.bShortMsg = true;
        reinterpret_cast<char &>(e.hEvent.bMultimediaMsg) = 7;
    };
    entry(r->stInputConfig, true, 1, kLocalInterval);
    for (int i = 0; i < kKestrinAlarmIpcEntries; ++i)
        entry(r->stIPCAlaramConfigs.vAlarmIPCConfigAll[i], i % 2 == 1, 0, kCameraInterval + i);
    return r;
}

// A recorder's human detection record: entry i enabled for odd i, loiter
// 10 + i, level i % 6 + 1, interval 100 + i.
inline std::unique_ptr<tagKestrin_DVRMotionDetectConfig> humanRecord(int general, int digital, int outputs = 2)
{
    auto r = std::make_unique<tagKestrin_DVRMotionDetectConfig>();
    std::memset(r.get(), 0, sizeof *r);
    fillIoHead(*r, digital, general, outputs);
    r->bSupportVoiceType = true;
    r->reserved[0] = 'h';
    for (int i = 0; i < kKestrinHumanDetectEntries; ++i) {
        Kestrin_HumanMotionDetectConfig &e = r->pHumanDetectCfgs.vHumanDectionCfg[i];
        AlarmRecords::fillLinkage(e.hEvent, digital + general, outputs);
        e.bEnable = i % 2 == 1;
        std::memcpy(e.reserved, "hum", 3);
        e.LoiterLatch = 10 + i;
        e.Level = i % 6 + 1;
        e.hEvent.iEventLatch = kCameraInterval + i;
        e.hEvent.bShowInfo = i % 3 == 0;
        e.hEvent.bVoice = true;
    }
    return r;
}

template <typename T>
QByteArray bytesOfRecord(const std::unique_ptr<T> &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.get()), int(sizeof(T)));
}

} // namespace ZorvikTest::AlarmIoRecords
