#include "devicestore.h"

#include "jsonstore.h"
#include "localtext.h"
#include "results.h"
#include "secrets.h"

#include <QJsonArray>
#include <algorithm>
#include <cstring>
#include <utility>

namespace KestrinSim {

namespace {

// Device ids travel packed with a channel in one 32-bit value (channel in the
// top 8 bits), so they must stay below 2^24.
constexpr int kMaxDeviceId = (1 << 24) - 1;
// Group ids keep to the same range.
constexpr int kMaxGroupId = kMaxDeviceId;

QByteArray fieldBytes(const char *field, qsizetype size)
{
    return LocalText::readFieldBytes(field, size);
}

// A name as its field keeps it: cut at a character to what fits before the
// terminator.  Duplicates are looked for among names in this form, so two
// long names that the field makes equal are one name.
QByteArray fitted(const QByteArray &name, qsizetype fieldSize)
{
    return name.left(LocalText::safePrefixLength(name, fieldSize - 1));
}

// `unopened`: set to the stored value when it is sealed with another key;
// `sealed`: to the stored value when it is sealed with the key in use and
// holds the password as the record keeps it.
Kestrin_DeviceInfo deviceFromJson(const QJsonObject &o, QJsonValue *unopened, QJsonValue *sealed)
{
    using JsonStore::setField;
    Kestrin_DeviceInfo d;
    d.ID = o.value(QStringLiteral("id")).toInt();
    d.lGroupID = o.value(QStringLiteral("group")).toInt();
    setField(d.name, o.value(QStringLiteral("name")));
    setField(d.IP, o.value(QStringLiteral("address")));
    setField(d.username, o.value(QStringLiteral("user")));
    const QJsonValue secret = o.value(QStringLiteral("password"));
    bool opened = true;
    bool current = false;
    const QByteArray password = Secrets::secretFromJson(secret, &opened, &current);
    LocalText::writeField(d.password, sizeof d.password, password, false);
    if (!opened)
        *unopened = secret;
    else if (current && fieldBytes(d.password, sizeof d.password) == password)
        *sealed = secret;
    setField(d.mac, o.value(QStringLiteral("mac")));
    setField(d.cloudSn, o.value(QStringLiteral("cloudSn")));
    d.cloudType = o.value(QStringLiteral("cloudType")).toInt();
    d.port = o.value(QStringLiteral("port")).toInt(34567);
    d.analogChanNum = o.value(QStringLiteral("analog")).toInt();
    d.digtalChanNum = o.value(QStringLiteral("digital")).toInt();
    d.alarmInputNum = o.value(QStringLiteral("alarmIn")).toInt();
    d.alarmChannelNum = o.value(QStringLiteral("alarmOut")).toInt();
    d.loginType = o.value(QStringLiteral("loginType")).toInt();
    d.devcType = o.value(QStringLiteral("deviceType")).toInt(DeviceType_IPC);
    d.vendorType = o.value(QStringLiteral("vendor")).toInt();
    d.linkMode = o.value(QStringLiteral("linkMode")).toInt();
    d.accountType = o.value(QStringLiteral("accountType")).toInt();
    setField(d.sHardWare, o.value(QStringLiteral("hardware")));
    return d;
}

// An address key that every spelling the case-blind comparison takes as the
// same address shares: ASCII and Latin-1 letters folded to lower case.  It
// may join more than the comparison does; candidates are compared anyway.
QByteArray addressKey(const QByteArray &address, int port)
{
    QByteArray key = address;
    for (char &c : key) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 0x20);
    }
    key += '\0';
    key += QByteArray::number(port);
    return key;
}

Kestrin_DeviceGroupInfo makeGroup(int id, const QByteArray &name)
{
    Kestrin_DeviceGroupInfo g{};
    g.ID = id;
    LocalText::writeField(g.name, sizeof g.name, name);
    return g;
}

} // namespace

bool DeviceStore::open(const QString &file)
{
    read(m_file.open(file));
    // What could be read is written at once: the damaged file is aside now.
    if (m_file.damaged())
        m_file.save(toJson());
    return m_file.damaged();
}

void DeviceStore::openExport(const QJsonObject &root)
{
    m_file.close();
    read(root);
}

