// Devices, groups, users and the network search.  The store lives in the
// library; these methods turn texts into its 8-bit form, size the arrays it
// fills and announce every change as a signal.
#include "cgloballogic.h"
#include "core/guihandover.h"

#include "core/csqllogmanager.h"
#include "core/devicelistbatch.h"
#include "core/grouplists.h"
#include "core/localtext.h"
#include "core/oplogrow.h"
#include "devices/cmodelmanager.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// Goes only into the log row that modifDeviceIPInfo writes.
constexpr int kOpModifyIp = 26;
// Taken as the byte size of both the name and the password field of Kestrin_UserInfo when they are
// read or written here, so it must not exceed either array.
constexpr int kUserRecordFieldBytes = 64;
// Counted in bytes of the local 8-bit form, not in characters: 299 bytes pass rule 0 and 300 fail
// it.
constexpr int kMaxRuleZeroBytes = 299;
// A list that grows between a read and the read with room for it is read
// again; after this many reads what fitted is taken.
constexpr int kListReads = 4;

// The result is mostly used as a temporary inside a call, so its constData() pointer lives only
// until that statement ends. Keep the QByteArray itself if the bytes are needed longer, as
// userLogin does with the password.
QByteArray l8(const QString &text)
{
    return LocalText::toLocal8(text);
}

// A whole list from a library call that fills what fits and counts all:
// read(records, &count) with count in as the room and out as the total.
template <typename Record, typename Read>
std::vector<Record> readWholeList(int room, Read read)
{
    std::vector<Record> records;
    for (int pass = 1;; ++pass) {
        // Every pass starts from blank records, so nothing of a read that was too short is carried
        // into the next one.
        records.assign(size_t(room), Record());
        int count = room;
        // A refusal and an empty store both come back as an empty vector; a caller cannot tell
        // them apart.
        if (read(records.data(), &count) <= 0)
            return {};
        // Three ways out: everything fitted, the reads are used up, or the room has reached its
        // ceiling. With room for 100 and a total of 120 the list did not fit, so the next pass
        // asks for 120 + 120 / 8 = 135.
        if (count <= room || pass == kListReads || room == GroupLists::kMaxRecords) {
            // On the last pass the total may still be larger than the room. Without the bound,
            // resize would add blank records that were never read; a negative count becomes an
            // empty list.
            records.resize(size_t(qBound(0, count, room)));
            return records;
        }
        // A little more than asked: the list may grow before the next read.
        room = int(qMin<qint64>(qint64(count) + count / 8, GroupLists::kMaxRecords));
    }
}

// The remembered login (_loginName, _loginPassword) is written on the GUI
// thread and read by getCurrentUser, which the library's callback thread
// calls too (the login row is written while the login is still under way).
QMutex &loginMutex()
{
    // A static inside the function is made on its first use, and the language makes that safe even
    // when two threads arrive together.
    static QMutex mutex;
    return mutex;
}

// The signs a name or password may hold: printable ASCII that is neither a
// letter nor a digit, without the apostrophe and the question mark.
bool isAllowedSign(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // 33 is the first sign after the space and 126 the last before the delete character, so
    // spaces, control characters and every byte above 126 are refused.
    if (u < 33 || u > 126 || c == '\'' || c == '?')
        return false;
    // Letters and digits give false here as well; isNameMeetRules tests for them separately where
    // it accepts them.
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
}
} // namespace

std::vector<Kestrin_DeviceGroupInfo> GroupLists::groups()
{
    return readWholeList<Kestrin_DeviceGroupInfo>(CGlobalLogic::kGroupRecords, Kestrin_Client_GetGroupList);
}

std::vector<Kestrin_DeviceInfo> GroupLists::devices(long groupId)
{
    // kGroupDeviceRecords is only the room of the first read; a larger group is read again with
    // more. The lambda supplies the group ID, since readWholeList hands over just the array and
    // the count.
    return readWholeList<Kestrin_DeviceInfo>(CGlobalLogic::kGroupDeviceRecords,
                                             [groupId](Kestrin_DeviceInfo *devices, int *count) {
                                                 return Kestrin_Client_GetLocalDeviceList(groupId, devices, count);
                                             });
}

