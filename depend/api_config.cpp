// Exported functions: device configuration, maintenance, device logs,
// client-side alarm settings and device addresses.
#include "kestrinclient.h"

#include "apicommon.h"
#include "localtext.h"
#include "simulator/deviceconfig.h"
#include "simulator/devicelog.h"
#include "simulator/devices.h"
#include "simulator/maintenance.h"
#include "simulator/results.h"

#include <cstring>

using namespace KestrinSim;

namespace {

// pParam1 of a request by function: a text (a file path) or nothing, read
// within a bound.
QByteArray functionText(const char *text)
{
    // A text with no end inside the bound is cut there: one of 5000 characters arrives as its
    // first 4096 bytes. A null pointer becomes an empty array, so the config service is not handed
    // a raw pointer for this parameter.
    constexpr size_t kMaxTextBytes = 4096;
    // strnlen stops at the bound, where strlen would read on until it met a zero byte. QByteArray
    // copies the bytes, so the result does not depend on the caller's buffer staying as it is.
    return text ? QByteArray(text, qsizetype(::strnlen(text, kMaxTextBytes))) : QByteArray();
}

} // namespace

// ---- configuration records

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfig(long lDeviceID, int nChannel, int nConfigType,
                                                           char *pBuffer, int nSize, int nAlarmType)
{
    // The lambda captures by reference, so it has to run before this function returns: the
    // parameters it reads are gone after that. The same holds for each asyncEntry call below.
    return asyncEntry("GetDeviceConfig", [&] {
        // The lock is taken inside the lambda, not around asyncEntry. The guard goes only after
        // the return value has been computed, so the whole service call runs under it.
        auto g = lib().lock();
        return lib().config().get(int(lDeviceID), nChannel, nConfigType, pBuffer, nSize, nAlarmType);
    });
}

// Device ids are int in the services, hence the narrowing from long here and in the calls below.
// The buffer and its size travel together and are not looked at on the way.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfig(long lDeviceID, int nChannel, int nConfigType,
                                                           const char *pConfig, int nSize)
{
    return asyncEntry("SetDeviceConfig", [&] {
        auto g = lib().lock();
        return lib().config().set(int(lDeviceID), nChannel, nConfigType, pConfig, nSize);
    });
}

// The return value is a handle and not a result code, which is why the type is unsigned. Keep it:
// Kestrin_ReleaseBuffer takes the handle, not the pointer.
KESTRIN_API uint32_t KESTRIN_CALL Kestrin_BindBuffer(char *pBuf, int nSize)
{
    auto g = lib().lock();
    return lib().config().bindBuffer(pBuf, nSize);
}

// Takes the same lock as the binding, so a release cannot run in the middle of a bind or of a
// config call made through this file.
KESTRIN_API int KESTRIN_CALL Kestrin_ReleaseBuffer(uint32_t handle)
{
    auto g = lib().lock();
    return lib().config().releaseBuffer(handle);
}

// Differs from GetDeviceConfig in two ways: it does not pass through asyncEntry, and it calls
// getNow, whose answer is returned as it is.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfig_V2(long lDeviceID, int nChannel, int nConfigType,
                                                              char *pBuffer, int nSize, int nAlarmType)
{
    // The parameter stays so that the signature matches GetDeviceConfig; getNow has no use for an
    // alarm type.
    Q_UNUSED(nAlarmType)
    KESTRIN_ENTER("GetDeviceConfig_V2")
    auto g = lib().lock();
    return lib().config().getNow(int(lDeviceID), nChannel, nConfigType, pBuffer, nSize);
}

// The writing side of the V2 pair: setNow in place of set, with the lock held until it has
// answered.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfig_V2(long lDeviceID, int nChannel, int nConfigType,
                                                              const char *pConfig, int nSize)
{
    KESTRIN_ENTER("SetDeviceConfig_V2")
    auto g = lib().lock();
    return lib().config().setNow(int(lDeviceID), nChannel, nConfigType, pConfig, nSize);
}

