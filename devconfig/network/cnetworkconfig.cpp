/*
 * Builds the tabs of the network window from a table that pairs each title with a capability gate
 * and a function returning the page. At each showing the table is walked in order, and a page is
 * made the first time its gate lets it through, then kept for later showings. Hiding the window
 * empties the tab bar but keeps the pages. Relays connected when a page is made carry its special
 * requests and answers through the window's own signals.
 */
#include "cnetworkconfig.h"

#include "cnet3gconfig.h"
#include "cnetddnsconfig.h"
#include "cnetemailconfig.h"
#include "cnetftpconfig.h"
#include "cnetalarmcenterconfig.h"
#include "cnetarspconfig.h"
#include "cnetdasconfig.h"
#include "cnetdomainserversetconfig.h"
#include "cnetgodeyeconfig.h"
#include "cnetipfiliter.h"
#include "cnetipv6config.h"
#include "cnetkeyboardconfig.h"
#include "cnetlocalsdkplatformconfig.h"
#include "cnetmobileconfig.h"
#include "cnetntpconfig.h"
#include "cnetphoneconfig.h"
#include "cnetphonemultimediamsgconfig.h"
#include "cnetpmsconfig.h"
#include "cnetppoeconfig.h"
#include "cnetqeltcloudconfig.h"
#include "cnetrtspconfig.h"
#include "cnetserialtransconfig.h"
#include "cnetspvmnconfig.h"
#include "cnettcpipconfig.h"
#include "cnetupnpconfig.h"
#include "cnetwificonfig.h"
#include "cnetvpnconfig.h"
#include "netpage.h"

#include "kestrinclient.h"

#include <QTabWidget>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kAlways = -1; // a tab without a capability gate

// Turns a network service's number into its position in the capability record, the form in which
// Tab::gate is tested.
constexpr int net(int function)
{
    return SystemFunctionByte::kNetServer + function;
}

} // namespace

// One row of the table. The page member is a plain function pointer, which the lambdas convert to
// because they capture nothing; each receives the window as its argument and names the field that
// holds its page.
struct CNetworkConfig::Tab {
    const char *title;
    int gate; // capability byte, or kAlways
    CConfigPageBase *(*page)(CNetworkConfig &window);
};

