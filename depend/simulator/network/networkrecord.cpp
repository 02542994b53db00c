// Factory values of a device's wired network record: its address block,
// MAC address and service ports from the catalogue entry, DHCP supported
// but off, RTSP on its usual port, ONVIF beside it.
#include "networkrecord.h"

#include "kestrinclient.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "simulator/results.h"
#include "localtext.h"

#include <QStringList>
#include <cstring>
#include <optional>

namespace KestrinSim {

namespace {

constexpr int kRtspPort = 554;
constexpr int kOnvifPort = 8899;
constexpr int kOctets = 4;
constexpr int kMaxOctet = 255;
constexpr int kIpcType = 2; // DeviceType_IPC
constexpr const char *kNoSecondaryDns = "0.0.0.0";

// A dotted IPv4 text as the record holds it (first octet in the first byte).
std::optional<Kestrin_IPAddress> addressOf(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != kOctets)
        return std::nullopt;
    Kestrin_IPAddress a{};
    for (int i = 0; i < kOctets; ++i) {
        bool ok = false;
        const int octet = parts[i].toInt(&ok);
        if (!ok || octet < 0 || octet > kMaxOctet)
            return std::nullopt;
        a.c[i] = uint8_t(octet);
    }
    return a;
}

// The first host of the device's subnet, where the catalogue names no
// gateway.
Kestrin_IPAddress firstHost(const Kestrin_IPAddress &host, const Kestrin_IPAddress &mask)
{
    Kestrin_IPAddress g{};
    for (int i = 0; i < kOctets; ++i)
        g.c[i] = uint8_t(host.c[i] & mask.c[i]);
    g.c[kOctets - 1] = uint8_t(g.c[kOctets - 1] | 1);
    return g;
}

QString macOf(const SimDevice &device, const Kestrin_IPAddress &host)
{
    if (!device.mac.isEmpty())
        return device.mac;
    return QStringLiteral("00:12:%1:%2:%3:%4")
        .arg(host.c[0], 2, 16, QLatin1Char('0'))
        .arg(host.c[1], 2, 16, QLatin1Char('0'))
        .arg(host.c[2], 2, 16, QLatin1Char('0'))
        .arg(host.c[3], 2, 16, QLatin1Char('0'));
}

void networkDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_NetworkConfig)))
        return;
    auto *n = reinterpret_cast<tagKestrin_NetworkConfig *>(record);
    const bool ipc = device.type == kIpcType;
    n->bDHCP = true;
    n->bOnvif = true;
    n->bOnvifPwdCheckout = ipc;

    tagKestrin_NetworkCommon &c = n->stNetCommon;
    NetworkRecord::fillCommon(device, c);

    n->stNetDNSConfig.PrimaryDNS = c.Gateway;
    n->stNetDNSConfig.SecondaryDNS = addressOf(QLatin1String(kNoSecondaryDns)).value_or(Kestrin_IPAddress{});
    n->stNetOnvif.port = kOnvifPort;
    n->stNetRTSPConfig.bServer = true;
    n->stNetRTSPConfig.Server.Port = kRtspPort;
}

} // namespace

void NetworkRecord::fillCommon(const SimDevice &device, tagKestrin_NetworkCommon &c)
{
    LocalText::writeField(c.HostName, device.name);
    c.HostIP = addressOf(device.address).value_or(Kestrin_IPAddress{});
    c.Submask = addressOf(device.mask).value_or(Kestrin_IPAddress{});
    c.Gateway = addressOf(device.gateway).value_or(firstHost(c.HostIP, c.Submask));
    c.HttpPort = device.httpPort;
    c.TCPPort = device.port;
    LocalText::writeField(c.sMac, macOf(device, c.HostIP));
}

// Types 2 and 12 are one record on the device (the configuration service
// keeps type 12 under type 2).
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetTCPIP, networkDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetTCPIP, WholeDevice)

int NetworkRecord::saveAnswer(int type, const QByteArray &before, const QByteArray &after, int result)
{
    constexpr int kSize = int(sizeof(tagKestrin_NetworkConfig));
    constexpr int kHostAt = int(offsetof(tagKestrin_NetworkConfig, stNetCommon.HostIP));
    if ((type != DeviceConfig_NetTCPIP && type != DeviceConfig_NetRTSP) || result <= 0 || before.size() != kSize
        || after.size() != kSize)
        return result;
    const bool moved = std::memcmp(before.constData() + kHostAt, after.constData() + kHostAt,
                                   sizeof(Kestrin_IPAddress)) != 0;
    return moved ? Result::Timeout : result;
}

} // namespace KestrinSim
