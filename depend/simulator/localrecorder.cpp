// Every method runs with the library lock held by its caller.
#include "localrecorder.h"

#include "devices.h"
#include "jsonstore.h"
#include "library.h"
#include "localtext.h"
#include "preview.h"
#include "results.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace KestrinSim {

namespace {

// What a file holds at most when it closes; a recording left on for hours
// must not fill the disk of a test machine.
constexpr qint64 kMaxRecordingBytes = 8 * 1024 * 1024;

// Tells whether a plan covers the weekday of a date, which must be valid.
bool dayAllowed(const RecordPlanUnit &u, const QDate &date)
{
    if (u._bDaysWeek)
        return true;
    // Monday stands first to match Qt, where dayOfWeek() runs from 1 for Monday to 7 for Sunday: a
    // Wednesday gives 3 and reads days[2], _bWedn.
    const bool days[] = {u._bMon, u._bTue, u._bWedn, u._bThur, u._bFri, u._bSat, u._bSun};
    return days[date.dayOfWeek() - 1];
}

} // namespace

LocalRecorder::LocalRecorder(Library &lib) : m_lib(lib) {}

// Loads the index of finished recordings, replacing what was in memory. The result is true when
// the index was damaged, not when it was opened well.
bool LocalRecorder::open(const QString &indexFile)
{
    m_entries.clear();
    const QJsonObject root = m_indexFile.open(indexFile);
    for (const QJsonValue &v : m_indexFile.array(root, QLatin1String("records"))) {
        if (!v.isObject()) {
            m_indexFile.markDamaged(QStringLiteral("unusable entry"));
            continue;
        }
        const QJsonObject o = v.toObject();
        Entry e;
        e.device = o.value(QLatin1String("device")).toInt();
        e.channel = o.value(QLatin1String("channel")).toInt();
        // An entry without a window number gets -1 and not 0, since 0 would tie it to a real
        // window.
        e.wnd = o.value(QLatin1String("window")).toInt(-1);
        e.stream = o.value(QLatin1String("stream")).toInt();
        // An entry whose numbers are out of range is no record.
        if (!MediaFiles::secondsFromJson(o.value(QLatin1String("begin")), &e.begin)
            || !MediaFiles::secondsFromJson(o.value(QLatin1String("end")), &e.end)
            || (o.contains(QLatin1String("size"))
                && !MediaFiles::byteCountFromJson(o.value(QLatin1String("size")), &e.size)))
            continue;
        e.path = o.value(QLatin1String("path")).toString();
        // A file the operator deleted is no record any more.
        if (QFileInfo::exists(e.path))
            m_entries << e;
    }
    // What could be read is written at once: the damaged file is aside now.
    if (m_indexFile.damaged())
        saveIndex();
    return m_indexFile.damaged();
}

// Writes the whole list each time. Without an open index it does nothing, so recordings can still
// be stopped while no index is open.
void LocalRecorder::saveIndex() const
{
    if (!m_indexFile.isOpen())
        return;
    QJsonArray records;
    // Times and sizes go out as doubles, the number type of JSON, which holds whole numbers
    // exactly up to 2^53.
    for (const Entry &e : m_entries)
        records.append(QJsonObject{{QLatin1String("device"), e.device},
                                   {QLatin1String("channel"), e.channel},
                                   {QLatin1String("window"), e.wnd},
                                   {QLatin1String("stream"), e.stream},
                                   {QLatin1String("begin"), double(e.begin)},
                                   {QLatin1String("end"), double(e.end)},
                                   {QLatin1String("path"), e.path},
                                   {QLatin1String("size"), double(e.size)}});
    m_indexFile.save(QJsonObject{{QLatin1String("records"), records}});
}

void LocalRecorder::shutdown()
{
    // The keys are copied first because stop() takes each window out of m_active, which would
    // upset a loop over the hash itself.
    const QList<int> windows = m_active.keys();
    // This has to come before m_indexFile.close(): stop() adds the finished recording and saves
    // the index, and saveIndex() skips a closed one. The messages it returns are dropped.
    for (int wnd : windows)
        stop(wnd);
    // Alarm recordings only need their files finished, as they are not entered in the index. qMax
    // keeps the end from lying before the begin if the alarm's begin is still ahead of the clock.
    for (const std::shared_ptr<Active> &a : std::as_const(m_alarmActive))
        a->writer.finish(qMax(a->entry.begin, QDateTime::currentSecsSinceEpoch()));
    m_alarmActive.clear();
    m_indexFile.close();
    m_entries.clear();
}

