// The by-time record view: search results on a time panel instead of a list.
// Each channel that reports results gets a row; row i stands for pane i of
// the page's playback grid (window = base window + i).  A click on a row
// plays that row's records from the clicked time; the play controls act on
// the addressed pane or, with "Sync Play" on, on the pane of every row in use.
#pragma once

#include "cplaybackrecordbase.h"
#include "core/kestrinmetatypes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <array>

class CGlobalLogic;
class CTimePanel;

class CPlaybackRecordTime : public CPlaybackRecordBase
{
    Q_OBJECT
public:
    CPlaybackRecordTime(int nWndBaseIndex, QWidget *parent = nullptr);

    // One row per pane of the playback grid.
    static constexpr int kRows = 16;

    CTimePanel *timePanel() const { return _timePanel; }
    int lastRowInUse() const { return m_nLastRow; }
    QDateTime earliestBegin() const { return m_earliestBegin; }
    QDate shownDate() const { return _date; }
    QList<QString> channelKeys() const { return _mapChannelID; }
    QList<Kestrin_RecordInfo> rowRecords(int row) const;

    static QString channelKey(const Kestrin_RecordInfo &record);
    // The skin colour id of a record type's span.
    static int colourIdOf(int recordType);

signals:
    void playRecords(int row, QList<Kestrin_RecordInfo> records, QDateTime seek);
    void currentItemChanged(int row);

public slots:
    void onRecordSearched(long lDevID, long lChannel, Kestrin_RecordInfo record, int nRes);
    void onClearRecordList();
    void onSeekTime(int row, QDateTime time);
    void onChangeCurrentItem(int row);
    void setItemCurrentTime(int row, QDateTime time);
    void onPlayRecordsDirect(int index, QList<Kestrin_RecordInfo> records);
    void onSynPlayStateChanged(int state);
    void onRecordTypeSearch(int) {}

    void onPlayOrPause(int n) override;
    void StopPlayback(int n) override;
    void onPreFrame(int n) override;
    void onNextFrame(int n) override;
    void onPlayRecord(int n) override;
    void onPlaybackFasted(int n) override;
    void onPlaybackSlowed(int n) override;

private:
    bool synchronous() const { return _synPlayState != 0; }
    // The records of a row that end after `time`; none when the row's first
    // record begins after it.
    QList<Kestrin_RecordInfo> recordsFrom(int row, const QDateTime &time) const;
    // A play control: in synchronous mode on the window of every row in use,
    // else on `window` alone (when `inUse` is set, only for a row in use).
    void control(int (CGlobalLogic::*call)(int), int window, bool inUse = false) const;
    void showRecord(int row, const Kestrin_RecordInfo &record, const QDateTime &begin, const QDateTime &end);

    CTimePanel *_timePanel = nullptr;
    std::array<QMap<QString, Kestrin_RecordInfo>, kRows> _mapRecords;
    QList<QString> _mapChannelID;
    QDate _date;
    int _synPlayState = 0;
    int m_nLastRow = -1;
    QDateTime m_earliestBegin;
};
