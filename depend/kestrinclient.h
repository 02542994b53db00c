// KestrinClient: the client library through which the program reaches devices.
//
// Records here cross the library boundary and travel to devices, so their
// layout is a contract: little-endian, natural alignment, a 32-bit `long`
// (written int32_t), 8-byte aligned 64-bit times.  Every record carries a
// static_assert on its size and on the offsets that readers rely on, so a
// stray field or a platform with other alignment rules fails the build
// instead of corrupting data at run time.
//
// Text fields are fixed char arrays of zero-terminated local 8-bit text; a
// text that fills its field has no terminator, so always read a field bounded
// by its size.
//
// Results: 1 or any positive value (a new id, a count) is success; 0 and
// negative values are error codes; -100 is success that takes effect after
// the device reboots.  Functions never throw.
#pragma once

#include <QPoint>
#include <QString>
#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <optional>

// Sets the binary interface between the program and the device library: numbered constants,
// fixed-size records, callback types and C entry points. A program starts with Init, which takes
// the one message callback; later calls name devices by id and panes by window number, fill
// records owned by the caller, or have their answers delivered through the callback as a message
// class, an event and loose values. The meaning of an event number depends on its class, and the
// size of a configuration buffer on its type. The record families included at the end build on the
// types declared here, so they have to stay below them.
class QPainter;

// The calling convention is the platform's own on x86_64; the macro stays so
// that declarations read the same as the callbacks that implement them.
#define KESTRIN_CALL

#if defined(KESTRINCLIENT_BUILD)
// Keeps the functions visible when the library is built with symbols hidden by default. Only the
// library's own build defines KESTRINCLIENT_BUILD; for a user of the header the macro is empty.
#define KESTRIN_EXPORT __attribute__((visibility("default")))
#else
#define KESTRIN_EXPORT
#endif
// C linkage leaves the function names unmangled, so a name alone identifies a function in the
// binary. It also rules out overloads, which is why a second form of a call needs a name of its
// own, such as GetDeviceConfig_V2. Changing a parameter list does not change the symbol: a caller
// built against the old list still links and then passes the wrong arguments.
#define KESTRIN_API extern "C" KESTRIN_EXPORT

// ---------------------------------------------------------------------------
// Enumerations (the values are part of the contract)
// ---------------------------------------------------------------------------

enum KestrinClientType {
    KestrinClientType_Client = 0,
    KestrinClientType_RecordPlan = 1,
    KestrinClientType_Decoder = 2,
};

// Value 0 is a real kind of device, not "unknown". The two device records start differently:
// Kestrin_DeviceInfo begins as DeviceType_IPC (2), while Kestrin_LanDeviceInfo begins as 0, which
// reads as DeviceType_DVR until it is filled in.
enum tagKestrin_DeviceType {
    DeviceType_DVR = 0,
    DeviceType_NVS = 1,
    DeviceType_IPC = 2,
    DeviceType_HVR = 3,
    DeviceType_IVR = 4,
    DeviceType_MVR = 5,
};

// As with the device types, 0 names a real vendor, so a record whose vendorType was left at its
// default cannot be told from one that was set to that vendor on purpose.
enum tagKestrin_DeviceVendor {
    DeviceVendor_Qelt = 0,
    DeviceVendor_Onvif = 1,
    DeviceVendor_HK = 2,
    DeviceVendor_DH = 3,
    DeviceVendor_HH = 4,
    DeviceVendor_JC = 5,
    DeviceVendor_iCatch = 6,
    DeviceVendor_YuShi = 7,
    DeviceVendor_Havrin = 8,
    DeviceVendor_Havrin_Druvex = 9,
    DeviceVendor_Havrin_Ostrel = 10,
};

enum _Kestrin_DeviceLoginType_ {
    // The one negative value, outside the run 0 to 6 of definite ways to log in. A new
    // Kestrin_DeviceInfo has loginType 0, which is DeviceLoginType_Addr, so automatic choice has
    // to be asked for.
    DeviceLoginType_Auto = -1,
    DeviceLoginType_Addr = 0,
    DeviceLoginType_ArspSN = 1,
    DeviceLoginType_CloudSN = 2,
    DeviceLoginType_MAC = 3,
    DeviceLoginType_UUID = 4,
    DeviceLoginType_IPV6 = 5,
    DeviceLoginType_Domain = 6,
};

enum tagKestrin_StreamType {
    StreamType_Main = 0,
    StreamType_Extra = 1,
    // Shares its number range with the two streams, so a test for a real stream has to accept 0
    // and 1 only; "not negative" would let this value through as well.
    StreamType_Close = 2,
};

enum tagKestrin_LogType {
    LogTypeOperation = 0,
    LogTypeAlarm = 1,
};

enum tagKestrin_AlarmType {
    AlarmType_Loss = 0,
    AlarmType_Sensor = 1,
    AlarmType_Motion = 2,
    AlarmType_VideoAnalyse = 3,
    AlarmType_Blind = 4,
    AlarmType_DiskFull = 5,
    AlarmType_DiskError = 6,
    AlarmType_BlurCheckAlarm = 7,
    AlarmType_HumanDetect = 8,
    AlarmType_FaceDetectAlarm = 9,
    AlarmType_FaceRecognitionAlarm = 10,
    // Values 11 and 12 lie past the end of the per-type arrays, which stop at
    // AlarmType_FaceRecognitionAlarm (10).
    AlarmType_PicturePush = 11,
    AlarmType_UnKnown = 12,
};
// Counts the types 0 to 10 that have an AlarmUnit in AlarmSettings, not all the enumerators above.
// Check an alarm type against this number before using it as an index: 10 is the last valid one,
// and AlarmType_PicturePush (11) would read past _alarm.
constexpr int AlarmTypeNum = 11;

enum tagKestrin_FileSource {
    FileSource_Local = 0,
    FileSource_Device = 1,
};

enum tagKestrin_AccountType {
    Account_Local = 0,
    Account_Cloud = 1,
    Account_Platform = 2,
    Account_ARSP = 3,
};

enum tagKestrin_UserType {
    UserType_Admin = 0,
    UserType_Operator = 1,
};

// These are bit positions, not masks. GetUserPower(3) tests 1 << 3, which is 8, in the user's
// right word. A user who holds every right named here has the word 895: bits 0 to 6 give 127, bit
// 8 gives 256 and bit 9 gives 512.
enum tagKestrin_UserRight {
    UserRight_MonitorProj = 0,
    UserRight_Playback = 1,
    UserRight_PTZ = 2,
    UserRight_DeviceConfig = 3,
    UserRight_DeviceManger = 4,
    UserRight_ClientLog = 5,
    UserRight_AlarmConfig = 6,
    // Position 7 has no name, so a loop over the rights must not assume that the numbers follow
    // each other without a gap.
    UserRight_ClientConfig = 8,
    UserRight_Record = 9,
};

enum tagKestrin_SearchDeviceType {
    SearchDeviceType_IPV4 = 0,
    SearchDeviceType_IPV6 = 1,
};

enum tagKestrin_PictureFormat {
    PictureFormat_BMP = 0,
    PictureFormat_JPG = 1,
};

enum tagKestrin_UpgradeType {
    UpgradeType_LocalUpgrade = 0,
    UpgradeType_OnlineUpgrade = 1,
    UpgradeType_BatchUpgrade = 2,
};

enum tagKestrin_PTZControlType {
    // The commands run from 0 to 35 without a gap. A new one has to go after 35, because inserting
    // it in between would renumber the commands that already built callers send.
    PTZControlType_Up = 0,
    PTZControlType_Down = 1,
    PTZControlType_Left = 2,
    PTZControlType_Right = 3,
    PTZControlType_LeftTop = 4,
    PTZControlType_LeftDown = 5,
    PTZControlType_RightTop = 6,
    PTZControlType_RightDown = 7,
    PTZControlType_Narrow = 8,
    PTZControlType_Zoom = 9,
    PTZControlType_FocusFar = 10,
    PTZControlType_Near = 11,
    PTZControlType_IRISOpen = 12,
    PTZControlType_IRISClose = 13,
    PTZControlType_Alarm = 14,
    PTZControlType_LampOn = 15,
    PTZControlType_LampOff = 16,
    PTZControlType_AddPoint = 17,
    PTZControlType_DelPoint = 18,
    PTZControlType_GotoPoint = 19,
    PTZControlType_SpanStart = 20,
    PTZControlType_SpanStop = 21,
    PTZControlType_ScanSetLeftBorder = 22,
    PTZControlType_ScanSetRightBorder = 23,
    PTZControlType_ScanStart = 24,
    PTZControlType_ScanStop = 25,
    PTZControlType_AddPointToLoop = 26,
    PTZControlType_DelPointFromLoop = 27,
    PTZControlType_LoopStart = 28,
    PTZControlType_LoopStop = 29,
    PTZControlType_DelLoop = 30,
    PTZControlType_FastGoto = 31,
    PTZControlType_ExtraSwitch = 32,
    PTZControlType_Menu = 33,
    PTZControlType_Reverse = 34,
    PTZControlType_Reset = 35,
};

// Message classes of the message callback and their sub-events.
enum tagKestrin_MsgType {
    // The class comes first in the message callback and decides which event enumeration the second
    // argument belongs to. Event 0, for instance, is DeviceControlEvent_AddDevice under class 1
    // but VideoWindowControlEvent_ShowVideo under class 3, so a handler must branch on the class
    // before it looks at the event.
    Msg_SearchDevice = 0,
    Msg_DeviceControl = 1,
    Msg_ChannelControl = 2,
    Msg_VideoWindowControl = 3,
    Msg_DeviceRemoteConfig = 4,
    Msg_UserConfig = 5,
    Msg_QueryRecords = 6,
    Msg_AppError = 7,
    Msg_Alarm = 8,
};

enum tagKestrin_DeviceControlEvent {
    DeviceControlEvent_AddDevice = 0,
    DeviceControlEvent_ModifyDevice = 1,
    DeviceControlEvent_RemoveDevice = 2,
    DeviceControlEvent_Connect = 3,
    DeviceControlEvent_Disconnent = 4,
    DeviceControlEvent_StartTalk = 5,
    DeviceControlEvent_StopTalk = 6,
    DeviceControlEvent_Reboot = 7,
    DeviceControlEvent_Upgrade = 8,
    DeviceControlEvent_SynSystemTime = 9,
    // A device log page: each entry with the page's count in p3 and the
    // entry at d1; an empty page once with p3 0; a search the device refused
    // once with its result (below 0) in p3 and no entry.  A page answered
    // ends with QueryDeviceLog_GetBtnState (p2 previous, p3 next).
    DeviceControlEvent_QueryDeviceLog = 10,
    DeviceControlEvent_QueryDeviceLog_GetBtnState = 11,
    // Answers to a device record search come through this event, one message at a time. The report
    // code is 1 for a found record and otherwise one of the Kestrin_RecordSearch codes further
    // down.
    DeviceControlEvent_QueryDeviceRecord = 12,
    DeviceControlEvent_GetStartRecordLogInfo = 13,
    DeviceControlEvent_GetStopRecordLogInfo = 14,
    DeviceControlEvent_GetAutoGetAddressInfo = 15,
    DeviceControlEvent_UpdateModifyDeviceIPResult = 16,
    DeviceControlEvent_ClearLog = 17,
};

enum tagKestrin_ChannelControlEvent {
    ChannelControlEvent_Connect = 0,
    ChannelControlEvent_DisConnect = 1,
    ChannelControlEvent_PtzControl = 2,
    ChannelControlEvent_DisConnectByDevice = 3,
    ChannelControlEvent_DevSubDisconnect = 4,
};

enum tagKestrin_VideoWindowControlEvent {
    VideoWindowControlEvent_ShowVideo = 0,
    VideoWindowControlEvent_CloseVideo = 1,
    VideoWindowControlEvent_Caputure = 2,
    VideoWindowControlEvent_RecordStart = 3,
    VideoWindowControlEvent_RecordStop = 4,
    VideoWindowControlEvent_OpenSound = 5,
    VideoWindowControlEvent_CloseSound = 6,
    VideoWindowControlEvent_VideoChangeSize = 7,
    VideoWindowControlEvent_OpenPlayBackVideo = 8,
    VideoWindowControlEvent_ClosePlayBackVideo = 9,
    VideoWindowControlEvent_GetDownloadFilePos = 10,
    VideoWindowControlEvent_DownloadByTimePos = 11,
    // This event and VideoWindowControlEvent_DownloadByTimeState (13) carry a download's end
    // state: Kestrin_DownloadBusy, Kestrin_DownloadEnded or the result code of a failed download.
    // The numbers in between and around them belong to other reports, so test for the event
    // exactly.
    VideoWindowControlEvent_UpdateDownloadState = 12,
    VideoWindowControlEvent_DownloadByTimeState = 13,
    VideoWindowControlEvent_PlaybackPaused = 14,
    VideoWindowControlEvent_ChangeBtnState = 15,
    VideoWindowControlEvent_SetChanegdPlayBackSpeed = 16,
    VideoWindowControlEvent_ChangeSplit = 17,
    VideoWindowControlEvent_GetPtzControlResult = 18,
    VideoWindowControlEvent_GetSoundState = 19,
    VideoWindowControlEvent_GetVideoColor = 20,
    VideoWindowControlEvent_GetLoginLogInfo = 21,
    VideoWindowControlEvent_GetRemoveViewLogInfo = 22,
    VideoWindowControlEvent_ShowVideoPicture = 23,
    VideoWindowControlEvent_ShowPlateVideoPicture = 24,
    VideoWindowControlEvent_DetectArea = 25,
    VideoWindowControlEvent_ConverFinish = 26,
    VideoWindowControlEvent_ChangedPlayProportion = 27,
};
// A playback's play/stop report (event 15: p3 0 playing, else stopped)
// carries in d1 the result it came with: 1 for a start or stop asked for, a
// failure code for a playback the device refused or the library ended (its
// device's connection went).

