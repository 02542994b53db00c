// Every method runs with the library lock held by its caller; ticks take it
// themselves and call the position callback without it.
#include "playback.h"

#include "devices.h"
#include "library.h"
#include "localrecorder.h"
#include "localtext.h"
#include "preview.h"
#include "results.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace KestrinSim {

namespace {

constexpr int64_t kHourS = 3600;
// Tested as hash % 6 == 0, so which hours are empty is fixed for a given device, channel and hour.
constexpr int kGapEvery = 6;   // about one hour in six holds no recording
constexpr int kTickMs = 200;   // position reports while playing
constexpr int kFrameMs = 40;   // one frame step
constexpr int kNormalSpeed = 1024;
// Each step doubles the one before, from an eighth of normal speed to eight times. changeSpeed
// looks up the session's current speed in this table, so a session must hold one of these values.
constexpr int kSpeeds[] = {128, 256, 512, 1024, 2048, 4096, 8192};
constexpr int kDownloadSteps = 10;
constexpr int kFaceSearchType = 16;
constexpr int kRecordTypeAlarm = 1;
constexpr int kRecordTypeMotion = 2;
// In the generated records type 7 asks for any picture kind, while the pictures themselves carry 8
// to 14.
constexpr int kPictureTypeAll = 7;   // picture searches: types 7..14
constexpr int kPictureTypeLast = 14;
constexpr int kPictureKb = 48;
const QSize kPictureSize(704, 576);
constexpr int kFacePage = 6;          // pictures a face search answers at once
const QSize kFaceSize(176, 144);
// Bus keys for windows, downloads and conversions differ in their upper 32 bits, so window 3 and
// download 3 get separate keys, and neither equals a plain device number.
constexpr int64_t kWindowKeys = int64_t(1) << 32;
constexpr int64_t kDownloadKeys = int64_t(2) << 32;
// The library converts one file after the other: its conversions end in the
// order they were asked, a slow one before any asked after it.
constexpr int64_t kConvertKey = int64_t(5) << 32;

// A fixed hash in place of a random number: the same device, channel and hour give the same value
// on every call, so repeated searches find the same records. The arithmetic is unsigned and may
// wrap.
quint32 mix(int a, int b, int64_t c)
{
    quint32 h = quint32(a) * 73856093u ^ quint32(b) * 19349663u ^ quint32(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

QByteArray recordText(const tagKestrin_RecordInfo &r)
{
    return LocalText::readFieldBytes(r.sFileName, sizeof r.sFileName);
}

bool isPictureType(int type)
{
    return type >= kPictureTypeAll && type <= kPictureTypeLast;
}

// A download keeps the suffix of the record's name (".h264", ".h265x",
// ".jpg"); a name without one is a plain stream.
QString suffixOf(const QByteArray &recordName)
{
    const QString name = LocalText::fromLocal8(recordName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot ahead of the last slash belongs to a folder, and a dot at the very end leaves no
    // suffix. "/disk.1/clip" and "clip." both become ".h264", while "/disk1/clip.jpg" keeps
    // ".jpg".
    if (dot < 0 || dot < name.lastIndexOf(QLatin1Char('/')) || dot + 1 == name.size())
        return QStringLiteral(".h264");
    return name.mid(dot);
}

// Messages carry texts and records as plain addresses. The bytes go to the bus first, and the
// address it returns is the one to send, not that of a local array.
const char *keep(Library &lib, const QByteArray &bytes)
{
    return lib.bus().keepBuffer(bytes);
}

} // namespace

PlaybackService::PlaybackService(Library &lib) : m_lib(lib) {}

// Drops the state without sending any message. Ticks still queued find their session or download
// gone and return without rearming.
void PlaybackService::shutdown()
{
    m_sessions.clear();
    for (Download &d : m_downloads)
        if (d.writer)
            d.writer->abort();
    m_downloads.clear();
    // A value below zero switches the forced download failure off, see downloadStep.
    m_failAt = -1;
    m_records.clear();
}

// ---------------------------------------------------------------------------
// Device records

void PlaybackService::setDeviceRecords(int device, int channel, const QList<tagKestrin_RecordInfo> &records, bool use)
{
    // An empty list with `use` set means a channel with no recordings; clearing `use` brings the
    // generated records back.
    if (use)
        m_records.insert({device, channel}, records);
    else
        m_records.remove({device, channel});
}

// Lists the recordings of a channel that touch the span, both ends included. Records set by
// setDeviceRecords replace the generated ones entirely, without a look at disks or channel count.
// Otherwise one record per hour is derived from the hash, so nothing needs storing.
QList<tagKestrin_RecordInfo> PlaybackService::deviceRecords(int device, int channel, int64_t begin, int64_t end,
                                                           int type) const
{
    QList<tagKestrin_RecordInfo> out;
    // A type outside these kinds does not narrow the search: everything in the span comes back.
    const bool filter =
        type == kRecordTypeAlarm || type == kRecordTypeMotion || isPictureType(type) || type == kFaceSearchType;
    const auto given = m_records.constFind({device, channel});
    if (given != m_records.constEnd()) {
        for (const tagKestrin_RecordInfo &r : *given)
            if (r.stEndTime >= begin && r.stBeginTime <= end && (!filter || r.nType == type))
                out << r;
        return out;
    }
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim || sim->disks == 0 || channel < 0 || channel >= sim->channelCount() || end < begin)
        return out;
    Kestrin_DeviceInfo info;
    m_lib.devices().info(device, &info);
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    // Starts at the full hour that holds `begin`, since a record of that hour may still reach into
    // the span, and stops at the current time so that nothing is recorded in the future.
    for (int64_t h = begin / kHourS; h * kHourS <= qMin(end, now); ++h) {
        // Hashed by the catalogue key, not the device number, so the same simulated device has the
        // same records under another number.
        const quint32 hash = mix(sim->key, channel, h);
        if (hash % kGapEvery == 0)
            continue;
        if (isPictureType(type) || type == kFaceSearchType) {
            // One snapshot an hour, of a kind the hour decides.
            tagKestrin_RecordInfo r{};
            r.lDevID = device;
            r.nChannelNo = channel;
            r.nIndex = int(out.size());
            r.nSource = FileSource_Device;
            // The remainder by 7 picks one of the kinds 8 to 14: a hash of 10 leaves 3 and gives
            // kind 11.
            r.nType = type == kFaceSearchType ? kFaceSearchType
                                              : kPictureTypeAll + 1 + int(hash % (kPictureTypeLast - kPictureTypeAll));
            // The hash also picks the second within the hour, so the picture may lie outside the
            // span although its hour touches it. The test below drops those.
            r.stBeginTime = h * kHourS + int64_t(hash % kHourS);
            r.stEndTime = r.stBeginTime;
            if (r.stBeginTime < begin || r.stBeginTime > qMin(end, now) || (type != kPictureTypeAll && r.nType != type))
                continue;
            r.nFileSize = kPictureKb;
            const QDateTime at = QDateTime::fromSecsSinceEpoch(r.stBeginTime);
            LocalText::writeField(r.sFileName, sizeof r.sFileName,
                                  QStringLiteral("/disk1/%1/%2/%3[P].jpg")
                                      .arg(at.toString(QStringLiteral("yyyy-MM-dd")))
                                      .arg(channel, 3, 10, QLatin1Char('0'))
                                      .arg(at.toString(QStringLiteral("hh.mm.ss"))));
            out << r;
            continue;
        }
        tagKestrin_RecordInfo r{};
        r.lDevID = device;
        r.nChannelNo = channel;
        r.nIndex = int(out.size());
        r.nSource = FileSource_Device;
        // Alarm is tested first and wins when both match. A hash of 8 leaves 1 by 7 and is an
        // alarm, 7 leaves 2 by 5 and is motion, and 22 meets both and is an alarm.
        r.nType = hash % 7 == 1 ? kRecordTypeAlarm : hash % 5 == 2 ? kRecordTypeMotion : 0;
        r.stBeginTime = h * kHourS;
        // The last second belongs to the record: an hour runs from 0 to 3599, and the current hour
        // ends now. That is why the size below adds one to the difference.
        r.stEndTime = qMin(h * kHourS + kHourS - 1, now);
        if (r.stEndTime < begin || r.stBeginTime > end || (filter && r.nType != type))
            continue;
        r.nFileSize = int((r.stEndTime - r.stBeginTime + 1) * MediaFiles::kBytesPerSecond);
        const QDateTime b = QDateTime::fromSecsSinceEpoch(r.stBeginTime);
        const QDateTime e = QDateTime::fromSecsSinceEpoch(r.stEndTime);
        // Folder by day, then the channel padded to three digits, then begin and end in local time
        // and a letter for the type: channel 2 gives "/002/". The ".h264" ending is what a later
        // download of this record keeps.
        const QString name = QStringLiteral("/disk1/%1/%2/%3-%4[%5].h264")
                                 .arg(b.toString(QStringLiteral("yyyy-MM-dd")))
                                 .arg(channel, 3, 10, QLatin1Char('0'))
                                 .arg(b.toString(QStringLiteral("hh.mm.ss")), e.toString(QStringLiteral("hh.mm.ss")))
                                 .arg(r.nType == kRecordTypeAlarm ? QLatin1Char('A')
                                                                   : r.nType == kRecordTypeMotion ? QLatin1Char('M')
                                                                                                  : QLatin1Char('R'));
        LocalText::writeField(r.sFileName, sizeof r.sFileName, name);
        out << r;
    }
    Q_UNUSED(info)
    return out;
}

// Checks the device at once and sends the records later as messages. A missing or offline device
// gets both an error result and an end message.
int PlaybackService::queryDevice(int device, int channel, int64_t begin, int64_t end, int type, int searchNum,
                                 int stream)
{
    // The batch mark stands in the place of a device number and asks for no search, so no message
    // follows it.
    if (device == Kestrin_RecordSearchBatchMark)
        return Result::Success;
    const auto finish = [&](int code) {
        // The page waits for each channel's end, even of a refused query.
        m_lib.bus().answer(device, {Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel,
                                            m_lib.bus().refusal().value_or(code)}});
    };
    if (!m_lib.devices().exists(device)) {
        finish(Kestrin_RecordSearchNone);
        return Result::DeviceNotExist;
    }
    if (!m_lib.devices().isOnline(device)) {
        finish(Kestrin_RecordSearchNone);
        return Result::Offline;
    }
    m_lib.faults().recordSent(device, "QueryDeviceRecord",
                              QStringLiteral("channel=%1;type=%2;stream=%3;number=%4")
                                  .arg(channel)
                                  .arg(type)
                                  .arg(stream)
                                  .arg(searchNum)
                                  .toLatin1());
    // Face searches take a route of their own because their pictures must exist as files before
    // the records are sent.
    if (type == kFaceSearchType) {
        m_lib.bus().answerLater(device, [this, device, channel, begin, end](std::optional<int> refusal) {
            auto guard = m_lib.lock();
            return refusal ? refusedSearch(device, channel, *refusal) : facePage(device, channel, begin, end);
        });
        return Result::Success;
    }
    // The search number only tags the queries of one batch; every record of
    // the span is answered.
    m_lib.bus().answerLater(device, [this, device, channel, begin, end, type](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        if (refusal)
            return refusedSearch(device, channel, *refusal);
        const QList<tagKestrin_RecordInfo> found = deviceRecords(device, channel, begin, end, type);
        Messages messages;
        for (const tagKestrin_RecordInfo &r : found) {
            // `found` dies with this lambda, so each record is copied into bytes that the bus
            // keeps.
            const char *kept = keep(m_lib, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
            messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel, 1,
                                       intptr_t(kept)});
        }
        // An empty result is one message with the none mark. Otherwise the end mark follows the
        // records and repeats d1 of the first message, which is why front() is reached only with
        // at least one record.
        if (found.isEmpty())
            messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel,
                                       Kestrin_RecordSearchNone});
        else
            messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel,
                                       Kestrin_RecordSearchEnd, messages.front().d1});
        return messages;
    });
    return Result::Success;
}

