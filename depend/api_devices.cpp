// Exported functions: device groups, devices, their status and the LAN search.
#include "kestrinbatch.h"
#include "kestrinclient.h"
#include "kestrinsim.h"

#include "apicommon.h"
#include "localtext.h"
#include "simulator/devices.h"
#include "simulator/results.h"

#include <cstring>
#include <mutex>

using namespace KestrinSim;

// ---- batches

KESTRIN_API int KESTRIN_CALL Kestrin_Client_BeginDeviceBatch()
{
    // Pairs with EndDeviceBatch, which the caller has to call afterwards. The library lock is
    // released between the two, so calls from other threads can run while the batch is open.
    KESTRIN_ENTER("BeginDeviceBatch")
    auto g = lib().lock();
    // A batch belongs to an open store; without one the caller is told UserNotExist and no batch
    // is begun.
    if (!lib().store().isOpen())
        return Result::UserNotExist;
    lib().store().beginBatch();
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_EndDeviceBatch()
{
    // Reports Success whatever the state of the store, so a caller may end a batch on its way out
    // without first asking whether one was begun.
    KESTRIN_ENTER("EndDeviceBatch")
    auto g = lib().lock();
    lib().store().endBatch();
    return Result::Success;
}

// ---- groups

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddGroup(const char *szName)
{
    // The group calls pass the service's answer back unchanged. Ids and names are looked up by the
    // service, under the lock taken here.
    KESTRIN_ENTER("AddGroup")
    auto g = lib().lock();
    return lib().devices().addGroup(textArg(szName));
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveGroup(long lGroupID)
{
    KESTRIN_ENTER("RemoveGroup")
    auto g = lib().lock();
    return lib().devices().removeGroup(int(lGroupID));
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditGroup(long lGroupID, const char *szName)
{
    KESTRIN_ENTER("EditGroup")
    auto g = lib().lock();
    return lib().devices().editGroup(int(lGroupID), textArg(szName));
}

// Both pointers go to the service as they are: nothing is dereferenced here, so the rules for a
// null array or a small count are its own.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetGroupList(Kestrin_DeviceGroupInfo *pGroups, int *pCount)
{
    KESTRIN_ENTER("GetGroupList")
    auto g = lib().lock();
    return lib().devices().groupList(pGroups, pCount);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetGroupInfo(long lGroupID, Kestrin_DeviceGroupInfo *pGroup)
{
    KESTRIN_ENTER("GetGroupInfo")
    auto g = lib().lock();
    return lib().devices().groupInfo(int(lGroupID), pGroup);
}

// The same record as GetGroupInfo, found by name and not by id.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetGroupInfoByName(const char *szName, Kestrin_DeviceGroupInfo *pGroup)
{
    KESTRIN_ENTER("GetGroupInfoByName")
    auto g = lib().lock();
    return lib().devices().groupInfoByName(textArg(szName), pGroup);
}

// ---- devices

// What the last add by address asked for, for tests (KestrinSim_LastAddByAddress).
namespace {
// A lock of its own, not the library's, so the test function can read the note without the
// library. The code here never holds both locks at once, which leaves no order between them to get
// wrong.
std::mutex s_lastAddMutex;
// Empty until the first add by address, then overwritten by each later one.
QByteArray s_lastAdd;

void noteAddByAddress(const QByteArray &address, int channels, int deviceType, int addType)
{
    const std::lock_guard<std::mutex> lock(s_lastAddMutex);
    // Address "cam1" with 4 channels, device type 1 and add type 0 becomes
    // "address=cam1;channels=4;deviceType=1;addType=0". Tests compare this text, so the names and
    // their order are part of what they rely on.
    s_lastAdd = "address=" + address + ";channels=" + QByteArray::number(channels)
                + ";deviceType=" + QByteArray::number(deviceType) + ";addType=" + QByteArray::number(addType);
}
} // namespace

// Returns the number of bytes copied, without the closing zero. Before any add by address the text
// is empty and the result is 0.
KESTRIN_API int KestrinSim_LastAddByAddress(char *szArgs, int nSize)
{
    const std::lock_guard<std::mutex> lock(s_lastAddMutex);
    if (!szArgs || nSize <= 0)
        return Result::InvalidParam;
    // One byte is kept for the closing zero. A text of 45 bytes with nSize 10 gives n = 9, the
    // zero goes to index 9 and 9 is returned; a result of nSize - 1 may therefore mean a cut text.
    const int n = qMin(int(s_lastAdd.size()), nSize - 1);
    std::memcpy(szArgs, s_lastAdd.constData(), size_t(n));
    szArgs[n] = '\0';
    return n;
}

// The arguments are noted before the device is added, so an add that the service refuses is noted
// too. The note's own lock is free again before the library lock is taken.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceByIP(const char *szAddress, int nPort, const char *szUser,
                                                          const char *szPassword, int nVendor, const char *szName,
                                                          long lGroupID, int nChannelNum, int nDeviceType,
                                                          int nAddType)
{
    KESTRIN_ENTER("AddDeviceByIP")
    noteAddByAddress(textArg(szAddress), nChannelNum, nDeviceType, nAddType);
    // nAddType has no place in this record: it goes into the note alone.
    DeviceService::NewDevice nd;
    nd.address = textArg(szAddress);
    nd.port = nPort;
    nd.user = textArg(szUser);
    nd.password = textArg(szPassword);
    nd.vendor = nVendor;
    nd.name = textArg(szName);
    nd.group = int(lGroupID);
    nd.channels = nChannelNum;
    nd.deviceType = nDeviceType;
    // A colon marks an IPv6 address, since host names and IPv4 addresses contain none. A port
    // written into the address text would be mistaken for one, so the port has to come in nPort.
    nd.loginType = nd.address.contains(':') ? DeviceLoginType_IPV6 : DeviceLoginType_Addr;
    auto g = lib().lock();
    return lib().devices().add(nd, "AddDeviceByIP");
}

// The shared part of adding by cloud serial and by UUID. Address, port, channels and device type
// stay as NewDevice starts them, and no note is made for KestrinSim_LastAddByAddress. The exported
// callers do the KESTRIN_ENTER step, so this function has none.
static int addByIdentifier(const char *function, int loginType, const char *szId, const char *szUser,
                           const char *szPassword, int nVendor, const char *szName, long lGroupID)
{
    DeviceService::NewDevice nd;
    nd.identifier = textArg(szId);
    nd.user = textArg(szUser);
    nd.password = textArg(szPassword);
    nd.vendor = nVendor;
    nd.name = textArg(szName);
    nd.group = int(lGroupID);
    nd.loginType = loginType;
    auto g = lib().lock();
    // The name of the exported function is passed along because both callers end in this one line.
    return lib().devices().add(nd, function);
}

// Differs from AddDeviceByUUID only in the login type and the function name it passes on.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceByID(const char *szIdentifier, const char *szUser,
                                                          const char *szPassword, int nVendor, const char *szName,
                                                          long lGroupID)
{
    KESTRIN_ENTER("AddDeviceByID")
    return addByIdentifier("AddDeviceByID", DeviceLoginType_CloudSN, szIdentifier, szUser, szPassword, nVendor,
                           szName, lGroupID);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddDeviceByUUID(const char *szUUID, const char *szUser,
                                                            const char *szPassword, int nVendor, const char *szName,
                                                            long lGroupID)
{
    KESTRIN_ENTER("AddDeviceByUUID")
    return addByIdentifier("AddDeviceByUUID", DeviceLoginType_UUID, szUUID, szUser, szPassword, nVendor, szName,
                           lGroupID);
}

// lDeviceID decides which device is changed. Whatever id the record itself holds is not compared
// with it here.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditDevice(long lDeviceID, Kestrin_DeviceInfo *pInfo)
{
    KESTRIN_ENTER("EditDevice")
    if (!pInfo)
        return Result::InvalidParam;
    // Copied now: the caller may reuse its record as soon as we return.
    const Kestrin_DeviceInfo changed = *pInfo;
    auto g = lib().lock();
    return lib().devices().edit(int(lDeviceID), changed);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveDevice(long lDeviceID)
{
    KESTRIN_ENTER("RemoveDevice")
    auto g = lib().lock();
    return lib().devices().remove(int(lDeviceID));
}

// One entry for both directions: the service gets the flag and decides, so callers have no second
// function to look for.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_DeviceLoginOrLogout(long lDeviceID, bool bLogin)
{
    KESTRIN_ENTER("DeviceLoginOrLogout")
    auto g = lib().lock();
    return lib().devices().loginOrLogout(int(lDeviceID), bLogin);
}

// pInfo is handed on as a pointer and not read here, so there is no null check as in EditDevice,
// which copies the record.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceInfo(long lDeviceID, Kestrin_DeviceInfo *pInfo)
{
    KESTRIN_ENTER("GetDeviceInfo")
    auto g = lib().lock();
    return lib().devices().info(int(lDeviceID), pInfo);
}

// This call and the next two fill the same record from different keys: the device key, the address
// and the cloud id.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceByID(const char *szKey, Kestrin_DeviceInfo *pInfo)
{
    KESTRIN_ENTER("GetDeviceByID")
    auto g = lib().lock();
    return lib().devices().infoByKey(textArg(szKey), pInfo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceByIP(const char *szAddress, Kestrin_DeviceInfo *pInfo)
{
    KESTRIN_ENTER("GetDeviceByIP")
    auto g = lib().lock();
    return lib().devices().infoByAddress(textArg(szAddress), pInfo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDeviceByCloudID(const char *szCloudID, Kestrin_DeviceInfo *pInfo)
{
    KESTRIN_ENTER("GetDeviceByCloudID")
    auto g = lib().lock();
    return lib().devices().infoByCloudId(textArg(szCloudID), pInfo);
}

// Starts a walk that GetNextDevice continues. The lock is released after each step, so devices can
// be added or removed by others while a walk is under way.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstDevice(Kestrin_DeviceInfo *pInfo, long lGroupID)
{
    Q_UNUSED(lGroupID) // the walk covers every device whatever the group
    KESTRIN_ENTER("GetFirstDevice")
    auto g = lib().lock();
    return lib().devices().first(pInfo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextDevice(Kestrin_DeviceInfo *pInfo, long lGroupID)
{
    // Ignored as in GetFirstDevice; both steps have to treat the group alike, or the walk would
    // begin in one set of devices and go on in another.
    Q_UNUSED(lGroupID)
    KESTRIN_ENTER("GetNextDevice")
    auto g = lib().lock();
    return lib().devices().next(pInfo);
}

// Here the group does reach the service, unlike in the walk above.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetLocalDeviceList(long lGroupID, Kestrin_DeviceInfo *pDevices,
                                                               int *pCount)
{
    KESTRIN_ENTER("GetLocalDeviceList")
    auto g = lib().lock();
    return lib().devices().localList(int(lGroupID), pDevices, pCount);
}

// Since no lock is taken, whatever the search shares with other calls has to be guarded inside the
// service.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_SearchDevice(Kestrin_LanDeviceInfo *pDevices, int *pCount, bool bAll,
                                                         int nTimeoutMs, int nSearchType)
{
    KESTRIN_ENTER("SearchDevice")
    // Not under the library lock: the search blocks for its whole time-out.
    return lib().devices().search(pDevices, pCount, bAll, nTimeoutMs, nSearchType);
}

// The key is a QString, turned into bytes by LocalText because the services work on byte strings.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetLanDeviceInfo(QString strKey, Kestrin_LanDeviceInfo *pInfo)
{
    KESTRIN_ENTER("GetLanDeviceInfo")
    auto g = lib().lock();
    return lib().devices().lanInfo(LocalText::toLocal8(strKey), pInfo);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetOemDeviceStatusInfo(long lDeviceID)
{
    return asyncEntry("GetOemDeviceStatusInfo", [&] {
        auto g = lib().lock();
        return lib().devices().oemStatus(int(lDeviceID));
    });
}

// Neither this call nor GetDecoderStatus is told how large pBuffer is, so the caller has to know
// the size the service expects.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetChannelName(long lDeviceID, char *pBuffer)
{
    return asyncEntry("GetChannelName", [&] {
        auto g = lib().lock();
        return lib().devices().channelNames(int(lDeviceID), pBuffer);
    });
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetDecoderStatus(long lDeviceID, char *pBuffer)
{
    return asyncEntry("GetDecoderStatus", [&] {
        auto g = lib().lock();
        return lib().devices().decoderStatus(int(lDeviceID), pBuffer);
    });
}