// The tabs in the order they appear.  The serial transmission tab is gated
// by one of the "other" capabilities, every other gated tab by a network
// service's byte.
const CNetworkConfig::Tab CNetworkConfig::kTabs[] = {
    {QT_TR_NOOP("TCP/IP"), kAlways, [](CNetworkConfig &w) { return w.pageFor(w._tcpConfig); }},
    {QT_TR_NOOP("IPV6"), net(NetServerFunction_TYPESIPV6), [](CNetworkConfig &w) { return w.pageFor(w._ipv6Config); }},
    {QT_TR_NOOP("DAS"), net(NetServerFunction_DAS), [](CNetworkConfig &w) { return w.pageFor(w._dasConfig); }},
    {QT_TR_NOOP("Cloud"), net(NetServerFunction_Nat), [](CNetworkConfig &w) { return w.pageFor(w._qeltCloudConfig); }},
    {QT_TR_NOOP("Email"), net(NetServerFunction_EMAIL), [](CNetworkConfig &w) { return w.pageFor(w._emailConfig); }},
    {QT_TR_NOOP("FTP"), net(NetServerFunction_FTP), [](CNetworkConfig &w) { return w.pageFor(w._ftpConfig); }},
    {QT_TR_NOOP("DDNS"), net(NetServerFunction_DDNS), [](CNetworkConfig &w) { return w.pageFor(w._ddnsConfig); }},
    {QT_TR_NOOP("PPPoE"), net(NetServerFunction_PPPOE), [](CNetworkConfig &w) { return w.pageFor(w._ppoeConfig); }},
    {QT_TR_NOOP("RTSP"), net(NetServerFunction_RTSP), [](CNetworkConfig &w) { return w.pageFor(w._rtspConfig); }},
    {QT_TR_NOOP("IPFiliter"), net(NetServerFunction_IPFilter),
     [](CNetworkConfig &w) { return w.pageFor(w._ipFiliterConfig); }},
    {QT_TR_NOOP("NTP"), net(NetServerFunction_NTP), [](CNetworkConfig &w) { return w.pageFor(w._ntpConfig); }},
    {QT_TR_NOOP("3G"), net(NetServerFunction_3G), [](CNetworkConfig &w) { return w.pageFor(w._net3gConfig); }},
    {QT_TR_NOOP("Alarm Center"), net(NetServerFunction_CENTER),
     [](CNetworkConfig &w) { return w.pageFor(w._alarmCenterConfig); }},
    {QT_TR_NOOP("ARSP"), net(NetServerFunction_ARSP), [](CNetworkConfig &w) { return w.pageFor(w._arspConfig); }},
    {QT_TR_NOOP("TransFunction"), SystemFunctionByte::kOther + OtherFunction_COMM_DATA_UPLOAD,
     [](CNetworkConfig &w) { return w.pageFor(w._serialTransConfig); }},
    {QT_TR_NOOP("Mobile"), net(NetServerFunction_MOBILE), [](CNetworkConfig &w) { return w.pageFor(w._mobileConfig); }},
    {QT_TR_NOOP("UPNP"), net(NetServerFunction_UPNP), [](CNetworkConfig &w) { return w.pageFor(w._upnpConfig); }},
    {QT_TR_NOOP("Wifi"), net(NetServerFunction_WIFI), [](CNetworkConfig &w) { return w.pageFor(w._wifiConfig); }},
    {QT_TR_NOOP("Domain Server"), net(NetServerFunction_QeltHeartbeat),
     [](CNetworkConfig &w) { return w.pageFor(w._domainServerSetConfig); }},
    {QT_TR_NOOP("God Eye"), net(NetServerFunction_GodEye), [](CNetworkConfig &w) { return w.pageFor(w._godEyeConfig); }},
    {QT_TR_NOOP("Key Board"), net(NetServerFunction_NetKeybord),
     [](CNetworkConfig &w) { return w.pageFor(w._keyBoardConfig); }},
    {QT_TR_NOOP("LocalSDKPlatForm"), net(NetServerFunction_LocalSDKPlatForm),
     [](CNetworkConfig &w) { return w.pageFor(w._localSDKPlatformConfig); }},
    {QT_TR_NOOP("Phone"), net(NetServerFunction_PhoneMsg), [](CNetworkConfig &w) { return w.pageFor(w._phoneConfig); }},
    {QT_TR_NOOP("PhoneMultiMsg"), net(NetServerFunction_PhoneMuliMsg),
     [](CNetworkConfig &w) { return w.pageFor(w._phoneMultiMediaMsgConfig); }},
    {QT_TR_NOOP("SPVMN"), net(NetServerFunction_SPVMN), [](CNetworkConfig &w) { return w.pageFor(w._spvmnConfig); }},
    {QT_TR_NOOP("VPN"), net(NetServerFunction_VPN), [](CNetworkConfig &w) { return w.pageFor(w._vpnConfig); }},
    {QT_TR_NOOP("PMS"), net(NetServerFunction_PMS), [](CNetworkConfig &w) { return w.pageFor(w._pmsConfig); }},
};

// Only the layout is built here. No page exists yet; the first show event makes those the device
// needs.
CNetworkConfig::CNetworkConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CNetworkConfig"));
    buildLayout(QSize(CConfigPageBase::scaled(kButtonWidth), CConfigPageBase::scaled(kButtonHeight)));
}

// Takes the field by reference so that the new page is remembered in the window. Page is deduced
// from the field's type, and that type also selects the relay overload: the five pages with
// exchanges get theirs, the others fall to the empty one for CConfigPageBase. Passing a base
// pointer instead would silently lose the connections.
template <typename Page>
CConfigPageBase *CNetworkConfig::pageFor(Page *&field)
{
    if (!field) {
        field = new Page(this);
        // Inside the creation branch, so the connections are made once. Repeating them at every
        // showing would deliver each signal several times.
        relay(field);
    }
    return field;
}

