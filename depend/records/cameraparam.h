// The camera image record (configuration type 45): a camera channel's
// exposure, day/night behaviour, white balance, gain, wide dynamic range,
// noise levels, mirror and flip, IR-cut, LDC, clear fog and fisheye
// settings, with the device's statement of what it supports.  The
// per-channel arrays have room for channels 0 to 63; the ability and the
// fisheye block hold one entry for the device.
//
// Not part of kestrinclient.h: include this header where the record is used.
#pragma once

#include "kestrinclient.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kKestrinCameraChannels = 64;
inline constexpr int kKestrinCameraSpeeds = 16;

// Exposure: level 0 automatic, k >= 1 the k-th manual time of the ability's
// list sorted longest first; the automatic range in microseconds.
struct tagKestrin_ExposureCfg {
    int32_t level;
    uint32_t leastTime;
    uint32_t mostTime;
};
static_assert(sizeof(tagKestrin_ExposureCfg) == 12);

// A switch with its upper limit (AGC, wide dynamic range).
struct tagKestrin_GainCfg {
    int32_t gain;
    int32_t autoGain; // 0 off, 1 on
};
static_assert(sizeof(tagKestrin_GainCfg) == 8);

struct tagKestrin_CameraParam {
    uint32_t whiteBalance;  // scene: 0 auto, 1 indoor, 2 outdoor
    uint32_t dayNightColor; // day/night mode 0..6
    int32_t elecLevel;      // AE reference level
    uint32_t apertureMode;  // auto iris
    uint32_t BLCMode;       // backlight
    tagKestrin_ExposureCfg exposureConfig;
    tagKestrin_GainCfg gainConfig;
    uint32_t PictureFlip;
    uint32_t PictureMirror;
    uint32_t RejectFlicker;
    uint32_t EsShutter; // slow shutter level times two
    int32_t ircut_mode; // 0 synchronous, 1 automatic switch
    int32_t dnc_thr;    // day/night threshold, 10..50
    int32_t ae_sensitivity;
    int32_t Day_nfLevel;
    int32_t Night_nfLevel;
    int32_t Ircut_swap;
    int32_t high_light;
};
static_assert(sizeof(tagKestrin_CameraParam) == 84);
static_assert(offsetof(tagKestrin_CameraParam, exposureConfig) == 20);
static_assert(offsetof(tagKestrin_CameraParam, gainConfig) == 32);
static_assert(offsetof(tagKestrin_CameraParam, EsShutter) == 52);
static_assert(offsetof(tagKestrin_CameraParam, dnc_thr) == 60);
static_assert(offsetof(tagKestrin_CameraParam, Ircut_swap) == 76);

struct tagKestrin_CameraParamEx {
    tagKestrin_GainCfg broadTrends; // wide dynamic range
    int32_t style;                  // video profile
    uint32_t exposureTime;
    int32_t Dis;
    int32_t ldc;
    int32_t aeMeansure;
    int32_t LowLuxMode;
    int32_t corridorMode;
    int32_t lightRestrainLevel;
    int32_t preventOverExpo;
    int32_t softPhotosensitivecontrol;
    int32_t automaticAdjustment; // day/night adjustment, 0..5
    int32_t LDCValue;
    int32_t res[52];
};
static_assert(sizeof(tagKestrin_CameraParamEx) == 264);
static_assert(offsetof(tagKestrin_CameraParamEx, style) == 8);
static_assert(offsetof(tagKestrin_CameraParamEx, corridorMode) == 32);
static_assert(offsetof(tagKestrin_CameraParamEx, preventOverExpo) == 40);
static_assert(offsetof(tagKestrin_CameraParamEx, automaticAdjustment) == 48);
static_assert(offsetof(tagKestrin_CameraParamEx, LDCValue) == 52);
static_assert(offsetof(tagKestrin_CameraParamEx, res) == 56);

