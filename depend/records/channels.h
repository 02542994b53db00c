// Channel records of a device: digital channels and their status, encoding,
// audio and the other per-channel picture settings.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// Digital-channel status of a recorder (configuration type 70, and embedded
// in the encoding record): one entry per digital channel, texts only; an
// empty ChnName ends the list.
struct tagKestrin_NetDecorderChnStatus {
    char ChnName[64];
    char pMaxResName[50];
    char pCurResName[50];
    char pStatus[50];
};
static_assert(sizeof(tagKestrin_NetDecorderChnStatus) == 214);
static_assert(offsetof(tagKestrin_NetDecorderChnStatus, pMaxResName) == 64);
static_assert(offsetof(tagKestrin_NetDecorderChnStatus, pCurResName) == 114);
static_assert(offsetof(tagKestrin_NetDecorderChnStatus, pStatus) == 164);

struct tagKestrin_NetDecorderChnStatusAll {
    tagKestrin_NetDecorderChnStatus ChnStatusAll[64];
};
static_assert(sizeof(tagKestrin_NetDecorderChnStatusAll) == 13696);

// --- digital channels (configuration type 63) ---------------------------------

constexpr int kKestrinDigitalChannels = 64;
constexpr int kKestrinRemoteEntries = 32; // remote devices one digital channel may take

// How a recorder reaches a remote device.
enum tagKestrin_TransferProtocol_V2 {
    Kestrin_TRANSFER_PROTOCOL_KORVA = 0,
    Kestrin_TRANSFER_PROTOCOL_ONVIF = 1,
    Kestrin_TRANSFER_PROTOCOL_MAC = 2,
    Kestrin_TRANSFER_PROTOCOL_NAT = 3,
    Kestrin_TRANSFER_PROTOCOL_DAHUA = 4,
    Kestrin_TRANSFER_PROTOCOL_RTSP = 5,
    Kestrin_TRANSFER_PROTOCOL_KORVAV6 = 6,
    Kestrin_TRANSFER_PROTOCOL_NR_V2 = 7,
    Kestrin_TRANSFER_PROTOCOL_ONVIF_DEFAULT = 128,
    Kestrin_TRANSFER_PROTOCOL_ONVIF_NR_V2 = 129,
};

// Decode policies, from lowest delay to smoothest flow: the index of each
// into DecodeDeleyTime.
enum Kestrin_DecodeDeleyTypes {
    Kestrin_DecodeDeley_0 = 0,
    Kestrin_DecodeDeley_1,
    Kestrin_DecodeDeley_2,
    Kestrin_DecodeDeley_3,
    Kestrin_DecodeDeley_4,
    Kestrin_DecodeDeley_5,
    Kestrin_DecodeDeley_6,
    Kestrin_DecodeDeley_TYPE_NR,
};

// One remote device feeding a digital channel.  An empty Address marks a
// free entry.
struct tagKestrin_NetDecorderConfigV3 {
    bool Enable;           // takes part in a multi-link tour
    char UserName[64];
    char PassWord[64];
    char Address[128];
    int32_t Protocol;      // tagKestrin_TransferProtocol_V2
    int32_t Port;
    int32_t Channel;       // 0-based channel of the remote device
    int32_t Interval;
    char ConfName[64];
    int32_t DevType;       // 0 IPC, 1 DVR, 2 HVR, 3 IPC, 4 NVR, 5 IPC
    int32_t StreamType;    // 0 main, 1 extra
    char MainRtspUrl[128];
    char SubRtspUrl[128];
};
static_assert(sizeof(tagKestrin_NetDecorderConfigV3) == 604);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, UserName) == 1);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, PassWord) == 65);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, Address) == 129);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, Protocol) == 260);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, Port) == 264);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, Channel) == 268);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, Interval) == 272);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, ConfName) == 276);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, DevType) == 340);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, StreamType) == 344);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, MainRtspUrl) == 348);
static_assert(offsetof(tagKestrin_NetDecorderConfigV3, SubRtspUrl) == 476);

