/*
 * Runs the surface of one pane: it places the native drawing frame below a title strip and turns
 * mouse input into signals. SetWndStatus decides whether the strip shows, and changePreportion
 * derives the frame's place from the strip, the surface size and the wanted ratio. Left-button
 * input serves PTZ steering, a dragged rectangle or the start of a drag, whichever mode is set,
 * while fisheye events go out beside these. Press, move and release share startPos, m_baction and
 * the command fields, so each handler relies on what the one before it left there.
 */
#include "qsubwidget.h"

#include "cvideoframe.h"
#include "cvideowidget.h"
#include "cvrtoolwidget.h"
#include "panescale.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimerEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <array>
#include <cmath>

namespace {
// The angle bands of the eight directions are computed with this value of pi.
constexpr double kPi = 3.1415926;
constexpr int kMessageFontDivisor = 25;
constexpr int kRegionMinPx = 5;
constexpr int kPictureWindowPx = 20;
constexpr qreal kPictureWindowOpacity = 0.7;
constexpr int kVRButtonPx = 20;
constexpr int kVRButtonSmallPx = 10;
constexpr int kVRNarrowSurfacePx = 240;
// The column and row counts must match the grid that CVRToolWidget builds: a mount button and ten
// shapes in the upper row, or five shapes in a single row.
constexpr int kVRTwoRowColumns = 11;
constexpr int kVRTwoRowRows = 2;
constexpr int kVROneRowColumns = 5;
// Vr mouse events towards the fisheye renderer.
constexpr int kVRPress = 0;
constexpr int kVRRelease = 1;
constexpr int kVRMove = 2;
// Carries the offset from the press point and a time, where the other events carry a position in
// the frame.
constexpr int kVRDrag = 3;
constexpr int kVRWheel = 4;

// Indexed by direction, so the order must follow the direction constants from center to
// goRightDown.
const char *const kPtzCursors[] = {
    ":/resources/images/ptzcenter.png",   ":/resources/images/ptzup.png",      ":/resources/images/ptzdown.png",
    ":/resources/images/ptzleft.png",     ":/resources/images/ptzright.png",   ":/resources/images/ptzleftup.png",
    ":/resources/images/ptzleftdown.png", ":/resources/images/ptzrightup.png", ":/resources/images/ptzrightdown.png",
};

// The cursors are made at the first call, because pixmaps need a running GUI application, and
// reused afterwards. The direction is not checked here; MouseStyle lets only valid ones through.
const QCursor &ptzCursor(int direction)
{
    static std::array<QCursor, std::size(kPtzCursors)> cursors;
    static bool made = false;
    if (!made) {
        for (size_t i = 0; i < cursors.size(); ++i)
            cursors[i] = QCursor(QPixmap(QLatin1String(kPtzCursors[i])));
        made = true;
    }
    return cursors[size_t(direction)];
}

// 1: within 22.5 degrees of the horizontal; 0: the diagonal band; -1: within
// 22.5 degrees of the vertical.
int Directin(int a, int b)
{
    // Both arguments are lengths, not negative. With a = 100, b up to 41 counts as horizontal, 42
    // to 241 as diagonal and 242 or more as vertical.
    if (b < a * QSubWidget::s_Multiple1)
        return 1;
    if (b <= a * QSubWidget::s_Multiple2)
        return 0;
    return -1;
}

int pick(int band, int horizontal, int diagonal, int vertical)
{
    return band > 0 ? horizontal : band == 0 ? diagonal : vertical;
}
} // namespace

// About 0.414 and 2.414, the slopes at 22.5 and 67.5 degrees. Comparing b with a multiple of a
// avoids an arctangent and a division by zero.
const double QSubWidget::s_Multiple1 = std::tan(kPi / 8);
const double QSubWidget::s_Multiple2 = std::tan(3 * kPi / 8);

