// Alarm records of a device: motion and the other detections, alarm inputs
// and outputs, arming.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// Mode of one alarm output (relay): nAlarmOutType 0 automatic, 1 manual,
// 2 closed; nAlarmOutStatus not 0 while the output is active.
struct tagKestrin_AlarmOutCfg {
    int32_t nAlarmOutType;
    int32_t nAlarmOutStatus;
};
static_assert(sizeof(tagKestrin_AlarmOutCfg) == 8);
inline constexpr int kKestrinAlarmOutEntries = 64;
struct tagKestrin_AlarmOutCfgs {
    tagKestrin_AlarmOutCfg stOutputConfigs[kKestrinAlarmOutEntries];
};
// Alarm outputs of a device (configuration type 51): the counts the device
// reports and one mode per output.  The manual alarm output request (type
// 343) sends the same layout with the chosen state in nAlarmOutCount.
struct tagKestrin_AlarmOutputConfig {
    int32_t nAlarmInCount;
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_AlarmOutCfgs stOutputConfig;
};
static_assert(sizeof(tagKestrin_AlarmOutputConfig) == 528);
static_assert(offsetof(tagKestrin_AlarmOutputConfig, nAlarmOutCount) == 12);
static_assert(offsetof(tagKestrin_AlarmOutputConfig, stOutputConfig) == 16);
static_assert(offsetof(tagKestrin_AlarmOutputConfig, stOutputConfig.stOutputConfigs[1].nAlarmOutStatus) == 28);

// Arming of one alarm type on one channel, kept by the library per device.
struct Kestrin_AlarmArmConfig {
    int32_t nDevID;
    int32_t nChannel;
    int32_t nType;
    bool bArmed;
    char reserved[3];
    int32_t nBeginTime; // seconds of the day
    int32_t nEndTime;
};
static_assert(sizeof(Kestrin_AlarmArmConfig) == 24);

// Humanoid rules of a channel, shared by the motion detection, camera image
// and analysis records: a rule is a tripwire line or a perimeter area in the
// rule dialog's coordinate space.
inline constexpr int kKestrinPdRegionPoints = 8;

enum Kestrin_Qelt_IA_DIRECTION_E {
    Kestrin_Qelt_IA_DIRECT_FORWARD = 0,
    Kestrin_Qelt_IA_DIRECT_BACKWARD = 1,
    Kestrin_Qelt_IA_BIDIRECTION = 2,
    Kestrin_Qelt_IA_DIRECT_NUM = 3,
};

enum Kestrin_Qelt_IA_RULE_E {
    Kestrin_IA_TRIPWIRE = 0,  // a line
    Kestrin_IA_PERIMETER = 1, // a region
    Kestrin_IA_RULE_NUM = 2,
};

struct Kestrin_Qelt_IA_POINT_S {
    int16_t s16X;
    int16_t s16Y;
};
static_assert(sizeof(Kestrin_Qelt_IA_POINT_S) == 4);

struct Kestrin_Qelt_IA_LINE_S {
    int16_t s16StartX;
    int16_t s16StartY;
    int16_t s16StopX;
    int16_t s16StopY;
};
static_assert(sizeof(Kestrin_Qelt_IA_LINE_S) == 8);

struct Kestrin_Qelt_IA_RULE_LINE_S {
    Kestrin_Qelt_IA_LINE_S stLine;
    int32_t eAlarmDirect; // a Kestrin_Qelt_IA_DIRECTION_E
    uint32_t uiReserved[16];
};
static_assert(sizeof(Kestrin_Qelt_IA_RULE_LINE_S) == 76);
static_assert(offsetof(Kestrin_Qelt_IA_RULE_LINE_S, eAlarmDirect) == 8);

struct Kestrin_Qelt_IA_RULE_REGION_S {
    int32_t iBoundaryPtsNum; // at most 8; a device may send anything
    Kestrin_Qelt_IA_POINT_S astBoundaryPts[kKestrinPdRegionPoints];
    int32_t eAlarmDirect; // a Kestrin_Qelt_IA_DIRECTION_E
    uint32_t uiReserved[16];
};
static_assert(sizeof(Kestrin_Qelt_IA_RULE_REGION_S) == 104);
static_assert(offsetof(Kestrin_Qelt_IA_RULE_REGION_S, eAlarmDirect) == 36);
static_assert(offsetof(Kestrin_Qelt_IA_RULE_REGION_S, uiReserved) == 40);

