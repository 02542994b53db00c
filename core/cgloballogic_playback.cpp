// Record search, playback and downloads.
#include "cgloballogic.h"
#include "core/guihandover.h"

#include <QElapsedTimer>

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "core/localtext.h"
#include "core/oplogrow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// The clock of the download ends still owed.
qint64 downloadClockMs()
{
    // Started by whichever call comes first, so a reading has meaning only against other readings
    // of this clock. The ends owed are both added and taken with it.
    static const QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}
} // namespace

namespace {
// The library's names live in its buffers only for the callback: bounded
// copies.
QByteArray boundedName(const char *name)
{
    // At most 255 bytes are taken, and a name without a terminator is cut there. A null name gives
    // an empty array.
    constexpr int kNameBytes = 256;
    return name ? QByteArray(name, qsizetype(qstrnlen(name, kNameBytes - 1))) : QByteArray();
}
} // namespace

// Both names are copied in the lambda's captures, while the library's pointers still hold; the
// posted part works on its own bytes alone.
void CGlobalLogic::setDownloadPos(long deviceId, int channel, int downloadId, const char *recordName,
                                  const char *localName, long pos)
{
    GuiHandOver::post(
        this,
        [this, deviceId, channel, downloadId, record = boundedName(recordName), local = boundedName(localName), pos] {
            // A position for a download no longer waiting stops here, so listeners hear nothing of
            // one that has ended.
            if (!downloadPart(CGatewayRequests::DownloadFile, deviceId, downloadId, pos))
                return;
            // A listener may read the names later still (a queued one).
            HeldBytes first(this, record);
            HeldBytes second(this, local);
            emit updateDownloadFilesPos(deviceId, channel, downloadId, first.data(), second.data(), pos);
        });
}

// The two names come in the opposite order to setDownloadPos: local first, then record. They are
// turned into strings before the hand-over, so the signal carries no pointers.
void CGlobalLogic::setDownloadByTimePos(long deviceId, int channel, int downloadId, const char *localName,
                                        const char *recordName, long pos)
{
    GuiHandOver::post(
        this,
        [this, deviceId, channel, downloadId, local = LocalText::fromLocal8(localName),
         record = LocalText::fromLocal8(recordName), pos] {
            if (downloadPart(CGatewayRequests::DownloadTime, deviceId, downloadId, pos))
                emit downloadByTimePosChanged(deviceId, channel, downloadId, local, record, pos);
        });
}

// ---------------------------------------------------------------------------
// Record search
// ---------------------------------------------------------------------------
namespace {
// Cut to 32 unsigned bits: a time one second before the epoch, -1, goes out as 4294967295.
// localTimeOf reads such values back.
int64_t secondsOf(const QDateTime &t)
{
    return int64_t(quint32(t.toSecsSinceEpoch()));
}

// An invalid time means no seek position and goes to the library as 0.
int64_t seekSeconds(const QDateTime &seek)
{
    return seek.isValid() ? secondsOf(seek) : 0;
}

// The reverse of secondsOf, shown in local time. With the upper half dropped, 4294967301 (2^32 +
// 5) reads as 5 seconds.
QDateTime localTimeOf(int64_t seconds)
{
    // Only the low 32 bits carry the time.
    return QDateTime::fromSecsSinceEpoch(qint64(quint32(seconds)));
}
} // namespace