int LocalRecorder::plan(int wnd, RecordPlanUnit *out) const
{
    if (!out || wnd < 0)
        return Result::InvalidParam;
    // Plans are kept by the client, not here, so each query reads the current one.
    const std::optional<RecordPlanUnit> unit = m_lib.client().recordPlan(wnd);
    if (!unit)
        return 0; // no plan: the caller keeps its own record
    *out = *unit;
    return Result::Success;
}

bool LocalRecorder::planWantsRecording(int wnd) const
{
    const std::optional<RecordPlanUnit> unit = m_lib.client().recordPlan(wnd);
    if (!unit || !unit->_bEnabled)
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // Plan times are seconds since local midnight, and both ends belong to the span. With 28800 to
    // 64800, recording is wanted from 08:00:00 through the whole second of 18:00:00.
    const int second = now.time().msecsSinceStartOfDay() / 1000;
    return dayAllowed(*unit, now.date()) && second >= unit->_nBeginTime && second <= unit->_nEndTime;
}

// Stores the plan, then brings the window's recording in line with it at once: starts one, stops
// one or leaves things as they are.
int LocalRecorder::setPlan(const RecordPlanUnit &unit)
{
    const int r = m_lib.client().setRecordPlan(unit);
    // The client's own result goes back unchanged when it does not take the plan, and a running
    // recording is not touched.
    if (r <= 0)
        return r;
    // The plan's channel field is used as the window number here and in the lookups by window.
    const int wnd = unit._nChannel;
    const auto w = m_lib.preview().windowState(wnd);
    // planWantsRecording() reads the plan back from the client, so it must run after
    // setRecordPlan() to judge the new one.
    const bool should = w && w->playing && planWantsRecording(wnd);
    if (should && !m_active.contains(wnd)) {
        Messages messages = start(wnd);
        // No messages means that start() failed. The plan stays stored even so.
        if (messages.empty())
            return Result::InvalidParam;
        m_lib.bus().notify("SetRecordPlan", w->device, std::move(messages));
    } else if (!should && m_active.contains(wnd)) {
        // The window may be unknown by now while its recording still runs; the notification then
        // names device 0, but the messages from stop() carry the right device.
        m_lib.bus().notify("SetRecordPlan", w ? w->device : 0, stop(wnd));
    }
    return Result::Success;
}

bool LocalRecorder::isRecording(int wnd) const
{
    return m_active.contains(wnd);
}

int LocalRecorder::stopAll()
{
    const QList<int> windows = m_active.keys();
    for (int wnd : windows) {
        // The device has to be read before stop() removes the recording from m_active.
        const int device = m_active.value(wnd)->entry.device;
        m_lib.bus().notify("StopAllRecord", device, stop(wnd));
    }
    return Result::Success;
}

Messages LocalRecorder::windowStarted(int wnd)
{
    // The plan is looked at when a window starts playing and when a plan is set. The messages go
    // back to the caller to be sent; none means nothing was started.
    if (m_active.contains(wnd) || !planWantsRecording(wnd))
        return {};
    return start(wnd);
}

void LocalRecorder::windowStopped(int wnd)
{
    if (!m_active.contains(wnd))
        return;
    // The recording's own entry names the device, so this does not depend on what the preview
    // still knows of the window.
    const int device = m_active.value(wnd)->entry.device;
    m_lib.bus().notify("StopPreviewByWnd", device, stop(wnd));
}

