// The plate detection record of one channel (configuration type 72, and the
// plate recognition camera's area record, function 12): the capability head
// an alarm record starts with, the alarm switch, the plate parameters (where
// plates are looked for, how wide they are, the local province and city
// letter, the gate line) and the linkage block.
//
// Also the province and city table the plate dialogs offer (built by
// shell/licenseplateletters.h; never sent to a device).
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"
#include "records/parking.h"

inline constexpr int kKestrinPlateRects = 7;
// The plate widths a device accepts, in pixels of its picture.
inline constexpr int kKestrinPlateWidthMin = 50;
inline constexpr int kKestrinPlateWidthMax = 250;

// The line a vehicle crosses at a gate, in the picture's 0..8192 space.
struct tagKestrin_LprGateSplitLine {
    int32_t iLeftX;
    int32_t iLeftY;
    int32_t iRightX;
    int32_t iRightY;
};
static_assert(sizeof(tagKestrin_LprGateSplitLine) == 16);

struct tagKestrin_PlateDetectCfg {
    int32_t iDefaultL; // city letter: index in "ABCDEFGHJKLMNPQRSTUVWXYZ"
    int32_t iDefaultP; // province: index in the province table
    int8_t chPlateType; // one bit per plate type 0..7
    int8_t chVehicleColor;
    int8_t chVehicleSize;
    int8_t reserv;
    int32_t iVehicleBrond;
    tagKestrin_LprGateSplitLine stGateSplitLine;
    tagKestrin_RECT_S astLpRect[kKestrinPlateRects]; // entry 0: the plate area
    int32_t iMaxWidth;
    int32_t iMinWidth;
    int32_t iSceneMode;
};
static_assert(sizeof(tagKestrin_PlateDetectCfg) == 156);
static_assert(offsetof(tagKestrin_PlateDetectCfg, iDefaultL) == 0);
static_assert(offsetof(tagKestrin_PlateDetectCfg, iDefaultP) == 4);
static_assert(offsetof(tagKestrin_PlateDetectCfg, chPlateType) == 8);
static_assert(offsetof(tagKestrin_PlateDetectCfg, iVehicleBrond) == 12);
static_assert(offsetof(tagKestrin_PlateDetectCfg, stGateSplitLine) == 16);
static_assert(offsetof(tagKestrin_PlateDetectCfg, astLpRect) == 32);
static_assert(offsetof(tagKestrin_PlateDetectCfg, iMaxWidth) == 144);
static_assert(offsetof(tagKestrin_PlateDetectCfg, iMinWidth) == 148);
static_assert(offsetof(tagKestrin_PlateDetectCfg, iSceneMode) == 152);

struct tagKestrin_PlateDetect {
    bool bEnable;
    char reserved[3];
    tagKestrin_PlateDetectCfg stPlateParam;
    tagKestrin_EventHandler hEvent;
};
static_assert(sizeof(tagKestrin_PlateDetect) == 2720);

struct tagKestrin_PlateDetectConfig {
    bool bPMS;
    bool bHDDRecord;
    bool bSnap;
    bool bFTP;
    bool bPtz;
    bool bWriteLog;
    char reserved[2];
    int32_t nDigChnCount;
    int32_t nGenChnCount;
    int32_t nAlarmOutCount;
    tagKestrin_PlateDetect stPlateDetectConfig;
};
static_assert(sizeof(tagKestrin_PlateDetectConfig) == 2740);
static_assert(offsetof(tagKestrin_PlateDetectConfig, nDigChnCount) == 8);
static_assert(offsetof(tagKestrin_PlateDetectConfig, nAlarmOutCount) == 16);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig) == 20);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.stPlateParam) == 24);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.stPlateParam.stGateSplitLine) == 40);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.stPlateParam.astLpRect) == 56);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.stPlateParam.iMaxWidth) == 168);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.hEvent) == 180);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.hEvent.iRecordLatch) == 308);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.hEvent.PtzLink) == 832);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.hEvent.schedule) == 1344);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.hEvent.bRecordEn) == 2520);
static_assert(offsetof(tagKestrin_PlateDetectConfig, stPlateDetectConfig.hEvent.bLog) == 2532);

// ---- Province and city letters of plates ----