// A search the device turned down ends at once with the code in place of
// the end mark, no record found.
Messages PlaybackService::refusedSearch(int device, int channel, int code)
{
    return {Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel, code}};
}

// A face search answers one page: the first pictures of the span, each
// fetched into the snapshot folder as a real file named in the record, then
// the page's end (-1).
Messages PlaybackService::facePage(int device, int channel, int64_t begin, int64_t end)
{
    QList<tagKestrin_RecordInfo> found = deviceRecords(device, channel, begin, end, kFaceSearchType);
    // Records set from outside may come in any order, so they are sorted before the cut; the page
    // then holds the six earliest.
    std::sort(found.begin(), found.end(), [](const tagKestrin_RecordInfo &a, const tagKestrin_RecordInfo &b) {
        return a.stBeginTime < b.stBeginTime;
    });
    if (found.size() > kFacePage)
        found.resize(kFacePage);
    const SimDevice *sim = m_lib.devices().simFor(device);
    const QString label = sim ? sim->channelName(channel) : QString();
    const QString folder = LocalText::fromLocal8(m_lib.client().capturePath());
    Messages messages;
    for (tagKestrin_RecordInfo &r : found) {
        const QString base = QStringLiteral("face_%1_%2_").arg(device).arg(channel + 1)
                             + QDateTime::fromSecsSinceEpoch(r.stBeginTime).toString(QStringLiteral("yyyyMMddhhmmss"));
        const QString path = MediaFiles::uniqueFile(folder, base, QStringLiteral(".jpg"));
        // The tests run in this order on purpose: a free path, the picture written there, then the
        // path stored in the record. Comparing the stored length with the full one drops a record
        // whose path was cut to fit the field, as it would name a file that does not exist.
        if (path.isEmpty()
            || !MediaFiles::writePicture(path,
                                         MediaFiles::renderPicture(label, device * 131 + channel, kFaceSize, false,
                                                                   r.stBeginTime * 1000),
                                         1)
            || LocalText::writeField(r.sFileName, sizeof r.sFileName, path) != LocalText::toLocal8(path).size())
            continue; // a picture that cannot be fetched is not reported
        const char *kept = keep(m_lib, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
        messages.push_back(
            Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel, 1, intptr_t(kept)});
    }
    // The page closes with the none mark even after pictures were sent, unlike an ordinary search,
    // which closes with the end mark.
    messages.push_back(
        Message{Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, device, channel, Kestrin_RecordSearchNone});
    return messages;
}

