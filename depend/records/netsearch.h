// A recorder's search of the network behind it (configuration type 65) and
// a found device's new address (configuration type 66): the devices the
// recorder found, and the record that gives one of them a new address with
// the login it takes.
//
// Not part of kestrinclient.h: include this header where the records are
// used.  Layout rules as in kestrinclient.h: sizes and offsets are fixed by
// static_asserts, texts are local 8-bit and zero-padded within their fields
// (a text may fill its field without a terminator), addresses hold their
// first octet in the first byte.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

// One device the recorder found.  MonMode is the device's protocol number
// (0 own, 1 ONVIF, 2 MAC, 128 ONVIF by default).
struct tagKestrin_NetworkCommon_V2 {
    char HostName[64];
    Kestrin_IPAddress HostIP;
    Kestrin_IPAddress Submask;
    Kestrin_IPAddress Gateway;
    char pLocalLinkAddr[32];
    char pAddr[64];
    char pGateway[64];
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
    char sSn[32];
    char reserved[3];
    int32_t ChannelNum;
    int32_t Device_Type;
    char Version[128];
    tagKestrin_Time BuildDate;
    char OtherFunction[49];
    char Manufacturer;
    char Resume[6];
};
static_assert(sizeof(tagKestrin_NetworkCommon_V2) == 560);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, HostIP) == 64);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, Submask) == 68);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, Gateway) == 72);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, pLocalLinkAddr) == 76);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, pAddr) == 108);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, pGateway) == 172);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, HttpPort) == 236);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, TCPPort) == 240);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, MonMode) == 256);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, TransferPlan) == 264);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, bUseHSDownLoad) == 268);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, sMac) == 269);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, sSn) == 301);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, ChannelNum) == 336);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, Device_Type) == 340);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, Version) == 344);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, BuildDate) == 472);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, OtherFunction) == 504);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, Manufacturer) == 553);
static_assert(offsetof(tagKestrin_NetworkCommon_V2, Resume) == 554);

constexpr int kKestrinNetDevListSlots = 256;

// The list form of a search answer: the first vNetDevNum entries are valid.
struct tagKestrin_NetDevList {
    int32_t vNetDevNum;
    tagKestrin_NetworkCommon_V2 vNetDevList[kKestrinNetDevListSlots];
};
static_assert(sizeof(tagKestrin_NetDevList) == 143364);
static_assert(offsetof(tagKestrin_NetDevList, vNetDevList) == 4);

// The older form of a search answer: up to this many network records, one
// after another; records the answer does not fill stay zero.
constexpr int kKestrinNetSearchRecords = 500;
constexpr int kKestrinNetSearchBytes = kKestrinNetSearchRecords * int(sizeof(tagKestrin_NetworkCommon));
static_assert(kKestrinNetSearchBytes == 72000);

// A found device's login.  iEncryptType 1: sPassword may be Base64 text.
struct tagKestrin_LoginConfig {
    char sUserName[32];
    char sPassword[32];
    int32_t iEncryptType;
};
static_assert(sizeof(tagKestrin_LoginConfig) == 68);
static_assert(offsetof(tagKestrin_LoginConfig, sPassword) == 32);
static_assert(offsetof(tagKestrin_LoginConfig, iEncryptType) == 64);

// A new address for the device behind a recorder's channel (type 66).
struct tagKestrin_IPSetConfig {
    int32_t ch;
    int32_t devtype;
    tagKestrin_NetworkCommon netcfg;
    tagKestrin_LoginConfig loginPram;
};
static_assert(sizeof(tagKestrin_IPSetConfig) == 220);
static_assert(offsetof(tagKestrin_IPSetConfig, devtype) == 4);
static_assert(offsetof(tagKestrin_IPSetConfig, netcfg) == 8);
static_assert(offsetof(tagKestrin_IPSetConfig, loginPram) == 152);