// ===========================================================================
// Users of the program
// ===========================================================================
int CGlobalLogic::userLogin(const QString &name, const QString &password, int accountType, char *cloudAddress)
{
    const QByteArray secret = l8(password);
    const int result = Kestrin_Client_UserLogin(l8(name).constData(), secret.constData(), accountType, cloudAddress);
    // Only a result of exactly 1 replaces the remembered login; after any other result the earlier
    // name and password stay.
    if (result == 1) {
        // Locked only after the library call has returned. Held across the call, the lock would
        // block a callback that runs getCurrentUser while the login is under way.
        const QMutexLocker lock(&loginMutex());
        _loginName = l8(name);
        _loginPassword = secret;
    }
    return result;
}

int CGlobalLogic::getCurrentUser(Kestrin_UserInfo *user)
{
    if (!user)
        return -1;
    const int result = Kestrin_Client_GetLoginedUser(user);
    // The library's record is completed only where its password is blank and its name is the
    // remembered one, so the password of one login never lands in the record of another. During a
    // login the remembered pair is still the earlier one.
    if (result > 0 && user->password[0] == '\0') {
        const QMutexLocker lock(&loginMutex());
        if (LocalText::readFieldBytes(user->name, kUserRecordFieldBytes) == _loginName)
            LocalText::writeField(user->password, kUserRecordFieldBytes, _loginPassword, true);
    }
    return result;
}

int CGlobalLogic::userListDamage(QString *keptAs)
{
    // Zeroed first, so that keptAs becomes an empty text if the library writes no path. A caller
    // that wants only the state passes null.
    char path[1024] = {};
    const int state = Kestrin_Client_GetUserListDamage(path, int(sizeof path));
    if (keptAs)
        *keptAs = LocalText::readField(path);
    return state;
}

// Announces the users one by one and keeps no list itself. Returns 0 without any signal when there
// is no first user, otherwise 1.
int CGlobalLogic::getUserList()
{
    Kestrin_UserInfo user;
    std::memset(&user, 0, sizeof user);
    if (Kestrin_Client_GetFirstUser(&user) <= 0)
        return 0;
    do {
        emit userAdded(user);
        // Cleared before each read, so that a field the library leaves alone does not show the
        // previous user's value.
        std::memset(&user, 0, sizeof user);
    } while (Kestrin_Client_GetNextUser(&user) > 0);
    return 1;
}

int CGlobalLogic::addUser(const QString &name, const QString &password, int right)
{
    const int result = Kestrin_Client_AddUser(l8(name).constData(), l8(password).constData(), right);
    if (result > 0) {
        Kestrin_UserInfo user;
        std::memset(&user, 0, sizeof user);
        // A positive result doubles as the new user's ID. The announced record is put together
        // here from the arguments and is not read back from the store.
        user.id = result;
        LocalText::writeField(user.name, kUserRecordFieldBytes, name, true);
        // The password is not handed back: the library keeps its hash only.
        user.accountType = 0;
        user.type = UserType_Operator;
        user.right = right;
        emit userAdded(user);
    }
    return result;
}

int CGlobalLogic::modifyUser(const QString &oldName, const QString &newName, const QString &newPassword, int right)
{
    // Must be read before the edit, while the logged-in record still carries the old name; after a
    // rename the comparison with oldName could fail and the remembered login would go stale.
    Kestrin_UserInfo current{};
    const bool ownRecord = Kestrin_Client_GetLoginedUser(&current) > 0
                           && LocalText::readFieldBytes(current.name, kUserRecordFieldBytes) == l8(oldName);
    const int result = Kestrin_Client_EditUser(l8(oldName).constData(), l8(newName).constData(),
                                               l8(newPassword).constData(), right);
    if (result > 0 && ownRecord) {
        const QMutexLocker lock(&loginMutex());
        _loginName = l8(newName);
        // An empty new password leaves the remembered one as it was, while the remembered name is
        // replaced in either case.
        if (!newPassword.isEmpty())
            _loginPassword = l8(newPassword);
    }
    return result;
}

int CGlobalLogic::removeUser(const QString &name)
{
    return Kestrin_Client_RemoveUser(l8(name).constData());
}

