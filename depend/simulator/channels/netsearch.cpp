// Every function runs with the library lock held by its caller.
#include "netsearch.h"

#include "kestrinclient.h"
#include "records/netsearch.h"

#include "../catalogue.h"
#include "../devices.h"
#include "../library.h"
#include "../network/networkrecord.h"
#include "../results.h"
#include "localtext.h"

#include <QDate>
#include <cstring>
#include <vector>

namespace KestrinSim {

namespace {

// Search codes of the list form.
constexpr int kCodeOwn = 129;
constexpr int kCodeOnvif = 0xfffe;
constexpr int kCodeMac = 0xffff;
constexpr int kCodeAll = 0x10000;

// Protocol numbers a found device reports.
constexpr int kModeOwn = 0;
constexpr int kModeOnvif = 1;
constexpr int kModeMac = 2;

// What found devices report beside the catalogue's values.
constexpr int kSslPort = 8443;
constexpr int kUdpPort = 34562;
constexpr int kMaxConnections = 10;
constexpr int kMaxPort = 65535;

// Yields the ONVIF or the own protocol number, never the MAC one.
int modeOf(const SimDevice &device)
{
    return device.vendor == DeviceVendor_Onvif ? kModeOnvif : kModeOwn;
}

// The devices the recorder reaches: on the LAN, not cut off, not itself.
std::vector<const SimDevice *> reachable(Library &lib, const SimDevice &recorder)
{
    // The pointers lead into the catalogue rather than to copies, so they are good only while its
    // devices stay in place.
    std::vector<const SimDevice *> out;
    for (const SimDevice &s : lib.catalogue().devices())
        if (s.lan && !s.cut && s.key != recorder.key)
            out.push_back(&s);
    return out;
}

// Since modeOf never reports the MAC protocol, a search with the MAC code succeeds with an empty
// list.
bool listed(int code, int mode)
{
    switch (code) {
    case kCodeAll:
        return true;
    case kCodeOwn:
        return mode == kModeOwn;
    case kCodeOnvif:
        return mode == kModeOnvif;
    case kCodeMac:
        return mode == kModeMac;
    default:
        return false;
    }
}

tagKestrin_NetworkCommon commonOf(const SimDevice &device)
{
    tagKestrin_NetworkCommon c;
    // Clears padding as well, because the older answer form copies this structure out byte for
    // byte.
    std::memset(static_cast<void *>(&c), 0, sizeof c);
    NetworkRecord::fillCommon(device, c);
    // Set after fillCommon, so these values stand whatever it wrote to the same fields.
    c.SSLPort = kSslPort;
    c.UDPPort = kUdpPort;
    c.MaxConn = kMaxConnections;
    c.MonMode = modeOf(device);
    return c;
}

QString dotted(const Kestrin_IPAddress &a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a.c[0]).arg(a.c[1]).arg(a.c[2]).arg(a.c[3]);
}

// Converts the common block field by field, since the list entry has its own layout and adds text
// addresses, serial, version and build date. It relies on the caller having zeroed the entry:
// fields not set here stay 0.
void fillFound(const SimDevice &device, tagKestrin_NetworkCommon_V2 &d)
{
    const tagKestrin_NetworkCommon c = commonOf(device);
    std::memcpy(d.HostName, c.HostName, sizeof d.HostName);
    d.HostIP = c.HostIP;
    d.Submask = c.Submask;
    d.Gateway = c.Gateway;
    LocalText::writeField(d.pLocalLinkAddr, device.linkLocal);
    LocalText::writeField(d.pAddr, dotted(c.HostIP));
    LocalText::writeField(d.pGateway, dotted(c.Gateway));
    d.HttpPort = c.HttpPort;
    d.TCPPort = c.TCPPort;
    d.SSLPort = c.SSLPort;
    d.UDPPort = c.UDPPort;
    d.MaxConn = c.MaxConn;
    d.MonMode = c.MonMode;
    std::memcpy(d.sMac, c.sMac, sizeof d.sMac);
    LocalText::writeField(d.sSn, device.cloudSn);
    d.ChannelNum = device.channelCount();
    d.Device_Type = device.type;
    LocalText::writeField(d.Version, device.version);
    const QDate built = QDate::fromString(device.buildDate, Qt::ISODate);
    // An unreadable build date leaves the date fields at zero.
    if (built.isValid()) {
        d.BuildDate.year = built.year();
        d.BuildDate.month = built.month();
        d.BuildDate.day = built.day();
        // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves
        // Saturday at 6.
        d.BuildDate.wday = built.dayOfWeek() % 7;
    }
}

// A dotted address of a device: not the unspecified or the broadcast one.
bool usableHost(const Kestrin_IPAddress &a)
{
    // Both excluded values read the same in either byte order, so the raw number can be compared
    // directly.
    return a.l != 0 && a.l != 0xffffffffu;
}

} // namespace