// ---------------------------------------------------------------------------
// Playback

int PlaybackService::playFiles(int wnd, const tagKestrin_RecordInfo *records, int count, int64_t seek,
                               fKestrinPlayEndCallBack callback, void *user)
{
    if (!records || count <= 0)
        return Result::InvalidParam;
    Session s;
    s.device = records[0].lDevID;
    s.channel = records[0].nChannelNo;
    s.source = records[0].nSource == FileSource_Local ? FileSource_Local : FileSource_Device;
    for (int i = 0; i < count; ++i) {
        const tagKestrin_RecordInfo &r = records[i];
        int64_t begin = r.stBeginTime;
        int64_t end = r.stEndTime;
        if (s.source == FileSource_Local) {
            // A local file plays what it holds.
            const QString name = LocalText::fromLocal8(recordText(r));
            // The recorder is asked first; a name it does not know is taken as a path only when it
            // is absolute. The times then come from the file's own header data, not from the
            // caller's record.
            QString path = m_lib.recorder().resolve(name);
            if (path.isEmpty() && QFileInfo(name).isAbsolute())
                path = name;
            MediaFiles::RecordingMeta meta;
            if (path.isEmpty() || !MediaFiles::readMeta(path, &meta))
                return Result::InvalidParam;
            begin = meta.begin;
            end = meta.end;
        }
        if (end < begin)
            return Result::InvalidParam;
        s.spans << Span{begin, end};
    }
    s.callback = callback;
    s.user = user;
    s.wnd = wnd;
    return startSession(std::move(s), seek);
}

