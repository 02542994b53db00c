// Every method runs with the library lock held by its caller, except
// search(), which must not hold it while it waits.
#include "devices.h"

#include "channels/channelstatus.h"
#include "channels/overlayrecord.h"
#include "deviceconfig.h"

#include "jsonstore.h"
#include "library.h"
#include "livecontrols.h"
#include "localtext.h"
#include "network/netside.h"
#include "playback.h"
#include "preview.h"
#include "results.h"

#include <QDateTime>
#include <cstring>

namespace KestrinSim {

namespace {

QByteArray bytes(const char *field, qsizetype size)
{
    return LocalText::readFieldBytes(field, size);
}
// Taking the field by reference to an array lets the compiler supply its size, so a caller can't
// pass a length that doesn't match the field.
template <std::size_t N>
QByteArray bytes(const char (&field)[N])
{
    return bytes(field, qsizetype(N));
}
// Writes text into a fixed-size field. The size comes from the array type, so a field whose
// declared length changes needs no change at the call sites.
template <std::size_t N>
void put(char (&field)[N], const QString &text)
{
    LocalText::writeField(field, qsizetype(N), text);
}
template <std::size_t N>
void put(char (&field)[N], const QByteArray &local8)
{
    LocalText::writeField(field, qsizetype(N), local8);
}

// Builds a device event with the channel slot fixed at 0. The last argument carries a result code
// where the event has one, as Connect does.
Message deviceEvent(int event, int id, int value = 0)
{
    return Message{Msg_DeviceControl, event, id, 0, value};
}

constexpr const char *kStatusConnected = "Connected";
constexpr const char *kStatusUnconnected = "Unconnected";
constexpr quint32 kDiskFreePercent = 40;

} // namespace

DeviceService::DeviceService(Library &lib) : m_lib(lib) {}

// ---------------------------------------------------------------------------
// Store lifecycle

void DeviceService::openUserStore()
{
    // Links belong to the user whose store is open. Each device starts with a fresh one here, so
    // no login state, handle or recording override carries over from the previous user.
    m_links.clear();
    // A client logs in to every stored device as soon as its user logs in.
    for (const Kestrin_DeviceInfo &d : m_lib.store().devices())
        requestConnect(d.ID);
}

void DeviceService::closeUserStore()
{
    // Preview is told of every link, online or not. What deviceLost() returns is not passed on, so
    // this loop sends the program no event, unlike dropLink().
    for (auto it = m_links.begin(); it != m_links.end(); ++it)
        m_lib.preview().deviceLost(it.key());
    // The status table stays, so a status handle given out earlier still resolves through
    // resolveStatus() until shutdown().
    m_links.clear();
}

// Links and status table are cleared together because a link's status number is a position in that
// table; a link outliving the table would point at nothing.
void DeviceService::shutdown()
{
    m_links.clear();
    m_statusTable.clear();
    m_lastSearch.clear();
}

// ---------------------------------------------------------------------------
// Groups

int DeviceService::addGroup(const QByteArray &name)
{
    return m_lib.store().addGroup(name);
}

int DeviceService::removeGroup(int id)
{
    // The devices keep their group id: the caller lists them by it right
    // after this and removes them one by one.
    return m_lib.store().removeGroup(id);
}

int DeviceService::editGroup(int id, const QByteArray &name)
{
    return m_lib.store().renameGroup(id, name);
}

int DeviceService::groupList(Kestrin_DeviceGroupInfo *groups, int *count)
{
    // The count is read as room and written as total. A room of 0 is accepted and just asks for
    // the number, but the array pointer must be non-null even then.
    if (!groups || !count || *count < 0)
        return Result::InvalidParam;
    // What fits is filled; the count says how many groups there are, so a
    // caller whose buffer was short asks again with room for all.
    const QList<Kestrin_DeviceGroupInfo> &all = m_lib.store().groups();
    // With room for 2 and 5 groups stored, two records are written and the count comes back as 5,
    // still with Success.
    const int n = qMin(*count, int(all.size()));
    for (int i = 0; i < n; ++i)
        groups[i] = all.at(i);
    *count = int(all.size());
    return Result::Success;
}

int DeviceService::groupInfo(int id, Kestrin_DeviceGroupInfo *out)
{
    if (!out)
        return Result::InvalidParam;
    const Kestrin_DeviceGroupInfo *g = m_lib.store().group(id);
    if (!g)
        return Result::GroupNotExist;
    *out = *g;
    return Result::Success;
}

int DeviceService::groupInfoByName(const QByteArray &name, Kestrin_DeviceGroupInfo *out)
{
    if (!out || name.isEmpty())
        return Result::InvalidParam;
    const Kestrin_DeviceGroupInfo *g = m_lib.store().groupByName(name);
    if (!g)
        return Result::GroupNotExist;
    *out = *g;
    return Result::Success;
}

// ---------------------------------------------------------------------------
// Devices

int DeviceService::add(const NewDevice &nd, const char *function)
{
    // All checks run before anything is stored, so a refused device leaves no trace. A positive
    // return is the new id; whether the device can be logged in to is told later by the Connect
    // event.
    DeviceStore &store = m_lib.store();
    if (!store.isOpen())
        return Result::UserNotExist;
    // This decides three things below: which field is required, what an unnamed device is called,
    // and which lookup finds a duplicate.
    const bool byAddress = nd.loginType == DeviceLoginType_Addr || nd.loginType == DeviceLoginType_IPV6
                           || nd.loginType == DeviceLoginType_Auto;
    if (byAddress ? nd.address.isEmpty() : nd.identifier.isEmpty())
        return Result::InvalidParam;
    // The port is checked for every login type, so a device added by identifier needs one between
    // 1 and 65535 too.
    if (nd.port <= 0 || nd.port > 65535)
        return Result::InvalidParam;
    if (!store.group(nd.group))
        return Result::GroupNotExist;
    // The fallback is settled before the duplicate check, so an unnamed device is refused when its
    // address or identifier is already in use as a name.
    const QByteArray name = nd.name.isEmpty() ? (byAddress ? nd.address : nd.identifier) : nd.name;
    // The same device added twice is worded by its address, not its name.
    if (byAddress && store.deviceByAddress(nd.address, nd.port))
        return Result::DeviceAddressExists;
    if (!byAddress && store.deviceByCloudSn(nd.identifier))
        return Result::DeviceAddressExists;
    if (store.deviceByName(name))
        return Result::DeviceNameExists;

    Kestrin_DeviceInfo d;
    d.lGroupID = nd.group;
    put(d.name, name);
    put(d.IP, nd.address);
    put(d.username, nd.user);
    put(d.password, nd.password);
    put(d.cloudSn, nd.identifier);
    d.port = nd.port;
    d.loginType = nd.loginType;
    d.vendorType = nd.vendor;
    d.devcType = nd.deviceType;
    // A negative count is stored as 0. The number holds until the first successful login, when
    // adopt() replaces it with the device's own.
    d.analogChanNum = qMax(0, nd.channels);
    const int id = store.addDevice(d);
    // The store's refusal is handed straight to the caller, before any event is sent or a login
    // started.
    if (id <= 0)
        return id;
    // The add event goes to the bus before the login is requested, so the program is told of the
    // id before it is asked to handle a Connect for it.
    m_lib.bus().notify(function, id, {deviceEvent(DeviceControlEvent_AddDevice, id)});
    requestConnect(id);
    return id;
}

// Checks the whole change first, then copies it over the stored record, and lastly deals with the
// connection. A refused edit therefore changes neither the record nor the link.
int DeviceService::edit(int id, const Kestrin_DeviceInfo &changed)
{
    DeviceStore &store = m_lib.store();
    Kestrin_DeviceInfo *d = store.device(id);
    if (!d)
        return Result::DeviceNotExist;
    if (!store.group(changed.lGroupID))
        return Result::GroupNotExist;
    const QByteArray name = bytes(changed.name);
    if (name.isEmpty())
        return Result::InvalidParam;
    // The device's own id goes along with the lookup, because an edit that keeps the name must not
    // clash with itself. The address check below does the same.
    if (store.deviceByName(name, id))
        return Result::DeviceNameExists;
    const QByteArray address = bytes(changed.IP);
    // A device stored by identifier may have no address, so empty ones are not compared; otherwise
    // two such devices would count as duplicates.
    if (!address.isEmpty() && store.deviceByAddress(address, changed.port, id))
        return Result::DeviceAddressExists;

    // Must be worked out before the copies below overwrite the old values. It covers just what a
    // login depends on, so renaming a device or moving it to another group keeps its connection.
    const bool reconnect = bytes(d->IP) != address || d->port != changed.port
                           || bytes(d->username) != bytes(changed.username)
                           || bytes(d->password) != bytes(changed.password)
                           || bytes(d->cloudSn) != bytes(changed.cloudSn) || d->loginType != changed.loginType;
    // Fields are copied one by one instead of assigning the whole record, because the caller's
    // copy may hold live values from overlay(). The id, MAC address, hardware text and alarm
    // counts keep their stored values.
    d->lGroupID = changed.lGroupID;
    std::memcpy(d->name, changed.name, sizeof d->name);
    std::memcpy(d->IP, changed.IP, sizeof d->IP);
    std::memcpy(d->username, changed.username, sizeof d->username);
    std::memcpy(d->password, changed.password, sizeof d->password);
    std::memcpy(d->cloudSn, changed.cloudSn, sizeof d->cloudSn);
    d->port = changed.port;
    d->loginType = changed.loginType;
    d->vendorType = changed.vendorType;
    d->devcType = changed.devcType;
    d->analogChanNum = changed.analogChanNum;
    d->digtalChanNum = changed.digtalChanNum;
    // The lookups and the password are brought up to date after the copies and before the save, so
    // that what is written matches the new record.
    store.reindex(id);
    store.sealPassword(id);
    store.save();

    Messages messages{deviceEvent(DeviceControlEvent_ModifyDevice, id)};
    Link &link = m_links[id];
    // The old connection is dropped in the same batch as the modify event, so the program hears of
    // the change first and of the loss after it.
    if (reconnect && link.online) {
        Messages lost = dropLink(id);
        messages.insert(messages.end(), lost.begin(), lost.end());
    }
    m_lib.bus().notify("EditDevice", id, std::move(messages));
    // dropLink() leaves wantOnline alone, so it still tells whether the user wants this device.
    // One that was logged out stays out after an edit, even if its address changed.
    if (reconnect && link.wantOnline)
        requestConnect(id);
    return Result::Success;
}

int DeviceService::remove(int id)
{
    if (!m_lib.store().device(id))
        return Result::DeviceNotExist;
    // Preview is asked while the link and the stored record still exist; both are erased below.
    Messages messages = m_lib.preview().deviceRemoved(id);
    messages.push_back(deviceEvent(DeviceControlEvent_RemoveDevice, id));
    // With the link gone, a login still on its way finds no entry in completeConnect() and ends
    // without an event.
    m_links.remove(id);
    m_lib.store().removeDevice(id);
    m_lib.bus().notify("RemoveDevice", id, std::move(messages));
    return Result::Success;
}

int DeviceService::loginOrLogout(int id, bool login)
{
    if (!m_lib.store().device(id))
        return Result::DeviceNotExist;
    Link &link = m_links[id];
    if (login) {
        // A device already online gets no second login, but the Connect event is still sent, so a
        // caller waiting for an answer receives one.
        if (link.online)
            m_lib.bus().notify("Connect", id, {deviceEvent(DeviceControlEvent_Connect, id, Result::Success)});
        else
            requestConnect(id);
        return Result::Success;
    }
    // Clearing the wish also keeps edit(), simDeviceRestored() and simDevicesAdded() from logging
    // the device in again.
    link.wantOnline = false;
    ++link.attempt; // a login still on its way must not bring the device back
    // For a device that is not online dropLink() returns no messages, so logging out twice
    // succeeds and reports no second disconnect.
    m_lib.bus().notify("DeviceLoginOrLogout", id, dropLink(id));
    return Result::Success;
}

// Gives callers the stored record with the live connection laid over it. Handles and status are
// reset first, so a device without a link never shows values left in the stored copy.
void DeviceService::overlay(const Kestrin_DeviceInfo &stored, Kestrin_DeviceInfo *out) const
{
    *out = stored;
    out->loginHandle = 0;
    out->loginHandleForDecode = 0;
    out->loginHandleForMap = 0;
    out->loginHandleForUpgrade = 0;
    out->pDevStatusInfo = 0;
    out->errorno = 0;
    out->atomicInt = 1;
    out->bRemove = false;
    const auto it = m_links.constFind(stored.ID);
    if (it == m_links.constEnd())
        return;
    // The last login result is shown even while the device is offline, which is how a caller
    // learns why a login failed.
    out->errorno = it->lastResult;
    // This is a number for resolveStatus(), not an address. It stays set after a disconnect, so
    // the last summary can still be read.
    out->pDevStatusInfo = it->status;
    if (it->online)
        out->loginHandle = it->handle;
}

int DeviceService::info(int id, Kestrin_DeviceInfo *out) const
{
    if (!out)
        return Result::InvalidParam;
    // The cast reaches the store's non-const access from a const method; the record is just copied
    // from here.
    const Kestrin_DeviceInfo *d = const_cast<DeviceStore &>(m_lib.store()).device(id);
    if (!d)
        return Result::DeviceNotExist;
    overlay(*d, out);
    return Result::Success;
}

int DeviceService::infoByKey(const QByteArray &key, Kestrin_DeviceInfo *out) const
{
    if (!out || key.isEmpty())
        return Result::InvalidParam;
    for (const Kestrin_DeviceInfo &d : const_cast<DeviceStore &>(m_lib.store()).devices()) {
        const QByteArray sn = bytes(d.cloudSn);
        // Two forms of key match: the cloud serial alone, or serial, underscore and MAC. Serial
        // "A1" with MAC "0011" answers to "A1" and "A1_0011"; without a serial the device answers
        // to "_0011".
        if ((!sn.isEmpty() && sn == key) || sn + '_' + bytes(d.mac) == key) {
            overlay(d, out);
            return Result::Success;
        }
    }
    return Result::DeviceNotExist;
}

int DeviceService::infoByAddress(const QByteArray &address, Kestrin_DeviceInfo *out) const
{
    if (!out || address.isEmpty())
        return Result::InvalidParam;
    // The port is not compared, so where several devices share an address behind different ports,
    // the first in store order is returned.
    for (const Kestrin_DeviceInfo &d : const_cast<DeviceStore &>(m_lib.store()).devices())
        if (bytes(d.IP).compare(address, Qt::CaseInsensitive) == 0) {
            overlay(d, out);
            return Result::Success;
        }
    return Result::DeviceNotExist;
}

int DeviceService::infoByCloudId(const QByteArray &cloudId, Kestrin_DeviceInfo *out) const
{
    if (!out || cloudId.isEmpty())
        return Result::InvalidParam;
    for (const Kestrin_DeviceInfo &d : const_cast<DeviceStore &>(m_lib.store()).devices())
        if (bytes(d.cloudSn) == cloudId) {
            overlay(d, out);
            return Result::Success;
        }
    return Result::DeviceNotExist;
}

// Starts a walk that next() continues. The position is kept by the store, not by the caller, so
// two walks at once would disturb each other.
int DeviceService::first(Kestrin_DeviceInfo *out)
{
    if (!out)
        return Result::InvalidParam;
    const Kestrin_DeviceInfo *d = m_lib.store().firstDevice();
    // An exhausted or empty list returns 0 and leaves the caller's record untouched.
    if (!d)
        return 0;
    overlay(*d, out);
    return Result::Success;
}

int DeviceService::next(Kestrin_DeviceInfo *out)
{
    if (!out)
        return Result::InvalidParam;
    const Kestrin_DeviceInfo *d = m_lib.store().nextDevice();
    if (!d)
        return 0;
    overlay(*d, out);
    return Result::Success;
}

int DeviceService::localList(int group, Kestrin_DeviceInfo *out, int *count) const
{
    if (!out || !count || *count < 0)
        return Result::InvalidParam;
    // As the group list: what fits is filled, the count is the group's
    // devices however many there are.
    const int room = *count;
    int n = 0;
    for (const Kestrin_DeviceInfo &d : const_cast<DeviceStore &>(m_lib.store()).devices()) {
        if (d.lGroupID != group)
            continue;
        // Counting goes on after the buffer is full: with room for 2 and 5 devices in the group,
        // two are written and the count comes back as 5.
        if (n < room)
            overlay(d, &out[n]);
        ++n;
    }
    *count = n;
    return Result::Success;
}

bool DeviceService::exists(int id) const
{
    return const_cast<DeviceStore &>(m_lib.store()).device(id) != nullptr;
}

bool DeviceService::isOnline(int id) const
{
    const auto it = m_links.constFind(id);
    return it != m_links.constEnd() && it->online;
}

// Null means the device has no link, is offline, or its key is no longer in the catalogue. Callers
// treat all three as the device being offline.
const SimDevice *DeviceService::simFor(int id) const
{
    const auto it = m_links.constFind(id);
    if (it == m_links.constEnd() || !it->online)
        return nullptr;
    return m_lib.catalogue().byKey(it->simKey);
}

// ---------------------------------------------------------------------------
// Connections

SimDevice *DeviceService::resolveSim(const Kestrin_DeviceInfo &d) const
{
    Catalogue &cat = m_lib.catalogue();
    const QString address = LocalText::readField(d.IP);
    const QString identifier = LocalText::readField(d.cloudSn);
    // The login type decides what the stored record is matched by. A UUID has no fallback, the
    // identifier types fall back to the address, and everything else goes by address and port
    // alone.
    switch (d.loginType) {
    case DeviceLoginType_UUID:
        return cat.byUuid(identifier);
    case DeviceLoginType_ArspSN:
    case DeviceLoginType_CloudSN:
    case DeviceLoginType_MAC:
    case DeviceLoginType_Domain:
        if (SimDevice *s = cat.byIdentifier(identifier))
            return s;
        // A domain names the device's address.
        return cat.byAddress(identifier.isEmpty() ? address : identifier, d.port);
    default:
        return cat.byAddress(address, d.port);
    }
}

// Starts a login and returns at once; completeConnect() settles it later. The extra delay is for a
// device that needs time to come back, as in restartLink().
void DeviceService::requestConnect(int id, int extraDelayMs)
{
    const Kestrin_DeviceInfo *d = m_lib.store().device(id);
    if (!d)
        return;
    Link &link = m_links[id];
    // The wish is recorded before the outcome is known and survives a failed login, so a device
    // that was unreachable can be tried again once it returns.
    link.wantOnline = true;
    // Numbering the requests makes the newest one win. If request 2 is made while 1 is still
    // pending, 1 finds a different number on completion and reports nothing, so the program gets
    // one Connect event.
    const quint64 attempt = ++link.attempt;
    m_lib.faults().recordSent(id, "Login",
                              "user=" + bytes(d->username) + ";password=" + bytes(d->password));
    // This runs after the caller has released the lock, so it takes the lock itself. It carries
    // the id and attempt number instead of a reference, as the link may be erased meanwhile.
    m_lib.bus().notifyLater("Connect", id, [this, id, attempt] {
        auto guard = m_lib.lock();
        return completeConnect(id, attempt);
    }, extraDelayMs);
}

Messages DeviceService::completeConnect(int id, quint64 attempt)
{
    if (!m_lib.initialized())
        return {};
    Kestrin_DeviceInfo *d = m_lib.store().device(id);
    const auto it = m_links.find(id);
    // Drops a login that was overtaken: the device was removed, the store closed, a newer request
    // made, or the user logged out.
    if (!d || it == m_links.end() || it->attempt != attempt || !it->wantOnline)
        return {};
    Link &link = *it;
    if (link.online)
        return {deviceEvent(DeviceControlEvent_Connect, id, Result::Success)};

    // The device is looked up now, not when the login was requested, so one that was cut, restored
    // or moved in the meantime is judged by its present state.
    SimDevice *sim = resolveSim(*d);
    int result = Result::Success;
    // The order decides which code is reported: an unreachable device can't judge credentials, and
    // a wrong user name hides a wrong password.
    if (!sim || sim->cut)
        result = Result::Unreachable;
    else if (LocalText::readField(d->username) != sim->user)
        result = Result::UserNotExist;
    else if (LocalText::readField(d->password) != sim->password)
        result = Result::InvalidPassword;

    link.lastResult = result;
    // Kept after a failed login too, so simDeviceRestored() can recognise the link when the device
    // returns. 0 means nothing was found at the stored address or identifier.
    link.simKey = sim ? sim->key : 0;
    if (result == Result::Success) {
        link.online = true;
        // A handle is never carried over from one login to the next, which lets demoAlarmStep()
        // tell that its login has ended even if the device is online again.
        link.handle = m_nextHandle++;
        adopt(*d, *sim);
        // Must come after online and simKey are set: the summary finds the device through the key
        // and counts this link among its connections.
        fillStatus(id);
        // Values of 1 or less switch demo alarms off. Half of 1 would be a delay of 0.
        if (sim->demoAlarmMs > 1)
            scheduleDemoAlarm(id, link.handle, 0, sim->demoAlarmMs / 2);
    }
    return {deviceEvent(DeviceControlEvent_Connect, id, result)};
}

void DeviceService::adopt(Kestrin_DeviceInfo &d, const SimDevice &s)
{
    // What the device says about itself wins over what the operator guessed.
    const Kestrin_DeviceInfo before = d;
    d.analogChanNum = s.analog;
    d.digtalChanNum = s.digital;
    d.alarmInputNum = s.alarmIn;
    d.alarmChannelNum = s.alarmOut;
    d.devcType = s.type;
    put(d.sHardWare, s.hardware);
    put(d.mac, s.mac);
    // A serial entered by the operator is kept; just an empty one is filled from the device. The
    // index must then learn the new serial, or lookups by it would miss the record.
    if (bytes(d.cloudSn).isEmpty()) {
        put(d.cloudSn, s.cloudSn);
        m_lib.store().reindex(d.ID);
    }
    // Comparing against the copy taken above avoids rewriting the store at every login when the
    // device reported nothing new.
    if (std::memcmp(&before, &d, sizeof d) != 0)
        m_lib.store().save();
}

// Ends a connection and returns the messages about it without sending them, so the caller can put
// them in its own batch. wantOnline is left as it is: an unexpected loss may be followed by a new
// login, a logout clears it itself.
Messages DeviceService::dropLink(int id)
{
    Link &link = m_links[id];
    if (!link.online)
        return {};
    // Marked offline before the other services are told, so isOnline() and simFor() already treat
    // the device as gone while they clean up. The cleared handle also ends the demo alarms.
    link.online = false;
    link.handle = 0;
    Messages messages = m_lib.preview().deviceLost(id);
    // What the connection carried ends with it: playbacks from the device
    // and a talk to it.
    m_lib.playback().deviceLost(id);
    const Messages talk = m_lib.live().deviceLost(id);
    messages.insert(messages.end(), talk.begin(), talk.end());
    // The disconnect event goes last, after the messages about the streams and the talk that ended
    // with it.
    messages.push_back(deviceEvent(DeviceControlEvent_Disconnent, id));
    return messages;
}

void DeviceService::simDeviceCut(int simKey)
{
    // Several stored records may lead to the same simulated device; each gets its own Disconnect.
    // wantOnline stays set, so they log in again when the device returns.
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        if (it->online && it->simKey == simKey) {
            const int id = it.key();
            m_lib.bus().notify("Disconnect", id, dropLink(id));
        }
    }
}

