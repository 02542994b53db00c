// Factory values of a device's network services beside its wired network:
// the time server on, with a server of its own network; UPnP on, with the
// device's ports mapped; IPv6 from the catalogue entry.  The address filter,
// PPPoE, the mobile port and mobile data start as zeros.  A device keeps one
// record of each, whatever channel asks.
#include "kestrinclient.h"
#include "records/netservices.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "localtext.h"

#include <QStringList>

namespace KestrinSim {

namespace {

constexpr const char *kNtpServer = "10.0.0.1";
constexpr uint8_t kNtpServerOctets[] = {10, 0, 0, 1};
constexpr int kNtpPort = 123;
constexpr int kNtpPeriodMin = 60;
constexpr int kNtpCustom = 13; // the "Custom" server choice
constexpr int kMobilePort = 34599;
constexpr int kIpv6Prefix = 64;
constexpr int kPrefixGroups = 4; // the groups of a /64 network

void ntpDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_NetNTPConfig)))
        return;
    auto *ntp = reinterpret_cast<tagKestrin_NetNTPConfig *>(record);
    ntp->Enable = true;
    LocalText::writeField(ntp->Server.ServerName, QString::fromLatin1(kNtpServer));
    for (int i = 0; i < 4; ++i)
        ntp->Server.ip.c[i] = kNtpServerOctets[i];
    ntp->Server.Port = kNtpPort;
    ntp->Server.Anonymity = true;
    ntp->UpdatePeriod = kNtpPeriodMin;
    ntp->TimeZone = kNtpCustom;
}

void upnpDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_NetUPNPConfig)))
        return;
    auto *upnp = reinterpret_cast<tagKestrin_NetUPNPConfig *>(record);
    upnp->bEnable = true;
    upnp->bState = true;
    upnp->iHTTPPort = device.httpPort;
    upnp->iMediaPort = device.port;
    upnp->iMobliePort = kMobilePort;
}

// The first host of the address's /64 network ("2001:db8::1" for
// "2001:db8::20"), where the catalogue names no gateway.
QString firstHostOf(const QString &address)
{
    const int gap = address.indexOf(QLatin1String("::"));
    QStringList groups = (gap >= 0 ? address.left(gap) : address).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (groups.size() > kPrefixGroups)
        groups = groups.mid(0, kPrefixGroups);
    if (groups.isEmpty())
        return {};
    return groups.join(QLatin1Char(':')) + QLatin1String("::1");
}

void ipv6Defaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_IPAddressV6)))
        return;
    auto *v6 = reinterpret_cast<tagKestrin_IPAddressV6 *>(record);
    v6->bEnable = !device.ipv6.isEmpty();
    LocalText::writeField(v6->pLocalLinkAddr, device.linkLocal);
    LocalText::writeField(v6->pAddr, device.ipv6);
    const QString gateway = device.ipv6Gateway.isEmpty() ? firstHostOf(device.ipv6) : device.ipv6Gateway;
    LocalText::writeField(v6->pGateway, gateway);
    v6->iPrefix = kIpv6Prefix;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetNTP, ntpDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetUPNP, upnpDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetIPV6, ipv6Defaults)

KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetNTP, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetUPNP, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetIPV6, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetIPFiliter, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetPPOE, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetMobile, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_Net3G, WholeDevice)

} // namespace KestrinSim