// Runs to its end within the call: the rows are emitted before it returns. The last argument of
// recordSearched tells them apart: 1 is a record, -2 the end after the records, -1 a search that
// gave none.
int CGlobalLogic::queryLocalRecordByChannel(long lDeviceID, int nChannel, const QDateTime &begin,
                                            const QDateTime &end, int type)
{
    std::vector<tagKestrin_RecordInfo> records(kRecordSearchBuffer);
    // Zeroed because the first record is emitted even when the search found nothing; listeners
    // then get a blank one.
    std::memset(static_cast<void *>(records.data()), 0, records.size() * sizeof(tagKestrin_RecordInfo));
    // Goes in as the room in the array and is read back as the number of records filled.
    int count = kRecordSearchBuffer;
    const int result = Kestrin_Client_QureyLocalRecordByChannel(lDeviceID, nChannel, secondsOf(begin), secondsOf(end),
                                                                type, records.data(), &count);
    if (result <= 0) {
        emit recordSearched(lDeviceID, nChannel, records.front(), -1);
        return result;
    }
    // Keeps the loop inside the array whatever count comes back: a negative one shows no rows, one
    // too large shows a full buffer.
    count = qBound(0, count, kRecordSearchBuffer);
    for (int i = 0; i < count; ++i)
        emit recordSearched(lDeviceID, nChannel, records[size_t(i)], 1);
    // Sent even when the count is 0, so a listener can rely on it to close a successful search.
    // The record with it is only a filler.
    emit recordSearched(lDeviceID, nChannel, records.front(), -2);
    return result;
}

// Only starts the search. The records come later through recordSearchAnswer, which finds the
// request by the same kind, device and channel, so both keys must be built alike.
void CGlobalLogic::queryDeviceRecordByChannel(long lDeviceID, int nChannel, const QDateTime &begin,
                                              const QDateTime &end, int type, int nSearchNum, int nStreamType,
                                              QObject *context, CGatewayRequests::Told told)
{
    const auto call = [=] {
        return Kestrin_Client_QueryDeviceRecord(lDeviceID, nChannel, secondsOf(begin), secondsOf(end), type,
                                                nSearchNum, nStreamType);
    };
    if (lDeviceID == Kestrin_RecordSearchBatchMark) {
        // The marker opening a batch of channel searches has no answer.
        const int result = call();
        // No request is left waiting for the marker, so the caller is told here, before this
        // method returns, from the call's own result.
        if (told)
            told(CRequestEnd{CRequestEnd::good(result) ? CRequestEnd::Taken : CRequestEnd::RefusedAtOnce, result});
        return;
    }
    m_requests->send({CGatewayRequests::RecordQuery, lDeviceID, nChannel}, call, context, told);
}

// Takes both the rows and the end of a device search: a positive result is one more record and
// leaves the request waiting, anything else closes it.
void CGlobalLogic::recordSearchAnswer(long deviceId, int channel, const Kestrin_RecordInfo &record, int result)
{
    const CGatewayRequests::Key key{CGatewayRequests::RecordQuery, deviceId, channel};
    // Only the search of this channel still waiting takes a row: the rows
    // of one given up or refused go nowhere.
    const auto show = [this, deviceId, channel, record, result] {
        emit recordSearched(deviceId, channel, record, result);
    };
    if (result > 0) {
        m_requests->part(key, show);
        return;
    }
    // The end: after the records (-2) or with none (-1) the device has
    // answered; any other code, 0 too, is its refusal.
    const bool answered = result == Kestrin_RecordSearchEnd || result == Kestrin_RecordSearchNone;
    // Traced: -2 answers with 1 and shows the end row; -5 answers with -5 and is shown too; 0
    // answers with 0 and shows nothing.
    m_requests->answer(key, answered ? 1 : result, result != 0 ? CGatewayRequests::Deliver(show) : nullptr);
}

// One window's search may return records of several channels, so each row is emitted under the
// device and channel in the record itself. Rows carry 0 here, and no end row follows.
int CGlobalLogic::queryLocalRecordByWnd(int nVWndNo, const QDateTime &begin, const QDateTime &end, int type)
{
    std::vector<tagKestrin_RecordInfo> records(kRecordSearchBuffer);
    std::memset(static_cast<void *>(records.data()), 0, records.size() * sizeof(tagKestrin_RecordInfo));
    int count = kRecordSearchBuffer;
    const int result = Kestrin_Client_QureyLocalRecordByWnd(nVWndNo, secondsOf(begin), secondsOf(end), type,
                                                            records.data(), &count);
    if (result > 0) {
        count = qBound(0, count, kRecordSearchBuffer);
        for (int i = 0; i < count; ++i) {
            const tagKestrin_RecordInfo &r = records[size_t(i)];
            emit recordSearched(r.lDevID, r.nChannelNo, r, 0);
        }
    }
    return result;
}