void DeviceService::simDeviceRestored(int simKey)
{
    // The ids are gathered first because requestConnect() writes to m_links, which must not change
    // under the iterator.
    QList<int> ids;
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it)
        if (it->wantOnline && !it->online && it->simKey == simKey)
            ids << it.key();
    // Devices that never reached it (added while it was cut) try again too.
    for (const Kestrin_DeviceInfo &d : m_lib.store().devices()) {
        // value() returns a copy, or a default link for a device without one, and adds no entry to
        // the table as the index operator would.
        const Link link = m_links.value(d.ID);
        const SimDevice *s = resolveSim(d);
        // The contains() test keeps a device found by the first loop from being requested twice,
        // which would make its first attempt stale at once.
        if (link.wantOnline && !link.online && s && s->key == simKey && !ids.contains(d.ID))
            ids << d.ID;
    }
    for (int id : ids)
        requestConnect(id);
}

// The wish to be online survives the removal, so if the device is added to the catalogue again,
// simDevicesAdded() logs it in.
void DeviceService::simDeviceRemoved(int simKey)
{
    simDeviceCut(simKey);
}

// Tries the stored devices that are wanted but offline and now lead to a reachable device.
// readdress() uses it as well, for records that already hold the new address.
void DeviceService::simDevicesAdded()
{
    for (const Kestrin_DeviceInfo &d : m_lib.store().devices()) {
        const Link link = m_links.value(d.ID);
        const SimDevice *s = resolveSim(d);
        if (link.wantOnline && !link.online && s && !s->cut)
            requestConnect(d.ID);
    }
}

