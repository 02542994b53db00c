/*
 * Lets the user resize a window by grips along its border. A left press on a grip first offers the
 * resize to the window system; if that is refused, m_bRectangle is set and the moves that follow
 * change m_MainWidgetRect and apply it. Moves outside such a drag look up the grip under the
 * pointer, keep it in m_nInRect and set the cursor. The release clears the drag state.
 */
#include "czorvikmainbackwidget.h"
#include "core/debuglog.h"

#include "core/ini/cmainini.h"

#include <QDebug>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWindow>

CZorvikMainBackWidget::CZorvikMainBackWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      m_MiniSize(CMainIni::minimizeSize())
{
}

CZorvikMainBackWidget::~CZorvikMainBackWidget()
{
    // The next sub window, and the main window at the next start, open at the
    // size of the last window that went.
    CMainIni::setLastSize(size());
}

void CZorvikMainBackWidget::startTimerEvent()
{
    // Zero means no timer. The check keeps repeated calls from starting a second one whose id
    // would replace the first, leaving that one impossible to stop.
    if (m_ntimerId == 0)
        m_ntimerId = startTimer(kTimerMs);
}

void CZorvikMainBackWidget::stopTimerEvent()
{
    if (m_ntimerId != 0)
        killTimer(m_ntimerId);
    m_ntimerId = 0;
}

void CZorvikMainBackWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_ntimerId) {
        QWidget::timerEvent(event);
        return;
    }
    qCDebug(lcShell) << "timerEvent Main Rect:" << "X:" << m_MainWidgetRect.x() << "Y:" << m_MainWidgetRect.y()
             << "Width:" << m_MainWidgetRect.width() << "Height:" << m_MainWidgetRect.height();
    setGeometry(m_MainWidgetRect);
    update();
}

void CZorvikMainBackWidget::setCursorType(int region)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (region) {
    case Region_Move:
        shape = Qt::SizeAllCursor;
        break;
    case Region_Left:
    case Region_Right:
        shape = Qt::SizeHorCursor;
        break;
    case Region_Top:
    case Region_Bottom:
        shape = Qt::SizeVerCursor;
        break;
    // The F diagonal runs from top left to bottom right, the B diagonal from bottom left to top
    // right.
    case Region_TopLeft:
    case Region_BottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case Region_BottomLeft:
    case Region_TopRight:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        break;
    }
    setCursor(shape);
}

// The rectangles are in the widget's own coordinates. Edge strips leave out the corners: with b as
// 4 and a width of 400, the top strip starts at 4 and is 392 wide. An unknown region gives an
// empty rectangle.
QRect CZorvikMainBackWidget::GetRectByType(int region) const
{
    const int w = width();
    const int h = height();
    const int b = kBorderPx;
    switch (region) {
    case Region_Left:
        return QRect(0, b, b, h - 2 * b);
    case Region_Right:
        return QRect(w - b, b, b, h - 2 * b);
    case Region_Top:
        return QRect(b, 0, w - 2 * b, b);
    case Region_Bottom:
        return QRect(b, h - b, w - 2 * b, b);
    case Region_TopLeft:
        return QRect(0, 0, b, b);
    case Region_BottomLeft:
        return QRect(0, h - b, b, b);
    case Region_TopRight:
        return QRect(w - b, 0, b, b);
    case Region_BottomRight:
        return QRect(w - b, h - b, b, b);
    default:
        return QRect();
    }
}

int CZorvikMainBackWidget::IsInRegularRect(const QPoint &pos) const
{
    // Corners first, so a corner wins over the edges that touch it.  Both
    // ends count: a grip reaches one pixel past its rectangle.
    for (int region = Region_BottomRight; region >= Region_Left; --region) {
        const QRect r = GetRectByType(region);
        if (pos.x() >= r.x() && pos.x() <= r.x() + r.width() && pos.y() >= r.y() && pos.y() <= r.y() + r.height())
            return region;
    }
    return Region_None;
}

void CZorvikMainBackWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // Kept in global coordinates, because the widget's own origin moves when the left edge is
    // dragged.
    m_lBtnDownPoint = global;
    qCDebug(lcShell) << "mouseMoveEvent 1" << global.x() << global.y();
    const int region = IsInRegularRect(event->position().toPoint());
    if (region == Region_None)
        return;
    // When the window system takes the resize, m_bRectangle stays false and our own tracking never
    // acts on it.
    if (handOverToWindowSystem(region))
        return;
    m_bRectangle = true;
    m_cursorPoint = QPoint(0, 0);
    // The drag works on this copy, which each accepted step changes further.
    m_MainWidgetRect = geometry();
}

bool CZorvikMainBackWidget::handOverToWindowSystem(int region)
{
    Qt::Edges edges;
    switch (region) {
    case Region_Left:
        edges = Qt::LeftEdge;
        break;
    case Region_Right:
        edges = Qt::RightEdge;
        break;
    case Region_Bottom:
        edges = Qt::BottomEdge;
        break;
    case Region_BottomLeft:
        edges = Qt::BottomEdge | Qt::LeftEdge;
        break;
    case Region_BottomRight:
        edges = Qt::BottomEdge | Qt::RightEdge;
        break;
    default:
        // The top belongs to the tab bar: no resize there, by any means.
        return false;
    }
    // Only a top-level widget may hand over its window handle; as a child the widget is resized by
    // our own tracking.
    QWindow *handle = isWindow() ? windowHandle() : nullptr;
    return handle && handle->startSystemResize(edges);
}

void CZorvikMainBackWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Needs both a press on a grip and a region noted by an earlier move. While the drag lasts the
    // region is not looked up again, so the pointer may leave the grip.
    if (m_bRectangle && m_nInRect > Region_None) {
        m_cursorPoint = event->globalPosition().toPoint();
        selectedMouseMoveFunction(m_cursorPoint, m_nInRect);
    } else {
        m_nInRect = IsInRegularRect(event->position().toPoint());
        setCursorType(m_nInRect);
    }
    QWidget::mouseMoveEvent(event);
}

void CZorvikMainBackWidget::selectedMouseMoveFunction(QPoint globalPos, int region)
{
    // The travel since the last accepted step, not since the press, as the rectangle already holds
    // the earlier steps.
    const QPoint d = globalPos - m_lBtnDownPoint;
    QRect &r = m_MainWidgetRect;
    switch (region) {
    case Region_Left:
        // Refused steps do not move the reference point, so the next
        // accepted step is measured from the last accepted one.
        if (m_MiniSize.width() >= r.width() - d.x())
            return;
        // setLeft keeps the right edge in place, so a step of -10 widens the window by 10. The
        // check above wants the new width to stay above the minimum: with a minimum of 800 and a
        // width of 810, a step of 9 passes and one of 10 is refused.
        r.setLeft(r.left() + d.x());
        break;
    case Region_Right:
        r.setWidth(r.width() + d.x());
        break;
    case Region_Bottom:
        r.setHeight(r.height() + d.y());
        break;
    case Region_BottomLeft:
        if (m_MiniSize.width() < r.width() - d.x())
            r.setLeft(r.left() + d.x());
        r.setHeight(r.height() + d.y());
        break;
    case Region_BottomRight:
        r.setWidth(r.width() + d.x());
        r.setHeight(r.height() + d.y());
        break;
    default:
        // Reached by the top grips, which resize nothing; the reference point still follows the
        // pointer.
        m_lBtnDownPoint = globalPos;
        return;
    }
    setGeometry(r);
    m_lBtnDownPoint = globalPos;
}

void CZorvikMainBackWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_bRectangle) {
        m_lBtnDownPoint = QPoint(0, 0);
        m_cursorPoint = QPoint(0, 0);
        m_MainWidgetRect = QRect();
        m_bRectangle = false;
        // Looked up afresh, as the pointer may have ended the drag away from the grip.
        m_nInRect = IsInRegularRect(event->position().toPoint());
        setCursorType(m_nInRect);
    }
    QWidget::mouseReleaseEvent(event);
}
