// Records of a device's registrations with outside servers and platforms:
// VPN, the maker's cloud, ARSP registration, DAS registration, the alarm
// centres, the heartbeat (domain) server, the God Eye platform and the local
// SDK platform.
//
// Not included by kestrinclient.h: include this header where the records
// are used.  Layout rules as in kestrinclient.h: sizes and offsets are fixed
// by static_asserts, texts are local 8-bit and zero-terminated within their
// fields, addresses hold their first octet in the first byte.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

// Configuration type 33: the VPN client.  bOpenVPN is the device's: an
// OpenVPN client is reached by server name and port, another by address.
struct tagKestrin_NetVPNCfg {
    bool Enable;
    char reserved[3];
    Kestrin_IPAddress ServiceIp;
    char UserName[64];
    char Password[64];
    Kestrin_IPAddress addr;
    char ServerName[64];
    int32_t port;
};
static_assert(sizeof(tagKestrin_NetVPNCfg) == 208);

struct tagKestrin_NetVPNConfig {
    bool bOpenVPN;
    char reserved[3];
    tagKestrin_NetVPNCfg stVpnCfg;
};
static_assert(sizeof(tagKestrin_NetVPNConfig) == 212);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg) == 4);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.Enable) == 4);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.ServiceIp) == 8);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.UserName) == 12);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.Password) == 76);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.addr) == 140);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.ServerName) == 144);
static_assert(offsetof(tagKestrin_NetVPNConfig, stVpnCfg.port) == 208);

// Configuration type 4: the connection to the maker's cloud and its MTU.
struct tagKestrin_QeltCloudConfig {
    bool bEnable;
    char reserved[3];
    int32_t nMTU;
    char serverAddr[64];
    int32_t serverPort;
    Kestrin_IPAddress dnsSvr1;
    Kestrin_IPAddress dnsSvr2;
};
static_assert(sizeof(tagKestrin_QeltCloudConfig) == 84);
static_assert(offsetof(tagKestrin_QeltCloudConfig, nMTU) == 4);
static_assert(offsetof(tagKestrin_QeltCloudConfig, serverAddr) == 8);
static_assert(offsetof(tagKestrin_QeltCloudConfig, serverPort) == 72);
static_assert(offsetof(tagKestrin_QeltCloudConfig, dnsSvr1) == 76);
static_assert(offsetof(tagKestrin_QeltCloudConfig, dnsSvr2) == 80);

// Configuration type 17: five ARSP registrations; an entry whose key is
// "None" is empty.
constexpr int kKestrinARSPEntries = 5;

struct tagKestrin_NetARSPConfig {
    bool bEnable;
    char sARSPKey[64];
    char reserved[3];
    int32_t iInterval;
    char sURL[64];
    tagKestrin_RemoteServerConfig Server;
    int32_t nHttpPort;
};
static_assert(sizeof(tagKestrin_NetARSPConfig) == 344);
static_assert(offsetof(tagKestrin_NetARSPConfig, sARSPKey) == 1);
static_assert(offsetof(tagKestrin_NetARSPConfig, iInterval) == 68);
static_assert(offsetof(tagKestrin_NetARSPConfig, sURL) == 72);
static_assert(offsetof(tagKestrin_NetARSPConfig, Server) == 136);
static_assert(offsetof(tagKestrin_NetARSPConfig, Server.Port) == 204);
static_assert(offsetof(tagKestrin_NetARSPConfig, Server.UserName) == 208);
static_assert(offsetof(tagKestrin_NetARSPConfig, Server.Password) == 272);
static_assert(offsetof(tagKestrin_NetARSPConfig, nHttpPort) == 340);

struct tagKestrin_NetARSPConfigAll {
    tagKestrin_NetARSPConfig vNetARSPConfigAll[kKestrinARSPEntries];
};
static_assert(sizeof(tagKestrin_NetARSPConfigAll) == 1720);
static_assert(offsetof(tagKestrin_NetARSPConfigAll, vNetARSPConfigAll[1]) == 344);
static_assert(offsetof(tagKestrin_NetARSPConfigAll, vNetARSPConfigAll[4]) == 1376);

// Configuration type 3: the registration with a DAS server.
struct tagKestrin_DASSerConfig {
    bool enable;
    char serAddr[64];
    char reserved[3];
    int32_t port;
    char userName[64];
    char passwd[64];
    char devID[64];
};
static_assert(sizeof(tagKestrin_DASSerConfig) == 264);
static_assert(offsetof(tagKestrin_DASSerConfig, serAddr) == 1);
static_assert(offsetof(tagKestrin_DASSerConfig, port) == 68);
static_assert(offsetof(tagKestrin_DASSerConfig, userName) == 72);
static_assert(offsetof(tagKestrin_DASSerConfig, passwd) == 136);
static_assert(offsetof(tagKestrin_DASSerConfig, devID) == 200);