int DeviceService::raiseAlarm(int id, int channel, int alarmType, int state, int64_t time)
{
    if (!exists(id))
        return Result::DeviceNotExist;
    if (!isOnline(id))
        return Result::Offline;
    // A time of 0 or less stands for now.
    const int64_t when = time > 0 ? time : QDateTime::currentSecsSinceEpoch();
    m_lib.bus().notify("Alarm", id, {Message{Msg_Alarm, alarmType, id, channel, int(when), state}});
    return Result::Success;
}

void DeviceService::scheduleDemoAlarm(int id, int handle, int step, int delayMs)
{
    // The upper half of the key sets these timers apart from keys that are plain ids. Device 7
    // gets 4 * 2^32 + 7 = 17179869191.
    constexpr int64_t kDemoAlarmKeys = int64_t(4) << 32;
    m_lib.bus().tick(kDemoAlarmKeys + id, delayMs, [this, id, handle, step] { demoAlarmStep(id, handle, step); });
}

void DeviceService::demoAlarmStep(int id, int handle, int step)
{
    auto guard = m_lib.lock();
    const auto it = m_links.constFind(id);
    // The chain ends with the login it was started for.
    if (!m_lib.initialized() || it == m_links.constEnd() || !it->online || it->handle != handle)
        return;
    const SimDevice *s = simFor(id);
    // The setting is read again at each step, so lowering it to 1 or less stops a running chain.
    if (!s || s->demoAlarmMs <= 1)
        return;
    // Steps in fours: motion begins, motion ends, alarm input begins, alarm
    // input ends; each round takes the next channel and input.
    const int round = step / 4;
    // A device without alarm inputs uses all four steps for motion, so each round begins and ends
    // motion twice on its channel. This also keeps the modulo by alarmIn below from dividing by
    // zero.
    const bool motion = step % 4 < 2 || s->alarmIn <= 0;
    const bool begins = step % 2 == 0;
    const int channels = qMax(1, s->channelCount());
    const int source = motion ? round % channels : round % s->alarmIn;
    const int type = motion ? AlarmType_Motion : AlarmType_Sensor;
    // The alarm input says 1 when it begins and 0 when it ends; every other
    // alarm type says 0 when it begins and 1 when it ends.
    const int state = (type == AlarmType_Sensor) == begins ? 1 : 0;
    m_lib.bus().notify("Alarm", id,
                       {Message{Msg_Alarm, type, id, source, int(QDateTime::currentSecsSinceEpoch()), state}});
    // The step wraps at 16384, a multiple of four, so the begin and end phases stay paired. At
    // half the period per step, a demoAlarmMs of 10000 gives a begin every 10 seconds and its end
    // 5 seconds later.
    scheduleDemoAlarm(id, handle, (step + 1) % (4 * 4096), s->demoAlarmMs / 2);
}