enum tagKestrin_DeviceRemoteConfigEvent {
    DeviceRemoteConfig_GetConfig = 0,
    DeviceRemoteConfig_SetConfig = 1,
    DeviceRemoteConfig_GetQualifiedRate = 2,
    DeviceRemoteConfig_GetConfigEncodeBitRateValue = 3,
    DeviceRemoteConfig_GetChannelNameByDevice = 4,
    DeviceRemoteConfig_GetDecoderStatusByDevice = 5,
    DeviceRemoteConfig_GetFishEyeEnableByDevice = 6,
    DeviceRemoteConfig_GetOemDeviceStatusInfo = 7,
    DeviceRemoteConfig_GetConfigByFunction = 8,
    DeviceRemoteConfig_SetConfigByFunction = 9,
    DeviceRemoteConfig_Upgrade = 10,
};

// Configuration types of Get/SetDeviceConfig.  Each type fixes the size of
// its record; the library refuses a buffer of any other size.
enum tagKestrin_DeviceConfigType {
    // The record for this type is tagKestrin_SystemFunction, so the buffer has to be 229 bytes,
    // the size asserted for that record.
    DeviceConfig_SystemFunction = 0,
    DeviceConfig_SystemVersion = 1,
    DeviceConfig_NetTCPIP = 2,
    DeviceConfig_NetDAS = 3,
    DeviceConfig_NetCloud = 4,
    DeviceConfig_NetEmail = 5,
    DeviceConfig_NetEmailTest = 6,
    DeviceConfig_NetFTP = 7,
    DeviceConfig_NetDDNS = 8,
    DeviceConfig_NetDDNS_ADDR_INFO = 9,
    DeviceConfig_NetDDNS_APPLY = 10,
    DeviceConfig_NetPPOE = 11,
    DeviceConfig_NetRTSP = 12,
    DeviceConfig_NetIPFiliter = 13,
    DeviceConfig_NetDHCP = 14,
    DeviceConfig_NetMutliCast = 15,
    DeviceConfig_NetNTP = 16,
    DeviceConfig_NetARSP = 17,
    DeviceConfig_Net3G = 18,
    DeviceConfig_NetMobile = 19,
    DeviceConfig_NetUPNP = 20,
    DeviceConfig_NetWIFI = 21,
    DeviceConfig_NetWIFI_SearchWifi = 22,
    DeviceConfig_NetAlarmCenter = 23,
    DeviceConfig_NetPMS = 24,
    DeviceConfig_NetPMSNum = 25,
    DeviceConfig_NetPhone = 26,
    DeviceConfig_NetPhoneMultiMediaMsg = 27,
    DeviceConfig_NetQeltHeartBeat = 28,
    DeviceConfig_NetGodEye = 29,
    DeviceConfig_NetKeyBoard = 30,
    DeviceConfig_NetLocalSDKPlatForm = 31,
    DeviceConfig_NetSPVMN = 32,
    DeviceConfig_NetVPN = 33,
    DeviceConfig_NetIPV6 = 34,
    DeviceConfig_NetTUTKUUID = 35,
    // The prefix is spelt differently from the other types. Code that refers to it has to use the
    // name as it stands, and a search for the usual prefix does not find it.
    DeciceConfig_StorageInfo = 36,
    DeviceConfig_RecordConfig = 37,
    DeviceConfig_SnapConfig = 38,
    DeviceConfig_System = 39,
    DeviceConfig_ResumeDefault = 40,
    DeviceConfig_EncodeConfig = 41,
    DeviceConfig_OutputModeConfig = 42,
    DeviceConfig_EncodeConfigSnapshot = 43,
    DeviceConfig_PTZConfig = 44,
    DeviceConfig_CameraParamConfig = 45,
    DeviceConfig_ExceptionHandling = 46,
    DeviceConfig_AlarmMotionDetect = 47,
    DeviceConfig_AlarmBlindDetect = 48,
    DeviceConfig_AlarmVideoLossDetect = 49,
    DeviceConfig_AlarmInput = 50,
    DeviceConfig_AlarmOutput = 51,
    DeviceConfig_EncodeConfigBitRateVlaue = 52,
    DeviceConfig_EncodeConfigFrameChange = 53,
    DeviceConfig_UserManager = 54,
    DeviceConfig_UserManagerAddUser = 55,
    DeviceConfig_UserManagerAddGroup = 56,
    DeviceConfig_UserManagerModifyUser = 57,
    DeviceConfig_UserManagerModifyGroup = 58,
    DeviceConfig_UserManagerModifyPassword = 59,
    DeviceConfig_UserManagerDeleteUser = 60,
    DeviceConfig_UserManagerDeleteGroup = 61,
    DeviceConfig_UserManagerRefrush = 62,
    DeviceConfig_DigitalChannel = 63,
    DeviceConfig_DigRemoteChannel = 64,
    DeviceConfig_DigitalChannel_SearchDevice = 65,
    DeviceConfig_DigitalChannel_SetIP = 66,
    DeviceConfig_UartConfig = 67,
    DeviceConfig_OtherToolFunction = 68,
    DeviceConfig_ImportAndExportDeviceConfig = 69,
    DeviceConfig_DigitalChannelStatus = 70,
    DeviceConfig_DigitalChannelMode = 71,
    DeviceConfig_LicensePlateRecognition = 72,
    DeviceConfig_BlurCheckAlarm = 73,
    DeviceConfig_FaceDetectAlarm = 74,
    DeviceConfig_UserManagerSafeQuestion = 75,
    DeviceConfig_AlarmVideoIntelligentAnalyse = 76,
    // From here on the numbers jump: 76 is followed by 93, then 164. The enumeration can therefore
    // neither size an array nor be walked by counting up; a table keyed by type needs a lookup or
    // a switch.
    DeviceConfig_CHANNELTILE_DOT = 93,
    DeviceConfig_BROWSER_LANGUAGE = 164,
    DeviceConfig_TRANS_COMM_DATA = 188,
    DeviceConfig_SNAP_SCHEDULE = 252,
    DeviceConfig_PWD_SAFETY = 256,
    DeviceConfig_QUESTION_DELIVERY = 257,
    DeviceConfig_HUMAN_DETECTION = 302,
    DeviceConfig_DVR_HUMAN_DETECTION = 303,
    DeviceConfig_EBM_BALLAST = 308,
    DeviceConfig_DURE_ZIV_ADIR = 309,
    // Has the same number as DeviceConfig_DURE_ZIV_ADIR. The two are one value to the compiler, so
    // a switch that lists both as cases does not build, and a handler for one name also receives
    // the other.
    DeviceConfig_EBM_STATUS = 309, // the lighting controller's status record
    DeviceConfig_ENCODE_SmartH264V2 = 325,
    DeviceConfig_ABILITY_ENCODE_264 = 326,
    DeviceConfig_ENCODE_H264ABILITY = 327,
    DeviceConfig_LOG_STORAGE = 340,
    DeviceConfig_MULTICHANNEL_ENCODE = 341,
    DeviceConfig_ABILITY_MULTICHANNEL_ENCODE = 342,
    DeviceConfig_ALARMOUT_INFO = 343,
    DeviceConfig_FACE_DETECTION = 344,
    DeviceConfig_PARKING_LOT_DETECT = 345,
    DeviceConfig_SET_FILEDATA = 346,
    DeviceConfig_NetFTP_TEST = 347,
    DeviceConfig_BUGINFO = 348,
    DeviceConfig_BUGINFOSAVE = 349,
    DeviceConfig_IPC_LOG_EXPORT = 350,
    DeviceConfig_GET_RESTORE_PWD_INFO = 351,
    DeviceConfig_SET_RESTORE_PWD_INFO = 352,
    DeviceConfig_ExportDeviceConfig = 353,
    DeviceConfig_ImportDeviceConfig = 354,
    DeviceConfig_Region1 = 500,
    DeviceConfig_Region2 = 501,
    DeviceConfig_Region3 = 502,
    DeviceConfig_Region4 = 503,
    // The four volumes follow the four regions directly, so a volume's number is that of the
    // region with the same index plus 4: region 2 is 501 and volume 2 is 505.
    DeviceConfig_Volume1 = 504,
    DeviceConfig_Volume2 = 505,
    DeviceConfig_Volume3 = 506,
    DeviceConfig_Volume4 = 507,
};

// Function types of Get/SetDeviceConfigByFunction.
enum tagKestrin_DeviceConfigByFunctionType {
    DeviceConfigByFunction_LPRLightControl = 0,
    DeviceConfigByFunction_LPRLedSetConfig = 3,
    DeviceConfigByFunction_LPRRecognizeMode = 4,
    DeviceConfigByFunction_LPRBlackWhiteListMode = 5,
    DeviceConfigByFunction_LPRAutoControlGateConfig = 6,
    DeviceConfigByFunction_LPRBlackWhiteImportExportConfig = 7,
    DeviceConfigByFunction_LPRLedShowConfig = 8,
    DeviceConfigByFunction_LPREntryExitSetConfig = 10,
    DeviceConfigByFunction_LPROpenGateConfig = 11,
    DeviceConfigByFunction_LPRAreaSetConfig = 12,
    // Decoder screen split: a 16-byte record {channel or 0, window count}.
    DeviceConfigByFunction_ScreenDiv = 13,
};

// Results of a firmware upgrade (the result word of an upgrade report).
enum tagKestrin_UpgradeResultType {
    UpgradeResult_Success = 1,
    // Zero is a failure here, in line with the general result rule: only values above 0 are
    // success. A check for "not negative" would take an unknown result for a finished upgrade.
    UpgradeResult_Unknown = 0,
    UpgradeResult_NotConnected = -1,
    UpgradeResult_NotExisting = -2,
    UpgradeResult_OpenFileError = -10008,
    UpgradeResult_NoEnoughMemory = -11804,
    UpgradeResult_InvalidFormat = -11805,
    UpgradeResult_UpdatePartFail = -11806,
    UpgradeResult_InvalidHardware = -11807,
    UpgradeResult_InvalidVendor = -11808,
    UpgradeResult_InvalidCompatible = -11809,
    UpgradeResult_InvalidVersion = -11810,
    UpgradeResult_InvalidWifiDrive = -11811,
};

// States of an upgrade report.
enum tagKestrin_UpgradeState {
    UpgradeState_Failed = 0,
    UpgradeState_Succeeded = 1,
    // The two final states hold 0 and 1, so the steps of a running upgrade begin at 2. A state
    // above 1 means the upgrade is still under way, and the numeric order of the whole enumeration
    // is not the order in which states are reached.
    UpgradeState_Started = 2,
    UpgradeState_Downloading = 3,
    UpgradeState_SendingData = 4,
    UpgradeState_Upgrading = 5,
};

// Play states of GetPlaybackStatus and play types it reports.
enum tagKestrin_PlayState {
    PlayState_None = 0,
    PlayState_Playing = 1,
    PlayState_Paused = 2,
    // Differs from PlayState_None (0), so a test for "nothing is playing" has to look at both
    // values.
    PlayState_Stopped = 3,
    PlayState_SingleFrame = 4,
};
enum tagKestrin_PlayType {
    // Play types start at 1, so 0 does not name a type. The numbers overlap those of the play
    // states above: 2 is a device playback as a type but a paused one as a state.
    PlayType_Live = 1,
    PlayType_DevicePlayback = 2,
    PlayType_FilePlayback = 3,
};

// Download end states (class 3 events 12 and 13); other values are the
// result code of a download that failed.
constexpr int Kestrin_DownloadBusy = -1;
// The same number as Kestrin_RecordSearchEnd, just as Kestrin_DownloadBusy equals
// Kestrin_RecordSearchNone, and both also occur as upgrade results. These codes only make sense
// together with the message class and event they came with.
constexpr int Kestrin_DownloadEnded = -2;