void DeviceStore::read(const QJsonObject &root)
{
    m_groups.clear();
    m_groupsIndexed = false;
    m_devices.clear();
    rebuildIndex();
    m_unopened.clear();
    m_sealed.clear();
    m_nextDeviceId = 1;
    m_nextGroupId = 1;
    m_cursor = -1;
    m_setAsideDevices = m_file.skipped(QStringLiteral("devices"));
    // The default group always exists; the program shows its name translated.
    appendGroup(makeGroup(kDefaultGroupId, QByteArrayLiteral("Default Group")));
    for (const QJsonValue &v : m_file.array(root, QStringLiteral("groups"))) {
        const QJsonObject o = v.toObject();
        const int id = o.value(QStringLiteral("id")).toInt();
        if (!v.isObject() || id <= 0 || id > kMaxGroupId || group(id)) {
            m_file.markDamaged(QStringLiteral("unusable group entry"));
            continue;
        }
        appendGroup(makeGroup(id, JsonStore::bytesFromJson(o.value(QStringLiteral("name")))));
        m_nextGroupId = qMax(m_nextGroupId, id + 1);
    }
    for (const QJsonValue &v : m_file.array(root, QStringLiteral("devices"))) {
        QJsonValue unopened;
        QJsonValue sealed;
        Kestrin_DeviceInfo d = deviceFromJson(v.toObject(), &unopened, &sealed);
        if (!v.isObject() || d.ID <= 0 || d.ID > kMaxDeviceId || device(d.ID)) {
            m_file.markDamaged(QStringLiteral("unusable device entry"));
            ++m_setAsideDevices;
            continue;
        }
        // A device whose group went away (its removal was cut short) falls
        // back to the default group instead of disappearing from every list.
        if (!group(d.lGroupID))
            d.lGroupID = kDefaultGroupId;
        if (!unopened.isUndefined() && !unopened.isNull())
            m_unopened.insert(d.ID, unopened);
        // Written back as it was read while it stays the same.
        if (Secrets::isSealed(sealed))
            m_sealed.insert(d.ID, Sealed{fieldBytes(d.password, sizeof d.password), sealed});
        m_inIdOrder = m_inIdOrder && (m_devices.isEmpty() || m_devices.last().ID < d.ID);
        m_devices.append(d);
        indexDevice(d);
        m_nextDeviceId = qMax(m_nextDeviceId, d.ID + 1);
    }
    // Ids never go back, even when the store lost its last records: the
    // highest ids given are also kept beside it.
    m_nextDeviceId = std::max({m_nextDeviceId, root.value(QStringLiteral("nextDeviceId")).toInt(),
                           m_file.idFloor(QStringLiteral("nextDeviceId"))});
    m_nextGroupId = std::max({m_nextGroupId, root.value(QStringLiteral("nextGroupId")).toInt(),
                          m_file.idFloor(QStringLiteral("nextGroupId"))});
}

void DeviceStore::close()
{
    // A batch still open when the user leaves is written now.
    m_batchDepth = 0;
    if (std::exchange(m_batchUnsaved, false))
        save();
    m_file.close();
    m_groups.clear();
    m_groupsIndexed = false;
    m_devices.clear();
    rebuildIndex();
    m_unopened.clear();
    m_sealed.clear();
    m_cursor = -1;
}

bool DeviceStore::save() const
{
    if (!m_file.isOpen())
        return false;
    if (m_batchDepth > 0) {
        m_batchUnsaved = true;
        return true;
    }
    // The writer gets copies of its own, taken here under the library's
    // lock; the passwords were sealed as they were entered.  The caller pays
    // for neither the file's text nor its writing.
    sealPasswords();
    return m_file.savePartsLater([contents = contents()](QIODevice &file) { return contents.write(file); });
}

DeviceStore::Contents DeviceStore::contents() const
{
    // Copies in buffers of their own, not shared with the lists: the library
    // changes its records in place (a device that logs in fills in what it
    // reports about itself), and a buffer the writer still reads must never
    // be the one written.  The hashes too: one shared with the writer would
    // be changed in place here as soon as the writer let go of it, with
    // nothing ordering the two threads' use of it.
    QHash<int, Sealed> sealed = m_sealed;
    sealed.detach();
    QHash<int, QJsonValue> unopened = m_unopened;
    unopened.detach();
    Contents c = Contents::of(m_groups, m_devices);
    c.sealed = std::move(sealed);
    c.unopened = std::move(unopened);
    c.nextDeviceId = m_nextDeviceId;
    c.nextGroupId = m_nextGroupId;
    return c;
}