// ---------------------------------------------------------------------------
// Requests answered later

int DeviceService::channelNames(int id, char *buffer)
{
    if (!buffer)
        return Result::InvalidParam;
    if (!exists(id))
        return Result::DeviceNotExist;
    if (!isOnline(id))
        return Result::Offline;
    m_lib.faults().recordSent(id, "GetChannelName", {});
    // Success from this method means just that the request was taken. The names arrive with the
    // message, so the caller's buffer must stay valid until then.
    m_lib.bus().answerLater(id, [this, id, buffer](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        // The device may have dropped out since the request, so it is looked up again. Offline
        // takes precedence over a refusal, and in both cases the buffer is left unwritten.
        const SimDevice *s = simFor(id);
        if (!s || refusal)
            return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetChannelNameByDevice, id, 0,
                             s ? *refusal : Result::Offline, intptr_t(buffer)}};
        // The caller's buffer is written just before the answer names it.
        // Names saved with the overlay record are the device's names.
        const QByteArray overlay = m_lib.config().saved(id, -1, DeviceConfig_OutputModeConfig);
        // Each name has a fixed slot: channel 3 starts at 3 * Kestrin_ChannelNameSize. The buffer
        // must hold a slot for each channel, up to Kestrin_MaxChannelNames; channels beyond that
        // are left out.
        const int n = qMin(s->channelCount(), Kestrin_MaxChannelNames);
        for (int ch = 0; ch < n; ++ch)
            LocalText::writeField(buffer + ch * Kestrin_ChannelNameSize, Kestrin_ChannelNameSize,
                                  OverlayRecord::channelName(overlay, ch, s->channelName(ch)));
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetChannelNameByDevice, id, 0, Result::Success,
                         intptr_t(buffer)}};
    });
    return Result::Success;
}

