// Plate recognition cameras: the names of the function channel's types
// (Get/SetDeviceConfigByFunction) as the plate pages call them, the size of
// the record each function exchanges, and the black and white list records
// that function 7 carries.
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "kestrinclient.h"

// The function channel's types under the names the plate pages use; the same
// numbers as tagKestrin_DeviceConfigByFunctionType.
enum tagKestrin_LprFunctionType {
    DeviceConfigByFunction_LPRLigthControl = DeviceConfigByFunction_LPRLightControl,
    DeviceConfigByFunction_LPRForceTrigRecognize = 1,
    DeviceConfigByFunction_LPRTempCarChargeRule = 2,
    DeviceConfigByFunction_LPRAutoContrlGate = DeviceConfigByFunction_LPRAutoControlGateConfig,
    DeviceConfigByFunction_LPRBlackWhiteList = DeviceConfigByFunction_LPRBlackWhiteImportExportConfig,
    DeviceConfigByFunction_LPRLedShow = DeviceConfigByFunction_LPRLedShowConfig,
    DeviceConfigByFunction_LPREntryExitExport = 9,
    DeviceConfigByFunction_LPREntryExitConfig = DeviceConfigByFunction_LPREntryExitSetConfig,
    DeviceConfigByFunction_LPROpenGate = DeviceConfigByFunction_LPROpenGateConfig,
    DeviceConfigByFunction_LPRPlateAreaSet = DeviceConfigByFunction_LPRAreaSetConfig,
    DeviceConfigByFunction_DeviceSetSplitCtrl = DeviceConfigByFunction_ScreenDiv,
};
static_assert(DeviceConfigByFunction_LPRBlackWhiteList == 7);
static_assert(DeviceConfigByFunction_LPRPlateAreaSet == 12);
static_assert(DeviceConfigByFunction_DeviceSetSplitCtrl == 13);

// The record each function exchanges, in bytes, whatever a request's length
// argument says; 0 for the functions no camera answers (2, 9).
inline constexpr int kestrinLprFunctionRecordSize(int function)
{
    switch (function) {
    case 0: return 4;
    case 1: return 1;
    case 3: return 3972;
    case 4: return 4;
    case 5: return 8;
    case 6: return 2;
    case 7: return 34820;
    case 8: return 8;
    case 10: return 25;
    case 11: return 8;
    case 12: return 2740;
    case 13: return 16;
    default: return 0;
    }
}

enum tagKestrin_LPR_LIST_TYPE {
    KESTRIN_LPR_LIST_WHITE = 0,
    KESTRIN_LPR_LIST_BLACK = 1,
    KESTRIN_LPR_LIST_TYPE_ALL = 2,
};

enum tagKestrin_LPR_LIST_OPT_TYPE {
    KESTRIN_LPR_LIST_OPT_ADD = 0,
    KESTRIN_LPR_LIST_OPT_DELETE = 1,
    KESTRIN_LPR_LIST_OPT_UPDATE = 2,
    KESTRIN_LPR_LIST_OPT_SEEK = 3,
    KESTRIN_LPR_LIST_OPT_IMPORT = 4,
    KESTRIN_LPR_LIST_OPT_EXPORT = 5,
    KESTRIN_LPR_LIST_OPT_TYPE_ALL = 6,
};

// The sub-type of a function-7 request: list type x 6 + operation.
inline constexpr int kestrinLprListSubType(int list, int operation)
{
    return list * KESTRIN_LPR_LIST_OPT_TYPE_ALL + operation;
}

inline constexpr int kKestrinLprListEntries = 512;

struct tagKestrin_LprBlackWhiteList {
    char pPlateCode[20]; // local 8-bit, NUL-terminated
    char pStartTime[24]; // "yyyy-MM-dd"
    char pEndTime[24];   // "yyyy-MM-dd"
};
static_assert(sizeof(tagKestrin_LprBlackWhiteList) == 68);
static_assert(offsetof(tagKestrin_LprBlackWhiteList, pStartTime) == 20);
static_assert(offsetof(tagKestrin_LprBlackWhiteList, pEndTime) == 44);

