// Exported functions: local recording, record search, playback, downloads
// and alarm recording.
#include "kestrinclient.h"

#include "apicommon.h"
#include "localtext.h"
#include "simulator/localrecorder.h"
#include "simulator/playback.h"
#include "simulator/preview.h"
#include "simulator/results.h"

#include <cstring>

using namespace KestrinSim;

namespace {

// 1 << 16 is 65536. The two playback entry points compare their count with a strict greater-than,
// so 65536 items pass and 65537 are refused.
constexpr int kMaxRecords = 1 << 16;

// Shared by the two path getters at the end of their work. They call it while holding the library
// lock, so the stored path cannot be replaced by another locked caller during the copy.
int copyPath(const QByteArray &path, char *out, int size)
{
    // A null buffer or a size of zero or less is refused before anything is written, so the
    // caller's memory stays as it was.
    if (!out || size <= 0)
        return Result::InvalidParam;
    // The size goes along with the buffer so that the write can be bounded by it. A path longer
    // than the buffer is not reported here: the answer is still Success.
    LocalText::writeField(out, size, path);
    return Result::Success;
}

} // namespace

// ---- local recording

KESTRIN_API bool KESTRIN_CALL Kestrin_Client_isRecording(int nWndNo)
{
    // The BOOL form of the entry macro is used because this function returns bool and has no room
    // for a result code.
    KESTRIN_ENTER_BOOL("isRecording")
    auto g = lib().lock();
    return lib().recorder().isRecording(nWndNo);
}

// The recorder's answer is handed back unchanged. The lock guard g lives until the function
// returns, so the whole stop runs as one step for other callers that take the lock.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAllRecord()
{
    KESTRIN_ENTER("StopAllRecord")
    auto g = lib().lock();
    return lib().recorder().stopAll();
}

