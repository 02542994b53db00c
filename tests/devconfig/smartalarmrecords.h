// Records of the smart-alarm page tests: a blur check or face detection
// or plate detection record with the recognisable linkage of the alarm page tests.
#pragma once

#include "alarmrecords.h"
#include "records/platedetect.h"
#include "records/smartalarm.h"

#include <cstring>

namespace ZorvikTest::SmartAlarmRecords {

inline tagKestrin_BlurCheckAlarm_Config blurRecord(int digital, int general, int outputs, bool ptz = true)
{
    tagKestrin_BlurCheckAlarm_Config r;
    std::memset(&r, 0, sizeof r);
    AlarmRecords::fillHead(r, digital, general, outputs, ptz);
    r.stBlurCheckAlarm.bEnable = true;
    std::memcpy(r.stBlurCheckAlarm.reserved, "blr", 3);
    r.stBlurCheckAlarm.iLevel = 4;
    r.stBlurCheckAlarm.iCheckFrequency = 15;
    AlarmRecords::fillLinkage(r.stBlurCheckAlarm.hEvent, digital + general, outputs);
    return r;
}

inline tagKestrin_FaceDetectConfig faceRecord(int digital, int general, int outputs, bool ptz = true)
{
    tagKestrin_FaceDetectConfig r;
    std::memset(&r, 0, sizeof r);
    AlarmRecords::fillHead(r, digital, general, outputs, ptz);
    r.stFaceDetect.bEnable = true;
    std::memcpy(r.stFaceDetect.reserved, "fce", 3);
    r.stFaceDetect.stFaceParam = tagKestrin_FaceRect{1024, 2048, 4096, 2048};
    AlarmRecords::fillLinkage(r.stFaceDetect.hEvent, digital + general, outputs);
    r.stFaceDetect.hEvent.iEventLatch = 45;
    return r;
}

// Every byte of the plate parameters set, so that one written by mistake
// shows; the prefix "鲁C", widths 200 and 80.
inline tagKestrin_PlateDetectConfig plateRecord(int digital, int general, int outputs, bool ptz = true)
{
    tagKestrin_PlateDetectConfig r;
    std::memset(&r, 0, sizeof r);
    AlarmRecords::fillHead(r, digital, general, outputs, ptz);
    tagKestrin_PlateDetect &d = r.stPlateDetectConfig;
    d.bEnable = true;
    std::memcpy(d.reserved, "lpr", 3);
    auto *bytes = reinterpret_cast<unsigned char *>(&d.stPlateParam);
    for (size_t i = 0; i < sizeof d.stPlateParam; ++i)
        bytes[i] = static_cast<unsigned char>(0x30 + i % 61);
    d.stPlateParam.iDefaultP = 13;
    d.stPlateParam.iDefaultL = 2;
    d.stPlateParam.iMaxWidth = 200;
    d.stPlateParam.iMinWidth = 80;
    d.stPlateParam.astLpRect[0] = tagKestrin_RECT_S{1024, 2048, 4096, 2048};
    AlarmRecords::fillLinkage(d.hEvent, digital + general, outputs);
    d.hEvent.iEventLatch = 45;
    return r;
}

} // namespace ZorvikTest::SmartAlarmRecords