// What the camera can do.  `count` is the device's word for how many of
// `speeds` are valid; readers bound it by the array.
struct tagKestrin_CameraAbility {
    int32_t count;
    uint32_t speeds[kKestrinCameraSpeeds]; // manual exposure times, microseconds
    int32_t status;
    int32_t elecLevel;
    int32_t luminance;
    char pVersion[64];
    char isFishLens;
    char isSupportIntellDoubleLight;
    char isSupportPreventOverExpo;
    char isSupportSetLDC;
    int16_t minLDC;
    int16_t maxLDC;
    char reserve[24];
};
static_assert(sizeof(tagKestrin_CameraAbility) == 176);
static_assert(offsetof(tagKestrin_CameraAbility, speeds) == 4);
static_assert(offsetof(tagKestrin_CameraAbility, status) == 68);
static_assert(offsetof(tagKestrin_CameraAbility, pVersion) == 80);
static_assert(offsetof(tagKestrin_CameraAbility, isFishLens) == 144);
static_assert(offsetof(tagKestrin_CameraAbility, isSupportPreventOverExpo) == 146);
static_assert(offsetof(tagKestrin_CameraAbility, isSupportSetLDC) == 147);
static_assert(offsetof(tagKestrin_CameraAbility, minLDC) == 148);
static_assert(offsetof(tagKestrin_CameraAbility, maxLDC) == 150);
static_assert(offsetof(tagKestrin_CameraAbility, reserve) == 152);

struct tagKestrin_CameraClearFog {
    bool enable;
    char reserved[3];
    int32_t level;
    char rev[4];
};
static_assert(sizeof(tagKestrin_CameraClearFog) == 12);
static_assert(offsetof(tagKestrin_CameraClearFog, level) == 4);

// Fisheye settings of the device: the mounting (0 ceiling, 1 table, 2 wall)
// and the scene.
struct tagKestrin_FishEyeParam {
    int32_t appType;
    int32_t secene;
    int32_t duty;
    char bulbWorkMode;
    char resv[3];
    tagKestrin_TimeSection ligthOnSection;
    uint32_t reserv[5];
};
static_assert(sizeof(tagKestrin_FishEyeParam) == 64);
static_assert(offsetof(tagKestrin_FishEyeParam, bulbWorkMode) == 12);
static_assert(offsetof(tagKestrin_FishEyeParam, ligthOnSection) == 16);
static_assert(offsetof(tagKestrin_FishEyeParam, reserv) == 44);

struct tagKestrin_CameraParamConfig {
    bool bSupportBroadTrends;
    bool bSupportImgStyle;
    bool bSupportClearFog;
    bool bSupportCorridorMode;
    bool bSupportFishEyeParam;
    bool bSupportIntellDoubleLight;  // day/night mode 3
    bool bSupportSoftPhotoSensitive; // day/night modes 4 and 5, the adjustment
    char reserved;
    tagKestrin_CameraParamEx stCameraParamEx[kKestrinCameraChannels];
    tagKestrin_CameraParam stCamraParam[kKestrinCameraChannels];
    tagKestrin_CameraAbility stCameraAbility;
    tagKestrin_CameraClearFog stCameraClearFogAll[kKestrinCameraChannels];
    tagKestrin_FishEyeParam stFishEyeParam;
    tagKestrin_HumanDectionCfg pHumanDetectCfgs[kKestrinHumanDetectEntries];
};
static_assert(sizeof(tagKestrin_CameraParamConfig) == 90872);
static_assert(offsetof(tagKestrin_CameraParamConfig, bSupportSoftPhotoSensitive) == 6);
static_assert(offsetof(tagKestrin_CameraParamConfig, stCameraParamEx) == 8);
static_assert(offsetof(tagKestrin_CameraParamConfig, stCamraParam) == 16904);
static_assert(offsetof(tagKestrin_CameraParamConfig, stCameraAbility) == 22280);
static_assert(offsetof(tagKestrin_CameraParamConfig, stCameraClearFogAll) == 22456);
static_assert(offsetof(tagKestrin_CameraParamConfig, stFishEyeParam) == 23224);
static_assert(offsetof(tagKestrin_CameraParamConfig, pHumanDetectCfgs) == 23288);
