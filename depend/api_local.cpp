// Exported functions: the client's local stores (views, tours, record plan,
// folders) and the library's own services (update check, local log, device
// list files).
#include "kestrinclient.h"

#include "apicommon.h"
#include "privatefile.h"
#include "localtext.h"
#include "simulator/devices.h"
#include "simulator/preview.h"
#include "simulator/results.h"
#include "simulator/tours.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace KestrinSim;

namespace {

// Returned by CreateViewProject when no window in the asked range is playing, so that a caller can
// tell this from a bad argument.
constexpr int kNoWindowPlays = -23;
// Upper limit for the windows of one view. It also bounds the index into videoList, so that array
// has to hold at least this many entries.
constexpr int kWindowsPerPage = 64;
// Both ends are allowed: 1 and 7 pass, 0 and 8 are refused.
constexpr int kMinFluency = 1;
constexpr int kMaxFluency = 7;

} // namespace

// ---- views

KESTRIN_API int KESTRIN_CALL Kestrin_Client_CreateViewProject(const char *szName, int nBaseIndex, int nCount)
{
    // Saves what a range of windows is playing as a named view. The checks run from cheap to
    // costly: arguments, open store, name, then the windows; a name already taken is therefore
    // reported even when nothing plays.
    KESTRIN_ENTER("CreateViewProject")
    const QByteArray name = textArg(szName);
    // The limit on nCount is what keeps videoList[i] inside its array further down.
    if (name.isEmpty() || nBaseIndex < 0 || nCount < 1 || nCount > kWindowsPerPage)
        return Result::InvalidParam;
    auto g = lib().lock();
    if (!lib().views().isOpen())
        return Result::UserNotExist;
    // The name as the field keeps it (cut at a character): two long names
    // that differ only past the field's end are one name.
    tagKestrin_ViewProjectInfo view{};
    // The record starts out zeroed, so the slots of windows that do not play stay empty without
    // further work.
    LocalText::writeField(view.name, sizeof view.name, name);
    // Compares the text read back out of the field, not the one passed in, because the field's
    // text is what gets stored.
    if (lib().views().viewNameExists(LocalText::readFieldBytes(view.name, qsizetype(sizeof view.name))))
        return ViewStore::kNameExists;
    view.nBaseIndex = nBaseIndex;
    view.nCount = nCount;
    bool any = false;
    for (int i = 0; i < nCount; ++i) {
        // Slot i stands for window nBaseIndex + i, and gaps are kept. With base 64, count 4 and
        // only windows 64 and 66 playing, slots 0 and 2 are filled while 1 and 3 stay empty.
        const auto w = lib().preview().windowState(nBaseIndex + i);
        // A window may have no state at all, so the optional is tested before it is read.
        if (!w || !w->playing)
            continue;
        view.videoList[i] = tagKestrin_ProjectVideoInfo{true, {}, w->device, w->channel, w->stream};
        any = true;
    }
    // A view with no picture in it is not stored. One playing window is enough.
    if (!any)
        return kNoWindowPlays;
    return lib().views().addView(view);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetViewProject(int nID, tagKestrin_ViewProjectInfo *pInfo)
{
    KESTRIN_ENTER("GetViewProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    // Points into the store, so the record is copied out while the lock is still held; the pointer
    // must not be kept beyond this function.
    const tagKestrin_ViewProjectInfo *view = lib().views().view(nID);
    if (!view)
        return Result::InvalidParam;
    *pInfo = *view;
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveViewProject(int nID)
{
    KESTRIN_ENTER("RemoveViewProject")
    auto g = lib().lock();
    // Receives the record as it is taken out, because the store no longer has it when the message
    // is built.
    tagKestrin_ViewProjectInfo removed{};
    // An unknown id ends here, before any message is sent.
    if (!lib().views().removeView(nID, &removed))
        return Result::InvalidParam;
    // The program logs the removal from the record this names.
    const char *kept = lib().bus().keepBuffer(QByteArray(reinterpret_cast<const char *>(&removed), sizeof removed));
    // The message carries the record's address as an integer. It has to be the copy held by the
    // bus: the local record is gone once this function returns, while the message may be read
    // later.
    lib().bus().notify("RemoveViewProject", 0,
                       {Message{Msg_VideoWindowControl, VideoWindowControlEvent_GetRemoveViewLogInfo, 0, 0, nID,
                                intptr_t(kept)}});
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstViewProject(tagKestrin_ViewProjectInfo *pInfo)
{
    KESTRIN_ENTER("GetFirstViewProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    // Sets the store's position to the start; GetNextViewProject goes on from there. The position
    // is in the store, not with the caller, so two walks at the same time would disturb each
    // other.
    const tagKestrin_ViewProjectInfo *view = lib().views().firstView();
    // 0 means that there is no view to give, and is not an error. An empty store answers so at
    // once, and pInfo is left unwritten.
    if (!view)
        return 0;
    *pInfo = *view;
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextViewProject(tagKestrin_ViewProjectInfo *pInfo)
{
    KESTRIN_ENTER("GetNextViewProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    // Takes no argument, so it depends on an earlier firstView. The lock covers one step and not
    // the whole walk.
    const tagKestrin_ViewProjectInfo *view = lib().views().nextView();
    if (!view)
        return 0;
    *pInfo = *view;
    return Result::Success;
}

// ---- tour groups

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourGroupCount()
{
    // Returns the number itself and not a result code.
    KESTRIN_ENTER("GetTourGroupCount")
    auto g = lib().lock();
    return lib().views().groupCount();
}

// The groups are walked like the views: first, then next until 0 comes back.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstTourGroup(Kestrin_TourGroupInfo *pInfo)
{
    KESTRIN_ENTER("GetFirstTourGroup")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    const Kestrin_TourGroupInfo *group = lib().views().firstGroup();
    if (!group)
        return 0;
    *pInfo = *group;
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextTourGroup(Kestrin_TourGroupInfo *pInfo)
{
    KESTRIN_ENTER("GetNextTourGroup")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    // Gives null after the last group, which the next line turns into the 0 that ends the caller's
    // loop.
    const Kestrin_TourGroupInfo *group = lib().views().nextGroup();
    if (!group)
        return 0;
    *pInfo = *group;
    return Result::Success;
}

// The store receives the pointer itself, so the null check here comes before any use of it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AppendTourGroup(Kestrin_TourGroupInfo *pInfo)
{
    KESTRIN_ENTER("AppendTourGroup")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().views().appendGroup(pInfo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveTourGroup(int nIndex)
{
    KESTRIN_ENTER("RemoveTourGroup")
    auto g = lib().lock();
    return lib().views().removeGroup(nIndex);
}

// The store fills the record and supplies the result, so there is no pointer into the store to
// copy from as there is in the walk.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourGroup(int nIndex, Kestrin_TourGroupInfo *pInfo)
{
    KESTRIN_ENTER("GetTourGroup")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().views().group(nIndex, pInfo);
}

// Replaces the group at nIndex with the caller's record; an index that does not fit is for the
// store to answer.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditTourGroup(int nIndex, Kestrin_TourGroupInfo *pInfo)
{
    KESTRIN_ENTER("EditTourGroup")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().views().editGroup(nIndex, *pInfo);
}

// ---- tours

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProjectsCount()
{
    // Asks for the count without naming a group; the call below passes one.
    KESTRIN_ENTER("GetTourProjectsCount")
    auto g = lib().lock();
    return lib().views().tourCount();
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProjectsCountByGroupID(int nGroupID)
{
    KESTRIN_ENTER("GetTourProjectsCountByGroupID")
    auto g = lib().lock();
    return lib().views().tourCount(nGroupID);
}

// Starts a walk that is not limited to a group: firstTour gets no group id, so a caller that wants
// one group has to pick its tours out.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstTourProject(tagKestrin_ProjectInfo *pInfo)
{
    KESTRIN_ENTER("GetFirstTourProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    const tagKestrin_ProjectInfo *tour = lib().views().firstTour();
    if (!tour)
        return 0;
    *pInfo = *tour;
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextTourProject(tagKestrin_ProjectInfo *pInfo)
{
    KESTRIN_ENTER("GetNextTourProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    // Continues from the position the store keeps, so the caller must have begun with
    // GetFirstTourProject.
    const tagKestrin_ProjectInfo *tour = lib().views().nextTour();
    if (!tour)
        return 0;
    *pInfo = *tour;
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AppendTourProject(tagKestrin_ProjectInfo *pInfo)
{
    KESTRIN_ENTER("AppendTourProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().views().appendTour(pInfo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveTourProject(int nIndex)
{
    KESTRIN_ENTER("RemoveTourProject")
    auto g = lib().lock();
    return lib().views().removeTour(nIndex);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetTourProject(int nIndex, tagKestrin_ProjectInfo *pInfo)
{
    KESTRIN_ENTER("GetTourProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().views().tour(nIndex, pInfo);
}

// The record is handed over by dereferencing pInfo, which the check above makes possible.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditTourProject(int nIndex, tagKestrin_ProjectInfo *pInfo)
{
    KESTRIN_ENTER("EditTourProject")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().views().editTour(nIndex, *pInfo);
}

// Groups and tours are stored in views(), but running them is the work of tours(). This call joins
// the two: a group id from the store and the window to start from.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartTour(int nBaseWndNo, int nGroupID)
{
    KESTRIN_ENTER("StartTour")
    auto g = lib().lock();
    return lib().tours().start(nBaseWndNo, nGroupID);
}

// Takes neither window nor group, so it cannot stop one tour and leave another running.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StopTour()
{
    KESTRIN_ENTER("StopTour")
    auto g = lib().lock();
    return lib().tours().stop();
}

// The bool is spelled out as 1 or 0 because the function returns int; neither is meant as a result
// code.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_IsTouring()
{
    KESTRIN_ENTER("IsTouring")
    auto g = lib().lock();
    return lib().tours().isTouring() ? 1 : 0;
}

// ---- record plan of the record-plan program

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddRecordPlanDevice(tagKestrin_RecordPlanDevice device)
{
    // The record comes by value, so there is no pointer to check and the caller's copy is not
    // involved.
    KESTRIN_ENTER("AddRecordPlanDevice")
    auto g = lib().lock();
    return lib().client().addPlanDevice(device);
}

// nNum is the room of the array in records, not bytes. Zero is let through, but a null array is
// refused even then.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAllRecordPlanDevices(tagKestrin_RecordPlanDevice *pDevices, int nNum)
{
    KESTRIN_ENTER("GetAllRecordPlanDevices")
    if (!pDevices || nNum < 0)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().client().planDevices(pDevices, nNum);
}

// The channel is read only after the pointer has passed the check: the || stops at the first true
// part. Channels start at 0.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddRecordPlanTime(const tagKestrin_RecordPlanTime *pPlan)
{
    KESTRIN_ENTER("AddRecordPlanTime")
    if (!pPlan || pPlan->nChannel < 0)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().client().addPlanTime(*pPlan);
}

// Looked up by the pair of device and channel. Neither is checked here, so the answer for a pair
// without a plan comes from the store.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveRecordPlanTime(long lDeviceID, int nChannel)
{
    KESTRIN_ENTER("RemoveRecordPlanTime")
    auto g = lib().lock();
    return lib().client().removePlanTime(int(lDeviceID), nChannel);
}

// The record to fill is the first parameter here, while the other getters of this file that take
// an id or index have it last.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetRecordPlanTimeByIDandChannel(tagKestrin_RecordPlanTime *pPlan,
                                                                          long lDeviceID, int nChannel)
{
    KESTRIN_ENTER("GetRecordPlanTimeByIDandChannel")
    if (!pPlan)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().client().planTime(int(lDeviceID), nChannel, pPlan);
}

// ---- folders

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetCapturePath(const char *szPath)
{
    KESTRIN_ENTER("SetCapturePath")
    auto g = lib().lock();
    return lib().client().setCapturePath(textArg(szPath));
}

// The size has to be at least 1, so that there is room to write anything at all.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetCapturePath(char *szPath, int nSize)
{
    KESTRIN_ENTER("GetCapturePath")
    if (!szPath || nSize <= 0)
        return Result::InvalidParam;
    auto g = lib().lock();
    // The path is fitted into nSize bytes. A longer one is cut and the call still reports Success,
    // so callers should pass a buffer with room for a full path.
    LocalText::writeField(szPath, nSize, lib().client().capturePath());
    return Result::Success;
}

// ---- the library's own services

KESTRIN_API int KESTRIN_CALL Kestrin_Client_IsSupportOpenGL()
{
    KESTRIN_ENTER("IsSupportOpenGL")
    // Panes are painted with the platform's own painter.
    return 0;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetFluencylevel(int nLevel)
{
    // The range is tested before the lock is taken, since it needs nothing from the library; a
    // refused level leaves the present one in force.
    KESTRIN_ENTER("SetFluencylevel")
    if (nLevel < kMinFluency || nLevel > kMaxFluency)
        return Result::InvalidParam;
    auto g = lib().lock();
    lib().setFluencyLevel(nLevel);
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_CheckAppUpdate(tagKestrin_AppUpdateInfo *pInfo)
{
    KESTRIN_ENTER("CheckAppUpdate")
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    // A reference to the library's own offer, so it may be read only while the lock is held. The
    // three texts are therefore copied into the caller's record here.
    const std::optional<AppUpdateOffer> &offer = lib().appUpdate();
    if (!offer)
        return 0; // the update server offers nothing newer
    *pInfo = tagKestrin_AppUpdateInfo{};
    // The record was cleared just before, so nothing from an earlier use shows behind the new
    // texts. When there is no offer, the record is not touched.
    LocalText::writeField(pInfo->APPVision, sizeof pInfo->APPVision, offer->version);
    LocalText::writeField(pInfo->APPDownloadPath, sizeof pInfo->APPDownloadPath, offer->downloadPath);
    LocalText::writeField(pInfo->APPUpdateTip, sizeof pInfo->APPUpdateTip, offer->tip);
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_WriteLocalLogInfo(tagKestrin_LogInfo log)
{
    KESTRIN_ENTER("WriteLocalLogInfo")
    auto g = lib().lock();
    // The log is kept per user, and an empty folder name means that nobody's folder is available
    // to write to.
    const QString folder = lib().currentUserFolder();
    if (folder.isEmpty())
        return Result::UserNotExist;
    // Opening a file does not create the folders above it, so the folder has to be there first.
    PrivateFile::makeFolder(folder);
    QFile file(folder + QStringLiteral("/locallog.txt"));
    // Append keeps the earlier entries and creates the file when it is missing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Result::InvalidParam;
    // Only the owner may read or write the log. This is set before the line is written, and on
    // each call, so a file that had wider rights is narrowed again.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Each arg call fills the lowest marker still open, so the calls have to stay in this order.
    // Date and time are padded with zeros: month 3 becomes 03, and 9:5:0 becomes 09:05:00. The
    // other numbers are unpadded, each followed by a tab.
    const QString line = QStringLiteral("%1-%2-%3 %4:%5:%6\t%7\t%8\t%9\t%10\t")
                             .arg(log.time.year, 4, 10, QLatin1Char('0'))
                             .arg(log.time.month, 2, 10, QLatin1Char('0'))
                             .arg(log.time.day, 2, 10, QLatin1Char('0'))
                             .arg(log.time.hour, 2, 10, QLatin1Char('0'))
                             .arg(log.time.minute, 2, 10, QLatin1Char('0'))
                             .arg(log.time.second, 2, 10, QLatin1Char('0'))
                             .arg(log.type)
                             .arg(log.subType)
                             .arg(log.lDevID)
                             .arg(log.nChannel);
    // User name and description are joined as bytes and not through arg: they are taken from their
    // fields as they are, without conversion, and a "%1" in a description is not mistaken for a
    // marker. The result is one line with seven columns separated by tabs.
    file.write(LocalText::toLocal8(line) + LocalText::readFieldBytes(log.UserName, sizeof log.UserName) + '\t'
               + LocalText::readFieldBytes(log.DescrInfo, sizeof log.DescrInfo) + '\n');
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceToUser(const char *szUserName, long lDeviceID)
{
    KESTRIN_ENTER("AddDeviceToUser")
    const QByteArray name = textArg(szUserName);
    auto g = lib().lock();
    // User and device are checked under the same lock that covers the insert, so neither can go in
    // between.
    if (!lib().users().find(name))
        return Result::UserNotExist;
    if (!lib().devices().exists(int(lDeviceID)))
        return Result::DeviceNotExist;
    // The index operator creates the user's entry when this is the first device given to that
    // user.
    lib().userDevices()[name].insert(int(lDeviceID));
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveDeviceFromUser(const char *szUserName, long lDeviceID)
{
    KESTRIN_ENTER("RemoveDeviceFromUser")
    const QByteArray name = textArg(szUserName);
    auto g = lib().lock();
    if (!lib().users().find(name))
        return Result::UserNotExist;
    // Asks the user's own set and not the device service, so a device that has since been removed
    // can still be taken off the user. DeviceNotExist here means that it was not assigned to this
    // user.
    if (!lib().userDevices()[name].remove(int(lDeviceID)))
        return Result::DeviceNotExist;
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_ExportDevicesDB(QString strPath)
{
    KESTRIN_ENTER("ExportDevicesDB")
    auto g = lib().lock();
    // The path stays a QString all the way to the service. The lock is held for the whole export,
    // so the devices cannot change through this library's locked calls while they are written.
    return lib().devices().exportStore(strPath);
}

// Runs under the lock as the export does, so other calls that take it see the devices either
// before or after the import.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ImportDevicesDB(QString strPath)
{
    KESTRIN_ENTER("ImportDevicesDB")
    auto g = lib().lock();
    return lib().devices().importStore(strPath);
}