// Begins a recording of what the window plays and returns the messages to send, or none on
// failure. windowStarted() and setPlan() look into m_active first, because the insert below would
// replace a recording already running for the window.
Messages LocalRecorder::start(int wnd)
{
    const auto w = m_lib.preview().windowState(wnd);
    if (!w || !w->playing)
        return {};
    Kestrin_DeviceInfo info;
    if (m_lib.devices().info(w->device, &info) <= 0)
        return {};
    const QDateTime now = QDateTime::currentDateTime();
    const QString base = MediaFiles::fileSafe(LocalText::readField(info.name))
                         + QStringLiteral("_%1_").arg(w->channel + 1) + now.toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString path = MediaFiles::uniqueFile(LocalText::fromLocal8(m_lib.client().recordPath()), base,
                                                QStringLiteral(".h264"));
    auto active = std::make_shared<Active>();
    Entry &e = active->entry;
    e.device = w->device;
    e.channel = w->channel;
    e.wnd = wnd;
    e.stream = w->stream;
    e.begin = now.toSecsSinceEpoch();
    e.end = e.begin;
    e.path = path;
    const SimDevice *sim = m_lib.devices().simFor(w->device);
    MediaFiles::RecordingMeta meta{e.device, e.channel, e.begin, e.end, sim ? sim->channelName(e.channel) : QString()};
    // One second of data is written at once, so even a recording stopped straight away has
    // content. stop() counts on this second.
    if (path.isEmpty() || !active->writer.open(path, meta) || !active->writer.append(MediaFiles::kBytesPerSecond)) {
        qWarning("KestrinClient: cannot record into %s", qPrintable(path));
        return {};
    }
    // Entered only after the file was opened and written to, so a failed start leaves no recording
    // behind that stop() would try to finish.
    m_active.insert(wnd, active);
    return {Message{Msg_VideoWindowControl, VideoWindowControlEvent_RecordStart, e.device, e.channel, wnd, 1},
            Message{Msg_DeviceControl, DeviceControlEvent_GetStartRecordLogInfo, e.device, e.channel, wnd}};
}

Messages LocalRecorder::stop(int wnd)
{
    // take() removes the recording and returns it in one step; a null pointer means that the
    // window was not recording.
    const std::shared_ptr<Active> active = m_active.take(wnd);
    if (!active)
        return {};
    Entry e = active->entry;
    // A recording lasts at least one second, to match the second start() wrote.
    e.end = qMax(e.begin + 1, QDateTime::currentSecsSinceEpoch());
    // The data for the elapsed time is added only now, less the second already there. From 1000 to
    // 1010 that is 9 seconds' worth; if stopped within the same second, end becomes 1001 and
    // nothing is added. The cap applies to this added part.
    const qint64 more = qMin(kMaxRecordingBytes, qint64(e.end - e.begin - 1) * MediaFiles::kBytesPerSecond);
    if (more > 0)
        active->writer.append(more);
    e.size = active->writer.size();
    active->writer.finish(e.end);
    // Only now can query() and resolve() find the recording; while it runs it is in m_active
    // alone.
    m_entries << e;
    saveIndex();
    return {Message{Msg_VideoWindowControl, VideoWindowControlEvent_RecordStop, e.device, e.channel, wnd, 1},
            Message{Msg_DeviceControl, DeviceControlEvent_GetStopRecordLogInfo, e.device, e.channel, wnd}};
}

int LocalRecorder::startAlarmRecord(int device, int channel, int alarmType, int64_t begin, int64_t end)
{
    if (alarmType < 0 || alarmType >= AlarmTypeNum || end < begin)
        return Result::InvalidParam;
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    if (channel < 0 || channel >= sim->channelCount())
        return Result::InvalidParam;
    // One recording for each device, channel and alarm type, as in "3:0:2". stopAlarmRecord() must
    // build the key in the same way.
    const QString key = QStringLiteral("%1:%2:%3").arg(device).arg(channel).arg(alarmType);
    if (m_alarmActive.contains(key))
        return Result::Success; // already recording this alarm: it goes on
    Kestrin_DeviceInfo info;
    m_lib.devices().info(device, &info);
    const QString base = MediaFiles::fileSafe(LocalText::readField(info.name))
                         + QStringLiteral("_%1_alarm%2_").arg(channel + 1).arg(alarmType)
                         + QDateTime::fromSecsSinceEpoch(begin).toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString path = MediaFiles::uniqueFile(LocalText::fromLocal8(m_lib.client().alarmRecordPath()), base,
                                                QStringLiteral(".h264"));
    auto active = std::make_shared<Active>();
    // Window -1, since no pane is involved, and the main stream. The end asked for goes into the
    // file's header data here; stopAlarmRecord() finishes the file with the actual time.
    active->entry = Entry{device, channel, -1, StreamType_Main, begin, end, path, 0};
    // What the device buffered before the alarm is there at once.
    const int64_t buffered = qMax<int64_t>(1, QDateTime::currentSecsSinceEpoch() - begin);
    if (path.isEmpty()
        || !active->writer.open(path, MediaFiles::RecordingMeta{device, channel, begin, end, sim->channelName(channel)})
        || !active->writer.append(qMin(kMaxRecordingBytes, buffered * MediaFiles::kBytesPerSecond)))
        return Result::InvalidParam;
    m_alarmActive.insert(key, active);
    return Result::Success;
}

