// The overlay record of a device (configuration type 42): where the channel
// title, the time and the extra text lines stand over each channel's picture
// and whether they are encoded, the privacy masks, the channel names, a few
// recorder display switches, the monitor resolution and the two dot-matrix
// bitmaps the client renders for the title and the text lines.  One record
// covers all 64 channel slots of the device; it carries the digital channel
// blocks and their states as types 63 and 70 report them, and the general
// system record (type 39) for the device's clock and date format.
//
// Positions over a picture are integers in 0..8192 of its width (left,
// right) or height (top, bottom), whatever the picture's resolution.
//
// Not included by kestrinclient.h: include this header where it is used.
#pragma once

#include "kestrinclient.h"

#include <type_traits>

constexpr int kKestrinOverlayChannels = 64;
constexpr int kKestrinOverlayCovers = 8;       // masks a channel slot holds
constexpr int kKestrinOverlayUsedCovers = 4;   // masks the page edits
constexpr int kKestrinOverlayNameBytes = 64;
constexpr int kKestrinOsdLines = 12;           // text lines a channel slot holds
constexpr int kKestrinOsdUsedLines = 4;        // text lines the page edits and renders
constexpr int kKestrinOsdLineBytes = 64;
constexpr int kKestrinVgaEntries = 32;
constexpr int kKestrinVgaTextBytes = 10;
constexpr int kKestrinTitleDotBytes = 36864;
constexpr int kKestrinOverlaySpace = 8192;     // full width or height in normalised coordinates

struct tagKestrin_Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
static_assert(sizeof(tagKestrin_Rect) == 16);

// One overlay box or mask.
struct tagKestrin_VIDEO_WIDGET {
    uint32_t rgbaFrontground;
    uint32_t rgbaBackground;
    tagKestrin_Rect rcRelativePos;
    bool bPreviewBlend;
    bool bEncodeBlend; // the box or mask is on
    char reserved[2];
};
static_assert(sizeof(tagKestrin_VIDEO_WIDGET) == 28);
static_assert(offsetof(tagKestrin_VIDEO_WIDGET, rcRelativePos) == 8);
static_assert(offsetof(tagKestrin_VIDEO_WIDGET, bPreviewBlend) == 24);
static_assert(offsetof(tagKestrin_VIDEO_WIDGET, bEncodeBlend) == 25);

struct tagKestrin_ChannelNameWidget {
    char strName[kKestrinOverlayNameBytes];
    int64_t iSerialNo;
};
static_assert(sizeof(tagKestrin_ChannelNameWidget) == 72);

// The boxes and masks of one channel.
struct tagKestrin_CONFIG_VIDEOWIDGET {
    tagKestrin_VIDEO_WIDGET dstCovers[kKestrinOverlayCovers];
    tagKestrin_VIDEO_WIDGET ChannelTitle;
    tagKestrin_VIDEO_WIDGET TimeTitle;
    tagKestrin_ChannelNameWidget ChannelName;
    int32_t iCoverNum;
};
static_assert(sizeof(tagKestrin_CONFIG_VIDEOWIDGET) == 360);
static_assert(offsetof(tagKestrin_CONFIG_VIDEOWIDGET, ChannelTitle) == 224);
static_assert(offsetof(tagKestrin_CONFIG_VIDEOWIDGET, TimeTitle) == 252);
static_assert(offsetof(tagKestrin_CONFIG_VIDEOWIDGET, ChannelName.strName) == 280);
static_assert(offsetof(tagKestrin_CONFIG_VIDEOWIDGET, ChannelName.iSerialNo) == 344);
static_assert(offsetof(tagKestrin_CONFIG_VIDEOWIDGET, iCoverNum) == 352);

struct tagKestrin_VideoWidgetConfigAll {
    tagKestrin_CONFIG_VIDEOWIDGET vVideoWidegetConfigAll[kKestrinOverlayChannels];
};
static_assert(sizeof(tagKestrin_VideoWidgetConfigAll) == 23040);

struct tagKestrin_ChannelNameConfigAll {
    char channelTitle[kKestrinOverlayChannels][kKestrinOverlayNameBytes];
};
static_assert(sizeof(tagKestrin_ChannelNameConfigAll) == 4096);

// Display switches of a recorder's own monitor.
struct tagKestrin_GUISetConfig {
    int32_t iWindowAlpha; // menu transparency, 128..255
    bool bTimeTitleEn;
    bool bChannelTitleEn;
    bool bAlarmStatus;
    bool bRecordStatus;
    bool bChanStateRecEn;
    bool bChanStateVlsEn;
    bool bChanStateLckEn;
    bool bChanStateMtdEn;
    bool bBitRateEn;
    bool bRemoteEnable;
    bool bDeflick; // anti-shake
    char reserved;
};
static_assert(sizeof(tagKestrin_GUISetConfig) == 16);
static_assert(offsetof(tagKestrin_GUISetConfig, bAlarmStatus) == 6);
static_assert(offsetof(tagKestrin_GUISetConfig, bRecordStatus) == 7);
static_assert(offsetof(tagKestrin_GUISetConfig, bDeflick) == 14);

// Monitor resolutions the recorder offers, each "width*height".
struct tagKestrin_VGAResolutionAbility {
    int32_t vVGANum; // valid entries, at most 32
    char vVGAList[kKestrinVgaEntries][kKestrinVgaTextBytes];
};
static_assert(sizeof(tagKestrin_VGAResolutionAbility) == 324);
static_assert(offsetof(tagKestrin_VGAResolutionAbility, vVGAList) == 4);

