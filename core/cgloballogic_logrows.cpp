// Operation-log rows for what the library reports back, and the device-log
// pass-throughs of the log page.  The row writers run on library threads:
// they only build a row and queue it.
#include "cgloballogic.h"
#include "core/guihandover.h"

#include "core/csqllogmanager.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/oplogrow.h"

#include <QPointer>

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

// Device log searches and exports go through the door (m_requests), keyed
// by the device with channel 0 (the page-state report carries the page
// states where other answers carry the channel).
namespace {
CGatewayRequests::Key logKey(int kind, long deviceId)
{
    return {kind, deviceId, 0};
}
constexpr int kExportDone = -200;
} // namespace

quint64 CGlobalLogic::queryDeviceLogInfo(long lDeviceID, const QString &deviceName, int nChannel, int type,
                                         const QDateTime &begin, const QDateTime &end, int nSearchType,
                                         QObject *context, CGatewayRequests::Told told)
{
    const qint64 from = begin.toSecsSinceEpoch();
    const qint64 to = end.toSecsSinceEpoch();
    return m_requests->send(
        logKey(CGatewayRequests::LogQuery, lDeviceID),
        [=] { return Kestrin_Client_QueryDeviceLogInfo(deviceName, nChannel, type, from, to, nSearchType); }, context,
        told);
}

void CGlobalLogic::logPagePart(long deviceId, const Kestrin_LogInfo &log, int count)
{
    m_requests->part(logKey(CGatewayRequests::LogQuery, deviceId),
                     [this, log, count] { emit deviceLogInfoSearch(log, count); });
}

void CGlobalLogic::logPageEnd(long deviceId, int previous, int next, int result)
{
    const auto states = [this, deviceId, previous, next] { emit emitLoginfoDeviceBtnState(deviceId, previous, next); };
    m_requests->answer(logKey(CGatewayRequests::LogQuery, deviceId), result,
                       CRequestEnd::good(result) ? CGatewayRequests::Deliver(states) : nullptr);
}

quint64 CGlobalLogic::exportDeviceLogInfo(long lDeviceID, const QString &deviceName, int nChannel, int type,
                                          const QDateTime &begin, const QDateTime &end,
                                          fKestrinLogExportCallback callback, void *user, QObject *context,
                                          CGatewayRequests::Told told)
{
    const qint64 from = begin.toSecsSinceEpoch();
    const qint64 to = end.toSecsSinceEpoch();
    return m_requests->send(
        logKey(CGatewayRequests::LogExport, lDeviceID),
        [=] {
            return Kestrin_Client_ExportDeviceLogInfo(deviceName, nChannel, type, from, to, callback, user);
        },
        context, std::move(told));
}

void CGlobalLogic::logExportReported(long lDeviceID, int count)
{
    const CGatewayRequests::Key key = logKey(CGatewayRequests::LogExport, lDeviceID);
    if (count >= 0) {
        // An entry: the export is alive (its limit starts again).
        GuiHandOver::post(this, [this, key] { m_requests->part(key); });
        return;
    }
    // The end: an empty period is taken as it is, the end of the entries as
    // 1, any other count is the export's failure.
    answerLater(key.kind, key.device, key.channel, count == kExportDone ? 1 : count);
}
