/*
 * Turns catalogue text into device records and keeps the list in which they are looked up. parse()
 * walks the text line by line, opens a new SimDevice at each [device] header and hands the pairs
 * below it to applyKey(). After the last line it drops devices without an address and lets
 * complete() fill the gaps. load() puts the result in place of the current list through add(),
 * which gives each entry a fresh key. The lookups return pointers into m_devices, so a pointer
 * holds only until the list next changes; to refer to a device for longer, keep its key.
 */
#include "catalogue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>

namespace KestrinSim {

namespace {

// A number is taken as it stands, without a range check, so "7" gives 7. Otherwise the name is
// looked up regardless of case ("nvs" gives 1), and an unknown name counts as 2, an IPC.
int parseType(const QString &value)
{
    static const QHash<QString, int> names{{QStringLiteral("DVR"), 0}, {QStringLiteral("NVS"), 1},
                                           {QStringLiteral("IPC"), 2}, {QStringLiteral("HVR"), 3},
                                           {QStringLiteral("IVR"), 4}, {QStringLiteral("MVR"), 5}};
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok)
        return n;
    return names.value(value.toUpper(), 2);
}

// Other words, "on" among them, and an empty value read as false.
bool parseBool(const QString &value)
{
    const QString v = value.toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes");
}

// Empty parts are dropped before trimming, so a part made of blanks survives as an empty string.
// In channelnames, "Gate, ,Yard" leaves channel 1 with its generated name and Yard on channel 2,
// while "Gate,,Yard" puts Yard on channel 1.
QStringList parseList(const QString &value)
{
    QStringList out;
    for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << part.trimmed();
    return out;
}

QSize parseSize(const QString &value, QSize fallback)
{
    const QStringList wh = value.toLower().split(QLatin1Char('x'));
    if (wh.size() != 2)
        return fallback;
    // A side that is not a number becomes 0, so "1920xabc" is an empty size and yields the
    // fallback, as zero or negative sides do.
    const QSize s(wh[0].trimmed().toInt(), wh[1].trimmed().toInt());
    return s.isValid() && !s.isEmpty() ? s : fallback;
}

// "side, code text" of a code the device shows.
void parseCode(const QString &value, int *side, QString *text)
{
    // Only the first comma divides, so the text may hold commas itself: "25,A,B" gives side 25 and
    // text "A,B". Without a comma, left(-1) returns the whole string, so the value is read as the
    // side and the text is empty.
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    *side = value.left(comma).trimmed().toInt();
    *text = comma < 0 ? QString() : value.mid(comma + 1).trimmed();
}

// Keys match regardless of case, and a repeated key overwrites what it set before. toInt() gives 0
// for text that is not a number, and the bounds then act on that: "mainfps = fast" ends as 1.
// demoalarms is written in seconds and stored in milliseconds, so "0.5" becomes 500, with one day
// as the limit. Access points are split at semicolons because each one contains commas.
void applyKey(SimDevice &d, const QString &key, const QString &value)
{
    const QString k = key.toLower();
    if (k == QLatin1String("name")) d.name = value;
    else if (k == QLatin1String("address")) d.address = value;
    else if (k == QLatin1String("port")) d.port = value.toInt();
    else if (k == QLatin1String("user")) d.user = value;
    else if (k == QLatin1String("password")) d.password = value;
    else if (k == QLatin1String("type")) d.type = parseType(value);
    else if (k == QLatin1String("vendor")) d.vendor = value.toInt();
    else if (k == QLatin1String("analog")) d.analog = qBound(0, value.toInt(), 256);
    else if (k == QLatin1String("digital")) d.digital = qBound(0, value.toInt(), 256);
    else if (k == QLatin1String("alarmin")) d.alarmIn = value.toInt();
    else if (k == QLatin1String("alarmout")) d.alarmOut = value.toInt();
    else if (k == QLatin1String("demoalarms")) d.demoAlarmMs = int(qBound(0.0, value.toDouble() * 1000, 86400000.0));
    else if (k == QLatin1String("mac")) d.mac = value;
    else if (k == QLatin1String("cloudsn")) d.cloudSn = value;
    else if (k == QLatin1String("uuid")) d.uuid = value;
    else if (k == QLatin1String("hardware")) d.hardware = value;
    else if (k == QLatin1String("version")) d.version = value;
    else if (k == QLatin1String("lan")) d.lan = parseBool(value);
    else if (k == QLatin1String("mask")) d.mask = value;
    else if (k == QLatin1String("gateway")) d.gateway = value;
    else if (k == QLatin1String("ipv6")) d.ipv6 = value;
    else if (k == QLatin1String("ipv6gateway")) d.ipv6Gateway = value;
    else if (k == QLatin1String("linklocal")) d.linkLocal = value;
    else if (k == QLatin1String("httpport")) d.httpPort = value.toInt();
    else if (k == QLatin1String("capabilities")) d.capabilities = parseList(value);
    else if (k == QLatin1String("capabilitybytes")) {
        // Cleared first so that a repeated key replaces the list instead of adding to it.
        d.capabilityBytes.clear();
        for (const QString &b : parseList(value))
            d.capabilityBytes << b.toInt();
    } else if (k == QLatin1String("channelnames")) d.channelNames = parseList(value);
    else if (k == QLatin1String("offlinechannels")) {
        // These numbers count from the first digital channel, not from the device's first channel;
        // channelConnected() relies on that.
        d.offlineChannels.clear();
        for (const QString &c : parseList(value))
            d.offlineChannels << c.toInt();
    } else if (k == QLatin1String("disks")) d.disks = qBound(0, value.toInt(), 8);
    else if (k == QLatin1String("disksizemb")) d.diskSizeMB = value.toUInt();
    else if (k == QLatin1String("mainfps")) d.mainFps = qBound(1, value.toInt(), 60);
    else if (k == QLatin1String("extrafps")) d.extraFps = qBound(1, value.toInt(), 60);
    else if (k == QLatin1String("mainsize")) d.mainSize = parseSize(value, d.mainSize);
    else if (k == QLatin1String("extrasize")) d.extraSize = parseSize(value, d.extraSize);
    else if (k == QLatin1String("builddate")) d.buildDate = value;
    else if (k == QLatin1String("cloudupgrade")) d.cloudUpgrade = parseBool(value);
    else if (k == QLatin1String("cloudversions")) d.cloudVersions = parseList(value);
    else if (k == QLatin1String("safetyability")) {
        const QStringList qv = parseList(value);
        // value() yields an empty string for a missing part, so "2" alone means questions 2 and
        // verification code 0.
        d.safetyQuestions = qv.value(0).toInt();
        d.safetyVerifyCode = qv.value(1).toInt();
    } else if (k == QLatin1String("safetyquestion1")) d.safetyQuestion1 = value;
    else if (k == QLatin1String("safetyquestion2")) d.safetyQuestion2 = value;
    else if (k == QLatin1String("safetyanswer1")) d.safetyAnswer1 = value;
    else if (k == QLatin1String("safetyanswer2")) d.safetyAnswer2 = value;
    else if (k == QLatin1String("verifyqrcode")) parseCode(value, &d.verifyQRSize, &d.verifyQRText);
    else if (k == QLatin1String("appqrcode")) parseCode(value, &d.appQRSize, &d.appQRText);
    else if (k == QLatin1String("verifycode")) d.verifyCode = value;
    else if (k == QLatin1String("restoretries")) d.restoreTries = qMax(1, value.toInt());
    else if (k == QLatin1String("accesspoints")) d.accessPoints = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Fills what a file may leave out with stable values derived from the
// address, so a device keeps its identity from one run to the next.
void complete(SimDevice &d)
{
    // Address and port must be final here, since both go into the digest: two devices on one
    // address but different ports get different identities.
    const QByteArray seed = QCryptographicHash::hash((d.address + QLatin1Char(':') + QString::number(d.port)).toUtf8(),
                                                     QCryptographicHash::Md5);
    // The cast keeps a byte above 0x7f from being sign-extended where char is signed, which would
    // print eight digits instead of two.
    auto byte = [&](int i) { return QString::asprintf("%02x", quint8(seed.at(i))); };
    if (d.mac.isEmpty())
        d.mac = QStringLiteral("00:12:%1:%2:%3:%4").arg(byte(0), byte(1), byte(2), byte(3));
    // Sixteen hex digits, that is the first eight of the digest's sixteen bytes.
    if (d.cloudSn.isEmpty())
        d.cloudSn = QString::fromLatin1(seed.toHex().left(16));
    if (d.name.isEmpty())
        d.name = d.address;
    // Gives a parsed device at least one channel.
    if (d.analog == 0 && d.digital == 0)
        d.analog = 1;
    if (d.version.isEmpty())
        d.version = QStringLiteral("V4.03.R11.00000520.10010.1311");
    if (d.hardware.isEmpty())
        d.hardware = d.type == 2 ? QStringLiteral("IPC-SIM-1080") : QStringLiteral("NVR-SIM");
    // Built from the same four digest bytes as a generated MAC; a MAC given in the file does not
    // change it.
    if (d.linkLocal.isEmpty())
        d.linkLocal = QStringLiteral("fe80::212:%1%2:%3%4").arg(byte(0), byte(1), byte(2), byte(3));
}

} // namespace

// Channels are numbered from 0 with the analog ones first, and the generated name counts from 1:
// channel 0 is "CAM01", channel 11 is "CAM12".
QString SimDevice::channelName(int channel) const
{
    if (channel >= 0 && channel < channelNames.size() && !channelNames.at(channel).isEmpty())
        return channelNames.at(channel);
    return QStringLiteral("CAM%1").arg(channel + 1, 2, 10, QLatin1Char('0'));
}

bool SimDevice::channelConnected(int channel) const
{
    if (channel < analog)
        return true;
    // With 4 analog channels and 1 in the offline list, channel 5 is the disconnected one (5 - 4 =
    // 1). The channel is not checked against channelCount().
    return !offlineChannels.contains(channel - analog);
}

QList<SimDevice> Catalogue::parse(const QString &text, LibrarySettings *settings)
{
    QList<SimDevice> out;
    enum class Section { None, Device, Library } section = Section::None;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            if (name == QLatin1String("device")) {
                // Appending before the section is set guarantees that out.last() exists when the
                // section's keys arrive.
                out.append(SimDevice{});
                section = Section::Device;
            } else {
                // An unknown header ends the current section, so the keys below it are skipped
                // rather than applied to the previous device.
                section = name == QLatin1String("library") ? Section::Library : Section::None;
            }
            continue;
        }
        // Only the first "=" divides, so a value such as a password may contain more of them. A
        // line with no "=" or nothing before it is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == Section::Device)
            applyKey(out.last(), key, value);
        else if (section == Section::Library && settings) {
            // Base 0 lets the prefix choose the base: "0x10" is 16 and "10" is 10. A setting the
            // text does not name keeps the caller's value.
            if (key.compare(QLatin1String("vendorCap"), Qt::CaseInsensitive) == 0)
                settings->vendorCap = value.toInt(nullptr, 0);
            else if (key.compare(QLatin1String("platformCap"), Qt::CaseInsensitive) == 0)
                settings->platformCap = value.toInt(nullptr, 0);
        }
    }
    // A device without an address cannot be reached; leave it out.
    out.removeIf([](const SimDevice &d) { return d.address.isEmpty(); });
    // Completing waits until all sections are read because keys may come in any order and the
    // derived values depend on address, port and type.
    for (SimDevice &d : out)
        complete(d);
    return out;
}