// One digital channel: in use or not, its link mode and its remote devices.
struct tagKestrin_NetDigitChnConfig {
    bool Enable;
    int32_t ConnType;      // 0 single link, 1 multi link (a tour over the enabled entries)
    int32_t TourIntv;      // seconds
    uint32_t SingleConnId; // single link: 1-based entry; 0 none chosen
    bool EnCheckTime;
    tagKestrin_NetDecorderConfigV3 NetDecorderConf[kKestrinRemoteEntries];
    int32_t nNetDeorde;
    bool EnSynchResolution;
};
static_assert(sizeof(tagKestrin_NetDigitChnConfig) == 19356);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, ConnType) == 4);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, TourIntv) == 8);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, SingleConnId) == 12);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, EnCheckTime) == 16);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, NetDecorderConf) == 20);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, nNetDeorde) == 19348);
static_assert(offsetof(tagKestrin_NetDigitChnConfig, EnSynchResolution) == 19352);

struct tagKestrin_NetDecorderConfigAll_V3 {
    tagKestrin_NetDigitChnConfig DigitChnConf[kKestrinDigitalChannels];
};
static_assert(sizeof(tagKestrin_NetDecorderConfigAll_V3) == 1238784);

struct tagKestrin_DecodeDeleyTimePrame {
    uint32_t DecodeDeleyTime[Kestrin_DecodeDeley_TYPE_NR]; // the delay of each policy, ascending
};
static_assert(sizeof(tagKestrin_DecodeDeleyTimePrame) == 28);

struct tagKestrin_DecodeParam {
    int32_t iMaxDeleyTime[kKestrinDigitalChannels];
};
static_assert(sizeof(tagKestrin_DecodeParam) == 256);

struct tagKestrin_TimeSynParam {
    int32_t iTimeModel[kKestrinDigitalChannels]; // 0 off, 1 UTC date, 2 local time, 3 zone time
};
static_assert(sizeof(tagKestrin_TimeSynParam) == 256);

// The digital (IP) channels of a recorder; arrays are indexed by the digital
// channel, not by the device channel (digital channel k is device channel
// nGenChnCount + k).
struct tagKestrin_DigitalChannelConfig {
    bool bShieidTimeSync;
    bool bSupportTimeZone;
    bool bShowTime;
    bool bShowDecode;
    int32_t nDigCount;    // at most 64
    int32_t nGenChnCount;
    tagKestrin_DecodeDeleyTimePrame stDecodeDelayTimePrame;
    tagKestrin_DecodeParam stDecodeParam;
    tagKestrin_NetDecorderConfigAll_V3 stDecordCfgs;
    tagKestrin_TimeSynParam stTimeSynParam;
};
static_assert(sizeof(tagKestrin_DigitalChannelConfig) == 1239336);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, nDigCount) == 4);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, nGenChnCount) == 8);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, stDecodeDelayTimePrame) == 12);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, stDecodeParam) == 40);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, stDecordCfgs) == 296);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, stTimeSynParam) == 1239080);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, stDecordCfgs.DigitChnConf[1].NetDecorderConf[1])
              == 316 + 19356 + 604);
static_assert(offsetof(tagKestrin_DigitalChannelConfig, stDecordCfgs.DigitChnConf[63].NetDecorderConf[31])
              == 316 + 19356 * 63 + 604 * 31);

// --- stream encoding (configuration types 41 and 43) ------------------------------

// Compression codes.
enum Kestrin_CAPTURE_COMP_t {
    Kestrin_CAPTURE_COMP_DIVX_MPEG4 = 0,
    Kestrin_CAPTURE_COMP_MS_MPEG4,
    Kestrin_CAPTURE_COMP_MPEG2,
    Kestrin_CAPTURE_COMP_MPEG1,
    Kestrin_CAPTURE_COMP_H263,
    Kestrin_CAPTURE_COMP_MJPG,
    Kestrin_CAPTURE_COMP_FCC_MPEG4,
    Kestrin_CAPTURE_COMP_H264,
    Kestrin_CAPTURE_COMP_H265,
    Kestrin_CAPTURE_COMP_NR,
};

