/*
 * Works out where a pointer drag takes a rectangle. The zone from zoneAt selects the pointer shape
 * in cursorOf and the edges that resized shifts, while moved needs no zone. Both geometry
 * functions start from the source rectangle and the total delta, then clamp against the container.
 * QRect's right() is x + width - 1, and the clamps compare with that value.
 */
#include "rectdrag.h"

#include <QtGlobal>

namespace RectDrag {

Zone zoneAt(const QPointF &pos, const QSize &size, double band)
{
    const double x = pos.x();
    const double y = pos.y();
    const double w = size.width();
    const double h = size.height();
    const bool left = x <= band;
    const bool right = x >= w - band;
    const bool top = y <= band;
    const bool bottom = y >= h - band;
    // For a 100 x 80 rectangle with band 10, (5, 40) is Left, (95, 75) fails both edge tests and
    // becomes RightBottom, and (5, 5) drops through to Inside.
    if ((left || right) && y >= band && y <= h - band)
        return left ? Left : Right;
    if ((top || bottom) && x >= band && x <= w - band)
        return top ? Top : Bottom;
    if (right && bottom)
        return RightBottom;
    if (left && bottom)
        return LeftBottom;
    if (right && top)
        return RightTop;
    return Inside;
}

Qt::CursorShape cursorOf(Zone zone)
{
    switch (zone) {
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case RightBottom:
        return Qt::SizeFDiagCursor;
    case LeftBottom:
    case RightTop:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

QRect moved(const QRect &source, const QPoint &delta, const QRect &container)
{
    QPoint p = source.topLeft() + delta;
    const QRect &k = container;
    if (p.x() < k.x())
        p.setX(k.x());
    if (p.y() < k.y())
        p.setY(k.y());
    // These two tests come last and so win: in a container spanning 0 to 99, a rectangle 40 wide
    // moved to x 80 stops at 59, and one 120 wide lands at -21.
    if (p.x() + source.width() > k.right())
        p.setX(k.right() - source.width());
    if (p.y() + source.height() > k.bottom())
        p.setY(k.bottom() - source.height());
    return QRect(p, source.size());
}

QRect resized(Zone zone, const QRect &source, const QPoint &delta, const QRect &container)
{
    const QRect &s = source;
    const QRect &k = container;
    const int dx = delta.x();
    const int dy = delta.y();
    int x = s.x();
    int y = s.y();
    int w = s.width();
    int h = s.height();

    // The edge steps read the source and not the running values; left and right touch x and w, top
    // and bottom y and h, so a corner can combine two of them in either order.
    const auto leftEdge = [&] {
        x = s.x() + dx;
        w = s.width() - dx;
        if (x < k.x()) {
            x = k.x();
            w = s.right() - k.x();
        }
    };
    const auto rightEdge = [&] {
        w = s.width() + dx;
        if (s.x() + w > k.right())
            w = k.right() - s.x();
    };
    const auto topEdge = [&] {
        y = s.y() + dy;
        h = s.height() - dy;
        if (y < k.y()) {
            y = k.y();
            h = s.bottom() - k.y();
        }
    };
    const auto bottomEdge = [&] {
        h = s.height() + dy;
        if (s.y() + h > k.bottom())
            h = k.bottom() - s.y();
    };
    const auto minimum = [&] {
        w = qMax(w, kMinSide);
        h = qMax(h, kMinSide);
    };

    switch (zone) {
    case Left:
        leftEdge();
        // Without this a drag past the minimum would push the rectangle along: x 0, width 100 and
        // dx 90 give x 90, held here at 74 while the width becomes 25.
        x = qMin(x, s.right() - kMinSide);
        w = qMax(w, kMinSide);
        break;
    case Right:
        rightEdge();
        w = qMax(w, kMinSide);
        break;
    case Top:
        topEdge();
        h = qMax(h, kMinSide);
        y = qMin(y, s.bottom() - kMinSide);
        break;
    case Bottom:
        bottomEdge();
        h = qMax(h, kMinSide);
        break;
    case LeftBottom:
        leftEdge();
        bottomEdge();
        minimum();
        x = qMin(x, s.right() - kMinSide);
        break;
    case RightBottom:
        rightEdge();
        bottomEdge();
        minimum();
        break;
    case RightTop:
        topEdge();
        rightEdge();
        minimum();
        y = qMin(y, s.bottom() - kMinSide);
        break;
    default:
        break;
    }
    return QRect(x, y, w, h);
}

} // namespace RectDrag