// The request is chosen by nType and nSubType. pParam is handed on as a raw pointer, while pParam1
// is turned into a bounded copy first.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceConfigByFunction(long lDeviceID, int nChannel, int nType,
                                                                     char *pParam, int nSubType, int nParam1,
                                                                     char *pParam1)
{
    return asyncEntry("GetDeviceConfigByFunction", [&] {
        auto g = lib().lock();
        // The text is read inside the lambda and under the lock, so the caller's pParam1 has to
        // stay valid until the call returns.
        return lib().config().getByFunction(int(lDeviceID), nChannel, nType, pParam, nSubType, nParam1,
                                            functionText(pParam1));
    });
}

// Takes the same parameters in the same order as the getter, so a change to one signature has to
// be made to the other as well.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceConfigByFunction(long lDeviceID, int nChannel, int nType,
                                                                     char *pParam, int nSubType, int nParam1,
                                                                     char *pParam1)
{
    return asyncEntry("SetDeviceConfigByFunction", [&] {
        auto g = lib().lock();
        return lib().config().setByFunction(int(lDeviceID), nChannel, nType, pParam, nSubType, nParam1,
                                            functionText(pParam1));
    });
}

// Shares bitRates with the ByFrameChanged call below. The braces build its request record in
// place, so their order has to follow the order of that record's fields.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceEncodeConfigBitRateValue(long lDeviceID, int nChannel,
                                                                             char *pEncodeConfig, int nChannelNum,
                                                                             int nEncodeType, int *pQualifyValue)
{
    return asyncEntry("GetDeviceEncodeConfigBitRateValue", [&] {
        auto g = lib().lock();
        // The closing false marks the plain request; the call below passes true. That flag is the
        // only difference between the two requests.
        return lib().config().bitRates(int(lDeviceID), nChannel,
                                       {pEncodeConfig, nChannelNum, nEncodeType, pQualifyValue, false});
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
    long lDeviceID, int nChannel, char *pEncodeConfig, int nChannelNum, char *pFormat, int nEncodeType,
    int *pQualifyValue)
{
    // The format is dropped here, so two calls that differ only in pFormat make the same request.
    Q_UNUSED(pFormat)
    return asyncEntry("GetDeviceEncodeConfigBitRateValueByFrameChanged", [&] {
        auto g = lib().lock();
        return lib().config().bitRates(int(lDeviceID), nChannel,
                                       {pEncodeConfig, nChannelNum, nEncodeType, pQualifyValue, true});
    });
}

// ---- maintenance

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RebootDevice(long lDeviceID)
{
    // Reboot, time and upgrade calls go to the maintenance service, each under the library lock
    // and each with its answer passed through asyncEntry.
    return asyncEntry("RebootDevice", [&] {
        auto g = lib().lock();
        return lib().maintenance().reboot(int(lDeviceID));
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_SycDeviceTime(long lDeviceID)
{
    return asyncEntry("SycDeviceTime", [&] {
        auto g = lib().lock();
        return lib().maintenance().syncTime(int(lDeviceID));
    });
}

// pData and nSize are passed on unchecked, unlike in the batch form below, which has to read its
// arguments itself before it can call the service.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDeviceUpgrade(long lDeviceID, char *pData, int nSize, int nType)
{
    return asyncEntry("StartDeviceUpgrade", [&] {
        auto g = lib().lock();
        return lib().maintenance().upgrade(int(lDeviceID), pData, nSize, nType);
    });
}

// One file for many devices. The caller's array of long ids is turned into a list of int, because
// the service takes a QList and not a pointer with a count.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_StartDeviceBatchUpgrade(char *szFileName, int nSize, long *pDeviceIDs,
                                                                   int nDeviceNum)
{
    return asyncEntry("StartDeviceBatchUpgrade", [&] {
        // Checked before anything is read, as the loop and the file name below use both pointers.
        // An empty device list is refused here and does not count as a batch with nothing to do.
        if (!szFileName || nSize <= 0 || !pDeviceIDs || nDeviceNum <= 0)
            return Result::InvalidParam;
        // Order and duplicates are kept: ids 4, 7, 4 give a list of three entries. The list is
        // filled before the lock is taken, since it needs nothing from the library.
        QList<int> devices;
        for (int i = 0; i < nDeviceNum; ++i)
            devices << int(pDeviceIDs[i]);
        auto g = lib().lock();
        // nSize is the room of the name buffer, not the length of the name. With nSize 260 and
        // "fw.bin" the name has 6 bytes; a buffer without a zero byte gives all of its nSize
        // bytes.
        return lib().maintenance().batchUpgrade(QByteArray(szFileName, qstrnlen(szFileName, size_t(nSize))), devices);
    });
}

// ---- device logs

KESTRIN_API int KESTRIN_CALL Kestrin_Client_ClearDevLog(const char *szDeviceName)
{
    return asyncEntry("ClearDevLog", [&] {
        auto g = lib().lock();
        return lib().deviceLog().clear(textArg(szDeviceName));
    });
}

// Device names come as QString here but as a C string in ClearDevLog. Both are turned into bytes
// before they reach the log service.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_QueryDeviceLogInfo(QString strDeviceName, int nChannel, int nType,
                                                              int64_t tBegin, int64_t tEnd, int nSearchType)
{
    return asyncEntry("QueryDeviceLogInfo", [&] {
        auto g = lib().lock();
        return lib().deviceLog().query(LocalText::toLocal8(strDeviceName), nChannel, nType, tBegin, tEnd, nSearchType);
    });
}

// Selects entries by the same name, channel, type and time range as the query, without a search
// type. cbExport and pUser go to the log service as a pair, and pUser is not touched here.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ExportDeviceLogInfo(QString strDeviceName, int nChannel, int nType,
                                                               int64_t tBegin, int64_t tEnd,
                                                               fKestrinLogExportCallback cbExport, void *pUser)
{
    return asyncEntry("ExportDeviceLogInfo", [&] {
        auto g = lib().lock();
        return lib().deviceLog().exportLog(LocalText::toLocal8(strDeviceName), nChannel, nType, tBegin, tEnd, cbExport,
                                           pUser);
    });
}

// ---- client-side alarm settings

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceAlarmSettingConfig(long lDeviceID, int nChannel,
                                                                       AlarmSettings *pSettings)
{
    // The caller's record is written only on the way to Success; each error return leaves it as it
    // was.
    KESTRIN_ENTER("GetDeviceAlarmSettingConfig")
    if (!pSettings)
        return Result::InvalidParam;
    auto g = lib().lock();
    // The device is checked first, so that an unknown id gives an error and not a set of defaults
    // that looks like a real answer.
    if (!lib().devices().exists(int(lDeviceID)))
        return Result::DeviceNotExist;
    // Never set: the defaults of the record, for this channel.
    AlarmSettings settings = lib().client().alarmSettings(int(lDeviceID), nChannel).value_or(AlarmSettings{});
    // value_or returned a copy, so stamping it leaves the stored record alone. Device 5, channel 2
    // with nothing stored yields the defaults with _nDevID 5 and _nChannel 2.
    settings._nDevID = int(lDeviceID);
    settings._nChannel = nChannel;
    *pSettings = settings;
    return Result::Success;
}

// The key is lDeviceID and nChannel. The ids inside the record are not compared with them, and the
// getter overwrites them with the key when it reads.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetDeviceAlarmSettingConfig(long lDeviceID, int nChannel,
                                                                       AlarmSettings *pSettings)
{
    KESTRIN_ENTER("SetDeviceAlarmSettingConfig")
    if (!pSettings)
        return Result::InvalidParam;
    auto g = lib().lock();
    if (!lib().devices().exists(int(lDeviceID)))
        return Result::DeviceNotExist;
    return lib().client().setAlarmSettings(int(lDeviceID), nChannel, *pSettings);
}

// Kept by window number and not by device, so there is no device to look up. Window numbers start
// at 0; no upper bound is tested here.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAlarmSettings(int nWndNo, AlarmSettings *pSettings)
{
    KESTRIN_ENTER("SetAlarmSettings")
    if (!pSettings || nWndNo < 0)
        return Result::InvalidParam;
    auto g = lib().lock();
    return lib().client().setWindowAlarmSettings(nWndNo, *pSettings);
}

// nType runs from 0 to AlarmTypeNum - 1. As in the alarm settings, *pConfig is written only when
// the call succeeds.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAlarmArmConfig(long lDeviceID, int nChannel, int nType,
                                                             Kestrin_AlarmArmConfig *pConfig)
{
    KESTRIN_ENTER("GetAlarmArmConfig")
    if (!pConfig || nType < 0 || nType >= AlarmTypeNum)
        return Result::InvalidParam;
    auto g = lib().lock();
    // Checked before the default is built, otherwise an unknown device would be reported as armed.
    if (!lib().devices().exists(int(lDeviceID)))
        return Result::DeviceNotExist;
    // Unset: armed all day, as a device comes.
    *pConfig = lib().client().armConfig(int(lDeviceID), nChannel, nType).value_or(
        Kestrin_AlarmArmConfig{int32_t(lDeviceID), nChannel, nType, true, {}, 0, 86399});
    return Result::Success;
}