enum AudioEncodeTypes {
    AUDIO_ENCODE_NONE = 0,
    AUDIO_ENCODE_G729_8KBIT,
    AUDIO_ENCODE_G726_16KBIT,
    AUDIO_ENCODE_G726_24KBIT,
    AUDIO_ENCODE_G726_32KBIT,
    AUDIO_ENCODE_G726_40KBIT,
    AUDIO_ENCODE_PCM_8TO16BIT,
    AUDIO_ENCODE_PCM_ALAW,
    AUDIO_ENCODE_PCM_ULAW,
    AUDIO_ENCODE_ADPCM8K16BIT,
    AUDIO_ENCODE_ADPCM16K16BIT,
    AUDIO_ENCODE_G711_ALAW,
    AUDIO_ENCODE_MPEG2_LAYER1,
    AUDIO_ENCODE_AMR8K16BIT,
    AUDIO_ENCODE_G711_ULAW,
    AUDIO_ENCODE_IMA_ADPCM_8K16BIT,
    AUDIO_ENCODE_AAC_8KBIT,
    AUDIO_ENCODE_AAC_44100Hz,
    AUDIO_ENCODE_TYPES_NR,
};

// Resolution codes.
enum Kestrin_CAPTURE_SIZE_t {
    Kestrin_CAPTURE_SIZE_D1 = 0,
    Kestrin_CAPTURE_SIZE_HD1,
    Kestrin_CAPTURE_SIZE_BCIF,
    Kestrin_CAPTURE_SIZE_CIF,
    Kestrin_CAPTURE_SIZE_QCIF,
    Kestrin_CAPTURE_SIZE_VGA,
    Kestrin_CAPTURE_SIZE_QVGA,
    Kestrin_CAPTURE_SIZE_SVCD,
    Kestrin_CAPTURE_SIZE_QQVGA,
    Kestrin_CAPTURE_SIZE_ND1,
    Kestrin_CAPTURE_SIZE_650TVL,
    Kestrin_CAPTURE_SIZE_720P,
    Kestrin_CAPTURE_SIZE_1_3M,
    Kestrin_CAPTURE_SIZE_UXGA,
    Kestrin_CAPTURE_SIZE_1080P,
    Kestrin_CAPTURE_SIZE_WUXGA,
    Kestrin_CAPTURE_SIZE_2_5M,
    Kestrin_CAPTURE_SIZE_3M,
    Kestrin_CAPTURE_SIZE_5M,
    Kestrin_CAPTURE_SIZE_1080N,
    Kestrin_CAPTURE_SIZE_NR = Kestrin_CAPTURE_SIZE_1080N,
    Kestrin_CAPTURE_SIZE_4M,
    Kestrin_CAPTURE_SIZE_6M,
    Kestrin_CAPTURE_SIZE_8M,
    Kestrin_CAPTURE_SIZE_12M,
    Kestrin_CAPTURE_SIZE_4K,
    Kestrin_CAPTURE_SIZE_720N,
    Kestrin_CAPTURE_SIZE_EXT_V2_NR = Kestrin_CAPTURE_SIZE_720N,
    Kestrin_CAPTURE_SIZE_WSVGA,
    Kestrin_CAPTURE_SIZE_NHD,
    Kestrin_CAPTURE_SIZE_3M_N,
    Kestrin_CAPTURE_SIZE_4M_N,
    Kestrin_CAPTURE_SIZE_5M_N,
    Kestrin_CAPTURE_SIZE_4K_N,
    Kestrin_CAPTURE_SIZE_EXT_V3_NR,
};
static_assert(Kestrin_CAPTURE_SIZE_4K_N == 31 && Kestrin_CAPTURE_SIZE_EXT_V3_NR == 32);

// Which of a channel's three formats of a stream: by the kind of recording,
// or for snapshots by their trigger.
enum Kestrin_ENCODE_TYPE_BY_RECORD {
    Kestrin_ENCODE_TYPE_TIM = 0,
    Kestrin_ENCODE_TYPE_MTD = 1,
    Kestrin_ENCODE_TYPE_ALM = 2,
    Kestrin_ENCODE_TYPE_NUM = 3,
    Kestrin_ENCODE_TYPE_SNAP_TIMER = 0,
    Kestrin_ENCODE_TYPE_SNAP_TRIGGER = 1,
};

// One row of the resolution table the encode pages keep: the name, the
// pixels of a frame and the extra-stream resolutions allowed beside it.
struct tagKestrin_Resolution {
    char text[64];
    uint32_t dwSize;
    uint32_t dsMask;
};
static_assert(sizeof(tagKestrin_Resolution) == 72);

