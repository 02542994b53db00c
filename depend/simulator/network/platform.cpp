// Factory values of a device's registrations with outside servers: the
// cloud connection on, with its server and two name servers; two ARSP
// registration types ("NanRui" and "ARSP-B") and two alarm centre
// protocols ("CMS-A" and "CMS-B") offered, all switched off.  VPN, DAS,
// the heartbeat server, God Eye and the local SDK platform start as zeros.
// A device keeps one record of each, whatever channel asks.
#include "kestrinclient.h"
#include "records/platform.h"
#include "simulator/configdefaults.h"
#include "localtext.h"

namespace KestrinSim {

namespace {

constexpr int kCloudMtu = 1400;
constexpr const char *kCloudServer = "cloud.example.net";
constexpr int kCloudPort = 8800;
constexpr uint8_t kDns1[] = {10, 0, 0, 1};
constexpr uint8_t kDns2[] = {10, 0, 0, 2};

// The registration types a device offers, in its order; "None" marks a
// free entry.
constexpr const char *kArspKeys[kKestrinARSPEntries] = {"None", "NanRui", "None", "ARSP-B", "None"};
constexpr int kArspPort = 7660;
constexpr int kArspInterval = 60;
// The alarm centre protocols; "NONE" marks a free entry.
constexpr const char *kAlarmCenterKeys[kKestrinAlarmCenterEntries] = {"NONE", "CMS-A", "CMS-B", "NONE", "NONE"};
constexpr int kAlarmCenterPort = 7200;

template <typename Record>
Record *recordOf(char *record, int size)
{
    return size == int(sizeof(Record)) ? reinterpret_cast<Record *>(record) : nullptr;
}

void address(Kestrin_IPAddress &field, const uint8_t (&octets)[4])
{
    for (int i = 0; i < 4; ++i)
        field.c[i] = octets[i];
}

void cloudDefaults(const SimDevice &, int, char *record, int size)
{
    auto *cloud = recordOf<tagKestrin_QeltCloudConfig>(record, size);
    if (!cloud)
        return;
    cloud->bEnable = true;
    cloud->nMTU = kCloudMtu;
    LocalText::writeField(cloud->serverAddr, QString::fromLatin1(kCloudServer));
    cloud->serverPort = kCloudPort;
    address(cloud->dnsSvr1, kDns1);
    address(cloud->dnsSvr2, kDns2);
}

void arspDefaults(const SimDevice &, int, char *record, int size)
{
    auto *arsp = recordOf<tagKestrin_NetARSPConfigAll>(record, size);
    if (!arsp)
        return;
    for (int i = 0; i < kKestrinARSPEntries; ++i) {
        tagKestrin_NetARSPConfig &entry = arsp->vNetARSPConfigAll[i];
        LocalText::writeField(entry.sARSPKey, QString::fromLatin1(kArspKeys[i]));
        if (qstrcmp(kArspKeys[i], "None") == 0)
            continue;
        entry.iInterval = kArspInterval;
        entry.Server.Port = kArspPort;
    }
}

void alarmCenterDefaults(const SimDevice &, int, char *record, int size)
{
    auto *centres = recordOf<tagKestrin_NetAlarmServerConfigAll>(record, size);
    if (!centres)
        return;
    for (int i = 0; i < kKestrinAlarmCenterEntries; ++i) {
        tagKestrin_NetAlarmCenterConfig &entry = centres->vAlarmServerConfigAll[i];
        LocalText::writeField(entry.sAlarmServerKey, QString::fromLatin1(kAlarmCenterKeys[i]));
        if (qstrcmp(kAlarmCenterKeys[i], "NONE") != 0)
            entry.Server.Port = kAlarmCenterPort;
    }
}

// The services a device ships switched off and empty: their records stay
// zero.
void vpnDefaults(const SimDevice &, int, char *, int) {}
void dasDefaults(const SimDevice &, int, char *, int) {}
void heartbeatDefaults(const SimDevice &, int, char *, int) {}
void godEyeDefaults(const SimDevice &, int, char *, int) {}
void localSdkDefaults(const SimDevice &, int, char *, int) {}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetCloud, cloudDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetARSP, arspDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetAlarmCenter, alarmCenterDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetVPN, vpnDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetDAS, dasDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetQeltHeartBeat, heartbeatDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetGodEye, godEyeDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetLocalSDKPlatForm, localSdkDefaults)

KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetCloud, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetARSP, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetAlarmCenter, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetVPN, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetDAS, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetQeltHeartBeat, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetGodEye, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetLocalSDKPlatForm, WholeDevice)

} // namespace KestrinSim
