// Network records of a device: addresses, remote servers, time servers and
// platform access.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// An IPv4 address as devices carry it inside records.
union Kestrin_IPAddress {
    uint8_t c[4];
    uint16_t s[2];
    uint32_t l;
};
static_assert(sizeof(Kestrin_IPAddress) == 4);

struct tagKestrin_RemoteServerConfig {
    char ServerName[64];
    Kestrin_IPAddress ip;
    int32_t Port;
    char UserName[64];
    char Password[64];
    bool Anonymity;
    char reserved[3];
};
static_assert(sizeof(tagKestrin_RemoteServerConfig) == 204);
static_assert(offsetof(tagKestrin_RemoteServerConfig, ip) == 64);
static_assert(offsetof(tagKestrin_RemoteServerConfig, UserName) == 72);
static_assert(offsetof(tagKestrin_RemoteServerConfig, Anonymity) == 200);

struct tagKestrin_NetNTPConfig {
    bool Enable;
    char reserved[3];
    tagKestrin_RemoteServerConfig Server;
    int32_t UpdatePeriod;
    int32_t TimeZone;
};
static_assert(sizeof(tagKestrin_NetNTPConfig) == 216);
static_assert(offsetof(tagKestrin_NetNTPConfig, Server) == 4);
static_assert(offsetof(tagKestrin_NetNTPConfig, UpdatePeriod) == 208);

// Access to a platform server: its address, the device's id there and the account.
struct tagKestrin_NetPlatformCommonCfg {
    int32_t Enable;
    int32_t Port;
    char ServerName[64];
    char ID[64];
    char UserName[64];
    char Password[64];
    char resume[128];
};
static_assert(sizeof(tagKestrin_NetPlatformCommonCfg) == 392);
static_assert(offsetof(tagKestrin_NetPlatformCommonCfg, ID) == 72);

// A device's own network settings: name, address block, service ports and
// MAC address.  Texts are local 8-bit; sMac may fill its 32 bytes without a
// terminator.
struct tagKestrin_NetworkCommon {
    char HostName[64];
    Kestrin_IPAddress HostIP;
    Kestrin_IPAddress Submask;
    Kestrin_IPAddress Gateway;
    int32_t HttpPort;
    int32_t TCPPort;
    int32_t SSLPort;
    int32_t UDPPort;
    int32_t MaxConn;
    int32_t MonMode;
    int32_t MaxBps;
    int32_t TransferPlan;
    bool bUseHSDownLoad;
    char sMac[32];
    char reserved[3];
};
static_assert(sizeof(tagKestrin_NetworkCommon) == 144);
static_assert(offsetof(tagKestrin_NetworkCommon, HostIP) == 64);
static_assert(offsetof(tagKestrin_NetworkCommon, HttpPort) == 76);
static_assert(offsetof(tagKestrin_NetworkCommon, TCPPort) == 80);
static_assert(offsetof(tagKestrin_NetworkCommon, TransferPlan) == 104);
static_assert(offsetof(tagKestrin_NetworkCommon, bUseHSDownLoad) == 108);
static_assert(offsetof(tagKestrin_NetworkCommon, sMac) == 109);

// DHCP of one network interface.
struct tagKestrin_NetDHCPConfig {
    bool bEnable;
    char ifName[32];
};
static_assert(sizeof(tagKestrin_NetDHCPConfig) == 33);

constexpr int kKestrinNetInterfaces = 5;
struct tagKestrin_NetDHCPConfigAll {
    tagKestrin_NetDHCPConfig vNetDHCPConfig[kKestrinNetInterfaces];
};
static_assert(sizeof(tagKestrin_NetDHCPConfigAll) == 165);

// Address adaptation: the device follows the subnet it finds itself in.
struct tagKestrin_NetADAPConfig {
    bool bIPAdaptive;
};
static_assert(sizeof(tagKestrin_NetADAPConfig) == 1);

struct tagKestrin_NetDNSConfig {
    Kestrin_IPAddress PrimaryDNS;
    Kestrin_IPAddress SecondaryDNS;
};
static_assert(sizeof(tagKestrin_NetDNSConfig) == 8);

// The ONVIF service: its port, then the identity texts the device keeps.
struct tagKestrin_NetOnvifConfig {
    int32_t port;
    char identity[2052];
};
static_assert(sizeof(tagKestrin_NetOnvifConfig) == 2056);

// The RTSP server and client of a device.
struct tagKestrin_NetRTSPConfig {
    bool bServer;
    bool bClient;
    char reserved[2];
    tagKestrin_RemoteServerConfig Server;
    tagKestrin_RemoteServerConfig Client;
};
static_assert(sizeof(tagKestrin_NetRTSPConfig) == 412);
static_assert(offsetof(tagKestrin_NetRTSPConfig, Server) == 4);

struct tagKestrin_IpcOnvifPwdCheckout {
    bool cEnable;
    char reserved[3];
};
static_assert(sizeof(tagKestrin_IpcOnvifPwdCheckout) == 4);

// Configuration types 2 (TCP/IP) and 12 (RTSP): one record of the device's
// wired network.  The leading flags say what the device supports; the
// blocks the pages do not edit (network order, ONVIF identity, RTSP client)
// go back to the device as they came.
struct tagKestrin_NetworkConfig {
    bool bDHCP;
    bool bADAP;
    bool bDNS;
    bool bOnvif;
    bool bNetOrder;
    bool bOnvifPwdCheckout;
    char reserved0[2];
    tagKestrin_NetworkCommon stNetCommon;
    tagKestrin_NetDHCPConfigAll stNetDHCPCpnfig;
    tagKestrin_NetADAPConfig stNetADAPConfig;
    tagKestrin_NetDNSConfig stNetDNSConfig;
    char stNetOrder[224];
    tagKestrin_NetOnvifConfig stNetOnvif;
    tagKestrin_NetRTSPConfig stNetRTSPConfig;
    tagKestrin_IpcOnvifPwdCheckout stIpcOnvifPwdCheckout;
};
static_assert(sizeof(tagKestrin_NetworkConfig) == 3024);
static_assert(offsetof(tagKestrin_NetworkConfig, bOnvif) == 3);
static_assert(offsetof(tagKestrin_NetworkConfig, bOnvifPwdCheckout) == 5);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon) == 8);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.HostIP) == 72);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.Submask) == 76);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.Gateway) == 80);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.HttpPort) == 84);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.TCPPort) == 88);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.TransferPlan) == 112);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.bUseHSDownLoad) == 116);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetCommon.sMac) == 117);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetDHCPCpnfig) == 152);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetADAPConfig.bIPAdaptive) == 317);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetDNSConfig.PrimaryDNS) == 320);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetDNSConfig.SecondaryDNS) == 324);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetOnvif.port) == 552);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetRTSPConfig) == 2608);
static_assert(offsetof(tagKestrin_NetworkConfig, stNetRTSPConfig.Server.Port) == 2680);
static_assert(offsetof(tagKestrin_NetworkConfig, stIpcOnvifPwdCheckout.cEnable) == 3020);
