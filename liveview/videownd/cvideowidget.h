// Base of every video pane: the one-pixel border (active or not), the title
// label on the inner surface's title strip, the pane's identity (index,
// native handle, parameter, sound flag) and the pane signals, each of which
// carries the pane handle first.  The pane classes override the virtual
// slots; the grid talks to a pane only through this interface.
#pragma once

#include "qsubwidget.h"
#include "videowndtypes.h"

#include <QFrame>
#include <QPoint>
#include <QRect>

class CVideoFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class CVideoWidget : public QFrame
{
    Q_OBJECT

public:
    // sysVersion: style level; above 5 the title strip is half transparent.
    CVideoWidget(QWidget *parent, int index, int sysVersion, _WND_TYPE wndType);
    ~CVideoWidget() override;

    // Joins the pane to the grid that made it.  The grid calls this once,
    // right after creating the pane; its receiving slots must be reachable
    // from here (public, or the grid befriends CVideoWidget).  A pane with
    // any other parent stays on its own.
    template <class Grid>
    void connectToGrid(Grid *grid);

    virtual void OnActive(bool bActive, bool bShow);
    virtual void setAcceptDrops(bool on);
    virtual void installEventFilter(QObject *filter);
    virtual void SetFishEyeEnable(bool visible, int type);
    virtual void OnChangeProportion(int index);
    virtual void SetWndTitle(const QString &title);

    int GetWinIndex() const { return m_nWndIndex; }
    void *GetFrameHWND() const { return m_hWnd; }
    CVideoFrame *GetWndFrame() const;
    QSubWidget *GetSubWidget() const { return m_frame; }
    QWidget *titleWidget() const { return m_TitleWidget; }
    QLabel *titleLabel() const { return m_lbTitle; }
    _WND_TYPE getWndType() const { return m_frame->wndType(); }
    bool isActive() const { return m_bActive; }

    void SetWndParam(long param) { m_nWndParam = param; }
    long GetWndParam() const { return m_nWndParam; }
    void SetSoundState(bool on) { m_bSound = on; }
    bool SoundState() const { return m_bSound; }

    void ResetWindow();
    void RefreshWnd();
    void updateWnd();
    void SetBtnCheck(Btn_Type_EX type, bool check);
    void SetWndMessage(WndMessage_type type, int nParam1, const QString &strParam2);

    void SetWndStatus(int status) { m_frame->SetWndStatus(status); }
    void SetFunctionParam(int n);
    void setWndProportionEnable(bool b) { m_frame->setWndProportionEnable(b); }
    void setWndProportion(double r) { m_frame->setWndProportion(r); }
    void setWndRealProportion(double r) { m_frame->setWndRealProportion(r); }
    void setWndRealProportionEnable(bool b) { m_frame->setWndRealProportionEnable(b); }
    void SetRegionRect(const QRect &rect) { m_frame->SetRegionRect(rect); }
    QRect GetRegionRect() const { return m_frame->GetRegionRect(); }
    QRect GetFrameRect(QPoint *pt) const { return m_frame->GetFrameRect(pt); }
    bool isFloating() const { return m_frame->isFloating(); }
    bool IsPlaying() const { return m_frame->isPlaying(); }
    bool IsLocalRange() const { return m_frame->isLocalRange(); }
    void StatPicture(const QString &path);
    void StopPicture();
    bool ShowPlaybackPictrue(const QString &path);
    bool ShowPlatePictrue(const QString &saveFile, int n, const QString &msg, const QString &file, bool show);
    void moveTitlebar();
    void ShowTitleWidget(bool) {}

public slots:
    virtual void slot_setBtnCheck(Btn_Type_EX btnType, bool bCheck);
    virtual void slot_resetWnd();
    virtual void slot_wndMesInfo(WndMessage_type type, int nParam1, QString strParam2);

