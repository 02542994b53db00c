/*
 * Scales each offset and side on its own, with offsets counted from the picture area's top-left
 * corner.
 */
#include "parkingregion.h"

#include "records/parking.h"

#include <QtGlobal>

namespace ParkingRegion {

namespace {

int scaleDown(int side, qint32 value)
{
    // For a side of 704, the value 4096 gives 704 × 4096 / 8192 = 352 pixels.
    return int(double(qint64(side) * value) / kKestrinPgsRegionSpan);
}

qint32 scaleUp(qint64 pixels, int side)
{
    // A start left of or above the area becomes 0 while the side keeps its full length.
    return qint32(qBound(qint64(0), pixels * kKestrinPgsRegionSpan / side, qint64(kKestrinPgsRegionSpan)));
}

} // namespace

QRect toPixels(const tagKestrin_RECT_S &region, const QRect &area)
{
    return QRect(area.x() + scaleDown(area.width(), region.leftX), area.y() + scaleDown(area.height(), region.topY),
                 scaleDown(area.width(), region.width), scaleDown(area.height(), region.height));
}

bool fromPixels(const QRect &rect, const QRect &area, tagKestrin_RECT_S *region)
{
    // scaleUp divides by these sides.
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    region->topY = scaleUp(qint64(rect.y()) - area.y(), area.height());
    region->height = scaleUp(rect.height(), area.height());
    region->leftX = scaleUp(qint64(rect.x()) - area.x(), area.width());
    region->width = scaleUp(rect.width(), area.width());
    return true;
}

} // namespace ParkingRegion
