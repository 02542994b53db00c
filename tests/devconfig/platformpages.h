// Helpers of the tests of the registration and platform tabs (VPN, cloud,
// ARSP, DAS, alarm centre, heartbeat server, God Eye, local SDK platform):
// each tab's type, title and capability byte, and records as a device might
// send them.
#pragma once

#include "netservicepages.h"

#include "core/localtext.h"
#include "records/platform.h"

namespace ZorvikTest::Platform {

using NetServices::net;

// One row of the table below: openTab() passes all three members on, while page() needs the title
// alone. A test that opens a tab and then asks for its page should use the same constant for both
// calls, so that the two refer to one tab.
struct Tab {
    int type;
    // Used both to select the tab in openTab() and to find its page in page(), so it has to be the
    // caption the window shows, to the letter.
    const char *title;
    int gate;
};

inline const Tab kVpn{33, "VPN", net(NetServerFunction_VPN)};
// Gated by NetServerFunction_Nat, although the caption says Cloud; a test that takes the
// capability away has to clear that one.
inline const Tab kCloud{4, "Cloud", net(NetServerFunction_Nat)};
inline const Tab kArsp{17, "ARSP", net(NetServerFunction_ARSP)};
inline const Tab kDas{3, "DAS", net(NetServerFunction_DAS)};
inline const Tab kAlarmCenter{23, "Alarm Center", net(NetServerFunction_CENTER)};
// The caption is "Domain Server", not a word about heartbeats; page() finds the tab by this text.
inline const Tab kHeartbeat{28, "Domain Server", net(NetServerFunction_QeltHeartbeat)};
inline const Tab kGodEye{29, "God Eye", net(NetServerFunction_GodEye)};
inline const Tab kLocalSdk{31, "LocalSDKPlatForm", net(NetServerFunction_LocalSDKPlatForm)};

inline const char *const kPassword = "Pw-7781";

// Takes the parts in the order they are read: address(10, 8, 0, 1) stores 10, 8, 0 and 1 in c[0]
// to c[3]. The casts keep the low eight bits only, so each part should be 0 to 255; 256 would
// become 0.
inline Kestrin_IPAddress address(int a, int b, int c, int d)
{
    Kestrin_IPAddress ip;
    ip.c[0] = uint8_t(a), ip.c[1] = uint8_t(b), ip.c[2] = uint8_t(c), ip.c[3] = uint8_t(d);
    return ip;
}

// Seeds `record` as the device's type of `tab`, opens the network window
// with that tab's service and selects it.
template <typename T>
bool openTab(const PageHarness &h, const Tab &tab, const T &record)
{
    // The braces make a list of one capability, so no other tab's gate is named in the call.
    return NetServices::openTab(h, tab.type, record, tab.title, {tab.gate});
}

// The caller names the page class; nothing in Tab ties a title to a class, so the two must be
// matched by hand at each call.
template <typename Page>
Page *page(const Tab &tab)
{
    return Network::tab<Page>(tab.title);
}

// ARSP entries with the given keys, every other byte recognisable; entry
// i's server a host name, its password kPassword.
inline tagKestrin_NetARSPConfigAll arspRecord(std::initializer_list<const char *> keys)
{
    // The lambda overwrites chosen fields of an already patterned record. Whatever it leaves alone
    // keeps the pattern, which lets a test notice a page that changes bytes it does not own.
    return NetServices::patterned<tagKestrin_NetARSPConfigAll>([&](tagKestrin_NetARSPConfigAll &r) {
        int i = 0;
        for (const char *key : keys) {
            // The index goes up here, so the lines below count from 1: the entry at index 0 gets
            // arsp1.example.net, user1, port 7001 and interval 10. The list must hold no more keys
            // than the array has entries, as nothing checks it.
            tagKestrin_NetARSPConfig &e = r.vNetARSPConfigAll[i++];
            // With i already raised, the entries at index 0, 2, 4 are enabled and those at 1, 3, 5
            // disabled.
            e.bEnable = i % 2;
            LocalText::writeField(e.sARSPKey, QString::fromLatin1(key));
            LocalText::writeField(e.Server.ServerName, QStringLiteral("arsp%1.example.net").arg(i));
            LocalText::writeField(e.Server.UserName, QStringLiteral("user%1").arg(i));
            LocalText::writeField(e.Server.Password, QString::fromLatin1(kPassword));
            e.Server.Anonymity = false;
            e.Server.Port = 7000 + i;
            e.iInterval = 10 * i;
        }
    });
}

// Alarm centre entries with the given keys, every other byte recognisable;
// entry i's server a host name, its password kPassword.
inline tagKestrin_NetAlarmServerConfigAll alarmCenterRecord(std::initializer_list<const char *> keys)
{
    return NetServices::patterned<tagKestrin_NetAlarmServerConfigAll>([&](tagKestrin_NetAlarmServerConfigAll &r) {
        int i = 0;
        for (const char *key : keys) {
            // Numbered as in arspRecord(): index 0 becomes cms1.example.net on port 9001. Here too
            // the number of keys must fit the array.
            tagKestrin_NetAlarmCenterConfig &e = r.vAlarmServerConfigAll[i++];
            e.bEnable = i % 2;
            // Opposite values in two neighbouring flags, so a page that swaps them gives back a
            // different record.
            e.bAlarm = true;
            e.bLog = false;
            LocalText::writeField(e.sAlarmServerKey, QString::fromLatin1(key));
            LocalText::writeField(e.Server.ServerName, QStringLiteral("cms%1.example.net").arg(i));
            LocalText::writeField(e.Server.Password, QString::fromLatin1(kPassword));
            // Anonymous although a password is set and the user name keeps its pattern, so both
            // texts are there to be preserved.
            e.Server.Anonymity = true;
            e.Server.Port = 9000 + i;
        }
    });
}

inline tagKestrin_NetVPNConfig vpnRecord(bool openVpn)
{
    return NetServices::patterned<tagKestrin_NetVPNConfig>([&](tagKestrin_NetVPNConfig &r) {
        // The argument reaches this flag only; the settings in stVpnCfg are filled the same way
        // for either value.
        r.bOpenVPN = openVpn;
        tagKestrin_NetVPNCfg &v = r.stVpnCfg;
        v.Enable = true;
        // Server and own address differ in the last byte alone, 1 against 6, which is enough to
        // tell them apart when read back.
        v.ServiceIp = address(10, 8, 0, 1);
        v.addr = address(10, 8, 0, 6);
        LocalText::writeField(v.UserName, QStringLiteral("vpn-user"));
        LocalText::writeField(v.Password, QString::fromLatin1(kPassword));
        LocalText::writeField(v.ServerName, QStringLiteral("vpn.example.net"));
        v.port = 1194;
    });
}

inline tagKestrin_QeltCloudConfig cloudRecord(bool enable)
{
    return NetServices::patterned<tagKestrin_QeltCloudConfig>([&](tagKestrin_QeltCloudConfig &r) {
        r.bEnable = enable;
        r.nMTU = 1400;
        r.dnsSvr1 = address(10, 0, 0, 1);
        r.dnsSvr2 = address(10, 0, 0, 2);
    });
}

inline tagKestrin_DASSerConfig dasRecord(bool enable)
{
    return NetServices::patterned<tagKestrin_DASSerConfig>([&](tagKestrin_DASSerConfig &r) {
        r.enable = enable;
        LocalText::writeField(r.serAddr, QStringLiteral("das.example.net"));
        r.port = 9500;
        LocalText::writeField(r.userName, QStringLiteral("das-user"));
        LocalText::writeField(r.passwd, QString::fromLatin1(kPassword));
        LocalText::writeField(r.devID, QStringLiteral("SN-0042"));
    });
}

inline tagKestrin_NetQeltHeartbeatConfig heartbeatRecord(bool enable)
{
    return NetServices::patterned<tagKestrin_NetQeltHeartbeatConfig>([&](tagKestrin_NetQeltHeartbeatConfig &r) {
        r.bEnable = enable;
        r.iInterval = 15;
        LocalText::writeField(r.ServerName, QStringLiteral("beat.example.net"));
        r.Port = 6000;
        LocalText::writeField(r.UserName, QStringLiteral("beat-user"));
        LocalText::writeField(r.Password, QString::fromLatin1(kPassword));
    });
}

inline tagKestrin_NetGodEyeConfig godEyeRecord(bool enable)
{
    return NetServices::patterned<tagKestrin_NetGodEyeConfig>([&](tagKestrin_NetGodEyeConfig &r) {
        r.bEnable = enable;
        LocalText::writeField(r.MainSeverName, QStringLiteral("eye.example.net"));
        r.MainPort = 8000;
        // The second server is given as a numeric address in text form and the first as a host
        // name, with ports 8001 and 8000, so both spellings are covered and a mix-up shows.
        LocalText::writeField(r.ExSeverName, QStringLiteral("10.1.2.3"));
        r.ExPort = 8001;
    });
}

// isp goes into the record unchecked, so a test can also pass a value the page does not offer.
inline tagKestrin_NetLocalSdkNetPlatformConfig localSdkRecord(bool enable, int isp = 2)
{
    return NetServices::patterned<tagKestrin_NetLocalSdkNetPlatformConfig>(
        [&](tagKestrin_NetLocalSdkNetPlatformConfig &r) {
            r.Enable = enable ? 1 : 0;
            r.nISP = isp;
            LocalText::writeField(r.sServerName, QStringLiteral("platform"));
            LocalText::writeField(r.ID, QStringLiteral("DEV-0001"));
            LocalText::writeField(r.sUserName, QStringLiteral("sdk-user"));
            LocalText::writeField(r.sPassword, QString::fromLatin1(kPassword));
            r.HostIP = address(10, 0, 0, 9);
            r.port = 5060;
        });
}

} // namespace ZorvikTest::Platform