int DeviceService::decoderStatus(int id, char *buffer)
{
    if (!buffer)
        return Result::InvalidParam;
    if (!exists(id))
        return Result::DeviceNotExist;
    if (!isOnline(id))
        return Result::Offline;
    m_lib.faults().recordSent(id, "GetDecoderStatus", {});
    m_lib.bus().answerLater(id, [this, id, buffer](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        const SimDevice *s = simFor(id);
        if (!s || refusal)
            return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetDecoderStatusByDevice, id, 0,
                             s ? *refusal : Result::Offline, intptr_t(buffer)}};
        // The plain buffer is treated as a tagKestrin_NetDecorderChnStatusAll, so the caller must
        // supply one at least that large and keep it until the answer.
        ChannelStatus::fromCatalogue(*s, *reinterpret_cast<tagKestrin_NetDecorderChnStatusAll *>(buffer),
                                     kStatusConnected, kStatusUnconnected);
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetDecoderStatusByDevice, id, 0, Result::Success,
                         intptr_t(buffer)}};
    });
    return Result::Success;
}

// Rebuilds the status summary of a device from the catalogue and the link. Called at login and by
// oemStatus(); it needs link.simKey to be set and does nothing if that key is not in the
// catalogue.
void DeviceService::fillStatus(int id)
{
    Link &link = m_links[id];
    const SimDevice *s = m_lib.catalogue().byKey(link.simKey);
    if (!s)
        return;
    // The first summary of a link appends a slot, later ones reuse it. The number is the position
    // plus one, so the first slot is 1 and 0 means none yet. Slots are held by pointer, so a
    // summary already handed out stays where it is when the table grows.
    if (link.status == 0) {
        m_statusTable.push_back(std::make_unique<tagKestrin_OemGetInfo>());
        link.status = uint32_t(m_statusTable.size());
    }
    tagKestrin_OemGetInfo &info = *m_statusTable[link.status - 1];
    std::memset(&info, 0, sizeof info);
    int connections = 0;
    // Counts the online links that lead to the same simulated device, since several stored records
    // may share it.
    for (const Link &l : std::as_const(m_links))
        connections += (l.online && l.simKey == link.simKey) ? 1 : 0;
    info.iConnectNum = qMax(1, connections);
    info.iDisk = s->disks;
    for (int i = 0; i < s->disks; ++i) {
        info.cHardDisk[i].bIsCurrent = i == 0;
        info.cHardDisk[i].uiTotalSpace = s->diskSizeMB;
        // Dividing first keeps the intermediate value small: 500000 MB gives 5000 * 40 = 200000 MB
        // free.
        info.cHardDisk[i].uiRemainSpace = s->diskSizeMB / 100 * kDiskFreePercent;
    }
    // A recorder with disks records every channel; a camera records nothing.
    for (int ch = 0; ch < qMin(s->channelCount(), 64); ++ch)
        info.cRecordState[ch] = s->disks > 0 ? 1 : 0;
    // States set by setRecordState() are laid over the defaults and so must come after them; the
    // summary was zeroed above and would lose them otherwise.
    for (auto it = link.recordState.cbegin(); it != link.recordState.cend(); ++it)
        info.cRecordState[it.key()] = it.value();
    put(info.cVersion, s->version);
}