// The pointer goes to the recorder unchecked, unlike in the setter, which has to dereference it
// here and so tests it first.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordPlan(int nChannel, RecordPlanUnit *pUnit)
{
    KESTRIN_ENTER("GetRecordPlan")
    auto g = lib().lock();
    return lib().recorder().plan(nChannel, pUnit);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetRecordPlan(RecordPlanUnit *pUnit)
{
    KESTRIN_ENTER("SetRecordPlan")
    if (!pUnit)
        return Result::InvalidParam;
    auto g = lib().lock();
    // The plan is passed by dereferencing the caller's pointer, which is why null must be turned
    // away above. The unit itself carries what the recorder needs, as no channel is passed
    // separately.
    return lib().recorder().setPlan(*pUnit);
}

// Record settings are kept by the client object and not by the recorder that holds the plans. The
// client call gives back no result, so Success is returned once the pointer has passed the null
// test.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordSettings(RecordSettings *pSettings)
{
    KESTRIN_ENTER("GetRecordSettings")
    if (!pSettings)
        return Result::InvalidParam;
    auto g = lib().lock();
    lib().client().recordSettings(pSettings);
    return Result::Success;
}

// Counterpart of the getter on the same client object. Here the client does return a result, so a
// refusal of the values reaches the caller.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetRecordSettings(RecordSettings *pSettings)
{
    KESTRIN_ENTER("SetRecordSettings")
    if (!pSettings)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().client().setRecordSettings(*pSettings);
}

// ---- record search

KESTRIN_API int KESTRIN_CALL Kestrin_Client_QureyLocalRecordByChannel(long lDeviceID, int nChannel, int64_t tBegin,
                                                                     int64_t tEnd, int nType,
                                                                     tagKestrin_RecordInfo *pRecords, int *pCount)
{
    Q_UNUSED(nType)
    KESTRIN_ENTER("QureyLocalRecordByChannel")
    auto g = lib().lock();
    // The device ID is narrowed from long to int. Where long has 64 bits, only IDs that fit an int
    // keep their value. The record type takes no part in the search, so callers must filter by
    // type themselves.
    return lib().recorder().query(int(lDeviceID), nChannel, tBegin, tEnd, pRecords, pCount);
}

// Same search as by channel, but keyed by a window number, leaving it to the recorder to work out
// what that window refers to.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QureyLocalRecordByWnd(int nWndNo, int64_t tBegin, int64_t tEnd, int nType,
                                                                 tagKestrin_RecordInfo *pRecords, int *pCount)
{
    Q_UNUSED(nType)
    KESTRIN_ENTER("QureyLocalRecordByWnd")
    auto g = lib().lock();
    return lib().recorder().queryByWindow(nWndNo, tBegin, tEnd, pRecords, pCount);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_QueryDeviceRecord(long lDeviceID, int nChannel, int64_t tBegin, int64_t tEnd,
                                                             int nType, int nSearchNum, int nStreamType)
{
    // The lambda captures the arguments by reference, so it has to run before this function
    // returns. The same holds for the other asyncEntry calls below.
    return asyncEntry("QueryDeviceRecord", [&] {
        auto g = lib().lock();
        // Unlike the two local searches, this one passes the record type on and takes no output
        // array, so the return value is the only thing the caller gets directly.
        return lib().playback().queryDevice(int(lDeviceID), nChannel, tBegin, tEnd, nType, nSearchNum, nStreamType);
    });
}

// ---- playback

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackByFile(int nWndNo, tagKestrin_RecordInfo *pRecords, int nCount,
                                                          int64_t tSeek, fKestrinPlayEndCallBack cbPos, void *pUser)
{
    // The count is tested before the lock is taken, so an oversized request does not hold up other
    // callers. Only the upper limit is tested here: zero, negative counts and a null array go on
    // to playFiles.
    return asyncEntry("PlaybackByFile", [&] {
        if (nCount > kMaxRecords)
            return Result::InvalidParam;
        auto g = lib().lock();
        return lib().playback().playFiles(nWndNo, pRecords, nCount, tSeek, cbPos, pUser);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackByTime(int nWndNo, tagKestrin_TimeRecordInfo *pRanges, int nCount,
                                                          int64_t tSeek, fKestrinPlayEndCallBack cbPos, void *pUser)
{
    // Works like PlaybackByFile, with the same limit, but hands over time ranges instead of
    // records.
    return asyncEntry("PlaybackByTime", [&] {
        if (nCount > kMaxRecords)
            return Result::InvalidParam;
        auto g = lib().lock();
        return lib().playback().playRanges(nWndNo, pRanges, nCount, tSeek, cbPos, pUser);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPlayback(int nWndNo)
{
    KESTRIN_ENTER("StopPlayback")
    auto g = lib().lock();
    return lib().playback().stop(nWndNo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PasuePlayback(int nWndNo)
{
    KESTRIN_ENTER("PasuePlayback")
    auto g = lib().lock();
    return lib().playback().pause(nWndNo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_FastPlayback(int nWndNo)
{
    KESTRIN_ENTER("FastPlayback")
    auto g = lib().lock();
    // The flag selects the direction: true is faster, and SlowPlayback passes false to the same
    // method.
    return lib().playback().changeSpeed(nWndNo, true);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SlowPlayback(int nWndNo)
{
    KESTRIN_ENTER("SlowPlayback")
    auto g = lib().lock();
    return lib().playback().changeSpeed(nWndNo, false);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SeekPlayback(int nWndNo, unsigned long lPos)
{
    KESTRIN_ENTER("SeekPlayback")
    auto g = lib().lock();
    return lib().playback().seek(nWndNo, lPos);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackNextFrame(int nWndNo)
{
    KESTRIN_ENTER("PlaybackNextFrame")
    auto g = lib().lock();
    // Stepping shares one method for both directions: true moves forward here, and
    // PlaybackPreFrame passes false to move back.
    return lib().playback().step(nWndNo, true);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_PlaybackPreFrame(int nWndNo)
{
    KESTRIN_ENTER("PlaybackPreFrame")
    auto g = lib().lock();
    return lib().playback().step(nWndNo, false);
}

// Combines two sources under one lock. Playback is asked first, and the live preview counts only
// when playback does not own the window. A window that neither is using gives PlayState_None.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlaybackStatus(int nWndNo, int *pPlayType)
{
    KESTRIN_ENTER("GetPlaybackStatus")
    auto g = lib().lock();
    if (lib().playback().owns(nWndNo))
        return lib().playback().status(nWndNo, pPlayType);
    const auto w = lib().preview().windowState(nWndNo);
    // The window state may be absent, so it is tested before its playing flag is read. A known
    // window that is not playing falls through to PlayState_None.
    if (w && w->playing) {
        // The type is optional for the caller. It is written only when live video is found, so
        // after PlayState_None the variable still holds its earlier value and must not be read.
        if (pPlayType)
            *pPlayType = PlayType_Live;
        return PlayState_Playing;
    }
    return PlayState_None;
}

// The speed comes back through the same int that other functions use for result codes, so callers
// need to know which values are speeds.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlaySpeed(int nWndNo)
{
    KESTRIN_ENTER("GetPlaySpeed")
    auto g = lib().lock();
    return lib().playback().speed(nWndNo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAllPlayback()
{
    KESTRIN_ENTER("StopAllPlayback")
    auto g = lib().lock();
    return lib().playback().stopAll();
}

// ---- downloads

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDownloadRecordFile(tagKestrin_RecordInfo *pRecord,
                                                                   fKestrinPlayEndCallBack cbPos, void *pUser)
{
    // Progress travels as messages; the position callback belongs to playback.
    Q_UNUSED(cbPos)
    Q_UNUSED(pUser)
    return asyncEntry("StartDownloadRecordFile", [&] {
        // The record is dereferenced below, so null is refused first, before the lock is taken.
        if (!pRecord)
            return Result::InvalidParam;
        auto g = lib().lock();
        return lib().playback().downloadFile(*pRecord);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_DownloadByTime(tagKestrin_TimeRecordInfo *pRange,
                                                          fKestrinPlayEndCallBack cbPos, void *pUser)
{
    Q_UNUSED(cbPos)
    Q_UNUSED(pUser)
    return asyncEntry("DownloadByTime", [&] {
        if (!pRange)
            return Result::InvalidParam;
        auto g = lib().lock();
        return lib().playback().downloadRange(*pRange);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDownloadRecordFile(int nDownloadID)
{
    KESTRIN_ENTER("StopDownloadRecordFile")
    auto g = lib().lock();
    // Only the ID picks the download. StopDownloadRecordByTime makes the same call, so for a given
    // ID the two functions act alike.
    return lib().playback().stopDownload(nDownloadID);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDownloadRecordByTime(int nDownloadID)
{
    KESTRIN_ENTER("StopDownloadRecordByTime")
    auto g = lib().lock();
    return lib().playback().stopDownload(nDownloadID);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDownloadPath(const char *szPath)
{
    KESTRIN_ENTER("SetDownloadPath")
    auto g = lib().lock();
    return lib().client().setDownloadPath(textArg(szPath));
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDownloadPath(char *szPath, int nSize)
{
    KESTRIN_ENTER("GetDownloadPath")
    auto g = lib().lock();
    return copyPath(lib().client().downloadPath(), szPath, nSize);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_ChangedRecordFormatFromH264ToAVI(const char *szSource, const char *szTarget,
                                                                            int nSource)
{
    return asyncEntry("ChangedRecordFormatFromH264ToAVI", [&] {
        auto g = lib().lock();
        // Both names are converted from the local 8-bit encoding before the call, unlike in
        // SetDownloadPath, which passes its text on as textArg delivers it.
        return lib().playback().convert(LocalText::fromLocal8(textArg(szSource)),
                                        LocalText::fromLocal8(textArg(szTarget)), nSource);
    });
}

// ---- alarm recording

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType,
                                                               int64_t tStart, int64_t tEnd, int nWndNo)
{
    Q_UNUSED(nWndNo)
    KESTRIN_ENTER("StartDevAlarmRecord")
    auto g = lib().lock();
    // Same recorder call as in StartAlarmRecord; the window number has no influence on what is
    // recorded.
    return lib().recorder().startAlarmRecord(int(lDeviceID), nChannel, nAlarmType, tStart, tEnd);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nWndNo)
{
    Q_UNUSED(nWndNo)
    KESTRIN_ENTER("StopDevAlarmRecord")
    auto g = lib().lock();
    return lib().recorder().stopAlarmRecord(int(lDeviceID), nChannel, nAlarmType);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartAlarmRecord(long lDeviceID, int nChannel, int nAlarmType,
                                                            int64_t tStart, int64_t tEnd)
{
    KESTRIN_ENTER("StartAlarmRecord")
    auto g = lib().lock();
    return lib().recorder().startAlarmRecord(int(lDeviceID), nChannel, nAlarmType, tStart, tEnd);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopAlarmRecord(long lDeviceID, int nChannel, int nAlarmType,
                                                           int64_t tStart, int64_t tEnd)
{
    Q_UNUSED(tStart)
    Q_UNUSED(tEnd)
    KESTRIN_ENTER("StopAlarmRecord")
    auto g = lib().lock();
    // A stop names its recording by device, channel and alarm type alone. The times are not
    // compared, so a caller may pass other times than it gave at the start.
    return lib().recorder().stopAlarmRecord(int(lDeviceID), nChannel, nAlarmType);
}

// One buffer serves both directions: with bSet true it is read as the new path, otherwise it is
// filled with the current one. Null is refused in both cases.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AlarmRecordPath(char *szPath, bool bSet)
{
    KESTRIN_ENTER("AlarmRecordPath")
    if (!szPath)
        return Result::InvalidParam;
    auto g = lib().lock();
    if (bSet)
        return lib().client().setAlarmRecordPath(textArg(szPath));
    // The caller's buffer holds 512 bytes.
    constexpr int kPathBuffer = 512;
    // No size comes from the caller, so when reading, the buffer must really have room for 512
    // bytes; a smaller one could be overrun.
    return copyPath(lib().client().alarmRecordPath(), szPath, kPathBuffer);
}