struct tagKestrin_LprBlackWhiteListAll {
    tagKestrin_LprBlackWhiteList stblackWhiteList[kKestrinLprListEntries];
    uint32_t lOtherListAddress; // not used by the client; zero in requests
};
static_assert(sizeof(tagKestrin_LprBlackWhiteListAll) == 34820);
static_assert(offsetof(tagKestrin_LprBlackWhiteListAll, lOtherListAddress) == 34816);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRBlackWhiteList)
              == int(sizeof(tagKestrin_LprBlackWhiteListAll)));

// Recognition choices of the plate area record (one bit per item).
enum tagKestrin_E_LPR_PALTE_TYPE {
    KESTRIN_E_LPR_PLATE_TYPE_NULL = 0,
    KESTRIN_E_LPR_PLATE_TYPE_BLUE,
    KESTRIN_E_LPR_PLATE_TYPE_BLACK,
    KESTRIN_E_LPR_PLATE_TYPE_YELLOW,
    KESTRIN_E_LPR_PLATE_TYPE_YELLOW2,
    KESTRIN_E_LPR_PLATE_TYPE_POLICE,
    KESTRIN_E_LPR_PLATE_TYPE_ARMYPOLICE,
    KESTRIN_E_LPR_PLATE_TYPE_INDIVIDUALITY,
    KESTRIN_E_LPR_PLATE_TYPE_ARMY,
    KESTRIN_E_LPR_PLATE_TYPE_ARMY2,
    KESTRIN_E_LPR_PLATE_TYPE_NR,
};

enum tagKestrin_E_LPR_CAR_COLOR_TYPE {
    KESTRIN_E_LPR_CAR_COLOR_BULE = 0,
    KESTRIN_E_LPR_CAR_COLOR_YELLO,
    KESTRIN_E_LPR_CAR_COLOR_WHITE,
    KESTRIN_E_LPR_CAR_COLOR_BLACK,
    KESTRIN_E_LPR_CAR_COLOR_OTHER,
    KESTRIN_E_LPR_CAR_COLOR_TYPE_ALL,
};

enum tagKestrin_E_LPR_VEHICLE_BROND_TYPE {
    KESTRIN_E_LPR_VEHICLE_BROND_UNKNOWN = 0,
    KESTRIN_E_LPR_VEHICLE_BROND_TOYOTA,
    KESTRIN_E_LPR_VEHICLE_BROND_VOLKSWAGEN,
    KESTRIN_E_LPR_VEHICLE_BROND_HONDA,
    KESTRIN_E_LPR_VEHICLE_BROND_PEUGEOT,
    KESTRIN_E_LPR_VEHICLE_BROND_HYUNDAI,
    KESTRIN_E_LPR_VEHICLE_BROND_BUICK,
    KESTRIN_E_LPR_VEHICLE_BROND_AUDI,
    KESTRIN_E_LPR_VEHICLE_BROND_KIA,
    KESTRIN_E_LPR_VEHICLE_BROND_JEEP,
    KESTRIN_E_LPR_VEHICLE_BROND_TORD,
    KESTRIN_E_LPR_VEHICLE_BROND_BENZ,
    KESTRIN_E_LPR_VEHICLE_BROND_BMW,
    KESTRIN_E_LPR_VEHICLE_BROND_MAZDA,
    KESTRIN_E_LPR_VEHICLE_BROND_SUZUKI,
    KESTRIN_E_LPR_VEHICLE_BROND_CITROEN,
    KESTRIN_E_LPR_VEHICLE_BROND_NISSAN,
    KESTRIN_E_LPR_VEHICLE_BROND_MITSUBISHI,
    KESTRIN_E_LPR_VEHICLE_BROND_LEXUS,
    KESTRIN_E_LPR_VEHICLE_BROND_CHEVROLET,
    KESTRIN_E_LPR_VEHICLE_BROND_VOLVO,
    KESTRIN_E_LPR_VEHICLE_BROND_FIAT,
    KESTRIN_E_LPR_VEHICLE_BROND_BYD,
    KESTRIN_E_LPR_VEHICLE_BROND_CHERY,
    KESTRIN_E_LPR_VEHICLE_BROND_ALL,
};
static_assert(KESTRIN_E_LPR_VEHICLE_BROND_CHERY == 23);

enum tagKestrin_E_LPR_VEHICLE_SIZE_TYPE {
    KESTRIN_E_LPR_VEHICLE_SIZE_CAR = 0,
    KESTRIN_E_LPR_VEHICLE_SIZE_MINIBUS,
    KESTRIN_E_LPR_VEHICLE_SIZE_TYPE_ALL,
};