// Like playFiles, but the spans come straight from the caller and the source is always the device.
int PlaybackService::playRanges(int wnd, const tagKestrin_TimeRecordInfo *ranges, int count, int64_t seek,
                                fKestrinPlayEndCallBack callback, void *user)
{
    if (!ranges || count <= 0)
        return Result::InvalidParam;
    Session s;
    s.device = ranges[0].lDevID;
    s.channel = ranges[0].nChannelNo;
    s.source = FileSource_Device;
    for (int i = 0; i < count; ++i) {
        if (ranges[i].stEndTime < ranges[i].stBeginTime)
            return Result::InvalidParam;
        s.spans << Span{ranges[i].stBeginTime, ranges[i].stEndTime};
    }
    s.callback = callback;
    s.user = user;
    s.wnd = wnd;
    return startSession(std::move(s), seek);
}

// The common start of both ways to play: checks, ends what the window played before, then shows
// the picture, queues the answer and starts the ticks. Success means that the request was taken; a
// refusal reaches the caller as a message.
int PlaybackService::startSession(Session s, int64_t seek)
{
    const auto w = m_lib.preview().windowState(s.wnd);
    if (!w || w->playing)
        return Result::InvalidParam; // not a registered pane, or it shows live video
    // Local files play without their device, so it may be offline or gone.
    if (s.source == FileSource_Device) {
        if (!m_lib.devices().exists(s.device))
            return Result::DeviceNotExist;
        if (!m_lib.devices().isOnline(s.device))
            return Result::Offline;
    }
    // Callers may pass spans in any order; they are sorted before beginMs and endMs are first
    // asked.
    std::sort(s.spans.begin(), s.spans.end(), [](const Span &a, const Span &b) { return a.begin < b.begin; });
    // The window's earlier playback is closed before the refusal is looked at, so a refused start
    // ends it as well.
    if (m_sessions.contains(s.wnd))
        m_lib.bus().notify("StopPlayback", kWindowKeys + s.wnd, closeMessages(m_sessions.value(s.wnd)));
    m_sessions.remove(s.wnd);
    if (const std::optional<int> refusal = m_lib.bus().refusal()) {
        // Turned down: the pane hears at once that it plays nothing.
        m_lib.preview().hidePicture(s.wnd);
        m_lib.bus().answer(kWindowKeys + s.wnd, closeMessages(s, *refusal));
        return Result::Success;
    }
    // A fresh number for each session. A tick left over from an earlier playback in the same
    // window carries the old number and does nothing.
    s.id = m_nextSession++;
    // `seek` is in seconds since 1970 and is held within the playback; zero or less starts at the
    // beginning.
    s.positionMs = seek > 0 ? qBound(s.beginMs(), seek * 1000, s.endMs()) : s.beginMs();
    // The pane and the session share this clock: the session stores its position and the picture
    // follows it. It is atomic because the painting happens on the GUI thread.
    s.clock = std::make_shared<std::atomic<qint64>>(s.positionMs);
    m_lib.faults().recordSent(s.device, "Playback",
                              QStringLiteral("channel=%1;window=%2;source=%3").arg(s.channel).arg(s.wnd).arg(s.source).toLatin1());

    PaneRenderer::Pane pane;
    pane.wnd = s.wnd;
    pane.handle = w->handle;
    pane.seed = s.device * 131 + s.channel;
    pane.clockMs = s.clock;
    pane.label = channelLabel(s.device, s.channel);
    m_lib.preview().showPicture(pane);

    // Copied out because the session is moved into the table below, after which `s` must not be
    // read.
    const int wnd = s.wnd;
    const quint64 id = s.id;
    m_lib.bus().answer(kWindowKeys + wnd,
                       {Message{Msg_VideoWindowControl, VideoWindowControlEvent_OpenPlayBackVideo, s.device, s.channel,
                                wnd},
                        Message{Msg_VideoWindowControl, VideoWindowControlEvent_ChangeBtnState, s.device, s.channel, 0,
                                Result::Success, wnd, s.source}});
    m_sessions.insert(wnd, std::move(s));
    // Comes after the insert, since scheduleTick looks the session up and returns if there is
    // none.
    scheduleTick(wnd, id);
    return Result::Success;
}