// Both shapes, one after the other: the device reads the one eRuleType names.
struct Kestrin_Qelt_IA_PD_RULE_U {
    Kestrin_Qelt_IA_RULE_LINE_S stRuleLine;
    Kestrin_Qelt_IA_RULE_REGION_S stRuleRegion;
};
static_assert(sizeof(Kestrin_Qelt_IA_PD_RULE_U) == 180);

struct Kestrin_Qelt_IA_PD_RULES_S {
    bool ucRuleEnable;
    char reserved[3];
    int32_t eRuleType; // a Kestrin_Qelt_IA_RULE_E
    Kestrin_Qelt_IA_PD_RULE_U unPdRule;
    uint32_t uiReserved[16];
};
static_assert(sizeof(Kestrin_Qelt_IA_PD_RULES_S) == 252);
static_assert(offsetof(Kestrin_Qelt_IA_PD_RULES_S, eRuleType) == 4);
static_assert(offsetof(Kestrin_Qelt_IA_PD_RULES_S, unPdRule.stRuleLine) == 8);
static_assert(offsetof(Kestrin_Qelt_IA_PD_RULES_S, unPdRule.stRuleLine.eAlarmDirect) == 16);
static_assert(offsetof(Kestrin_Qelt_IA_PD_RULES_S, unPdRule.stRuleRegion) == 84);
static_assert(offsetof(Kestrin_Qelt_IA_PD_RULES_S, uiReserved) == 188);

// The humanoid settings of one channel: up to four rules, the switches of
// the rule dialog and what the program carries unchanged.
inline constexpr int kKestrinPdRules = 4;
struct Kestrin_Qelt_IA_PD_CONFIG_S {
    Kestrin_Qelt_IA_PD_RULES_S stPdRules[kKestrinPdRules];
    uint32_t uiReserved[3];
};
static_assert(sizeof(Kestrin_Qelt_IA_PD_CONFIG_S) == 1020);

struct tagKestrin_HumanDectionCfg {
    bool bEnable;
    char reserved[3];
    int32_t iShowTrack; // not 0: show the traces of detected persons
    int32_t iShowRule;  // not 0: show the rules
    int32_t eSensitivity;
    int32_t pedchoice;
    Kestrin_Qelt_IA_PD_CONFIG_S stPdCfg;
    uint32_t Reserved[4];
};
static_assert(sizeof(tagKestrin_HumanDectionCfg) == 1056);
static_assert(offsetof(tagKestrin_HumanDectionCfg, iShowTrack) == 4);
static_assert(offsetof(tagKestrin_HumanDectionCfg, iShowRule) == 8);
static_assert(offsetof(tagKestrin_HumanDectionCfg, eSensitivity) == 12);
static_assert(offsetof(tagKestrin_HumanDectionCfg, pedchoice) == 16);
static_assert(offsetof(tagKestrin_HumanDectionCfg, stPdCfg) == 20);
static_assert(offsetof(tagKestrin_HumanDectionCfg, stPdCfg.stPdRules[1]) == 272);
static_assert(offsetof(tagKestrin_HumanDectionCfg, stPdCfg.stPdRules[2]) == 524);
static_assert(offsetof(tagKestrin_HumanDectionCfg, stPdCfg.stPdRules[3]) == 776);
static_assert(offsetof(tagKestrin_HumanDectionCfg, stPdCfg.uiReserved) == 1028);
static_assert(offsetof(tagKestrin_HumanDectionCfg, Reserved) == 1040);

// One entry per channel in the records that carry them.
inline constexpr int kKestrinHumanDetectEntries = 64;

struct tagKestrin_HumanDectionCfgAll {
    tagKestrin_HumanDectionCfg vHumanDectionCfg[kKestrinHumanDetectEntries]; // entry i: channel i
};
static_assert(sizeof(tagKestrin_HumanDectionCfgAll) == 67584);