int DeviceService::setRecordState(int id, int channel, int state)
{
    // The limit is taken from the array itself, so that a channel accepted here is a valid
    // position when fillStatus() writes it.
    constexpr int kRecordStates = int(sizeof(tagKestrin_OemGetInfo::cRecordState));
    if (channel < 0 || channel >= kRecordStates)
        return Result::InvalidParam;
    if (!exists(id))
        return Result::DeviceNotExist;
    Link &link = m_links[id];
    // Kept in the link as well as in the summary, because fillStatus() rebuilds the summary from
    // nothing. The value is held within 0 to 127 to fit a signed char, so 300 is stored as 127.
    link.recordState.insert(channel, char(qBound(0, state, 127)));
    // An existing summary is updated at once, so a reader sees the new state without asking for a
    // refresh.
    if (link.status != 0)
        m_statusTable[link.status - 1]->cRecordState[channel] = char(qBound(0, state, 127));
    return Result::Success;
}

int DeviceService::oemStatus(int id)
{
    if (!exists(id))
        return Result::DeviceNotExist;
    if (!isOnline(id))
        return Result::Offline;
    // Refreshed now, on the caller's thread, so the summary is complete by
    // the time the answer tells the caller to read it; a device that turns
    // the request down leaves it as it was.
    const std::optional<int> refusal = m_lib.bus().refusal();
    if (!refusal)
        fillStatus(id);
    m_lib.faults().recordSent(id, "GetOemDeviceStatusInfo", {});
    // A refusal travels in the message; the return value just says that the request was taken.
    m_lib.bus().answer(id, {Message{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetOemDeviceStatusInfo, id, 0,
                                    refusal.value_or(Result::Success)}});
    return Result::Success;
}

const tagKestrin_OemGetInfo *DeviceService::resolveStatus(uint32_t handle) const
{
    // Handles count from 1, as fillStatus() gives them out, so the valid range is 1 up to and
    // including the table size.
    if (handle == 0 || handle > m_statusTable.size())
        return nullptr;
    return m_statusTable[handle - 1].get();
}

// ---------------------------------------------------------------------------
// LAN search

QList<Kestrin_LanDeviceInfo> DeviceService::lanRecords(bool all, int kind)
{
    QList<Kestrin_LanDeviceInfo> out;
    for (const SimDevice &s : m_lib.catalogue().devices()) {
        if (!s.lan || s.cut)
            continue;
        // Unless all devices are asked for, those already stored under the same address and port
        // are left out, so the list offers just what can still be added.
        if (!all && m_lib.store().deviceByAddress(LocalText::toLocal8(s.address), s.port))
            continue;
        if (kind == SearchDeviceType_IPV6 && s.ipv6.isEmpty())
            continue;
        out << lanRecord(s, kind);
    }
    return out;
}

Kestrin_LanDeviceInfo DeviceService::lanRecord(const SimDevice &s, int kind) const
{
    Kestrin_LanDeviceInfo r;
    put(r.name, s.name);
    put(r.IP, s.address);
    put(r.submask, s.mask);
    put(r.gateway, s.gateway);
    put(r.cloudSn, s.cloudSn);
    put(r.mac, s.mac);
    r.TCPPort = s.port;
    r.UDPPort = s.port + 1;
    r.HttpPort = s.httpPort;
    r.SSLPort = 8443;
    r.MaxConn = 10;
    r.MonMode = 1;
    r.vendorType = s.vendor;
    r.devcType = s.type;
    r.ChannelNum = s.channelCount();
    if (kind == SearchDeviceType_IPV6) {
        put(r.pLocalLinkAddr, s.linkLocal);
        put(r.pAddr, s.ipv6);
        put(r.pGateway, s.ipv6Gateway);
    }
    return r;
}

int DeviceService::search(Kestrin_LanDeviceInfo *out, int *count, bool all, int timeoutMs, int kind)
{
    if (!out || !count || *count < 0)
        return Result::InvalidParam;
    // A real search listens for answers until its time-out; so do we, without
    // holding the library lock.
    const int waitMs = m_searchWaitMs >= 0 ? int(m_searchWaitMs) : timeoutMs;
    // A wait that is broken off returns Timeout without touching the caller's array or count.
    if (!m_lib.interruptibleWait(qMax(0, waitMs)))
        return Result::Timeout;
    auto guard = m_lib.lock();
    // The library may have been shut down during the wait, so this is checked once the lock is
    // held.
    if (!m_lib.initialized())
        return Result::InvalidParam;
    const QList<Kestrin_LanDeviceInfo> found = lanRecords(all, kind);
    // Here the count comes back as the number written, not the number found: with room for 4 and
    // 10 devices found it is 4, and the caller is not told of the other 6.
    const int n = qMin(*count, int(found.size()));
    for (int i = 0; i < n; ++i) {
        out[i] = found.at(i);
        // Remembered by MAC address for lanInfo(). Records that did not fit are not remembered,
        // and entries from earlier searches stay until replaced or removed.
        m_lastSearch.insert(bytes(found.at(i).mac), found.at(i));
    }
    *count = n;
    return Result::Success;
}