enum Province_LicensePlateLetterCode {
    Province_LicensePlateLetterCode_Jing_BeiJing = 0,
    Province_LicensePlateLetterCode_Jin_TianJin,
    Province_LicensePlateLetterCode_Hu_ShangHai,
    Province_LicensePlateLetterCode_Yu_ChongQing,
    Province_LicensePlateLetterCode_Qiong_HaiNan,
    Province_LicensePlateLetterCode_Wan_AnHui,
    Province_LicensePlateLetterCode_Yue_GuangDong,
    Province_LicensePlateLetterCode_Ji_HeBei,
    Province_LicensePlateLetterCode_Yu_HeNan,
    Province_LicensePlateLetterCode_Yun_YunNan,
    Province_LicensePlateLetterCode_Liao_LiaoNing,
    Province_LicensePlateLetterCode_Hei_HeiLongJiang,
    Province_LicensePlateLetterCode_Xiang_HuNan,
    Province_LicensePlateLetterCode_Lu_ShanDong,
    Province_LicensePlateLetterCode_Xin_XinJiang,
    Province_LicensePlateLetterCode_Su_JiangSu,
    Province_LicensePlateLetterCode_Zhe_ZheJiang,
    Province_LicensePlateLetterCode_Gan_JiangXi,
    Province_LicensePlateLetterCode_E_HuBei,
    Province_LicensePlateLetterCode_Gui_GuiLin,
    Province_LicensePlateLetterCode_Gan_GanShu,
    Province_LicensePlateLetterCode_Jin_ShanXi,
    Province_LicensePlateLetterCode_Meng_NeiMeng,
    Province_LicensePlateLetterCode_Shan_ShanXi,
    Province_LicensePlateLetterCode_Ji_JiLin,
    Province_LicensePlateLetterCode_Min_FuJian,
    Province_LicensePlateLetterCode_Gui_GuiZhou,
    Province_LicensePlateLetterCode_Qing_QingHai,
    Province_LicensePlateLetterCode_Zang_XiZang,
    Province_LicensePlateLetterCode_Chuan_XiChuan,
    Province_LicensePlateLetterCode_Ning_NingXia,
    Province_LicensePlateLetterCode_Jun,
    Province_LicensePlateLetterCode_Kong,
    Province_LicensePlateLetterCode_Hai,
    Province_LicensePlateLetterCode_Shen,
    Province_LicensePlateLetterCode_Nan,
    Province_LicensePlateLetterCode_Guang,
    Province_LicensePlateLetterCode_Cheng,
    Province_LicensePlateLetterCode_Lan,
    Province_LicensePlateLetterCode_Ji,
    Province_LicensePlateLetterCode_Bei,
    Province_LicensePlateLetterCode_Shi,
    Province_LicensePlateLetterCode_Num
};
static_assert(Province_LicensePlateLetterCode_Num == 42);

// The 24 plate letters: A-Z without I and O.
enum City_LicensePlateLetterCode {
    City_LicensePlateLetterCode_A = 0,
    City_LicensePlateLetterCode_B,
    City_LicensePlateLetterCode_C,
    City_LicensePlateLetterCode_D,
    City_LicensePlateLetterCode_E,
    City_LicensePlateLetterCode_F,
    City_LicensePlateLetterCode_G,
    City_LicensePlateLetterCode_H,
    City_LicensePlateLetterCode_J,
    City_LicensePlateLetterCode_K,
    City_LicensePlateLetterCode_L,
    City_LicensePlateLetterCode_M,
    City_LicensePlateLetterCode_N,
    City_LicensePlateLetterCode_P,
    City_LicensePlateLetterCode_Q,
    City_LicensePlateLetterCode_R,
    City_LicensePlateLetterCode_S,
    City_LicensePlateLetterCode_T,
    City_LicensePlateLetterCode_U,
    City_LicensePlateLetterCode_V,
    City_LicensePlateLetterCode_W,
    City_LicensePlateLetterCode_X,
    City_LicensePlateLetterCode_Y,
    City_LicensePlateLetterCode_Z,
    City_LicensePlateLetterCode_Num
};
static_assert(City_LicensePlateLetterCode_Num == 24);

// Names are local 8-bit (GB18030) bytes, kept as they are.
struct tagKestrin_City_LicensePlateLetterCode {
    int32_t nCityID; // the letter's index 0..23
    char szCityID;   // the letter
    char szCityName[128];
};

struct tagKestrin_Province_LicensePlateLetterCode {
    int32_t nProvinceID;
    char szShortProvinceName[16];
    char szProvinceName[128];
    int32_t nCityNum; // city entries in use, from the front
    tagKestrin_City_LicensePlateLetterCode stCityLicensePlateLetterCode[City_LicensePlateLetterCode_Num];
};
