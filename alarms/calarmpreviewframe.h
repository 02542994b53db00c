// The "Alarm Preview" pop-up: a frameless dialog with a grid of up to nine
// video panes and, under it, one table row per pane.  It listens to every
// alarm the gateway reports; an alarm that begins on a channel whose linkage
// asks for video opens the channel's live main stream in a free pane for the
// linkage's show time, and every alarm that begins carries out the linkage's
// PTZ action.  Pane i is the library's video window baseIndex + 384 + i.
#pragma once

#include "kestrinclient.h"
#include "liveview/videownd/videowndtypes.h"

#include <QDialog>
#include <QMap>

class CDialogTitle;
class CVideoWnd;
class QComboBox;
class QFrame;
class QStandardItemModel;
class QTableView;
class QToolButton;

struct AlarmPreviewInfo
{
    long lDeviceID = 0;
    int nChannelNo = 0;
    int nWndNo = 0;
    int nTimerID = 0;
    int nCurrentTimes = 0;
    int nTotalTimes = 0;
    int nStatus = 0;
};

class CAlarmPreviewFrame : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPanes = 9;
    static constexpr int kWindowOffset = 384;
    static constexpr int kColumns = 8;
    static constexpr int kTickMs = 1000;
    static constexpr int kPtzGotoPreset = 19;
    static constexpr int kPtzCruiseStart = 28;
    static constexpr int kPtzStep = 5;

    CAlarmPreviewFrame(QWidget *parent, int baseIndex);
    ~CAlarmPreviewFrame() override;

    // The library window of pane i.
    int windowOf(int pane) const { return m_baseIndex + kWindowOffset + pane; }
    // The name of an alarm sub-type; empty outside 0..9.
    static QString alarmTypeName(int subType);

    CVideoWnd *videoWnd() const { return m_videoWnd; }
    CDialogTitle *titleBar() const { return m_titleBar; }
    QTableView *tableView() const { return m_tableView; }
    QStandardItemModel *model() const { return m_model; }
    QToolButton *toggleButton() const { return m_toggleButton; }
    int currentWndNum() const { return m_nCurrentWndNum; }
    int createdWindowNum() const { return m_nCreatedWindowNum; }
    int baseIndex() const { return m_baseIndex; }
    bool isFullScreen() const { return m_bFullScreen; }
    // The record of a pane that has been used; null otherwise.
    const AlarmPreviewInfo *previewInfo(int pane) const { return m_previewList.value(pane); }
    int previewCount() const { return int(m_previewList.size()); }

    void onShowFullScreen(bool fullScreen);

signals:
    void sigWndDBClicked(void *hWnd);

public slots:
    void onDeviceAlarm(Kestrin_LogInfo alarmInfo);
    void onCloseVideo(int nIndex);
    void onVideoOpration(void *hWnd, Btn_Type_EX operation);
    virtual void on_closed_slots();
    void onToggleDeviceTree();
    void closeFrame(int nIndex);
    void changeWndNum(int nWndNum);
    void showAlarmInfo(int nIndex, Kestrin_LogInfo AlarmInfo);
    void setWindowMode(int nIndex);
    void onSelectWndLayout(int nIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AlarmPreviewInfo *recordOf(int pane);
    void openPane(int pane, long deviceId, int channel, int showTime);
    void stopTimer(AlarmPreviewInfo *info);
    void setCell(int row, int column, const QString &text);
    bool anyBusy() const;

    QMap<int, AlarmPreviewInfo *> m_previewList;
    CVideoWnd *m_videoWnd = nullptr;
    QComboBox *m_comboWndLayout = nullptr;
    QFrame *_infoFrame = nullptr;
    QTableView *m_tableView = nullptr;
    QStandardItemModel *m_model = nullptr;
    int m_nCreatedWindowNum = 0;
    int m_nCurrentWndNum = 1;
    int m_baseIndex = 0;
    bool m_bFullScreen = false;
    CDialogTitle *m_titleBar = nullptr;
    QToolButton *m_toggleButton = nullptr;
};
