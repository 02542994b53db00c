// Intelligent analysis records of a device: the shapes of analysis rules
// (points, lines, tripwires, alert areas, polygons), the perimeter, object,
// diagnosis, counting and dome-camera tracking rules and the dome camera's
// mask rectangles (the humanoid rules are in alarms.h).
//
// Every point of a shape is in normalised picture coordinates: 0..8192 from
// the left or top edge of the picture to its full width or height.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// The algorithm a channel runs.
enum Kestrin_MODULE_TYPE {
    Kestrin_MODULE_TYPE_PEA = 0, // perimeter alert: tripwire or alert area
    Kestrin_MODULE_TYPE_OSC = 1, // object care: stranded, stolen, illegal parking
    Kestrin_MODULE_TYPE_AVD = 2, // video diagnosis
    Kestrin_MODULE_TYPE_ALL = 3,
    Kestrin_MODULE_TYPE_BCT = 4, // dome-camera tracking
};

constexpr int kKestrinNormalisedExtent = 8192;
constexpr int kKestrinMaxRulePoints = 8;

// --- shapes of the perimeter and object rules ------------------------------------

struct URP_Kestrin_POINT_S {
    int16_t X;
    int16_t Y;
};
static_assert(sizeof(URP_Kestrin_POINT_S) == 4);

struct tagKestrin_URP_LINE_S {
    URP_Kestrin_POINT_S stStartPt;
    URP_Kestrin_POINT_S stEndPt;
};
static_assert(sizeof(tagKestrin_URP_LINE_S) == 8);
static_assert(offsetof(tagKestrin_URP_LINE_S, stEndPt) == 4);

struct tagKestrin_URP_TRIPWIRE_S {
    int32_t iValid;
    int32_t iIsDoubleDirection; // 1: crossing either way alarms
    int32_t iForbiddenDirection;
    tagKestrin_URP_LINE_S stLine;
};
static_assert(sizeof(tagKestrin_URP_TRIPWIRE_S) == 20);
static_assert(offsetof(tagKestrin_URP_TRIPWIRE_S, stLine) == 12);

struct tagKestrin_URP_TRIPWIRE_LIMIT_PARA_S {
    int32_t iMinDist;
    int32_t iMinTime;
};
static_assert(sizeof(tagKestrin_URP_TRIPWIRE_LIMIT_PARA_S) == 8);

constexpr int kKestrinMaxTripwires = 8;

struct tagKestrin_URP_TRIPWIRE_RULE_PARA_S {
    int32_t iTypeLimit;
    int32_t iTypeHuman;
    int32_t iTypeVehicle;
    tagKestrin_URP_TRIPWIRE_S astLines[kKestrinMaxTripwires];
    tagKestrin_URP_TRIPWIRE_LIMIT_PARA_S stLimitPara;
};
static_assert(sizeof(tagKestrin_URP_TRIPWIRE_RULE_PARA_S) == 180);
static_assert(offsetof(tagKestrin_URP_TRIPWIRE_RULE_PARA_S, astLines) == 12);
static_assert(offsetof(tagKestrin_URP_TRIPWIRE_RULE_PARA_S, stLimitPara) == 172);

struct tagKestrin_URP_PERIMETER_LIMIT_BOUNDARY_S {
    int32_t iBoundaryPtNum; // at most 8; a device may send anything
    URP_Kestrin_POINT_S astBoundaryPts[kKestrinMaxRulePoints];
};
static_assert(sizeof(tagKestrin_URP_PERIMETER_LIMIT_BOUNDARY_S) == 36);

struct tagKestrin_URP_PERIMETER_LIMIT_PARA_S {
    int32_t iMinDist;
    int32_t iMinTime;
    int32_t iDirectionLimit;
    int32_t iForbiddenDirection;
    tagKestrin_URP_PERIMETER_LIMIT_BOUNDARY_S stBoundary;
};
static_assert(sizeof(tagKestrin_URP_PERIMETER_LIMIT_PARA_S) == 52);

struct tagKestrin_URP_PERIMETER_RULE_PARA_S {
    int32_t iTypeLimit;
    int32_t iTypeHuman;
    int32_t iTypeVehicle;
    int32_t iMode; // arrows of the area: 0 both ways, 1 forward, 2 reverse
    tagKestrin_URP_PERIMETER_LIMIT_PARA_S stLimitPara;
};
static_assert(sizeof(tagKestrin_URP_PERIMETER_RULE_PARA_S) == 68);
static_assert(offsetof(tagKestrin_URP_PERIMETER_RULE_PARA_S, stLimitPara) == 16);
static_assert(offsetof(tagKestrin_URP_PERIMETER_RULE_PARA_S, stLimitPara.stBoundary) == 32);
static_assert(offsetof(tagKestrin_URP_PERIMETER_RULE_PARA_S, stLimitPara.stBoundary.astBoundaryPts) == 36);

