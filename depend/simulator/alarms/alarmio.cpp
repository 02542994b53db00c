// What a device reports for its alarm inputs (type 50), alarm outputs
// (type 51) and recorder human detection (type 302) before anything was
// written, from its catalogue entry: its counts, what it can link (PTZ for
// devices with a PTZ line, recording unless it has no disk), every alarm
// off with the default linkage; the camera alarm of each digital channel
// for a recorder with digital channels; every output automatic; human
// detection for all 64 channels with a five-second loiter time at middle
// sensitivity.  Alarm outputs and human detection are one record for the
// whole device; alarm inputs are kept per channel (the local input the read
// names).
#include "simulator/alarms/alarmlinkage.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "records/alarmio.h"

#include <algorithm>

namespace KestrinSim {

namespace {

constexpr int kLoiterSeconds = 5;
constexpr int kMiddleLevel = 3;

bool hasDisk(const SimDevice &device)
{
    return !device.has(QStringLiteral("nohdd"));
}

void alarmInputDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_AlarmInputConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_AlarmInputConfig *>(record);
    r->bEmail = true;
    r->bIPCAlarm = device.digital > 0;
    r->bBeep = true;
    r->bFTP = true;
    r->bWriteLog = true;
    r->bPtz = device.has(QStringLiteral("ptz"));
    r->bHDDRecord = hasDisk(device);
    r->bSnap = true;
    r->bDigitChnStatus = device.digital > 0;
    r->nAlarmInCount = device.alarmIn;
    r->nDigChnCount = device.digital;
    r->nGenChnCount = device.analog;
    r->nAlarmOutCount = device.alarmOut;
    fillDefaultLinkage(r->stInputConfig.hEvent);
    const int cameras = std::clamp(device.digital, 0, kKestrinAlarmIpcEntries);
    for (int i = 0; i < cameras; ++i)
        fillDefaultLinkage(r->stIPCAlaramConfigs.vAlarmIPCConfigAll[i].hEvent);
}

void alarmOutputDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_AlarmOutputConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_AlarmOutputConfig *>(record);
    r->nAlarmInCount = device.alarmIn;
    r->nDigChnCount = device.digital;
    r->nGenChnCount = device.analog;
    r->nAlarmOutCount = device.alarmOut;
}

void humanDetectDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_DVRMotionDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_DVRMotionDetectConfig *>(record);
    r->bHDDRecord = hasDisk(device);
    r->bSnap = true;
    r->bFTP = true;
    r->bPtz = device.has(QStringLiteral("ptz"));
    r->bWriteLog = true;
    r->nDigChnCount = device.digital;
    r->nGenChnCount = device.analog;
    r->nAlarmOutCount = device.alarmOut;
    for (Kestrin_HumanMotionDetectConfig &entry : r->pHumanDetectCfgs.vHumanDectionCfg) {
        entry.LoiterLatch = kLoiterSeconds;
        entry.Level = kMiddleLevel;
        fillDefaultLinkage(entry.hEvent);
    }
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_AlarmInput, alarmInputDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_AlarmOutput, alarmOutputDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_AlarmOutput, WholeDevice)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_HUMAN_DETECTION, humanDetectDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_HUMAN_DETECTION, WholeDevice)

} // namespace KestrinSim