QSubWidget::QSubWidget(QWidget *parent, int index)
    : QFrame(parent)
    , m_nWinIndex(index)
{
    setObjectName(QStringLiteral("QSubWidget"));
    // Moves without a button reach the surface only with tracking on: the
    // PTZ cursor follows them.
    setMouseTracking(true);

    m_subFrame = new CVideoFrame(this, 0);
    m_subFrame->setMouseTracking(true);
    m_subFrame->installEventFilter(this);
    m_subFrame->setSizePolicy(QSizePolicy::Expanding, m_subFrame->sizePolicy().verticalPolicy());
    // Asking for the id forces the frame to have a native window. The handle is kept because the
    // rectangle signals pass it on to name the frame they belong to.
    m_hWnd = reinterpret_cast<void *>(m_subFrame->winId());
    setCursor(Qt::PointingHandCursor);

    // Under another kind of parent the double-click signal is left for the owner to connect.
    if (auto *pane = qobject_cast<CVideoWidget *>(parent))
        connect(this, &QSubWidget::DoubleClickVideoWidget, pane, &CVideoWidget::slot_dbVideoWidget);

    m_TitleWidget = new QWidget(this);
    // The drawing surface's native window makes its siblings native too.
    // The strip's own window is made now, before any translucent background
    // asks for one with an alpha channel, which an X server without a
    // compositor leaves blank.
    m_TitleWidget->winId();
    m_TitleWidget->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:0px;}"));
    m_TitleWidget->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_TitleWidget->hide();
    m_TitleWidget->setFixedHeight(PaneScale::px(kTitleHeightPx));
    m_TitleWidget->setCursor(Qt::ArrowCursor);
    m_PointFrame = QPoint(0, titleHeight());

    connect(m_subFrame, &CVideoFrame::setWndStatus, this, &QSubWidget::SetWndStatus);
    connect(m_subFrame, &CVideoFrame::sig_setVRFishType, this, &QSubWidget::onSetVRFishType);
    connect(m_subFrame, &CVideoFrame::sig_openVideoByDrag, this, &QSubWidget::onOpenVideoByDrag);
    connect(m_subFrame, &CVideoFrame::sig_changeWndByDrag, this, &QSubWidget::onChangeWndByDrag);
    // Signals joined to signals: the frame emits them again, so whoever listens to the frame needs
    // no knowledge of this surface.
    connect(this, &QSubWidget::sig_setVRMountAndShapeType, m_subFrame, &CVideoFrame::sig_setVRMountAndShapeType);
    connect(this, &QSubWidget::sig_vrMouseEventType, m_subFrame, &CVideoFrame::sig_vrMouseEventType);

    // A second, small frame for plate pictures, over the video's upper left corner. Its size here
    // is only a start; resizeEvent makes it a third of the surface each way.
    m_PictrueWnd = new CVideoFrame(this, 1);
    m_PictrueWnd->setFixedSize(kPictureWindowPx, kPictureWindowPx);
    m_PictrueWnd->move(0, titleHeight());
    m_PictrueWnd->setWindowOpacity(kPictureWindowOpacity);
    m_PictrueWnd->hide();
}

QSubWidget::~QSubWidget() = default;

int QSubWidget::titleHeight() const
{
    return m_TitleWidget->height();
}

int QSubWidget::messagePointSize() const
{
    // Below 25 pixels of width the size would come out as 0, which fonts refuse.
    return qMax(1, width() / kMessageFontDivisor);
}

// Each quadrant is folded onto positive lengths, then the band picks the direction. Screen y grows
// downwards, so a positive dy means down. For dx = -100 and dy = -50 the band is diagonal and the
// result is goLeftUp. An offset of (0, 0) would end as goLeft, but the caller takes it as center
// before it gets here.
int QSubWidget::ConfirmDirectOfMouse(int dx, int dy)
{
    if (dx > 0 && dy > 0)
        return pick(Directin(dx, dy), goRight, goRightDown, goDown);
    if (dx < 0 && dy > 0)
        return pick(Directin(-dx, dy), goLeft, goLeftDown, goDown);
    if (dx < 0 && dy < 0)
        return pick(Directin(-dx, -dy), goLeft, goLeftUp, goUp);
    if (dx > 0 && dy < 0)
        return pick(Directin(dx, -dy), goRight, goRightUp, goUp);
    if (dx == 0 && dy > 0)
        return goDown;
    if (dx == 0 && dy < 0)
        return goUp;
    if (dy == 0 && dx > 0)
        return goRight;
    return goLeft;
}

// --- state -----------------------------------------------------------------------