// What the humanoid rule dialog may offer for one channel; filled by the
// device, never written by the program.
struct tagKestrin_HumanDectionAbility {
    bool bShowRule; // the show-rules switch is offered
    bool bShowTrack;
    bool bSensitivity;
    bool bSupportArea;
    bool bSupportLine;
    char reserved[3];
    uint32_t dwLowObjectType;
    uint32_t dwHighObjectType;
    uint32_t dwAreaLine;
    int32_t nLineNum;
    uint32_t dwLineDirect;
    int32_t nAreaNum;
    uint32_t dwAreaDirect;
};
static_assert(sizeof(tagKestrin_HumanDectionAbility) == 36);
static_assert(offsetof(tagKestrin_HumanDectionAbility, dwLowObjectType) == 8);
static_assert(offsetof(tagKestrin_HumanDectionAbility, dwAreaDirect) == 32);

struct tagKestrin_HumanDectionCfgAbilityAll {
    tagKestrin_HumanDectionAbility vHumanDectionAbility[kKestrinHumanDetectEntries]; // entry i: channel i
};
static_assert(sizeof(tagKestrin_HumanDectionCfgAbilityAll) == 2304);

// The alarm voices a device can play: nCount valid entries (0..100, a
// device may send anything); sVoiceText is NUL-terminated when the device
// keeps to the rules, in the local 8-bit code page.  Voice 550 is the one
// the user recorded and uploaded.
inline constexpr int kKestrinVoiceTips = 100;
inline constexpr int kKestrinVoiceTextBytes = 150;
inline constexpr int kKestrinCustomVoice = 550;
struct tagKestrin_VoiceSingleTip {
    int32_t nVoiceEnum;
    char sVoiceText[kKestrinVoiceTextBytes];
    char reserved[2];
};
static_assert(sizeof(tagKestrin_VoiceSingleTip) == 156);
static_assert(offsetof(tagKestrin_VoiceSingleTip, sVoiceText) == 4);

struct tagKestrin_VoiceTip {
    int32_t nCount;
    tagKestrin_VoiceSingleTip stVoiceSingleTip[kKestrinVoiceTips];
};
static_assert(sizeof(tagKestrin_VoiceTip) == 15604);
static_assert(offsetof(tagKestrin_VoiceTip, stVoiceSingleTip) == 4);

// The week schedule inside every alarm record: day d (0 Sunday .. 6
// Saturday) holds NET_N_TSECT sections; a section is in force while its
// enable is not 0.
inline constexpr int NET_N_WEEKS = 7;
struct tagKestrin_WorkSheet {
    tagKestrin_TimeSection tsSchedule[NET_N_WEEKS][NET_N_TSECT];
};
static_assert(sizeof(tagKestrin_WorkSheet) == 1176);
static_assert(offsetof(tagKestrin_WorkSheet, tsSchedule[1][0]) == 168);

// What one channel's PTZ does when an alarm fires: iType 0 none, 1 go to
// preset, 2 run a cruise, 3 run a pattern; iValue the preset, cruise or
// pattern number.
struct tagKestrin_PtzLinkConfig {
    int32_t iType;
    int32_t iValue;
};
static_assert(sizeof(tagKestrin_PtzLinkConfig) == 8);