int Catalogue::load(const QString &path, LibrarySettings *settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The old list is cleared only after the file has been opened and parsed, so an unreadable
    // path leaves the devices as they were.
    const QList<SimDevice> devices = parse(QString::fromUtf8(file.readAll()), settings);
    m_devices.clear();
    return add(devices);
}

// Works on its own copy of the list, and the caller's keys are overwritten. Fields are not
// completed here; only parse() does that.
int Catalogue::add(QList<SimDevice> devices)
{
    int added = 0;
    for (SimDevice &d : devices) {
        // A second entry for the same address replaces the first.
        remove(d.address, d.port);
        // The counter also runs on across load() and clear(), so an old key cannot come to mean a
        // new device.
        d.key = m_nextKey++;
        m_devices.append(d);
        ++added;
    }
    return added;
}

// Returns whether an entry was removed. Only the main address is compared, not the IPv6 one that
// byAddress() accepts as well.
bool Catalogue::remove(const QString &address, int port)
{
    return m_devices.removeIf([&](const SimDevice &d) {
               return d.port == port && d.address.compare(address, Qt::CaseInsensitive) == 0;
           }) > 0;
}

SimDevice *Catalogue::byKey(int key)
{
    for (SimDevice &d : m_devices)
        if (d.key == key)
            return &d;
    return nullptr;
}

SimDevice *Catalogue::byAddress(const QString &address, int port)
{
    for (SimDevice &d : m_devices)
        if (d.port == port && (d.address.compare(address, Qt::CaseInsensitive) == 0
                               || (!d.ipv6.isEmpty() && d.ipv6.compare(address, Qt::CaseInsensitive) == 0)))
            return &d;
    return nullptr;
}

SimDevice *Catalogue::byIdentifier(const QString &identifier)
{
    // Devices passed straight to add() may have a blank serial or MAC, which an empty identifier
    // would match.
    if (identifier.isEmpty())
        return nullptr;
    for (SimDevice &d : m_devices) {
        if (d.cloudSn.compare(identifier, Qt::CaseInsensitive) == 0 || d.mac.compare(identifier, Qt::CaseInsensitive) == 0
            || (d.cloudSn + QLatin1Char('_') + d.mac).compare(identifier, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

SimDevice *Catalogue::byUuid(const QString &uuid)
{
    // complete() does not fill in a uuid, so without this check an empty one would find the first
    // device that has none.
    if (uuid.isEmpty())
        return nullptr;
    for (SimDevice &d : m_devices)
        if (d.uuid.compare(uuid, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

} // namespace KestrinSim
