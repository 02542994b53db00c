// Exported functions: what acts on live windows besides opening them, and talk.
#include "kestrinclient.h"

#include "apicommon.h"
#include "simulator/livecontrols.h"
#include "simulator/results.h"

using namespace KestrinSim;

// The points and the size they are measured in are passed on unchanged. bEnable goes with them, so
// one call serves for switching the region on and off.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_DisplayRegion(int nWndNo, QPoint start, QPoint end, int nWidth, int nHeight,
                                                         bool bEnable)
{
    KESTRIN_ENTER("DisplayRegion")
    auto g = lib().lock();
    return lib().live().displayRegion(nWndNo, start, end, nWidth, nHeight, bEnable);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetColorInfo(int nWndNo, tagKestrin_ColorInfo *pColor)
{
    // The null check has to stand before the call below, which dereferences pColor.
    KESTRIN_ENTER("SetColorInfo")
    if (!pColor)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().live().setColor(nWndNo, *pColor);
}

// The service fills the record itself, so whether *pColor is changed when it fails is up to it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetColorInfo(int nWndNo, tagKestrin_ColorInfo *pColor)
{
    KESTRIN_ENTER("GetColorInfo")
    if (!pColor)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().live().color(nWndNo, pColor);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SendPTZCommand(int nWndNo, int nCommand, int nStep, int nParam)
{
    // Takes nStep before nParam, while SendPTZCtrl takes nParam before nStep, and each passes them
    // on in its own order. All are int, so the compiler does not notice a swap.
    return asyncEntry("SendPTZCommand", [&] {
        auto g = lib().lock();
        return lib().live().ptzByWindow(nWndNo, nCommand, nStep, nParam);
    });
}

// Addresses the camera by device and channel, so no window has to be showing it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SendPTZCtrl(long lDeviceID, int nChannel, int nCommand, int nParam, int nStep)
{
    return asyncEntry("SendPTZCtrl", [&] {
        auto g = lib().lock();
        return lib().live().ptz(int(lDeviceID), nChannel, nCommand, nParam, nStep);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetFishEyeMode(long lDeviceID, int nChannel, int nMode)
{
    KESTRIN_ENTER("SetFishEyeMode")
    auto g = lib().lock();
    return lib().live().setFishEye(int(lDeviceID), nChannel, nMode);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_CaptureByWnd(int nWndNo, int nFormat, const char *szPath)
{
    // The path is read inside the lambda, so szPath has to stay valid until the call returns.
    return asyncEntry("CaptureByWnd", [&] {
        auto g = lib().lock();
        return lib().live().captureByWindow(nWndNo, nFormat, textArg(szPath));
    });
}

// Works without a window and takes an extra nKind, which the capture by window does not have.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CaptureByChannel(long lDeviceID, int nChannel, int nFormat, const char *szPath,
                                                            int nKind)
{
    return asyncEntry("CaptureByChannel", [&] {
        auto g = lib().lock();
        return lib().live().captureByChannel(int(lDeviceID), nChannel, nFormat, textArg(szPath), nKind);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_OpenSound(int nWndNo)
{
    KESTRIN_ENTER("OpenSound")
    auto g = lib().lock();
    return lib().live().openSound(nWndNo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_CloseSound(int nWndNo)
{
    KESTRIN_ENTER("CloseSound")
    auto g = lib().lock();
    return lib().live().closeSound(nWndNo);
}

// Returns a plain yes or no, hence the BOOL form of the entry macro: a nonzero error code returned
// from here would turn into true.
KESTRIN_API bool KESTRIN_CALL Kestrin_Client_isSounding(int nWndNo)
{
    KESTRIN_ENTER_BOOL("isSounding")
    auto g = lib().lock();
    return lib().live().isSounding(nWndNo);
}

// A talk is named by device and channel; StopTalk needs the same pair to end it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartTalk(long lDeviceID, int nChannel)
{
    return asyncEntry("StartTalk", [&] {
        auto g = lib().lock();
        return lib().live().startTalk(int(lDeviceID), nChannel);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopTalk(long lDeviceID, int nChannel)
{
    return asyncEntry("StopTalk", [&] {
        auto g = lib().lock();
        return lib().live().stopTalk(int(lDeviceID), nChannel);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_OpenTalk(int nPort, bool bOpen)
{
    KESTRIN_ENTER("OpenTalk")
    auto g = lib().lock();
    return lib().live().openTalk(nPort, bOpen);
}

// The capital L in "CLient" is part of the exported name here and in the next two functions.
// Correcting the spelling would break every program linked against it.
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_OpenAudioRecord(fKestrinAudioDataCallback cbData, int nBitsPerSample,
                                                           int nSamplesPerSec, int nLength, int nReserved, void *pUser,
                                                           int nVendor)
{
    Q_UNUSED(nReserved)
    Q_UNUSED(nVendor)
    KESTRIN_ENTER("OpenAudioRecord")
    // Not under the library lock: opening may wait for an earlier capture's
    // thread, whose callback may be calling in.
    return lib().live().openAudioRecord(cbData, nBitsPerSample, nSamplesPerSec, nLength, pUser);
}

// Called without the library lock, like the opening. If closing waits for the capture's thread
// while its callback waits for the lock, holding it here would leave both stuck.
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_CloseAudioRecord(int nVendor)
{
    Q_UNUSED(nVendor)
    KESTRIN_ENTER("CloseAudioRecord")
    return lib().live().closeAudioRecord();
}

// This one does take the lock, so a capture callback that feeds its data in here needs the lock to
// be free.
KESTRIN_API int KESTRIN_CALL Kestrin_CLient_InputAudioData(int nPort, char *pData, int nSize)
{
    KESTRIN_ENTER("InputAudioData")
    auto g = lib().lock();
    return lib().live().inputAudio(nPort, pData, nSize);
}
