// Record plan, local recording settings, the snapshot folder and the update
// check: pass-throughs to the library, which keeps this state.
#include "cgloballogic.h"

#include "core/localtext.h"

// Hands the library's int results back unchanged, so callers judge success by the library's own
// codes. Only the capture path and the update check are converted: a path crosses between QString
// and local 8-bit text, and the update result becomes a bool.
int CGlobalLogic::addRecordPlanDevice(tagKestrin_RecordPlanDevice device)
{
    return Kestrin_Client_AddRecordPlanDevice(device);
}

int CGlobalLogic::getAllRecordPlanDevices(tagKestrin_RecordPlanDevice *devices, int nNum)
{
    return Kestrin_Client_GetAllRecordPlanDevices(devices, nNum);
}

int CGlobalLogic::addRecordPlanTime(tagKestrin_RecordPlanTime *plan)
{
    return Kestrin_Client_AddRecordPlanTime(plan);
}

int CGlobalLogic::removeRecordPlanTime(long lDeviceID, int nChannel)
{
    return Kestrin_Client_RemoveRecordPlanTime(lDeviceID, nChannel);
}

int CGlobalLogic::getRecordPlanTimeByIDandChannel(tagKestrin_RecordPlanTime *plan, long lDeviceID, int nChannel)
{
    return Kestrin_Client_GetRecordPlanTimeByIDandChannel(plan, lDeviceID, nChannel);
}

int CGlobalLogic::stopAllRecord()
{
    return Kestrin_Client_StopAllRecord();
}

int CGlobalLogic::getRecordSetting(RecordSettings *settings)
{
    return Kestrin_Client_GetRecordSettings(settings);
}

int CGlobalLogic::setCapturePath(const QString &path)
{
    // The converted bytes are a temporary that lives until this call returns, so the pointer is
    // good only during the call.
    return Kestrin_Client_SetCapturePath(LocalText::toLocal8(path).constData());
}

QString CGlobalLogic::getCapturePath()
{
    constexpr int kPathBytes = 512;
    // The call's result is not checked; the zero fill makes an untouched buffer read as an empty
    // path.
    char buffer[kPathBytes] = {};
    Kestrin_Client_GetCapturePath(buffer, kPathBytes);
    return LocalText::readField(buffer);
}

bool CGlobalLogic::checkAppUpdate(tagKestrin_AppUpdateInfo *info)
{
    // Zero and negative results both come back as false.
    return Kestrin_Client_CheckAppUpdate(info) > 0;
}
