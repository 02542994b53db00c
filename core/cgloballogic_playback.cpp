// Record search, playback and downloads.
#include "cgloballogic.h"

#include <QDir>
#include <QFileInfo>

#include "core/localtext.h"
#include "core/oplogrow.h"

#include <cstring>
#include <vector>

void CGlobalLogic::setDownloadPos(long id, int a, int b, const char *name1, const char *name2, long value)
{
    // The names live in the library's buffers only for this call; the
    // listener reads them later on the GUI thread, so they travel in copies
    // that stay until it has.
    constexpr int kNameBytes = 256;
    const auto bounded = [](const char *name) {
        QByteArray b(kNameBytes, '\0');
        if (name)
            std::strncpy(b.data(), name, kNameBytes - 1);
        return QByteArray(b.constData());
    };
    HeldBytes first(this, bounded(name1));
    HeldBytes second(this, bounded(name2));
    emit updateDownloadFilesPos(id, a, b, first.data(), second.data(), value);
}

void CGlobalLogic::setDownloadByTimePos(long id, int a, int b, const char *name1, const char *name2, long value)
{
    emit downloadByTimePosChanged(id, a, b, LocalText::fromLocal8(name1), LocalText::fromLocal8(name2), value);
}

// ---------------------------------------------------------------------------
// Record search
// ---------------------------------------------------------------------------
namespace {
int64_t secondsOf(const QDateTime &t)
{
    return int64_t(quint32(t.toSecsSinceEpoch()));
}

int64_t seekSeconds(const QDateTime &seek)
{
    return seek.isValid() ? secondsOf(seek) : 0;
}

QDateTime localTimeOf(int64_t seconds)
{
    // Only the low 32 bits carry the time.
    return QDateTime::fromSecsSinceEpoch(qint64(quint32(seconds)));
}
} // namespace

int CGlobalLogic::queryLocalRecordByChannel(long lDeviceID, int nChannel, const QDateTime &begin,
                                            const QDateTime &end, int type)
{
    std::vector<tagKestrin_RecordInfo> records(kRecordSearchBuffer);
    std::memset(static_cast<void *>(records.data()), 0, records.size() * sizeof(tagKestrin_RecordInfo));
    int count = kRecordSearchBuffer;
    const int result = Kestrin_Client_QureyLocalRecordByChannel(lDeviceID, nChannel, secondsOf(begin), secondsOf(end),
                                                                type, records.data(), &count);
    if (result <= 0) {
        emit recordSearched(lDeviceID, nChannel, records.front(), -1);
        return result;
    }
    count = qBound(0, count, kRecordSearchBuffer);
    for (int i = 0; i < count; ++i)
        emit recordSearched(lDeviceID, nChannel, records[size_t(i)], 1);
    emit recordSearched(lDeviceID, nChannel, records.front(), -2);
    return result;
}

int CGlobalLogic::queryDeviceRecordByChannel(long lDeviceID, int nChannel, const QDateTime &begin,
                                             const QDateTime &end, int type, int nSearchNum, int nStreamType)
{
    return Kestrin_Client_QueryDeviceRecord(lDeviceID, nChannel, secondsOf(begin), secondsOf(end), type, nSearchNum,
                                            nStreamType);
}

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

