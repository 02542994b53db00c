// What a recorder can do with the remote devices behind its digital channels
// (configuration type 64, read for the whole recorder): its firmware text,
// the protocols it offers for a remote device, how it searches its network
// and its own network settings.  Only read by the program.
//
// Not part of kestrinclient.h: include this header where the record is used.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

struct tagKestrin_Digital_RemoteChannelConfig {
    char sVersion[64];         // firmware text; "R07".."R10" offer only the old protocol
    bool bOnvifClientSupport;  // the recorder can take ONVIF devices
    bool bProtocol_Mac;        // offers the protocol MAC
    bool bProtocol_Nat;        // offers the protocol NAT
    bool bLocalSeachSupport;   // searches its network in the list format
    bool bSetDlgIP;            // can change a found device's address
    bool bNVRSupport;          // the stream of an edited entry is not chosen
    char reserved[2];
    tagKestrin_NetworkCommon stNetCommon; // the recorder's own network settings
};
static_assert(sizeof(tagKestrin_Digital_RemoteChannelConfig) == 216);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, bOnvifClientSupport) == 64);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, bProtocol_Mac) == 65);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, bProtocol_Nat) == 66);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, bLocalSeachSupport) == 67);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, bSetDlgIP) == 68);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, bNVRSupport) == 69);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, stNetCommon) == 72);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, stNetCommon.HostIP) == 136);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, stNetCommon.Submask) == 140);
static_assert(offsetof(tagKestrin_Digital_RemoteChannelConfig, stNetCommon.Gateway) == 144);