// Height first.
struct tagKestrin_VGAresolution {
    int32_t nHeight;
    int32_t nWidth;
};
static_assert(sizeof(tagKestrin_VGAresolution) == 8);

struct tagKestrin_CarPlates {
    char sPlateName[24];
};
static_assert(sizeof(tagKestrin_CarPlates) == 24);

// The extra text lines of one channel and the box that holds them.
struct Kestrin_OSDInfoConfig {
    tagKestrin_VIDEO_WIDGET OSDInfoWidget;
    char ppInfo[kKestrinOsdLines][kKestrinOsdLineBytes];
};
static_assert(sizeof(Kestrin_OSDInfoConfig) == 796);
static_assert(offsetof(Kestrin_OSDInfoConfig, ppInfo) == 28);

struct tagKestrin_OSDInfoConfigAll {
    Kestrin_OSDInfoConfig vOSDInfoAll[kKestrinOverlayChannels];
    int32_t strEnc;
};
static_assert(sizeof(tagKestrin_OSDInfoConfigAll) == 50948);
static_assert(offsetof(tagKestrin_OSDInfoConfigAll, strEnc) == 50944);

// A one-bit bitmap: rows top to bottom, each width / 8 bytes, the leftmost
// pixel in bit 7; a set bit is a dot of the text.  Only the first
// width / 8 * height bytes of pDotBuf belong to the bitmap.
struct Kestrin_TitleDot {
    int32_t width; // pixels, a multiple of 8
    int32_t height; // rows
    unsigned char pDotBuf[kKestrinTitleDotBytes];
};
static_assert(sizeof(Kestrin_TitleDot) == 36872);
static_assert(offsetof(Kestrin_TitleDot, pDotBuf) == 8);

struct tagKestrin_OutPutConfig {
    bool bSupportCar;
    bool bSupportOSD; // the device takes extra text lines
    bool bHDDRecord;
    bool bModifyDigChannelName;
    bool bCarPlateSet;
    bool bShowVGAResolution;
    bool bIsIPC; // a camera, not a recorder
    char reserved0;
    int32_t nAnologChannelNum;
    int32_t nDigitalChnnelNum; // digital channels follow the analog ones
    int32_t nOsdNum;
    // stVideoWidgetCfgs holds an int64: its 8-byte alignment puts 4 bytes here.
    tagKestrin_VideoWidgetConfigAll stVideoWidgetCfgs;
    tagKestrin_ChannelNameConfigAll stChannelNameCfgs;
    tagKestrin_GUISetConfig stGuiSetCfg;
    tagKestrin_VGAResolutionAbility stVGAResilutionAbility;
    tagKestrin_VGAresolution stVGAresolution;
    tagKestrin_CarPlates stCarPlates;
    tagKestrin_OSDInfoConfigAll stOSDInfoCfgs;
    Kestrin_TitleDot stOsdDot;
    Kestrin_TitleDot stTitleDot;
    tagKestrin_NetDecorderConfigAll_V3 stNetDigitChnConfig;
    tagKestrin_NetDecorderChnStatusAll stNetChnStatusAll;
};
static_assert(sizeof(tagKestrin_OutPutConfig) == 1404704);
static_assert(alignof(tagKestrin_OutPutConfig) == 8);
static_assert(offsetof(tagKestrin_OutPutConfig, bIsIPC) == 6);
static_assert(offsetof(tagKestrin_OutPutConfig, nAnologChannelNum) == 8);
static_assert(offsetof(tagKestrin_OutPutConfig, nDigitalChnnelNum) == 12);
static_assert(offsetof(tagKestrin_OutPutConfig, nOsdNum) == 16);
static_assert(offsetof(tagKestrin_OutPutConfig, stVideoWidgetCfgs) == 24);
static_assert(offsetof(tagKestrin_OutPutConfig, stChannelNameCfgs) == 23064);
static_assert(offsetof(tagKestrin_OutPutConfig, stGuiSetCfg) == 27160);
static_assert(offsetof(tagKestrin_OutPutConfig, stVGAResilutionAbility) == 27176);
static_assert(offsetof(tagKestrin_OutPutConfig, stVGAresolution) == 27500);
static_assert(offsetof(tagKestrin_OutPutConfig, stCarPlates) == 27508);
static_assert(offsetof(tagKestrin_OutPutConfig, stOSDInfoCfgs) == 27532);
static_assert(offsetof(tagKestrin_OutPutConfig, stOsdDot) == 78480);
static_assert(offsetof(tagKestrin_OutPutConfig, stTitleDot) == 115352);
static_assert(offsetof(tagKestrin_OutPutConfig, stNetDigitChnConfig) == 152224);
static_assert(offsetof(tagKestrin_OutPutConfig, stNetChnStatusAll) == 1391008);

struct tagKestrin_OUTPUT_MODE_CONFIG_INFO {
    tagKestrin_OutPutConfig stOutPutConfig;
    tagKestrin_GeneralConfig stGeneralConfig;
    // 4 bytes of tail padding round the record to the int64's alignment.
};
static_assert(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO) == 1413520);
static_assert(offsetof(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig) == 1404704);
static_assert(offsetof(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig.stConfigNormal.sysTime) == 1413324);
static_assert(offsetof(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig.stConfigNormal.iDateFormat) == 1413448);
static_assert(offsetof(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig.stConfigNormal.iDateSeparator) == 1413452);
static_assert(offsetof(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig.stConfigNormal.iTimeFormat) == 1413456);
static_assert(std::is_trivially_copyable_v<tagKestrin_OUTPUT_MODE_CONFIG_INFO>);
