// What a device reports for the motion detection of a channel (type 47)
// before anything was written: what it can link (as for camera masking),
// an 18 x 22 grid offered to region editors with its upper half marked,
// the alarm off at middle sensitivity, the default linkage, humanoid
// detection for devices with the "human" capability, and three alarm
// voices ("Alarm", "Warning" and the user's own, "Custom").  A save on the
// device as a whole (channel -1) is saved on each of its channels.
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "simulator/alarms/alarmlinkage.h"
#include "kestrinclient.h"

#include <cstring>

namespace KestrinSim {

namespace {

constexpr int kMiddleLevel = 3;
constexpr int kGridRows = 18;
constexpr int kGridColumns = 22;
constexpr uint32_t kFullRow = (1U << kGridColumns) - 1;
constexpr int kAlarmVoice = 1;
constexpr int kWarningVoice = 2;

void setVoice(tagKestrin_VoiceSingleTip &tip, int id, const char *text)
{
    tip.nVoiceEnum = id;
    std::strncpy(tip.sVoiceText, text, sizeof tip.sVoiceText - 1);
}

void motionDetectDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_MotionDetectConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_MotionDetectConfig *>(record);
    r->bPMS = false;
    r->bHDDRecord = !device.has(QStringLiteral("nohdd"));
    r->bSnap = true;
    r->bFTP = true;
    r->bPtz = device.has(QStringLiteral("ptz"));
    r->bWriteLog = true;
    r->bHumanDetectCfgs = device.has(QStringLiteral("human"));
    r->bNvrHumanDetect = device.has(QStringLiteral("human")) && device.type != DeviceType_IPC;
    r->bSupportVoiceType = true;
    r->nDigChnCount = device.digital;
    r->nGenChnCount = device.analog;
    r->nAlarmOutCount = device.alarmOut;
    r->stMotionDetectFun = Kestrin_MotionDetectFunction{kGridRows, kGridColumns};

    Kestrin_MotionConfig &motion = r->pMotionConfigs.stMonionConfig;
    motion.iLevel = kMiddleLevel;
    for (int row = 0; row < kGridRows / 2; ++row)
        motion.mRegion[row] = kFullRow;
    fillDefaultLinkage(motion.hEvent);
    motion.hEvent.voiceType = kAlarmVoice;
    r->pMotionConfigs.bShowLevelRegion = true;

    tagKestrin_VoiceTip &voices = r->stVoiceTips;
    voices.nCount = 3;
    setVoice(voices.stVoiceSingleTip[0], kAlarmVoice, "Alarm");
    setVoice(voices.stVoiceSingleTip[1], kWarningVoice, "Warning");
    setVoice(voices.stVoiceSingleTip[2], kKestrinCustomVoice, "Custom");
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_AlarmMotionDetect, motionDetectDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_AlarmMotionDetect, EveryChannelOnAll)

} // namespace KestrinSim
