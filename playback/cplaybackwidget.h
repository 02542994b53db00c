// The "Playback" page: the device and local search panels on tabs, a grid of
// 16 playback panes (windows base..base+15), the position slider, the
// playback tool bar and the three record views (file list, by time, faces
// and pictures), one of them current.
//
// The page keeps what the parts share: the active pane, the channel queries
// still running (one key "<device>_<channel>" per query sent and not yet
// finished), and the current record view.  It turns the panels' search
// requests into gateway queries, plays what the views hand it in the right
// pane, routes the tool bar's commands, and follows the position reports.
// Everything runs on the GUI thread; the gateway's signals from the library's
// threads arrive queued.
#pragma once

#include "kestrinclient.h"
#include "shell/cdropwidget.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct CRequestEnd;
class CDisplayWidget;
class CPlaybackRecordBase;
class CPlaybackRecordFace;
class CPlaybackRecordList;
class CPlaybackRecordTime;
class CPlaybackSearchDevice;
class CPlaybackSearchLocal;
class CPlaybackToolBtnPanel;
class CTabWidget;
class QSlider;
class QToolButton;

class CPlaybackWidget : public CDropWidget
{
    Q_OBJECT
public:
    CPlaybackWidget(QWidget *parent, int baseWndNo);
    ~CPlaybackWidget() override;

    static constexpr int kPanes = 16;
    static constexpr int kNormalSpeed = 1024;
    int GetActiveWndNo() const { return _nActiveWindowNo; }
    int GetBaseWndID() const { return _nBaseWindowNo; }
    void SetActiveWndNo(int n);
    void setPlayBtnEnabled(bool stop, bool pause);
    void SetPtzSpeed(int speed) { _nPTZSpeed = speed; }
    int GetPtzSpeed() const { return _nPTZSpeed; }

    // The parts, for the program's own checks.
    CTabWidget *searchTabs() const { return _tabSearch; }
    CPlaybackSearchDevice *deviceSearch() const { return m_searchDevice; }
    CPlaybackSearchLocal *localSearch() const { return m_searchLocal; }
    CDisplayWidget *displayWidget() const { return _displayWidget; }
    QSlider *slider() const { return _playProgress; }
    CPlaybackToolBtnPanel *toolBar() const { return m_toolBar; }
    CPlaybackRecordList *listView() const { return recListView; }
    CPlaybackRecordTime *timeView() const { return recTimeView; }
    CPlaybackRecordFace *faceView() const { return recFaceView; }
    CPlaybackRecordBase *currentRecordView() const { return _currentRecordView; }
    QToolButton *sideToggle() const { return m_sideToggle; }
    QToolButton *lowerToggle() const { return m_lowerToggle; }
    QList<QString> searchKeys() const { return m_searchList; }
    bool showsPicture() const { return m_bPlayPic; }
    int recordType() const { return m_nRecordType; }

signals:
    void preSearchRecord();
    void searchStateChanged(bool searching);
    void emitChangeDevicesTree(int source);
    void emitclosePlayWnd(int window);
    void emitChangedStopedStyle(bool enabled);
    void emitChangedPausedStyle(bool playing);
    void emitChangedPausedStyleFrame(bool playing);
    void playbackSlowedSpeed(int speed);
    void playbackFastedSpeed(int speed);
    void emitPlayRecord(int index);
    void emitChangeWindowMode(int mode);
    void emitChangeLocalStyle();
    void emitChangeRemoteStyle();
    void setCurModexIndex(int index);

public slots:
    void onActiveWnd(int index);
    void onPlayOrPause();
    void onStopBtnClicked();
    void onNextFrame();
    void onPreFrame();
    void onSlowBtnClicked();
    void onFastBtnClicked();
    void onOpenFile();
    void onPlayLocalFile(QString path);
    void onPlaybackRecordsByFile(QList<Kestrin_RecordInfo> records);
    void onPlaybackAlarmRecord(Kestrin_RecordInfo record);
    void onPlaybackRecordsByTime(int index, QList<Kestrin_RecordInfo> records, QDateTime time);
    void onPlaybackRecordsByTime(QList<tagKestrin_TimeRecordInfo> ranges);
    void onPlayPicture(char *filePath);
    int onQueryLocalRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end, int type);
    void onQueryDeviceRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end, int type,
                             int nSearchNum, int nStreamType);
    void onRecordSearched(long lDevID, long lChannel, Kestrin_RecordInfo record, int nRes);
    void onIsSearching(bool &bSearching);
    void onRecordTypeSearch(int nRecordType);
    void onSearchRecord_CloseAllPlayBack();
    void onPlayTimeChanged(long window, long position, long time);
    void onSeek(int timet);
    void onStoped(bool stopped, long deviceId, int channel, int window);
    void onPlaybackFailed(int window, int result);
    void onToggleSearchPannelSource(int index);
    void onToggleRecordPannel(bool visible);
    void onToggleRecordPanelType(int type);
    void onStopPlayBackVideo(int nIndex);
    void onPlayByTime(QDateTime) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void connectParts();
    void addSearchKey(long device, int channel);
    void deviceQueryEnded(const QString &key, bool tracked, bool face, const CRequestEnd &end);
    void resetSpeeds();
    int activeIndex() const { return _nActiveWindowNo - _nBaseWindowNo; }

    CTabWidget *_tabSearch = nullptr;
    CDisplayWidget *_displayWidget = nullptr;
    QSlider *_playProgress = nullptr;
    CPlaybackRecordList *recListView = nullptr;
    CPlaybackRecordTime *recTimeView = nullptr;
    CPlaybackRecordFace *recFaceView = nullptr;
    int _nActiveWindowNo = 0;
    int _nBaseWindowNo = 0;
    int _nPTZSpeed = 5;
    bool m_bPlayPic = false;
    CPlaybackRecordBase *_currentRecordView = nullptr;
    QList<QString> m_searchList;
    int m_nRecordType = 0;

    // The keys of m_searchList whose device searches still wait: each ends
    // with what the gateway tells of it (the shared time limit included),
    // not with a row.
    QList<QString> m_deviceSearches;
    CPlaybackSearchDevice *m_searchDevice = nullptr;
    CPlaybackSearchLocal *m_searchLocal = nullptr;
    CPlaybackToolBtnPanel *m_toolBar = nullptr;
    QToolButton *m_sideToggle = nullptr;
    QToolButton *m_lowerToggle = nullptr;
};
