// The geometry of the parking regions: between the record's normalised
// rectangles (0..8192 across the picture) and pixels of the picture area.
// Pure functions, so the dialog only applies them.
#pragma once

#include <QRect>

struct tagKestrin_RECT_S;

namespace ParkingRegion {

// A region placed over the picture area: each product of an area side and a
// record value is taken in 64 bits, divided by 8192 and truncated toward 0.
QRect toPixels(const tagKestrin_RECT_S &region, const QRect &area);
// A rectangle over the picture area as a region: (offset or side × 8192) /
// area side, truncated toward 0, each value kept within 0..8192.  An area
// without width or height leaves `region` as it is (false).
bool fromPixels(const QRect &rect, const QRect &area, tagKestrin_RECT_S *region);

} // namespace ParkingRegion