// Configuration type 23: five alarm centre protocols; an entry whose key is
// "NONE" is empty.
constexpr int kKestrinAlarmCenterEntries = 5;

struct tagKestrin_NetAlarmCenterConfig {
    bool bEnable;
    char sAlarmServerKey[64];
    char reserved0[3];
    tagKestrin_RemoteServerConfig Server;
    bool bAlarm;
    bool bLog;
    char reserved1[2];
};
static_assert(sizeof(tagKestrin_NetAlarmCenterConfig) == 276);
static_assert(offsetof(tagKestrin_NetAlarmCenterConfig, sAlarmServerKey) == 1);
static_assert(offsetof(tagKestrin_NetAlarmCenterConfig, Server) == 68);
static_assert(offsetof(tagKestrin_NetAlarmCenterConfig, Server.Port) == 136);
static_assert(offsetof(tagKestrin_NetAlarmCenterConfig, bAlarm) == 272);
static_assert(offsetof(tagKestrin_NetAlarmCenterConfig, bLog) == 273);

struct tagKestrin_NetAlarmServerConfigAll {
    tagKestrin_NetAlarmCenterConfig vAlarmServerConfigAll[kKestrinAlarmCenterEntries];
};
static_assert(sizeof(tagKestrin_NetAlarmServerConfigAll) == 1380);
static_assert(offsetof(tagKestrin_NetAlarmServerConfigAll, vAlarmServerConfigAll[1]) == 276);
static_assert(offsetof(tagKestrin_NetAlarmServerConfigAll, vAlarmServerConfigAll[4]) == 1104);

// Configuration type 28: the heartbeat registration with a domain server.
struct tagKestrin_NetQeltHeartbeatConfig {
    bool bEnable;
    char reserved[3];
    int32_t iInterval;
    char ServerName[64];
    int32_t Port;
    char UserName[64];
    char Password[64];
    char resume[24];
};
static_assert(sizeof(tagKestrin_NetQeltHeartbeatConfig) == 228);
static_assert(offsetof(tagKestrin_NetQeltHeartbeatConfig, iInterval) == 4);
static_assert(offsetof(tagKestrin_NetQeltHeartbeatConfig, ServerName) == 8);
static_assert(offsetof(tagKestrin_NetQeltHeartbeatConfig, Port) == 72);
static_assert(offsetof(tagKestrin_NetQeltHeartbeatConfig, UserName) == 76);
static_assert(offsetof(tagKestrin_NetQeltHeartbeatConfig, Password) == 140);
static_assert(offsetof(tagKestrin_NetQeltHeartbeatConfig, resume) == 204);

// Configuration type 29: access to the God Eye platform, a main and an
// extra server.
struct tagKestrin_NetGodEyeConfig {
    bool bEnable;
    char MainSeverName[64];
    char reserved[3];
    int32_t MainPort;
    char ExSeverName[64];
    int32_t ExPort;
};
static_assert(sizeof(tagKestrin_NetGodEyeConfig) == 140);
static_assert(offsetof(tagKestrin_NetGodEyeConfig, MainSeverName) == 1);
static_assert(offsetof(tagKestrin_NetGodEyeConfig, MainPort) == 68);
static_assert(offsetof(tagKestrin_NetGodEyeConfig, ExSeverName) == 72);
static_assert(offsetof(tagKestrin_NetGodEyeConfig, ExPort) == 136);

// Configuration type 31: access to a platform server through the local SDK;
// Enable is a 32-bit 0 or 1, nISP the network operator (0 to 5).
struct tagKestrin_NetLocalSdkNetPlatformConfig {
    int32_t Enable;
    int32_t nISP;
    char sServerName[32];
    char ID[32];
    char sUserName[32];
    char sPassword[32];
    Kestrin_IPAddress HostIP;
    int32_t port;
};
static_assert(sizeof(tagKestrin_NetLocalSdkNetPlatformConfig) == 144);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, nISP) == 4);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, sServerName) == 8);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, ID) == 40);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, sUserName) == 72);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, sPassword) == 104);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, HostIP) == 136);
static_assert(offsetof(tagKestrin_NetLocalSdkNetPlatformConfig, port) == 140);
