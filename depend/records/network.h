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
