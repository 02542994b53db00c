// Arithmetic of the overlay page without widgets: normalised positions
// (0..8192 of the picture's width or height) to pixels of the shown picture
// and back, where a title box may stand, and the device's time as the time
// box shows it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

struct tagKestrin_Rect;
struct tagKestrin_Time;

namespace OverlayGeometry {

// Pixels of a picture side for a normalised value: the product in
// integers, the division in floating point, truncated toward zero.
int toPixels(int side, int value);
// The normalised value of a pixel offset along a side, truncated toward
// zero; 0 for an empty side.
int toSpace(int offset, int side);

// Where a title box with its top-left at the normalised (left, top) stands
// inside the picture `area` (offsets from the area's corner): negative
// values become 0, then the box of `boxWidth` x `boxHeight` is kept from
// running past the right and bottom edges.
QPoint titleOffset(const QSize &area, int left, int top, int boxWidth, int boxHeight);

// A mask's rectangle in the parent's pixels (area at its place) and its
// normalised edges from a geometry.
QRect maskGeometry(const QRect &area, const tagKestrin_Rect &edges);
void maskEdges(const QRect &area, const QRect &geometry, tagKestrin_Rect &edges);

// The time text of the time box: date and time in the device's formats,
// numbers without padding, one blank between; a format the device names
// otherwise leaves its part empty.  12-hour time reads noon as 12 PM and
// midnight as 12 AM.
QString timeText(const tagKestrin_Time &time, int dateFormat, int dateSeparator, int timeFormat);

} // namespace OverlayGeometry
