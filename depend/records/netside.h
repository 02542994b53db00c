// Records of the network services that have exchanges beside their own
// read and save: Wi-Fi (with its access-point search), DDNS (with its
// domain apply and registration status), e-mail and FTP (each with a test
// of the settings).
//
// Not included by kestrinclient.h: include this header where the records
// are used.  Layout rules as in kestrinclient.h: sizes and offsets are fixed
// by static_asserts, texts are local 8-bit and zero-terminated within their
// fields, addresses hold their first octet in the first byte.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

// --- Wi-Fi -----------------------------------------------------------------

// The wireless client settings inside the Wi-Fi record.  sEncrypType and
// sAuth are the device's own names ("WEP" asks for a key type: 0 hex,
// 1 ASCII).
struct tagKestrin_NetWifiConfig {
    bool bEnable;
    char sSSID[36];
    char reserved[3];
    int32_t nChannel;
    char sNetType[32];
    char sEncrypType[32];
    char sAuth[32];
    int32_t nKeyType;
    char sKeys[128];
    Kestrin_IPAddress HostIP;
    Kestrin_IPAddress Submask;
    Kestrin_IPAddress Gateway;
};
static_assert(sizeof(tagKestrin_NetWifiConfig) == 284);

// Configuration type 21: whether the device offers DHCP on its wireless
// interface (entry 2 of the DHCP table) and the wireless settings.
struct tagKestrin_DHCP_WIFI_CONFIG_INFO {
    bool bDHCP;
    tagKestrin_NetDHCPConfigAll stDHCPCfg;
    char reserved[2];
    tagKestrin_NetWifiConfig stWifi;
};
static_assert(sizeof(tagKestrin_DHCP_WIFI_CONFIG_INFO) == 452);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stDHCPCfg) == 1);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stDHCPCfg.vNetDHCPConfig[2].bEnable) == 67);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi) == 168);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.sSSID) == 169);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.nChannel) == 208);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.sNetType) == 212);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.sEncrypType) == 244);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.sAuth) == 276);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.nKeyType) == 308);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.sKeys) == 312);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.HostIP) == 440);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.Submask) == 444);
static_assert(offsetof(tagKestrin_DHCP_WIFI_CONFIG_INFO, stWifi.Gateway) == 448);

// One access point a search found; nRSSI is its level, 0 (none) to 5.
struct tagKestrin_NetWifiDevice {
    char sSSID[36];
    int32_t nRSSI;
    int32_t nChannel;
    char sNetType[32];
    char sEncrypType[32];
    char sAuth[32];
};
static_assert(sizeof(tagKestrin_NetWifiDevice) == 140);
static_assert(offsetof(tagKestrin_NetWifiDevice, nRSSI) == 36);
static_assert(offsetof(tagKestrin_NetWifiDevice, sNetType) == 44);
static_assert(offsetof(tagKestrin_NetWifiDevice, sEncrypType) == 76);
static_assert(offsetof(tagKestrin_NetWifiDevice, sAuth) == 108);

constexpr int kKestrinWifiSearchEntries = 32;

// Configuration type 22: the access points of a search.  A device may name
// more than the list holds; readers stop at its end.
struct tagKestrin_NetWifiDeviceAll {
    int32_t nDevNumber;
    tagKestrin_NetWifiDevice vNetWifiDeviceAll[kKestrinWifiSearchEntries];
};
static_assert(sizeof(tagKestrin_NetWifiDeviceAll) == 4484);
static_assert(offsetof(tagKestrin_NetWifiDeviceAll, vNetWifiDeviceAll) == 4);

// --- DDNS --------------------------------------------------------------------

// One DDNS registration: the domain (HostName) and the account in Server.
struct tagKestrin_NetDDNSConfig {
    bool Enable;
    bool Online;
    char DDNSKey[64];
    char HostName[64];
    char reserved[2];
    tagKestrin_RemoteServerConfig Server;
};
static_assert(sizeof(tagKestrin_NetDDNSConfig) == 336);
static_assert(offsetof(tagKestrin_NetDDNSConfig, HostName) == 66);
static_assert(offsetof(tagKestrin_NetDDNSConfig, Server) == 132);
static_assert(offsetof(tagKestrin_NetDDNSConfig, Server.UserName) == 204);
static_assert(offsetof(tagKestrin_NetDDNSConfig, Server.Password) == 268);