void CNetworkConfig::relay(CNetEmailConfig *page)
{
    connect(this, &CNetworkConfig::updateNetEmailTestResult, page, &CNetEmailConfig::onUpdateNetEmailTestResult);
}

void CNetworkConfig::relay(CNetFTPConfig *page)
{
    connect(this, &CNetworkConfig::updateNetFtpTestResult, page, &CNetFTPConfig::onUpdateNetFtpTestResult);
}

void CNetworkConfig::relay(CNetDDNSConfig *page)
{
    connect(this, &CNetworkConfig::updateDDNSStatus, page, &CNetDDNSConfig::onUpdateConfigByType);
}

// The two directions of the search: the page's request leaves through the window's signal of the
// same name, with the result pointer passed along, and the answer comes back to the page. The
// request's connections must stay direct, because the page reads the result as soon as its emit
// returns.
void CNetworkConfig::relay(CNetWifiConfig *page)
{
    connect(page, &CNetWifiConfig::emitSearchWifiDevices, this, &CNetworkConfig::emitSearchWifiDevices);
    connect(this, &CNetworkConfig::getSeviceWifiDevices, page, &CNetWifiConfig::ongetSeviceWifiDevices);
}

// The reset request goes out and its result comes back, both by way of the window.
void CNetworkConfig::relay(CNetPMSConfig *page)
{
    connect(page, &CNetPMSConfig::emitclearPhoneInfoNum, this, &CNetworkConfig::emitclearPhoneInfoNum);
    connect(this, &CNetworkConfig::updateNetPMSClearPhoneInfoNum, page,
            &CNetPMSConfig::onUpdateNetPMSClearPhoneInfoNum);
}

// Rebuilding at every show event follows a change of the bound device, and also brings the
// operator back to the first tab.
void CNetworkConfig::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuildTabs();
}

void CNetworkConfig::hideEvent(QHideEvent *event)
{
    // No tab stays in place for the next showing: the pages are shown (and
    // read their records) only once the tabs of the device then bound are
    // set, never first for the device before.
    tabView()->clear();
    QWidget::hideEvent(event);
}

// QTabWidget::clear removes the pages without deleting them, so the window's page pointers stay
// valid and the same pages can be added again.
void CNetworkConfig::rebuildTabs()
{
    QTabWidget *tabs = tabView();
    tabs->clear();
    for (const Tab &tab : kTabs) {
        // An ungated tab is accepted before the capability record is asked, so -1 is not used as a
        // position in it. A skipped row does not call its page function, so that page is not made.
        // A device offering only NTP and VPN gets TCP/IP, NTP and VPN at 0, 1 and 2: a tab's index
        // is not its row in the table.
        if (tab.gate != kAlways && !NetPage::deviceSupports(tab.gate))
            continue;
        // The table holds untranslated titles; the translation is looked up here, at each rebuild.
        tabs->addTab(tab.page(*this), tr(tab.title));
    }
    // The first row has no gate, so there is at least one tab to select.
    tabs->setCurrentIndex(0);
}

// Compares with the text on the tab, which is the translated title, so a caller has to pass the
// title as displayed. The result is null for a service the device lacks, and also while the window
// is hidden, since hideEvent empties the tabs.
CConfigPageBase *CNetworkConfig::pageOfTab(const QString &title) const
{
    const QTabWidget *tabs = tabView();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == title)
            return qobject_cast<CConfigPageBase *>(tabs->widget(i));
    return nullptr;
}

void CNetworkConfig::onApply()
{
    saveTabs();
}

void CNetworkConfig::onOk()
{
    okTabs();
}

// Does nothing here: changes already typed into a page are neither saved nor undone.
void CNetworkConfig::onCancel() {}