// The buffer size alone picks the answer form, and the code matters only to the list form. A size
// that fits neither form is refused with the buffer untouched.
int NetSearch::answer(Library &lib, const SimDevice &recorder, int code, char *buffer, int size, int *answerSize)
{
    *answerSize = size;
    const std::vector<const SimDevice *> found = reachable(lib, recorder);
    if (size == int(sizeof(tagKestrin_NetDevList))) {
        // Refuses an unknown code here, since listed() would merely match nothing and give an
        // empty success.
        if (code != kCodeOwn && code != kCodeOnvif && code != kCodeMac && code != kCodeAll)
            return Result::InvalidParam;
        auto *list = reinterpret_cast<tagKestrin_NetDevList *>(buffer);
        std::memset(static_cast<void *>(list), 0, sizeof *list);
        int n = 0;
        for (const SimDevice *s : found) {
            // Devices beyond the last slot are dropped without an error.
            if (n == kKestrinNetDevListSlots)
                break;
            // The index moves on only for a match, so entries are packed from slot 0 and n ends as
            // their count.
            if (listed(code, modeOf(*s)))
                fillFound(*s, list->vNetDevList[n++]);
        }
        list->vNetDevNum = n;
        // The ONVIF search answers with its own code in the size.
        if (code == kCodeOnvif)
            *answerSize = kCodeOnvif;
        return Result::Success;
    }
    if (size == kKestrinNetSearchBytes) {
        // This form has no count field: records are packed from the start in catalogue order and
        // the rest of the buffer stays zero. The search code does not filter them.
        std::memset(buffer, 0, size_t(size));
        int n = 0;
        for (const SimDevice *s : found) {
            if (n == kKestrinNetSearchRecords)
                break;
            const tagKestrin_NetworkCommon c = commonOf(*s);
            std::memcpy(buffer + size_t(n++) * sizeof c, &c, sizeof c);
        }
        *answerSize = kOlderFormAnswerSize;
        return Result::Success;
    }
    return Result::InvalidParam;
}

// Checks run in a fixed order: record size, new address, device found, login. A wrong password is
// therefore reported only for a device the recorder can reach.
int NetSearch::readdress(Library &lib, const SimDevice &recorder, const QByteArray &record)
{
    if (record.size() != int(sizeof(tagKestrin_IPSetConfig)))
        return Result::InvalidParam;
    tagKestrin_IPSetConfig set;
    std::memcpy(static_cast<void *>(&set), record.constData(), sizeof set);
    const tagKestrin_NetworkCommon &wanted = set.netcfg;
    if (!usableHost(wanted.HostIP))
        return Result::InvalidParam;

    const QByteArray mac = LocalText::readFieldBytes(wanted.sMac, sizeof wanted.sMac);
    const QByteArray name = LocalText::readFieldBytes(wanted.HostName, sizeof wanted.HostName);
    const SimDevice *target = nullptr;
    for (const SimDevice *s : reachable(lib, recorder)) {
        const tagKestrin_NetworkCommon c = commonOf(*s);
        // A given MAC address decides alone, ignoring case; the name is compared, exactly, only
        // when the MAC field is empty. With neither given, nothing matches and the result is
        // Unreachable.
        const bool named = !mac.isEmpty()
            ? LocalText::readFieldBytes(c.sMac, sizeof c.sMac).compare(mac, Qt::CaseInsensitive) == 0
            : !name.isEmpty() && LocalText::readFieldBytes(c.HostName, sizeof c.HostName) == name;
        if (named) {
            // Points to the catalogue's device, not into the temporary list, so it stays usable
            // after the loop. The first match in catalogue order wins.
            target = s;
            break;
        }
    }
    if (!target)
        return Result::Unreachable;

    // The device checks the login it is given, its password plain or in
    // Base64.
    const tagKestrin_LoginConfig &login = set.loginPram;
    const QByteArray user = LocalText::readFieldBytes(login.sUserName, sizeof login.sUserName);
    const QByteArray password = LocalText::readFieldBytes(login.sPassword, sizeof login.sPassword);
    const QByteArray own = LocalText::toLocal8(target->password);
    // The user name must match exactly. For the password, a device set to "abc" accepts both "abc"
    // and its Base64 form "YWJj".
    if (user != LocalText::toLocal8(target->user) || (password != own && password != own.toBase64()))
        return Result::InvalidPassword;

    // A port outside 1..65535 keeps the current one: 0 or 70000 leaves the device on its old port.
    const int port = wanted.TCPPort > 0 && wanted.TCPPort <= kMaxPort ? wanted.TCPPort : target->port;
    const QString mask = usableHost(wanted.Submask) ? dotted(wanted.Submask) : QString();
    const QString gateway = usableHost(wanted.Gateway) ? dotted(wanted.Gateway) : QString();
    // The search gave read-only pointers, so the device is looked up again by key to get one that
    // may be changed.
    SimDevice *moving = lib.catalogue().byKey(target->key);
    return moving ? lib.devices().readdress(moving, dotted(wanted.HostIP), port, mask, gateway) : Result::Unreachable;
}

} // namespace KestrinSim