// Record search report codes (class 1 event 12) besides a found record (1).
constexpr int Kestrin_RecordSearchNone = -1;
// Both search codes are negative while a found record is reported as 1, so the sign alone tells a
// record from the end of a search. Only a positive report comes with a record to read.
constexpr int Kestrin_RecordSearchEnd = -2;
// A device id that tells the library that a new batch of channel queries begins.
constexpr int Kestrin_RecordSearchBatchMark = -101;

// Pages of a device log query.
enum tagKestrin_SearchLogType {
    // The query call takes no page number, so Previous and Next are relative to the page asked for
    // before. With 64 entries a page, a period with 150 entries takes three pages of 64, 64 and
    // 22, reached by one Search and two Next.
    SearchLogType_Search = 0,
    SearchLogType_Previous = 1,
    SearchLogType_Next = 2,
};
// Entries per page of a device log query.
constexpr int Kestrin_DeviceLogPageSize = 64;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

struct tagKestrin_HardDiskInfo {
    bool bIsCurrent;
    // Fills bytes 1 to 3 so that uiTotalSpace starts on a 4-byte boundary at offset 4. Naming the
    // gap makes it part of the record instead of leaving it to the compiler, and keeps the size at
    // 1 + 3 + 4 + 4 = 12.
    char reserved[3];
    uint32_t uiTotalSpace;
    uint32_t uiRemainSpace;
};
static_assert(sizeof(tagKestrin_HardDiskInfo) == 12);

// The status summary the library keeps per device.
struct tagKestrin_OemGetInfo {
    int32_t iConnectNum;
    int32_t iDisk;
    // There are eight slots whatever iDisk holds, so a loop that runs up to iDisk has to stop at 8
    // as well.
    tagKestrin_HardDiskInfo cHardDisk[8];
    char cRecordState[64];
    char cVersion[64];
};
static_assert(sizeof(tagKestrin_OemGetInfo) == 232);
static_assert(offsetof(tagKestrin_OemGetInfo, cHardDisk) == 8);
// Follows from the parts before it: two 4-byte counts and eight disk entries of 12 bytes give 8 +
// 96 = 104. Any change to tagKestrin_HardDiskInfo shows up here too.
static_assert(offsetof(tagKestrin_OemGetInfo, cRecordState) == 104);
static_assert(offsetof(tagKestrin_OemGetInfo, cVersion) == 168);

// Copies the status summary a device record's handle refers to, taken whole
// under the library's lock (its threads rewrite it); 1 when there is one, 0
// (and *pOut untouched) when there is none (handle 0).
KESTRIN_API int KESTRIN_CALL Kestrin_CopyDevStatusInfo(uint32_t handle, tagKestrin_OemGetInfo *pOut);

// One device as the library hands it out and takes it back. All texts are held inside the record,
// so copying the struct copies them. The status summary is the exception: the record has only a
// handle to it, and a copy of the record refers to the same summary as the original.
struct Kestrin_DeviceInfo {
    int32_t ID;
    int32_t lGroupID;
    char name[64];
    char IP[64];
    char username[64];
    char password[64];
    char mac[32];
    char cloudSn[64];
    int32_t cloudType;
    int32_t port;
    int32_t analogChanNum;
    int32_t digtalChanNum;
    int32_t alarmInputNum;
    int32_t alarmChannelNum;
    int32_t errorno;
    int32_t loginType;
    int32_t loginHandle;
    int32_t devcType;
    int32_t vendorType;
    int32_t linkMode;
    int32_t accountType;
    int32_t loginHandleForDecode;
    int32_t loginHandleForMap;
    int32_t loginHandleForUpgrade;
    // A 32-bit handle in place of a pointer so the record keeps its size on
    // 64-bit builds; devStatusInfo() copies what it refers to.
    uint32_t pDevStatusInfo;
    char sHardWare[64];
    int32_t atomicInt;
    bool bRemove;
    // Bring the size from 497 to 500, a multiple of 4, so that the records of an array follow each
    // other without a hidden gap. GetLocalDeviceList fills such an array.
    char reserved[3];

    // Having a constructor means that a declared or new record starts with the defaults given
    // below, not with random or zero bytes. The record must gain no virtual function and no
    // private field: offsetof relies on a standard layout.
    Kestrin_DeviceInfo();
    // Channels 0 .. channelCount() - 1: the two counts as the device gives
    // them, a negative one read as none and each taken to at most 65535, so
    // the sum never overflows.
    int channelCount() const
    {
        // Cuts a single count to the range 0 to 65535: -1 becomes 0, 16 stays 16 and 70000 becomes
        // 65535. It treats the value as unchecked input from a device, which matters because
        // callers use the sum as a loop bound.
        const auto bounded = [](int32_t n) { return n < 0 ? 0 : (n > 0xFFFF ? 0xFFFF : int(n)); };
        // With 4 analog and 16 digital channels the sum is 20; with -1 and 8 it is 8. The largest
        // result is 65535 + 65535 = 131070, well inside an int.
        return bounded(analogChanNum) + bounded(digtalChanNum);
    }
    // A copy of the status summary, or none.
    std::optional<tagKestrin_OemGetInfo> devStatusInfo() const
    {
        // Left without values on purpose of speed or not, it must be read only after the call
        // below answers 1, since a 0 answer leaves it as it is.
        tagKestrin_OemGetInfo copy;
        // Each call takes the library's lock and copies 232 bytes. Keep the result when several
        // fields are needed: two calls may return summaries from different moments, so fields
        // taken from both need not belong together. A handle of 0 ends in nullopt.
        if (Kestrin_CopyDevStatusInfo(pDevStatusInfo, &copy) != 1)
            return std::nullopt;
        return copy;
    }
};
// The sum of the parts: two ids (8), four texts of 64 (256), mac (32) and cloudSn (64) reach 360;
// sixteen 4-byte numbers reach 424; then the handle (4), sHardWare (64), atomicInt (4) and the
// last flag with its three filler bytes (4) make 500.
static_assert(sizeof(Kestrin_DeviceInfo) == 500);
static_assert(offsetof(Kestrin_DeviceInfo, name) == 8);
static_assert(offsetof(Kestrin_DeviceInfo, IP) == 72);
static_assert(offsetof(Kestrin_DeviceInfo, username) == 136);
static_assert(offsetof(Kestrin_DeviceInfo, password) == 200);
static_assert(offsetof(Kestrin_DeviceInfo, mac) == 264);
static_assert(offsetof(Kestrin_DeviceInfo, cloudSn) == 296);
static_assert(offsetof(Kestrin_DeviceInfo, cloudType) == 360);
static_assert(offsetof(Kestrin_DeviceInfo, port) == 364);
static_assert(offsetof(Kestrin_DeviceInfo, errorno) == 384);
static_assert(offsetof(Kestrin_DeviceInfo, loginHandle) == 392);
static_assert(offsetof(Kestrin_DeviceInfo, devcType) == 396);
static_assert(offsetof(Kestrin_DeviceInfo, accountType) == 408);
static_assert(offsetof(Kestrin_DeviceInfo, loginHandleForUpgrade) == 420);
// Shows why a handle stands here. A 64-bit pointer at 424 would take 8 bytes, move sHardWare from
// 428 to 432 and enlarge the record from 500 to 504 bytes.
static_assert(offsetof(Kestrin_DeviceInfo, pDevStatusInfo) == 424);
static_assert(offsetof(Kestrin_DeviceInfo, sHardWare) == 428);
static_assert(offsetof(Kestrin_DeviceInfo, atomicInt) == 492);
static_assert(offsetof(Kestrin_DeviceInfo, bRemove) == 496);

// Four fields do not start at zero: username, port, devcType and atomicInt. Clearing a record with
// memset after construction loses these defaults, so make a fresh Kestrin_DeviceInfo instead. The
// username is given letter by letter; the remaining bytes of the array become zero, which also
// ends the text. Keep the initialisers in the order of the fields, because that is the order in
// which they run.
inline Kestrin_DeviceInfo::Kestrin_DeviceInfo()
    : ID(0), lGroupID(0), name{}, IP{}, username{'a', 'd', 'm', 'i', 'n'}, password{}, mac{}, cloudSn{},
      cloudType(0), port(34567), analogChanNum(0), digtalChanNum(0), alarmInputNum(0), alarmChannelNum(0),
      errorno(0), loginType(0), loginHandle(0), devcType(DeviceType_IPC), vendorType(0), linkMode(0),
      accountType(0), loginHandleForDecode(0), loginHandleForMap(0), loginHandleForUpgrade(0),
      pDevStatusInfo(0), sHardWare{}, atomicInt(1), bRemove(false), reserved{}
{
}

// One device as a network search finds it, before it has an id of its own in the program; there is
// no ID or group field here. cloudSn and mac have the same sizes as in Kestrin_DeviceInfo, but the
// address fields are shorter, so copy text from one record to the other field by field, bounded by
// the target.
struct Kestrin_LanDeviceInfo {
    char name[64];
    char IP[16];
    char submask[16];
    char gateway[16];
    char cloudSn[64];
    char mac[32];
    int32_t TCPPort;
    int32_t UDPPort;
    int32_t HttpPort;
    int32_t SSLPort;
    int32_t MaxConn;
    int32_t MonMode;
    int32_t MaxBps;
    int32_t TransferPlan;
    bool bUseHSDownLoad;
    // Move vendorType from 241 to 244, where a 4-byte number may start.
    char reserved[3];
    int32_t vendorType;
    int32_t devcType;
    int32_t ChannelNum;
    // In spite of the leading p, this field and the two after it are character arrays inside the
    // record, not pointers. Copying the record copies their text, and they need no release.
    char pLocalLinkAddr[32];
    char pAddr[64];
    char pGateway[64];
    char Resume[8];

    Kestrin_LanDeviceInfo();
};
// The texts up to mac take 208 bytes and the eight numbers after them end at 240. The flag with
// its filler reaches 244, three more numbers reach 256, and the last four texts add 32 + 64 + 64 +
// 8 = 168 to give 424.
static_assert(sizeof(Kestrin_LanDeviceInfo) == 424);
static_assert(offsetof(Kestrin_LanDeviceInfo, IP) == 64);
static_assert(offsetof(Kestrin_LanDeviceInfo, cloudSn) == 112);
static_assert(offsetof(Kestrin_LanDeviceInfo, mac) == 176);
static_assert(offsetof(Kestrin_LanDeviceInfo, TCPPort) == 208);
static_assert(offsetof(Kestrin_LanDeviceInfo, bUseHSDownLoad) == 240);
static_assert(offsetof(Kestrin_LanDeviceInfo, vendorType) == 244);
static_assert(offsetof(Kestrin_LanDeviceInfo, ChannelNum) == 252);
static_assert(offsetof(Kestrin_LanDeviceInfo, pLocalLinkAddr) == 256);
static_assert(offsetof(Kestrin_LanDeviceInfo, pAddr) == 288);
static_assert(offsetof(Kestrin_LanDeviceInfo, pGateway) == 352);
static_assert(offsetof(Kestrin_LanDeviceInfo, Resume) == 416);

// TCPPort is the only field that does not start at zero; it has the same default as the port of
// Kestrin_DeviceInfo, and the two have to be changed together if they are to agree. devcType
// starts at 0 here, unlike in that record.
inline Kestrin_LanDeviceInfo::Kestrin_LanDeviceInfo()
    : name{}, IP{}, submask{}, gateway{}, cloudSn{}, mac{}, TCPPort(34567), UDPPort(0), HttpPort(0),
      SSLPort(0), MaxConn(0), MonMode(0), MaxBps(0), TransferPlan(0), bUseHSDownLoad(false), reserved{},
      vendorType(0), devcType(0), ChannelNum(0), pLocalLinkAddr{}, pAddr{}, pGateway{}, Resume{}
{
}

// The array of 64 characters needs no alignment, so the record is 4 + 64 = 68 bytes without
// filler, and GetGroupList can lay the records of its array end to end.
struct Kestrin_DeviceGroupInfo {
    int32_t ID;
    char name[64];
};
static_assert(sizeof(Kestrin_DeviceGroupInfo) == 68);

// Has the same layout as Kestrin_DeviceGroupInfo but is a type of its own, so the compiler refuses
// a tour group where a device group is expected.
struct Kestrin_TourGroupInfo {
    int32_t ID;
    char name[64];
};
static_assert(sizeof(Kestrin_TourGroupInfo) == 68);

// Looks like the C struct tm but runs from the year down, where tm begins with the seconds, and
// has no day of the year. Convert it field by field; a block copy between the two would mix up the
// values.
struct tagKestrin_Time {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t wday;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t isdst;
};
static_assert(sizeof(tagKestrin_Time) == 32);

