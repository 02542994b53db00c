// Exported functions: panes and live preview.
#include "kestrinclient.h"

#include "apicommon.h"
#include "simulator/preview.h"
#include "simulator/results.h"

using namespace KestrinSim;

// Carries C calls for panes and live preview into the one Library object. Each function takes the
// library lock, forwards its arguments to lib().preview() and returns what that gives back. The
// guard `g` lives until the return expression has been evaluated, so the whole preview call runs
// under the lock. Out pointers and window numbers are passed on as given, without a check at this
// level.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_CreatePlayWindow(int nWndNo, void *hWnd, int nType)
{
    KESTRIN_ENTER("CreatePlayWindow")
    auto g = lib().lock();
    return lib().preview().createWindow(nWndNo, hWnd, nType);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartPreview(long lDeviceID, int nWndNo, int nChannel, int nStream,
                                                        bool bBatch)
{
    // bBatch has no effect: true and false start the pane in the same way.
    Q_UNUSED(bBatch)
    return asyncEntry("StartPreview", [&] {
        // Locking inside the lambda ties the lock to the run of the lambda, not to asyncEntry
        // around it.
        auto g = lib().lock();
        // Records hold device ids in 32 bits, so an id taken from one survives the narrowing to
        // int.
        return lib().preview().start(int(lDeviceID), nWndNo, nChannel, nStream);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPreview(long lDeviceID, int nChannel)
{
    KESTRIN_ENTER("StopPreview")
    auto g = lib().lock();
    return lib().preview().stopChannel(int(lDeviceID), nChannel);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopPreviewByWnd(int nWndNo, int nSource)
{
    KESTRIN_ENTER("StopPreviewByWnd")
    auto g = lib().lock();
    return lib().preview().stopByWindow(nWndNo, nSource);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetWndChannelInfo(int nWndNo, long *pDeviceID, int *pChannel)
{
    KESTRIN_ENTER("GetWndChannelInfo")
    auto g = lib().lock();
    return lib().preview().windowChannel(nWndNo, pDeviceID, pChannel);
}

KESTRIN_API bool KESTRIN_CALL Kestrin_Client_IsWindowPlaying(int nWndNo)
{
    KESTRIN_ENTER_BOOL("IsWindowPlaying")
    auto g = lib().lock();
    return lib().preview().isPlaying(nWndNo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetVideoSize(int nWndNo, int *pWidth, int *pHeight)
{
    KESTRIN_ENTER("GetVideoSize")
    auto g = lib().lock();
    return lib().preview().videoSize(nWndNo, pWidth, pHeight);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlayStatus(int nWndNo, int *pStatus)
{
    KESTRIN_ENTER("GetPlayStatus")
    auto g = lib().lock();
    return lib().preview().playStatus(nWndNo, pStatus);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetPlayRenderStatus(int nFirstWndNo, int nLastWndNo, bool bShow)
{
    KESTRIN_ENTER("SetPlayRenderStatus")
    auto g = lib().lock();
    return lib().preview().setRender(nFirstWndNo, nLastWndNo, bShow);
}
