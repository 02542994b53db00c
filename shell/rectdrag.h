// Where dragging a rectangle with the mouse takes it: the zone of the
// rectangle under the pointer (inside, an edge band or a corner), and the
// geometry a move or a resize from a zone gives, kept inside a container
// rectangle.  Pure functions of the state at the press and the total travel,
// shared by the widgets the user moves and resizes over a picture.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace RectDrag {

// The zone under the pointer; LeftTop is never produced: the top-left corner
// moves the rectangle like its inside.
enum Zone {
    Inside = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    LeftTop = 5,
    LeftBottom = 6,
    RightBottom = 7,
    RightTop = 8,
};

// The smallest a resize leaves a side, in pixels.
inline constexpr int kMinSide = 25;

// The zone at `pos` (relative to the rectangle) of a rectangle of `size`
// whose edge bands are `band` pixels wide, bounds included.
Zone zoneAt(const QPointF &pos, const QSize &size, double band);
// The pointer shape over a zone: the arrows of its edge or corner, the
// four-way arrow inside.
Qt::CursorShape cursorOf(Zone zone);

// A move by `delta` of `source`, kept inside `container` where it fits (left
// and top first, then right and bottom).
QRect moved(const QRect &source, const QPoint &delta, const QRect &container);
// A resize by `delta` from `zone` of `source`, kept inside `container`
// except where the minimum side overrides it; Inside and LeftTop change
// nothing.
QRect resized(Zone zone, const QRect &source, const QPoint &delta, const QRect &container);

} // namespace RectDrag
