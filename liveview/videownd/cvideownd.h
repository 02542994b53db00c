// The grid of video panes that every video surface of the client is built
// on.  It creates the panes (one pane class per window type), shows a chosen
// number of them on its page, keeps one pane active, maps between a pane's
// position and its native window handle, forwards per-pane commands and
// relays the panes' user actions to its owner as signals.  The grid never
// talks to the client library; its owner does.
#pragma once

#include "videowndtypes.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <memory>

class CColorControlWidget;
class CPtzCtrlPanel;
class CVideoWidget;
class CVideoWindow;
class CVideoWnd;
class QStackedWidget;
class QVBoxLayout;

// State shared by the grid's methods. A created pane is entered in m_videoWidgetMap and waits in
// m_HideVideoWidgets; SetShowWndNum later moves it to m_VideoWidgetList. The counters are kept by
// hand, so code that changes a container has to adjust its counter too.
struct CVideoWndPrivate
{
    explicit CVideoWndPrivate(CVideoWnd *grid);

    // Builds the pane class of m_nWndType; null for a type without one.
    CVideoWidget *CreateWidget();
    // Adds the page of that index; only the next free index is accepted.
    bool appendTab(int index);
    // Takes a position in the grid and returns null when no pane has been placed there.
    CVideoWidget *GetVideoWidget(int index) const;

    // Panes created so far, shown or not; also the index the next one will get.
    int m_nWndCount = 0;
    // Key into m_videoWidgetMap, not a widget pointer; null until a pane is first activated.
    void *m_hActiveWnd = nullptr;
    // The split last accepted by SetShowWndNum; ActiveNext wraps around at this number.
    int m_nDefaultWndCount = 0;
    _WND_TYPE m_nWndType = Monitor_Wnd;
    int m_nPageCount = 0;
    int m_nShowPageCount = 0;
    int m_nCurrentPage = 0;
    // Panes placed on the page, and so the insert position for the next one. A smaller split does
    // not lower it.
    int m_nShowWndCount = 0;
    // Upper limit for panes created; a split that needs more is refused as a whole.
    int m_nMaxWndCount = 0;
    int m_nSysVersion = 0;
    bool m_bKeepWnd = false;
    QList<CVideoWindow *> m_pageWndList;
    // Holds placed and waiting panes alike, which is why the destructor takes its list of panes to
    // delete from here.
    QMap<void *, CVideoWidget *> m_videoWidgetMap;
    // Placed panes in grid order; an index in the public calls is a position in this list.
    QList<CVideoWidget *> m_VideoWidgetList;
    // Used as a queue: CreateWidget appends and SetShowWndNum takes from the front, so panes are
    // placed in the order they were made.
    QList<CVideoWidget *> m_HideVideoWidgets;
    CVideoWnd *_this = nullptr;
    QObject *m_evnetFilter = nullptr;
    // Borrowed from the grid's member of the same name; null until Init, and then no background is
    // set.
    QImage *m_imageBackgroud = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QStackedWidget *m_stackWidget = nullptr;
};

class CVideoWnd : public QFrame
{
    Q_OBJECT
    friend struct CVideoWndPrivate;
    // Lets the pane class reach the private slots below.
    friend class CVideoWidget;

public:
    // Bounds one split, whatever maxWndCount allows. A request for 65 is ignored, not cut down to
    // 64.
    static constexpr int kMaxShownPanes = 64;

    explicit CVideoWnd(QWidget *parent);
    ~CVideoWnd() override;

    void setEventFilter(QObject *filter);
    // wndType: a _WND_TYPE with a pane class (Alarm_Wnd has none and is
    // refused: the grid then stays empty and ignores every call).
    void Init(int wndType, int maxWndCount, int sysVersion);
    void setWndProportionEnable(bool b);

    // Null when no pane has been placed at that position.
    void *GetHWND(int index) const;
    void *HandleFromeIndex(int index) const;
    int IndexFromHandle(void *hWnd) const;
    CVideoWidget *GetVideoWidget(void *hWnd) const;
    QMap<void *, CVideoWidget *> GetAllWnd() const;
    int GetWndCount() const;
    // The number of panes the page shows in its split, or 0 for a page that does not exist.
    int GetWndCount(int page) const;
    int GetPageCount() const;
    CVideoWindow *GetVideoWindow(int page) const;
    void *GetCurrentWnd() const;
    int currentIndex() const;
    bool IsCurrentWndPlaying() const;
    // Looks only at the panes of the current split, so a channel playing in a hidden pane is not
    // reported.
    bool IsChannelPlaying(long lDevId, int nChannel) const;