// A log entry with its texts and time inside it, so it stays whole when it is passed by value to
// WriteLocalLogInfo. The log export callback gets a pointer to such a record instead.
struct tagKestrin_LogInfo {
    int32_t type;
    int32_t subType;
    tagKestrin_Time time;
    int32_t lDevID;
    int32_t nChannel;
    char UserName[64];
    int32_t nNo;
    char DescrInfo[256];
    int32_t DescrType;
};
using Kestrin_LogInfo = tagKestrin_LogInfo;
// Made up of numbers and characters only, so it needs no filler: 8 bytes of types, 32 of time, 8
// for device and channel, 64 for the user, 4 for nNo, 256 of text and 4 for DescrType make 376.
static_assert(sizeof(tagKestrin_LogInfo) == 376);
static_assert(offsetof(tagKestrin_LogInfo, time) == 8);
static_assert(offsetof(tagKestrin_LogInfo, lDevID) == 40);
static_assert(offsetof(tagKestrin_LogInfo, UserName) == 48);
static_assert(offsetof(tagKestrin_LogInfo, nNo) == 112);
static_assert(offsetof(tagKestrin_LogInfo, DescrInfo) == 116);
static_assert(offsetof(tagKestrin_LogInfo, DescrType) == 372);

struct tagKestrin_RecordInfo {
    int32_t lDevID;
    int32_t nChannelNo;
    int32_t nIndex;
    int32_t nSource;
    int32_t nDownloadType;
    int32_t nType;
    int32_t nStream;
    int32_t nFileSize;
    int32_t nProvider;
    // The length of 108 matters for more than the name. Nine 4-byte numbers end at 36, and 36 +
    // 108 = 144 is a multiple of 8, so stBeginTime follows without a hidden gap. With a length of
    // 104 the compiler would put 4 unnamed bytes in front of the times.
    char sFileName[108];
    int64_t stBeginTime;
    int64_t stEndTime;
};
using Kestrin_RecordInfo = tagKestrin_RecordInfo;
static_assert(sizeof(tagKestrin_RecordInfo) == 160);
static_assert(offsetof(tagKestrin_RecordInfo, sFileName) == 36);
static_assert(offsetof(tagKestrin_RecordInfo, stBeginTime) == 144);
static_assert(offsetof(tagKestrin_RecordInfo, stEndTime) == 152);

// A period of time on one channel, as PlaybackByTime and DownloadByTime take it, where
// tagKestrin_RecordInfo describes one recorded file. The fields are in a different order, so one
// cannot be cast to the other.
struct tagKestrin_TimeRecordInfo {
    int32_t lDevID;
    int32_t nChannelNo;
    int32_t nType;
    // Fill the gap after three 4-byte numbers, 12 to 16, so that the 8-byte times are aligned.
    char reserved[4];
    int64_t stBeginTime;
    int64_t stEndTime;
    char szFileName[108];
};
// The name ends at 32 + 108 = 140, and the compiler adds 4 unnamed bytes because the 8-byte times
// need a size divisible by 8. Those bytes have no set value, so compare two records by their
// fields and not with memcmp.
static_assert(sizeof(tagKestrin_TimeRecordInfo) == 144);
static_assert(offsetof(tagKestrin_TimeRecordInfo, stBeginTime) == 16);
static_assert(offsetof(tagKestrin_TimeRecordInfo, stEndTime) == 24);
static_assert(offsetof(tagKestrin_TimeRecordInfo, szFileName) == 32);

// One program user as the three user getters fill it. They write it only when there is a user to
// report; on any other answer the record keeps its earlier contents, so look at the result first.
struct Kestrin_UserInfo {
    int32_t id;
    char name[64];
    char password[64];
    // From GetLoginedUser this may be a value the library puts over the stored one; from
    // GetFirstUser and GetNextUser it is what the conversion of the stored user wrote.
    int32_t accountType;
    int32_t type;
    // One bit per tagKestrin_UserRight value. A user with playback (1) and PTZ (2) has 2 + 4 = 6.
    // Test a bit with 1 << right, not with the enumerator itself.
    int32_t right;
};
static_assert(sizeof(Kestrin_UserInfo) == 144);
static_assert(offsetof(Kestrin_UserInfo, password) == 68);
static_assert(offsetof(Kestrin_UserInfo, accountType) == 132);
static_assert(offsetof(Kestrin_UserInfo, type) == 136);
static_assert(offsetof(Kestrin_UserInfo, right) == 140);

struct tagKestrin_ColorInfo {
    int32_t nBrightness;
    int32_t nContrast;
    int32_t nSatuation;
    int32_t nHue;
};
static_assert(sizeof(tagKestrin_ColorInfo) == 16);

// A weekly recording rule for one channel: a span of the day, the weekdays it holds for, and a
// switch for the whole. Several short fields are packed together here, so a new field moves the
// ones after it unless it takes the place of reserved.
struct RecordPlanUnit {
    int32_t _nChannel;
    bool _bEnabled;
    char reserved;
    // A 16-bit number, although its name begins like a flag. Do not mix it up with _bDaysWeek, the
    // single byte at offset 16. The reserved byte before it puts it at offset 6, as an int16_t
    // needs an even address.
    int16_t _bDaysOfWeek;
    int32_t _nBeginTime;
    int32_t _nEndTime;
    bool _bDaysWeek;
    // The weekday flags run from Monday to Sunday in bytes 17 to 23. With Monday counted as 0, day
    // d is at byte 17 + d, so Sunday is day 6 at byte 23; a calendar that starts its week on
    // Sunday needs converting.
    bool _bMon;
    bool _bTue;
    bool _bWedn;
    bool _bThur;
    bool _bFri;
    bool _bSat;
    bool _bSun;

    // A new unit covers the whole day and every weekday but is not enabled, so switching on
    // _bEnabled is enough to record all the time. Counted in seconds, 86399 is 24 * 3600 - 1, the
    // last second of a day.
    RecordPlanUnit()
        : _nChannel(0), _bEnabled(false), reserved(0), _bDaysOfWeek(1), _nBeginTime(0), _nEndTime(86399),
          _bDaysWeek(true), _bMon(true), _bTue(true), _bWedn(true), _bThur(true), _bFri(true), _bSat(true),
          _bSun(true)
    {
    }
};
// Channel (4), switch and reserved (2), _bDaysOfWeek (2), the two times (8) and eight flags (8)
// make 24, so there is no filler at the end.
static_assert(sizeof(RecordPlanUnit) == 24);
static_assert(offsetof(RecordPlanUnit, _bEnabled) == 4);
static_assert(offsetof(RecordPlanUnit, _bDaysOfWeek) == 6);
static_assert(offsetof(RecordPlanUnit, _nBeginTime) == 8);
static_assert(offsetof(RecordPlanUnit, _nEndTime) == 12);
static_assert(offsetof(RecordPlanUnit, _bDaysWeek) == 16);
static_assert(offsetof(RecordPlanUnit, _bSun) == 23);

struct tagKestrin_ProjectVideoInfo {
    // The switch of one slot in the video lists below. Those lists have a fixed length of 64, so
    // an unused slot is still present in memory and has to be recognised by its content.
    bool bValid;
    char reserved[3];
    int32_t lDevID;
    int32_t nChannel;
    int32_t nStream;
};
static_assert(sizeof(tagKestrin_ProjectVideoInfo) == 16);

// A saved view with its video slots inside it, 1100 bytes in all. It has no constructor, so a
// local variable holds random bytes until it is filled; declare it with {} to start from zero.
struct tagKestrin_ViewProjectInfo {
    int32_t id;
    char name[64];
    int32_t nBaseIndex;
    int32_t nCount;
    // There are 64 slots whatever nCount says, so limit any count used for walking the list to 64.
    // A slot takes 16 bytes, and slot 3 begins at 76 + 3 * 16 = 124.
    tagKestrin_ProjectVideoInfo videoList[64];
};
static_assert(sizeof(tagKestrin_ViewProjectInfo) == 1100);
static_assert(offsetof(tagKestrin_ViewProjectInfo, nBaseIndex) == 68);
static_assert(offsetof(tagKestrin_ViewProjectInfo, videoList) == 76);

// One step of a tour. Its video list starts at 76, as in tagKestrin_ViewProjectInfo, but the
// fields before it differ (here the name is at 8, there at 4) and nWindowMode follows the list.
// The two records cannot stand in for each other.
struct tagKestrin_ProjectInfo {
    int32_t id;
    int32_t nGroupID;
    char name[64];
    int32_t nStayTime;
    tagKestrin_ProjectVideoInfo videoList[64];
    int32_t nWindowMode;
};
using Kestrin_ProjectInfo = tagKestrin_ProjectInfo;
// The list takes 64 * 16 = 1024 bytes from offset 76 and ends at 1100; nWindowMode brings the
// record to 1104.
static_assert(sizeof(tagKestrin_ProjectInfo) == 1104);
static_assert(offsetof(tagKestrin_ProjectInfo, name) == 8);
static_assert(offsetof(tagKestrin_ProjectInfo, nStayTime) == 72);
static_assert(offsetof(tagKestrin_ProjectInfo, videoList) == 76);
static_assert(offsetof(tagKestrin_ProjectInfo, nWindowMode) == 1100);

struct tagKestrin_CV_FaceRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    float score;
};
static_assert(sizeof(tagKestrin_CV_FaceRect) == 20);

struct tagKestrin_FaceAttr {
    int32_t glasses;
    int32_t male;
    int32_t smiling;
    int32_t hat;
    int32_t age;
    int32_t glasses_count;
    int32_t male_count;
};
static_assert(sizeof(tagKestrin_FaceAttr) == 28);

struct tagKestrin_FacePoint {
    float x;
    float y;
};

// The result for one face. At 4764 bytes it is better passed by pointer than copied, and 4096 of
// those bytes are the feature array alone.
struct tagKestrin_AIFaceInfo_CV_Face {
    tagKestrin_CV_FaceRect rect;
    int32_t points_count;
    int32_t yaw;
    int32_t pitch;
    int32_t roll;
    int32_t eye_dist;
    int32_t ID;
    tagKestrin_FaceAttr attr;
    tagKestrin_FacePoint points_array[6];
    // Stands after the six points of points_array as a second, separate array. Six points of 8
    // bytes lead from 72 to 120, and 68 more end at 120 + 544 = 664, where score begins.
    tagKestrin_FacePoint points_wholearray[68];
    // The score of the whole record, a field apart from rect.score inside the rectangle; reading
    // one for the other compiles without a warning.
    float score;
    float feature[1024];
};
using Kestrin_AIFaceInfo_CV_Face = tagKestrin_AIFaceInfo_CV_Face;
static_assert(sizeof(tagKestrin_AIFaceInfo_CV_Face) == 4764);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, points_count) == 20);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, yaw) == 24);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, ID) == 40);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, attr) == 44);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, points_array) == 72);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, points_wholearray) == 120);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, score) == 664);
static_assert(offsetof(tagKestrin_AIFaceInfo_CV_Face, feature) == 668);

// Channel names as GetChannelName delivers them: 64 names of 64 bytes.
constexpr int Kestrin_ChannelNameSize = 64;
// The names form one block of 64 * 64 = 4096 bytes, and name i begins at byte 64 * i, so name 3 is
// at 192. A name of 64 characters runs right up to the next one without a terminator, so read each
// with its size as the limit.
constexpr int Kestrin_MaxChannelNames = 64;

struct tagKestrin_AddrConfig {
    // Only this part has a constructor. In a plain local variable the user name, password, mac and
    // password type hold random bytes; declaring the record with {} clears those fields and still
    // gives lanDevInfo its defaults.
    Kestrin_LanDeviceInfo lanDevInfo;
    char UserName[64];
    char Password[64];
    char LocalMac[32];
    int32_t nPasswordType;
};
static_assert(sizeof(tagKestrin_AddrConfig) == 588);

// A QR Code symbol: the side in modules, then the module bits.
struct tagKestrin_DimenCode {
    int32_t size;
    // Large enough for any QR Code: the biggest symbol has 177 modules a side, and its 31329
    // modules packed eight to a byte take 3917 bytes. Only the part that belongs to size has a
    // meaning, so read size before the bits.
    unsigned char code[4944];
};
static_assert(sizeof(tagKestrin_DimenCode) == 4948);

// A buffer of the caller's named inside a record by a 32-bit handle (the
// record keeps its layout on 64-bit builds).  The library reads a request
// text from it, or writes an answer into it, through the handle until the
// caller releases it; an answer that comes after the release writes nothing.
// Kestrin_BindBuffer returns 0 for a null buffer or a size below 1.
KESTRIN_API uint32_t KESTRIN_CALL Kestrin_BindBuffer(char *pBuf, int nSize);
// Call it before the memory is freed or goes out of scope. Until then the handle still leads to
// that memory, and a late answer would be written into whatever has taken its place. The handle,
// not the pointer, names the binding.
KESTRIN_API int KESTRIN_CALL Kestrin_ReleaseBuffer(uint32_t handle);