// The perimeter rule: a tripwire (iTripWireEnable) or an alert area
// (iPerimeterEnable).
struct tagKestrin_PEA_RULE_S {
    int32_t iShowTrack;
    int32_t iShowRule;
    int32_t iLevel;
    int32_t iPerimeterEnable;
    tagKestrin_URP_PERIMETER_RULE_PARA_S stPerimeterRulePara;
    int32_t iTripWireEnable;
    tagKestrin_URP_TRIPWIRE_RULE_PARA_S stTripwireRulePara;
};
static_assert(sizeof(tagKestrin_PEA_RULE_S) == 268);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stPerimeterRulePara) == 16);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stPerimeterRulePara.stLimitPara.stBoundary.iBoundaryPtNum) == 48);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stPerimeterRulePara.stLimitPara.stBoundary.astBoundaryPts) == 52);
static_assert(offsetof(tagKestrin_PEA_RULE_S, iTripWireEnable) == 84);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stTripwireRulePara) == 88);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stTripwireRulePara.astLines[0].iIsDoubleDirection) == 104);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stTripwireRulePara.astLines[0].stLine.stStartPt) == 112);
static_assert(offsetof(tagKestrin_PEA_RULE_S, stTripwireRulePara.astLines[0].stLine.stEndPt) == 116);

struct tagKestrin_URP_POLYGON_REGION_S {
    int32_t iValid;
    int32_t iPointNum; // at most 8; a device may send anything
    URP_Kestrin_POINT_S astPoint[kKestrinMaxRulePoints];
};
static_assert(sizeof(tagKestrin_URP_POLYGON_REGION_S) == 40);
static_assert(offsetof(tagKestrin_URP_POLYGON_REGION_S, astPoint) == 8);

struct tagKestrin_URP_OSC_SPECL_REGIONS_S {
    int32_t nValid;
    char chName[16];
    tagKestrin_URP_POLYGON_REGION_S stOscRg;
    tagKestrin_URP_POLYGON_REGION_S astSubRgA;
    tagKestrin_URP_POLYGON_REGION_S astSubRgB;
    tagKestrin_URP_POLYGON_REGION_S astSubRgC;
};
static_assert(sizeof(tagKestrin_URP_OSC_SPECL_REGIONS_S) == 180);
static_assert(offsetof(tagKestrin_URP_OSC_SPECL_REGIONS_S, stOscRg) == 20);
static_assert(offsetof(tagKestrin_URP_OSC_SPECL_REGIONS_S, astSubRgA) == 60);
static_assert(offsetof(tagKestrin_URP_OSC_SPECL_REGIONS_S, astSubRgC) == 140);

struct tagKestrin_URP_OSC_LMT_PARA_S {
    int32_t nTimeMin;
    int32_t nSizeMin;
    int32_t nSizeMax;
};
static_assert(sizeof(tagKestrin_URP_OSC_LMT_PARA_S) == 12);

constexpr int kKestrinOscSpecialRegions = 4;

// The parameters of one kind of object event.
struct tagKestrin_URP_OSC_RULE_PARA_S {
    int32_t nSceneType;
    int32_t nCameraType;
    tagKestrin_URP_OSC_SPECL_REGIONS_S astSpclRgs[kKestrinOscSpecialRegions];
    tagKestrin_URP_OSC_LMT_PARA_S stOscPara;
};
static_assert(sizeof(tagKestrin_URP_OSC_RULE_PARA_S) == 740);
static_assert(offsetof(tagKestrin_URP_OSC_RULE_PARA_S, astSpclRgs) == 8);
static_assert(offsetof(tagKestrin_URP_OSC_RULE_PARA_S, astSpclRgs[0].stOscRg) == 28);
static_assert(offsetof(tagKestrin_URP_OSC_RULE_PARA_S, stOscPara) == 728);

// The object rule: goods stranded, moved or stolen, illegal parking.
struct tagKestrin_OSC_RULE_S {
    int32_t iShowTrack;
    int32_t iShowRule;
    int32_t iLevel;
    int32_t iAbandumEnable;
    tagKestrin_URP_OSC_RULE_PARA_S stObjAbandumRulePara;
    int32_t iStolenEnable;
    tagKestrin_URP_OSC_RULE_PARA_S stObjStolenRulePara;
    int32_t iNoParkingEnable;
    tagKestrin_URP_OSC_RULE_PARA_S stNoParkingRulePara;
};
static_assert(sizeof(tagKestrin_OSC_RULE_S) == 2244);
static_assert(offsetof(tagKestrin_OSC_RULE_S, stObjAbandumRulePara.astSpclRgs[0].stOscRg) == 44);
static_assert(offsetof(tagKestrin_OSC_RULE_S, iStolenEnable) == 756);
static_assert(offsetof(tagKestrin_OSC_RULE_S, stObjStolenRulePara.astSpclRgs[0].stOscRg) == 788);
static_assert(offsetof(tagKestrin_OSC_RULE_S, iNoParkingEnable) == 1500);
static_assert(offsetof(tagKestrin_OSC_RULE_S, stNoParkingRulePara.astSpclRgs[0].stOscRg) == 1532);

