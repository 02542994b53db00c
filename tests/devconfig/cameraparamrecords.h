// Camera image records of the camera image page tests.
#pragma once

#include "records/cameraparam.h"

#include <memory>

namespace ZorvikTest::CameraParam {

using Record = tagKestrin_CameraParamConfig;

// Recognisable bytes everywhere, and channel `channel` with values every
// control can show.
inline std::unique_ptr<Record> cameraRecord(int channel = 0)
{
    auto r = std::make_unique<Record>();
    auto *bytes = reinterpret_cast<unsigned char *>(r.get());
    // The cast keeps the low eight bits: byte 0 is 3, byte 36 is 255 and byte 37 wraps to 6. The
    // pattern repeats after 256 bytes. Everything set below must come after this loop, which would
    // overwrite it.
    for (size_t i = 0; i < sizeof(Record); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    r->bSupportBroadTrends = true;
    r->bSupportClearFog = true;
    r->bSupportCorridorMode = true;
    r->bSupportFishEyeParam = true;
    r->bSupportIntellDoubleLight = true;
    r->bSupportSoftPhotoSensitive = true;
    // `channel` is used unchecked as an index here and in two further arrays, so it must be valid
    // in each. Other channels keep their patterned bytes.
    tagKestrin_CameraParam &p = r->stCamraParam[channel];
    p.whiteBalance = 1;
    p.dayNightColor = 1;
    p.elecLevel = 50;
    p.apertureMode = 1;
    p.BLCMode = 0;
    p.exposureConfig = {0, 1000, 40000};
    p.gainConfig = {30, 1};
    p.PictureFlip = 0;
    p.PictureMirror = 1;
    p.RejectFlicker = 0;
    p.EsShutter = 4;
    p.ircut_mode = 1;
    p.dnc_thr = 25;
    p.ae_sensitivity = 7;
    p.Day_nfLevel = 2;
    p.Night_nfLevel = 4;
    p.Ircut_swap = 1;
    tagKestrin_CameraParamEx &ex = r->stCameraParamEx[channel];
    ex.broadTrends = {40, 1};
    ex.style = 2;
    ex.corridorMode = 3;
    ex.preventOverExpo = 1;
    ex.automaticAdjustment = 2;
    ex.LDCValue = 3;
    tagKestrin_CameraAbility &a = r->stCameraAbility;
    a.count = 3;
    // The three speeds are not in ascending order, so an entry's position differs from its rank by
    // size: 20000 is last but ranks second.
    a.speeds[0] = 10000;
    a.speeds[1] = 40000;
    a.speeds[2] = 20000;
    a.isSupportPreventOverExpo = 1;
    a.isSupportSetLDC = 1;
    // The range includes negative values, and the 3 stored in LDCValue above lies inside it.
    a.minLDC = -10;
    a.maxLDC = 10;
    r->stCameraClearFogAll[channel].enable = true;
    r->stCameraClearFogAll[channel].level = 20;
    r->stFishEyeParam.appType = 0;
    r->stFishEyeParam.secene = 6;
    return r;
}

} // namespace ZorvikTest::CameraParam