struct tagKestrin_EncodeChDisplay {
    char displayChanelMask[128]; // byte k non-zero: digital channel k may be listed
};
static_assert(sizeof(tagKestrin_EncodeChDisplay) == 128);

struct tagKestrin_EncodeInfo {
    bool bEnable;
    bool bHaveAudio;
    int32_t iStreamType;
    uint32_t uiCompression;
    uint32_t uiResolution;
};
static_assert(sizeof(tagKestrin_EncodeInfo) == 16);
static_assert(offsetof(tagKestrin_EncodeInfo, iStreamType) == 4);

// What a device's encoders can do; powers are pixels per second.
struct tagKestrin_CONFIG_EncodeAbility {
    uint32_t iMaxEncodePower;
    int32_t iChannelMaxSetSync;
    uint32_t nMaxPowerPerChannel[64]; // 0: no cap
    uint32_t ImageSizePerChannel[64];
    uint32_t ExImageSizePerChannel[64];
    uint32_t CompressionMask[64];
    uint32_t ThridImageSize[64];
    uint32_t FourthImageSize[64];
    tagKestrin_EncodeInfo vEncodeInfo[5];
    tagKestrin_EncodeInfo vCombEncInfo[5];
    int32_t iMaxBps;
    // [channel][main resolution code]: mask of the extra stream's codes
    uint32_t ExImageSizePerChannelEx[64][32];
};
static_assert(sizeof(tagKestrin_CONFIG_EncodeAbility) == 9900);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, nMaxPowerPerChannel) == 8);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, ImageSizePerChannel) == 264);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, ExImageSizePerChannel) == 520);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, CompressionMask) == 776);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, ThridImageSize) == 1032);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, FourthImageSize) == 1288);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, vEncodeInfo) == 1544);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, vCombEncInfo) == 1624);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, iMaxBps) == 1704);
static_assert(offsetof(tagKestrin_CONFIG_EncodeAbility, ExImageSizePerChannelEx) == 1708);

struct tagKestrin_IFrameRange {
    int32_t main_min;
    int32_t main_max;
    int32_t sub_min;
    int32_t sub_max;
};
static_assert(sizeof(tagKestrin_IFrameRange) == 16);

struct tagKestrin_DigitDevInfo {
    bool enable;
    int32_t nCapture;
    int32_t nAudio;
    int32_t videoFormat; // 0 PAL, otherwise NTSC
    tagKestrin_CONFIG_EncodeAbility ability;
    tagKestrin_IFrameRange iGOPRange;
};
static_assert(sizeof(tagKestrin_DigitDevInfo) == 9932);
static_assert(offsetof(tagKestrin_DigitDevInfo, videoFormat) == 12);
static_assert(offsetof(tagKestrin_DigitDevInfo, ability) == 16);
static_assert(offsetof(tagKestrin_DigitDevInfo, iGOPRange) == 9916);

struct tagKestrin_VIDEO_FORMAT {
    int32_t iCompression;    // Kestrin_CAPTURE_COMP_t
    int32_t iResolution;     // Kestrin_CAPTURE_SIZE_t
    int32_t iBitRateControl; // 0 CBR, 1 VBR
    int32_t iQuality;        // 1 worst .. 6 best
    int32_t nFPS;            // snapshots: -n is one picture every n seconds
    int32_t nBitRate;        // Kb/s
    int32_t iGOP;
};
static_assert(sizeof(tagKestrin_VIDEO_FORMAT) == 28);

struct tagKestrin_AUDIO_FORMAT {
    int32_t nBitRate;
    int32_t nFrequency;
    int32_t nMaxVolume;
};
static_assert(sizeof(tagKestrin_AUDIO_FORMAT) == 12);

struct tagKestrin_MEDIA_FORMAT {
    tagKestrin_VIDEO_FORMAT vfFormat;
    tagKestrin_AUDIO_FORMAT afFormat;
    bool bVideoEnable;
    bool bAudioEnable;
};
static_assert(sizeof(tagKestrin_MEDIA_FORMAT) == 44);
static_assert(offsetof(tagKestrin_MEDIA_FORMAT, afFormat) == 28);
static_assert(offsetof(tagKestrin_MEDIA_FORMAT, bVideoEnable) == 40);
static_assert(offsetof(tagKestrin_MEDIA_FORMAT, bAudioEnable) == 41);

