// The camera image record of a simulated device (type 45).  A camera, and a
// recorder that configures the cameras behind its channels, report the
// same image settings on every channel: automatic exposure from 0.1 to
// 40 ms, three manual exposure times (listed as a camera lists them, not
// sorted), wide dynamic range, clear fog, corridor mode, the day/night
// modes of an intelligent double-light camera, over-exposure prevention and
// LDC from -10 to 10; a fisheye camera adds its mounting and scene.  Other
// devices have no camera image settings and read zeros.
#include "../catalogue.h"
#include "../configdefaults.h"
#include "records/cameraparam.h"

#include <cstring>
#include <iterator>

namespace KestrinSim::CameraParam {

namespace {

constexpr uint32_t kManualSpeedsUs[] = {10000, 40000, 20000};
constexpr int16_t kMinLdc = -10;
constexpr int16_t kMaxLdc = 10;

bool configuresCameras(const SimDevice &device)
{
    if (device.type == DeviceType_IPC)
        return true;
    const QByteArray functions =
        ConfigDefaults::make(DeviceConfig_SystemFunction, device, -1, int(sizeof(tagKestrin_SystemFunction)));
    return functions.size() > SystemFunctionByte::ModifyFrontCfg && functions[SystemFunctionByte::ModifyFrontCfg] != 0;
}

void fillChannel(tagKestrin_CameraParam &p, tagKestrin_CameraParamEx &ex, tagKestrin_CameraClearFog &fog)
{
    p.whiteBalance = 0;  // auto
    p.dayNightColor = 0; // star IR
    p.elecLevel = 50;
    p.apertureMode = 1;
    p.BLCMode = 0;
    p.exposureConfig.level = 0; // automatic
    p.exposureConfig.leastTime = 100;
    p.exposureConfig.mostTime = 40000;
    p.gainConfig.autoGain = 1;
    p.gainConfig.gain = 50;
    p.RejectFlicker = 0;
    p.EsShutter = 2; // low
    p.ircut_mode = 1;
    p.dnc_thr = 30;
    p.ae_sensitivity = 5;
    p.Day_nfLevel = 3;
    p.Night_nfLevel = 3;
    ex.broadTrends.autoGain = 0;
    ex.broadTrends.gain = 50;
    ex.style = 0;
    ex.corridorMode = 0;
    ex.automaticAdjustment = 3;
    ex.LDCValue = 0;
    fog.enable = false;
    fog.level = 50;
}

void defaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_CameraParamConfig)) || !configuresCameras(device))
        return;
    auto &r = *reinterpret_cast<tagKestrin_CameraParamConfig *>(record);
    const bool fisheye = device.has(QStringLiteral("fisheye"));
    r.bSupportBroadTrends = true;
    r.bSupportClearFog = true;
    r.bSupportCorridorMode = true;
    r.bSupportFishEyeParam = fisheye;
    r.bSupportIntellDoubleLight = true;
    r.bSupportSoftPhotoSensitive = true;
    for (int c = 0; c < kKestrinCameraChannels; ++c)
        fillChannel(r.stCamraParam[c], r.stCameraParamEx[c], r.stCameraClearFogAll[c]);
    tagKestrin_CameraAbility &a = r.stCameraAbility;
    a.count = int32_t(std::size(kManualSpeedsUs));
    std::memcpy(a.speeds, kManualSpeedsUs, sizeof kManualSpeedsUs);
    a.elecLevel = 50;
    std::memcpy(a.pVersion, "V2.1.0", 6);
    a.isFishLens = fisheye ? 1 : 0;
    a.isSupportIntellDoubleLight = 1;
    a.isSupportPreventOverExpo = 1;
    a.isSupportSetLDC = 1;
    a.minLDC = kMinLdc;
    a.maxLDC = kMaxLdc;
    r.stFishEyeParam.appType = 0; // ceiling
    r.stFishEyeParam.secene = 0;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_CameraParamConfig, defaults)

} // namespace KestrinSim::CameraParam
