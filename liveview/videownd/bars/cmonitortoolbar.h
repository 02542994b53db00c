// One-row tool bar for a video grid: the play commands on the left (stop,
// capture, record, audio and the volume menu) and the split buttons on the
// right (1, 4, 6, 8, 9 and 16 panes, and a "More" menu with 25 and 36).
// The split buttons share one exclusive action group; a split the user picks
// is reported as changePageNum with its pane count.
#pragma once

#include "liveview/videownd/videowndtypes.h"

#include <QFrame>
#include <QMenu>
#include <memory>

class QAction;
class QActionGroup;
class QToolButton;

// The small pop-up of the volume button.
class CVoiceControl : public QMenu
{
    Q_OBJECT

public:
    explicit CVoiceControl(QWidget *parent);
};

struct CMonitorToolBarPrivate
{
    explicit CMonitorToolBarPrivate(QWidget *owner);

    // The split actions in one exclusive group, each the default action of
    // its button; the two menu entries join the group.
    void createActions(QObject *parent);

    QToolButton *btnStop = nullptr;
    QToolButton *btnCapture = nullptr;
    QToolButton *btnRecord = nullptr;
    QToolButton *btnAudio = nullptr;
    QToolButton *btnVoice = nullptr;
    QToolButton *btnOneFrame = nullptr;
    QToolButton *btnFourFrame = nullptr;
    QToolButton *btnSixFrame = nullptr;
    QToolButton *btnEightFrame = nullptr;
    QToolButton *btnNineFrame = nullptr;
    QToolButton *btnSixteenFrame = nullptr;
    QToolButton *btmMoreFrame = nullptr;
    QAction *actionTwoFiveFrame = nullptr;
    QAction *actionThreeSixFrame = nullptr;
    QActionGroup *ag = nullptr;
    QAction *actionOneFrame = nullptr;
    QAction *actionFourFrame = nullptr;
    QAction *actionSixFrame = nullptr;
    QAction *actionEightFrame = nullptr;
    QAction *actionNineFrame = nullptr;
    QAction *actionSixteenFrame = nullptr;
};

class CMonitorToolBar : public QFrame
{
    Q_OBJECT

public:
    explicit CMonitorToolBar(QWidget *parent);
    ~CMonitorToolBar() override;

    const CMonitorToolBarPrivate &parts() const { return *d; }
    QToolButton *checkedButton() const { return m_checkedBtn; }

    // Record and audio buttons on (nState not 0) or off; other types do nothing.
    void setWndBtnState(Btn_Type_EX btnType, int nState);
    // Marks the split of nNum panes; a count without a button marks nothing.
    void SetShowWndNo(int nNum);
    // Stop, capture, record, audio and volume together.
    void setWndToolBtnEnable(bool enable);

signals:
    void changePageNum(int nNum);
    void wndBtnClicked(Btn_Type_EX btnType);
    void stopPlay();
    void capture();
    void record(bool on);

private slots:
    void onFrameButtonClick(QAction *action);
    void OnWndBtnClicked();

private:
    void initUI();
    void initStyleSheet();
    void translations();
    void initSignals();

    std::unique_ptr<CMonitorToolBarPrivate> d;
    QToolButton *m_checkedBtn = nullptr;
};
