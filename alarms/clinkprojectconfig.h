// The alarm link project editor ("Alarm Link Config"): a split layout of up
// to 64 panes, each bound to an alarm video number.  The operator picks the
// split with the tool bar, activates a pane, types its number into the side
// panel and presses Return, which binds the number and moves on to the next
// pane; a pane's stop button unbinds it.  "Save" writes the one stored
// project into the program settings file ("AlarmGlobal/AlarmSet", "AlarmName",
// "AlarmWndNum") and announces it with projectEdited.  The panes show no
// video, only what each is bound to.
#pragma once

#include "kestrinclient.h"
#include "liveview/videownd/videowndtypes.h"

#include <QDialog>
#include <QMetaType>
#include <QString>

class CAlarmLinkChannelSetWidget;
class CDeviceTreeWidget;
class CVToolBtnPanel;
class CVideoWnd;
class QLineEdit;
class QToolButton;

// The stored alarm link project.
struct AlarmLinkSetInfo
{
    int id = 0;          // 1 once saved
    QString alarmName;
    QString alarmSet;    // the panes' video numbers joined by "-"
    int alarmWndNum = 0; // panes of the split
};
Q_DECLARE_METATYPE(AlarmLinkSetInfo)

class CLinkProjectConfig : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPanes = 64;
    static constexpr int kDefaultWndNum = 4;
    static constexpr int kMaxNameChars = 32;

    explicit CLinkProjectConfig(QWidget *parent);
    ~CLinkProjectConfig() override;

    // Index below 0: a new project; otherwise the stored one (there is only
    // one, whatever the index).
    void initProject(int index);

    // Binds the video number to pane `pane`; false for an empty number or a
    // pane that already has one (a notice says so).
    bool setWindowChannel(int pane, QString number);
    // Shows the channel of a device on pane `pane` (not saved); false when
    // the library does not know the device.
    bool bindWindowChannel(int pane, long lDeviceID, int nChannel, int nStream);
    // True when any entry of the saved view is set.
    bool isHasSetChannel(const tagKestrin_ViewProjectInfo *view) const;

    // The settings file keys of the stored project.
    static QString alarmSetKey() { return QStringLiteral("AlarmGlobal/AlarmSet"); }
    static QString alarmNameKey() { return QStringLiteral("AlarmGlobal/AlarmName"); }
    static QString alarmWndNumKey() { return QStringLiteral("AlarmGlobal/AlarmWndNum"); }

    QString videoNum(int pane) const { return pane >= 0 && pane < kPanes ? vNum[pane] : QString(); }
    int wndNum() const { return m_WndNum; }
    int projectIndex() const { return _index; }
    const AlarmLinkSetInfo &project() const { return _projectInfo; }
    // The text pane i shows.
    QString paneText(int i) const;

    QLineEdit *nameEdit() const { return _lineEditName; }
    QLineEdit *stayTimeEdit() const { return _lineEditStayTime; }
    CVideoWnd *videoWnd() const { return _videoWnd; }
    CAlarmLinkChannelSetWidget *channelSetWidget() const { return _channelSetWidget; }
    CVToolBtnPanel *toolPanel() const { return m_toolPanel; }
    QToolButton *saveButton() const { return m_btnSave; }
    QToolButton *cancelButton() const { return m_btnCancel; }

signals:
    void updateWndNum(QString vNum, int wNum);
    void projectEdited(AlarmLinkSetInfo info);

public slots:
    void setWndNum(int nwNum);
    void onUpdateVideoNum(QString strvNum, int nvNum);
    void onSave();
    void onVideoOpration(void *hWnd, Btn_Type_EX type);
    void onSetShowWndNum(int n);
    void onBindChannel(long lDeviceID, int nChannel, int nStream, int nSource);
    void onUnBindWindow(int index);
    void onBindView(int viewId);
    void onBtnClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString boundText(int pane, const QString &number) const;
    void showPaneText(int pane, const QString &text);

    QString vNum[kPanes];
    int m_WndNum = kDefaultWndNum;
    QLineEdit *_lineEditName = nullptr;
    QLineEdit *_lineEditStayTime = nullptr;
    CVideoWnd *_videoWnd = nullptr;
    CDeviceTreeWidget *_treeWidget = nullptr;
    CAlarmLinkChannelSetWidget *_channelSetWidget = nullptr;
    int _index = -1;
    AlarmLinkSetInfo _projectInfo;
    CVToolBtnPanel *m_toolPanel = nullptr;
    QToolButton *m_btnSave = nullptr;
    QToolButton *m_btnCancel = nullptr;
};
