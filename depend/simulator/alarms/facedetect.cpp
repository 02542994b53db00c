// What a device reports for the face detection alarm of a channel
// (type 344) before anything was written: its channel and output counts,
// what it can link (PTZ for devices with a PTZ line, recording unless it has
// no disk), the alarm off with the default linkage.
#include "simulator/alarms/alarmlinkage.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "records/facedetect.h"

namespace KestrinSim {

namespace {

void faceDetectDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_FaceMotionDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_FaceMotionDetectConfig *>(record);
    r->bHDDRecord = !device.has(QStringLiteral("nohdd"));
    r->bSnap = true;
    r->bFTP = true;
    r->bPtz = device.has(QStringLiteral("ptz"));
    r->bWriteLog = true;
    r->nDigChnCount = device.digital;
    r->nGenChnCount = device.analog;
    r->nAlarmOutCount = device.alarmOut;
    fillDefaultLinkage(r->stFaceDetectConfig.hEvent);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_FACE_DETECTION, faceDetectDefaults)

} // namespace KestrinSim