struct tagKestrin_AppUpdateInfo {
    char APPVision[32];
    char APPDownloadPath[128];
    char APPUpdateTip[1024];
};
// Holds characters only, so its size is the plain sum 32 + 128 + 1024 and its alignment is 1.
static_assert(sizeof(tagKestrin_AppUpdateInfo) == 1184);

// Client-side alarm linkage of one alarm type on one channel.
struct AlarmUnit {
    // Equals the unit's index in AlarmSettings after that record's constructor has run. A unit
    // created alone starts with 0, which is AlarmType_Loss, and needs its type set.
    int32_t _type;
    bool _bEnabled;
    bool _bSound;
    bool _bMaxWnd;
    bool _bWndAlarmTip;
    bool _bCatchPicEnable;
    bool _bRecord;
    bool _bShowVideo;
    // Completes the seven flags to 8 bytes, so that _nShowTime begins at 4 + 8 = 12. An eighth
    // flag could take this byte without moving anything.
    char reserved;
    int32_t _nShowTime;
    int32_t _nRecordTime;
    int32_t _nCatchPicNum;
    int32_t _nIgnoredSecond;
    int32_t _nBeginTime;
    int32_t _nEndTime;
    int32_t _nLastTime;
    int32_t _nPTZType;
    int32_t _nPTZParam;
    char _soundFile[256];

    // A new unit is off as a whole, though its sound is on and its span covers the day from 0 to
    // 86399. Setting _bEnabled therefore gives an alarm with sound and no recording, picture or
    // video window until those are switched on too.
    AlarmUnit()
        : _type(0), _bEnabled(false), _bSound(true), _bMaxWnd(false), _bWndAlarmTip(false),
          _bCatchPicEnable(false), _bRecord(false), _bShowVideo(false), reserved(0), _nShowTime(20),
          _nRecordTime(20), _nCatchPicNum(0), _nIgnoredSecond(5), _nBeginTime(0), _nEndTime(86399),
          _nLastTime(0), _nPTZType(0), _nPTZParam(0), _soundFile{}
    {
    }
};
static_assert(sizeof(AlarmUnit) == 304);
static_assert(offsetof(AlarmUnit, _nShowTime) == 12);
static_assert(offsetof(AlarmUnit, _soundFile) == 48);

// The linkage of one channel for the alarm types 0 to 10, one unit for each. It is passed whole to
// the getter and the setter, so to change one type, read the record, alter that unit and write
// everything back.
struct AlarmSettings {
    int32_t _nDevID;
    int32_t _nChannel;
    AlarmUnit _alarm[AlarmTypeNum];

    AlarmSettings() : _nDevID(0), _nChannel(0)
    {
        // Gives every unit the type that matches its place, so _alarm[AlarmType_Motion] has _type
        // 2. Code that fills or sorts the array has to keep this match, or a lookup by index finds
        // another type's settings.
        for (int i = 0; i < AlarmTypeNum; ++i)
            _alarm[i]._type = i;
    }
};
// 8 bytes of ids and 11 units of 304 bytes make 3352. Raising AlarmTypeNum to 12 would give 3656
// and stop the build here, as the constant is part of the layout.
static_assert(sizeof(AlarmSettings) == 3352);
static_assert(offsetof(AlarmSettings, _alarm) == 8);

// One recording period, not a whole day, whatever its name suggests: the record below holds six of
// them with a count.
struct tagKestrin_RecordPlanTimeInfo_Day {
    int32_t nRecordType;
    int32_t nStartTime;
    int32_t nEndTime;
};
static_assert(sizeof(tagKestrin_RecordPlanTimeInfo_Day) == 12);

struct tagKestrin_RecordPlanTimeInfo {
    // Says how many of the six periods count; the array keeps its full length, so a value above 6
    // must not be used as a loop bound. The size stays 4 + 6 * 12 = 76 either way.
    int32_t nPeriodNum;
    tagKestrin_RecordPlanTimeInfo_Day stRecordPlanInfoDay[6];
};
static_assert(sizeof(tagKestrin_RecordPlanTimeInfo) == 76);

struct tagKestrin_RecordPlanTime {
    int32_t lDevID;
    int32_t nChannel;
    // Seven plans of 76 bytes, one after the other, take 532 bytes. With the two ids before them
    // the record is 540.
    tagKestrin_RecordPlanTimeInfo stRecordPanInfo[7];
};
static_assert(sizeof(tagKestrin_RecordPlanTime) == 540);

// A planned channel together with everything needed to reach its device: address, port, login and
// stream. The texts are the record's own copies, so editing the Kestrin_DeviceInfo they were taken
// from does not change them.
struct tagKestrin_RecordPlanDevice {
    int32_t lID;
    int32_t lDeviceID;
    char szDeviceName[64];
    char szIP[64];
    int32_t nPort;
    char szCloudSn[64];
    char szMac[32];
    char szUserName[64];
    // Has the same 64 bytes as the password in Kestrin_DeviceInfo, so a text that fits there also
    // fits here.
    char szPassWord[64];
    int32_t nChannel;
    char szChannelName[64];
    int32_t nStreamType;
    int32_t nDeviceType;
    int32_t nLoginType;
    int32_t nVendorType;
    int32_t nAlarmRecordLen;
    int32_t nRecordLen;
};
// The first two ids and two texts end at 136, the port and the next texts at 364, the channel with
// its name at 432, and six numbers close the record at 432 + 24 = 456.
static_assert(sizeof(tagKestrin_RecordPlanDevice) == 456);
static_assert(offsetof(tagKestrin_RecordPlanDevice, nPort) == 136);
static_assert(offsetof(tagKestrin_RecordPlanDevice, szMac) == 204);
static_assert(offsetof(tagKestrin_RecordPlanDevice, nChannel) == 364);
static_assert(offsetof(tagKestrin_RecordPlanDevice, szChannelName) == 368);
static_assert(offsetof(tagKestrin_RecordPlanDevice, nRecordLen) == 452);

// One time section of a device schedule; a day holds NET_N_TSECT of them.
// An end of 24:00:00 is the end of the day.
inline constexpr int NET_N_TSECT = 6;
// Hours, minutes and seconds are separate 32-bit numbers, where RecordPlanUnit and AlarmUnit keep
// a single number for each end. Converting a start of 08:30:00 to seconds gives 8 * 3600 + 30 * 60
// = 30600.
struct tagKestrin_TimeSection {
    int32_t enable;
    int32_t startHour;
    int32_t startMinute;
    int32_t startSecond;
    // May be 24, with minute and second 0, for the end of the day. That is 86400 seconds, one more
    // than the 86399 at which RecordPlanUnit ends a day, so a conversion between the two has to
    // deal with this case, and an ordinary time type may refuse hour 24.
    int32_t endHour;
    int32_t endMinute;
    int32_t endSecond;
};
typedef tagKestrin_TimeSection Kestrin_TimeSection;
// Seven 32-bit numbers without filler. The six sections of a day take 6 * 28 = 168 bytes.
static_assert(sizeof(tagKestrin_TimeSection) == 28);
static_assert(offsetof(tagKestrin_TimeSection, endHour) == 16);

// Local recording storage settings.  Both sides share one Qt build, so the
// drive list travels as a Qt container.
struct RecordSettings {
    int _nLeaveSpace = 5000;
    int _nPacageTime = 0;
    bool _bCover = false;
    // A Qt container that owns memory outside the struct. The record can therefore not be cleared
    // with memset, copied with memcpy or written to a file as bytes, and it has no size assertion
    // as the fixed records do. Copy it by assignment.
    QList<QByteArray> _disks;
};

// The request block of configuration by name: a native structure that only
// travels inside the process, so its pointers keep their own size.  A get
// fills pOutBuf (nOutLen bytes) with the reply text; a set sends pInData.
struct DeviceJsonConfigRequest {
    // The fields have no defaults, so declare the block with {} before filling it; otherwise a
    // pointer or length that was not set holds random bytes. pInData goes with nInLen and pOutBuf
    // with nOutLen, and the block does not own either buffer.
    char *pInData;
    char *pOutBuf;
    int32_t nInLen;
    int32_t nOutLen;
    int32_t nCmdId;
    // A fixed field like those of the records: a name of 64 characters leaves no room for a
    // terminator, so keep names to 63 or read the field with its size as the limit.
    char szName[64];
};

// ---------------------------------------------------------------------------
// Capability record (configuration type 0): one byte per capability, 0 = not
// supported.  Record byte = array start + enumerator.
// ---------------------------------------------------------------------------