QString CGlobalLogic::setAsideUserData()
{
    char path[1024] = {};
    // A result of 0 or less gives a null QString, so callers can test the returned text alone.
    if (Kestrin_Client_GetSetAsideUserData(path, int(sizeof path)) <= 0)
        return QString();
    return LocalText::readField(path);
}

bool CGlobalLogic::getUserPower(int right)
{
    return Kestrin_Client_GetUserPower(right);
}

bool CGlobalLogic::CheckUserExist(const QString &name)
{
    return Kestrin_Client_CheckUserExist(l8(name).constData());
}

int CGlobalLogic::addDeviceToUser(const QString &userName, long deviceId)
{
    return Kestrin_Client_AddDeviceToUser(l8(userName).constData(), deviceId);
}

int CGlobalLogic::removeDeviceFromUser(const QString &userName, long deviceId)
{
    return Kestrin_Client_RemoveDeviceFromUser(l8(userName).constData(), deviceId);
}

// ===========================================================================
// Devices and groups
// ===========================================================================
void CGlobalLogic::searchDevices(int timeout, bool all, int searchType)
{
    std::vector<Kestrin_LanDeviceInfo> records(kLanSearchRecords);
    for (Kestrin_LanDeviceInfo &r : records)
        std::memset(static_cast<void *>(&r), 0, sizeof r);
    int count = kLanSearchRecords;
    Kestrin_Client_SearchDevice(records.data(), &count, all, timeout, searchType);
    emit searchDeviceStarted();
    // The count comes from the library and is used as an index limit, so it is held to the size of
    // the array. A negative count announces no device, yet searchDeviceEnded still follows.
    count = qBound(0, count, kLanSearchRecords);
    for (int i = 0; i < count; ++i)
        emit searchedOneDevice(records[size_t(i)], searchType);
    emit searchDeviceEnded();
}

int CGlobalLogic::getDevChannelOnLineNum(long deviceId)
{
    Kestrin_DeviceInfo info;
    // An unknown device gives 0, the same as a device whose channels are all offline.
    if (getDeviceInfo(deviceId, &info) <= 0)
        return 0;
    int online = 0;
    for (int i = 0; i < info.channelCount(); ++i)
        if (CModelManager::Instance()->getDecoderStatusByIDAndChannelNo(deviceId, i))
            ++online;
    return online;
}

int CGlobalLogic::addGroup(const QString &name)
{
    const int result = Kestrin_Client_AddGroup(l8(name).constData());
    if (result > 0) {
        Kestrin_DeviceGroupInfo group;
        std::memset(&group, 0, sizeof group);
        // The positive result is the new group's ID, so the announced record needs no second call
        // to the library.
        group.ID = result;
        LocalText::writeField(group.name, name);
        emit groupAdded(group);
    }
    return result;
}

int CGlobalLogic::removeGroup(long groupId)
{
    const int result = Kestrin_Client_RemoveGroup(groupId);
    // A group the library refuses to remove keeps its devices: nothing below runs and no signal is
    // sent.
    if (result <= 0)
        return result;
    {
        // The list is written once for the whole group, not once a device.
        const DeviceListBatch batch;
        // The loop walks a copy of the list, so removing devices does not disturb it. Each removal
        // sends its own deviceRemoved.
        for (const Kestrin_DeviceInfo &device : GroupLists::devices(groupId))
            removeDevice(device.ID);
    }
    // Sent after the block has closed the batch and after the devices' own signals, so listeners
    // see the devices go before their group.
    emit groupRemoved(groupId);
    return result;
}

int CGlobalLogic::getGroupList(Kestrin_DeviceGroupInfo *groups, int *count)
{
    if (!groups || !count)
        return -1;
    // On return the count is the total, which may be larger than the room the caller gave; bound
    // it before using it as an index, as readWholeList does.
    return Kestrin_Client_GetGroupList(groups, count);
}

int CGlobalLogic::getGroupInfo(const QString &name, Kestrin_DeviceGroupInfo *group)
{
    if (!group)
        return -1;
    return Kestrin_Client_GetGroupInfoByName(l8(name).constData(), group);
}

