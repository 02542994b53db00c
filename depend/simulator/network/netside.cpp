/*
 * Keeps the registrations of a simulated domain provider and answers the saves that a device
 * doesn't store. One table of domains is shared by all devices and a second holds each device's
 * last apply, so the answer to an apply depends on the applies before it. Both change without a
 * lock of their own, so calls into them must be serialised by the caller. The factory functions
 * fill a record in place, and the DDNS status is read from that same domain table.
 */
#include "netside.h"

#include "kestrinclient.h"
#include "localtext.h"
#include "records/netside.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "simulator/results.h"

#include <QHash>
#include <QStringList>
#include <cstring>

namespace KestrinSim::NetSide {

namespace {

// The provider's answers to a domain apply.
constexpr int kRemoved = -601;
constexpr int kNoRecord = -701;
constexpr int kInvalidDomain = -901;
constexpr int kInUse = -907;
constexpr int kUpdated = -908;
constexpr int kCreated = -910;
constexpr int kAccessPointFields = 4;

// The provider's registrations: domain -> catalogue key of its device.
QHash<QByteArray, int> &registrations()
{
    static QHash<QByteArray, int> domains;
    return domains;
}

// A flag of a record as sent: any byte but 0 is set.
bool flag(const bool &field)
{
    // Looks at the byte itself, because reading a bool that holds something other than 0 or 1 is
    // undefined in C++. The reference matters: a by-value parameter would already have read it as
    // a bool.
    return *reinterpret_cast<const unsigned char *>(&field) != 0;
}

bool namesServer(const tagKestrin_RemoteServerConfig &server)
{
    return server.ServerName[0] != '\0' && server.Port > 0;
}

template <typename T>
bool recordOf(const QByteArray &bytes, T *out)
{
    // Only an exact size is accepted, and on a mismatch the output stays unwritten, so callers
    // must test the result before using it. Copying also avoids relying on the alignment of the
    // byte array.
    if (bytes.size() != int(sizeof(T)))
        return false;
    std::memcpy(static_cast<void *>(out), bytes.constData(), sizeof(T));
    return true;
}

// The last domain apply of each device (catalogue key): the next one names
// the registration it changes.
QHash<int, QByteArray> &lastApplies()
{
    static QHash<int, QByteArray> applies;
    return applies;
}

bool sameRegistration(const tagKestrin_NetDDNSConfig &a, const tagKestrin_NetDDNSConfig &b)
{
    // Only the switch and the name count, so a changed server or port alone is no change. The
    // whole name field is compared, including bytes behind the terminator.
    return flag(a.Enable) == flag(b.Enable) && std::memcmp(a.HostName, b.HostName, sizeof a.HostName) == 0;
}

// The registration an apply asks for: the entry it changed since the
// device's last apply; else the first that enables a domain, else the first
// that names one (a removal), else entry 0.
const tagKestrin_NetDDNSConfig &appliedEntry(const tagKestrin_DDNSServerConfig &r, const QByteArray &last)
{
    tagKestrin_DDNSServerConfig before;
    if (recordOf(last, &before)) {
        // With "a" enabled in entry 0 before and "b" now added in entry 1, this picks entry 1,
        // where the search below would stop at entry 0. If several entries changed, the lowest
        // index wins.
        for (int i = 0; i < kKestrinDDNSTypes; ++i)
            if (!sameRegistration(r.ddnsConfig[i], before.ddnsConfig[i]))
                return r.ddnsConfig[i];
    }
    for (const tagKestrin_NetDDNSConfig &e : r.ddnsConfig)
        if (flag(e.Enable) && e.HostName[0] != '\0')
            return e;
    for (const tagKestrin_NetDDNSConfig &e : r.ddnsConfig)
        if (e.HostName[0] != '\0')
            return e;
    // Reached only when no entry has a name. applyDomain then answers kInvalidDomain if entry 0 is
    // enabled, else kNoRecord.
    return r.ddnsConfig[0];
}

int applyDomain(const SimDevice &device, const QByteArray &record)
{
    tagKestrin_DDNSServerConfig r;
    if (!recordOf(record, &r))
        return Result::InvalidParam;
    // The previous apply must be read before the next line replaces it; otherwise the record would
    // be compared with itself and no change found.
    const tagKestrin_NetDDNSConfig &entry = appliedEntry(r, lastApplies().value(device.key));
    // Remembered even if the provider then refuses, so the next comparison is against what was
    // last sent, not what was last accepted. A record of the wrong size never gets here.
    lastApplies().insert(device.key, record);
    const QByteArray domain = LocalText::readFieldBytes(entry.HostName, sizeof entry.HostName);
    const bool enable = flag(entry.Enable);
    QHash<QByteArray, int> &domains = registrations();
    const auto held = domains.constFind(domain);
    if (!enable) {
        // A domain held by another device gets the same answer as an unknown one, and its
        // registration stays.
        if (held == domains.cend() || held.value() != device.key)
            return kNoRecord;
        domains.erase(held);
        return kRemoved;
    }
    if (domain.isEmpty())
        return kInvalidDomain;
    // Decided before the device's old domain is dropped, so a device refused with kInUse keeps the
    // one it has.
    if (held != domains.cend())
        return held.value() == device.key ? kUpdated : kInUse;
    // One domain a device: a new one takes the place of the old.
    for (auto it = domains.begin(); it != domains.end();)
        it = it.value() == device.key ? domains.erase(it) : std::next(it);
    // If a device holding "a" applies for the free "b", "a" has just been erased and is open to
    // others. The table thus holds at most one domain per device, which lets ddnsStatus stop at
    // its first match.
    domains.insert(domain, device.key);
    return kCreated;
}

// --- factory records -----------------------------------------------------------

void emailDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_NetEmailConfig)))
        return;
    auto *mail = reinterpret_cast<tagKestrin_NetEmailConfig *>(record);
    mail->Server.Port = 25;
    LocalText::writeField(mail->Recievers[0], QStringLiteral("none"));
    LocalText::writeField(mail->Title, QStringLiteral("Alarm Message"));
}

void ftpDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_FtpServerConfig)))
        return;
    auto *ftp = reinterpret_cast<tagKestrin_FtpServerConfig *>(record);
    ftp->Server.Port = 21;
    ftp->Server.Anonymity = true;
    LocalText::writeField(ftp->cRemoteDir, QStringLiteral("/upload"));
    ftp->iMaxFileLen = 128;
}

void ddnsDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_DDNSServerConfig)))
        return;
    auto *ddns = reinterpret_cast<tagKestrin_DDNSServerConfig *>(record);
    // Must equal the number of type names written below.
    ddns->nTypeNum = 2;
    LocalText::writeField(ddns->vDDNSType[0], QStringLiteral("Druvex DDNS"));
    LocalText::writeField(ddns->vDDNSType[1], QStringLiteral("Orlan DNS"));
    for (tagKestrin_NetDDNSConfig &e : ddns->ddnsConfig)
        e.Server.Port = 80;
}

// The status follows the provider: connected, under the device's address,
// while a domain of the device is registered.
void ddnsStatus(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_NetDDNSInConfig)))
        return;
    auto *status = reinterpret_cast<tagKestrin_NetDDNSInConfig *>(record);
    // The table is keyed by domain, so finding a device means walking the values. Without a match
    // the record is left as it came.
    for (auto it = registrations().cbegin(); it != registrations().cend(); ++it) {
        if (it.value() == device.key) {
            status->state = 1;
            LocalText::writeField(status->IP, device.address);
            return;
        }
    }
}

void wifiDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_DHCP_WIFI_CONFIG_INFO)))
        return;
    auto *wifi = reinterpret_cast<tagKestrin_DHCP_WIFI_CONFIG_INFO *>(record);
    wifi->bDHCP = true;
    wifi->stDHCPCfg.vNetDHCPConfig[2].bEnable = true;
    LocalText::writeField(wifi->stDHCPCfg.vNetDHCPConfig[2].ifName, QStringLiteral("wlan0"));
    wifi->stWifi.nKeyType = 1;
    const uint8_t mask[] = {255, 255, 255, 0};
    std::memcpy(wifi->stWifi.Submask.c, mask, sizeof mask);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetEmail, emailDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetFTP, ftpDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetDDNS, ddnsDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetDDNS_ADDR_INFO, ddnsStatus)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetWIFI, wifiDefaults)

KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetEmail, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetFTP, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetDDNS, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetDDNS_ADDR_INFO, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetWIFI, WholeDevice)

bool answersSave(int type)
{
    // Keep in step with the branches of saveAnswer: a type listed only here would be answered
    // NotSupported.
    return type == DeviceConfig_NetEmailTest || type == DeviceConfig_NetFTP_TEST || type == DeviceConfig_NetDDNS_APPLY;
}

int saveAnswer(const SimDevice &device, int type, const QByteArray &record)
{
    if (type == DeviceConfig_NetEmailTest) {
        tagKestrin_NetEmailConfig mail;
        // The size check must come first, since the local record is uninitialised until it
        // succeeds. A wrong size answers 0 here, whereas a domain apply answers InvalidParam.
        return recordOf(record, &mail) && namesServer(mail.Server) ? Result::Success : 0;
    }
    if (type == DeviceConfig_NetFTP_TEST) {
        tagKestrin_FtpServerConfig ftp;
        return recordOf(record, &ftp) && namesServer(ftp.Server) ? Result::Success : 0;
    }
    if (type == DeviceConfig_NetDDNS_APPLY)
        return applyDomain(device, record);
    return Result::NotSupported;
}

void fillSearch(const SimDevice &device, char *buffer)
{
    tagKestrin_NetWifiDeviceAll found;
    // Zeroing starts the count at 0 and leaves unused entries blank in the copy handed out.
    std::memset(&found, 0, sizeof found);
    for (const QString &entry : device.accessPoints) {
        if (found.nDevNumber >= kKestrinWifiSearchEntries)
            break;
        const QStringList fields = entry.split(QLatin1Char(','));
        // A malformed entry takes no slot, so the entries found stay contiguous and the list limit
        // counts only valid ones.
        if (fields.size() != kAccessPointFields)
            continue;
        tagKestrin_NetWifiDevice &ap = found.vNetWifiDeviceAll[found.nDevNumber];
        LocalText::writeField(ap.sSSID, fields.at(0).trimmed());
        LocalText::writeField(ap.sAuth, fields.at(1).trimmed());
        LocalText::writeField(ap.sEncrypType, fields.at(2).trimmed());
        // Text that is not a number gives 0.
        ap.nRSSI = fields.at(3).trimmed().toInt();
        LocalText::writeField(ap.sNetType, QStringLiteral("Infra"));
        // Uses the index before it is incremented: entries 0 to 12 get channels 1 to 13, and entry
        // 13 starts again at 1.
        ap.nChannel = found.nDevNumber % 13 + 1;
        ++found.nDevNumber;
    }
    std::memcpy(buffer, &found, sizeof found);
}

void clear()
{
    // Both tables go together; a last apply left behind would make the first apply after a restart
    // be compared with a record the provider has forgotten.
    registrations().clear();
    lastApplies().clear();
}

} // namespace KestrinSim::NetSide