void QSubWidget::SetWndStatus(int nStatus)
{
    // Every state but idle counts as playing here, a still picture included.
    m_bPlaying = nStatus != PaneState_Idle;
    m_TitleWidget->setVisible(m_bPlaying);
    m_subFrame->setType(0);
    // While video plays, the library paints the whole surface for every
    // frame: nothing under it needs painting first.
    m_subFrame->setAttribute(Qt::WA_OpaquePaintEvent,
                             nStatus == PaneState_Playing || nStatus == PaneState_PlayingNoTitle);
    if (nStatus == PaneState_PlayingNoTitle) {
        // Must be set before changePreportion, which gives the strip's height to the frame while
        // this flag is on.
        m_bhide = true;
        m_TitleWidget->hide();
        changePreportion();
    } else if (nStatus == PaneState_Picture) {
        m_bhide = true;
        m_TitleWidget->hide();
        m_subFrame->setType(1);
    } else {
        m_bhide = false;
        changePreportion();
    }
    // No frames arrive to cover the surface in the idle state, so it asks for its own repaint.
    if (!m_bPlaying) {
        m_subFrame->update();
        update();
    }
}

void QSubWidget::setActive(bool bActive, bool)
{
    // Stored even while the strip is hidden, since moveEvent and onTimeOut read it later.
    m_bActive = bActive;
    if (m_bhide)
        return;
    m_TitleWidget->setVisible(m_bPlaying);
    if (bActive)
        m_TitleWidget->raise();
}

// The two modes exclude each other: 1 is PTZ steering, 0 turns both off, and any other value
// selects the rectangle.
void QSubWidget::RectangleOrSimulate(int n)
{
    if (n == 1) {
        m_bEnableSimulatePTZ = true;
        m_bRectangle = false;
    } else {
        m_bEnableSimulatePTZ = false;
        m_bRectangle = n != 0;
    }
}

void QSubWidget::Refresh()
{
    RectangleOrSimulate(0);
    update();
}

void QSubWidget::SetMessage(const QString &text)
{
    m_msg = text;
    update();
}

void QSubWidget::setBackgroundImage(const QImage &image)
{
    m_imageBackgroud = image;
    update();
}

void QSubWidget::initWndType(int type)
{
    m_wndtype = _WND_TYPE(type);
    // For the remaining window types the frame is hidden, so drops have to be accepted by the
    // surface itself.
    if (type != Monitor_Wnd && type != Playback_Wnd && type != Decoder_Wnd && type != Map_Wnd) {
        m_subFrame->hide();
        setAcceptDrops(true);
    }
}

// --- layout ----------------------------------------------------------------------

void QSubWidget::setWndProportionEnable(bool b)
{
    if (b == m_bKeepWnd)
        return;
    m_bKeepWnd = b;
    changePreportion();
}

void QSubWidget::setWndProportion(double r)
{
    m_wndPreportion = r;
    changePreportion();
}

// Turning this off leaves the ratio in force as it is until setWndProportion sets another.
void QSubWidget::setWndRealProportionEnable(bool b)
{
    m_bRealPreportion = b;
    if (b) {
        m_wndPreportion = m_wndRealPreportion;
        changePreportion();
    }
}

void QSubWidget::setWndRealProportion(double r)
{
    if (m_bRealPreportion) {
        m_wndPreportion = r;
        changePreportion();
    }
    // Remembered while the switch is off too, so that turning it on can apply the latest real
    // ratio at once.
    m_wndRealPreportion = r;
}

// Fits the frame into the area below the strip. The ratio is width to height; zero or less means
// the whole area.
void QSubWidget::changePreportion()
{
    const int w = width();
    const int h = height();
    const int t = m_bhide ? 0 : titleHeight();
    const double r = m_wndPreportion;
    QPoint pos(0, t);
    QSize size(w, h - t);
    if (m_bKeepWnd && r > 0) {
        // Full height is tried first. With w = 800, h = 420, a strip of 20 and a ratio of 1.5, a
        // is 600, so the frame is 600 x 400 at (100, 20).
        const int a = int((h - t) * r);
        if (a <= w) {
            size = QSize(a, h - t);
            pos = QPoint((w - a) / 2, t);
        } else {
            // Full height would be too wide, so the width decides. b is the height of strip and
            // frame together, hence the subtraction of t.
            const int b = int(w / r);
            size = QSize(w, b - t);
            pos = QPoint(0, (h - b) / 2 + t);
        }
    }
    m_PointFrame = pos;
    m_subFrame->move(pos);
    // A surface lower than its strip gives a negative height, which is raised to 0.
    m_subFrame->setFixedSize(size.expandedTo(QSize(0, 0)));
    // The fisheye button and tool hang on the frame's lower left corner and must follow it. Sizes
    // come first, because the move reads their heights.
    if (m_btnVRTool) {
        ChangedVRWidgetSize();
        moveVRWidget();
    }
}

