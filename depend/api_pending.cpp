// Exported functions that the simulation does not carry out yet.  Each
// answers "not supported", so the program words a clear error instead of
// acting on a made-up result; forced results from tests still apply.
#include "kestrinclient.h"

#include "apicommon.h"
#include "simulator/results.h"

using namespace KestrinSim;

// The answer is a result code and not a yes or no. A caller has to compare it with the Result
// values instead of testing it as a truth value.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_IsSupportOpenGL()
{
    // The entry macro stands ahead of the fixed answer so that a result forced by a test can take
    // its place. It is given the function's name without the Kestrin_Client_ prefix, and each
    // function must pass its own.
    KESTRIN_ENTER("IsSupportOpenGL")
    return Result::NotSupported;
}

// The parameter has no name because it is not read. There is no range check either, so every level
// gets the same answer.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetFluencylevel(int)
{
    KESTRIN_ENTER("SetFluencylevel")
    return Result::NotSupported;
}

// The structure is not filled in. The caller must look at the result before reading it, and a null
// pointer gets the same answer as a valid one.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CheckAppUpdate(tagKestrin_AppUpdateInfo *)
{
    KESTRIN_ENTER("CheckAppUpdate")
    return Result::NotSupported;
}

// Neither the text nor the ID is looked at, so an unknown user or device is not told apart from a
// known one.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceToUser(const char *, long)
{
    KESTRIN_ENTER("AddDeviceToUser")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveDeviceFromUser(const char *, long)
{
    KESTRIN_ENTER("RemoveDeviceFromUser")
    return Result::NotSupported;
}

// The QString is taken by value, so its type must be complete wherever this is called. No file is
// created at the given path.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ExportDevicesDB(QString)
{
    KESTRIN_ENTER("ExportDevicesDB")
    return Result::NotSupported;
}

// Nothing is opened or read, so a missing file gives the same answer as an existing one and the
// device list stays as it is.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ImportDevicesDB(QString)
{
    KESTRIN_ENTER("ImportDevicesDB")
    return Result::NotSupported;
}

// The log entry arrives as a copy that ends with the call. The caller keeps its own structure and
// may reuse it at once.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_WriteLocalLogInfo(tagKestrin_LogInfo)
{
    KESTRIN_ENTER("WriteLocalLogInfo")
    return Result::NotSupported;
}

// The flag is not remembered. Switching on and switching off give the same answer.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EnableAutoModDeviceIP(bool)
{
    KESTRIN_ENTER("EnableAutoModDeviceIP")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAutoModifyIP(bool)
{
    KESTRIN_ENTER("SetAutoModifyIP")
    return Result::NotSupported;
}

// None of the seven arguments is checked or kept, so wrong addresses or login text do not show up
// as InvalidParam here.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ModifyIPWithoutLogin(const char *, const char *, int, const char *, const char *, const char *, const char *)
{
    KESTRIN_ENTER("ModifyIPWithoutLogin")
    return Result::NotSupported;
}

// The char buffer is left untouched. A caller that reads it as text must have initialised it or
// must check the result first.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SearchWifiDevices(long, int, char *)
{
    KESTRIN_ENTER("SearchWifiDevices")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAutoGetAddress(long, char *)
{
    KESTRIN_ENTER("GetAutoGetAddress")
    return Result::NotSupported;
}

// The address structure is neither read nor changed, and the device keeps its address.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ModifyDeviceIP(long, tagKestrin_AddrConfig *)
{
    KESTRIN_ENTER("ModifyDeviceIP")
    return Result::NotSupported;
}

// The text is not parsed, so the answer says nothing about whether the address is well formed or
// reachable.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_TestIP(const char *)
{
    KESTRIN_ENTER("TestIP")
    return Result::NotSupported;
}

// Both points are passed by value and dropped. The region shown in the window does not change.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_DisplayRegion(int, QPoint, QPoint, int, int, bool)
{
    KESTRIN_ENTER("DisplayRegion")
    return Result::NotSupported;
}

// No colour values are stored, so a later GetColorInfo cannot give back what was set here.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetColorInfo(int, tagKestrin_ColorInfo *)
{
    KESTRIN_ENTER("SetColorInfo")
    return Result::NotSupported;
}

// The structure keeps the caller's values. Showing them as the window's colours without checking
// the result would present made-up settings.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetColorInfo(int, tagKestrin_ColorInfo *)
{
    KESTRIN_ENTER("GetColorInfo")
    return Result::NotSupported;
}

// This form takes four ints, while SendPTZCtrl takes a long first and one int more. Both end in
// the same answer without moving a camera.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SendPTZCommand(int, int, int, int)
{
    KESTRIN_ENTER("SendPTZCommand")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SendPTZCtrl(long, int, int, int, int)
{
    KESTRIN_ENTER("SendPTZCtrl")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetFishEyeMode(long, int, int)
{
    KESTRIN_ENTER("SetFishEyeMode")
    return Result::NotSupported;
}

// No picture is taken and no file appears under the given name, so the caller must not try to open
// one afterwards.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CaptureByWnd(int, int, const char *)
{
    KESTRIN_ENTER("CaptureByWnd")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_CaptureByChannel(long, int, int, const char *, int)
{
    KESTRIN_ENTER("CaptureByChannel")
    return Result::NotSupported;
}

// Opening changes no state, which fits isSounding below: it goes on answering false after this
// call.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_OpenSound(int)
{
    KESTRIN_ENTER("OpenSound")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_CloseSound(int)
{
    KESTRIN_ENTER("CloseSound")
    return Result::NotSupported;
}

// A bool cannot carry NotSupported, so the answer is a plain false. A caller cannot tell from it
// whether sound is off or not supported; OpenSound gives that answer.
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_isSounding(int)
{
    // The BOOL form of the macro matches the bool return type. The int form belongs to functions
    // that answer with a result code.
    KESTRIN_ENTER_BOOL("isSounding")
    return false;
}

// As with isSounding, false stands in for the code that a bool cannot hold.
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_isRecording(int)
{
    KESTRIN_ENTER_BOOL("isRecording")
    return false;
}

// No talk session begins, so there is none to end: StopTalk gives the same answer whether or not
// this was called before.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartTalk(long, int)
{
    KESTRIN_ENTER("StartTalk")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopTalk(long, int)
{
    KESTRIN_ENTER("StopTalk")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_OpenTalk(int, bool)
{
    KESTRIN_ENTER("OpenTalk")
    return Result::NotSupported;
}

// The exported name is spelled with a capital L in CLient, as are the two audio functions after
// it. Callers that look it up by name need that exact spelling, while the name given to the macro
// has no prefix at all.
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_OpenAudioRecord(fKestrinAudioDataCallback, int, int, int, int, void *, int)
{
    KESTRIN_ENTER("OpenAudioRecord")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_CLient_CloseAudioRecord(int)
{
    KESTRIN_ENTER("CloseAudioRecord")
    return Result::NotSupported;
}

// The audio data is not copied or queued. The caller still owns the buffer and can release it as
// soon as the call returns.
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_InputAudioData(int, char *, int)
{
    KESTRIN_ENTER("InputAudioData")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAllRecord()
{
    KESTRIN_ENTER("StopAllRecord")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordPlan(int, RecordPlanUnit *)
{
    KESTRIN_ENTER("GetRecordPlan")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetRecordPlan(RecordPlanUnit *)
{
    KESTRIN_ENTER("SetRecordPlan")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordSettings(RecordSettings *)
{
    KESTRIN_ENTER("GetRecordSettings")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetRecordSettings(RecordSettings *)
{
    KESTRIN_ENTER("SetRecordSettings")
    return Result::NotSupported;
}

// Neither the record array nor the count is written. A caller that loops up to the count must
// check the result first or start the count at zero.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QureyLocalRecordByChannel(long, int, int64_t, int64_t, int, tagKestrin_RecordInfo *, int *)
{
    KESTRIN_ENTER("QureyLocalRecordByChannel")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_QureyLocalRecordByWnd(int, int64_t, int64_t, int, tagKestrin_RecordInfo *, int *)
{
    KESTRIN_ENTER("QureyLocalRecordByWnd")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_QueryDeviceRecord(long, int, int64_t, int64_t, int, int, int)
{
    KESTRIN_ENTER("QueryDeviceRecord")
    return Result::NotSupported;
}

// The callback and its user pointer are not kept, so this call leads to no position reports and
// the caller must not wait for one.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackByFile(int, tagKestrin_RecordInfo *, int, int64_t, fKestrinPlayEndCallBack, void *)
{
    KESTRIN_ENTER("PlaybackByFile")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackByTime(int, tagKestrin_TimeRecordInfo *, int, int64_t, fKestrinPlayEndCallBack, void *)
{
    KESTRIN_ENTER("PlaybackByTime")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPlayback(int)
{
    KESTRIN_ENTER("StopPlayback")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PasuePlayback(int)
{
    KESTRIN_ENTER("PasuePlayback")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_FastPlayback(int)
{
    KESTRIN_ENTER("FastPlayback")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SlowPlayback(int)
{
    KESTRIN_ENTER("SlowPlayback")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SeekPlayback(int, unsigned long)
{
    KESTRIN_ENTER("SeekPlayback")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackNextFrame(int)
{
    KESTRIN_ENTER("PlaybackNextFrame")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackPreFrame(int)
{
    KESTRIN_ENTER("PlaybackPreFrame")
    return Result::NotSupported;
}

// The code comes back where a play state is expected, and the play type is not written. Callers
// must rule out NotSupported before they treat the value as a state.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlaybackStatus(int, int *)
{
    KESTRIN_ENTER("GetPlaybackStatus")
    return Result::NotSupported;
}

// The value returned is a result code and not a speed, so it must not be shown as one.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlaySpeed(int)
{
    KESTRIN_ENTER("GetPlaySpeed")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAllPlayback()
{
    KESTRIN_ENTER("StopAllPlayback")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDownloadRecordFile(tagKestrin_RecordInfo *, fKestrinPlayEndCallBack, void *)
{
    KESTRIN_ENTER("StartDownloadRecordFile")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_DownloadByTime(tagKestrin_TimeRecordInfo *, fKestrinPlayEndCallBack, void *)
{
    KESTRIN_ENTER("DownloadByTime")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDownloadRecordFile(int)
{
    KESTRIN_ENTER("StopDownloadRecordFile")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDownloadRecordByTime(int)
{
    KESTRIN_ENTER("StopDownloadRecordByTime")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDownloadPath(const char *)
{
    KESTRIN_ENTER("SetDownloadPath")
    return Result::NotSupported;
}

// Nothing is written to the buffer, not even an empty string, so its earlier content remains.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDownloadPath(char *, int)
{
    KESTRIN_ENTER("GetDownloadPath")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_ChangedRecordFormatFromH264ToAVI(const char *, const char *, int)
{
    KESTRIN_ENTER("ChangedRecordFormatFromH264ToAVI")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDevAlarmRecord(long, int, int, int64_t, int64_t, int)
{
    KESTRIN_ENTER("StartDevAlarmRecord")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDevAlarmRecord(long, int, int, int)
{
    KESTRIN_ENTER("StopDevAlarmRecord")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartAlarmRecord(long, int, int, int64_t, int64_t)
{
    KESTRIN_ENTER("StartAlarmRecord")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAlarmRecord(long, int, int, int64_t, int64_t)
{
    KESTRIN_ENTER("StopAlarmRecord")
    return Result::NotSupported;
}

// The settings structure is not filled. Sending it back through the setter after ignoring the
// result would pass on whatever the caller had in it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceAlarmSettingConfig(long, int, AlarmSettings *)
{
    KESTRIN_ENTER("GetDeviceAlarmSettingConfig")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceAlarmSettingConfig(long, int, AlarmSettings *)
{
    KESTRIN_ENTER("SetDeviceAlarmSettingConfig")
    return Result::NotSupported;
}

// Takes an int first, where the two device functions above take a long and an int. The settings
// are not kept in either case.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAlarmSettings(int, AlarmSettings *)
{
    KESTRIN_ENTER("SetAlarmSettings")
    return Result::NotSupported;
}

// The arming structure stays as the caller passed it, and SetAlarmArmConfig below keeps nothing
// that could be read back here.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAlarmArmConfig(long, int, int, Kestrin_AlarmArmConfig *)
{
    KESTRIN_ENTER("GetAlarmArmConfig")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAlarmArmConfig(long, int, int, Kestrin_AlarmArmConfig *)
{
    KESTRIN_ENTER("SetAlarmArmConfig")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AlarmRecordPath(char *, bool)
{
    KESTRIN_ENTER("AlarmRecordPath")
    return Result::NotSupported;
}

// The output buffer and the numbers after it are ignored, so a buffer that is too small is not
// reported as such.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfig(long, int, int, char *, int, int)
{
    KESTRIN_ENTER("GetDeviceConfig")
    return Result::NotSupported;
}

// The configuration text is not parsed or sent, so broken text and correct text get the same
// answer.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfig(long, int, int, const char *, int)
{
    KESTRIN_ENTER("SetDeviceConfig")
    return Result::NotSupported;
}

// The V2 functions pass their own names to the macro, suffix included, and so are told apart from
// the first pair.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfig_V2(long, int, int, char *, int, int)
{
    KESTRIN_ENTER("GetDeviceConfig_V2")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfig_V2(long, int, int, const char *, int)
{
    KESTRIN_ENTER("SetDeviceConfig_V2")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfigByFunction(long, int, int, char *, int, int, char *)
{
    KESTRIN_ENTER("GetDeviceConfigByFunction")
    return Result::NotSupported;
}

// Takes the same argument types as its Get counterpart, with both texts as writable char pointers.
// Neither buffer is changed.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfigByFunction(long, int, int, char *, int, int, char *)
{
    KESTRIN_ENTER("SetDeviceConfigByFunction")
    return Result::NotSupported;
}

// The list behind the last pointer is not filled, so the caller has no bit rates to offer after
// this answer.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceEncodeConfigBitRateValue(long, int, char *, int, int, int *)
{
    KESTRIN_ENTER("GetDeviceEncodeConfigBitRateValue")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(long, int, char *, int, char *, int, int *)
{
    KESTRIN_ENTER("GetDeviceEncodeConfigBitRateValueByFrameChanged")
    return Result::NotSupported;
}

// Returns at once without contacting the device, so no loss of connection follows and a caller
// should not wait for the device to come back.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RebootDevice(long)
{
    KESTRIN_ENTER("RebootDevice")
    return Result::NotSupported;
}

// Identifies its target by text, where RebootDevice and SycDeviceTime take a long. The text is not
// read.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ClearDevLog(const char *)
{
    KESTRIN_ENTER("ClearDevLog")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SycDeviceTime(long)
{
    KESTRIN_ENTER("SycDeviceTime")
    return Result::NotSupported;
}

// The file is not opened and no upgrade begins, so no progress follows from this call.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDeviceUpgrade(long, char *, int, int)
{
    KESTRIN_ENTER("StartDeviceUpgrade")
    return Result::NotSupported;
}

// One answer covers the whole batch. The array of longs is not walked, so there is no separate
// result for a single device.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDeviceBatchUpgrade(char *, int, long *, int)
{
    KESTRIN_ENTER("StartDeviceBatchUpgrade")
    return Result::NotSupported;
}

// All arguments are dropped, including the time range, so a range that ends before it begins is
// not noticed.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QueryDeviceLogInfo(QString, int, int, int64_t, int64_t, int)
{
    KESTRIN_ENTER("QueryDeviceLogInfo")
    return Result::NotSupported;
}

// The callback is not called and not stored, nor is the user pointer. The caller may free what
// that pointer refers to right after the call.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ExportDeviceLogInfo(QString, int, int, int64_t, int64_t, fKestrinLogExportCallback, void *)
{
    KESTRIN_ENTER("ExportDeviceLogInfo")
    return Result::NotSupported;
}

// The return value is a result code and not the number of a new project, so it must not be passed
// on to GetViewProject or RemoveViewProject.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CreateViewProject(const char *, int, int)
{
    KESTRIN_ENTER("CreateViewProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetViewProject(int, tagKestrin_ViewProjectInfo *)
{
    KESTRIN_ENTER("GetViewProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveViewProject(int)
{
    KESTRIN_ENTER("RemoveViewProject")
    return Result::NotSupported;
}

// No position is remembered for GetNextViewProject. A loop over the projects has to end on the
// result code, as the structure gives no sign that nothing was found.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstViewProject(tagKestrin_ViewProjectInfo *)
{
    KESTRIN_ENTER("GetFirstViewProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextViewProject(tagKestrin_ViewProjectInfo *)
{
    KESTRIN_ENTER("GetNextViewProject")
    return Result::NotSupported;
}

// The code takes the place of a count. A caller that sizes an array or a loop with it must first
// compare it with NotSupported.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourGroupCount()
{
    KESTRIN_ENTER("GetTourGroupCount")
    return Result::NotSupported;
}

// Works with GetNextTourGroup as a first and next pair. Neither keeps a position, so calling next
// without first makes no difference.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstTourGroup(Kestrin_TourGroupInfo *)
{
    KESTRIN_ENTER("GetFirstTourGroup")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextTourGroup(Kestrin_TourGroupInfo *)
{
    KESTRIN_ENTER("GetNextTourGroup")
    return Result::NotSupported;
}

// The group is not copied and the pointer is not kept, so the structure can go out of scope after
// the call.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AppendTourGroup(Kestrin_TourGroupInfo *)
{
    KESTRIN_ENTER("AppendTourGroup")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveTourGroup(int)
{
    KESTRIN_ENTER("RemoveTourGroup")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourGroup(int, Kestrin_TourGroupInfo *)
{
    KESTRIN_ENTER("GetTourGroup")
    return Result::NotSupported;
}

// The ID and the new content are not compared with anything, so editing a group that does not
// exist gives the same answer as editing any other.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditTourGroup(int, Kestrin_TourGroupInfo *)
{
    KESTRIN_ENTER("EditTourGroup")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProjectsCount()
{
    KESTRIN_ENTER("GetTourProjectsCount")
    return Result::NotSupported;
}

// As with the total count, the result is a code and not a number of projects, whatever group ID is
// given.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProjectsCountByGroupID(int)
{
    KESTRIN_ENTER("GetTourProjectsCountByGroupID")
    return Result::NotSupported;
}

// The structure is left alone, so a caller that reuses one structure for the whole walk still sees
// its old content in it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstTourProject(tagKestrin_ProjectInfo *)
{
    KESTRIN_ENTER("GetFirstTourProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextTourProject(tagKestrin_ProjectInfo *)
{
    KESTRIN_ENTER("GetNextTourProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AppendTourProject(tagKestrin_ProjectInfo *)
{
    KESTRIN_ENTER("AppendTourProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveTourProject(int)
{
    KESTRIN_ENTER("RemoveTourProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProject(int, tagKestrin_ProjectInfo *)
{
    KESTRIN_ENTER("GetTourProject")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditTourProject(int, tagKestrin_ProjectInfo *)
{
    KESTRIN_ENTER("EditTourProject")
    return Result::NotSupported;
}

// No timer or tour state is set up, so windows keep what they show and StopTour has nothing to
// undo.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartTour(int, int)
{
    KESTRIN_ENTER("StartTour")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopTour()
{
    KESTRIN_ENTER("StopTour")
    return Result::NotSupported;
}

// Returns int, unlike isSounding and isRecording, and so can say NotSupported. Testing it as a
// truth value would mix that code up with a yes or no.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_IsTouring()
{
    KESTRIN_ENTER("IsTouring")
    return Result::NotSupported;
}

// The structure is passed by value, while AddRecordPlanTime takes a pointer to const. In both
// cases the caller's data is unchanged and nothing is stored.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddRecordPlanDevice(tagKestrin_RecordPlanDevice)
{
    KESTRIN_ENTER("AddRecordPlanDevice")
    return Result::NotSupported;
}

// Neither the array nor the int after it is used. The return value is not a number of devices, and
// the elements keep their old content.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAllRecordPlanDevices(tagKestrin_RecordPlanDevice *, int)
{
    KESTRIN_ENTER("GetAllRecordPlanDevices")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddRecordPlanTime(const tagKestrin_RecordPlanTime *)
{
    KESTRIN_ENTER("AddRecordPlanTime")
    return Result::NotSupported;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveRecordPlanTime(long, int)
{
    KESTRIN_ENTER("RemoveRecordPlanTime")
    return Result::NotSupported;
}

// The output pointer comes first here, ahead of the ID and channel that select the plan. It is not
// written to.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordPlanTimeByIDandChannel(tagKestrin_RecordPlanTime *, long, int)
{
    KESTRIN_ENTER("GetRecordPlanTimeByIDandChannel")
    return Result::NotSupported;
}

// The path is not stored and no folder is created, so GetCapturePath cannot return it later.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetCapturePath(const char *)
{
    KESTRIN_ENTER("SetCapturePath")
    return Result::NotSupported;
}

// The buffer and its size are not checked, so null gives NotSupported and not InvalidParam. The
// text in the buffer must not be used as a path after this answer.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetCapturePath(char *, int)
{
    KESTRIN_ENTER("GetCapturePath")
    return Result::NotSupported;
}