int LocalRecorder::stopAlarmRecord(int device, int channel, int alarmType)
{
    const std::shared_ptr<Active> active =
        m_alarmActive.take(QStringLiteral("%1:%2:%3").arg(device).arg(channel).arg(alarmType));
    if (!active)
        return Result::InvalidParam;
    const int64_t end = QDateTime::currentSecsSinceEpoch();
    // No data is added and no index entry made, unlike in stop(); the file is only finished, with
    // an end not before its begin.
    active->writer.finish(qMax(active->entry.begin, end));
    return Result::Success;
}

// Copies the entries out, earliest first. *count is the room in out on entry and the number
// written on return; when the room is short, the latest records are left out.
int LocalRecorder::fill(const QList<Entry> &entries, tagKestrin_RecordInfo *out, int *count) const
{
    QList<Entry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) { return a.begin < b.begin; });
    const int n = qMin(*count, int(sorted.size()));
    for (int i = 0; i < n; ++i) {
        const Entry &e = sorted.at(i);
        tagKestrin_RecordInfo &r = out[i];
        r = tagKestrin_RecordInfo{};
        r.lDevID = e.device;
        r.nChannelNo = e.channel;
        r.nIndex = i;
        r.nSource = FileSource_Local;
        r.nStream = e.stream;
        // The field is an int, so a larger size is shown as INT32_MAX instead of wrapping round.
        r.nFileSize = int(qMin<qint64>(e.size, INT32_MAX));
        // The whole path when it fits, else the name: resolve() finds it.
        QByteArray name = LocalText::toLocal8(e.path);
        // A name exactly as long as the field counts as too long, which leaves a byte for the
        // terminating zero.
        if (name.size() >= qsizetype(sizeof r.sFileName))
            name = LocalText::toLocal8(QFileInfo(e.path).fileName());
        LocalText::writeField(r.sFileName, sizeof r.sFileName, name);
        r.stBeginTime = e.begin;
        r.stEndTime = e.end;
    }
    *count = n;
    // 0 tells the caller that nothing was written, either because no record matched or because
    // there was no room.
    return n > 0 ? Result::Success : 0;
}

int LocalRecorder::query(int device, int channel, int64_t begin, int64_t end, tagKestrin_RecordInfo *out,
                         int *count) const
{
    if (!out || !count || *count < 0 || end < begin)
        return Result::InvalidParam;
    QList<Entry> found;
    // A record counts when it overlaps the span at all, ends included: one from 100 to 200 is
    // found by a query from 200 to 300, but not by one from 201.
    for (const Entry &e : m_entries)
        if (e.device == device && e.channel == channel && e.end >= begin && e.begin <= end)
            found << e;
    return fill(found, out, count);
}

int LocalRecorder::queryByWindow(int wnd, int64_t begin, int64_t end, tagKestrin_RecordInfo *out, int *count) const
{
    if (!out || !count || *count < 0 || end < begin)
        return Result::InvalidParam;
    QList<Entry> found;
    // The same overlap test as in query(), but by the window that recorded, whatever device and
    // channel it showed at the time.
    for (const Entry &e : m_entries)
        if (e.wnd == wnd && e.end >= begin && e.begin <= end)
            found << e;
    return fill(found, out, count);
}

// Turns a name given out by fill() back into a full path, whether it was the whole path or just
// the file name. The first match in index order wins, and an empty string means no such record.
QString LocalRecorder::resolve(const QString &fileName) const
{
    for (const Entry &e : m_entries)
        if (e.path == fileName || QFileInfo(e.path).fileName() == fileName)
            return e.path;
    return {};
}

} // namespace KestrinSim