// Keeps at most one tick waiting per session. Without the `ticking` test, a pause and resume
// within 200 ms would leave two chains of ticks running and double the speed.
void PlaybackService::scheduleTick(int wnd, quint64 id)
{
    auto it = m_sessions.find(wnd);
    if (it == m_sessions.end() || it->ticking)
        return;
    it->ticking = true;
    m_lib.bus().tick(kWindowKeys + wnd, kTickMs, [this, wnd, id] { tick(wnd, id); });
}

// Moves a playing session on by one step and reports its place. The locals carry the values out of
// the locked block, so the callback can run after the lock is released.
void PlaybackService::tick(int wnd, quint64 id)
{
    fKestrinPlayEndCallBack callback = nullptr;
    void *user = nullptr;
    long position = 0;
    long time = 0;
    {
        auto guard = m_lib.lock();
        auto it = m_sessions.find(wnd);
        if (!m_lib.initialized() || it == m_sessions.end() || it->id != id)
            return;
        Session &s = *it;
        // Cleared before the state is tested: a paused session ends its chain here, and a resume
        // could not start a new one if the flag stayed set.
        s.ticking = false;
        if (s.state != PlayState_Playing)
            return; // a resume starts the ticks again
        // 200 ms of real time become 200 ms of recording at speed 1024, 1600 ms at 8192 and 25 ms
        // at 128, each multiplied by the playback factor.
        s.positionMs += int64_t(kTickMs) * s.speed / kNormalSpeed * m_lib.pace().playbackFactor;
        // Between two spans the play jumps the gap.
        for (const Span &span : std::as_const(s.spans))
            if (s.positionMs < span.begin * 1000) {
                s.positionMs = qMax(s.positionMs, span.begin * 1000);
                break;
            }
        callback = s.callback;
        user = s.user;
        if (s.positionMs >= s.endMs()) {
            // The end: the picture stays on its last frame until stopped.
            s.positionMs = s.endMs();
            s.state = PlayState_Stopped;
            // Reported in place of a share to tell that the end was reached. No further tick is
            // queued, but the session stays so that a seek can start it again.
            position = -1;
        } else {
            // At least 1, so that a playback of no length cannot divide by zero.
            const int64_t span = qMax<int64_t>(1, s.endMs() - s.beginMs());
            // Thousandths of the stretch from first begin to last end: 900 s into 3600 s gives
            // 250. The end itself is handled above, so this stays below 1000.
            position = long((s.positionMs - s.beginMs()) * 1000 / span);
            s.ticking = true;
            m_lib.bus().tick(kWindowKeys + wnd, kTickMs, [this, wnd, id] { tick(wnd, id); });
        }
        // Stored once the position is final, so the picture does not show a value past the end.
        s.clock->store(s.positionMs);
        time = long(s.positionMs / 1000);
    }
    if (callback)
        callback(wnd, position, time, 0, user);
}

// The button state goes out before the close message. `result` tells why the playback ended: a
// refusal code, or Offline for a lost connection.
Messages PlaybackService::closeMessages(const Session &s, int result) const
{
    return {Message{Msg_VideoWindowControl, VideoWindowControlEvent_ChangeBtnState, s.device, s.channel, 1, result,
                    s.wnd, s.source},
            Message{Msg_VideoWindowControl, VideoWindowControlEvent_ClosePlayBackVideo, s.device, s.channel, s.wnd}};
}

int PlaybackService::stop(int wnd)
{
    const auto it = m_sessions.constFind(wnd);
    if (it == m_sessions.constEnd())
        return Result::InvalidParam;
    // Built from the session, so it has to come before the erase. A tick still waiting finds no
    // session and returns.
    m_lib.bus().notify("StopPlayback", kWindowKeys + wnd, closeMessages(*it));
    m_lib.preview().hidePicture(wnd);
    m_sessions.erase(it);
    return Result::Success;
}

void PlaybackService::deviceLost(int device)
{
    // The windows are collected first, because removing entries while walking the table would
    // invalidate the iterator. Playbacks of local files go on.
    QList<int> windows;
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        if (it->source == FileSource_Device && it->device == device)
            windows << it.key();
    // A playback from the device ends with its connection, as a stop with
    // the reason.
    for (int wnd : windows) {
        m_lib.bus().notify("Disconnect", kWindowKeys + wnd, closeMessages(m_sessions.value(wnd), Result::Offline));
        m_lib.preview().hidePicture(wnd);
        m_sessions.remove(wnd);
    }
}

int PlaybackService::stopAll()
{
    // keys() returns a list of its own, so stop can erase entries during the loop.
    const QList<int> windows = m_sessions.keys();
    for (int wnd : windows)
        stop(wnd);
    return Result::Success;
}