// Answers from the records of earlier searches and does not search itself. The key may be a MAC
// address or a full device key; an unknown one returns 0.
int DeviceService::lanInfo(const QByteArray &key, Kestrin_LanDeviceInfo *out) const
{
    if (!out)
        return Result::InvalidParam;
    auto it = m_lastSearch.constFind(key);
    if (it == m_lastSearch.constEnd()) {
        // The device key: cloud serial, an underscore, MAC address.
        const qsizetype cut = key.lastIndexOf('_');
        if (cut < 0)
            return 0;
        // Cutting at the last underscore allows underscores in the serial: "A_1_0011" gives serial
        // "A_1" and MAC "0011". The serial has to match too, so a known MAC with another serial is
        // not accepted.
        it = m_lastSearch.constFind(key.mid(cut + 1));
        if (it == m_lastSearch.constEnd() || bytes(it->cloudSn) != key.left(cut))
            return 0;
    }
    *out = *it;
    return Result::Success;
}

// ---------------------------------------------------------------------------
// Maintenance and addresses

namespace {
constexpr int kAddressRestartMs = 300; // a device takes a moment to bring its network up again
constexpr int kDhcpHostBase = 100;

bool isIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        // Each part must be a number from 0 to 255 in at most three characters: "256" and "0001"
        // are refused, "010" passes as 10.
        if (!ok || v < 0 || v > 255 || p.isEmpty() || p.size() > 3)
            return false;
    }
    return true;
}
} // namespace

// Drops the connection now and asks for a new login after the given down time. The stored record
// must already hold the address the device will answer at, because the login looks it up there.
void DeviceService::restartLink(int id, int downMs)
{
    Link &link = m_links[id];
    m_lib.bus().notify("Disconnect", id, dropLink(id));
    link.wantOnline = true;
    requestConnect(id, downMs);
}

// Compares the exact bytes of the name and returns 0 when none matches. add() and edit() refuse
// duplicate names, so the first match is the one meant.
int DeviceService::idByName(const QByteArray &name) const
{
    for (const Kestrin_DeviceInfo &d : const_cast<DeviceStore &>(m_lib.store()).devices())
        if (bytes(d.name) == name)
            return d.ID;
    return 0;
}

int DeviceService::modifyAddress(int id, const tagKestrin_AddrConfig &config)
{
    if (!exists(id))
        return Result::DeviceNotExist;
    // simFor() hands out a const device, but this method changes the catalogue's own entry, so
    // that the new address applies to everyone who looks the device up.
    SimDevice *sim = const_cast<SimDevice *>(simFor(id));
    if (!sim)
        return Result::Offline;
    const QString address = LocalText::readField(config.lanDevInfo.IP);
    // A port of 0 or less in the request keeps the device's current port.
    const int port = config.lanDevInfo.TCPPort > 0 ? config.lanDevInfo.TCPPort : sim->port;
    if (!isIPv4(address) || port > 65535)
        return Result::InvalidParam;
    m_lib.faults().recordSent(id, "ModifyDeviceIP", LocalText::toLocal8(address) + ':' + QByteArray::number(port));

    int result = Result::Success;
    if (const std::optional<int> refusal = m_lib.bus().refusal())
        result = *refusal;
    else if (LocalText::readField(config.UserName) != sim->user
             || LocalText::readField(config.Password) != sim->password)
        result = Result::InvalidPassword;
    else if (SimDevice *other = m_lib.catalogue().byAddress(address, port); other && other != sim)
        result = Result::DeviceAddressExists;
    const Message told{Msg_DeviceControl, DeviceControlEvent_UpdateModifyDeviceIPResult, id, 0, result};
    // A failed change is a delivered answer, not a failed call: the reason goes in the message and
    // nothing is altered.
    if (result != Result::Success) {
        m_lib.bus().answer(id, {told});
        return Result::Success;
    }

    // The device answers at the new address for the rest of the run; the
    // stored record follows it, and the link comes back there.
    sim->address = address;
    sim->port = port;
    const QString mask = LocalText::readField(config.lanDevInfo.submask);
    const QString gateway = LocalText::readField(config.lanDevInfo.gateway);
    if (!mask.isEmpty())
        sim->mask = mask;
    if (!gateway.isEmpty())
        sim->gateway = gateway;
    // The record has to follow the device before the link restarts, as an address login would
    // otherwise look at the old address and find nothing.
    if (Kestrin_DeviceInfo *d = m_lib.store().device(id)) {
        put(d->IP, address);
        d->port = port;
        m_lib.store().reindex(id);
        m_lib.store().save();
    }
    // The answer is sent before the link is dropped, so the program learns the result ahead of the
    // disconnect it causes.
    m_lib.bus().answer(id, {told, deviceEvent(DeviceControlEvent_ModifyDevice, id)});
    restartLink(id, kAddressRestartMs);
    return Result::Success;
}

int DeviceService::autoAddress(int id, char *buffer)
{
    if (!buffer)
        return Result::InvalidParam;
    if (!exists(id))
        return Result::DeviceNotExist;
    if (!isOnline(id))
        return Result::Offline;
    m_lib.faults().recordSent(id, "GetAutoGetAddress", {});
    m_lib.bus().answerLater(id, [this, id, buffer](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        const SimDevice *sim = simFor(id);
        if (!sim || refusal)
            return Messages{{Msg_DeviceControl, DeviceControlEvent_GetAutoGetAddressInfo, id, 0,
                             sim ? *refusal : Result::Offline}};
        // What a DHCP server of the device's network would hand out: same
        // network, a host number of its own.
        Kestrin_LanDeviceInfo r = lanRecord(*sim, SearchDeviceType_IPV4);
        const QStringList parts = sim->address.split(QLatin1Char('.'));
        // The host number is 100 plus the key modulo 100, so it lies between 100 and 199; key 207
        // gives 107. This is a proposal, the device's own address stays as it is. An address that
        // isn't in four parts is returned unchanged.
        if (parts.size() == 4)
            put(r.IP, QStringList{parts[0], parts[1], parts[2], QString::number(kDhcpHostBase + sim->key % 100)}
                          .join(QLatin1Char('.')));
        // The caller's buffer must have room for a whole Kestrin_LanDeviceInfo and stay valid
        // until the answer.
        std::memcpy(buffer, &r, sizeof r);
        return Messages{{Msg_DeviceControl, DeviceControlEvent_GetAutoGetAddressInfo, id, 0, Result::Success}};
    });
    return Result::Success;
}

