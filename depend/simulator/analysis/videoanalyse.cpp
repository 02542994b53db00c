// What a device reports for the intelligent video analysis of a channel
// (type 76) before anything was written: its channel and output counts,
// perimeter alert, object care and video diagnosis on every channel when
// the device analyses video, analysis off with the perimeter algorithm
// chosen and a tripwire across the middle of the picture, the default
// linkage, and no dome-camera masks.
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "simulator/alarms/alarmlinkage.h"
#include "kestrinclient.h"
#include "records/videoanalyse.h"

namespace KestrinSim {

namespace {

constexpr int kMiddleLevel = 3;
constexpr int16_t kQuarter = kKestrinNormalisedExtent / 4;
constexpr int16_t kHalf = kKestrinNormalisedExtent / 2;

bool analysesVideo(const SimDevice &device)
{
    return device.has(QStringLiteral("analysis"))
        || device.capabilityBytes.contains(SystemFunctionByte::NewVideoAnalyze);
}

void videoAnalyseDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_VideoAnalyseConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_VideoAnalyseConfig *>(record);
    r->bSnap = true;
    r->bFTP = true;
    r->bPtz = device.has(QStringLiteral("ptz"));
    r->bWriteLog = true;
    r->nDigChnCount = device.digital;
    r->nGenChnCount = device.analog;
    r->nAlarmOutCount = device.alarmOut;

    tagKestrin_ANALYZEABILITY &ability = r->stAnalyseAbility;
    if (analysesVideo(device)) {
        const int channels = qBound(0, device.analog + device.digital, kKestrinAnalysisChannels);
        for (int ch = 0; ch < channels; ++ch) {
            ability.uIntelPEA[ch] = 1;
            ability.uIntelOSC[ch] = 1;
            ability.uIntelAVD[ch] = 1;
        }
        ability.uAlgorithmPEA = 1;
        ability.uAlgorithmOSC = 4;
        ability.uAlgorithmAVD = 1;
    }

    tagKestrin_ANALYSECONFIG &config = r->stAnalyseConfig;
    config.bEnable = false;
    config.moduleType = Kestrin_MODULE_TYPE_PEA;
    fillDefaultLinkage(config.hEvent);

    tagKestrin_PEA_RULE_S &pea = config.stRuleConfig.stRulePea;
    pea.iShowTrack = 1;
    pea.iShowRule = 1;
    pea.iLevel = kMiddleLevel;
    pea.iTripWireEnable = 1;
    tagKestrin_URP_TRIPWIRE_S &wire = pea.stTripwireRulePara.astLines[0];
    wire.iValid = 1;
    wire.iIsDoubleDirection = 1;
    wire.stLine = tagKestrin_URP_LINE_S{{kQuarter, kHalf}, {int16_t(kHalf + kQuarter), kHalf}};

    config.stRuleConfig.stRuleAVD.iLevel = kMiddleLevel;
    config.stRuleConfig.stRuleAVD.iChangeEnable = 1;

    tagKestrin_BCT_RULE_S &bct = config.stRuleConfig.stRuleBCT;
    bct.iChangeRatioLimit = 1;
    bct.tPresetPointTrack.iWatchPoint = 1;
    bct.tPresetPointTrack.iTrackTimeoutTime = 10;
    bct.tCruiseTrack.iTrackTimeoutTime = 10;
    for (Kestrin_BALLCAMERA_COVER_S &cover : r->stBallCameraTrackParamAll.vTrackDetect) {
        cover.MainStatus = 2;
        for (int32_t &enable : cover.iRectEnable)
            enable = 2;
    }
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_AlarmVideoIntelligentAnalyse, videoAnalyseDefaults)

} // namespace KestrinSim