// One call for both directions: it pauses a playing session and resumes any other that has not
// ended, including one left on a single frame by step. An ended playback is refused and needs a
// seek.
int PlaybackService::pause(int wnd)
{
    auto it = m_sessions.find(wnd);
    if (it == m_sessions.end() || it->state == PlayState_Stopped)
        return Result::InvalidParam;
    Session &s = *it;
    const bool pausing = s.state == PlayState_Playing;
    s.state = pausing ? PlayState_Paused : PlayState_Playing;
    m_lib.bus().notify("PasuePlayback", kWindowKeys + wnd,
                       {Message{Msg_VideoWindowControl, VideoWindowControlEvent_PlaybackPaused, s.device, s.channel,
                                pausing ? 1 : 0, 0, wnd, s.source}});
    // If the tick from before the pause is still waiting, scheduleTick leaves it in place and that
    // one carries on.
    if (!pausing)
        scheduleTick(wnd, s.id);
    return Result::Success;
}

int PlaybackService::changeSpeed(int wnd, bool faster)
{
    auto it = m_sessions.find(wnd);
    if (it == m_sessions.end())
        return Result::InvalidParam;
    // At either end of the table the speed stays as it is, yet the message still goes out with the
    // current value. The new speed counts from the next tick.
    const int *at = std::find(std::begin(kSpeeds), std::end(kSpeeds), it->speed);
    if (faster && at + 1 < std::end(kSpeeds))
        ++at;
    else if (!faster && at != std::begin(kSpeeds))
        --at;
    it->speed = *at;
    m_lib.bus().notify(faster ? "FastPlayback" : "SlowPlayback", kWindowKeys + wnd,
                       {Message{Msg_VideoWindowControl, VideoWindowControlEvent_SetChanegdPlayBackSpeed, it->device,
                                it->channel, it->speed, 0, wnd}});
    return Result::Success;
}

int PlaybackService::seek(int wnd, unsigned long position)
{
    auto it = m_sessions.find(wnd);
    if (it == m_sessions.end())
        return Result::InvalidParam;
    Session &s = *it;
    // Up to 1000 a share of the whole span in thousandths, beyond it a time.
    if (position <= 1000)
        s.positionMs = s.beginMs() + (s.endMs() - s.beginMs()) * int64_t(position) / 1000;
    else
        s.positionMs = qBound(s.beginMs(), int64_t(position) * 1000, s.endMs());
    s.clock->store(s.positionMs);
    // An ended playback starts again from the new place. A paused one stays paused, and the clock
    // alone moves its picture.
    if (s.state == PlayState_Stopped) {
        s.state = PlayState_Playing;
        scheduleTick(wnd, s.id);
    }
    return Result::Success;
}

// Moves by 40 ms and holds there. A tick still waiting sees the changed state and ends its chain;
// pause then resumes normal play.
int PlaybackService::step(int wnd, bool forward)
{
    auto it = m_sessions.find(wnd);
    if (it == m_sessions.end())
        return Result::InvalidParam;
    Session &s = *it;
    s.state = PlayState_SingleFrame;
    s.positionMs = qBound(s.beginMs(), s.positionMs + (forward ? kFrameMs : -kFrameMs), s.endMs());
    s.clock->store(s.positionMs);
    return Result::Success;
}

QString PlaybackService::channelLabel(int device, int channel) const
{
    if (const SimDevice *sim = m_lib.devices().simFor(device))
        return sim->channelName(channel);
    // A device without a simulated entry gets a number counted from one: channel 0 reads "CH01".
    return QStringLiteral("CH%1").arg(channel + 1, 2, 10, QLatin1Char('0'));
}

std::optional<PlaybackService::Shown> PlaybackService::shown(int wnd) const
{
    const auto it = m_sessions.constFind(wnd);
    if (it == m_sessions.constEnd())
        return std::nullopt;
    // Reads the same clock the pane paints from, so the time given matches the picture.
    return Shown{it->device, it->channel, it->clock ? it->clock->load() : it->positionMs,
                 channelLabel(it->device, it->channel)};
}

// `playType` may be null, and it is left untouched when the window plays nothing.
int PlaybackService::status(int wnd, int *playType) const
{
    const auto it = m_sessions.constFind(wnd);
    if (it == m_sessions.constEnd())
        return PlayState_None;
    if (playType)
        *playType = it->source == FileSource_Local ? PlayType_FilePlayback : PlayType_DevicePlayback;
    return it->state;
}

int PlaybackService::speed(int wnd) const
{
    const auto it = m_sessions.constFind(wnd);
    // Zero stands for a window without playback; it is not in the speed table.
    return it == m_sessions.constEnd() ? 0 : it->speed;
}

// ---------------------------------------------------------------------------
// Downloads