// What a device does when an alarm fires: the channels that record, tour and
// take snapshots, the alarm outputs that switch (one byte per channel or
// output), how long recording and outputs go on, a PTZ action per channel,
// the week in which the alarm is armed and the on/off reactions.
inline constexpr int kKestrinAlarmMaskBytes = 128;
inline constexpr int kKestrinPtzLinks = 64;
struct tagKestrin_EventHandler {
    char dwRecord[kKestrinAlarmMaskBytes];
    int32_t iRecordLatch;
    char dwTour[kKestrinAlarmMaskBytes];
    char dwSnapShot[kKestrinAlarmMaskBytes];
    char dwAlarmOut[kKestrinAlarmMaskBytes];
    char dwMatrix[kKestrinAlarmMaskBytes];
    int32_t iEventLatch;
    int32_t iAOLatch;
    tagKestrin_PtzLinkConfig PtzLink[kKestrinPtzLinks];
    tagKestrin_WorkSheet schedule;
    bool bRecordEn;
    bool bTourEn;
    bool bSnapEn;
    bool bAlarmOutEn;
    bool bPtzEn;
    bool bTip;
    bool bMail;
    bool bMessage;
    bool bBeep;
    bool bVoice;
    bool bFTP;
    bool bMatrixEn;
    bool bLog;
    bool bMessagetoNet;
    bool bShowInfo;
    char dwShowInfoMask[kKestrinAlarmMaskBytes];
    char pAlarmInfo[64];
    char reserved0[1];
    int32_t voiceTipInterval;
    int32_t voiceType;
    bool bShortMsg;
    bool bMultimediaMsg;
    char reserved1[2];
};
static_assert(sizeof(tagKestrin_EventHandler) == 2560);
static_assert(offsetof(tagKestrin_EventHandler, iRecordLatch) == 128);
static_assert(offsetof(tagKestrin_EventHandler, dwTour) == 132);
static_assert(offsetof(tagKestrin_EventHandler, dwSnapShot) == 260);
static_assert(offsetof(tagKestrin_EventHandler, dwAlarmOut) == 388);
static_assert(offsetof(tagKestrin_EventHandler, iEventLatch) == 644);
static_assert(offsetof(tagKestrin_EventHandler, iAOLatch) == 648);
static_assert(offsetof(tagKestrin_EventHandler, PtzLink) == 652);
static_assert(offsetof(tagKestrin_EventHandler, schedule) == 1164);
static_assert(offsetof(tagKestrin_EventHandler, bRecordEn) == 2340);
static_assert(offsetof(tagKestrin_EventHandler, bLog) == 2352);
static_assert(offsetof(tagKestrin_EventHandler, dwShowInfoMask) == 2355);
static_assert(offsetof(tagKestrin_EventHandler, pAlarmInfo) == 2483);
static_assert(offsetof(tagKestrin_EventHandler, voiceTipInterval) == 2548);
static_assert(offsetof(tagKestrin_EventHandler, voiceType) == 2552);
static_assert(offsetof(tagKestrin_EventHandler, bMultimediaMsg) == 2557);

// The device's motion grid: iGridRow rows of iGridColumn cells.
struct Kestrin_MotionDetectFunction {
    int32_t iGridRow;
    int32_t iGridColumn;
};
static_assert(sizeof(Kestrin_MotionDetectFunction) == 8);

// Motion settings of one channel: the alarm switch, the sensitivity
// (1 lowest .. 6 highest), the detection cells and the linkage.
inline constexpr int kKestrinMotionRows = 32;
struct Kestrin_MotionConfig {
    bool bEnable;
    char reserved[3];
    int32_t iLevel;
    uint32_t mRegion[kKestrinMotionRows]; // bit k of mask r: grid cell (r, k)
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(Kestrin_MotionConfig) == 2696);

struct tagKestrin_MotionConfigEx {
    Kestrin_MotionConfig stMonionConfig;
    bool bShowLevelRegion; // the device's grid is to be used by a region editor
    char reserved[3];
};
static_assert(sizeof(tagKestrin_MotionConfigEx) == 2700);