int CGlobalLogic::getGroupInfo(long groupId, Kestrin_DeviceGroupInfo *group)
{
    if (!group)
        return -1;
    return Kestrin_Client_GetGroupInfo(groupId, group);
}

int CGlobalLogic::editGroupInfoByID(long groupId, const QString &name)
{
    // Only a null text is refused here; an empty but non-null one goes on to the library, which
    // decides.
    if (name.isNull())
        return -1;
    const int result = Kestrin_Client_EditGroup(groupId, l8(name).constData());
    if (result > 0) {
        // A new group name is announced through its devices: each one is read again and sent with
        // updateDeviceInfo. A group without devices therefore causes no signal here.
        for (const Kestrin_DeviceInfo &device : GroupLists::devices(groupId))
            emit updateDeviceInfo(device);
    }
    return result;
}

int CGlobalLogic::addDevice(long groupId, int loginType, const QString &address, int port,
                            const QString &identifier, const QString &user, const QString &password,
                            const QString &name, int vendor, int channelCount, int deviceType, int addType)
{
    int result = 0;
    // The login type picks the library call: the address types and Auto go by address, UUID by
    // identifier, and any other value falls through to the ID call. Port, channel count, device
    // type and add type reach the library only on the address path.
    if (loginType == DeviceLoginType_Addr || loginType == DeviceLoginType_IPV6 || loginType == DeviceLoginType_Auto)
        result = Kestrin_Client_AddDeviceByIP(l8(address).constData(), port, l8(user).constData(),
                                              l8(password).constData(), vendor, l8(name).constData(), groupId,
                                              channelCount, deviceType, addType);
    else if (loginType == DeviceLoginType_UUID)
        result = Kestrin_Client_AddDeviceByUUID(l8(identifier).constData(), l8(user).constData(),
                                                l8(password).constData(), vendor, l8(name).constData(), groupId);
    else
        result = Kestrin_Client_AddDeviceByID(l8(identifier).constData(), l8(user).constData(),
                                              l8(password).constData(), vendor, l8(name).constData(), groupId);
    if (result <= 0)
        return result;
    Kestrin_DeviceInfo info;
    // The record is read back so that deviceAdded carries what the store now holds. If that read
    // fails, its code is returned in place of the new ID and nothing is announced.
    const int read = getDeviceInfo(result, &info);
    if (read <= 0)
        return read;
    emit deviceAdded(info);
    return result;
}

int CGlobalLogic::editDevice(long deviceId, Kestrin_DeviceInfo *info)
{
    // Has to come before the edit: stopDevice takes the channel count from the stored record. If
    // an edit cut a device from 16 channels to 4, stopping afterwards would miss channels 4 to 15.
    // Its result is not looked at, so the edit is tried in any case.
    stopDevice(deviceId);
    return Kestrin_Client_EditDevice(deviceId, info);
}

int CGlobalLogic::removeDevice(long deviceId)
{
    Kestrin_DeviceInfo info;
    // Read before the removal, because deviceRemoved hands listeners the whole record and it can't
    // be fetched once the device is gone.
    const int read = getDeviceInfo(deviceId, &info);
    if (read <= 0)
        return read;
    // 0 is an error code like the negatives: only a positive result removed it.
    const int result = Kestrin_Client_RemoveDevice(deviceId);
    if (result > 0)
        emit deviceRemoved(info);
    return result;
}

int CGlobalLogic::updateDeviceList()
{
    // Listeners drop what they hold first; otherwise the signals below would add every device a
    // second time.
    emit clearAddedDevice();
    for (const Kestrin_DeviceGroupInfo &group : GroupLists::groups()) {
        // The group is announced before its devices, so a listener already has the parent when
        // deviceAdded arrives.
        emit groupAdded(group);
        for (const Kestrin_DeviceInfo &device : GroupLists::devices(group.ID))
            emit deviceAdded(device);
    }
    return 0;
}

int CGlobalLogic::updateViewProjectList()
{
    emit clearViewProjects();
    auto view = std::make_unique<tagKestrin_ViewProjectInfo>();
    std::memset(view.get(), 0, sizeof *view);
    if (Kestrin_Client_GetFirstViewProject(view.get()) > 0) {
        do {
            emit viewProjectAdded(view->id, LocalText::readField(view->name));
            // Cleared between reads for the same reason as in getUserList: no leftovers from the
            // previous view.
            std::memset(view.get(), 0, sizeof *view);
        } while (Kestrin_Client_GetNextViewProject(view.get()) > 0);
    }
    // Also returned when no view is stored; listeners then get clearViewProjects alone.
    return 1;
}