// --- diagnosis, counting and dome-camera tracking ----------------------------------

struct tagKestrin_AVD_RULE_S {
    int32_t iLevel; // 5 high, 4 middle, 3 low
    int32_t itBrightAbnmlEnable;
    int32_t iClarityEnable;
    int32_t iNoiseEnable;
    int32_t iColorEnable;
    int32_t iFreezeEnable;
    int32_t iNosignalEnable;
    int32_t iChangeEnable;
    int32_t iInterfereEnable;
    int32_t iPtzLoseCtlEnable;
};
static_assert(sizeof(tagKestrin_AVD_RULE_S) == 40);
static_assert(offsetof(tagKestrin_AVD_RULE_S, iColorEnable) == 16);
static_assert(offsetof(tagKestrin_AVD_RULE_S, iChangeEnable) == 28);
static_assert(offsetof(tagKestrin_AVD_RULE_S, iPtzLoseCtlEnable) == 36);

struct tagKestrin_CPC_POINT_S {
    int16_t s16X;
    int16_t s16Y;
};
static_assert(sizeof(tagKestrin_CPC_POINT_S) == 4);

struct tagKestrin_CPC_RULE_S {
    tagKestrin_CPC_POINT_S stRulePoint[4];
    int32_t s32Sizemin;
    int32_t s32Sizemax;
    int32_t s32Countmax;
    int32_t s32Sensitivity;
    uint32_t u32Flag;
    int32_t s32EnterDirection;
};
static_assert(sizeof(tagKestrin_CPC_RULE_S) == 40);
static_assert(offsetof(tagKestrin_CPC_RULE_S, s32Sizemin) == 16);

struct tagKestrin_PresetPointTrack {
    int32_t iWatchPoint;
    int32_t iTrackTimeoutTime;
    int32_t iAllowedInterruptEnable;
    char resv[16];
};
static_assert(sizeof(tagKestrin_PresetPointTrack) == 28);

struct tagKestrin_CruisePresePointParam {
    char cPresePoint; // 0: an empty place
    char cIntervalTime;
};
static_assert(sizeof(tagKestrin_CruisePresePointParam) == 2);

constexpr int kKestrinCruiseLines = 6;
constexpr int kKestrinCruisePlaces = 20;

struct tagKestrin_CruiseTrack {
    int32_t iWatchPoint;
    int32_t iTrackTimeoutTime;
    int32_t iAllowedToInterruptEnable;
    int32_t iCruiseLine;
    tagKestrin_CruisePresePointParam tCruisePresePointParam[kKestrinCruiseLines][kKestrinCruisePlaces];
    char resv[16];
};
static_assert(sizeof(tagKestrin_CruiseTrack) == 272);
static_assert(offsetof(tagKestrin_CruiseTrack, tCruisePresePointParam) == 16);
static_assert(offsetof(tagKestrin_CruiseTrack, resv) == 256);

struct tagKestrin_BCT_RULE_S {
    int32_t iShowTrack;
    int32_t iBallCameraTrackEnable;
    int32_t iChooseYype; // 0 preset tracking, 1 cruise tracking
    int32_t iTrackSpeed;
    int32_t iTrackSize;
    int32_t iChangeRatioLimit;
    tagKestrin_PresetPointTrack tPresetPointTrack;
    tagKestrin_CruiseTrack tCruiseTrack;
    char resv[64];
};
static_assert(sizeof(tagKestrin_BCT_RULE_S) == 388);
static_assert(offsetof(tagKestrin_BCT_RULE_S, tPresetPointTrack) == 24);
static_assert(offsetof(tagKestrin_BCT_RULE_S, tCruiseTrack) == 52);
static_assert(offsetof(tagKestrin_BCT_RULE_S, resv) == 324);

// A mask rectangle of a dome camera, origin and size normalised.
struct Kestrin_hiIVE_RECT_S {
    int32_t u16X;
    int32_t u16Y;
    int32_t u16Width;
    int32_t u16Hight;
};
static_assert(sizeof(Kestrin_hiIVE_RECT_S) == 16);

constexpr int kKestrinDomeMaskRects = 6;

struct Kestrin_BALLCAMERA_COVER_S {
    int32_t MainStatus;                        // 1 on, 2 off
    int32_t iRectEnable[kKestrinDomeMaskRects]; // 1 in use, 2 not
    Kestrin_hiIVE_RECT_S astMaskRect[kKestrinDomeMaskRects];
};
static_assert(sizeof(Kestrin_BALLCAMERA_COVER_S) == 124);
static_assert(offsetof(Kestrin_BALLCAMERA_COVER_S, iRectEnable) == 4);
static_assert(offsetof(Kestrin_BALLCAMERA_COVER_S, astMaskRect) == 28);
