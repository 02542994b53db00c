// Every method runs with the library lock held by its caller.
#include "devicelog.h"

#include "devices.h"
#include "library.h"
#include "localtext.h"
#include "results.h"

#include <QDateTime>

namespace KestrinSim {

namespace {

constexpr int64_t kEntryPeriodS = 1800; // a device logs something every half hour
constexpr int kExportEmpty = -100;
constexpr int kExportEnd = -200;
// More entries than a month's worth are never read in one go.
constexpr int kMaxEntries = 5000;

struct Kind {
    int subType;    // the log type of the entry
    int descrType;  // the event within it
    const char *user;
    const char *content;
};

// What devices write into their logs, in a fixed rotation per device.
constexpr Kind kKinds[] = {
    {1, 11, "System", "Running"},
    {6, 0, "admin", "Log In"},
    {2, 0, "admin", "Encode"},
    {5, 0, "System", "Start"},
    {4, 3 + 0 * 15, "System", "1"},
    {4, 3 + 1 * 15, "System", "1"},
    {3, 3, "System", "Disk1"},
    {6, 1, "admin", "Log Out"},
    {2, 0, "admin", "NetCommon"},
    {1, 9, "admin", "Set Time"},
    {7, 0, "admin", "Playback"},
    {5, 1, "System", "Stop"},
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

tagKestrin_LogInfo makeEntry(int device, int channel, int64_t when, const Kind &kind, int number)
{
    tagKestrin_LogInfo e{};
    const QDateTime t = QDateTime::fromSecsSinceEpoch(when);
    e.type = LogTypeOperation;
    e.subType = kind.subType;
    e.time = tagKestrin_Time{t.date().year(), t.date().month(), t.date().day(), 0,
                             t.time().hour(), t.time().minute(), t.time().second(), 0};
    e.lDevID = device;
    e.nChannel = channel;
    LocalText::writeField(e.UserName, sizeof e.UserName, QByteArray(kind.user));
    e.nNo = number;
    LocalText::writeField(e.DescrInfo, sizeof e.DescrInfo, QByteArray(kind.content));
    e.DescrType = kind.descrType;
    return e;
}

} // namespace

DeviceLogService::DeviceLogService(Library &lib) : m_lib(lib) {}

QList<tagKestrin_LogInfo> DeviceLogService::entries(int device, int channel, int type, int64_t begin,
                                                    int64_t end) const
{
    QList<tagKestrin_LogInfo> out;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim || end < begin)
        return out;
    const int64_t cleared = m_clearedAt.value(device, 0);
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    const int64_t from = qMax(begin, cleared);
    const int64_t to = qMin(end, now);
    // The clearing itself is the first entry of the new log.
    if (cleared > 0 && cleared >= begin && cleared <= end && (type == 0 || type == 1))
        out << makeEntry(device, channel, cleared, Kind{1, 5, "admin", "Clear Log"}, 0);
    for (int64_t k = (from + kEntryPeriodS - 1) / kEntryPeriodS; k * kEntryPeriodS <= to && out.size() < kMaxEntries;
         ++k) {
        const int64_t when = k * kEntryPeriodS + (sim->key * 97 + k * 13) % 600;
        if (when < from || when > to)
            continue;
        const Kind &kind = kKinds[(sim->key + k) % kKindCount];
        if (type != 0 && kind.subType != type)
            continue;
        out << makeEntry(device, channel, when, kind, int(k % 100000));
    }
    return out;
}

int DeviceLogService::query(const QByteArray &deviceName, int channel, int type, int64_t begin, int64_t end,
                            int searchType)
{
    const int device = m_lib.devices().idByName(deviceName);
    if (device <= 0)
        return Result::DeviceNotExist;
    if (!m_lib.devices().isOnline(device))
        return Result::Offline;
    if (end < begin || searchType < SearchLogType_Search || searchType > SearchLogType_Next)
        return Result::InvalidParam;
    // The page asked for, from the page last answered; the library moves
    // there only once the device has answered it, so a request refused or
    // never answered leaves the paging where it was.
    const Paging last = m_paging.value(device);
    const bool sameQuery = last.type == type && last.begin == begin && last.end == end;
    Paging paging{type, begin, end, 0};
    if (searchType != SearchLogType_Search && sameQuery)
        paging.page = searchType == SearchLogType_Next ? last.page + 1 : qMax(0, last.page - 1);
    m_lib.faults().recordSent(device, "QueryDeviceLogInfo",
                              QStringLiteral("type=%1;page=%2").arg(type).arg(paging.page).toLatin1());
    // A request lost on its way never reaches the device: a dropped answer
    // moves nothing.
    m_lib.bus().runAnswer(device, [this, device, channel, paging](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        if (!m_lib.initialized())
            return Messages{};
        // Turned down, or the device gone meanwhile: one report with the
        // code and no entry.
        if (!refusal && !m_lib.devices().isOnline(device))
            refusal = Result::Offline;
        if (refusal)
            return Messages{{Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog, device, channel, *refusal}};
        m_paging.insert(device, paging);
        return pageMessages(device, channel, paging);
    });
    return Result::Success;
}

Messages DeviceLogService::pageMessages(int device, int channel, const Paging &paging)
{
    const QList<tagKestrin_LogInfo> all = entries(device, channel, paging.type, paging.begin, paging.end);
    const int first = paging.page * Kestrin_DeviceLogPageSize;
    const int n = qBound(0, int(all.size()) - first, Kestrin_DeviceLogPageSize);
    Messages messages;
    for (int i = 0; i < n; ++i) {
        const tagKestrin_LogInfo &e = all.at(first + i);
        const char *kept = m_lib.bus().keepBuffer(QByteArray(reinterpret_cast<const char *>(&e), sizeof e));
        messages.push_back(
            Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog, device, channel, n, intptr_t(kept)});
    }
    if (n == 0)
        messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog, device, channel, 0});
    const bool previous = paging.page > 0;
    const bool next = first + n < all.size();
    messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog_GetBtnState, device,
                               previous ? 1 : 0, next ? 1 : 0});
    return messages;
}