int CGlobalLogic::queryDeviceRecordByWnd(int nVWndNo, const QDateTime &begin, const QDateTime &end, int type)
{
    return queryLocalRecordByWnd(nVWndNo, begin, end, type);
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------
int CGlobalLogic::startPlayback(int nWndNo, const QList<tagKestrin_RecordInfo> &files, const QDateTime &seek)
{
    std::vector<tagKestrin_RecordInfo> array(files.begin(), files.end());
    return Kestrin_Client_PlaybackByFile(nWndNo, array.data(), int(array.size()), seekSeconds(seek),
                                         &CGlobalLogic::PlayEndCallBack, this);
}

int CGlobalLogic::startPlayback(int nWndNo, const QList<tagKestrin_TimeRecordInfo> &ranges, const QDateTime &seek)
{
    std::vector<tagKestrin_TimeRecordInfo> array(ranges.begin(), ranges.end());
    return Kestrin_Client_PlaybackByTime(nWndNo, array.data(), int(array.size()), seekSeconds(seek),
                                         &CGlobalLogic::PlayEndCallBack, this);
}

int CGlobalLogic::stopPlaybackByWnd(int nWndNo) { return Kestrin_Client_StopPlayback(nWndNo); }

int CGlobalLogic::pausePlaybackByWnd(int nWndNo)
{
    constexpr int kStatusPaused = 1;
    const int result = Kestrin_Client_PasuePlayback(nWndNo);
    if (result > 0) {
        int playType = 0;
        emit emitChangedPausedStyle(Kestrin_Client_GetPlaybackStatus(nWndNo, &playType) == kStatusPaused);
    } else {
        emit emitChangedStopedStyle(true);
    }
    return result;
}

int CGlobalLogic::fastPlaybackByWnd(int nWndNo) { return Kestrin_Client_FastPlayback(nWndNo); }
int CGlobalLogic::slowPlaybackByWnd(int nWndNo) { return Kestrin_Client_SlowPlayback(nWndNo); }
int CGlobalLogic::seekPlaybackByWnd(int nWndNo, unsigned long lPos) { return Kestrin_Client_SeekPlayback(nWndNo, lPos); }
int CGlobalLogic::playbackNextFrame(int nVWndNo) { return Kestrin_Client_PlaybackNextFrame(nVWndNo); }
int CGlobalLogic::playbackPreFrame(int nVWndNo) { return Kestrin_Client_PlaybackPreFrame(nVWndNo); }
int CGlobalLogic::getPlaybackStaus(int nVWndNo, int *nPlayType) { return Kestrin_Client_GetPlaybackStatus(nVWndNo, nPlayType); }
int CGlobalLogic::getPlayStatus(int nVWndNo, int *nPlayType) { return Kestrin_Client_GetPlayStatus(nVWndNo, nPlayType); }
int CGlobalLogic::getPlaySpeed(int nVWndNo) { return Kestrin_Client_GetPlaySpeed(nVWndNo); }

// ---------------------------------------------------------------------------
// Downloads
// ---------------------------------------------------------------------------
namespace {
void writeDownloadRow(int deviceId, int channel, int64_t begin, int64_t end)
{
    constexpr int kOpDownloadRecord = 11;
    const QString range = localTimeOf(begin).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('-')
                          + localTimeOf(end).toString(QStringLiteral("hh:mm:ss"));
    OpLogRow::write(kOpDownloadRecord, deviceId, channel, range);
}
} // namespace

int CGlobalLogic::startDownloadRecordFile(tagKestrin_RecordInfo *file)
{
    const int result = Kestrin_Client_StartDownloadRecordFile(file, &CGlobalLogic::PlayEndCallBack, this);
    if (result > 0 && file)
        writeDownloadRow(file->lDevID, file->nChannelNo, file->stBeginTime, file->stEndTime);
    return result;
}

int CGlobalLogic::downloadRecordByTime(tagKestrin_TimeRecordInfo *range)
{
    const int result = Kestrin_Client_DownloadByTime(range, &CGlobalLogic::PlayEndCallBack, this);
    if (result > 0 && range)
        writeDownloadRow(range->lDevID, range->nChannelNo, range->stBeginTime, range->stEndTime);
    return result;
}

int CGlobalLogic::stopDownloadRecordFile(int nPlayID) { return Kestrin_Client_StopDownloadRecordFile(nPlayID); }
int CGlobalLogic::stopDownLoadRecordByTime(int nPlayID) { return Kestrin_Client_StopDownloadRecordByTime(nPlayID); }

int CGlobalLogic::setDownloadPath(const QString &path)
{
    return Kestrin_Client_SetDownloadPath(LocalText::toLocal8(path).constData());
}

QString CGlobalLogic::getDownloadPath()
{
    constexpr int kPathBytes = 512;
    char buffer[kPathBytes] = {};
    Kestrin_Client_GetDownloadPath(buffer, kPathBytes);
    return LocalText::readField(buffer);
}

int CGlobalLogic::ChangedRecordFormH264ToAVI(const QString &source, const QString &destination, int nSource)
{
    constexpr int kProgramMadeSource = 1;
    if (nSource == kProgramMadeSource)
        m_convertSourcesToRemove << QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    return Kestrin_Client_ChangedRecordFormatFromH264ToAVI(LocalText::toLocal8(source).constData(),
                                                           LocalText::toLocal8(destination).constData(), nSource);
}