// The times are seconds of the day, and a day has 24 * 3600 = 86400 of them, numbered 0 to 86399.
// A plan from 28800 to 64800 passes; an end of 86400 is refused.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAlarmArmConfig(long lDeviceID, int nChannel, int nType,
                                                             Kestrin_AlarmArmConfig *pConfig)
{
    KESTRIN_ENTER("SetAlarmArmConfig")
    if (!pConfig || nType < 0 || nType >= AlarmTypeNum || pConfig->nBeginTime < 0 || pConfig->nEndTime > 86399)
        return Result::InvalidParam;
    auto g = lib().lock();
    if (!lib().devices().exists(int(lDeviceID)))
        return Result::DeviceNotExist;
    // Stored under the device, channel and type of the call, the same three values
    // GetAlarmArmConfig looks it up by.
    return lib().client().setArmConfig(int(lDeviceID), nChannel, nType, *pConfig);
}

// ---- device addresses

KESTRIN_API int KESTRIN_CALL Kestrin_Client_EnableAutoModDeviceIP(bool bEnable)
{
    // Switching on and switching off both succeed, so a caller needs no special case.
    Q_UNUSED(bEnable)
    KESTRIN_ENTER("EnableAutoModDeviceIP")
    // Simulated devices keep the addresses they are given: nothing to correct.
    return Result::Success;
}