int CGlobalLogic::getDeviceInfo(long deviceId, Kestrin_DeviceInfo *info)
{
    // The -1 falls in with the library's own failures, so callers in this class need only test for
    // a result of 0 or less.
    if (!info)
        return -1;
    return Kestrin_Client_GetDeviceInfo(deviceId, info);
}

int CGlobalLogic::getDeviceInfoByID(const QString &identifier, Kestrin_DeviceInfo *info)
{
    if (!info)
        return -1;
    return Kestrin_Client_GetDeviceByID(l8(identifier).constData(), info);
}

int CGlobalLogic::getDeviceInfoByIP(const QString &address, Kestrin_DeviceInfo *info)
{
    if (!info)
        return -1;
    return Kestrin_Client_GetDeviceByIP(l8(address).constData(), info);
}

int CGlobalLogic::getDeviceInfoByCloudID(const QString &cloudId, Kestrin_DeviceInfo *info)
{
    if (!info)
        return -1;
    return Kestrin_Client_GetDeviceByCloudID(l8(cloudId).constData(), info);
}

int CGlobalLogic::GetFirstDeviceInfo(Kestrin_DeviceInfo *info, long groupId)
{
    return Kestrin_Client_GetFirstDevice(info, groupId);
}

int CGlobalLogic::GetNextDeviceInfo(Kestrin_DeviceInfo *info, long groupId)
{
    return Kestrin_Client_GetNextDevice(info, groupId);
}

int CGlobalLogic::GetLocalDeviceList(long groupId, Kestrin_DeviceInfo *devices, int *count)
{
    return Kestrin_Client_GetLocalDeviceList(groupId, devices, count);
}

int CGlobalLogic::getLanDeviceInfo(const QString &key, Kestrin_LanDeviceInfo *info)
{
    if (!info)
        return -1;
    // This call takes the QString itself, so the text is not turned into 8-bit form here; the
    // export and import of the device store work the same way.
    return Kestrin_Client_GetLanDeviceInfo(key, info);
}

void CGlobalLogic::getOemDeviceStatusInfo(long deviceId)
{
    // Called from another thread, the method posts itself to the thread this object lives on and
    // returns at once, so the request list is touched there and not by the caller.
    if (QThread::currentThread() != thread()) {
        GuiHandOver::post(this, [this, deviceId] { getOemDeviceStatusInfo(deviceId); });
        return;
    }
    const CGatewayRequests::Key key{CGatewayRequests::OemStatus, deviceId, 0};
    // One status request per device at a time: a second one made while the first is waiting is
    // dropped without a word.
    if (m_requests->waiting(key))
        return;
    m_requests->send(key, [deviceId] { return Kestrin_Client_GetOemDeviceStatusInfo(deviceId); }, nullptr, {});
}

void CGlobalLogic::rememberOemStatus(long deviceId)
{
    Kestrin_DeviceInfo device;
    if (getDeviceInfo(deviceId, &device) <= 0)
        return;
    // A device whose record has no status part still gets an entry, with default values, so
    // takeOemStatus finds something for it.
    OemStatus status;
    if (const auto info = device.devStatusInfo()) {
        status.version = LocalText::readField(info->cVersion);
        status.connections = info->iConnectNum;
    }
    // Taken only for the insert; the library call and the text conversion above run without the
    // lock. A newer status replaces one for the same device that was not taken yet.
    const std::lock_guard lock(m_oemStatusMutex);
    m_oemStatus.insert(deviceId, std::move(status));
}

// Hands a status out once: the entry is erased, and the next call returns false until
// rememberOemStatus has stored another. A null status simply discards the entry.
bool CGlobalLogic::takeOemStatus(long deviceId, OemStatus *status)
{
    const std::lock_guard lock(m_oemStatusMutex);
    const auto it = m_oemStatus.find(deviceId);
    if (it == m_oemStatus.end())
        return false;
    if (status)
        *status = std::move(it.value());
    // Must follow the move above, since erasing makes the iterator invalid.
    m_oemStatus.erase(it);
    return true;
}

