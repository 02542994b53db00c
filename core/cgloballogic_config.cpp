// Device configuration, maintenance and alarm results.
#include "cgloballogic.h"

#include "core/ini/cmainini.h"
#include "shell/fancymessagebox.h"

#include <QDateTime>

namespace {
QString resultText(int result, const QString &success, const QString &failure)
{
    return result >= 1 ? success : failure + QLatin1Char(',') + CGlobalLogic::parseError(result);
}
} // namespace

void CGlobalLogic::onNotifyRebootResult(long, int result)
{
    FancyMessageBox::showMessage(resultText(result, tr("Reboot device success"), tr("Reboot error")));
}

void CGlobalLogic::onNotifyClearLogResult(long, int result)
{
    FancyMessageBox::showMessage(
        resultText(result, tr("Clear device log success"), tr("Clear device log error")));
}

void CGlobalLogic::onDevAlarmOutResult(int result)
{
    FancyMessageBox::showMessage(resultText(result, tr("Manual alarm success"), tr("Manual alarm failed")));
}

void CGlobalLogic::onGetChannelName(long deviceId, char *buffer)
{
    Kestrin_Client_GetChannelName(deviceId, buffer);
}

void CGlobalLogic::onGetDecoderStatus(long deviceId, char *buffer)
{
    Kestrin_Client_GetDecoderStatus(deviceId, buffer);
}

void CGlobalLogic::onAlarmInfo(Kestrin_LogInfo) {}

void CGlobalLogic::onAlarmCapture(Kestrin_LogInfo) {}

// ---------------------------------------------------------------------------
// Alarm recording and linkage
// ---------------------------------------------------------------------------
int CGlobalLogic::startDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nSeconds, int nWndNo)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return Kestrin_Client_StartDevAlarmRecord(lDeviceID, nChannel, nAlarmType, now - CMainIni::GetPreRecordTime(),
                                              now + nSeconds, nWndNo);
}

int CGlobalLogic::stopDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nWndNo)
{
    return Kestrin_Client_StopDevAlarmRecord(lDeviceID, nChannel, nAlarmType, nWndNo);
}

int CGlobalLogic::getDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *settings)
{
    return Kestrin_Client_GetDeviceAlarmSettingConfig(lDeviceID, nChannel, settings);
}
