/*
 * Turns search answers into coloured spans on a time panel, and turns clicks and control buttons
 * into play requests. onRecordSearched gives each new device and channel pair the next row and
 * files its records there by begin time; that row number also indexes the panel and, added to
 * m_nWndBaseIndex, names the playback window. Seeking and playing read the stored records and emit
 * playRecords, while control passes the other buttons to CGlobalLogic. Rows, date and earliest
 * begin pile up over successive answers, so onClearRecordList has to run before the results of a
 * new search come in.
 */
#include "cplaybackrecordtime.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "ctimepanel.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QGridLayout>

namespace {

constexpr int kLocalSearchEnd = -2;
constexpr int kNoRecord = -1;
constexpr int kDiskAsleep = -3;
constexpr int kNotSupported = -25;
// Fixed width with the largest unit first, so the string order of the QMap is also the order in
// time: 093000 sorts before 101500 on the same day. recordsFrom relies on this when it takes the
// first entry as the earliest.
const QString kBeginKeyFormat = QStringLiteral("yyyyMMddhhmmss");

// Record types of the client library.
constexpr int kTypeIOAlarm = 1;
constexpr int kTypeMotionAlarm = 2;
constexpr int kTypeRegular = 3;
constexpr int kTypeKey = 5;

QDateTime timeOf(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds));
}

Kestrin_DeviceInfo deviceOf(long deviceId)
{
    Kestrin_DeviceInfo info;
    CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info);
    return info;
}

} // namespace