enum tagKestrin_EncodeFunctionTypes {
    EncodeFunction_DoubleStream = 0, // byte 0
    EncodeFunction_CombineStream = 1, // byte 1
    EncodeFunction_SnapStream = 2, // byte 2
    EncodeFunction_Watermark = 3, // byte 3
    EncodeFunction_IFrameInterval = 4, // byte 4
    EncodeFunction_LowBitrate = 5, // byte 5
    EncodeFunction_SmartH264 = 6, // byte 6
    EncodeFunction_IntelligentEncode = 7, // byte 7
    EncodeFUNCTION_TYPE_SmartH264Plus = 8, // byte 8
    EncodeFUNCTION_TYPE_SMARTH264V2 = 9, // byte 9
    EncodeFUNCTION_TYPE_CUSTOM_CHN_DA_MODE = 10, // byte 10
    EncodeFUNCTION_TYPE_SMARTENCODE_DIGITAL = 11, // byte 11
    EncodeFUNCTION_TYPE_MULTICHANNEL = 12, // byte 12
    // Serves as the length of vEncodeFunction. Adding a capability raises it to 14 and pushes
    // every later array one byte along, alarms from 13 to 14, which the offset assertions below
    // turn into a build error.
    EncodeFunction_Num = 13,
};
enum tagKestrin_AlarmFucntionTypes {
    // The enumerators count from 0 again in each group, so an enumerator is not a record byte by
    // itself. For the alarms add 13: AlarmFucntion_HUMAN_DETECTION is 21 and its byte is 34.
    AlarmFucntion_MotionDetect = 0, // byte 13
    AlarmFucntion_BlindDetect = 1, // byte 14
    AlarmFucntion_VideoLossDetect = 2, // byte 15
    AlarmFucntion_IOAlarm = 3, // byte 16
    AlarmFucntion_NetAlarm = 4, // byte 17
    AlarmFucntion_IPConflict = 5, // byte 18
    AlarmFucntion_NetAbort = 6, // byte 19
    AlarmFucntion_StorageNotexist = 7, // byte 20
    AlarmFucntion_StorageLowSpace = 8, // byte 21
    AlarmFucntion_StorageFailure = 9, // byte 22
    AlarmFucntion_VideoAnalyse = 10, // byte 23
    AlarmFucntion_NetAbortEx = 11, // byte 24
    AlarmFucntion_IPCAlarm = 12, // byte 25
    AlarmFucntion_Consumer433Alarrm = 13, // byte 26
    AlarmFucntion_ConsumerRemote = 14, // byte 27
    AlarmFucntion_SerialAlarm = 15, // byte 28
    AlarmFucntion_NewVideoAnalyze = 16, // byte 29
    AlarmFucntion_PIRAlarm = 17, // byte 30
    AlarmFucntion_BlurCheck = 18, // byte 31
    AlarmFucntion_433ALARM = 19, // byte 32
    AlarmFucntion_PIRDETECT = 20, // byte 33
    AlarmFucntion_HUMAN_DETECTION = 21, // byte 34
    AlarmFucntion_HUMAN_DETECTIONDVR = 22, // byte 35
    AlarmFucntion_NVR_HUMAN_DETECTION = 23, // byte 36
    AlarmFucntion_NEWVIDEOANALYZEDIGIT = 24, // byte 37
    AlarmFucntion_NVR_HUMAN_DETECTION_NEW = 25, // byte 38
    AlarmFucntion_IPC_PEA_IN_HUMAN_PED = 26, // byte 39
    AlarmFucntion_FACE_DETECTION = 27, // byte 40
    AlarmFucntion_HUMAN_DVR_SUPPORT_LEVEL = 28, // byte 41
    AlarmFucntion_HUMAN_DVR_SUPPORT_LIGHTCONTRL = 29, // byte 42
    // With 30 alarm bytes from 13 on, the next group begins at 13 + 30 = 43.
    AlarmFucntion_Num = 30,
};
enum tagKestrin_NetServerFunctionTypes {
    // Add 43 to get the record byte, so NetServerFunction_WIFI (13) is byte 56. The value 13 also
    // occurs among the alarm types, and the compiler does not object when an enumerator of one
    // group indexes the array of another.
    NetServerFunction_IPFilter = 0, // byte 43
    NetServerFunction_DHCP = 1, // byte 44
    NetServerFunction_DDNS = 2, // byte 45
    NetServerFunction_EMAIL = 3, // byte 46
    NetServerFunction_Multicast = 4, // byte 47
    NetServerFunction_NTP = 5, // byte 48
    NetServerFunction_PPPOE = 6, // byte 49
    NetServerFunction_DNS = 7, // byte 50
    NetServerFunction_ARSP = 8, // byte 51
    NetServerFunction_3G = 9, // byte 52
    NetServerFunction_MOBILE = 10, // byte 53
    NetServerFunction_UPNP = 11, // byte 54
    NetServerFunction_FTP = 12, // byte 55
    NetServerFunction_WIFI = 13, // byte 56
    NetServerFunction_CENTER = 14, // byte 57
    NetServerFunction_NetPlat_MEGA = 15, // byte 58
    NetServerFunction_NetPlat_XingWang = 16, // byte 59
    NetServerFunction_NetPlat_ShiSou = 17, // byte 60
    NetServerFunction_NetPlat_VVEye = 18, // byte 61
    NetServerFunction_RTSP = 19, // byte 62
    NetServerFunction_PhoneMsg = 20, // byte 63
    NetServerFunction_PhoneMuliMsg = 21, // byte 64
    NetServerFunction_DAS = 22, // byte 65
    NetServerFunction_LocalSDKPlatForm = 23, // byte 66
    NetServerFunction_GodEye = 24, // byte 67
    NetServerFunction_Nat = 25, // byte 68
    NetServerFunction_VPN = 26, // byte 69
    NetServerFunction_NetKeybord = 27, // byte 70
    NetServerFunction_SPVMN = 28, // byte 71
    NetServerFunction_PMS = 29, // byte 72
    NetServerFunction_KaiCong = 30, // byte 73
    NetServerFunction_Protocol_MAC = 31, // byte 74
    NetServerFunction_QeltHeartbeat = 32, // byte 75
    NetServerFunction_MonitorPlatform = 33, // byte 76
    NetServerFunction_AnJuP2P = 34, // byte 77
    NetServerFunction_TUTKIOTC = 35, // byte 78
    NetServerFunction_BaiduCloud = 36, // byte 79
    NetServerFunction_MobileWatch = 37, // byte 80
    // 38: one more platform-access service, unnamed
    NetServerFunction_OpenVPN = 39, // byte 82
    NetServerFunction_ProtocolNAT = 40, // byte 83
    NetServerFunction_PlatGBEYES = 41, // byte 84
    NetServerFunction_GBEYES = 42, // byte 85
    NetServerFunction_DataLink = 43, // byte 86
    NetServerFunction_WifiMode = 44, // byte 87
    NetServerFunction_TYPESIPV6 = 45, // byte 88
    NetServerFunction_TYPESPMS_V2 = 46, // byte 89
    NetServerFunction_TYPES_4G = 47, // byte 90
    NetServerFunction_TYPES_SPVMN_SIP = 48, // byte 91
    NetServerFunction_RTMP = 49, // byte 92
    NetServerFunction_TYPES_IPADAPTIVE = 50, // byte 93
    NetServerFunction_TYPES_ONVIF_PWD_CHECKOUT = 51, // byte 94
    NetServerFunction_TYPES_SERIAL_TRANS = 52, // byte 95
    NetServerFunction_TYPES_DUAL_ETHERNET = 53, // byte 96
    NetServerFunction_MidDAS = 54, // byte 97
    NetServerFunction_TYPES_EMAIL_TLS = 55, // byte 98
    NetServerFunction_TYPES_GA1400 = 56, // byte 99
    // Counts 57 bytes, including the one for the unnamed value 38 (byte 81). Leaving that value
    // out of the count would move the preview group from 100 to 99.
    NetServerFunction_Num = 57,
};
enum tagKestrin_PreviewFunctionTypes {
    PreviewFunction_Tour = 0, // byte 100
    PreviewFunction_Talk = 1, // byte 101
    PreviewFunction_Num = 2,
};
enum tagKestrin_CommFunctionTypes {
    CommFunction_RS485 = 0, // byte 102
    CommFunction_RS232 = 1, // byte 103
    CommFunction_Num = 2,
};
enum tagKestrin_InPutFunctionTypes {
    InPutFunction_Chinese = 0, // byte 104
    InPutFunction_Num = 1,
};
enum tagKestrin_TipShowFunctionTypes {
    TipShowFunction_BuzzerTip = 0, // byte 105
    // This group starts at byte 105, so the three values from here on are bytes 106, 107 and 108.
    TipShowFunction_FTPTip = 1,
    TipShowFunction_EmailTip = 2,
    TipShowFunction_DiskManager = 3,
    TipShowFunction_Num = 4,
};
enum tagKestrin_MobileCarFunctionTypes {
    MobileCarFunction_StatusExchange = 0, // byte 109
    // The same sum with a start of 109: these four values are bytes 110 to 113.
    MobileCarFunction_DelaySetting = 1,
    MobileCarFunction_CarPlatSetting = 2,
    MobileCarFunction_GPSTiming = 3,
    MobileCarFunction_BootTypeSetting = 4,
    MobileCarFunction_Num = 5,
};
enum tagKestrin_OtherFunctionTypes {
    // By far the longest group; add 114 to get the record byte. The names are of mixed style, and
    // some state the lack of a function, such as OtherFunction_NO_TALK (byte 128), where a byte
    // other than 0 means that something is missing or hidden.
    OtherFunction_DownloadPause = 0, // byte 114
    OtherFunction_USBRecord = 1, // byte 115
    OtherFunction_SDCardRecord = 2, // byte 116
    OtherFunction_OnvifClient = 3, // byte 117
    OtherFunction_NET_LOCALSEARCH_SUPPORT = 4, // byte 118
    OtherFunction_MAXPLAYBACK_SUPPORT = 5, // byte 119
    OtherFunction_NVR_SUPPORT = 6, // byte 120
    OtherFunction_C7_PLATFORM_SUPPORT = 7, // byte 121
    OtherFunction_MAIL_TEST_SUPPORT = 8, // byte 122
    OtherFunction_SHOW_OSD_INFO = 9, // byte 123
    OtherFunction_HIDE_DIGITAL = 10, // byte 124
    OtherFunction_ACUTANCE_HORIZONTAL = 11, // byte 125
    OtherFunction_ACUTANCE_VERTIAL = 12, // byte 126
    OtherFunction_BROAD_TRENDS = 13, // byte 127
    OtherFunction_NO_TALK = 14, // byte 128
    OtherFunction_DIGITAL_NAME = 15, // byte 129
    OtherFunction_CONNECT_STATUS = 16, // byte 130
    OtherFunction_ECACT_SEEK = 17, // byte 131
    OtherFunction_TITLEANDSTATE = 18, // byte 132
    OtherFunction_NO_HDD_RECORD = 19, // byte 133
    OtherFunction_MUSICFILE_PLAY = 20, // byte 134
    OtherFunction_SET_DIG_IP = 21, // byte 135
    OtherFunction_VERSION_PRODUCT_TYPE = 22, // byte 136
    OtherFunction_CAMERA_IMG_STYLE = 23, // byte 137
    OtherFunction_TITLE_ABILITY = 24, // byte 138
    OtherFunction_DIMEN_CODE = 25, // byte 139
    OtherFunction_STORAGE_NAS_SUPPORT = 26, // byte 140
    OtherFunction_SHOWFALSE_CHECKTIME = 27, // byte 141
    OtherFunction_TIME_ZONE = 28, // byte 142
    OtherFunction_ALARM_LEVEL_REGION = 29, // byte 143
    OtherFunction_POS = 30, // byte 144
    OtherFunction_HDD_LOWSPACE_USE_MB = 31, // byte 145
    OtherFunction_CUSTOMIZE_OEMINFO = 32, // byte 146
    OtherFunction_DIGITAL_ENCODE = 33, // byte 147
    OtherFunction_RESUME_PTZ_STATE = 34, // byte 148
    OtherFunction_SNAP_CFG = 35, // byte 149
    OtherFunction_SEND_EMAIL = 36, // byte 150
    OtherFunction_DIGITAL_PRE = 37, // byte 151
    OtherFunction_WRITE_LOG = 38, // byte 152
    OtherFunction_CHANGE_ONVIF_PORT = 39, // byte 153
    OtherFunction_COMM_DATA_UPLOAD = 40, // byte 154
    OtherFunction__TEXT_PASSWORD = 41, // byte 155
    OtherFunction_CLOUD_UPGRADE = 42, // byte 156
    OtherFunction_USE_PROGRAM = 43, // byte 157
    OtherFunction_MODIFY_FRONT_CFG = 44, // byte 158
    OtherFunction_FTP_TEST = 45, // byte 159
    OtherFunction_PTZ_IDLE_STATE = 46, // byte 160
    OtherFunction_IMP_RCD = 47, // byte 161
    OtherFunction_CAMERA_MOTOR_CTRL = 48, // byte 162
    OtherFunction_ENCODE_ADD_BEEP = 49, // byte 163
    OtherFunction_FISH_EYE = 50, // byte 164
    OtherFunction_PVMN_NAS_SERVER = 51, // byte 165
    OtherFunction_SMALL_CHN_TITLE_FONT = 52, // byte 166
    OtherFunction_CFG_CLOUD_UPGRADE = 53, // byte 167
    OtherFunction_STORAGE_FAIL_REBOOT = 54, // byte 168
    OtherFunction_SPLIT_CONTROL = 55, // byte 169
    OtherFunction_RTSP_CLIENT_SUPPORT = 56, // byte 170
    OtherFunction_LOW_LUX_MODE = 57, // byte 171
    OtherFunction_SUPPORT_Switch_Resolution = 58, // byte 172
    OtherFunction_LOW_MOTION = 59, // byte 173
    OtherFunction_CORRIDOR_MODE = 60, // byte 174
    OtherFunction_WIFINVR_SUPPORT = 61, // byte 175
    OtherFunction_SNAP_SCHEDULE = 62, // byte 176
    OtherFunction_PWD_SAFETY = 63, // byte 177
    OtherFunction_PLATE_DETECT = 64, // byte 178
    OtherFunction_BREVIARY = 65, // byte 179
    OtherFunction_INTELLIGENT_PLAYBACK = 66, // byte 180
    OtherFunction_FACE_DETECT = 67, // byte 181
    OtherFunction_DEVICE_INFO = 68, // byte 182
    OtherFunction_BALL_CAMERA_TRACK_DETECT = 69, // byte 183
    OtherFunction_NIGHT_CONTROAL = 70, // byte 184
    OtherFunction_SET_HARDWARE_ABILITY = 71, // byte 185
    OtherFunction_SAFETY_EMAIL = 72, // byte 186
    OtherFunction_SENSOR_ABILITY_SETTING = 73, // byte 187
    OtherFunction_SUPPORT_ALARM_LINK_VOICE = 74, // byte 188
    OtherFunction_SUPPORT_ALARM_LINK_LIGHT = 75, // byte 189
    OtherFunction_SUPPORT_SET_RTC_TIME = 76, // byte 190
    OtherFunction_SUPPORT_AUDIO_FORMAT = 77, // byte 191
    OtherFunction_SOFT_PHOTOSENSITIVE = 78, // byte 192
    OtherFunction_SUPPORT_CLOUD_UPGRADE_IPC = 79, // byte 193
    OtherFunction_SUPPORT_FILE_UPGRADE_IPC = 80, // byte 194
    OtherFunction_SUPPORT_PARKING_GUIDE_SYSTEM = 81, // byte 195
    OtherFunction_SUPPORT_LIMIT_NET_LOGIN_USERS = 82, // byte 196
    OtherFunction_SUPPORT_COAXIAL_PARAM_CTRL = 83, // byte 197
    OtherFunction_SUPPORT_SHOW_H265X = 84, // byte 198
    OtherFunction_SUPPORT_LOG_STORAGE_CTRL = 85, // byte 199
    OtherFunction_SUPPORT_ADMIN_CONTACT_INFO = 86, // byte 200
    OtherFunction_SUPPORT_WARN_WEAK_PWD = 87, // byte 201
    OtherFunction_SUPPORT_STRING_CHANGED_RIRA = 88, // byte 202
    OtherFunction_SUPPORT_ALARM_VOICE_TIPSTYPE = 89, // byte 203
    OtherFunction_SUPPORT_ACROSS_IPCTALK = 90, // byte 204
    OtherFunction_SUPPORT_SET_VOLUME = 91, // byte 205
    OtherFunction_SUPPORT_FACE_DETECT_V2 = 92, // byte 206
    OtherFunction_SUPPORT_FACEKS_HUMAN_DETECT = 93, // byte 207
    OtherFunction_SUPPORT_FACEKS_HTTP_COMMUNICATION = 94, // byte 208
    OtherFunction_SUPPORT_FACE_RECOGNITION = 95, // byte 209
    OtherFunction_SUPPORT_CUSTOMIZE_LPRECT = 96, // byte 210
    OtherFunction_SUPPORT_SAFETY_QUESTION = 97, // byte 211
    OtherFunction_SUPPORT_SYS_REMOTE_CTRL = 98, // byte 212
    OtherFunction_SUPPORT_ALARM_VOICE_TIP_INTERVAL = 99, // byte 213
    OtherFunction_SUPPORT_SNAPSHOT_CONFIGV2 = 100, // byte 214
    OtherFunction_SUPPORT_ENCODE_LOCK = 101, // byte 215
    OtherFunction_SUPPORT_HIDE_NORMAL_DAYLIGHTMODE = 102, // byte 216
    OtherFunction_SUPPORT_EXT_PLAYBACK = 103, // byte 217
    OtherFunction_SUPPORT_EXPORT_IPC_LOG = 104, // byte 218
    OtherFunction_SUPPORT_EXPORT_SHOW_IPC_PARAM = 105, // byte 219
    OtherFunction_SUPPORT_EXPORT_MULTI_TRANS_DATA = 106, // byte 220
    OtherFunction_SUPPORT_EXPORT_LOCAL_CUSTOM_ALARMVIDEO = 107, // byte 221
    OtherFunction_SUPPORT_TARGETDETECT = 108, // byte 222
    // Not a capability but the number of named values, 0 to 108. It is also the index of the first
    // byte without a name: 114 + 109 = 223. Use it to walk the named ones and OtherFunction_Num
    // for the length of the array.
    OtherFunction_Named = 109,
    // Bytes 223-228 carry no enumerator: 227 is the AI box, 228 the
    // two-button form of restoring defaults.
    OtherFunction_Num = 115,
};

