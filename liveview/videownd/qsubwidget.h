// The inside of a video pane: the drawing surface, laid out under the title
// strip and optionally letterboxed to an aspect ratio, the idle background
// and a centred message, and the mouse: activation, double click, pane drag,
// region selection and pan-tilt-zoom steered by the mouse position.
#pragma once

#include "videowndtypes.h"

#include <QDateTime>
#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

// Holds the state of one video surface and declares how it meets Qt: public calls and slots change
// the state, the protected handlers take paint, mouse, timer and geometry events, and signals
// carry the results outward. What a drag, a double click, a selected region or a PTZ command leads
// to is left to whoever connects to those signals. The modes are separate flags (m_bPlaying,
// m_bRectangle, m_bEnableSimulatePTZ, m_bFloating) and not one state value, so a change to one
// mode needs a look at the others.
class CVideoFrame;
class CVRToolWidget;
class QToolButton;

class QSubWidget : public QFrame
{
    Q_OBJECT

public:
    // ConfirmDirectOfMouse() returns a plain int and MouseStyle() takes one, so the compiler does
    // not check a direction against this enum.
    enum MouseDirect {
        center = 0,
        goUp = 1,
        goDown = 2,
        goLeft = 3,
        goRight = 4,
        goLeftUp = 5,
        goLeftDown = 6,
        goRightUp = 7,
        goRightDown = 8,
    };

    static constexpr short s_nStepAmount = 5;
    // About 0.414 and 2.414, the slopes at 22.5 and 67.5 degrees, which bound the 45 degree sector
    // around a diagonal. A static double that is not constexpr cannot take its value here, so both
    // need a definition in one source file.
    static const double s_Multiple1; // tan(pi / 8)
    static const double s_Multiple2; // tan(3 pi / 8)
    static constexpr int kTitleHeightPx = 22;
    static constexpr int kRectangleTimerMs = 10;

    QSubWidget(QWidget *parent, int index);
    ~QSubWidget() override;

    static int ConfirmDirectOfMouse(int dx, int dy);

    // A 4:3 height in integer arithmetic: 640 gives 480, and 101 gives 303 / 4 = 75, rounded down.
    // Qt layouts ask for it when the size policy has height-for-width set.
    int heightForWidth(int w) const override { return w * 3 / 4; }

    void RectangleOrSimulate(int n);
    void Refresh();
    bool GetAVWndSimulateInfo() const { return m_bEnableSimulatePTZ; }
    bool isLocalRange() const { return m_bRectangle; }
    bool isPlaying() const { return m_bPlaying; }
    // Reads the same flag as isPlaying(). SetWndStatus() takes an int state, but this answers just
    // playing or not.
    bool GetWndStatus() const { return m_bPlaying; }
    int GetWinIndex() const { return m_nWinIndex; }
    void *GetFrameHWND() const { return m_hWnd; }
    bool isFloating() const { return m_bFloating; }
    // Kept as given: a rectangle with a negative width, or one outside the pane, is neither
    // normalised nor clipped here.
    void SetRegionRect(const QRect &rect) { m_rectRegion = rect; }
    QRect GetRegionRect() const { return m_rectRegion; }
    void SetMessage(const QString &text);
    QString message() const { return m_msg; }
    void setWndProportionEnable(bool b);
    void setWndProportion(double r);
    void setWndRealProportionEnable(bool b);
    void setWndRealProportion(double r);
    QRect GetFrameRect(QPoint *pt) const;
    bool ShowPlaybackPicture(const QString &path);
    bool ShowPlatePicture(const QString &saveFile, int n, const QString &msg, const QString &file, bool show);
    void StatPicture(const QString &path);
    void StopPicture();

    void setWndType(_WND_TYPE type) { m_wndtype = type; }
    _WND_TYPE wndType() const { return m_wndtype; }
    void initWndType(int type);
    // update() queues the repaint, so several calls before the event loop runs end in one
    // paintEvent().
    void PaintOpen() { update(); }
    void setAction(bool) {}
    // The picture painted while the pane is idle (the grid's).
    void setBackgroundImage(const QImage &image);