// The rectangle is in surface coordinates; pt, when given, receives the frame's corner in screen
// coordinates.
QRect QSubWidget::GetFrameRect(QPoint *pt) const
{
    if (pt)
        *pt = m_subFrame->mapToGlobal(QPoint(0, 0));
    return m_subFrame->geometry();
}

// --- pictures --------------------------------------------------------------------

bool QSubWidget::ShowPlaybackPicture(const QString &path)
{
    return m_subFrame->ShowPlaybackPicture(path);
}

// Without a playing pane the small window is hidden and the request answered with false.
bool QSubWidget::ShowPlatePicture(const QString &saveFile, int n, const QString &msg, const QString &file, bool show)
{
    if (!m_bPlaying) {
        m_PictrueWnd->hide();
        return false;
    }
    if (m_PictrueWnd->isHidden())
        m_PictrueWnd->show();
    return m_PictrueWnd->ShowPlatePicture(saveFile, n, msg, file, show);
}

void QSubWidget::StatPicture(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!m_image)
        m_image = std::make_unique<QImage>(path);
    m_subFrame->hide();
    update();
}

void QSubWidget::StopPicture()
{
    m_image.reset();
    m_subFrame->show();
    update();
}

// --- floating --------------------------------------------------------------------

void QSubWidget::setFloating(bool floating)
{
    if (floating) {
        // Read before the flags change: as a child the surface has a position relative to its
        // parent, as a window one on the screen.
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        setWindowFlags(Qt::Window);
        move(topLeft);
        // Changing the window flags hides a widget, so it has to be shown again; the same holds
        // for docking below.
        showNormal();
        m_bFloating = true;
    } else {
        setWindowFlags(Qt::Widget);
        show();
        m_bFloating = false;
    }
    emit floatingChanged(m_bFloating);
}