CPlaybackRecordTime::CPlaybackRecordTime(int nWndBaseIndex, QWidget *parent)
    : CPlaybackRecordBase(nWndBaseIndex, parent)
{
    _timePanel = new CTimePanel(this);
    _timePanel->setObjectName(QStringLiteral("TimePanel"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(_timePanel, 0, 0);
    connect(_timePanel, &CTimePanel::currentTimeChanged, this, &CPlaybackRecordTime::onSeekTime);
    connect(_timePanel, &CTimePanel::currentRowChanged, this, &CPlaybackRecordTime::currentItemChanged);
}

QString CPlaybackRecordTime::channelKey(const Kestrin_RecordInfo &record)
{
    return QStringLiteral("%1-%2").arg(record.lDevID).arg(record.nChannelNo);
}

int CPlaybackRecordTime::colourIdOf(int recordType)
{
    switch (recordType) {
    case kTypeIOAlarm:
        return 18;
    case kTypeMotionAlarm:
        return 17;
    case kTypeRegular:
        return 16;
    case kTypeKey:
        return 19;
    default:
        return 15; // manual, and any other value
    }
}

// A row outside the grid gives an empty list, so callers need no range check of their own.
QList<Kestrin_RecordInfo> CPlaybackRecordTime::rowRecords(int row) const
{
    return row >= 0 && row < kRows ? _mapRecords[size_t(row)].values() : QList<Kestrin_RecordInfo>();
}

// Channels are numbered from 0 inside and from 1 on screen, so channel 0 of a device is labelled
// with a 1. The label is set again with every record of the row.
void CPlaybackRecordTime::showRecord(int row, const Kestrin_RecordInfo &record, const QDateTime &begin,
                                     const QDateTime &end)
{
    const Kestrin_DeviceInfo device = deviceOf(record.lDevID);
    _timePanel->setItemExtentText(
        row, QStringLiteral("%1-%2").arg(LocalText::readField(device.name)).arg(record.nChannelNo + 1));
    _timePanel->addTime(row, begin, end, CStyleManager::color(colourIdOf(record.nType)));
}

void CPlaybackRecordTime::onRecordSearched(long lDevID, long lChannel, Kestrin_RecordInfo record, int nRes)
{
    const QDateTime begin = timeOf(record.stBeginTime);
    QDateTime end = timeOf(record.stEndTime);
    // The panel shows a single day, so a record from 23:50 to 00:10 is drawn only up to 23:59:59.
    // The stored record keeps its real end, which playing and seeking use.
    if (end.date().day() != begin.date().day())
        end = QDateTime(begin.date(), QTime(23, 59, 59));
    // This code is negative as well, so it must be caught before the error branch, or the normal
    // end of a search would pop up a message.
    if (nRes == kLocalSearchEnd)
        return;
    // A refusal is shown to the user and leaves the rows untouched.
    if (nRes < 0) {
        const Kestrin_DeviceInfo device = deviceOf(lDevID);
        QString text;
        if (nRes == kNotSupported)
            text = tr("Function does not support");
        else if (nRes == kDiskAsleep)
            text = tr("Hard disk sleep and wake up, please try again later");
        else if (nRes == kNoRecord)
            text = LocalText::readField(device.name) + tr("channel:") + QString::number(lChannel + 1)
                   + tr("no record file");
        else
            text = CGlobalLogic::parseError(nRes); // any other refusal, as the library names it
        // For this vendor the text chosen above is replaced, whatever the code was.
        if (device.vendorType == DeviceVendor_HK)
            text = tr("Function does not support");
        FancyMessageBox::showMessage(text);
        return;
    }
    const QString key = channelKey(record);
    // A key's position in _mapChannelID is its row, so keys are appended in the order in which
    // channels first answer. With rows 0 to 15 taken, a seventeenth channel is dropped here
    // without a message.
    if (!_mapChannelID.contains(key)) {
        // Rows stand for the 16 panes; a further channel is dropped.
        if (m_nLastRow + 1 >= kRows)
            return;
        ++m_nLastRow;
        _mapChannelID.append(key);
    }
    const qsizetype found = _mapChannelID.indexOf(key);
    const int row = found < 0 ? m_nLastRow : int(found);
    if (row < 0 || row >= kRows)
        return;
    // Two records of one row that begin in the same second share a key, and the later answer
    // replaces the earlier one.
    _mapRecords[size_t(row)].insert(begin.toString(kBeginKeyFormat), record);
    // The first record after a clear fixes the panel's date; records of other days do not move it.
    if (!_date.isValid()) {
        _timePanel->setDate(begin.date());
        _date = begin.date();
    }
    // The panel must own the row before a label or a span can be put on it.
    while (qMax(row, m_nLastRow) >= _timePanel->itemCount())
        _timePanel->addItem(QString());
    showRecord(row, record, begin, end);
    if (!m_earliestBegin.isValid() || m_earliestBegin > begin)
        m_earliestBegin = begin;
    // The marker goes to the earliest begin over all rows, not just this one. Only the row of this
    // answer is moved; rows filled earlier keep the value they were given.
    _timePanel->setCurrentTime(row, m_earliestBegin);
}

void CPlaybackRecordTime::onClearRecordList()
{
    for (auto &records : _mapRecords)
        records.clear();
    _timePanel->clear();
    _mapChannelID.clear();
    m_earliestBegin = QDateTime();
    _date = QDate();
    // With -1 the loops over rows in use run zero times and the next new channel takes row 0.
    m_nLastRow = -1;
}

// With records from 9:00 to 10:00 and from 11:00 to 12:00, a time of 9:30 returns both, 10:30
// returns the second, and 8:00 returns nothing because it lies before the first begin. The row is
// not checked here, so callers must pass one within the grid.
QList<Kestrin_RecordInfo> CPlaybackRecordTime::recordsFrom(int row, const QDateTime &time) const
{
    QList<Kestrin_RecordInfo> list;
    const QMap<QString, Kestrin_RecordInfo> &records = _mapRecords[size_t(row)];
    const qint64 at = time.toSecsSinceEpoch();
    if (records.isEmpty() || records.first().stBeginTime > at)
        return list;
    for (const Kestrin_RecordInfo &r : records)
        if (r.stEndTime > at)
            list.append(r);
    return list;
}

void CPlaybackRecordTime::onSeekTime(int row, QDateTime time)
{
    if (!time.isValid())
        return;
    // Only without synchronous play does the clicked row matter; otherwise the same time is sent
    // to every row in use that has something to play from there.
    if (!synchronous()) {
        if (row < 0 || row > m_nLastRow || row >= kRows)
            return;
        const QList<Kestrin_RecordInfo> list = recordsFrom(row, time);
        if (!list.isEmpty())
            emit playRecords(row, list, time);
        return;
    }
    for (int i = 0; i <= m_nLastRow && i < kRows; ++i) {
        const QList<Kestrin_RecordInfo> list = recordsFrom(i, time);
        if (!list.isEmpty())
            emit playRecords(i, list, time);
    }
}

// Sends all records of the row, with an invalid QDateTime because no seek position was chosen. An
// empty row is reported to the user when addressed alone, but passed over silently in synchronous
// mode.
void CPlaybackRecordTime::onPlayRecord(int n)
{
    if (!synchronous()) {
        if (n < 0 || n > m_nLastRow || n >= kRows)
            return;
        if (_mapRecords[size_t(n)].isEmpty()) {
            FancyMessageBox::showMessage(tr("This channel has not record!"));
            return;
        }
        emit playRecords(n, _mapRecords[size_t(n)].values(), QDateTime());
        return;
    }
    for (int i = 0; i <= m_nLastRow && i < kRows; ++i)
        if (!_mapRecords[size_t(i)].isEmpty())
            emit playRecords(i, _mapRecords[size_t(i)].values(), QDateTime());
}

// Puts a record that was started elsewhere on the panel and starts nothing itself. Only the first
// of the given records is shown, and it replaces what the row held. m_nLastRow stays as it is, so
// the row does not count as in use because of this call.
void CPlaybackRecordTime::onPlayRecordsDirect(int index, QList<Kestrin_RecordInfo> records)
{
    if (records.isEmpty() || index < 0 || index >= kRows)
        return;
    _mapRecords[size_t(index)].clear();
    _timePanel->clear(index);
    m_earliestBegin = QDateTime();
    _date = QDate();
    const Kestrin_RecordInfo &record = records.first();
    const QString key = channelKey(record);
    _mapChannelID.removeAll(key);
    // A key's position is its row; there are no rows past the panes.
    if (_mapChannelID.size() < kRows)
        _mapChannelID.append(key);
    const QDateTime begin = timeOf(record.stBeginTime);
    const QDateTime end = timeOf(record.stEndTime);
    _mapRecords[size_t(index)].insert(begin.toString(kBeginKeyFormat), record);
    _timePanel->setDate(begin.date());
    _date = begin.date();
    while (_timePanel->itemCount() <= index)
        _timePanel->addItem(QString());
    showRecord(index, record, begin, end);
    m_earliestBegin = begin;
    _timePanel->setCurrentTime(index, begin);
}

void CPlaybackRecordTime::onChangeCurrentItem(int row)
{
    _timePanel->setCurrentRow(row);
}

void CPlaybackRecordTime::setItemCurrentTime(int row, QDateTime time)
{
    _timePanel->setCurrentTime(row, time);
}

void CPlaybackRecordTime::onSynPlayStateChanged(int state)
{
    _synPlayState = state;
}

// The gateway call comes in as a member pointer, so one routine holds the choice of panes for all
// controls. The window is an absolute number: with base 16 and last row 3, window 20 is row 4,
// which is skipped when inUse is set and addressed otherwise. Synchronous mode ignores both
// arguments.
void CPlaybackRecordTime::control(int (CGlobalLogic::*call)(int), int window, bool inUse) const
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (synchronous()) {
        for (int i = 0; i <= m_nLastRow && i < kRows; ++i)
            (gateway->*call)(m_nWndBaseIndex + i);
        return;
    }
    const int row = window - m_nWndBaseIndex;
    if (!inUse || (row >= 0 && row <= m_nLastRow))
        (gateway->*call)(window);
}

// Pause, faster and slower take a pane index; stop and the frame steps the
// window number.
void CPlaybackRecordTime::onPlayOrPause(int n) { control(&CGlobalLogic::pausePlaybackByWnd, m_nWndBaseIndex + n); }
// Outside synchronous mode n is already a window number and is passed on without adding the base.
void CPlaybackRecordTime::StopPlayback(int n)
{
    if (!synchronous()) {
        CGlobalLogic::Instance()->stopPlaybackByWnd(n);
        return;
    }
    // Synchronous play stops as a whole: every pane of the page, whether or
    // not a searched row stands for it (a record played from the list
    // plays in a pane without taking a row).
    for (int i = 0; i < kRows; ++i)
        CGlobalLogic::Instance()->stopPlaybackByWnd(m_nWndBaseIndex + i);
}
void CPlaybackRecordTime::onPreFrame(int n) { control(&CGlobalLogic::playbackPreFrame, n); }
void CPlaybackRecordTime::onNextFrame(int n) { control(&CGlobalLogic::playbackNextFrame, n); }
// The pane index needs the base added; speed changes are sent only to a pane whose row is in use.
void CPlaybackRecordTime::onPlaybackFasted(int n)
{
    control(&CGlobalLogic::fastPlaybackByWnd, m_nWndBaseIndex + n, true);
}
void CPlaybackRecordTime::onPlaybackSlowed(int n)
{
    control(&CGlobalLogic::slowPlaybackByWnd, m_nWndBaseIndex + n, true);
}