int CGlobalLogic::ExportDevicesDB(const QString &path)
{
    return Kestrin_Client_ExportDevicesDB(path);
}

int CGlobalLogic::ImportDevicesDB(const QString &path)
{
    return Kestrin_Client_ImportDevicesDB(path);
}

// ===========================================================================
// Device addresses
// ===========================================================================
int CGlobalLogic::enableAutoModDeviceIP(bool enable)
{
    // The flag is kept whatever the library answers; the caller sees a refusal only in the result.
    m_autoModDeviceIP = enable;
    return Kestrin_Client_EnableAutoModDeviceIP(enable);
}

int CGlobalLogic::modifyIPWithoutLogin(const QString &identifier, const QString &address, int port,
                                       const QString &mask, const QString &gateway, const QString &user,
                                       const QString &password)
{
    return Kestrin_Client_ModifyIPWithoutLogin(l8(identifier).constData(), l8(address).constData(), port,
                                               l8(mask).constData(), l8(gateway).constData(), l8(user).constData(),
                                               l8(password).constData());
}

int CGlobalLogic::searchWifiDevices(long deviceId, int channel, char *out)
{
    return Kestrin_Client_SearchWifiDevices(deviceId, channel, out);
}

int CGlobalLogic::getAutoGetAdress(long deviceId, char *out)
{
    return Kestrin_Client_GetAutoGetAddress(deviceId, out);
}

int CGlobalLogic::modifyDeviceIP(long deviceId, tagKestrin_AddrConfig *address)
{
    return Kestrin_Client_ModifyDeviceIP(deviceId, address);
}

// Records that an address was changed; it does not change one. The device is looked up first so
// that an unknown ID leaves no row, and the lookup's result is returned, not that of the logging.
int CGlobalLogic::modifDeviceIPInfo(long deviceId)
{
    if (deviceId <= 0)
        return 0;
    Kestrin_DeviceInfo info;
    const int read = getDeviceInfo(deviceId, &info);
    if (read <= 0)
        return read;
    const Kestrin_LogInfo row = OpLogRow::operation(kOpModifyIp, -1, -1);
    // The same row goes to both the library's local log and the program's own log manager.
    Kestrin_Client_WriteLocalLogInfo(row);
    CSqlLogManager::Instance()->writeLog(row);
    return read;
}

int CGlobalLogic::setAutoModifyIP(bool enable)
{
    return Kestrin_Client_SetAutoModifyIP(enable);
}

int CGlobalLogic::testIP(const QString &host)
{
    return Kestrin_Client_TestIP(l8(host).constData());
}

// Rule 0 asks whether the whole text is allowed; rules 1, 2 and 3 ask whether it holds at least
// one letter, sign or digit. "ab 1" fails rule 0 because of the space, passes 1 and 3, and fails
// 2; "a_1" passes all four. An empty text passes rule 0 and fails the others.
int CGlobalLogic::isNameMeetRules(const QString &text, int rule)
{
    switch (rule) {
    case 0: {
        const QByteArray bytes = LocalText::toLocal8(text);
        if (bytes.size() > kMaxRuleZeroBytes)
            return 0;
        // One refused byte is enough to fail the text, so a character whose 8-bit form has a byte
        // above 126 is not accepted.
        for (const char c : bytes) {
            const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!letterOrDigit && !isAllowedSign(c))
                return 0;
        }
        return 1;
    }
    case 1:
        // Only the plain Latin letters count; an accented letter does not satisfy this rule.
        for (const QChar c : text)
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
                return 1;
        return 0;
    case 2:
        // The range test has to come before the cast to char, which keeps only the low byte:
        // U+0121 would turn into 0x21, the exclamation mark, and pass as a sign.
        for (const QChar c : text)
            if (c.unicode() < 128 && isAllowedSign(char(c.unicode())))
                return 1;
        return 0;
    case 3:
        for (const QChar c : text)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                return 1;
        return 0;
    // An unknown rule number gives the same 0 as a text that fails its rule.
    default:
        return 0;
    }
}