// The encode settings of one channel (its encode slot), each stream by
// Kestrin_ENCODE_TYPE_BY_RECORD.
struct tagKestrin_CONFIG_ENCODE {
    tagKestrin_MEDIA_FORMAT dstMainFmt[Kestrin_ENCODE_TYPE_NUM];
    tagKestrin_MEDIA_FORMAT dstExtraFmt[Kestrin_ENCODE_TYPE_NUM];
    tagKestrin_MEDIA_FORMAT dstSnapFmt[Kestrin_ENCODE_TYPE_NUM];
};
static_assert(sizeof(tagKestrin_CONFIG_ENCODE) == 396);
static_assert(offsetof(tagKestrin_CONFIG_ENCODE, dstExtraFmt) == 132);
static_assert(offsetof(tagKestrin_CONFIG_ENCODE, dstSnapFmt) == 264);

struct tagKestrin_EncodeMediaConfigAll {
    tagKestrin_CONFIG_ENCODE vEncodeConfigAll[64];
};
static_assert(sizeof(tagKestrin_EncodeMediaConfigAll) == 25344);

struct tagKestrin_CONFIG_ENCODE_SIMPLIIFY {
    tagKestrin_MEDIA_FORMAT dstMainFmt;
    tagKestrin_MEDIA_FORMAT dstExtraFmt;
};
static_assert(sizeof(tagKestrin_CONFIG_ENCODE_SIMPLIIFY) == 88);

struct tagKestrin_EncodeConfigAll_SIMPLIIFY {
    tagKestrin_CONFIG_ENCODE_SIMPLIIFY vEncodeConfigAll[64];
};
static_assert(sizeof(tagKestrin_EncodeConfigAll_SIMPLIIFY) == 5632);

struct tagKestrin_CombineEncodeConfigAll {
    tagKestrin_CONFIG_ENCODE vEncodeConfigAll[2];
};
static_assert(sizeof(tagKestrin_CombineEncodeConfigAll) == 792);

struct tagKestrin_CombEncodeParam {
    int32_t iEncodeMode;
};
struct tagKestrin_CombEncodeModeAll {
    tagKestrin_CombEncodeParam vEncodeParam[2];
};
static_assert(sizeof(tagKestrin_CombEncodeModeAll) == 8);

// Byte-sized members only: 25 bytes an entry, packed one after the other.
struct tagKestrin_WaterMarkConfig {
    bool bEnable;
    char sKey[8];
    char sUserData[16];
};
static_assert(sizeof(tagKestrin_WaterMarkConfig) == 25);
static_assert(offsetof(tagKestrin_WaterMarkConfig, sKey) == 1);
static_assert(offsetof(tagKestrin_WaterMarkConfig, sUserData) == 9);

struct tagKestrin_WaterMarkConfigAll {
    tagKestrin_WaterMarkConfig vWaterMarkConfigAll[64];
};
static_assert(sizeof(tagKestrin_WaterMarkConfigAll) == 1600);

struct tagKestrin_AHDEncodeLMask {
    char AHDLMask[128];
};
static_assert(sizeof(tagKestrin_AHDEncodeLMask) == 128);

struct tagKestrin_EncodeStaticParam {
    int32_t profile; // 1 baseline, 2 main, 3 high
    int32_t level;
    int32_t reserved1[4];
};
static_assert(sizeof(tagKestrin_EncodeStaticParam) == 24);

struct tagKestrin_EncodeStaticParamAll {
    tagKestrin_EncodeStaticParam EncodeStaticParamAll[64];
};
static_assert(sizeof(tagKestrin_EncodeStaticParamAll) == 1536);

struct tagKestrin_EncStaticParamAbility {
    uint32_t encStaticParam; // 1 baseline, 2 main, 4 high
};
static_assert(sizeof(tagKestrin_EncStaticParamAbility) == 4);

struct tagKestrin_EncodeStaticParamV2 {
    int32_t profile; // position among the offered profiles
    int32_t reserved1[4];
};
static_assert(sizeof(tagKestrin_EncodeStaticParamV2) == 20);

