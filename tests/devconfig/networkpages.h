// Helpers of the network window's tests: the window's "Network" page opened
// for a device with chosen capabilities, its tabs, and network records with
// a usable address block.
#pragma once

#include "maintenancepages.h"
#include "pageharness.h"

#include "devconfig/network/cnetrtspconfig.h"
#include "devconfig/network/cnettcpipconfig.h"
#include "devconfig/network/cnetworkconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "kestrinsim.h"

#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"

#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <cstring>

namespace ZorvikTest::Network {

constexpr int kTcpIp = 2;
constexpr int kRtsp = 12;
constexpr int kRecordSize = 3024;

inline CNetworkConfig *window()
{
    return qobject_cast<CNetworkConfig *>(PageHarness::window()->pageOf(CapabilityRules::Func_Network));
}

inline QStringList tabTitles()
{
    QStringList titles;
    QTabWidget *tabs = window()->tabView();
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

template <typename Page>
Page *tab(const char *title)
{
    return qobject_cast<Page *>(window()->pageOfTab(QString::fromLatin1(title)));
}

// The device's capability record with exactly `bytes` set.
inline bool seedCapabilities(const PageHarness &h, std::initializer_list<int> bytes)
{
    QByteArray capabilities(SystemFunctionByte::Size, '\0');
    for (int b : bytes)
        capabilities[b] = 1;
    return h.seed(DeviceConfig_SystemFunction, -1, capabilities);
}

// Selects a tab and waits until its page's own read came back.
inline bool selectTab(const char *title)
{
    CConfigPageBase *page = window()->pageOfTab(QString::fromLatin1(title));
    if (!page)
        return false;
    window()->tabView()->setCurrentWidget(page);
    return QTest::qWaitFor([page] { return !page->readPending() && page->isEnabled(); }, PageHarness::kWaitMs);
}

// Binds the device as a whole with the capabilities `bytes`, shows the
// "Network" page (hidden first when it is on screen) and waits until the
// TCP/IP tab has read its record.
inline bool open(const PageHarness &h, std::initializer_list<int> bytes)
{
    if (!seedCapabilities(h, bytes) || !Maintenance::bindAndAnswer(h.device(), -1))
        return false;
    CDeviceConfigWidget *w = PageHarness::window();
    w->show();
    if (window()->isVisible())
        w->onReturnMainPanel();
    w->onFunctionSelected(CapabilityRules::Func_Network);
    return selectTab("TCP/IP");
}

// A network record with every byte recognisable, a usable address block
// 192.168.1.10/24 with gateway and DNS in it, the usual ports and the
// support flags given.
inline tagKestrin_NetworkConfig networkRecord(bool onvif = true)
{
    tagKestrin_NetworkConfig r;
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    for (int i = 0; i < kRecordSize; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    const auto address = [](int a, int b, int c, int d) {
        Kestrin_IPAddress ip;
        ip.c[0] = uint8_t(a), ip.c[1] = uint8_t(b), ip.c[2] = uint8_t(c), ip.c[3] = uint8_t(d);
        return ip;
    };
    std::memset(&r, 0, 8);
    r.bDHCP = true;
    r.bADAP = true;
    r.bOnvif = onvif;
    r.bOnvifPwdCheckout = true;
    tagKestrin_NetworkCommon &c = r.stNetCommon;
    c.HostIP = address(192, 168, 1, 10);
    c.Submask = address(255, 255, 255, 0);
    c.Gateway = address(192, 168, 1, 1);
    c.TCPPort = 34567;
    c.HttpPort = 80;
    c.TransferPlan = 1;
    c.bUseHSDownLoad = true;
    std::memset(c.sMac, 0, sizeof c.sMac);
    std::memcpy(c.sMac, "00:12:34:56:78:9a", 17);
    r.stNetDHCPCpnfig.vNetDHCPConfig[0].bEnable = false;
    r.stNetADAPConfig.bIPAdaptive = false;
    r.stNetDNSConfig.PrimaryDNS = address(192, 168, 1, 1);
    r.stNetDNSConfig.SecondaryDNS = address(192, 168, 1, 2);
    r.stNetOnvif.port = 8899;
    r.stNetRTSPConfig.bServer = true;
    r.stNetRTSPConfig.Server.Port = 554;
    r.stIpcOnvifPwdCheckout.cEnable = false;
    return r;
}

} // namespace ZorvikTest::Network