void QSubWidget::closeEvent(QCloseEvent *event)
{
    // Closing the floating window docks the surface; the pane keeps it.
    if (m_bFloating) {
        setFloating(false);
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
}

void QSubWidget::onOpenVideoByDrag(long lDevID, int nChannel)
{
    emit sig_openVideoByDrag(lDevID, nChannel);
}

void QSubWidget::onChangeWndByDrag(int nDragWndNo)
{
    emit sig_changeWndByDrag(nDragWndNo);
}

// An early return leaves the timer running, so hiding the strip is tried again at the next tick:
// it waits while the left button is down or the pane is not active.
void QSubWidget::onTimeOut()
{
    if ((QApplication::mouseButtons() & Qt::LeftButton) || !m_bActive)
        return;
    if (m_titleTimerId) {
        killTimer(m_titleTimerId);
        m_titleTimerId = 0;
    }
    if (m_TitleWidget->isVisible())
        m_TitleWidget->hide();
}

// --- fisheye tool ----------------------------------------------------------------

void QSubWidget::onSetVRFishType(int nType, int mount, int shape)
{
    // Type 0 removes the tool. The pointers are cleared because layout and click handling test
    // them, and the zero type stops the fisheye mouse events.
    if (nType == 0) {
        delete m_btnVRTool;
        m_btnVRTool = nullptr;
        delete m_vrtoolWidgt;
        m_vrtoolWidgt = nullptr;
        m_nFishVRType = 0;
        return;
    }
    // The tool is built once. Later calls only update the checked mount and shape, so switching to
    // another lens type takes a call with type 0 in between.
    if (!m_btnVRTool && nType != m_nFishVRType) {
        m_nFishVRType = nType;
        m_btnVRTool = new QToolButton(this);
        m_btnVRTool->setObjectName(QStringLiteral("VRTool"));
        m_btnVRTool->setCheckable(true);
        m_btnVRTool->setChecked(false);
        m_btnVRTool->setToolTip(tr("VR Tools"));
        m_btnVRTool->setFixedSize(PaneScale::px(kVRButtonPx), PaneScale::px(kVRButtonPx));
        m_btnVRTool->setFocusPolicy(Qt::TabFocus);
        // The sheet is set on the surface, replacing any it had, but its selectors reach only the
        // button named VRTool.
        setStyleSheet(QStringLiteral("#VRTool{border:0px;background:rgba(0,0,0,200);"
                                     "border-image:url(%1/VRSoft/VR_Tool_Normal.png);}"
                                     "#VRTool:hover,#VRTool:pressed,#VRTool:checked{"
                                     "border-image:url(%1/VRSoft/VR_Tool_Select.png);}")
                          .arg(CStyleManager::styleDir + QStringLiteral("/icons")));
        connect(m_btnVRTool, &QToolButton::clicked, this, &QSubWidget::onBtnVRTool);
        m_vrtoolWidgt = new CVRToolWidget(nType, mount, shape, this);
        m_vrtoolWidgt->hide();
        connect(m_vrtoolWidgt, &CVRToolWidget::sig_setVRMountAndShapeType, this,
                &QSubWidget::sig_setVRMountAndShapeType);
        ChangedVRWidgetSize();
        moveVRWidget();
        m_btnVRTool->show();
    } else if (m_vrtoolWidgt) {
        m_vrtoolWidgt->setShowType(mount, shape);
    }
}

void QSubWidget::onBtnVRTool(bool on)
{
    if (!m_vrtoolWidgt)
        return;
    if (on) {
        moveVRWidget();
        m_vrtoolWidgt->show();
        m_vrtoolWidgt->raise();
    } else {
        m_vrtoolWidgt->hide();
    }
}

// Needs an existing m_btnVRTool; both callers see to that. At GUI scale 1 a frame of 240 pixels or
// more gets buttons of 20, and a two-row tool of 220 x 40; a narrower one gets 10 and 110 x 20.
void QSubWidget::ChangedVRWidgetSize()
{
    const bool narrow = m_subFrame->width() < PaneScale::px(kVRNarrowSurfacePx);
    const int side = PaneScale::px(narrow ? kVRButtonSmallPx : kVRButtonPx);
    m_btnVRTool->setFixedSize(side, side);
    if (!m_vrtoolWidgt)
        return;
    m_vrtoolWidgt->changedBtnSize(narrow ? 1 : 0);
    switch (m_vrtoolWidgt->getVRType()) {
    case 1:
        m_vrtoolWidgt->setFixedSize(kVRTwoRowColumns * side, kVRTwoRowRows * side);
        break;
    case 2:
        m_vrtoolWidgt->setFixedSize(kVROneRowColumns * side, side);
        break;
    default:
        m_vrtoolWidgt->setFixedSize(0, 0);
        break;
    }
}

void QSubWidget::moveVRWidget()
{
    const QRect frame = m_subFrame->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A frame with top 20 and
    // height 400 puts a button of 20 at y = 400.
    m_btnVRTool->move(frame.left(), frame.bottom() + 1 - m_btnVRTool->height());
    // Placed from the button's new geometry, so the button has to move first.
    if (m_vrtoolWidgt)
        m_vrtoolWidgt->move(m_btnVRTool->geometry().right() + 1, frame.bottom() + 1 - m_vrtoolWidgt->height());
}

// --- painting and geometry -------------------------------------------------------

void QSubWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background is for idle panes only, while the message below is drawn in any state.
    if (!m_bPlaying && m_wndtype != Decoder_Wnd && m_wndtype != TourConfig_Wnd && !m_imageBackgroud.isNull())
        painter.drawImage(rect(), m_imageBackgroud);
    if (!m_msg.isEmpty()) {
        QFont font = painter.font();
        font.setPointSize(messagePointSize());
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 255));
        painter.drawText(rect(), Qt::AlignCenter, m_msg);
    }
}

void QSubWidget::resizeEvent(QResizeEvent *event)
{
    // Integer halves: the mouse code uses twice these values as the surface's far edges, so a
    // width of 401 counts as 400. The steps set the half size of the central PTZ zone.
    m_nCenterx = width() / 2;
    m_nCentery = height() / 2;
    m_stepx = m_nCenterx / s_nStepAmount;
    m_stepy = m_nCentery / s_nStepAmount;
    changePreportion();
    m_PictrueWnd->move(0, titleHeight());
    m_PictrueWnd->setFixedSize(width() / 3, height() / 3);
    m_subFrame->update();
    QFrame::resizeEvent(event);
}

void QSubWidget::moveEvent(QMoveEvent *event)
{
    if (m_bActive && m_bPlaying && !m_bhide)
        m_TitleWidget->show();
    QFrame::moveEvent(event);
}