    void updateWnd(void *hWnd);
    void resetWnd(void *hWnd);
    void SetWndStatus(void *hWnd, int nStatus);
    void SetWndParam(void *hWnd, long param);
    long GetWndParam(void *hWnd) const;
    void SetWndTitle(void *hWnd, const QString &title);
    void SetMessage(void *hWnd, const QString &text);
    void SetWndRecord(void *hWnd, bool on);
    void SetWndAudio(void *hWnd, bool on);
    void SetWndPlay(void *hWnd, bool on);
    void SetWndBtnState(void *hWnd, Btn_Type_EX type, int nState);
    void SetSoundState(void *hWnd, bool on);
    bool SoundState(void *hWnd) const;
    void SetSpeedInfo(void *hWnd, int speed);
    void SetProgressValue(void *hWnd, int value);
    void SetFishEyeEnable(void *hWnd, bool b, int n);
    void SetFunctionParam(void *hWnd, int n);
    QRect GetFrameRect(void *hWnd, QPoint *pt) const;
    QRect GetFrameRect(int index, QPoint *pt) const;
    void setWndProportion(void *hWnd, double proportion);
    void setWndProportion(int index, double proportion);
    void setWndRealProportion(int index, double proportion);
    void setWndRealProportionEnable(void *hWnd, bool b);
    bool ShowPlaybackPicture(void *hWnd, const QString &path);
    bool isWndFloating(void *hWnd) const;
    void StartPicture(void *hWnd, const QString &path);
    void StopPicture(void *hWnd);
    bool ShowPlatePictrue(void *hWnd, const QString &saveFile, int n, const QString &msg, const QString &file,
                          bool show);
    void SetPTZExtendWidget(QWidget *widget);
    void UnsetPTZExtendWidget();
    void setCurrentColor(int brightness, int contrast, int saturation, int hue);
    void hideFunctionTool(bool b);
    void SetTabBarVisible(bool) {}
    void GetWndPosition() const {}

    CColorControlWidget *colorPanel() const { return m_pColorControl; }
    CPtzCtrlPanel *ptzPanel() const { return m_pPtzControl; }

public slots:
    void SetShowWndNum(int nNum);
    // Does nothing if the handle is unknown or already active, so repeated calls raise no further
    // signals.
    void SetActiveWnd(void *hWnd, bool bSend);
    void SetActiveWnd(int index);
    void ActiveNext(bool);
    void setWndFloating(void *hWnd, bool floating);
    void moveAnyBar();
    void onRealResolutionChanged(int index, int width, int height);
    void onChangeVideoProportion(int index, bool b);

signals:
    void sig_activeWnd(void *hWnd);
    // Carries the pane's GetWinIndex(), sent right after sig_activeWnd for the same change.
    void activeWnd(int index);
    // Gives both handles so that sound can move from one pane to the other; oldWnd is null on the
    // first activation.
    void soundWndChanged(void *oldWnd, void *newWnd);
    void wndBtnClicked(void *hWnd, Btn_Type_EX btnType);
    void sig_OnRightMouseClick(void *hWnd);
    void sig_SliderMoved(void *hWnd, int nValue);
    void sig_SendPtzCommand(void *hWnd, int nCommand, int nType);
    void sig_RectanglePoint(void *hWnd, QPoint p1, QPoint p2);
    void sig_SelectRegion(void *hWnd, QPoint p1, QPoint p2, int nWidth, int nHeight);
    void colorChanged(int brightness, int contrast, int saturation, int hue);
    void colorDefault(int brightness, int contrast, int saturation, int hue);
    void defaultColor();
    void ptzContral(int command, int value);
    void cruiseControl(int command, int tour, int preset, int time);
    void sig_onPtzClicked();
    // Runs towards the panes: CreateWidget connects it to onShowPtzWidget of each Monitor_Wnd
    // pane, so one emit reaches them all.
    void showPtzWidget(bool show);
    void sig_onSetRender(int, bool);
    void sig_ChangeFishMode(void *hWnd, int nMode);
    void sig_onOpenVideoByDrag(void *hWnd, long lDevID, int nChannel);
    void sig_on_ChangeWndByDrag(void *hWnd, int nDragWndNo);
    void sig_onDragFrameStart(void *hWnd);
    // Sent only if the user's Monitor/AutoStream setting is on; nMode is the page's
    // __WND_SHOW_MODE after the switch.
    void sig_DoubleClickChangedStreamType(void *hwnd, int nMode);
    // Sent for Decoder_Wnd panes whatever the AutoStream setting says, with the same kind of
    // nMode.
    void sig_DoubleClickChangedWndType(void *hwnd, int nMode);
    void hideFunction(bool hide);
    void wndClosed(void *hWnd);
    void floatingChanged(void *hWnd, bool floating);
    void sig_OnDbWndClick(void *hWnd);
    void sig_wndNumberChanged(int nNum);

private slots:
    // Answers a pane's own request to become active; unlike SetActiveWnd it has no way to hold the
    // signals back.
    void slot_setActiveWnd(void *hWnd);
    void slot_OnWndBtnClicked(void *hWnd, Btn_Type_EX btnType);
    void slot_OnWndBtnClicked(Btn_Type_EX btnType);
    void slot_dbWndClick(void *hWnd);
    void slot_OnRightMouseClick(void *hWnd);
    void slot_OnChangeProtortion(void *hWnd, int type);
    void slot_OnChangeFishMode(void *hWnd, int mode);
    void slot_OnOpenVideoByDrag(void *hWnd, long lDevId, int nChannel);
    void slot_OnChangeVideoByDrag(void *hWnd, int nDragWndNo);
    void slot_OnStartDragFrame(void *hWnd);
    void slot_ColorBtnClicked();
    void slot_PtzBtnClicked();
    void slot_SliderMoved(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    CVideoWidget *pane(void *hWnd) const;
    CVideoWindow *currentPage() const;

    // Declared before d, so it is destroyed after d, which keeps a plain pointer to this image.
    std::unique_ptr<QImage> m_imageBackgroud;
    std::unique_ptr<CVideoWndPrivate> d;
    // Both panels stay null until Init succeeds, so every use checks them first. They are children
    // of the grid, but its destructor deletes them early, ahead of the panes.
    CColorControlWidget *m_pColorControl = nullptr;
    CPtzCtrlPanel *m_pPtzControl = nullptr;
};