struct tagKestrin_SmartH264Param {
    bool SmartH264;
};
struct tagKestrin_SmartH264ParamAll {
    tagKestrin_SmartH264Param SmartH264All[64];
};
static_assert(sizeof(tagKestrin_SmartH264ParamAll) == 64);

struct Kestrin_SmartH264PlusParam {
    int32_t SmartH264Plus;
};

// A stream's smart-encode level is the pair (flag, plus): (0, 0) off,
// (1, 0) level 1, (0, 1) level 2.  Index 0 main stream, 1 extra.
struct Kestrin_SmartH264V2 {
    tagKestrin_SmartH264Param Smart264V2[4];
    Kestrin_SmartH264PlusParam Smart264PlusV2[2];
};
static_assert(sizeof(Kestrin_SmartH264V2) == 12);
static_assert(offsetof(Kestrin_SmartH264V2, Smart264PlusV2) == 4);

struct Kestrin_SmartH264AllV2 {
    Kestrin_SmartH264V2 Smart264AllV2[64];
};
static_assert(sizeof(Kestrin_SmartH264AllV2) == 768);

struct Kestrin_SmartH264Ability {
    uint32_t uIntel264[2];
    uint32_t uIntel264Plus[2];
};
static_assert(sizeof(Kestrin_SmartH264Ability) == 16);

struct tagKestrin_MultiChannelEncode {
    tagKestrin_VIDEO_FORMAT vfFormat;
    bool bVideoEnable;
    bool bSmartEncode;
};
static_assert(sizeof(tagKestrin_MultiChannelEncode) == 32);
static_assert(offsetof(tagKestrin_MultiChannelEncode, bVideoEnable) == 28);
static_assert(offsetof(tagKestrin_MultiChannelEncode, bSmartEncode) == 29);

struct tagKestrin_MultiChannelEncodeAbility {
    uint32_t Compression;
    uint32_t BitRateControl;
    uint32_t uiMaxEncodePower;
    uint32_t uiMaxBps;
    uint32_t uiExImageSize;
    uint32_t uiResverd[3];
};
static_assert(sizeof(tagKestrin_MultiChannelEncodeAbility) == 32);

struct Kestrin_AudioSupportType {
    int32_t iSupportEncodeType; // bit t: AudioEncodeTypes t offered
};
struct Kestrin_AudioFormatType {
    int32_t iFormatEncodeType;
};