// Answers like EnableAutoModDeviceIP: the flag is ignored and no library state is touched, so no
// lock is needed.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SetAutoModifyIP(bool bEnable)
{
    Q_UNUSED(bEnable)
    KESTRIN_ENTER("SetAutoModifyIP")
    return Result::Success;
}

// The device is named by a text key and not by an id, and the user and password come along with
// the request because no login precedes it.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_ModifyIPWithoutLogin(const char *szKey, const char *szAddress, int nPort,
                                                                const char *szMask, const char *szGateway,
                                                                const char *szUser, const char *szPassword)
{
    KESTRIN_ENTER("ModifyIPWithoutLogin")
    auto g = lib().lock();
    return lib().devices().modifyWithoutLogin(textArg(szKey), textArg(szAddress), nPort, textArg(szMask),
                                              textArg(szGateway), textArg(szUser), textArg(szPassword));
}

// pBuffer comes without a size, so its room is a matter between the caller and the device service.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SearchWifiDevices(long lDeviceID, int nChannel, char *pBuffer)
{
    return asyncEntry("SearchWifiDevices", [&] {
        auto g = lib().lock();
        return lib().devices().searchWifi(int(lDeviceID), nChannel, pBuffer);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetAutoGetAddress(long lDeviceID, char *pBuffer)
{
    return asyncEntry("GetAutoGetAddress", [&] {
        auto g = lib().lock();
        return lib().devices().autoAddress(int(lDeviceID), pBuffer);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_ModifyDeviceIP(long lDeviceID, tagKestrin_AddrConfig *pConfig)
{
    return asyncEntry("ModifyDeviceIP", [&] {
        // Tested inside the lambda, so that this error also leaves through asyncEntry. It has to
        // come before the call below, which dereferences the pointer.
        if (!pConfig)
            return Result::InvalidParam;
        auto g = lib().lock();
        return lib().devices().modifyAddress(int(lDeviceID), *pConfig);
    });
}

// The lock is held for the whole test, so other calls that need it wait until testAddress answers.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_TestIP(const char *szHost)
{
    KESTRIN_ENTER("TestIP")
    auto g = lib().lock();
    return lib().devices().testAddress(textArg(szHost));
}