int DeviceService::modifyWithoutLogin(const QByteArray &key, const QByteArray &address, int port,
                                      const QByteArray &mask, const QByteArray &gateway, const QByteArray &user,
                                      const QByteArray &password)
{
    // Works on a device that need not be stored or logged in, found by its identifier on the local
    // network. The result is returned directly, with no event, and unlike modifyAddress() a port
    // must be given.
    const QString newAddress = LocalText::fromLocal8(address);
    if (key.isEmpty() || !isIPv4(newAddress) || port <= 0
        || port > 65535)
        return Result::InvalidParam;
    SimDevice *sim = m_lib.catalogue().byIdentifier(LocalText::fromLocal8(key));
    if (!sim || !sim->lan || sim->cut)
        return Result::Unreachable;
    if (LocalText::fromLocal8(user) != sim->user || LocalText::fromLocal8(password) != sim->password)
        return Result::InvalidPassword;
    return readdress(sim, newAddress, port, LocalText::fromLocal8(mask), LocalText::fromLocal8(gateway));
}

int DeviceService::readdress(SimDevice *sim, const QString &address, int port, const QString &mask,
                             const QString &gateway)
{
    // Checked before anyone is disconnected, so a refused change disturbs no connection.
    if (SimDevice *other = m_lib.catalogue().byAddress(address, port); other && other != sim)
        return Result::DeviceAddressExists;
    const int simKey = sim->key;
    // Whoever was logged in at the old address loses the device.
    simDeviceCut(simKey);
    sim->address = address;
    sim->port = port;
    if (!mask.isEmpty())
        sim->mask = mask;
    if (!gateway.isEmpty())
        sim->gateway = gateway;
    // The remembered search record still shows the old address, so lanInfo() must not return it;
    // the next search that reports the device brings it back.
    m_lastSearch.remove(LocalText::toLocal8(sim->mac));
    simDevicesAdded(); // stored records already at the new address find it
    return Result::Success;
}

int DeviceService::testAddress(const QByteArray &host) const
{
    const QString h = LocalText::fromLocal8(host).trimmed();
    if (h.isEmpty())
        return Result::InvalidParam;
    // Loopback addresses count as reachable without a look in the catalogue.
    if (h == QLatin1String("localhost") || h.startsWith(QLatin1String("127.")) || h == QLatin1String("::1"))
        return Result::Success;
    // The text is compared with the address as stored, ignoring case. No name is resolved and the
    // port plays no part.
    for (const SimDevice &s : m_lib.catalogue().devices())
        if (!s.cut && s.address.compare(h, Qt::CaseInsensitive) == 0)
            return Result::Success;
    return Result::Unreachable;
}

int DeviceService::searchWifi(int id, int channel, char *buffer)
{
    constexpr int kWifiListBytes = 4484;
    if (!buffer)
        return Result::InvalidParam;
    if (!exists(id))
        return Result::DeviceNotExist;
    // There is no check for being online before this, unlike in channelNames(): an offline device
    // is reported through the message.
    m_lib.faults().recordSent(id, "SearchWifiDevices", {});
    m_lib.bus().answerLater(id, [this, id, channel, buffer](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        const SimDevice *sim = simFor(id);
        int result = Result::Success;
        if (!sim)
            result = Result::Offline;
        else if (refusal)
            result = *refusal;
        else if (!sim->has(QStringLiteral("wifi")))
            result = Result::NotSupported;
        else
            NetSide::fillSearch(*sim, buffer);
        // The buffer and its size are named in every answer, but the buffer is filled just when
        // the result is Success, so the reader has to look at the result first.
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, id, channel, DeviceConfig_NetWIFI_SearchWifi,
                         intptr_t(buffer), kWifiListBytes, result}};
    });
    return Result::Success;
}

int DeviceService::exportStore(const QString &path) const
{
    if (path.isEmpty() || !m_lib.store().isOpen())
        return Result::InvalidParam;
    QJsonObject root = m_lib.store().toJson();
    // importStore() accepts a file by this exact text, so both places must change together.
    root.insert(QStringLiteral("format"), QStringLiteral("KestrinDevices/1"));
    return JsonStore::save(path, root) ? Result::Success : Result::InvalidParam;
}

int DeviceService::importStore(const QString &path)
{
    DeviceStore &store = m_lib.store();
    if (!store.isOpen())
        return Result::UserNotExist;
    bool exists = false;
    const QJsonObject root = JsonStore::load(path, &exists);
    if (!exists || root.value(QStringLiteral("format")).toString() != QLatin1String("KestrinDevices/1"))
        return Result::InvalidParam;
    DeviceStore incoming; // read only, never saved
    incoming.openExport(root);
    // Maps group ids in the file to ids in this store, as the two were numbered separately. If
    // group 3 in the file is called "Yard" and "Yard" is 7 here, its devices move to 7.
    QHash<int, int> groupIds{{DeviceStore::kDefaultGroupId, DeviceStore::kDefaultGroupId}};
    for (const Kestrin_DeviceGroupInfo &g : incoming.groups()) {
        if (g.ID == DeviceStore::kDefaultGroupId)
            continue;
        const QByteArray name = bytes(g.name);
        const Kestrin_DeviceGroupInfo *mine = store.groupByName(name);
        // A group with the same name is reused instead of added again. Save::Later puts off
        // writing, which happens once at the end.
        groupIds.insert(g.ID, mine ? mine->ID : store.addGroup(name, DeviceStore::Save::Later));
    }
    int added = 0;
    for (Kestrin_DeviceInfo d : incoming.devices()) {
        // Devices already in the list stay as they are.
        if (store.deviceByName(bytes(d.name)) || store.deviceByAddress(bytes(d.IP), d.port))
            continue;
        // A device whose group is not in the file's list lands in the default group instead of
        // being lost.
        d.lGroupID = groupIds.value(d.lGroupID, DeviceStore::kDefaultGroupId);
        const int id = store.addDevice(d, DeviceStore::Save::Later);
        if (id > 0) {
            ++added;
            // An imported device is announced by its Connect event alone; no AddDevice event is
            // sent for it as add() does.
            requestConnect(id);
        }
    }
    // The whole import is written once.
    store.save();
    incoming.close();
    // A positive number of added devices is returned as it is; an import that added none, because
    // all were known already, still counts as Success.
    return added > 0 ? added : Result::Success;
}

} // namespace KestrinSim
