// Devices and groups of the logged-in user, their connections to the
// simulated devices, their status summaries and the LAN search.
#pragma once

#include "catalogue.h"
#include "kestrinclient.h"
#include "messagebus.h"

#include <QByteArray>
#include <QHash>
#include <atomic>
#include <deque>
#include <memory>

namespace KestrinSim {

class Library;

class DeviceService
{
public:
    explicit DeviceService(Library &lib);

    // The logged-in user's store was just opened / is about to be closed.
    void openUserStore();
    void closeUserStore();
    void shutdown();

    // ---- groups
    int addGroup(const QByteArray &name);
    int removeGroup(int id);
    int editGroup(int id, const QByteArray &name);
    int groupList(Kestrin_DeviceGroupInfo *groups, int *count);
    int groupInfo(int id, Kestrin_DeviceGroupInfo *out);
    int groupInfoByName(const QByteArray &name, Kestrin_DeviceGroupInfo *out);

    // ---- devices
    struct NewDevice {
        QByteArray address;
        int port = 34567;
        QByteArray identifier;
        QByteArray user;
        QByteArray password;
        QByteArray name;
        int vendor = 0;
        int group = 0;
        int channels = 0;
        int deviceType = DeviceType_IPC;
        int loginType = DeviceLoginType_Addr;
    };
    int add(const NewDevice &nd, const char *function);
    int edit(int id, const Kestrin_DeviceInfo &changed);
    int remove(int id);
    int loginOrLogout(int id, bool login);
    int info(int id, Kestrin_DeviceInfo *out) const;
    int infoByKey(const QByteArray &key, Kestrin_DeviceInfo *out) const;
    int infoByAddress(const QByteArray &address, Kestrin_DeviceInfo *out) const;
    int infoByCloudId(const QByteArray &cloudId, Kestrin_DeviceInfo *out) const;
    int first(Kestrin_DeviceInfo *out);
    int next(Kestrin_DeviceInfo *out);
    int localList(int group, Kestrin_DeviceInfo *out, int *count) const;
    bool exists(int id) const;
    bool isOnline(int id) const;
    const SimDevice *simFor(int id) const;

    // ---- requests answered later
    int channelNames(int id, char *buffer);
    int decoderStatus(int id, char *buffer);
    int oemStatus(int id);
    const tagKestrin_OemGetInfo *resolveStatus(uint32_t handle) const;

    // ---- maintenance and addresses
    // The device goes away now and logs in again `downMs` later (a reboot).
    void restartLink(int id, int downMs);
    int modifyAddress(int id, const tagKestrin_AddrConfig &config);
    int autoAddress(int id, char *buffer);
    int modifyWithoutLogin(const QByteArray &key, const QByteArray &address, int port, const QByteArray &mask,
                           const QByteArray &gateway, const QByteArray &user, const QByteArray &password);
    // A reachable LAN device of the catalogue takes a new address block
    // (checked by the caller; an empty mask or gateway keeps its own).
    int readdress(SimDevice *sim, const QString &address, int port, const QString &mask, const QString &gateway);
    int testAddress(const QByteArray &host) const;
    int searchWifi(int id, int channel, char *buffer);
    int exportStore(const QString &path) const;
    int importStore(const QString &path);
    // A device of the store by its name.
    int idByName(const QByteArray &name) const;

    // ---- LAN search (blocks the calling thread for the time-out)
    int search(Kestrin_LanDeviceInfo *out, int *count, bool all, int timeoutMs, int kind);
    int lanInfo(const QByteArray &key, Kestrin_LanDeviceInfo *out) const;

    // ---- events of the simulated world
    void simDeviceCut(int simKey);
    void simDeviceRestored(int simKey);
    void simDeviceRemoved(int simKey);
    void simDevicesAdded();
    int raiseAlarm(int id, int channel, int alarmType, int state, int64_t time);
    // Test control: a channel's entry in the device's status summary, kept
    // across refreshes; takes effect at once when a summary exists.
    int setRecordState(int id, int channel, int state);
    // Test control: how long a LAN search listens (-1: its own time-out).
    void setSearchWaitMs(int ms) { m_searchWaitMs = ms; }

private:
    struct Link {
        bool wantOnline = false;
        bool online = false;
        int handle = 0;
        int simKey = 0;
        int lastResult = 0;
        uint32_t status = 0;
        quint64 attempt = 0;
        QHash<int, char> recordState; // channel -> state set by a test
    };

    void requestConnect(int id, int extraDelayMs = 0);
    Kestrin_LanDeviceInfo lanRecord(const SimDevice &s, int kind) const;
    Messages completeConnect(int id, quint64 attempt);
    // The catalogue's self-raised alarms of a logged-in device: one step,
    // then the next one is scheduled while the same login lasts.
    void scheduleDemoAlarm(int id, int handle, int step, int delayMs);
    void demoAlarmStep(int id, int handle, int step);
    Messages dropLink(int id);
    SimDevice *resolveSim(const Kestrin_DeviceInfo &d) const;
    void adopt(Kestrin_DeviceInfo &d, const SimDevice &s);
    void fillStatus(int id);
    void overlay(const Kestrin_DeviceInfo &stored, Kestrin_DeviceInfo *out) const;
    QList<Kestrin_LanDeviceInfo> lanRecords(bool all, int kind);

    Library &m_lib;
    QHash<int, Link> m_links;
    int m_nextHandle = 1;
    // Status summaries live at stable addresses for as long as the library
    // runs: device records hand out handles to them.
    std::deque<std::unique_ptr<tagKestrin_OemGetInfo>> m_statusTable;
    QHash<QByteArray, Kestrin_LanDeviceInfo> m_lastSearch;
    std::atomic_int m_searchWaitMs{-1};
};

} // namespace KestrinSim