int PlaybackService::downloadFile(const tagKestrin_RecordInfo &record)
{
    Download d;
    d.device = record.lDevID;
    d.channel = record.nChannelNo;
    d.recordName = recordText(record);
    d.begin = record.stBeginTime;
    d.end = record.stEndTime;
    // Decides how the file comes about: a picture is written in one go at the last step, a
    // recording grows step by step.
    d.picture = isPictureType(record.nType);
    return startDownload(std::move(d));
}

int PlaybackService::downloadRange(const tagKestrin_TimeRecordInfo &range)
{
    Download d;
    d.device = range.lDevID;
    d.channel = range.nChannelNo;
    // Changes which messages report the download and how its file is named in them, see
    // downloadProgress.
    d.byTime = true;
    d.recordName = LocalText::readFieldBytes(range.szFileName, sizeof range.szFileName);
    d.begin = range.stBeginTime;
    d.end = range.stEndTime;
    return startDownload(std::move(d));
}

Message PlaybackService::downloadProgress(const Download &d) const
{
    const intptr_t record = intptr_t(keep(m_lib, d.recordName));
    // Downloads by time name the local file without its folder, the others with the full path.
    // Both carry the device's record name and the progress in thousandths.
    if (d.byTime) {
        const intptr_t local = intptr_t(keep(m_lib, LocalText::toLocal8(QFileInfo(d.target).fileName())));
        return Message{Msg_VideoWindowControl, VideoWindowControlEvent_DownloadByTimePos, d.device, d.channel, d.id,
                       record, local, d.permille};
    }
    const intptr_t local = intptr_t(keep(m_lib, LocalText::toLocal8(d.target)));
    return Message{Msg_VideoWindowControl, VideoWindowControlEvent_GetDownloadFilePos, d.device, d.channel, d.id,
                   record, local, d.permille};
}

// `state` is the ended mark, the busy mark or the code of a refusal; one message serves for all
// three.
Message PlaybackService::downloadState(const Download &d, int state) const
{
    return Message{Msg_VideoWindowControl,
                   d.byTime ? VideoWindowControlEvent_DownloadByTimeState : VideoWindowControlEvent_UpdateDownloadState,
                   d.device, d.channel, state, intptr_t(keep(m_lib, d.recordName))};
}

// Checks, picks a file name and queues the first step. A refused or busy download still returns an
// id, and its end arrives as a message under that id.
int PlaybackService::startDownload(Download d)
{
    if (d.end < d.begin)
        return Result::InvalidParam;
    if (!m_lib.devices().exists(d.device))
        return Result::DeviceNotExist;
    if (!m_lib.devices().isOnline(d.device))
        return Result::Offline;
    // Taken ahead of the refusal and busy tests because their answers already need a key.
    d.id = m_nextDownload++;
    if (const std::optional<int> refusal = m_lib.bus().refusal()) {
        // Turned down: no file, the end state is the code.
        m_lib.bus().answer(kDownloadKeys + d.id, {downloadState(d, *refusal)});
        return d.id;
    }
    for (const Download &other : std::as_const(m_downloads)) {
        if (other.device == d.device && other.channel == d.channel) {
            // A channel gives one download at a time.
            m_lib.bus().answer(kDownloadKeys + d.id, {downloadState(d, Kestrin_DownloadBusy)});
            return d.id;
        }
    }
    Kestrin_DeviceInfo info;
    m_lib.devices().info(d.device, &info);
    // Device name, channel counted from one, then begin with its day and end with the time alone.
    // uniqueFile turns this into the path to write, and an empty path refuses the download.
    const QString base = MediaFiles::fileSafe(LocalText::readField(info.name))
                         + QStringLiteral("_%1_").arg(d.channel + 1)
                         + QDateTime::fromSecsSinceEpoch(d.begin).toString(QStringLiteral("yyyyMMddhhmmss")) + QLatin1Char('-')
                         + QDateTime::fromSecsSinceEpoch(d.end).toString(QStringLiteral("hhmmss"));
    d.target = MediaFiles::uniqueFile(LocalText::fromLocal8(m_lib.client().downloadPath()), base,
                                      suffixOf(d.recordName));
    const SimDevice *sim = m_lib.devices().simFor(d.device);
    d.label = sim ? sim->channelName(d.channel) : QString();
    if (d.target.isEmpty())
        return Result::InvalidParam;
    // A recording is opened now, so a file that cannot be created fails the call itself and not a
    // later step.
    if (!d.picture) {
        d.writer = std::make_shared<MediaFiles::RecordingWriter>();
        if (!d.writer->open(d.target, MediaFiles::RecordingMeta{d.device, d.channel, d.begin, d.end, d.label}))
            return Result::InvalidParam;
    }
    // Each queued step carries this token and does nothing if the download under its id has
    // another.
    d.token = m_nextToken++;
    // The steps run outside this call, so the call is remembered here for the final answer to be
    // tied to it.
    d.call = currentCall();
    m_lib.faults().recordSent(d.device, d.byTime ? "DownloadByTime" : "StartDownloadRecordFile", d.recordName);
    // Read before the move, which leaves `d` unusable.
    const int id = d.id;
    const quint64 token = d.token;
    m_downloads.insert(id, std::move(d));
    // The first step waits for the bus latency; the later ones are spaced by the download time.
    m_lib.bus().tick(kDownloadKeys + id, m_lib.bus().latency(), [this, id, token] { downloadStep(id, token); });
    return id;
}

