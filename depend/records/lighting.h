// Lighting records of a device: a lighting controller's four lamp channels
// (ballasts), its clock and version (configuration type 308, read and
// written whole) and its sensor and channel status (type 309, read only).
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

constexpr int kKestrinBallastChannels = 4;
constexpr int kKestrinMissingReading = -1000; // a sensor that gave no value

// One lamp channel of a lighting controller.
struct Kestrin_EBM_Cfg {
    char ChannelName[32];  // GBK text, at most 31 bytes and a terminator
    char OpenTime[4];      // switch-on: [0] hour, [1] minute; [2], [3] as received
    char CloseTime[4];     // switch-off, same layout
    uint32_t ProStatus;    // 224 and 225: a protection is active
    uint32_t RunMode;      // control-mode word: 1 remote, 2 time, 4 temperature, 8 illumination, 16 Fahrenheit
    int32_t TempControl;   // protect temperature, whole degrees Celsius
    int32_t LightControl;  // illumination threshold, lux
    int32_t PowerA;        // gear powers in percent, A the highest
    int32_t PowerB;
    int32_t PowerC;
    int32_t PowerD;
    int32_t PowerGear;     // output power in hundredths of a percent; 0 and 255 are off
    int32_t ProTempMode;   // protection action at the protect temperature, 0 to 3
    int32_t ProLightMode;  // protection action at the illumination threshold, 0 to 3
    char rev[12];
};
static_assert(sizeof(Kestrin_EBM_Cfg) == 96);
static_assert(offsetof(Kestrin_EBM_Cfg, ChannelName) == 0);
static_assert(offsetof(Kestrin_EBM_Cfg, OpenTime) == 32);
static_assert(offsetof(Kestrin_EBM_Cfg, CloseTime) == 36);
static_assert(offsetof(Kestrin_EBM_Cfg, ProStatus) == 40);
static_assert(offsetof(Kestrin_EBM_Cfg, RunMode) == 44);
static_assert(offsetof(Kestrin_EBM_Cfg, TempControl) == 48);
static_assert(offsetof(Kestrin_EBM_Cfg, LightControl) == 52);
static_assert(offsetof(Kestrin_EBM_Cfg, PowerA) == 56);
static_assert(offsetof(Kestrin_EBM_Cfg, PowerB) == 60);
static_assert(offsetof(Kestrin_EBM_Cfg, PowerC) == 64);
static_assert(offsetof(Kestrin_EBM_Cfg, PowerD) == 68);
static_assert(offsetof(Kestrin_EBM_Cfg, PowerGear) == 72);
static_assert(offsetof(Kestrin_EBM_Cfg, ProTempMode) == 76);
static_assert(offsetof(Kestrin_EBM_Cfg, ProLightMode) == 80);
static_assert(offsetof(Kestrin_EBM_Cfg, rev) == 84);

// The lighting record (configuration type 308).
struct Kestrin_EBM_CfgAll {
    int32_t MasterSysTime[8];     // [0] year - 2000, [1] month, [2] day, [3] hour, [4] minute; [5]..[7] as received
    char HardVersionInfo[32];
    char VersionNum[4];           // three characters: '1', '0', '3' is V1.03
    int32_t EBMAddr;
    int32_t LightDetectorNum;
    int32_t LightDetectorAddr1;
    int32_t LightDetectorAddr2;
    int32_t HumitureDetectorNum;
    int32_t HumitureDetectorAddr1;
    int32_t HumitureDetectorAddr2;
    int32_t Channel;              // -1 the whole controller, 0..3 one channel
    bool EBMMainPage;             // true: a read, or a write of the power controls
    Kestrin_EBM_Cfg vBallastCfg[kKestrinBallastChannels];
    char rev[26];
};
static_assert(sizeof(Kestrin_EBM_CfgAll) == 516);
static_assert(offsetof(Kestrin_EBM_CfgAll, MasterSysTime) == 0);
static_assert(offsetof(Kestrin_EBM_CfgAll, HardVersionInfo) == 32);
static_assert(offsetof(Kestrin_EBM_CfgAll, VersionNum) == 64);
static_assert(offsetof(Kestrin_EBM_CfgAll, EBMAddr) == 68);
static_assert(offsetof(Kestrin_EBM_CfgAll, LightDetectorNum) == 72);
static_assert(offsetof(Kestrin_EBM_CfgAll, LightDetectorAddr1) == 76);
static_assert(offsetof(Kestrin_EBM_CfgAll, LightDetectorAddr2) == 80);
static_assert(offsetof(Kestrin_EBM_CfgAll, HumitureDetectorNum) == 84);
static_assert(offsetof(Kestrin_EBM_CfgAll, HumitureDetectorAddr1) == 88);
static_assert(offsetof(Kestrin_EBM_CfgAll, HumitureDetectorAddr2) == 92);
static_assert(offsetof(Kestrin_EBM_CfgAll, Channel) == 96);
static_assert(offsetof(Kestrin_EBM_CfgAll, EBMMainPage) == 100);
static_assert(offsetof(Kestrin_EBM_CfgAll, vBallastCfg) == 104);
static_assert(offsetof(Kestrin_EBM_CfgAll, vBallastCfg) + 3 * sizeof(Kestrin_EBM_Cfg) == 392);
static_assert(offsetof(Kestrin_EBM_CfgAll, rev) == 488);

// The status record (configuration type 309).
struct Kestrin_EBMSensorInfo {
    int32_t iLight1;      // lux; kKestrinMissingReading when missing
    int32_t iLight2;
    int32_t iTempval1;    // degrees Celsius
    int32_t iTempval2;
    int32_t iHumival1;    // percent
    bool b485Connect;     // the RS-485 bus works
    int32_t iRunMode[kKestrinBallastChannels];
    int32_t iPower[kKestrinBallastChannels];      // as PowerGear
    int32_t iProStatus[kKestrinBallastChannels];
    int32_t iOpenTime[kKestrinBallastChannels];   // hour * 100 + minute
    int32_t iCloseTime[kKestrinBallastChannels];
    int32_t iTempControl[kKestrinBallastChannels];
    int32_t iLightControl[kKestrinBallastChannels];
    int32_t iMasterSysTime[8];                    // as MasterSysTime
};
static_assert(sizeof(Kestrin_EBMSensorInfo) == 168);
static_assert(offsetof(Kestrin_EBMSensorInfo, iLight1) == 0);
static_assert(offsetof(Kestrin_EBMSensorInfo, iLight2) == 4);
static_assert(offsetof(Kestrin_EBMSensorInfo, iTempval1) == 8);
static_assert(offsetof(Kestrin_EBMSensorInfo, iTempval2) == 12);
static_assert(offsetof(Kestrin_EBMSensorInfo, iHumival1) == 16);
static_assert(offsetof(Kestrin_EBMSensorInfo, b485Connect) == 20);
static_assert(offsetof(Kestrin_EBMSensorInfo, iRunMode) == 24);
static_assert(offsetof(Kestrin_EBMSensorInfo, iPower) == 40);
static_assert(offsetof(Kestrin_EBMSensorInfo, iProStatus) == 56);
static_assert(offsetof(Kestrin_EBMSensorInfo, iOpenTime) == 72);
static_assert(offsetof(Kestrin_EBMSensorInfo, iCloseTime) == 88);
static_assert(offsetof(Kestrin_EBMSensorInfo, iTempControl) == 104);
static_assert(offsetof(Kestrin_EBMSensorInfo, iLightControl) == 120);
static_assert(offsetof(Kestrin_EBMSensorInfo, iMasterSysTime) == 136);