DeviceStore::Contents DeviceStore::Contents::of(const QList<Kestrin_DeviceGroupInfo> &groups,
                                                const QList<Kestrin_DeviceInfo> &devices)
{
    Contents c;
    c.groups = QList<Kestrin_DeviceGroupInfo>(groups.cbegin(), groups.cend());
    c.devices.reserve(devices.size());
    // Room for every text at its longest; only what is taken is touched.
    constexpr qsizetype kTextRoom = sizeof Kestrin_DeviceInfo::name + sizeof Kestrin_DeviceInfo::IP
                                    + sizeof Kestrin_DeviceInfo::username + sizeof Kestrin_DeviceInfo::mac
                                    + sizeof Kestrin_DeviceInfo::cloudSn + sizeof Kestrin_DeviceInfo::sHardWare;
    c.texts.reserve(kTextRoom * devices.size());
    for (const Kestrin_DeviceInfo &r : devices) {
        Device d;
        d.text = c.texts.size();
        const auto take = [&](Device::Text which, const char *field, std::size_t size) {
            static_assert(kTextRoom < 6 * 256, "each length fits its byte");
            const std::size_t n = strnlen(field, size);
            d.length[which] = quint8(n);
            c.texts.append(field, qsizetype(n));
        };
        take(Device::Name, r.name, sizeof r.name);
        take(Device::Address, r.IP, sizeof r.IP);
        take(Device::User, r.username, sizeof r.username);
        take(Device::Mac, r.mac, sizeof r.mac);
        take(Device::CloudSn, r.cloudSn, sizeof r.cloudSn);
        take(Device::Hardware, r.sHardWare, sizeof r.sHardWare);
        d.hasPassword = r.password[0] != '\0';
        d.id = r.ID;
        d.group = r.lGroupID;
        d.cloudType = r.cloudType;
        d.port = r.port;
        d.analog = r.analogChanNum;
        d.digital = r.digtalChanNum;
        d.alarmIn = r.alarmInputNum;
        d.alarmOut = r.alarmChannelNum;
        d.loginType = r.loginType;
        d.deviceType = r.devcType;
        d.vendor = r.vendorType;
        d.linkMode = r.linkMode;
        d.accountType = r.accountType;
        c.devices.append(d);
    }
    return c;
}

QByteArrayView DeviceStore::Contents::text(const Device &d, Device::Text which) const
{
    qsizetype at = d.text;
    for (int t = 0; t < which; ++t)
        at += d.length[std::size_t(t)];
    return QByteArrayView(texts.constData() + at, d.length[std::size_t(which)]);
}

void DeviceStore::seal(const Kestrin_DeviceInfo &d) const
{
    const char *field = d.password;
    const qsizetype size = qsizetype(strnlen(field, sizeof d.password));
    if (size == 0)
        return; // an empty password keeps what could not be opened
    const auto cached = m_sealed.constFind(d.ID);
    if (cached != m_sealed.constEnd() && cached->password == QByteArrayView(field, size))
        return;
    const QByteArray password(field, size);
    const QJsonValue value = Secrets::seal(password);
    if (value.isNull()) {
        m_sealed.remove(d.ID); // no key: nothing is written in clear
        return;
    }
    m_sealed.insert(d.ID, Sealed{password, value});
}

void DeviceStore::sealPasswords() const
{
    for (const Kestrin_DeviceInfo &d : m_devices)
        seal(d);
}

void DeviceStore::sealPassword(int id)
{
    if (const Kestrin_DeviceInfo *d = device(id))
        seal(*d);
}

void DeviceStore::forgetSealedPasswords()
{
    m_sealed.clear();
}

void DeviceStore::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (std::exchange(m_batchUnsaved, false))
        save();
}

QJsonObject DeviceStore::toJson() const
{
    sealPasswords();
    return contents().toJson();
}

const QJsonValue *DeviceStore::Contents::password(const Device &d) const
{
    if (!d.hasPassword) {
        // Kept as it was while nobody entered a new one.
        const auto kept = unopened.constFind(d.id);
        return kept == unopened.constEnd() ? nullptr : &*kept;
    }
    const auto it = sealed.constFind(d.id);
    return it == sealed.constEnd() ? nullptr : &it->value;
}