    // The member starts null, so the result is null until the pane has assigned it; the same goes
    // for the four getters below.
    QWidget *titleWidget() const { return m_TitleWidget; }
    CVideoFrame *videoFrame() const { return m_subFrame; }
    CVideoFrame *pictureWindow() const { return m_PictrueWnd; }
    QToolButton *vrToolButton() const { return m_btnVRTool; }
    CVRToolWidget *vrToolWidget() const { return m_vrtoolWidgt; }
    int titleHeight() const;
    int messagePointSize() const;

public slots:
    void SetWndStatus(int nStatus);
    void setActive(bool bActive, bool bShow);
    void setFloating(bool floating);
    void onOpenVideoByDrag(long lDevID, int nChannel);
    void onChangeWndByDrag(int nDragWndNo);
    void onSetVRFishType(int nType, int mount, int shape);
    void onBtnVRTool(bool on);
    void onTimeOut();

signals:
    void action(QSubWidget *surface);
    void floatingChanged(bool floating);
    void sig_openVideoByDrag(long lDevId, int nChannel);
    void sig_changeWndByDrag(int nDragWndNo);
    void sig_rightBtnClick();
    void DoubleClickVideoWidget(int index);
    void sig_sendPtzCommand(int nCommand, int nType);
    void sig_RectanglePoint(void *hWnd, QPoint start, QPoint cur);
    void sig_selectRegion(void *hWnd, QPoint start, QPoint end, int nWidth, int nHeight);
    void sig_setVRMountAndShapeType(int mount, int shape);
    void sig_vrMouseEventType(int nType, int nPointX, int nPointY, int nFlag);
    void sig_startDrag();
    void sig_mouseMovePoint();
    void sig_setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void changePreportion();
    void MouseStyle(int direction);
    void stopRectangleTimer();
    QPoint toFrame(const QPoint &surfacePoint) const;
    bool insideFrame(const QPoint &surfacePoint) const;
    void ChangedVRWidgetSize();
    void moveVRWidget();

    QString m_msg;
    // Null at first and freed with the pane, unlike m_imageBackgroud, which is held by value and
    // starts as a null QImage.
    std::unique_ptr<QImage> m_image;
    QImage m_imageBackgroud;
    bool m_bhide = false;
    CVideoFrame *m_subFrame = nullptr;
    CVideoFrame *m_PictrueWnd = nullptr;
    bool m_bFloating = false;
    bool m_bKeepWnd = false;
    // 0 can stand for no timer, as startTimer() returns 0 only on failure. m_titleTimerId starts
    // the same way, so there are two ids to tell apart.
    int m_ntimerId = 0;
    int m_nWinIndex = 0;
    void *m_hWnd = nullptr;
    bool m_bEnableSimulatePTZ = false;
    bool m_bRectangle = false;
    QRect m_rectRegion;
    bool m_baction = false;
    int m_nCenterx = 0;
    int m_nCentery = 0;
    int m_stepx = 0;
    int m_stepy = 0;
    bool m_bActive = false;
    int m_nTempCommand = 0;
    int m_nCommand = 0;
    bool m_bPlaying = false;
    double m_wndPreportion = 0;
    // About 1.333; the literals are doubles because 4 / 3 in integers would give 1.
    double m_wndRealPreportion = 4.0 / 3.0;
    bool m_bRealPreportion = false;
    QPoint m_cursorPoint;
    QPoint m_lBtnDownPoint;
    QWidget *m_TitleWidget = nullptr;
    QToolButton *m_btnVRTool = nullptr;
    CVRToolWidget *m_vrtoolWidgt = nullptr;
    QPoint m_PointFrame;
    _WND_TYPE m_wndtype = Monitor_Wnd;
    int m_nFishVRType = 0;
    QDateTime m_leftPressDateTime;
    QPoint startPos;
    QPoint m_floatingPos;
    bool m_vrPressInside = false;
    int m_titleTimerId = 0;
};
