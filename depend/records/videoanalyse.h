// The intelligent video analysis record of a channel (configuration type
// 76): what each channel can analyse, whether analysis runs and with which
// algorithm, its alarm linkage, the rule of every algorithm and the dome
// camera's mask rectangles of every channel.  The rule records themselves
// are in analysis.h.
#pragma once

#include "kestrinclient.h"

// Lays out one fixed-size, 14180-byte record from nested plain structs, with no code that runs.
// The outer record holds flags and counts first, then the per-channel abilities, one analysis
// configuration and the dome camera array, so the offset of each part depends on the size of those
// before it. The assertions pin sizes and offsets at compile time: a field added, removed,
// reordered or widened stops the build instead of silently shifting the data behind it.
constexpr int kKestrinAnalysisChannels = 128;
// Half of kKestrinAnalysisChannels, so an index such as 100 is valid in the ability arrays but
// past the end of vTrackDetect; check each array against its own constant.
constexpr int kKestrinDomeChannels = 64;

struct tagKestrin_PEALimit {
    int32_t rectangle;
    char areaMaxLineNum;
    char lineNum;
    char areaNum;
    char rev;
};
static_assert(sizeof(tagKestrin_PEALimit) == 8);

// The two counts end at byte 6, and Resv names the two bytes that bring the struct to a multiple
// of its four-byte alignment.
struct tagKestrin_OSCLimit {
    int32_t rectangle;
    char areaMaxLineNum;
    char areaNum;
    char Resv[2];
};
static_assert(sizeof(tagKestrin_OSCLimit) == 8);

// What each channel can analyse: one byte per channel, non-zero when it can.
struct tagKestrin_ANALYZEABILITY {
    char uIntelPEA[kKestrinAnalysisChannels];
    // One word for the whole kind of analysis, not one per channel; the same pairing of 128 bytes
    // and a word repeats every 132 bytes, which puts uIntelOSC at 132 and uIntelAVD at 264.
    uint32_t uAlgorithmPEA;
    char uIntelOSC[kKestrinAnalysisChannels];
    uint32_t uAlgorithmOSC;
    char uIntelAVD[kKestrinAnalysisChannels];
    uint32_t uAlgorithmAVD;
    char uIntelCPC[kKestrinAnalysisChannels];
    uint32_t uAlgorithmCPC;
    // The limits sit between the fourth and fifth pairs, so uIntelBCT starts at 544 (4 * 132 + 8 +
    // 8) and a loop striding by 132 would miss it.
    tagKestrin_PEALimit uPEALimit;
    tagKestrin_OSCLimit uOSCLimit;
    char uIntelBCT[kKestrinAnalysisChannels];
    uint32_t uAlgorithmBCT;
};
static_assert(sizeof(tagKestrin_ANALYZEABILITY) == 676);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uAlgorithmPEA) == 128);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uIntelOSC) == 132);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uAlgorithmOSC) == 260);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uIntelAVD) == 264);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uAlgorithmAVD) == 392);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uIntelCPC) == 396);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uAlgorithmCPC) == 524);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uPEALimit) == 528);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uOSCLimit) == 536);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uIntelBCT) == 544);
static_assert(offsetof(tagKestrin_ANALYZEABILITY, uAlgorithmBCT) == 672);

// One rule per algorithm; only the active algorithm's rule is in force.
struct tagKestrin_RULECONFIG {
    // All five rules are stored side by side rather than in a union, so each keeps its own bytes
    // whichever algorithm is active.
    tagKestrin_PEA_RULE_S stRulePea;
    tagKestrin_OSC_RULE_S stRuleOSC;
    tagKestrin_AVD_RULE_S stRuleAVD;
    tagKestrin_CPC_RULE_S stRuleCPC;
    tagKestrin_BCT_RULE_S stRuleBCT;
};
static_assert(sizeof(tagKestrin_RULECONFIG) == 2980);
static_assert(offsetof(tagKestrin_RULECONFIG, stRuleOSC) == 268);
static_assert(offsetof(tagKestrin_RULECONFIG, stRuleAVD) == 2512);
static_assert(offsetof(tagKestrin_RULECONFIG, stRuleCPC) == 2552);
static_assert(offsetof(tagKestrin_RULECONFIG, stRuleBCT) == 2592);

// Held once in the record, unlike the ability arrays, which have an entry per channel.
struct tagKestrin_ANALYSECONFIG {
    bool bEnable;
    // Stored as int32_t so that the field stays four bytes wide whatever the enum's underlying
    // type; three padding bytes after bEnable bring it to offset 4.
    int32_t moduleType; // a Kestrin_MODULE_TYPE
    tagKestrin_EventHandler hEvent;
    tagKestrin_RULECONFIG stRuleConfig;
};
static_assert(sizeof(tagKestrin_ANALYSECONFIG) == 5548);
static_assert(offsetof(tagKestrin_ANALYSECONFIG, moduleType) == 4);
static_assert(offsetof(tagKestrin_ANALYSECONFIG, hEvent) == 8);
static_assert(offsetof(tagKestrin_ANALYSECONFIG, stRuleConfig) == 2568);

struct Kestrin_BallCameraTrackDetectParamAll {
    Kestrin_BALLCAMERA_COVER_S vTrackDetect[kKestrinDomeChannels];
};
// 64 entries of 124 bytes each.
static_assert(sizeof(Kestrin_BallCameraTrackDetectParamAll) == 7936);

struct tagKestrin_VideoAnalyseConfig {
    bool bPMS;
    bool bSnap;
    bool bFTP;
    bool bPtz;
    bool bWriteLog;
    // The five flags above take bytes 0 to 4, and padding moves this count to 8. The counts don't
    // size anything here: the arrays keep their full length whatever the values.
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_ANALYZEABILITY stAnalyseAbility;
    tagKestrin_ANALYSECONFIG stAnalyseConfig;
    Kestrin_BallCameraTrackDetectParamAll stBallCameraTrackParamAll;
};
static_assert(sizeof(tagKestrin_VideoAnalyseConfig) == 14180);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, nDigChnCount) == 8);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, nGenChnCount) == 12);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, nAlarmOutCount) == 16);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseAbility) == 20);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig) == 696);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.moduleType) == 700);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent) == 704);
// The assertions reaching into hEvent catch fields reordered inside tagKestrin_EventHandler, which
// the total size alone would not show.
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.iRecordLatch) == 832);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.dwAlarmOut) == 1092);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.iEventLatch) == 1348);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.iAOLatch) == 1352);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.PtzLink) == 1356);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.schedule) == 1868);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.bPtzEn) == 3048);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.hEvent.bLog) == 3056);
// 696 for stAnalyseConfig plus 2568 inside it.
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.stRuleConfig) == 3264);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.stRuleConfig.stRuleOSC) == 3532);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.stRuleConfig.stRuleAVD) == 5776);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.stRuleConfig.stRuleCPC) == 5816);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stAnalyseConfig.stRuleConfig.stRuleBCT) == 5856);
static_assert(offsetof(tagKestrin_VideoAnalyseConfig, stBallCameraTrackParamAll) == 6244);