QJsonObject DeviceStore::Contents::toJson() const
{
    QJsonArray groupList;
    for (const Kestrin_DeviceGroupInfo &g : groups)
        if (g.ID != kDefaultGroupId)
            groupList.append(
                QJsonObject{{QStringLiteral("id"), g.ID}, {QStringLiteral("name"), JsonStore::field(g.name)}});
    QJsonArray deviceList;
    // write() writes the same members straight to the file's text, in the
    // document's (sorted) order: a member added here goes there too.
    for (const Device &d : devices) {
        const auto field = [&](Device::Text which) {
            const QByteArrayView t = text(d, which);
            return JsonStore::fieldToJson(t.data(), t.size());
        };
        QJsonObject o{{QStringLiteral("id"), d.id},
                      {QStringLiteral("group"), d.group},
                      {QStringLiteral("name"), field(Device::Name)},
                      {QStringLiteral("address"), field(Device::Address)},
                      {QStringLiteral("user"), field(Device::User)},
                      {QStringLiteral("mac"), field(Device::Mac)},
                      {QStringLiteral("cloudSn"), field(Device::CloudSn)},
                      {QStringLiteral("cloudType"), d.cloudType},
                      {QStringLiteral("port"), d.port},
                      {QStringLiteral("analog"), d.analog},
                      {QStringLiteral("digital"), d.digital},
                      {QStringLiteral("alarmIn"), d.alarmIn},
                      {QStringLiteral("alarmOut"), d.alarmOut},
                      {QStringLiteral("loginType"), d.loginType},
                      {QStringLiteral("deviceType"), d.deviceType},
                      {QStringLiteral("vendor"), d.vendor},
                      {QStringLiteral("linkMode"), d.linkMode},
                      {QStringLiteral("accountType"), d.accountType},
                      {QStringLiteral("hardware"), field(Device::Hardware)}};
        if (const QJsonValue *sealedPassword = password(d))
            o.insert(QStringLiteral("password"), *sealedPassword);
        deviceList.append(o);
    }
    return QJsonObject{{QStringLiteral("nextDeviceId"), nextDeviceId},
                       {QStringLiteral("nextGroupId"), nextGroupId},
                       {QStringLiteral("groups"), groupList},
                       {QStringLiteral("devices"), deviceList}};
}

bool DeviceStore::Contents::write(QIODevice &file) const
{
    // The text goes to the file in parts of about this size; a part's room
    // is kept for the next, so a long list costs no more memory than one.
    constexpr qsizetype kPartBytes = 1 << 20;
    // And room for the record that crosses a part's end.
    constexpr qsizetype kRecordBytes = 4096;
    JsonStore::IndentedWriter w(kPartBytes + kRecordBytes);
    const auto drainFull = [&] { return w.pending() < kPartBytes || w.drain(file); };
    using L = QLatin1StringView;
    w.beginObject();
    // Members as the document orders them: by name.
    w.key(L("devices"));
    w.beginArray();
    const auto number = [&w](QLatin1StringView key, qint64 value) {
        w.key(key);
        w.integer(value);
    };
    for (const Device &d : devices) {
        const auto field = [&](QLatin1StringView key, Device::Text which) {
            w.key(key);
            const QByteArrayView t = text(d, which);
            w.field(t.data(), t.size());
        };
        w.element();
        w.beginObject();
        number(L("accountType"), d.accountType);
        field(L("address"), Device::Address);
        number(L("alarmIn"), d.alarmIn);
        number(L("alarmOut"), d.alarmOut);
        number(L("analog"), d.analog);
        field(L("cloudSn"), Device::CloudSn);
        number(L("cloudType"), d.cloudType);
        number(L("deviceType"), d.deviceType);
        number(L("digital"), d.digital);
        number(L("group"), d.group);
        field(L("hardware"), Device::Hardware);
        number(L("id"), d.id);
        number(L("linkMode"), d.linkMode);
        number(L("loginType"), d.loginType);
        field(L("mac"), Device::Mac);
        field(L("name"), Device::Name);
        if (const QJsonValue *sealedPassword = password(d)) {
            w.key(L("password"));
            w.value(*sealedPassword);
        }
        number(L("port"), d.port);
        field(L("user"), Device::User);
        number(L("vendor"), d.vendor);
        w.endObject();
        if (!drainFull())
            return false;
    }
    w.endArray();
    w.key(L("groups"));
    w.beginArray();
    for (const Kestrin_DeviceGroupInfo &g : groups) {
        if (g.ID == kDefaultGroupId)
            continue;
        w.element();
        w.beginObject();
        number(L("id"), g.ID);
        w.key(L("name"));
        w.field(g.name);
        w.endObject();
        if (!drainFull())
            return false;
    }
    w.endArray();
    number(L("nextDeviceId"), nextDeviceId);
    number(L("nextGroupId"), nextGroupId);
    w.endObject();
    return w.finish(file);
}

