/*
 * Builds a device's account list on first use, renders it into the client's fixed record, and
 * carries out requests that add, change or delete users and groups. accounts() is the common
 * entry: it makes the factory list once per device, and record() and apply() both work on that
 * kept copy until clear() drops it. apply() picks a handler by type; the handler copies the
 * request into a local record, checks it and changes the lists last, so a refused request leaves
 * them as they were. Users refer to groups by name, and the handlers keep that name pointing at an
 * existing group.
 */
#include "deviceaccounts.h"

#include "catalogue.h"
#include "kestrinclient.h"
#include "localtext.h"
#include "recordflag.h"
#include "results.h"

#include <algorithm>
#include <cstring>

namespace KestrinSim {

namespace {

// Caps the numbered rights, so a device lists at most 32 Monitor_ and 32 Replay_ names however
// many channels it has.
constexpr int kMaxNamedChannels = 32;
// A right the client has no label for: it must travel back as it came.
const QByteArray kUnknownRight = QByteArrayLiteral("FooRight");

const char *const kDeviceRights[] = {
    "ShutDown",      "ChannelTitle",  "RecordConfig", "Backup",       "StorageManager", "Account",
    "SysInfo",       "QueryLog",      "DelLog",       "SysUpgrade",   "AutoMaintain",   "GeneralConfig",
    "EncodeConfig",  "Record",        "CommConfig",   "NetConfig",    "AlarmConfig",    "VideoConfig",
    "PtzConfig",     "PTZControl",    "DefaultConfig", "Talk_01",     "IPCCamera",      "ImExport",
};
// What the "user" group and the guest may do.
const char *const kViewerRights[] = {"QueryLog", "SysInfo"};

QByteArray readName(const char *field)
{
    return LocalText::readFieldBytes(field, kKestrinAccountNameBytes);
}

void writeName(char *field, const QByteArray &name)
{
    LocalText::writeField(field, kKestrinAccountNameBytes, name);
}

// The rights of a record entry, read no further than the entry holds.
QList<QByteArray> readRights(int32_t count, const char (*rights)[kKestrinAccountNameBytes])
{
    QList<QByteArray> out;
    // The count comes from the request and may be anything: -1 reads nothing, and a count above
    // kKestrinMaxRights is cut to that many entries.
    const int n = std::clamp(count, 0, kKestrinMaxRights);
    for (int i = 0; i < n; ++i)
        out << readName(rights[i]);
    return out;
}

void writeRights(int32_t &count, char (*rights)[kKestrinAccountNameBytes], const QList<QByteArray> &names)
{
    // The count and the loop use the same cut length, so the record does not announce a right it
    // has no room for. Entries past n are not touched; record() relies on its buffer starting as
    // zeros.
    const int n = int(std::min<qsizetype>(names.size(), kKestrinMaxRights));
    count = n;
    for (int i = 0; i < n; ++i)
        writeName(rights[i], names[i]);
}

template <typename Record>
bool readRequest(const QByteArray &request, Record &out)
{
    // A request of another size is refused before a byte is read. The bytes are copied rather than
    // cast, because a byte array gives no promise of alignment for Record.
    if (request.size() != int(sizeof(Record)))
        return false;
    std::memcpy(&out, request.constData(), sizeof(Record));
    return true;
}

// Serves users and groups alike, since both have a name. The first match is returned; the add and
// modify handlers refuse a name already taken, so there is at most one. The iterator points into
// the list and does not survive an append or erase.
template <typename List>
auto findByName(List &list, const QByteArray &name)
{
    return std::find_if(list.begin(), list.end(), [&name](const auto &entry) { return entry.name == name; });
}

} // namespace

bool DeviceAccounts::isAccountRead(int type)
{
    return type == DeviceConfig_UserManager || type == DeviceConfig_UserManagerRefrush;
}

bool DeviceAccounts::isAccountWrite(int type)
{
    // Holds as long as the seven write types keep consecutive values from AddUser to DeleteGroup.
    return type >= DeviceConfig_UserManagerAddUser && type <= DeviceConfig_UserManagerDeleteGroup;
}

DeviceAccounts::Accounts DeviceAccounts::factory(const SimDevice &sim)
{
    Accounts a;
    for (const char *right : kDeviceRights)
        a.rights << QByteArray(right);
    // At least one channel is named even when the device reports 0, because the viewer rights
    // below include Monitor_01 and Replay_01. A device with 40 channels stops at 32.
    const int channels = std::clamp(sim.channelCount(), 1, kMaxNamedChannels);
    // Numbers are padded to two digits: 2 channels add Monitor_01, Monitor_02, Replay_01 and
    // Replay_02, in that order.
    for (const char *kind : {"Monitor_", "Replay_"})
        for (int ch = 1; ch <= channels; ++ch)
            a.rights << QByteArray(kind) + QByteArray::number(ch).rightJustified(2, '0');
    a.rights << kUnknownRight;

    QList<QByteArray> viewer;
    for (const char *right : kViewerRights)
        viewer << QByteArray(right);
    viewer << "Monitor_01" << "Replay_01";

    a.groups << Group{"admin", "administrator group", a.rights} << Group{"user", "user group", viewer};
    // The last two values are reserved and shareable. admin and default are reserved, so
    // deleteUser refuses them and modifyUser refuses to rename them, though their other fields can
    // change; guest can be deleted.
    a.users << User{"admin", "admin", "admin 's account", sim.password.toLatin1(), a.rights, true, true}
            << User{"default", "user", "default account", "", viewer, true, false}
            << User{"guest", "user", "guest 's account", "", viewer, false, false};
    return a;
}

// The factory list takes the password and channel count as they are at the first call; later
// changes to sim do not reach a list already kept. The reference points into the hash, so do not
// hold it across a call that may insert another device.
DeviceAccounts::Accounts &DeviceAccounts::accounts(int device, const SimDevice &sim)
{
    auto it = m_devices.find(device);
    if (it == m_devices.end())
        it = m_devices.insert(device, factory(sim));
    return *it;
}

QByteArray DeviceAccounts::record(int device, const SimDevice &sim)
{
    const Accounts &a = accounts(device, sim);
    // Starts as zeros, so unused entries go out as zeros. Each count below is cut to its array's
    // maximum before it serves as a loop bound.
    QByteArray out(int(sizeof(tagKestrin_UserManageInfo)), '\0');
    auto *r = reinterpret_cast<tagKestrin_UserManageInfo *>(out.data());
    r->rigthNum = int(std::min<qsizetype>(a.rights.size(), kKestrinMaxRights));
    for (int i = 0; i < r->rigthNum; ++i)
        writeName(r->rightList[i].name, a.rights[i]);
    r->groupNum = int(std::min<qsizetype>(a.groups.size(), kKestrinMaxGroups));
    for (int i = 0; i < r->groupNum; ++i) {
        tagKestrin_UserGroupInfo &g = r->groupList[i];
        writeName(g.name, a.groups[i].name);
        writeName(g.memo, a.groups[i].memo);
        writeRights(g.rigthNum, g.rights, a.groups[i].rights);
    }
    r->userNum = int(std::min<qsizetype>(a.users.size(), kKestrinMaxUsers));
    for (int i = 0; i < r->userNum; ++i) {
        tagKestrin_DeviceUserInfo &u = r->userList[i];
        const User &user = a.users[i];
        writeName(u.name, user.name);
        writeName(u.Groupname, user.group);
        writeName(u.memo, user.memo);
        writeName(u.passWord, user.password);
        writeRights(u.rigthNum, u.rights, user.rights);
        u.reserved = user.reserved;
        u.shareable = user.shareable;
    }
    return out;
}

int DeviceAccounts::apply(int device, const SimDevice &sim, int type, const QByteArray &request)
{
    Accounts &a = accounts(device, sim);
    switch (type) {
    case DeviceConfig_UserManagerAddUser: return addUser(a, request);
    case DeviceConfig_UserManagerAddGroup: return addGroup(a, request);
    case DeviceConfig_UserManagerModifyUser: return modifyUser(a, request);
    case DeviceConfig_UserManagerModifyGroup: return modifyGroup(a, request);
    case DeviceConfig_UserManagerModifyPassword: return modifyPassword(a, request);
    case DeviceConfig_UserManagerDeleteUser: return deleteUser(a, request);
    case DeviceConfig_UserManagerDeleteGroup: return deleteGroup(a, request);
    default: return Result::NotSupported;
    }
}

int DeviceAccounts::addUser(Accounts &a, const QByteArray &request)
{
    tagKestrin_DeviceUserInfo u;
    if (!readRequest(request, u))
        return Result::InvalidParam;
    // The false is the reserved mark: what the request carries there is ignored, so an added user
    // can be deleted later.
    User user{readName(u.name), readName(u.Groupname), readName(u.memo), readName(u.passWord),
              readRights(u.rigthNum, u.rights), false, recordFlag(u.shareable)};
    // The order of the checks decides the code: an empty name or a full list first, then a name
    // already taken, then a missing group. A taken name with an unknown group answers UserExists.
    if (user.name.isEmpty() || a.users.size() >= kKestrinMaxUsers)
        return Result::InvalidParam;
    if (findByName(a.users, user.name) != a.users.end())
        return AccountResult::UserExists;
    if (findByName(a.groups, user.group) == a.groups.end())
        return AccountResult::GroupNotExist;
    a.users << user;
    return Result::Success;
}

int DeviceAccounts::addGroup(Accounts &a, const QByteArray &request)
{
    tagKestrin_UserGroupInfo g;
    if (!readRequest(request, g))
        return Result::InvalidParam;
    Group group{readName(g.name), readName(g.memo), readRights(g.rigthNum, g.rights)};
    if (group.name.isEmpty() || a.groups.size() >= kKestrinMaxGroups)
        return Result::InvalidParam;
    if (findByName(a.groups, group.name) != a.groups.end())
        return AccountResult::GroupExists;
    a.groups << group;
    return Result::Success;
}

int DeviceAccounts::modifyUser(Accounts &a, const QByteArray &request)
{
    tagKestrin_ConfigModifyUser m;
    if (!readRequest(request, m))
        return Result::InvalidParam;
    const auto user = findByName(a.users, readName(m.UserName));
    if (user == a.users.end())
        return AccountResult::UserNotExist;
    const QByteArray newName = readName(m.User.name);
    if (newName.isEmpty())
        return Result::InvalidParam;
    // The old name is compared first: a change that keeps the name would otherwise find the user
    // itself and be refused as a duplicate.
    if (newName != user->name && findByName(a.users, newName) != a.users.end())
        return AccountResult::UserExists;
    const QByteArray group = readName(m.User.Groupname);
    if (findByName(a.groups, group) == a.groups.end())
        return AccountResult::GroupNotExist;
    if (user->reserved && newName != user->name)
        return AccountResult::UserReserved;
    user->name = newName;
    user->group = group;
    user->memo = readName(m.User.memo);
    user->rights = readRights(m.User.rigthNum, m.User.rights);
    user->shareable = recordFlag(m.User.shareable);
    // An empty password field keeps the user's password.
    const QByteArray password = readName(m.User.passWord);
    if (!password.isEmpty())
        user->password = password;
    return Result::Success;
}

int DeviceAccounts::modifyGroup(Accounts &a, const QByteArray &request)
{
    tagKestrin_ConfigModifyGroup m;
    if (!readRequest(request, m))
        return Result::InvalidParam;
    // Kept as a copy, since group->name is overwritten before the users that still carry the old
    // name are looked for.
    const QByteArray oldName = readName(m.GroupName);
    const auto group = findByName(a.groups, oldName);
    if (group == a.groups.end())
        return AccountResult::GroupNotExist;
    const QByteArray newName = readName(m.Group.name);
    if (newName.isEmpty())
        return Result::InvalidParam;
    if (newName != oldName && findByName(a.groups, newName) != a.groups.end())
        return AccountResult::GroupExists;
    group->name = newName;
    group->memo = readName(m.Group.memo);
    group->rights = readRights(m.Group.rigthNum, m.Group.rights);
    // A rename has to be carried to the users; without it they would name a group that findByName
    // no longer finds.
    for (User &user : a.users)
        if (user.group == oldName)
            user.group = newName;
    return Result::Success;
}

int DeviceAccounts::modifyPassword(Accounts &a, const QByteArray &request)
{
    tagKestrin_ConfigModifyPassword m;
    if (!readRequest(request, m))
        return Result::InvalidParam;
    const auto user = findByName(a.users, readName(m.sUserName));
    if (user == a.users.end())
        return AccountResult::UserNotExist;
    if (readName(m.Password) != user->password)
        return AccountResult::WrongPassword;
    // Unlike in modifyUser, an empty new password is not skipped here: it becomes the user's
    // password.
    user->password = readName(m.NewPassword);
    return Result::Success;
}

int DeviceAccounts::deleteUser(Accounts &a, const QByteArray &request)
{
    tagKestrin_DeviceUserInfo u;
    if (!readRequest(request, u))
        return Result::InvalidParam;
    // The entry is found by the name in the request, never by its place.
    const auto user = findByName(a.users, readName(u.name));
    if (user == a.users.end())
        return AccountResult::UserNotExist;
    if (user->reserved)
        return AccountResult::UserReserved;
    a.users.erase(user);
    return Result::Success;
}

int DeviceAccounts::deleteGroup(Accounts &a, const QByteArray &request)
{
    tagKestrin_UserGroupInfo g;
    if (!readRequest(request, g))
        return Result::InvalidParam;
    const QByteArray name = readName(g.name);
    const auto group = findByName(a.groups, name);
    if (group == a.groups.end())
        return AccountResult::GroupNotExist;
    // A group with users stays, or those users would name a group that is gone. In the factory
    // list both admin and user have users, so both are refused.
    if (std::any_of(a.users.cbegin(), a.users.cend(), [&name](const User &u) { return u.group == name; }))
        return AccountResult::GroupInUse;
    a.groups.erase(group);
    return Result::Success;
}

} // namespace KestrinSim