// The main and extra stream (type 41) or snapshot (type 43) encoding of every
// channel, with what the device can do.  Local channels come first (0 to
// nByChannelCount - 1), digital channels follow.
struct tagKestrin_EncodeMediaConfig {
    bool bSupportDigitEncode;
    bool bSupportSnapCfg;
    bool bSimpleEncodeCfgs;
    bool bSupportWaterMark;
    bool bSupportCombDecodeCfg;
    bool bSupportCombDecodeSet;
    bool bSupportEncodeStaticParams;
    bool bSupportDoubleStream;
    bool bSupportLowBitrate;
    bool bSupportFisheyeBitrate;
    bool bSupportH265Bitrate[3];
    bool bSupportSmartH264;
    bool bSupportSmartH264V2;
    bool bSupportMultiChannel;
    bool bSupportAudioEncode;
    int32_t nByChannelCount;
    int32_t nDigitChannelCount;
    int32_t nAudioInCount;
    int32_t nMainMaxFPS;
    int32_t nExpendMaxFPS;
    tagKestrin_EncodeChDisplay stEncodeChDisplay;
    tagKestrin_NetDecorderChnStatusAll stDecorderChnState;
    tagKestrin_NetDecorderConfigAll_V3 stDecorderCfgs;
    tagKestrin_CONFIG_EncodeAbility stEncodeAbility;
    tagKestrin_DigitDevInfo stDigEncodeAbility[64];
    tagKestrin_EncodeConfigAll_SIMPLIIFY stDigEncodeAllCfg[64];
    tagKestrin_EncodeMediaConfigAll stDigAllCfg[64]; // [digital index]: 64 slots each
    tagKestrin_EncodeMediaConfigAll stEncodeCfgs;    // local channels, slot = channel
    tagKestrin_NormalConfigOld stCfgNormal;
    tagKestrin_EncodeConfigAll_SIMPLIIFY stSimpleEncodeCfgs;
    tagKestrin_CombineEncodeConfigAll stCombineEncodeCfgs;
    tagKestrin_CombEncodeModeAll stCombEncodeModes;
    tagKestrin_WaterMarkConfigAll stWaterMark;
    tagKestrin_AHDEncodeLMask stAHDEncodeMask;
    tagKestrin_EncodeStaticParamAll stEncodeStaticParams;
    tagKestrin_EncStaticParamAbility stEncStaticParamAbility;
    tagKestrin_EncodeStaticParamV2 stEncodeStaticParam;
    tagKestrin_SmartH264ParamAll stSmartH264ParamAll;
    Kestrin_SmartH264AllV2 stSmartH264AllV2;
    Kestrin_SmartH264Ability stSmartH264Ability;
    tagKestrin_MultiChannelEncode stMultiChannelEncode;
    tagKestrin_MultiChannelEncodeAbility stMultiChannelEncodeAbility;
    Kestrin_AudioSupportType stAudioSupportType;
    Kestrin_AudioFormatType stAudioFormatType;
    int32_t nMainResolution[Kestrin_CAPTURE_SIZE_EXT_V3_NR];   // non-zero: offered for the main stream
    int32_t nExpendResolution[Kestrin_CAPTURE_SIZE_EXT_V3_NR]; // non-zero: offered for the extra stream
    int32_t nMainCodeMode[Kestrin_CAPTURE_COMP_NR];
    int32_t nExpendCodeMode[Kestrin_CAPTURE_COMP_NR];
};
static_assert(sizeof(tagKestrin_EncodeMediaConfig) == 3917164);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, bSupportH265Bitrate) == 10);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, bSupportAudioEncode) == 16);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nByChannelCount) == 20);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nDigitChannelCount) == 24);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nAudioInCount) == 28);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nMainMaxFPS) == 32);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nExpendMaxFPS) == 36);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stEncodeChDisplay) == 40);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stDecorderChnState) == 168);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stDecorderCfgs) == 13864);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stEncodeAbility) == 1252648);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stDigEncodeAbility) == 1262548);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stDigEncodeAllCfg) == 1898196);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stDigAllCfg) == 2258644);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stEncodeCfgs) == 3880660);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stCfgNormal) == 3906004);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stCfgNormal.iVideoFormat) == 3906004 + 116);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stSimpleEncodeCfgs) == 3906196);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stCombineEncodeCfgs) == 3911828);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stCombEncodeModes) == 3912620);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stWaterMark) == 3912628);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stAHDEncodeMask) == 3914228);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stEncodeStaticParams) == 3914356);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stEncStaticParamAbility) == 3915892);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stEncodeStaticParam) == 3915896);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stSmartH264ParamAll) == 3915916);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stSmartH264AllV2) == 3915980);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stSmartH264Ability) == 3916748);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stMultiChannelEncode) == 3916764);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stMultiChannelEncodeAbility) == 3916796);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stAudioSupportType) == 3916828);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, stAudioFormatType) == 3916832);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nMainResolution) == 3916836);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nExpendResolution) == 3916964);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nMainCodeMode) == 3917092);
static_assert(offsetof(tagKestrin_EncodeMediaConfig, nExpendCodeMode) == 3917128);

// Audio volume of a channel (configuration types 504-507): whether the device
// takes a volume at all, then one entry per audio input.
struct tagKestrin_Volume {
    char sAudioMode[32];
    int32_t nLeftVolume;
    int32_t nRightVolume;
};
static_assert(sizeof(tagKestrin_Volume) == 40);

constexpr int kKestrinVolumeEntries = 64;
struct tagKestrin_ALL_Volume {
    bool bSupport;
    char reserved[3];
    tagKestrin_Volume vVolume[kKestrinVolumeEntries];
};
static_assert(sizeof(tagKestrin_ALL_Volume) == 2564);
static_assert(offsetof(tagKestrin_ALL_Volume, vVolume) == 4);
static_assert(offsetof(tagKestrin_Volume, nLeftVolume) == 32);
static_assert(offsetof(tagKestrin_Volume, nRightVolume) == 36);