void DeviceStore::indexGroups()
{
    m_groupAt.clear();
    m_groupNamed.clear();
    m_groupsIndexed = true;
    const QList<Kestrin_DeviceGroupInfo> groups = std::exchange(m_groups, {});
    for (const Kestrin_DeviceGroupInfo &g : groups)
        appendGroup(g);
}

void DeviceStore::appendGroup(const Kestrin_DeviceGroupInfo &g)
{
    m_groups.append(g);
    if (!m_groupsIndexed)
        return;
    // The first of an id or of a name is the one found, as a walk finds it.
    const qsizetype at = m_groups.size() - 1;
    if (!m_groupAt.contains(g.ID))
        m_groupAt.insert(g.ID, at);
    const QByteArray name = fieldBytes(g.name, sizeof g.name);
    if (!m_groupNamed.contains(name))
        m_groupNamed.insert(name, at);
}

Kestrin_DeviceGroupInfo *DeviceStore::group(int id)
{
    if (!m_groupsIndexed)
        indexGroups();
    const auto it = m_groupAt.constFind(id);
    return it == m_groupAt.constEnd() ? nullptr : &m_groups[it.value()];
}

Kestrin_DeviceGroupInfo *DeviceStore::groupByName(const QByteArray &name)
{
    if (!m_groupsIndexed)
        indexGroups();
    const auto it = m_groupNamed.constFind(fitted(name, sizeof Kestrin_DeviceGroupInfo::name));
    return it == m_groupNamed.constEnd() ? nullptr : &m_groups[it.value()];
}

int DeviceStore::addGroup(const QByteArray &name, Save when)
{
    if (name.isEmpty())
        return Result::InvalidParam;
    if (groupByName(name))
        return Result::GroupExists;
    if (m_nextGroupId > kMaxGroupId)
        return Result::InvalidParam;
    const int id = m_nextGroupId++;
    m_file.keepIdFloor(QStringLiteral("nextGroupId"), m_nextGroupId, idWrite(when));
    appendGroup(makeGroup(id, name));
    if (when == Save::Now)
        save();
    return id;
}

int DeviceStore::renameGroup(int id, const QByteArray &name)
{
    if (name.isEmpty())
        return Result::InvalidParam;
    Kestrin_DeviceGroupInfo *g = group(id);
    if (!g)
        return Result::GroupNotExist;
    const Kestrin_DeviceGroupInfo *other = groupByName(name);
    if (other && other->ID != id)
        return Result::GroupExists;
    LocalText::writeField(g->name, sizeof g->name, name);
    m_groupsIndexed = false;
    save();
    return 1;
}

int DeviceStore::removeGroup(int id)
{
    if (id == kDefaultGroupId)
        return Result::InvalidParam;
    if (!group(id))
        return Result::GroupNotExist;
    m_groups.removeIf([id](const Kestrin_DeviceGroupInfo &g) { return g.ID == id; });
    m_groupsIndexed = false;
    save();
    return 1;
}

Kestrin_DeviceInfo *DeviceStore::device(int id)
{
    if (m_inIdOrder) {
        const auto it = std::lower_bound(m_devices.begin(), m_devices.end(), id,
                                         [](const Kestrin_DeviceInfo &d, int wanted) { return d.ID < wanted; });
        return it != m_devices.end() && it->ID == id ? &*it : nullptr;
    }
    for (Kestrin_DeviceInfo &d : m_devices)
        if (d.ID == id)
            return &d;
    return nullptr;
}

template <typename Match>
Kestrin_DeviceInfo *DeviceStore::firstOf(const QMultiHash<QByteArray, int> &index, const QByteArray &key,
                                         Match matches)
{
    Kestrin_DeviceInfo *first = nullptr;
    const auto [begin, end] = index.equal_range(key);
    for (auto it = begin; it != end; ++it) {
        Kestrin_DeviceInfo *d = device(it.value());
        if (d && matches(*d) && (!first || d < first))
            first = d;
    }
    return first;
}

