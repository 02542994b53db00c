// Helpers of the tests of the network tabs with exchanges beside their
// records (Wi-Fi, DDNS, e-mail, FTP): their capability bytes, their records
// filled with recognisable values, a watch over what the program writes to
// its diagnostics and files, and notices.
#pragma once

#include "netservicepages.h"
#include "secretscan.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "records/netside.h"

#include <QDirIterator>
#include <QFile>

namespace ZorvikTest::NetSide {

using NetServices::net;

constexpr int kEmail = 5;
constexpr int kEmailTest = 6;
constexpr int kFtp = 7;
constexpr int kDdns = 8;
constexpr int kWifi = 21;
constexpr int kFtpTest = 347;
constexpr int kEmailByte = net(NetServerFunction_EMAIL);
constexpr int kFtpByte = net(NetServerFunction_FTP);
constexpr int kDdnsByte = net(NetServerFunction_DDNS);
constexpr int kWifiByte = net(NetServerFunction_WIFI);
constexpr int kTlsByte = net(NetServerFunction_TYPES_EMAIL_TLS);
constexpr int kFtpTestByte = SystemFunctionByte::kOther + OtherFunction_FTP_TEST;

inline Kestrin_IPAddress address(int a, int b, int c, int d)
{
    Kestrin_IPAddress ip;
    ip.c[0] = uint8_t(a), ip.c[1] = uint8_t(b), ip.c[2] = uint8_t(c), ip.c[3] = uint8_t(d);
    return ip;
}

// Records with every byte recognisable, flags 0 or 1 and values a page
// shows as they are (so an untouched save sends them back byte for byte).
inline tagKestrin_NetEmailConfig emailRecord()
{
    return NetServices::patterned<tagKestrin_NetEmailConfig>([](tagKestrin_NetEmailConfig &r) {
        r.Enable = true;
        LocalText::writeField(r.Server.ServerName, QStringLiteral("mail.example.org"));
        r.Server.Port = 2525;
        r.Server.Anonymity = false;
        r.cEncryptType = 0;
        LocalText::writeField(r.Recievers[0], QStringLiteral("ops@example.org"));
    });
}

inline tagKestrin_FtpServerConfig ftpRecord()
{
    return NetServices::patterned<tagKestrin_FtpServerConfig>([](tagKestrin_FtpServerConfig &r) {
        r.bEnable = true;
        LocalText::writeField(r.Server.ServerName, QStringLiteral("ftp.example.org"));
        r.Server.Port = 2121;
        r.Server.Anonymity = false;
        LocalText::writeField(r.Server.UserName, QStringLiteral("uploader"));
        r.iMaxFileLen = 512;
    });
}

inline tagKestrin_DDNSServerConfig ddnsRecord()
{
    return NetServices::patterned<tagKestrin_DDNSServerConfig>([](tagKestrin_DDNSServerConfig &r) {
        r.nTypeNum = 3;
        LocalText::writeField(r.vDDNSType[0], QStringLiteral("Druvex DDNS"));
        std::memset(r.vDDNSType[1], 0, sizeof r.vDDNSType[1]);
        LocalText::writeField(r.vDDNSType[2], QStringLiteral("Orlan DNS"));
        for (int i = 0; i < kKestrinDDNSTypes; ++i) {
            r.ddnsConfig[i].Enable = i % 2 == 0;
            r.ddnsConfig[i].Online = true;
            r.ddnsConfig[i].Server.Anonymity = false;
            LocalText::writeField(r.ddnsConfig[i].HostName, QStringLiteral("host%1").arg(i));
        }
    });
}

inline tagKestrin_DHCP_WIFI_CONFIG_INFO wifiRecord()
{
    return NetServices::patterned<tagKestrin_DHCP_WIFI_CONFIG_INFO>([](tagKestrin_DHCP_WIFI_CONFIG_INFO &r) {
        r.bDHCP = true;
        for (tagKestrin_NetDHCPConfig &e : r.stDHCPCfg.vNetDHCPConfig)
            e.bEnable = false;
        r.stDHCPCfg.vNetDHCPConfig[2].bEnable = true;
        r.stWifi.bEnable = true;
        LocalText::writeField(r.stWifi.sSSID, QStringLiteral("Home"));
        LocalText::writeField(r.stWifi.sEncrypType, QStringLiteral("AES"));
        r.stWifi.nKeyType = 1;
        r.stWifi.HostIP = address(192, 168, 1, 10);
        r.stWifi.Submask = address(255, 255, 255, 0);
        r.stWifi.Gateway = address(192, 168, 1, 1);
    });
}

// Everything the program says in its diagnostics (debug output on) while it
// lives.
using DiagnosticsWatch = LogCapture;

// The files under `folder` that hold `text`, and how many files were read.
inline QStringList filesHolding(const QString &folder, const QByteArray &text, int *seen = nullptr)
{
    QStringList holding;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (seen)
            ++*seen;
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            holding << file.fileName();
    }
    return holding;
}

// The latest notice shown, or an empty text.
inline QString lastNotice()
{
    return PageHarness::lastNotice();
}

} // namespace ZorvikTest::NetSide
