/*
 * Keeps the client's settings in memory and mirrors them in one JSON file. open() starts from the
 * defaults and lays over them what the file holds; after that the getters answer from memory
 * alone, while the setters change memory first and then, for what is kept in the file, call
 * save(). save() seals the plan passwords on the calling thread and leaves building the JSON to
 * the store writer's thread. close() goes back to the defaults, so the getters keep working with
 * no file open.
 */
#include "clientstore.h"

#include "jsonstore.h"
#include "localtext.h"
#include "results.h"
#include "secrets.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstring>

namespace KestrinSim {

namespace {

using JsonStore::recordFromJson;
using JsonStore::recordToJson;

// The device password of a record-plan entry is sealed apart from the rest
// of the record, which is kept as its bytes.
QJsonValue planDeviceToJson(const tagKestrin_RecordPlanDevice &device)
{
    // The password is wiped in a copy, so the bytes under "record" hold zeros in its place and the
    // caller's record is left as it was.
    tagKestrin_RecordPlanDevice bare = device;
    std::memset(bare.szPassWord, 0, sizeof bare.szPassWord);
    QJsonObject o{{QLatin1String("record"), recordToJson(bare)}};
    // A null result leaves the "password" key out, and planDeviceFromJson() then keeps the zeros
    // of the stored record.
    const QJsonValue sealed = Secrets::seal(LocalText::readFieldBytes(device.szPassWord, sizeof device.szPassWord));
    if (!sealed.isNull())
        o.insert(QLatin1String("password"), sealed);
    return o;
}

// Older stores hold the whole record, password included, as its bytes.
bool planDeviceFromJson(const QJsonValue &value, tagKestrin_RecordPlanDevice *out)
{
    // The "record" key alone tells the two layouts apart, so planDeviceToJson() has to go on
    // writing it.
    if (!value.isObject() || !value.toObject().contains(QLatin1String("record")))
        return recordFromJson(value, out);
    const QJsonObject o = value.toObject();
    if (!recordFromJson(o.value(QLatin1String("record")), out))
        return false;
    // The password goes in after the record, because filling the record would overwrite the field
    // again.
    const QJsonValue secret = o.value(QLatin1String("password"));
    if (!secret.isUndefined())
        LocalText::writeField(out->szPassWord, sizeof out->szPassWord, Secrets::secretFromJson(secret), false);
    return true;
}

// Device 3 and channel 0 give "3:0"; save() appends the alarm type, so type 7 ends up under
// "3:0:7".
QString pathKey(int a, int b)
{
    return QStringLiteral("%1:%2").arg(a).arg(b);
}

} // namespace

// Clears each setting held in memory, so nothing of one user's file carries over to the next. It
// leaves m_file alone: open() and close() see to that. A new member needs its line here as well.
void ClientStore::resetToDefaults(const QString &defaultsFolder)
{
    m_defaults = defaultsFolder;
    m_capturePath = LocalText::toLocal8(defaultsFolder + QLatin1String("/capture"));
    m_downloadPath = LocalText::toLocal8(defaultsFolder + QLatin1String("/download"));
    m_alarmRecordPath = LocalText::toLocal8(defaultsFolder + QLatin1String("/alarmrecord"));
    m_recordSettings = RecordSettings{};
    m_plans.clear();
    m_planDevices.clear();
    m_planTimes.clear();
    m_alarm.clear();
    m_windowAlarm.clear();
    m_arm.clear();
}

bool ClientStore::open(const QString &file, const QString &defaultsFolder)
{
    // The defaults come first, so a key the file lacks simply leaves its default standing.
    resetToDefaults(defaultsFolder);
    const QJsonObject root = m_file.open(file);
    // A bad entry marks the file as damaged but does not end the load, so the other entries are
    // still read.
    const auto unusable = [this] { m_file.markDamaged(QStringLiteral("unusable entry")); };
    // A missing key keeps the default path; a value that is neither string nor object, such as a
    // number, counts as damage and keeps it too.
    const auto path = [&](const char *key, QByteArray *out) {
        const QJsonValue v = root.value(QLatin1String(key));
        if (v.isString() || v.isObject())
            *out = JsonStore::bytesFromJson(v);
        else if (!v.isUndefined())
            unusable();
    };
    path("capturePath", &m_capturePath);
    path("downloadPath", &m_downloadPath);
    path("alarmRecordPath", &m_alarmRecordPath);

    const QJsonObject rs = m_file.object(root, QLatin1String("recordSettings"));
    // Without this object the values of RecordSettings{} stand. Once it is there, each missing
    // field takes the fallback given beside it, so an object holding only "cover" reads a
    // leaveSpace of 5000.
    if (!rs.isEmpty()) {
        m_recordSettings._nLeaveSpace = rs.value(QLatin1String("leaveSpace")).toInt(5000);
        m_recordSettings._nPacageTime = rs.value(QLatin1String("packageTime")).toInt(0);
        m_recordSettings._bCover = rs.value(QLatin1String("cover")).toBool(false);
        for (const QJsonValue &d : m_file.array(rs, QLatin1String("disks")))
            m_recordSettings._disks << JsonStore::bytesFromJson(d);
    }
    // The key is the channel inside the record, so of two entries for one channel the later wins.
    for (const QJsonValue &v : m_file.array(root, QLatin1String("recordPlans"))) {
        RecordPlanUnit unit;
        if (recordFromJson(v, &unit))
            m_plans.insert(unit._nChannel, unit);
        else
            unusable();
    }
    // The file may hold what addPlanDevice() would refuse, so the slot is checked again: lID 0 or
    // 37 is damage with 36 slots. A second entry for a filled slot is damage too, and the first
    // one stays.
    for (const QJsonValue &v : m_file.array(root, QLatin1String("planDevices"))) {
        tagKestrin_RecordPlanDevice d{};
        if (!planDeviceFromJson(v, &d) || d.lID < 1 || d.lID > kPlanSlots || m_planDevices.contains(d.lID)) {
            unusable();
            continue;
        }
        m_planDevices.insert(d.lID, d);
    }
    for (const QJsonValue &v : m_file.array(root, QLatin1String("planTimes"))) {
        tagKestrin_RecordPlanTime t{};
        if (recordFromJson(v, &t))
            m_planTimes << t;
        else
            unusable();
    }
    // Device and channel are taken from the record itself, which setAlarmSettings() has stamped
    // with the ids it was called with.
    for (const QJsonValue &v : m_file.array(root, QLatin1String("alarmSettings"))) {
        AlarmSettings s;
        if (recordFromJson(v, &s))
            m_alarm.insert({s._nDevID, s._nChannel}, s);
        else
            unusable();
    }
    // The keys of this object are not parsed: device, channel and type come from each record.
    const QJsonObject arm = m_file.object(root, QLatin1String("arm"));
    for (auto it = arm.begin(); it != arm.end(); ++it) {
        Kestrin_AlarmArmConfig c{};
        if (recordFromJson(it.value(), &c))
            m_arm[{c.nDevID, c.nChannel}].insert(c.nType, c);
        else
            unusable();
    }
    // What could be read is written at once: the damaged file is aside now.
    if (m_file.damaged())
        save(Wait::Yes);
    return m_file.damaged();
}

void ClientStore::close(const QString &defaultsFolder)
{
    // Once the file is closed save() writes nothing, so the defaults set next, and later changes
    // by the setters, stay in memory.
    m_file.close();
    resetToDefaults(defaultsFolder);
}

bool ClientStore::save(Wait wait) const
{
    if (!m_file.isOpen())
        return true;
    // Copies, shared with the store until its next change: the file is made
    // and written on the store writer's thread.
    // The few record-plan passwords are sealed here: the writer's thread
    // never seals (see DeviceStore::Contents).
    QJsonArray devices;
    for (const tagKestrin_RecordPlanDevice &d : m_planDevices)
        devices.append(planDeviceToJson(d));
    // The members are captured by value, not through this, so the setters may change them while
    // the other thread builds the JSON. A new stored setting has to be added to this list, to the
    // object below and to open().
    const bool asked = m_file.saveLater(
        [capture = m_capturePath, download = m_downloadPath, alarmRecord = m_alarmRecordPath,
         recordSettings = m_recordSettings, plans = m_plans, devices, planTimes = m_planTimes,
         alarmSettings = m_alarm, arm = m_arm] {
            QJsonObject root;
            root.insert(QLatin1String("capturePath"), JsonStore::bytesToJson(capture));
            root.insert(QLatin1String("downloadPath"), JsonStore::bytesToJson(download));
            root.insert(QLatin1String("alarmRecordPath"), JsonStore::bytesToJson(alarmRecord));
            QJsonArray disks;
            for (const QByteArray &d : recordSettings._disks)
                disks.append(JsonStore::bytesToJson(d));
            root.insert(QLatin1String("recordSettings"),
                        QJsonObject{{QLatin1String("leaveSpace"), recordSettings._nLeaveSpace},
                                    {QLatin1String("packageTime"), recordSettings._nPacageTime},
                                    {QLatin1String("cover"), recordSettings._bCover},
                                    {QLatin1String("disks"), disks}});
            QJsonArray planList;
            for (const RecordPlanUnit &u : plans)
                planList.append(recordToJson(u));
            root.insert(QLatin1String("recordPlans"), planList);
            root.insert(QLatin1String("planDevices"), devices);
            QJsonArray times;
            for (const tagKestrin_RecordPlanTime &t : planTimes)
                times.append(recordToJson(t));
            root.insert(QLatin1String("planTimes"), times);
            QJsonArray alarm;
            for (const AlarmSettings &a : alarmSettings)
                alarm.append(recordToJson(a));
            root.insert(QLatin1String("alarmSettings"), alarm);
            // The nested map is flattened into one object. The type has to be part of the key,
            // since an object holds one value per key and the types armed on one channel would
            // replace each other.
            QJsonObject armed;
            for (auto it = arm.cbegin(); it != arm.cend(); ++it)
                for (const Kestrin_AlarmArmConfig &c : *it)
                    armed.insert(pathKey(c.nDevID, c.nChannel) + QLatin1Char(':') + QString::number(c.nType),
                                 recordToJson(c));
            root.insert(QLatin1String("arm"), armed);
            return root;
        });
    // With Wait::No the result only says whether saveLater() took the job; with Wait::Yes it also
    // depends on flush(), which is not called when the job was refused.
    return asked && (wait == Wait::No || m_file.flush());
}

QByteArray ClientStore::recordPath() const
{
    // Empty names are skipped: for the disks "" and "D:/rec" the answer is "D:/rec".
    for (const QByteArray &disk : m_recordSettings._disks)
        if (!disk.isEmpty())
            return disk;
    return LocalText::toLocal8(m_defaults + QLatin1String("/record"));
}

// The three folder setters work alike: an empty path is refused before anything changes, then the
// path is set in memory and the call waits for the write. InvalidParam therefore also reports a
// write that did not succeed, with the new path already in memory.
int ClientStore::setCapturePath(const QByteArray &path)
{
    if (path.isEmpty())
        return Result::InvalidParam;
    m_capturePath = path;
    return save(Wait::Yes) ? Result::Success : Result::InvalidParam;
}

int ClientStore::setDownloadPath(const QByteArray &path)
{
    if (path.isEmpty())
        return Result::InvalidParam;
    m_downloadPath = path;
    return save(Wait::Yes) ? Result::Success : Result::InvalidParam;
}

int ClientStore::setAlarmRecordPath(const QByteArray &path)
{
    if (path.isEmpty())
        return Result::InvalidParam;
    m_alarmRecordPath = path;
    return save(Wait::Yes) ? Result::Success : Result::InvalidParam;
}

void ClientStore::recordSettings(RecordSettings *out) const
{
    *out = m_recordSettings;
}

int ClientStore::setRecordSettings(const RecordSettings &in)
{
    // Zero is accepted for both values. A refused record leaves the held settings unchanged.
    if (in._nLeaveSpace < 0 || in._nPacageTime < 0)
        return Result::InvalidParam;
    // The whole record is replaced, disk list included, so recordPath() may answer differently
    // from here on.
    m_recordSettings = in;
    return save(Wait::Yes) ? Result::Success : Result::InvalidParam;
}

std::optional<RecordPlanUnit> ClientStore::recordPlan(int wnd) const
{
    // A window without a plan gives nullopt, which the caller can tell from a stored plan full of
    // zeros.
    const auto it = m_plans.constFind(wnd);
    if (it == m_plans.constEnd())
        return std::nullopt;
    return *it;
}

int ClientStore::setRecordPlan(const RecordPlanUnit &unit)
{
    // An end time of 86399 passes and 86400 is refused; a refused unit leaves the stored plan as
    // it was.
    if (unit._nChannel < 0 || unit._nBeginTime < 0 || unit._nEndTime > 86399)
        return Result::InvalidParam;
    // The unit's channel is the key that recordPlan() looks up as its window, and an earlier plan
    // under it is replaced. The save is only queued, so Success says nothing about the write.
    m_plans.insert(unit._nChannel, unit);
    save();
    return Result::Success;
}

int ClientStore::addPlanDevice(const tagKestrin_RecordPlanDevice &device)
{
    // The slot has to be valid even when the record only empties it.
    if (device.lID < 1 || device.lID > kPlanSlots)
        return Result::InvalidParam;
    // Both ids must be -1 to empty a slot. Device 5 with channel -1 is refused, as is device 0
    // with channel 0, while device 5 with channel 0 is stored.
    const bool empty = device.lDeviceID == -1 && device.nChannel == -1;
    if (!empty && (device.lDeviceID <= 0 || device.nChannel < 0))
        return Result::InvalidParam;
    if (empty)
        m_planDevices.remove(device.lID);
    else
        m_planDevices.insert(device.lID, device);
    save();
    return Result::Success;
}

int ClientStore::planDevices(tagKestrin_RecordPlanDevice *out, int capacity) const
{
    int n = 0;
    // QMap walks its keys in ascending order, which gives the slot order. With slots 2, 5 and 9
    // filled and a capacity of 2, slots 2 and 5 are copied; a capacity of 0 or less copies
    // nothing.
    for (auto it = m_planDevices.cbegin(); it != m_planDevices.cend() && n < capacity; ++it)
        out[n++] = *it;
    return n;
}

int ClientStore::addPlanTime(const tagKestrin_RecordPlanTime &plan)
{
    // A channel has one plan here: a match is overwritten in place and keeps its position, and
    // only a channel without one is appended.
    for (tagKestrin_RecordPlanTime &t : m_planTimes) {
        if (t.lDevID == plan.lDevID && t.nChannel == plan.nChannel) {
            t = plan;
            save();
            return Result::Success;
        }
    }
    m_planTimes << plan;
    save();
    return Result::Success;
}

int ClientStore::removePlanTime(int device, int channel)
{
    bool removed = false;
    // Going from the back, a removal does not shift the entries still to be checked. The loop does
    // not stop at the first match, since open() appends plan times without looking for duplicates.
    for (qsizetype i = m_planTimes.size() - 1; i >= 0; --i)
        if (m_planTimes.at(i).lDevID == device && m_planTimes.at(i).nChannel == channel) {
            m_planTimes.removeAt(i);
            removed = true;
        }
    // The slot naming the channel stays until its owner rewrites it.
    if (!removed)
        return 0;
    save();
    return Result::Success;
}

// The first match counts. Without one the result is 0 and *out is left untouched.
int ClientStore::planTime(int device, int channel, tagKestrin_RecordPlanTime *out) const
{
    for (const tagKestrin_RecordPlanTime &t : m_planTimes)
        if (t.lDevID == device && t.nChannel == channel) {
            *out = t;
            return Result::Success;
        }
    return 0;
}

std::optional<AlarmSettings> ClientStore::alarmSettings(int device, int channel) const
{
    const auto it = m_alarm.constFind({device, channel});
    if (it == m_alarm.constEnd())
        return std::nullopt;
    return *it;
}

int ClientStore::setAlarmSettings(int device, int channel, const AlarmSettings &settings)
{
    // The arguments win over the ids inside the record. open() rebuilds the key from those ids, so
    // without the stamping an entry could come back under another channel.
    AlarmSettings s = settings;
    s._nDevID = device;
    s._nChannel = channel;
    m_alarm.insert({device, channel}, s);
    save();
    return Result::Success;
}

int ClientStore::setWindowAlarmSettings(int wnd, const AlarmSettings &settings)
{
    // There is no save() here: these settings last until the next open() or close() clears them.
    m_windowAlarm.insert(wnd, settings);
    return Result::Success;
}

std::optional<Kestrin_AlarmArmConfig> ClientStore::armConfig(int device, int channel, int type) const
{
    const auto it = m_arm.constFind({device, channel});
    // The end test has to come first, since the iterator may not be followed when the channel has
    // no entry.
    if (it == m_arm.constEnd() || !it->contains(type))
        return std::nullopt;
    return it->value(type);
}

int ClientStore::setArmConfig(int device, int channel, int type, const Kestrin_AlarmArmConfig &config)
{
    // Stamped because save() builds the key, and open() the map position, from the ids inside the
    // record.
    Kestrin_AlarmArmConfig c = config;
    c.nDevID = device;
    c.nChannel = channel;
    c.nType = type;
    // The first type armed on a channel creates the inner map; other types already held there are
    // kept.
    m_arm[{device, channel}].insert(type, c);
    save();
    return Result::Success;
}

} // namespace KestrinSim