void QSubWidget::enterEvent(QEnterEvent *) {}

void QSubWidget::leaveEvent(QEvent *) {}

// --- mouse -----------------------------------------------------------------------

QPoint QSubWidget::toFrame(const QPoint &surfacePoint) const
{
    // The result may be negative or lie beyond the frame; callers check this where it matters.
    return surfacePoint - m_subFrame->pos();
}

bool QSubWidget::insideFrame(const QPoint &surfacePoint) const
{
    return m_subFrame->geometry().contains(surfacePoint);
}

void QSubWidget::MouseStyle(int direction)
{
    // m_nTempCommand is the direction under the cursor, m_nCommand the one last sent as started.
    // Pressing the button copies the first to the second.
    m_nTempCommand = direction;
    if (direction >= center && direction <= goRightDown)
        setCursor(ptzCursor(direction));
    else
        setCursor(Qt::ArrowCursor);
}

void QSubWidget::stopRectangleTimer()
{
    if (m_ntimerId) {
        killTimer(m_ntimerId);
        m_ntimerId = 0;
    }
}

void QSubWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Only a press inside the frame arms the drag that mouseMoveEvent sends on leaving it; a
        // press on the strip does not.
        if (m_nFishVRType != 0 && insideFrame(pos)) {
            m_leftPressDateTime = QDateTime::currentDateTime();
            m_vrPressInside = true;
            const QPoint fp = toFrame(pos);
            emit sig_vrMouseEventType(kVRPress, fp.x(), fp.y(), 0);
        }
        m_baction = true;
        emit action(this);
        startPos = pos;
        if (m_bEnableSimulatePTZ) {
            // A command goes out with 0 at the press and with 1 when it ends: at release, on a
            // change of direction or on leaving the surface.
            m_nCommand = m_nTempCommand;
            emit sig_sendPtzCommand(m_nCommand, 0);
        } else if (m_bRectangle) {
            m_lBtnDownPoint = pos;
            // The point (0, 0) stands for no movement yet; timerEvent and the release both test
            // for it.
            m_cursorPoint = QPoint(0, 0);
            // A timer left from an earlier press would lose its id at the next assignment and
            // could not be stopped any more.
            stopRectangleTimer();
            m_ntimerId = startTimer(kRectangleTimerMs);
        }
    } else if (event->button() == Qt::RightButton) {
        emit sig_rightBtnClick();
    }
    QFrame::mousePressEvent(event);
}

void QSubWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base would treat the double click as one more press.
    if (event->button() == Qt::LeftButton)
        emit DoubleClickVideoWidget(m_nWinIndex);
}

void QSubWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_nFishVRType != 0) {
        if (insideFrame(pos)) {
            const QPoint fp = toFrame(pos);
            emit sig_vrMouseEventType(kVRMove, fp.x(), fp.y(), 0);
        } else if (m_vrPressInside && m_baction) {
            // Cleared so that leaving the frame sends one drag per press, not one for every
            // further move outside.
            m_vrPressInside = false;
            const QPoint offset = pos - startPos;
            emit sig_vrMouseEventType(kVRDrag, offset.x(), offset.y(),
                                      int(QDateTime::currentDateTime().msecsTo(m_leftPressDateTime)));
        }
    }

    if (m_bEnableSimulatePTZ) {
        const int x = pos.x();
        const int y = pos.y();
        // Leaving the surface ends the command. With both fields cleared and the button still
        // held, coming back starts the direction found there as a new one.
        if (x < 0 || y < 0 || x > 2 * m_nCenterx || y > 2 * m_nCentery) {
            setCursor(Qt::ArrowCursor);
            emit sig_sendPtzCommand(m_nCommand, 1);
            m_nCommand = 0;
            m_nTempCommand = 0;
            return;
        }
        const int dx = x - m_nCenterx;
        const int dy = y - m_nCentery;
        const int direction =
            (std::abs(dx) <= m_stepx && std::abs(dy) <= m_stepy) ? int(center) : ConfirmDirectOfMouse(dx, dy);
        MouseStyle(direction);
        // Still in the same direction: the command is already running and must not be sent again.
        if (m_nTempCommand == m_nCommand && m_nCommand != 0)
            return;
        // Going from one direction to another with the button held sends the old one with 1, then
        // the new one with 0. Without the button only the cursor and m_nTempCommand change.
        if (m_baction) {
            if (m_nCommand > 0) {
                emit sig_sendPtzCommand(m_nCommand, 1);
                m_nCommand = m_nTempCommand;
            }
            if (m_nTempCommand > 0) {
                emit sig_sendPtzCommand(m_nTempCommand, 0);
                m_nCommand = m_nTempCommand;
            }
        }
        return;
    }
    if (m_bRectangle) {
        // Limited to the surface, so that dragging past its edge still gives a point. Nothing is
        // emitted here; timerEvent reports the rectangle at its own pace.
        if (m_baction)
            m_cursorPoint = QPoint(qBound(0, pos.x(), 2 * m_nCenterx), qBound(0, pos.y(), 2 * m_nCentery));
        return;
    }
    // The distance keeps a slightly shaky click from becoming a drag. The signal can come
    // repeatedly during one press, once for each move beyond it.
    if (m_baction && (pos - startPos).manhattanLength() >= QApplication::startDragDistance())
        emit sig_startDrag();
    QFrame::mouseMoveEvent(event);
}

void QSubWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_nFishVRType != 0 && insideFrame(pos)) {
            const QPoint offset = pos - startPos;
            const QPoint fp = toFrame(pos);
            // The drag, with the whole offset and the time since the press in milliseconds, goes
            // out before the release.
            emit sig_vrMouseEventType(kVRDrag, offset.x(), offset.y(),
                                      int(m_leftPressDateTime.msecsTo(QDateTime::currentDateTime())));
            emit sig_vrMouseEventType(kVRRelease, fp.x(), fp.y(), 0);
        }
        m_vrPressInside = false;
        // Done before the early returns below, so a rejected rectangle leaves neither a held
        // button nor a running timer behind.
        m_baction = false;
        stopRectangleTimer();
        if (m_bEnableSimulatePTZ) {
            emit sig_sendPtzCommand(m_nCommand, 1);
            m_nCommand = 0;
        } else if (m_bRectangle) {
            if (m_cursorPoint == QPoint(0, 0))
                return;
            const QPoint p1 = toFrame(m_lBtnDownPoint);
            const QPoint p2 = toFrame(m_cursorPoint);
            // A click, not a rectangle.
            if (std::abs(p1.x() - p2.x()) < kRegionMinPx && std::abs(p1.y() - p2.y()) < kRegionMinPx)
                return;
            const int fw = m_subFrame->width();
            const int fh = m_subFrame->height();
            const auto inside = [fw, fh](const QPoint &p) {
                return p.x() >= 0 && p.x() <= fw && p.y() >= 0 && p.y() <= fh;
            };
            // The cursor was limited to the surface, not to the frame. With the frame at (0, 20),
            // a drag ending at (100, 10) becomes (100, -10) and is dropped.
            if (!inside(p1) || !inside(p2))
                return;
            // The points are in frame pixels, and the frame's size goes with them to give their
            // range.
            emit sig_selectRegion(m_hWnd, p1, p2, fw, fh);
            m_lBtnDownPoint = QPoint(0, 0);
            m_cursorPoint = QPoint(0, 0);
            const QPoint origin = toFrame(QPoint(0, 0));
            // Two equal points describe a rectangle of no size, sent after the last one the timer
            // reported.
            emit sig_RectanglePoint(m_hWnd, origin, origin);
        }
    }
    QFrame::mouseReleaseEvent(event);
}

void QSubWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_nFishVRType != 0 && insideFrame(pos)) {
        const QPoint fp = toFrame(pos);
        // The last argument is the vertical wheel angle in eighths of a degree, usually 120 per
        // notch; turning towards the user makes it negative.
        emit sig_vrMouseEventType(kVRWheel, fp.x(), fp.y(), event->angleDelta().y());
    }
    QFrame::wheelEvent(event);
}

void QSubWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_ntimerId) {
        // Waits for the first move after the press, which had set the cursor point to (0, 0).
        if (m_baction && m_cursorPoint.x() > 0 && m_cursorPoint.y() > 0)
            emit sig_RectanglePoint(m_hWnd, toFrame(m_lBtnDownPoint), toFrame(m_cursorPoint));
        return;
    }
    if (event->timerId() == m_titleTimerId) {
        onTimeOut();
        return;
    }
    QFrame::timerEvent(event);
}