// Nine arrays of single bytes, laid end to end without filler because a char has no alignment. The
// record can thus be read in two ways: by group and enumerator, or as 229 bytes in a row through
// the SystemFunctionByte constants. vAlarmFunction[21] and byte 34 are the same place.
struct tagKestrin_SystemFunction {
    char vEncodeFunction[EncodeFunction_Num];             // bytes 0-12
    char vAlarmFunction[AlarmFucntion_Num];               // 13-42
    char vNetServerFunction[NetServerFunction_Num];       // 43-99
    char vPreviewFunction[PreviewFunction_Num];           // 100-101
    char vCommFunction[CommFunction_Num];                 // 102-103
    char vInputMethodFunction[InPutFunction_Num];         // 104
    char vTipShowFunction[TipShowFunction_Num];           // 105-108
    char vMobileCarFunction[MobileCarFunction_Num];       // 109-113
    // Takes the 115 bytes from 114 to 228, six of them past the last named value. A byte is a
    // plain char whose sign depends on the platform, so test it against 0 rather than for being
    // greater.
    char vOtherFunction[OtherFunction_Num];               // 114-228
};
// These assertions pin the start of each later array. When a group grows or shrinks, the first one
// that fails names the array right after it.
static_assert(sizeof(tagKestrin_SystemFunction) == 229);
static_assert(offsetof(tagKestrin_SystemFunction, vAlarmFunction) == 13);
static_assert(offsetof(tagKestrin_SystemFunction, vNetServerFunction) == 43);
static_assert(offsetof(tagKestrin_SystemFunction, vPreviewFunction) == 100);
static_assert(offsetof(tagKestrin_SystemFunction, vCommFunction) == 102);
static_assert(offsetof(tagKestrin_SystemFunction, vInputMethodFunction) == 104);
static_assert(offsetof(tagKestrin_SystemFunction, vTipShowFunction) == 105);
static_assert(offsetof(tagKestrin_SystemFunction, vMobileCarFunction) == 109);
static_assert(offsetof(tagKestrin_SystemFunction, vOtherFunction) == 114);

// Record bytes of the capabilities by name, for readers that look at single
// bytes of the whole record.
namespace SystemFunctionByte {
// The five starts are written as numbers, not taken from the struct, and have to equal the offsets
// asserted above. Change both places together, or the constants point into a neighbouring group.
constexpr int kAlarm = 13;
constexpr int kNetServer = 43;
constexpr int kPreview = 100;
constexpr int kComm = 102;
constexpr int kOther = 114;
// Has no start added because the encode group begins at byte 0, so enumerator and record byte are
// the same.
constexpr int SnapStream = EncodeFunction_SnapStream;
constexpr int MotionDetect = kAlarm + AlarmFucntion_MotionDetect;
constexpr int BlindDetect = kAlarm + AlarmFucntion_BlindDetect;
constexpr int VideoLossDetect = kAlarm + AlarmFucntion_VideoLossDetect;
constexpr int IOAlarm = kAlarm + AlarmFucntion_IOAlarm;
constexpr int NetAlarm = kAlarm + AlarmFucntion_NetAlarm;
constexpr int VideoAnalyse = kAlarm + AlarmFucntion_VideoAnalyse;
constexpr int NewVideoAnalyze = kAlarm + AlarmFucntion_NewVideoAnalyze;
constexpr int HumanDetection = kAlarm + AlarmFucntion_HUMAN_DETECTION;
constexpr int HumanDetectionDvr = kAlarm + AlarmFucntion_HUMAN_DETECTIONDVR;
// The recorder's human detection is spread over several bytes with similar names: this one is 13 +
// 23 = 36, NvrHumanDetectionNew is 38, and HumanDetection and HumanDetectionDvr are 34 and 35.
// Each is a separate capability byte.
constexpr int NvrHumanDetection = kAlarm + AlarmFucntion_NVR_HUMAN_DETECTION;
constexpr int NvrHumanDetectionNew = kAlarm + AlarmFucntion_NVR_HUMAN_DETECTION_NEW;
constexpr int FaceDetection = kAlarm + AlarmFucntion_FACE_DETECTION;
// 100 + 1 = 101. OtherFunction_NO_TALK is a different byte (128) in another group.
constexpr int Talk = kPreview + PreviewFunction_Talk;
constexpr int RS485 = kComm + CommFunction_RS485;
constexpr int RS232 = kComm + CommFunction_RS232;
constexpr int NoHddRecord = kOther + OtherFunction_NO_HDD_RECORD;
constexpr int DigitalEncode = kOther + OtherFunction_DIGITAL_ENCODE;
constexpr int ModifyFrontCfg = kOther + OtherFunction_MODIFY_FRONT_CFG;
constexpr int SnapSchedule = kOther + OtherFunction_SNAP_SCHEDULE;
constexpr int PwdSafety = kOther + OtherFunction_PWD_SAFETY;
constexpr int ParkingGuide = kOther + OtherFunction_SUPPORT_PARKING_GUIDE_SYSTEM;
constexpr int AdminContactInfo = kOther + OtherFunction_SUPPORT_ADMIN_CONTACT_INFO;
constexpr int FaceDetectV2 = kOther + OtherFunction_SUPPORT_FACE_DETECT_V2;
constexpr int ExportIpcLog = kOther + OtherFunction_SUPPORT_EXPORT_IPC_LOG;
constexpr int ExportMultiTransData = kOther + OtherFunction_SUPPORT_EXPORT_MULTI_TRANS_DATA;
// Written as a number because this byte has no enumerator. It is index 113 of vOtherFunction (227
// - 114), and the constant below is index 114, the last one.
constexpr int AIBox = 227;
constexpr int ResumeDefaultTwoButtons = 228;
// One past the last byte, so valid positions are 0 to 228. It has to stay equal to the size of
// tagKestrin_SystemFunction; compare a received length with it before reading a byte by position.
constexpr int Size = 229;
// Compares computed positions with fixed numbers, for instance 114 + 33 = 147 for DigitalEncode.
// An enumerator inserted in front of one of these fails the build. Constants that are not listed,
// such as Talk or PwdSafety, are not covered.
static_assert(RS485 == 102 && NoHddRecord == 133 && DigitalEncode == 147 && ModifyFrontCfg == 158
              && SnapSchedule == 176 && ParkingGuide == 195 && FaceDetectV2 == 206 && HumanDetectionDvr == 35
              && FaceDetection == 40 && NewVideoAnalyze == 29 && ExportMultiTransData == 220);
} // namespace SystemFunctionByte

// Kept by the library per device; defined in records/alarms.h.
struct Kestrin_AlarmArmConfig;

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

// The one message callback: class, sub-event, three ints and three
// pointer-sized values (a data pointer or a number, depending on the event).
typedef void(KESTRIN_CALL *fKestrinMsgCallback)(int nType, int nEvent, int p1, int p2, int p3, intptr_t d1,
                                                intptr_t d2, intptr_t d3, void *pUser);

// Position of a playback or file download: id, position (-1 at the end), the
// current time value, reserved, user.
typedef void(KESTRIN_CALL *fKestrinPlayEndCallBack)(long lId, long lPos, long lTime, long lReserved, void *pUser);

// Called for every rendered frame of a pane with a painter already open on
// it, after the library has drawn the picture: window number, painter, native
// handle of the pane, picture size, frame rate, bit rate in kbit/s, user.
typedef int(KESTRIN_CALL *fKestrinDrawCallback)(int nWndNo, QPainter *painter, void *hWnd, int nWidth,
                                                int nHeight, int nFrameRate, int nBitRateKbps, void *pUser);

// Microphone samples (16-bit) with their length in bytes.
typedef int(KESTRIN_CALL *fKestrinAudioDataCallback)(short *pSamples, int nLengthBytes, void *pUser);

// Device-log export: one record and a count (-100 when the period is empty,
// -200 once at the end; any other count below 0: the export failed with that
// result and nothing follows).
typedef void(KESTRIN_CALL *fKestrinLogExportCallback)(tagKestrin_LogInfo *pLog, int nCount, void *pUser);

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Library
KESTRIN_API int KESTRIN_CALL Kestrin_Client_Init(const char *szConfigPath, fKestrinMsgCallback cbMsg, void *pUser, int nClientType);
// A device batch that is still open is written to disk when the library ends, so this call can
// take the time of a file write.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_UnInit();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetVendorCap();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlatformCap();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_IsSupportOpenGL();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetFluencylevel(int nLevel);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CheckAppUpdate(tagKestrin_AppUpdateInfo *pInfo);
// Takes the draw callback only, in spite of its name; the message callback is handed over once, in
// Init.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RegisterAllCallback(int nType, int nIndex, fKestrinDrawCallback cbDraw, void *pUser);

// Users of the program
KESTRIN_API int KESTRIN_CALL Kestrin_Client_UserLogin(const char *szName, const char *szPassword, int nAccountType, char *szCloudAddr);
// Gives 1 with the record filled, or an error code when pUser is null or nobody is logged in. In
// both error cases nothing is written.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetLoginedUser(Kestrin_UserInfo *pUser);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstUser(Kestrin_UserInfo *pUser);
// Continues the walk begun by GetFirstUser and gives 0 after the last user. The place in the list
// is kept by the library, so a GetFirstUser from elsewhere in the program restarts a walk that is
// under way.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextUser(Kestrin_UserInfo *pUser);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddUser(const char *szName, const char *szPassword, int nRight);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditUser(const char *szOldName, const char *szNewName, const char *szNewPassword, int nRight);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveUser(const char *szName);
// Expects a tagKestrin_UserRight number, not a mask. Below 0, from 31 up, and while nobody is
// logged in, the answer is false, so false does not tell a missing right from a missing user.
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_GetUserPower(int nRight);
// A null name is looked up as an empty one. Being a bool, the answer has no room for an error
// code.
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_CheckUserExist(const char *szName);
// The user list as read at Init: 0 sound; 1 damaged, every user that could
// be read kept; 2 damaged and no administrator could be read (none is made).
// When damaged, szKeptAs (nSize bytes) gets where the damaged file was kept,
// local 8-bit text, terminated; empty when it could not be moved.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetUserListDamage(char *szKeptAs, int nSize);
// Where the last AddUser or RemoveUser set a user's data folder aside (a
// removed user's folder, or one no user owned in the way of a new user):
// 1 and the path in szPath (nSize bytes, local 8-bit, terminated), or 0 and
// an empty text when it set none aside.  RemoveUser and EditUser answer -39
// when a user's data folder cannot go where asked (a folder of the new name
// is in the way, or it could not be moved): nothing is changed.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetSetAsideUserData(char *szPath, int nSize);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceToUser(const char *szUserName, long lDeviceID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveDeviceFromUser(const char *szUserName, long lDeviceID);