// Configuration type 9: where the device's domain is registered; state 0
// not connected.
struct tagKestrin_NetDDNSInConfig {
    char IP[32];
    int32_t state;
    char resv[8];
};
static_assert(sizeof(tagKestrin_NetDDNSInConfig) == 44);
static_assert(offsetof(tagKestrin_NetDDNSInConfig, state) == 32);

constexpr int kKestrinDDNSTypes = 5;

// Configuration type 8 (and 10, the domain apply): the DDNS service types
// the device offers (an empty name is no type), one registration per type,
// and the registration status.
struct tagKestrin_DDNSServerConfig {
    int32_t nTypeNum;
    char vDDNSType[kKestrinDDNSTypes][64];
    tagKestrin_NetDDNSConfig ddnsConfig[kKestrinDDNSTypes];
    tagKestrin_NetDDNSInConfig ddnsInConfig;
};
static_assert(sizeof(tagKestrin_DDNSServerConfig) == 2048);
static_assert(offsetof(tagKestrin_DDNSServerConfig, vDDNSType) == 4);
static_assert(offsetof(tagKestrin_DDNSServerConfig, ddnsConfig) == 324);
static_assert(offsetof(tagKestrin_DDNSServerConfig, ddnsConfig[1]) == 660);
static_assert(offsetof(tagKestrin_DDNSServerConfig, ddnsConfig[4]) == 1668);
static_assert(offsetof(tagKestrin_DDNSServerConfig, ddnsInConfig) == 2004);

// --- e-mail --------------------------------------------------------------------

constexpr int kKestrinMailReceivers = 5;

// Configuration type 5 (and 6, the test): alarm mail.  cEncryptType is
// 0 none, 1 SSL, 2 TLS; a first recipient "none" is no recipient.
struct tagKestrin_NetEmailConfig {
    bool Enable;
    char reserved0[3];
    tagKestrin_RemoteServerConfig Server;
    int8_t cEncryptType;
    char SendAddr[64];
    char Recievers[kKestrinMailReceivers][64];
    char Title[64];
    char reserved1[3];
    tagKestrin_TimeSection Schedule[2];
};
static_assert(sizeof(tagKestrin_NetEmailConfig) == 716);
static_assert(offsetof(tagKestrin_NetEmailConfig, Server.Port) == 72);
static_assert(offsetof(tagKestrin_NetEmailConfig, Server.Password) == 140);
static_assert(offsetof(tagKestrin_NetEmailConfig, cEncryptType) == 208);
static_assert(offsetof(tagKestrin_NetEmailConfig, SendAddr) == 209);
static_assert(offsetof(tagKestrin_NetEmailConfig, Recievers) == 273);
static_assert(offsetof(tagKestrin_NetEmailConfig, Title) == 593);
static_assert(offsetof(tagKestrin_NetEmailConfig, Schedule) == 660);

// --- FTP -------------------------------------------------------------------------

// Configuration type 7 (and 347, the test): uploads to an FTP server;
// iMaxFileLen in megabytes.
struct tagKestrin_FtpServerConfig {
    bool bEnable;
    char reserved[3];
    tagKestrin_RemoteServerConfig Server;
    char cRemoteDir[260];
    int32_t iMaxFileLen;
};
static_assert(sizeof(tagKestrin_FtpServerConfig) == 472);
static_assert(offsetof(tagKestrin_FtpServerConfig, Server.Port) == 72);
static_assert(offsetof(tagKestrin_FtpServerConfig, Server.Anonymity) == 204);
static_assert(offsetof(tagKestrin_FtpServerConfig, cRemoteDir) == 208);
static_assert(offsetof(tagKestrin_FtpServerConfig, iMaxFileLen) == 468);