// Motion detection of one channel (type 47; the live view reads the same
// layout under its types 500..503): the head the device fills (what may be
// linked, counts, the grid), the channel's motion settings, the humanoid
// entries and abilities of all channels and the device's alarm voices.
struct tagKestrin_MotionDetectConfig {
    bool bPMS;             // the device can: phone report,
    bool bHDDRecord;       // record,
    bool bSnap;            // take snapshots,
    bool bFTP;             // upload by FTP,
    bool bPtz;             // run PTZ actions,
    bool bWriteLog;        // write its log
    bool bHumanDetectCfgs; // humanoid detection (camera form),
    bool bNvrHumanDetect;  // humanoid detection (recorder form),
    bool bPeaInHumanPed;   // humanoid rules instead of a cell grid,
    bool bSupportVoiceType; // stVoiceTips and voiceType are meaningful
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    Kestrin_MotionDetectFunction stMotionDetectFun;
    tagKestrin_MotionConfigEx pMotionConfigs;
    tagKestrin_HumanDectionCfgAll pHumanDetectCfgs;
    tagKestrin_HumanDectionCfgAbilityAll stHumanDetectCfgAbility;
    tagKestrin_VoiceTip stVoiceTips;
};
static_assert(sizeof(tagKestrin_MotionDetectConfig) == 88224);
static_assert(offsetof(tagKestrin_MotionDetectConfig, bPeaInHumanPed) == 8);
static_assert(offsetof(tagKestrin_MotionDetectConfig, bSupportVoiceType) == 9);
static_assert(offsetof(tagKestrin_MotionDetectConfig, nDigChnCount) == 12);
static_assert(offsetof(tagKestrin_MotionDetectConfig, nAlarmOutCount) == 20);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stMotionDetectFun) == 24);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stMotionDetectFun.iGridColumn) == 28);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs) == 32);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.iLevel) == 36);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.mRegion) == 40);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.hEvent) == 168);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.hEvent.iEventLatch) == 812);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.hEvent.schedule) == 1332);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.hEvent.bVoice) == 2517);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.stMonionConfig.hEvent.voiceType) == 2720);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pMotionConfigs.bShowLevelRegion) == 2728);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pHumanDetectCfgs) == 2732);
static_assert(offsetof(tagKestrin_MotionDetectConfig, pHumanDetectCfgs.vHumanDectionCfg[1]) == 2732 + 1056);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stHumanDetectCfgAbility) == 70316);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stHumanDetectCfgAbility.vHumanDectionAbility[1]) == 70316 + 36);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stVoiceTips) == 72620);
static_assert(offsetof(tagKestrin_MotionDetectConfig, stVoiceTips) + sizeof(tagKestrin_VoiceTip) == 88224);

// Camera masking of one channel (type 48): the alarm when the view is
// covered, its sensitivity (1 lowest .. 6 highest) and its linkage.
struct tagKestrin_BlindDetect {
    bool bEnable;
    char reserved[3];
    int32_t iLevel;
    tagKestrin_EventHandler hEvent;
};
// The head (20 bytes) is filled by the device and only read by pages.
struct tagKestrin_BlindDetectConfig {
    bool bPMS;         // the device can: phone report,
    bool bHDDRecord;   // record,
    bool bSnap;        // take snapshots,
    bool bFTP;         // upload by FTP,
    bool bPtz;         // run PTZ actions,
    bool bWriteLog;    // write its log
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_BlindDetect pBlindConfigs;
};
static_assert(sizeof(tagKestrin_BlindDetect) == 2568);
static_assert(sizeof(tagKestrin_BlindDetectConfig) == 2588);
static_assert(offsetof(tagKestrin_BlindDetectConfig, nDigChnCount) == 8);
static_assert(offsetof(tagKestrin_BlindDetectConfig, nAlarmOutCount) == 16);
static_assert(offsetof(tagKestrin_BlindDetectConfig, pBlindConfigs) == 20);
static_assert(offsetof(tagKestrin_BlindDetectConfig, pBlindConfigs.iLevel) == 24);
static_assert(offsetof(tagKestrin_BlindDetectConfig, pBlindConfigs.hEvent) == 28);

// Video loss of one channel (type 49): the alarm when the signal is lost and
// its linkage.
struct tagKestrin_VideoLoss {
    bool bEnable;
    char reserved[3];
    tagKestrin_EventHandler hEvent;
};
struct tagKestrin_VideoLossDetectConfig {
    bool bPMS;         // the device can: phone report,
    bool bHDDRecord;   // record,
    bool bSnap;        // take snapshots,
    bool bFTP;         // upload by FTP,
    bool bPtz;         // run PTZ actions,
    bool bWriteLog;    // write its log
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_VideoLoss pVideoLossConfigs;
};
static_assert(sizeof(tagKestrin_VideoLoss) == 2564);
static_assert(sizeof(tagKestrin_VideoLossDetectConfig) == 2584);
static_assert(offsetof(tagKestrin_VideoLossDetectConfig, nAlarmOutCount) == 16);
static_assert(offsetof(tagKestrin_VideoLossDetectConfig, pVideoLossConfigs.hEvent) == 24);
static_assert(offsetof(tagKestrin_VideoLossDetectConfig, pVideoLossConfigs.hEvent.iAOLatch) == 672);
static_assert(offsetof(tagKestrin_VideoLossDetectConfig, pVideoLossConfigs.hEvent.schedule) == 1188);