void CGlobalLogic::queryDeviceRecordByWnd(int nVWndNo, const QDateTime &begin, const QDateTime &end, int type,
                                          QObject *context, CGatewayRequests::Told told)
{
    // Known by its window; no device has a negative id.
    constexpr long kWindowSearch = -1;
    const CGatewayRequests::Key key{CGatewayRequests::RecordQuery, kWindowSearch, nVWndNo};
    m_requests->send(
        key,
        [this, key, nVWndNo, begin, end, type] {
            // This search is finished when it returns, so a good one is answered from inside its
            // own call; no later report would do it. A result of 0 or less is just returned to the
            // door.
            const int result = queryLocalRecordByWnd(nVWndNo, begin, end, type);
            if (result > 0)
                m_requests->answer(key, result); // its rows came during the call
            return result;
        },
        context, std::move(told));
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------
quint64 CGlobalLogic::startPlayback(int nWndNo, const QList<tagKestrin_RecordInfo> &files, const QDateTime &seek,
                                    QObject *context, CGatewayRequests::Told told)
{
    // Copied because the call is handed on as a function: the lambda keeps its own array and does
    // not depend on the caller's list. It is mutable so that data() gives a writable pointer.
    std::vector<tagKestrin_RecordInfo> array(files.begin(), files.end());
    // The first record's device stands for the whole list as the connection the play report comes
    // over; an empty list gives 0.
    return sendPlayback(
        nWndNo, array.empty() ? 0 : array.front().lDevID,
        [this, nWndNo, array, seek]() mutable {
            return Kestrin_Client_PlaybackByFile(nWndNo, array.data(), int(array.size()), seekSeconds(seek),
                                                 &CGlobalLogic::PlayEndCallBack, this);
        },
        context, std::move(told));
}

quint64 CGlobalLogic::startPlayback(int nWndNo, const QList<tagKestrin_TimeRecordInfo> &ranges,
                                    const QDateTime &seek, QObject *context, CGatewayRequests::Told told)
{
    std::vector<tagKestrin_TimeRecordInfo> array(ranges.begin(), ranges.end());
    // The same path as for files, only with time ranges: the pane is the key and the first range
    // names the device.
    return sendPlayback(
        nWndNo, array.empty() ? 0 : array.front().lDevID,
        [this, nWndNo, array, seek]() mutable {
            return Kestrin_Client_PlaybackByTime(nWndNo, array.data(), int(array.size()), seekSeconds(seek),
                                                 &CGlobalLogic::PlayEndCallBack, this);
        },
        context, std::move(told));
}

CGatewayRequests::Key CGlobalLogic::playbackKey(int window)
{
    // Known by its pane, whose play report answers it; no device has a
    // negative id.
    return {CGatewayRequests::Playback, -1, window};
}

// A playback's start, answered by its pane's play report (the pane playing,
// or the start refused).
quint64 CGlobalLogic::sendPlayback(int window, long device, const std::function<int()> &call, QObject *context,
                                   CGatewayRequests::Told told)
{
    // The handler below deals with the pane whether or not the caller still exists; the caller's
    // own callback is guarded apart from it by whileAlive.
    const quint64 number = sendPaneStart(
        window, playbackKey(window), call,
        [this, window](const CRequestEnd &end) {
            // Not answered: the library may be playing it unseen.
            if (end.fate == CRequestEnd::NotAnswered)
                stopPlaybackByWnd(window);
            // Sent for a refusal and for a missing answer alike; in the second case the pane has
            // been stopped just before.
            if (!end.taken())
                emit playbackFailed(window, end.result);
        },
        CGatewayRequests::whileAlive(context, std::move(told)));
    // Its play report comes over the recorder's connection.
    m_requests->carriedBy(playbackKey(window), device);
    return number;
}

// Ends the pane's waiting start as well as the playback, so it serves for a pane that is still
// starting. sendPlayback calls it too, when a start got no answer.
int CGlobalLogic::stopPlaybackByWnd(int nWndNo)
{
    endPaneStart(nWndNo);
    return Kestrin_Client_StopPlayback(nWndNo);
}

int CGlobalLogic::pausePlaybackByWnd(int nWndNo)
{
    constexpr int kStatusPaused = 1;
    // The call switches between paused and playing, so its success does not say which one holds
    // now. The status is asked afterwards: true is signalled for paused, false for anything else.
    const int result = Kestrin_Client_PasuePlayback(nWndNo);
    if (result > 0) {
        int playType = 0;
        emit emitChangedPausedStyle(Kestrin_Client_GetPlaybackStatus(nWndNo, &playType) == kStatusPaused);
    } else {
        // A pane that could not be paused is shown as stopped.
        emit emitChangedStopedStyle(true);
    }
    return result;
}

// The calls from here to getPlaySpeed hand back the library's own code; they register no request
// and emit nothing.
int CGlobalLogic::fastPlaybackByWnd(int nWndNo) { return Kestrin_Client_FastPlayback(nWndNo); }
int CGlobalLogic::slowPlaybackByWnd(int nWndNo) { return Kestrin_Client_SlowPlayback(nWndNo); }
int CGlobalLogic::seekPlaybackByWnd(int nWndNo, unsigned long lPos) { return Kestrin_Client_SeekPlayback(nWndNo, lPos); }
int CGlobalLogic::playbackNextFrame(int nVWndNo) { return Kestrin_Client_PlaybackNextFrame(nVWndNo); }
int CGlobalLogic::playbackPreFrame(int nVWndNo) { return Kestrin_Client_PlaybackPreFrame(nVWndNo); }
// Asks a different library function than getPlayStatus below, so the two cannot be swapped.
int CGlobalLogic::getPlaybackStaus(int nVWndNo, int *nPlayType) { return Kestrin_Client_GetPlaybackStatus(nVWndNo, nPlayType); }
int CGlobalLogic::getPlayStatus(int nVWndNo, int *nPlayType) { return Kestrin_Client_GetPlayStatus(nVWndNo, nPlayType); }
int CGlobalLogic::getPlaySpeed(int nVWndNo) { return Kestrin_Client_GetPlaySpeed(nVWndNo); }

// ---------------------------------------------------------------------------
// Downloads
// ---------------------------------------------------------------------------
namespace {
// The end is written as a time of day alone: a range over midnight ends in "23:50:00-00:10:00",
// and the day shown is that of the beginning.
void writeDownloadRow(int deviceId, int channel, int64_t begin, int64_t end)
{
    constexpr int kOpDownloadRecord = 11;
    const QString range = localTimeOf(begin).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('-')
                          + localTimeOf(end).toString(QStringLiteral("hh:mm:ss"));
    OpLogRow::write(kOpDownloadRecord, deviceId, channel, range);
}
} // namespace

// Shared by both kinds of download. Three things follow one download: the request at the door, its
// entry in m_downloads, and, if it ends without an end report, a note in m_downloadEndsOwed that
// lets downloadEnded recognise the late one.
quint64 CGlobalLogic::sendDownload(int kind, long device, int channel, const QByteArray &record,
                                   const std::function<int()> &call, QObject *context, CGatewayRequests::Told told)
{
    // Its answers name the id the call returns: it is known by it once sent.
    auto id = std::make_shared<int>(0);
    // Sent without a context, because the handler must tidy m_downloads even when the caller is
    // gone; only the caller's callback is tied to the context. The id starts as 0 and is filled in
    // by the call.
    const quint64 number = m_requests->send(
        {kind, device, 0}, [id, call] { return *id = call(); }, nullptr,
        [this, kind, device, id, told = CGatewayRequests::whileAlive(context, told)](CRequestEnd end) {
            const auto it = std::find_if(m_downloads.begin(), m_downloads.end(), [&](const DownloadWait &d) {
                return d.kind == kind && d.device == device && d.id == *id;
            });
            // The entry is appended only after send returns, so an end delivered during send would
            // find none.
            if (it != m_downloads.end()) {
                // Whole with its last report: only the end report is missing.
                if (it->whole && end.fate == CRequestEnd::NotAnswered)
                    end = CRequestEnd{CRequestEnd::Taken, 1};
                // The library may still report this end. Noted as owed, it will not be taken for
                // the end of a newer download of the same record. The note must be made before the
                // erase, which destroys the entry.
                if (!it->endReported)
                    m_downloadEndsOwed.add(*it, downloadClockMs(), CAnswerWait::timeoutMs());
                m_downloads.erase(it);
            }
            // Called last, with the entry already gone, so a callback that starts another download
            // finds the list in order.
            if (told)
                told(end);
        });
    if (number == 0)
        return 0;
    // Sent under id 0, as the real id was not known yet. Progress and end reports look for the
    // real id, and without this step they would miss the request.
    m_requests->rekey(number, {kind, device, *id});
    m_downloads.append(DownloadWait{kind, device, channel, record, *id, false});
    return number;
}

// Reports progress to the door and says whether the download is still waiting; both position
// reports drop theirs when it is not.
bool CGlobalLogic::downloadPart(int kind, long deviceId, int downloadId, long pos)
{
    if (!m_requests->part({kind, deviceId, downloadId}))
        return false;
    constexpr long kWhole = 1000;
    // Set anew by each report: 1000 marks the download whole, and a later 999 would clear the mark
    // again.
    for (DownloadWait &d : m_downloads)
        if (d.kind == kind && d.device == deviceId && d.id == downloadId)
            d.whole = pos >= kWhole;
    return true;
}

// Matches an end report, which carries no id, to a waiting download, and sorts out late reports of
// earlier ones. Example: one download of a record timed out, a second is half done; the first
// one's end arrives, is found among those owed and dropped, and the second goes on waiting.
void CGlobalLogic::downloadEnded(int kind, long deviceId, int channel, const QByteArray &record, int state,
                                 const std::function<void()> &emitEnd)
{
    // An end report names the record: the oldest download of it waiting.
    const auto it = std::find_if(m_downloads.cbegin(), m_downloads.cend(), [&](const DownloadWait &d) {
        return d.kind == kind && d.device == deviceId && d.channel == channel && d.record == record;
    });
    if (it == m_downloads.cend())
        return; // of a download that has ended, or nobody's
    const bool whole = it != m_downloads.cend() && it->whole;
    // Both are needed: the last position seen was the full one, and the state says ended. Such a
    // report belongs to this download and skips the search among the owed.
    const bool own = whole && state == Kestrin_DownloadEnded;
    // Not a whole download's own end: the late report of one that ended
    // before it, if one is owed.
    if (!own && m_downloadEndsOwed.take(downloadClockMs(), [&](const DownloadWait &d) {
            return d.kind == kind && d.device == deviceId && d.channel == channel && d.record == record;
        }))
        return;
    if (it == m_downloads.cend())
        return; // of a download that has ended, or nobody's
    const auto wait = m_downloads.begin() + (it - m_downloads.cbegin());
    // Must be set before the answer below: the handler in sendDownload reads it, and would
    // otherwise note as owed an end that has just come.
    wait->endReported = true;
    // Built now, with the id copied, because answering makes that handler erase the entry.
    const CGatewayRequests::Key key{kind, deviceId, wait->id};
    if (m_requests->part(key))
        emitEnd();
    // Ended after its last part it is whole; ended before, it was cut off,
    // stopped or refused.
    m_requests->answer(key, own ? 1 : qMin(state, 0));
}

// The lambda keeps the pointer, not a copy, and the record is read again for the log row, so it
// must stay valid until this method returns.
quint64 CGlobalLogic::startDownloadRecordFile(tagKestrin_RecordInfo *file, QObject *context,
                                              CGatewayRequests::Told told)
{
    const long device = file ? file->lDevID : 0;
    const int channel = file ? file->nChannelNo : 0;
    // Kept as raw bytes, since downloadEnded compares them byte for byte with the name in the end
    // report.
    const QByteArray record = file ? LocalText::readFieldBytes(file->sFileName, sizeof file->sFileName) : QByteArray();
    const quint64 number = sendDownload(
        CGatewayRequests::DownloadFile, device, channel, record,
        [this, file] { return Kestrin_Client_StartDownloadRecordFile(file, &CGlobalLogic::PlayEndCallBack, this); },
        context, std::move(told));
    // The row records that a download was started, not that it finished; one that was not sent
    // leaves none.
    if (number != 0 && file)
        writeDownloadRow(file->lDevID, file->nChannelNo, file->stBeginTime, file->stEndTime);
    return number;
}

quint64 CGlobalLogic::downloadRecordByTime(tagKestrin_TimeRecordInfo *range, QObject *context,
                                           CGatewayRequests::Told told)
{
    const long device = range ? range->lDevID : 0;
    const int channel = range ? range->nChannelNo : 0;
    const QByteArray record =
        range ? LocalText::readFieldBytes(range->szFileName, sizeof range->szFileName) : QByteArray();
    // Goes under a kind of its own, so its id and reports are not mixed with those of a file
    // download from the same device.
    const quint64 number = sendDownload(
        CGatewayRequests::DownloadTime, device, channel, record,
        [this, range] { return Kestrin_Client_DownloadByTime(range, &CGlobalLogic::PlayEndCallBack, this); },
        context, std::move(told));
    if (number != 0 && range)
        writeDownloadRow(range->lDevID, range->nChannelNo, range->stBeginTime, range->stEndTime);
    return number;
}

// Only tells the library: the entry in m_downloads stays until the request is answered or given
// up.
int CGlobalLogic::stopDownloadRecordFile(int nPlayID) { return Kestrin_Client_StopDownloadRecordFile(nPlayID); }
int CGlobalLogic::stopDownLoadRecordByTime(int nPlayID) { return Kestrin_Client_StopDownloadRecordByTime(nPlayID); }

int CGlobalLogic::setDownloadPath(const QString &path)
{
    return Kestrin_Client_SetDownloadPath(LocalText::toLocal8(path).constData());
}

QString CGlobalLogic::getDownloadPath()
{
    constexpr int kPathBytes = 512;
    // Zeroed so that a call that writes nothing leaves an empty path.
    char buffer[kPathBytes] = {};
    Kestrin_Client_GetDownloadPath(buffer, kPathBytes);
    return LocalText::readField(buffer);
}

void CGlobalLogic::ChangedRecordFormH264ToAVI(const QString &source, const QString &destination, int nSource,
                                              QObject *context, CGatewayRequests::Told told)
{
    constexpr int kProgramMadeSource = 1;
    // Only a source the program made itself is marked for removal. The path is made absolute and
    // clean, so "/rec/./a" and "/rec/a" are listed alike.
    const QString made = nSource == kProgramMadeSource ? QDir::cleanPath(QFileInfo(source).absoluteFilePath())
                                                       : QString();
    // Listed before the request is sent, because its end handler may have to take it off again.
    // That handler removes one occurrence, so a source listed twice keeps the other.
    if (!made.isEmpty())
        m_convertSourcesToRemove << made;
    // Converted here and captured by value, so the pointers given to the library hold for the
    // whole call.
    const QByteArray from = LocalText::toLocal8(source);
    const QByteArray to = LocalText::toLocal8(destination);
    m_requests->send(
        kConvertKey,
        [from, to, nSource] {
            return Kestrin_Client_ChangedRecordFormatFromH264ToAVI(from.constData(), to.constData(), nSource);
        },
        nullptr,
        [this, made, told = CGatewayRequests::whileAlive(context, std::move(told))](const CRequestEnd &end) {
            // Not converted (or not known to be): its source stays.
            if (!end.taken() && !made.isEmpty())
                m_convertSourcesToRemove.removeOne(made);
            if (told)
                told(end);
        });
}