Kestrin_DeviceInfo *DeviceStore::deviceByName(const QByteArray &name, int exceptId)
{
    const QByteArray wanted = fitted(name, sizeof Kestrin_DeviceInfo::name);
    return firstOf(m_byName, wanted, [&](const Kestrin_DeviceInfo &d) {
        return d.ID != exceptId && fieldBytes(d.name, sizeof d.name) == wanted;
    });
}

Kestrin_DeviceInfo *DeviceStore::deviceByAddress(const QByteArray &address, int port, int exceptId)
{
    return firstOf(m_byAddress, addressKey(address, port), [&](const Kestrin_DeviceInfo &d) {
        return d.ID != exceptId && d.port == port
               && fieldBytes(d.IP, sizeof d.IP).compare(address, Qt::CaseInsensitive) == 0;
    });
}

Kestrin_DeviceInfo *DeviceStore::deviceByCloudSn(const QByteArray &serial)
{
    return firstOf(m_byCloudSn, serial, [&](const Kestrin_DeviceInfo &d) {
        return fieldBytes(d.cloudSn, sizeof d.cloudSn) == serial;
    });
}

DeviceStore::Keys DeviceStore::keysOf(const Kestrin_DeviceInfo &d)
{
    return Keys{fieldBytes(d.name, sizeof d.name), addressKey(fieldBytes(d.IP, sizeof d.IP), d.port),
                fieldBytes(d.cloudSn, sizeof d.cloudSn)};
}

void DeviceStore::indexDevice(const Kestrin_DeviceInfo &d)
{
    Keys keys = keysOf(d);
    m_byName.insert(keys.name, d.ID);
    m_byAddress.insert(keys.address, d.ID);
    m_byCloudSn.insert(keys.cloudSn, d.ID);
    m_keys.insert(d.ID, std::move(keys));
}

void DeviceStore::unindexDevice(int id)
{
    const auto it = m_keys.constFind(id);
    if (it == m_keys.constEnd())
        return;
    m_byName.remove(it->name, id);
    m_byAddress.remove(it->address, id);
    m_byCloudSn.remove(it->cloudSn, id);
    m_keys.erase(it);
}

void DeviceStore::reindex(int id)
{
    unindexDevice(id);
    if (const Kestrin_DeviceInfo *d = device(id))
        indexDevice(*d);
}

void DeviceStore::rebuildIndex()
{
    m_keys.clear();
    m_byName.clear();
    m_byAddress.clear();
    m_byCloudSn.clear();
    m_inIdOrder = true;
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        m_inIdOrder = m_inIdOrder && (i == 0 || m_devices.at(i - 1).ID < m_devices.at(i).ID);
        indexDevice(m_devices.at(i));
    }
}

int DeviceStore::addDevice(Kestrin_DeviceInfo record, Save when)
{
    if (m_nextDeviceId > kMaxDeviceId)
        return Result::InvalidParam;
    record.ID = m_nextDeviceId++;
    m_file.keepIdFloor(QStringLiteral("nextDeviceId"), m_nextDeviceId, idWrite(when));
    m_inIdOrder = m_inIdOrder && (m_devices.isEmpty() || m_devices.last().ID < record.ID);
    m_devices.append(record);
    indexDevice(record);
    // Sealed now, a device at a time, not all at once when the list is written.
    seal(record);
    if (when == Save::Now)
        save();
    return record.ID;
}

bool DeviceStore::removeDevice(int id)
{
    const bool removed = m_devices.removeIf([id](const Kestrin_DeviceInfo &d) { return d.ID == id; }) > 0;
    if (removed) {
        // A list with the id twice (from a file) keeps no record of it now.
        unindexDevice(id);
        m_sealed.remove(id);
        save();
    }
    return removed;
}

Kestrin_DeviceInfo *DeviceStore::firstDevice()
{
    m_cursor = 0;
    return m_devices.isEmpty() ? nullptr : &m_devices.first();
}

Kestrin_DeviceInfo *DeviceStore::nextDevice()
{
    if (m_cursor < 0 || m_cursor + 1 >= m_devices.size())
        return nullptr;
    return &m_devices[++m_cursor];
}

} // namespace KestrinSim