int DeviceLogService::exportLog(const QByteArray &deviceName, int channel, int type, int64_t begin, int64_t end,
                                fKestrinLogExportCallback callback, void *user)
{
    if (!callback || end < begin)
        return Result::InvalidParam;
    const int device = m_lib.devices().idByName(deviceName);
    if (device <= 0)
        return Result::DeviceNotExist;
    if (!m_lib.devices().isOnline(device))
        return Result::Offline;
    m_lib.bus().runAnswer(device, [this, device, channel, type, begin, end, callback,
                                   user](std::optional<int> refusal) {
        QList<tagKestrin_LogInfo> all;
        {
            auto guard = m_lib.lock();
            if (!m_lib.initialized())
                return Messages{};
            if (!refusal && !m_lib.devices().isOnline(device))
                refusal = Result::Offline;
            if (!refusal)
                all = entries(device, channel, type, begin, end);
        }
        // Turned down: the code in place of the entries, and nothing after.
        if (refusal) {
            tagKestrin_LogInfo none{};
            callback(&none, *refusal, user);
            m_lib.bus().settle(*refusal);
            return Messages{};
        }
        // One entry at a time, then the end, without the library lock: the
        // program writes its file from here.
        for (int i = 0; i < all.size(); ++i)
            callback(&all[i], i, user);
        tagKestrin_LogInfo none{};
        if (all.isEmpty())
            callback(&none, kExportEmpty, user);
        callback(&none, kExportEnd, user);
        m_lib.bus().settle(Result::Success);
        return Messages{};
    });
    return Result::Success;
}

int DeviceLogService::clear(const QByteArray &deviceName)
{
    const int device = m_lib.devices().idByName(deviceName);
    if (device <= 0)
        return Result::DeviceNotExist;
    if (!m_lib.devices().isOnline(device))
        return Result::Offline;
    m_lib.faults().recordSent(device, "ClearDevLog", {});
    m_lib.bus().answerLater(device, [this, device](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        const bool online = m_lib.devices().isOnline(device);
        if (!online || refusal)
            return Messages{
                {Msg_DeviceControl, DeviceControlEvent_ClearLog, device, 0, online ? *refusal : Result::Offline}};
        m_clearedAt.insert(device, QDateTime::currentSecsSinceEpoch());
        m_paging.remove(device);
        return Messages{{Msg_DeviceControl, DeviceControlEvent_ClearLog, device, 0, Result::Success}};
    });
    return Result::Success;
}

} // namespace KestrinSim