    void slot_onMousePress(QSubWidget *surface);
    void slot_sendPtzCommand(int nCommand, int nType);
    void slot_RectanglePoint(QPoint p1, QPoint p2);
    void slot_OnFloatingChanged(bool b);
    void slot_OnChangeProtortion(int n);
    void slot_OnChangeFishMode(int n);
    void slot_OnOpenVideoByDrag(long lDevId, int nChannel);
    void slot_OnChangeWndByDrag(int nDragWndNo);
    void slot_OnStartDrag();
    void slot_OnMouseRightClick();
    void slot_dbVideoWidget();
    void setSubFloating(bool floating);

signals:
    void sig_activWnd(void *hWnd);
    void sig_OnBtnClick(void *hWnd, Btn_Type_EX btnType);
    void sig_dbWndclick(void *hWnd);
    void sig_sendPtzCommand(void *hWnd, int nCommand, int nType);
    void sig_OnMouseRightBtnClick(void *hWnd);
    void sig_RectanglePoint(void *hWnd, QPoint p1, QPoint p2);
    void sig_colorBtnClicked();
    void sig_ptzBtnClicked();
    void sig_openVideoByDrag(void *hWnd, long lDevId, int nChannel);
    void sig_changeWndByDrag(void *hWnd, int nDragWndNo);
    void sig_startDragFrame(void *hWnd);
    void sig_ChangeProtortion(void *hWnd, int n);
    void sig_ChangeFishMode(void *hWnd, int n);
    void floatingChanged(void *hWnd, bool floating);
    void hideFunction(bool hide);
    void sig_setBtnCheck(Btn_Type_EX btnType, bool bCheck);
    void sig_resetWnd();
    void sig_wndMesInfo(WndMessage_type type, int nParam1, QString strParam2);

protected:
    // A strip button was clicked: the pane becomes active first, so the
    // owner acts on this pane.
    void clicked(Btn_Type_EX button);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QSubWidget *m_frame = nullptr;
    QVBoxLayout *m_vLayout = nullptr;
    QHBoxLayout *m_hLayout = nullptr;
    QVBoxLayout *lay = nullptr;
    QWidget *m_TitleWidget = nullptr;
    QLabel *m_lbTitle = nullptr;
    int m_nWndIndex = 0;
    bool m_bActive = false;
    bool m_bSound = false;
    int m_nVoiceVlaue = 0;
    void *m_hWnd = nullptr;
    bool m_bChangeProportionByOpen = false;
    bool m_bHide = false;
    long m_nWndParam = 0;
};

template <class Grid>
void CVideoWidget::connectToGrid(Grid *grid)
{
    connect(m_frame, &QSubWidget::sig_RectanglePoint, grid, &Grid::sig_RectanglePoint);
    connect(m_frame, &QSubWidget::sig_selectRegion, grid, &Grid::sig_SelectRegion);
    connect(this, &CVideoWidget::sig_activWnd, grid, &Grid::slot_setActiveWnd);
    connect(this, &CVideoWidget::sig_OnBtnClick, grid,
            qOverload<void *, Btn_Type_EX>(&Grid::slot_OnWndBtnClicked));
    connect(this, &CVideoWidget::sig_dbWndclick, grid, &Grid::slot_dbWndClick);
    connect(this, &CVideoWidget::sig_sendPtzCommand, grid, &Grid::sig_SendPtzCommand);
    connect(this, &CVideoWidget::sig_OnMouseRightBtnClick, grid, &Grid::slot_OnRightMouseClick);
    connect(this, &CVideoWidget::sig_RectanglePoint, grid, &Grid::sig_RectanglePoint);
    connect(this, &CVideoWidget::sig_colorBtnClicked, grid, &Grid::slot_ColorBtnClicked);
    connect(this, &CVideoWidget::sig_ptzBtnClicked, grid, &Grid::slot_PtzBtnClicked);
    connect(this, &CVideoWidget::sig_openVideoByDrag, grid, &Grid::slot_OnOpenVideoByDrag);
    connect(this, &CVideoWidget::sig_changeWndByDrag, grid, &Grid::slot_OnChangeVideoByDrag);
    connect(this, &CVideoWidget::sig_startDragFrame, grid, &Grid::slot_OnStartDragFrame);
    connect(grid, &Grid::hideFunction, this, &CVideoWidget::hideFunction);
}
