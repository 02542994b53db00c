// What a device reports for the smart alarms of a channel before anything
// was written: the blur check (type 73), the face detection (type 74) and
// the plate detection (type 72).
// Both carry the catalogue's head (channel and output counts, snapshots,
// FTP and the log always, PTZ for devices with a PTZ line, recording unless
// the device has no disk) and the default linkage with the alarm off; the
// blur check watches at the middle level, the face area is the middle
// quarter of the picture; plates are looked for in the middle quarter too,
// 100 to 160 pixels wide, with "京" and the letter A as the local prefix.
#include "simulator/alarms/alarmlinkage.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "records/platedetect.h"
#include "records/smartalarm.h"

namespace KestrinSim {

namespace {

constexpr int32_t kMiddleLevel = 3;
constexpr int32_t kQuarter = kKestrinNormalisedExtent / 4;
constexpr int32_t kHalf = kKestrinNormalisedExtent / 2;

void blurCheckDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_BlurCheckAlarm_Config)))
        return;
    auto *r = reinterpret_cast<tagKestrin_BlurCheckAlarm_Config *>(record);
    fillAlarmHead(device, *r);
    r->stBlurCheckAlarm.iLevel = kMiddleLevel;
    fillDefaultLinkage(r->stBlurCheckAlarm.hEvent);
}

void faceDetectAlarmDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_FaceDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_FaceDetectConfig *>(record);
    fillAlarmHead(device, *r);
    r->stFaceDetect.stFaceParam = tagKestrin_FaceRect{kQuarter, kQuarter, kHalf, kHalf};
    fillDefaultLinkage(r->stFaceDetect.hEvent);
}

void plateDetectAlarmDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_PlateDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_PlateDetectConfig *>(record);
    fillAlarmHead(device, *r);
    tagKestrin_PlateDetectCfg &p = r->stPlateDetectConfig.stPlateParam;
    p.iDefaultP = 0;
    p.iDefaultL = 0;
    p.iMaxWidth = 160;
    p.iMinWidth = 100;
    p.astLpRect[0] = tagKestrin_RECT_S{kQuarter, kQuarter, kHalf, kHalf};
    fillDefaultLinkage(r->stPlateDetectConfig.hEvent);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_LicensePlateRecognition, plateDetectAlarmDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_BlurCheckAlarm, blurCheckDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_FaceDetectAlarm, faceDetectAlarmDefaults)

} // namespace KestrinSim
