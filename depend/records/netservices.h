// Records of a device's network services beside its wired network: the
// address filter, UPnP port mapping, PPPoE dial-up, the mobile monitoring
// port, IPv6 and mobile data (3G/4G).  The time server record lives with the
// other network records (network.h).
//
// Not included by kestrinclient.h: include this header where the records
// are used.  Layout rules as in kestrinclient.h: sizes and offsets are fixed
// by static_asserts, texts are local 8-bit and zero-terminated within their
// fields, addresses hold their first octet in the first byte.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

// The time server record (type 16) keeps its time zone at byte 212.
static_assert(offsetof(tagKestrin_NetNTPConfig, TimeZone) == 212);

constexpr int kKestrinIPFilterSlots = 64;

// Configuration type 13: the address filter on or off and its two lists;
// a slot of 0 is empty.
struct tagKestrin_NetIPFiliterConfig {
    bool Enable;
    char reserved[3];
    Kestrin_IPAddress BannedList[kKestrinIPFilterSlots];
    Kestrin_IPAddress TrustList[kKestrinIPFilterSlots];
};
static_assert(sizeof(tagKestrin_NetIPFiliterConfig) == 516);
static_assert(offsetof(tagKestrin_NetIPFiliterConfig, BannedList) == 4);
static_assert(offsetof(tagKestrin_NetIPFiliterConfig, TrustList) == 260);

// Configuration type 20: UPnP port mapping; the device sets bState and the
// ports it obtained on the router.
struct tagKestrin_NetUPNPConfig {
    bool bEnable;
    bool bState;
    char reserved[2];
    int32_t iHTTPPort;
    int32_t iMediaPort;
    int32_t iMobliePort;
};
static_assert(sizeof(tagKestrin_NetUPNPConfig) == 16);
static_assert(offsetof(tagKestrin_NetUPNPConfig, bState) == 1);
static_assert(offsetof(tagKestrin_NetUPNPConfig, iHTTPPort) == 4);
static_assert(offsetof(tagKestrin_NetUPNPConfig, iMediaPort) == 8);
static_assert(offsetof(tagKestrin_NetUPNPConfig, iMobliePort) == 12);

// Configuration type 11: PPPoE dial-up, its account in Server and the
// address the dial-up obtained.
struct tagKestrin_NetPPPoEConfig {
    bool Enable;
    char reserved[3];
    tagKestrin_RemoteServerConfig Server;
    Kestrin_IPAddress addr;
};
static_assert(sizeof(tagKestrin_NetPPPoEConfig) == 212);
static_assert(offsetof(tagKestrin_NetPPPoEConfig, Server) == 4);
static_assert(offsetof(tagKestrin_NetPPPoEConfig, Server.UserName) == 76);
static_assert(offsetof(tagKestrin_NetPPPoEConfig, Server.Password) == 140);
static_assert(offsetof(tagKestrin_NetPPPoEConfig, Server.Anonymity) == 204);
static_assert(offsetof(tagKestrin_NetPPPoEConfig, addr) == 208);

// Configuration type 19: the mobile monitoring service and its port.
struct tagKestrin_NetMoblieConfig {
    bool bEnable;
    char reserved[3];
    tagKestrin_RemoteServerConfig Server;
};
static_assert(sizeof(tagKestrin_NetMoblieConfig) == 208);
static_assert(offsetof(tagKestrin_NetMoblieConfig, Server) == 4);
static_assert(offsetof(tagKestrin_NetMoblieConfig, Server.Port) == 72);

// Configuration type 34: the device's IPv6 addresses as texts.
struct tagKestrin_IPAddressV6 {
    bool bEnable;
    char pLocalLinkAddr[32];
    char pAddr[64];
    char pGateway[64];
    char reserved[3];
    int32_t iPrefix;
};
static_assert(sizeof(tagKestrin_IPAddressV6) == 168);
static_assert(offsetof(tagKestrin_IPAddressV6, pLocalLinkAddr) == 1);
static_assert(offsetof(tagKestrin_IPAddressV6, pAddr) == 33);
static_assert(offsetof(tagKestrin_IPAddressV6, pGateway) == 97);
static_assert(offsetof(tagKestrin_IPAddressV6, iPrefix) == 164);

// Configuration type 18: mobile data dial-up.  iNetType is 1 TD-SCDMA,
// 2 WCDMA, 3 CDMA1X, 4 GPRS, 5 EVDO, 6 4G.
struct tagKestrin_Net3GConfig {
    bool bEnable;
    char reserved0[3];
    int32_t iNetType;
    char sAPN[64];
    char sDialNum[64];
    char sUserName[64];
    char sPassword[64];
    Kestrin_IPAddress addr;
    char sOperators[64];
    char strSubNetMask[64];
    char strGateWay[64];
    bool bSIMState;
    char reserved1[3];
    int32_t AuthType;
    bool strPNetEnable;
    char reserved2[3];
};
static_assert(sizeof(tagKestrin_Net3GConfig) == 472);
static_assert(offsetof(tagKestrin_Net3GConfig, iNetType) == 4);
static_assert(offsetof(tagKestrin_Net3GConfig, sAPN) == 8);
static_assert(offsetof(tagKestrin_Net3GConfig, sDialNum) == 72);
static_assert(offsetof(tagKestrin_Net3GConfig, sUserName) == 136);
static_assert(offsetof(tagKestrin_Net3GConfig, sPassword) == 200);
static_assert(offsetof(tagKestrin_Net3GConfig, addr) == 264);
static_assert(offsetof(tagKestrin_Net3GConfig, sOperators) == 268);
static_assert(offsetof(tagKestrin_Net3GConfig, strSubNetMask) == 332);
static_assert(offsetof(tagKestrin_Net3GConfig, strGateWay) == 396);
static_assert(offsetof(tagKestrin_Net3GConfig, bSIMState) == 460);
static_assert(offsetof(tagKestrin_Net3GConfig, AuthType) == 464);
static_assert(offsetof(tagKestrin_Net3GConfig, strPNetEnable) == 468);
