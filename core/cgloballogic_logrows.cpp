// Operation-log rows for what the library reports back, and the device-log
// pass-throughs of the log page.  The row writers run on library threads:
// they only build a row and queue it.
#include "cgloballogic.h"

#include "core/csqllogmanager.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/oplogrow.h"

namespace {
constexpr int kMinLogSavingDays = 30;

enum LogType_Operation {
    LogType_Operation_All = 0,
    LogType_Operation_Login = 1,
    LogType_Operation_StartPlayback = 9,
    LogType_Operation_StopPlayback = 10,
    LogType_Operation_OpenSound = 12,
    LogType_Operation_CloseSound = 13,
    LogType_Operation_PTZControl = 16,
    LogType_Operation_ChangeVideoColor = 17,
    LogType_Operation_RemoveView = 19,
};
} // namespace

void CGlobalLogic::updatePlaybackState(long lDeviceID, int nChannel, int state, int source)
{
    if (lDeviceID <= 0)
        return;
    nPlayBack_DeviceID = int(lDeviceID);
    nPlayBack_ChannelNo = nChannel;
    // Stored in English whatever the interface language.
    static const char *const kSources[] = {"Local Playback", "Device Playback", "Unknow"};
    const QString description = (source >= 0 && source <= 2) ? QString::fromLatin1(kSources[source]) : QString();
    const int subType = state == 0 ? LogType_Operation_StartPlayback : LogType_Operation_StopPlayback;
    OpLogRow::write(subType, lDeviceID, nChannel, description);
}

void CGlobalLogic::updatePtzControlResult(long lDeviceID, int nChannel, int, int)
{
    // The row names no command: the operator's log shows that PTZ was used.
    OpLogRow::write(LogType_Operation_PTZControl, lDeviceID, nChannel);
}

void CGlobalLogic::updateSoundResult(long lDeviceID, int nChannel, int state, int)
{
    const int subType = state == 0 ? LogType_Operation_CloseSound
                        : state == 1 ? LogType_Operation_OpenSound
                                     : LogType_Operation_All;
    OpLogRow::write(subType, lDeviceID, nChannel);
}

void CGlobalLogic::updateVideoColorResult(long lDeviceID, int nChannel, int)
{
    OpLogRow::write(LogType_Operation_ChangeVideoColor, lDeviceID, nChannel);
}

void CGlobalLogic::updateLoginLogInfo()
{
    OpLogRow::write(LogType_Operation_Login, -1, -1);

    // Retention always comes from the local-user folder, cloud accounts too.
    Kestrin_UserInfo user;
    std::memset(&user, 0, sizeof user);
    getCurrentUser(&user);
    const QString name = LocalText::readField(user.name);
    const CIniFile ini(CMainIni::userDir(name) + QLatin1String("/config.ini"));
    int days = ini.intValue(QStringLiteral("System/LogSavingdays"), kMinLogSavingDays);
    if (days < kMinLogSavingDays)
        days = kMinLogSavingDays;
    CSqlLogManager::Instance()->SetLogMaxSaveDays(days);
}

void CGlobalLogic::updateRemoveViewLoginfo(const tagKestrin_ViewProjectInfo *view)
{
    const QString name = view ? LocalText::readField(view->name) : QString();
    OpLogRow::write(LogType_Operation_RemoveView, -1, -1, QStringLiteral("%1 : %2").arg(tr("View Name"), name));
}

void CGlobalLogic::updateStartOrStopRecordLogInfo(long lDeviceID, int nChannel, int subType, int)
{
    OpLogRow::write(subType, lDeviceID, nChannel);
}

int CGlobalLogic::queryDeviceLogInfo(const QString &deviceName, int nChannel, int type, const QDateTime &begin,
                                     const QDateTime &end, int nSearchType)
{
    return Kestrin_Client_QueryDeviceLogInfo(deviceName, nChannel, type, begin.toSecsSinceEpoch(),
                                             end.toSecsSinceEpoch(), nSearchType);
}

int CGlobalLogic::exportDeviceLogInfo(const QString &deviceName, int nChannel, int type, const QDateTime &begin,
                                      const QDateTime &end, fKestrinLogExportCallback callback, void *user)
{
    return Kestrin_Client_ExportDeviceLogInfo(deviceName, nChannel, type, begin.toSecsSinceEpoch(),
                                              end.toSecsSinceEpoch(), callback, user);
}