// Groups
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddGroup(const char *szName);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveGroup(long lGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditGroup(long lGroupID, const char *szName);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetGroupList(Kestrin_DeviceGroupInfo *pGroups, int *pCount);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetGroupInfo(long lGroupID, Kestrin_DeviceGroupInfo *pGroup);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetGroupInfoByName(const char *szName, Kestrin_DeviceGroupInfo *pGroup);

// Devices
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceByIP(const char *szAddress, int nPort, const char *szUser, const char *szPassword, int nVendor, const char *szName, long lGroupID, int nChannelNum, int nDeviceType, int nAddType);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceByID(const char *szIdentifier, const char *szUser, const char *szPassword, int nVendor, const char *szName, long lGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceByUUID(const char *szUUID, const char *szUser, const char *szPassword, int nVendor, const char *szName, long lGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditDevice(long lDeviceID, Kestrin_DeviceInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveDevice(long lDeviceID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_DeviceLoginOrLogout(long lDeviceID, bool bLogin);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceInfo(long lDeviceID, Kestrin_DeviceInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceByID(const char *szKey, Kestrin_DeviceInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceByIP(const char *szAddress, Kestrin_DeviceInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceByCloudID(const char *szCloudID, Kestrin_DeviceInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstDevice(Kestrin_DeviceInfo *pInfo, long lGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextDevice(Kestrin_DeviceInfo *pInfo, long lGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetLocalDeviceList(long lGroupID, Kestrin_DeviceInfo *pDevices, int *pCount);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SearchDevice(Kestrin_LanDeviceInfo *pDevices, int *pCount, bool bAll, int nTimeoutMs, int nSearchType);
// Takes a QString by value, so only C++ code built with a compatible Qt can call it, in spite of
// the C linkage.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetLanDeviceInfo(QString strKey, Kestrin_LanDeviceInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetOemDeviceStatusInfo(long lDeviceID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ExportDevicesDB(QString strPath);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ImportDevicesDB(QString strPath);
// No size travels with pBuffer. The caller has to provide room for all names, 64 * 64 = 4096
// bytes, however few channels the device has.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetChannelName(long lDeviceID, char *pBuffer);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDecoderStatus(long lDeviceID, char *pBuffer);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_WriteLocalLogInfo(tagKestrin_LogInfo log);

// Device addresses
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EnableAutoModDeviceIP(bool bEnable);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAutoModifyIP(bool bEnable);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ModifyIPWithoutLogin(const char *szKey, const char *szAddress, int nPort, const char *szMask, const char *szGateway, const char *szUser, const char *szPassword);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SearchWifiDevices(long lDeviceID, int nChannel, char *pBuffer);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAutoGetAddress(long lDeviceID, char *pBuffer);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ModifyDeviceIP(long lDeviceID, tagKestrin_AddrConfig *pConfig);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_TestIP(const char *szHost);

// Live view
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CreatePlayWindow(int nWndNo, void *hWnd, int nType);
// bBatch makes no difference to the start. It has nothing to do with the device batches of
// kestrinbatch.h either, which concern the writing of the device list.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartPreview(long lDeviceID, int nWndNo, int nChannel, int nStream, bool bBatch);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPreview(long lDeviceID, int nChannel);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPreviewByWnd(int nWndNo, int nSource);
// pDeviceID points to a long, while the records hold ids as int32_t. Pass a long variable and copy
// it over; the address of a record's ID field has the wrong type.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetWndChannelInfo(int nWndNo, long *pDeviceID, int *pChannel);
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_IsWindowPlaying(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_DisplayRegion(int nWndNo, QPoint start, QPoint end, int nWidth, int nHeight, bool bEnable);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetVideoSize(int nWndNo, int *pWidth, int *pHeight);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetPlayRenderStatus(int nFirstWndNo, int nLastWndNo, bool bShow);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetColorInfo(int nWndNo, tagKestrin_ColorInfo *pColor);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetColorInfo(int nWndNo, tagKestrin_ColorInfo *pColor);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SendPTZCommand(int nWndNo, int nCommand, int nStep, int nParam);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SendPTZCtrl(long lDeviceID, int nChannel, int nCommand, int nParam, int nStep);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetFishEyeMode(long lDeviceID, int nChannel, int nMode);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CaptureByWnd(int nWndNo, int nFormat, const char *szPath);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CaptureByChannel(long lDeviceID, int nChannel, int nFormat, const char *szPath, int nKind);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_OpenSound(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CloseSound(int nWndNo);
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_isSounding(int nWndNo);
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_isRecording(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartTalk(long lDeviceID, int nChannel);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopTalk(long lDeviceID, int nChannel);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_OpenTalk(int nPort, bool bOpen);
// The capital L in Kestrin_CLient belongs to the exported name of this function and the two below
// it. A lookup by name has to use this spelling, and correcting it would break programs that are
// already linked.
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_OpenAudioRecord(fKestrinAudioDataCallback cbData, int nBitsPerSample, int nSamplesPerSec, int nLength, int nReserved, void *pUser, int nVendor);
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_CloseAudioRecord(int nVendor);
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_InputAudioData(int nPort, char *pData, int nSize);

// Local recording
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAllRecord();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordPlan(int nChannel, RecordPlanUnit *pUnit);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetRecordPlan(RecordPlanUnit *pUnit);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordSettings(RecordSettings *pSettings);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetRecordSettings(RecordSettings *pSettings);

// Record search, playback and downloads
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QureyLocalRecordByChannel(long lDeviceID, int nChannel, int64_t tBegin, int64_t tEnd, int nType, tagKestrin_RecordInfo *pRecords, int *pCount);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QureyLocalRecordByWnd(int nWndNo, int64_t tBegin, int64_t tEnd, int nType, tagKestrin_RecordInfo *pRecords, int *pCount);
// Has no output parameter for the records: they arrive one by one as class 1, event 12, and the
// end of the search is reported there too. The result of this call says nothing about what was
// found.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QueryDeviceRecord(long lDeviceID, int nChannel, int64_t tBegin, int64_t tEnd, int nType, int nSearchNum, int nStreamType);
// cbPos has a type named after the end of a playback but is also called with positions on the way;
// only a position of -1 means the end. pUser comes back to it unchanged, so what it points to has
// to live as long as the playback.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackByFile(int nWndNo, tagKestrin_RecordInfo *pRecords, int nCount, int64_t tSeek, fKestrinPlayEndCallBack cbPos, void *pUser);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackByTime(int nWndNo, tagKestrin_TimeRecordInfo *pRanges, int nCount, int64_t tSeek, fKestrinPlayEndCallBack cbPos, void *pUser);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPlayback(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_PasuePlayback(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_FastPlayback(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SlowPlayback(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SeekPlayback(int nWndNo, unsigned long lPos);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackNextFrame(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackPreFrame(int nWndNo);
// Departs from the rule that 1 is success: the only output parameter is for the play type, so the
// state comes back as the result, and 2 means paused.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlaybackStatus(int nWndNo, int *pPlayType);
// Here the status goes to pStatus and the result says whether the call worked, the reverse of
// GetPlaybackStatus above.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlayStatus(int nWndNo, int *pStatus);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlaySpeed(int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAllPlayback();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDownloadRecordFile(tagKestrin_RecordInfo *pRecord, fKestrinPlayEndCallBack cbPos, void *pUser);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_DownloadByTime(tagKestrin_TimeRecordInfo *pRange, fKestrinPlayEndCallBack cbPos, void *pUser);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDownloadRecordFile(int nDownloadID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDownloadRecordByTime(int nDownloadID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDownloadPath(const char *szPath);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDownloadPath(char *szPath, int nSize);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ChangedRecordFormatFromH264ToAVI(const char *szSource, const char *szTarget, int nSource);

// Alarms
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int64_t tStart, int64_t tEnd, int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nWndNo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int64_t tStart, int64_t tEnd);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int64_t tStart, int64_t tEnd);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *pSettings);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *pSettings);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAlarmSettings(int nWndNo, AlarmSettings *pSettings);
// Kestrin_AlarmArmConfig is only announced at this point, which is enough for a pointer. To create
// one or read its fields, the definition in records/alarms.h is needed, which comes in at the end
// of this header.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAlarmArmConfig(long lDeviceID, int nChannel, int nType, Kestrin_AlarmArmConfig *pConfig);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAlarmArmConfig(long lDeviceID, int nChannel, int nType, Kestrin_AlarmArmConfig *pConfig);
// One pointer serves both directions, chosen by bSet, and no size is passed for either.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AlarmRecordPath(char *szPath, bool bSet);

// Device configuration and maintenance
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfig(long lDeviceID, int nChannel, int nConfigType, char *pBuffer, int nSize, int nAlarmType);
// nSize has to be exactly the size of the record for nConfigType, not just large enough; a buffer
// of another size is refused. Use sizeof of the record type rather than a number.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfig(long lDeviceID, int nChannel, int nConfigType, const char *pConfig, int nSize);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfig_V2(long lDeviceID, int nChannel, int nConfigType, char *pBuffer, int nSize, int nAlarmType);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfig_V2(long lDeviceID, int nChannel, int nConfigType, const char *pConfig, int nSize);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfigByFunction(long lDeviceID, int nChannel, int nType, char *pParam, int nSubType, int nParam1, char *pParam1);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfigByFunction(long lDeviceID, int nChannel, int nType, char *pParam, int nSubType, int nParam1, char *pParam1);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceEncodeConfigBitRateValue(long lDeviceID, int nChannel, char *pEncodeConfig, int nChannelNum, int nEncodeType, int *pQualifyValue);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(long lDeviceID, int nChannel, char *pEncodeConfig, int nChannelNum, char *pFormat, int nEncodeType, int *pQualifyValue);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RebootDevice(long lDeviceID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ClearDevLog(const char *szDeviceName);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SycDeviceTime(long lDeviceID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDeviceUpgrade(long lDeviceID, char *pData, int nSize, int nType);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDeviceBatchUpgrade(char *szFileName, int nSize, long *pDeviceIDs, int nDeviceNum);
// nSearchType takes a tagKestrin_SearchLogType value. The entries arrive through the message
// callback, class 1 and event 10, at most 64 a page, and event 11 after an answered page tells
// whether there is a previous or next one.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QueryDeviceLogInfo(QString strDeviceName, int nChannel, int nType, int64_t tBegin, int64_t tEnd, int nSearchType);
// The count in cbExport has codes of its own: -100 there means an empty period, not the "after
// reboot" success that -100 stands for as a function result. Check for -100 and -200 before
// treating a negative count as a failure.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ExportDeviceLogInfo(QString strDeviceName, int nChannel, int nType, int64_t tBegin, int64_t tEnd, fKestrinLogExportCallback cbExport, void *pUser);

// View projects
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CreateViewProject(const char *szName, int nBaseIndex, int nCount);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetViewProject(int nID, tagKestrin_ViewProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveViewProject(int nID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstViewProject(tagKestrin_ViewProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextViewProject(tagKestrin_ViewProjectInfo *pInfo);

// Tour groups and tours
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourGroupCount();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstTourGroup(Kestrin_TourGroupInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextTourGroup(Kestrin_TourGroupInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AppendTourGroup(Kestrin_TourGroupInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveTourGroup(int nIndex);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourGroup(int nIndex, Kestrin_TourGroupInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditTourGroup(int nIndex, Kestrin_TourGroupInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProjectsCount();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProjectsCountByGroupID(int nGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstTourProject(tagKestrin_ProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextTourProject(tagKestrin_ProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AppendTourProject(tagKestrin_ProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveTourProject(int nIndex);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProject(int nIndex, tagKestrin_ProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditTourProject(int nIndex, tagKestrin_ProjectInfo *pInfo);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartTour(int nBaseWndNo, int nGroupID);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopTour();
KESTRIN_API int KESTRIN_CALL Kestrin_Client_IsTouring();

// Record plan and local paths
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddRecordPlanDevice(tagKestrin_RecordPlanDevice device);
// nNum is passed by value, so the call cannot change it; a number of records can come back only as
// the result.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAllRecordPlanDevices(tagKestrin_RecordPlanDevice *pDevices, int nNum);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddRecordPlanTime(const tagKestrin_RecordPlanTime *pPlan);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveRecordPlanTime(long lDeviceID, int nChannel);
// The output record comes first and the ids after it, the other way round from calls such as
// GetDeviceInfo.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordPlanTimeByIDandChannel(tagKestrin_RecordPlanTime *pPlan, long lDeviceID, int nChannel);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetCapturePath(const char *szPath);
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetCapturePath(char *szPath, int nSize);

// ---------------------------------------------------------------------------
// Device configuration records, one header per family, so that pages of
// different families add their records side by side.  A family may use the
// records of a family included before it.
// ---------------------------------------------------------------------------
#define KESTRIN_CLIENT_RECORDS
#include "records/network.h"
#include "records/system.h"
#include "records/channels.h"
#include "records/alarms.h"
#include "records/storage.h"
#include "records/analysis.h"
#include "records/decoder.h"
#include "records/lighting.h"
#include "records/plates.h"