void PlaybackService::downloadStep(int id, quint64 token)
{
    auto guard = m_lib.lock();
    auto it = m_downloads.find(id);
    // Stopped, shut down or replaced since the step was queued: nothing to do, and no further step
    // is queued.
    if (!m_lib.initialized() || it == m_downloads.end() || it->token != token)
        return;
    Download &d = *it;
    // Ten steps of 100 thousandths each.
    const int next = qMin(1000, d.permille + 1000 / kDownloadSteps);
    // Tested before this step writes anything. With m_failAt at 300 the steps to 100 and 200
    // succeed and the third ends the download; 0 fails the first. Losing the device has the same
    // effect.
    const bool failing = (m_failAt >= 0 && next >= m_failAt) || !m_lib.devices().isOnline(d.device);
    if (failing) {
        // What came so far stays on disk; a download cut off ends as any
        // other does, without its 1000.
        if (d.writer)
            d.writer->abort();
        m_lib.bus().answer(d.call, kDownloadKeys + id, {downloadState(d, Kestrin_DownloadEnded)});
        m_downloads.erase(it);
        return;
    }
    if (d.writer) {
        const int64_t totalBytes = qMax<int64_t>(1, d.end - d.begin + 1) * MediaFiles::kBytesPerSecond;
        // Appends the share of this step: a record of 60 s grows by 6 s worth of bytes each time.
        d.writer->append(totalBytes * (next - d.permille) / 1000);
    } else if (next >= 1000) {
        // A picture arrives whole.
        MediaFiles::writePicture(d.target,
                                 MediaFiles::renderPicture(d.label, d.device * 131 + d.channel, kPictureSize, false,
                                                           d.begin * 1000),
                                 1);
    }
    d.permille = next;
    if (next >= 1000) {
        // The last progress and the end are the download's answer.
        if (d.writer)
            d.writer->finish(d.end);
        // Both messages read `d`, which refers into the table, so the entry is erased after them.
        m_lib.bus().answer(d.call, kDownloadKeys + id, {downloadProgress(d), downloadState(d, Kestrin_DownloadEnded)});
        m_downloads.erase(it);
        return;
    }
    // At least 1 ms, as a download time below 10 would divide to zero.
    m_lib.bus().tick(kDownloadKeys + id, qMax(1, m_lib.pace().downloadMs / kDownloadSteps),
                     [this, id, token] { downloadStep(id, token); });
    // Built while the lock still guards `d`, then delivered after the unlock. `d` must not be
    // touched from there on, since another thread may remove the download.
    const Messages progress{downloadProgress(d)};
    guard.unlock();
    m_lib.bus().deliver(progress);
}

int PlaybackService::stopDownload(int id)
{
    auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return Result::InvalidParam;
    // Closes the file early. The end message is the one a completed download sends, but no
    // progress of 1000 comes before it. The queued step finds the entry gone.
    if (it->writer)
        it->writer->abort();
    m_lib.bus().notify("StopDownloadRecordFile", kDownloadKeys + id, {downloadState(*it, Kestrin_DownloadEnded)});
    m_downloads.erase(it);
    return Result::Success;
}

// ---------------------------------------------------------------------------

int PlaybackService::convert(const QString &source, const QString &target, int nSource)
{
    QString path = m_lib.recorder().resolve(source);
    if (path.isEmpty())
        path = source;
    MediaFiles::RecordingMeta meta;
    // The header data is read just to see that the source is a recording, so a wrong file is
    // refused at once.
    if (target.isEmpty() || !MediaFiles::readMeta(path, &meta))
        return Result::InvalidParam;
    constexpr int kDownloadedSource = 1;
    const bool nameSource = nSource == kDownloadedSource;
    // Runs later on copies of the two paths and does not take the library lock itself, so a long
    // conversion does not hold up other calls through it.
    m_lib.bus().runAnswer(kConvertKey, [this, path, target, nameSource](std::optional<int> refusal) {
        if (refusal)
            return Messages{{Msg_VideoWindowControl, VideoWindowControlEvent_ConverFinish, 0, 0, *refusal}};
        // The program deletes a downloaded source once it hears of it: only
        // name it when the target is complete, and never a file of the user's.
        const bool ok = MediaFiles::convertToAvi(path, target);
        // Zero when the conversion failed or the source is not a downloaded one, so the receiver
        // gets no name.
        const intptr_t text = ok && nameSource ? intptr_t(m_lib.bus().keepBuffer(LocalText::toLocal8(path))) : 0;
        return Messages{{Msg_VideoWindowControl, VideoWindowControlEvent_ConverFinish, 0, 0,
                         ok ? Result::Success : Result::InvalidParam, text}};
    });
    return Result::Success;
}

} // namespace KestrinSim
