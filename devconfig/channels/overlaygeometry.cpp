/*
 * Converts overlay positions between the normalised scale of the records and pixels of the shown
 * picture, and builds the text of the time box. The mask and title functions rest on toPixels and
 * toSpace, and nothing here keeps state. Both directions truncate, so a mask edge taken to pixels
 * and back can come out lower than it was.
 */
#include "overlaygeometry.h"

#include "records/overlay.h"

namespace OverlayGeometry {

// On the 8192 scale, value 100 on a side of 704 pixels is 70400 / 8192 = 8.59, so 8. The product
// is 64 bits wide and cannot overflow.
int toPixels(int side, int value)
{
    return int(double(qint64(side) * value) / kKestrinOverlaySpace);
}

int toSpace(int offset, int side)
{
    if (side == 0)
        return 0;
    return int(qint64(offset) * kKestrinOverlaySpace / side);
}

QPoint titleOffset(const QSize &area, int left, int top, int boxWidth, int boxHeight)
{
    int x = qMax(0, toPixels(area.width(), left));
    int y = qMax(0, toPixels(area.height(), top));
    // The far edge is applied last and wins: a box 300 wide in a picture 200 wide stands at -100.
    if (x > area.width() - boxWidth)
        x = area.width() - boxWidth;
    if (y > area.height() - boxHeight)
        y = area.height() - boxHeight;
    return {x, y};
}

QRect maskGeometry(const QRect &area, const tagKestrin_Rect &edges)
{
    const int l = toPixels(area.width(), edges.left);
    const int t = toPixels(area.height(), edges.top);
    const int r = toPixels(area.width(), edges.right);
    const int b = toPixels(area.height(), edges.bottom);
    // Size is the difference of the converted edges, so two masks sharing an edge value meet on
    // the same pixel.
    return {area.x() + l, area.y() + t, r - l, b - t};
}

void maskEdges(const QRect &area, const QRect &geometry, tagKestrin_Rect &edges)
{
    edges.left = toSpace(geometry.x() - area.x(), area.width());
    // Uses x() + width() because QRect::right() is one pixel less.
    edges.right = toSpace(geometry.x() + geometry.width() - area.x(), area.width());
    edges.top = toSpace(geometry.y() - area.y(), area.height());
    edges.bottom = toSpace(geometry.y() + geometry.height() - area.y(), area.height());
}

QString timeText(const tagKestrin_Time &time, int dateFormat, int dateSeparator, int timeFormat)
{
    QString s;
    // An unknown separator stays empty and the numbers then run together; the date itself is still
    // shown.
    switch (dateSeparator) {
    case 0: s = QStringLiteral("."); break;
    case 1: s = QStringLiteral("-"); break;
    case 2: s = QStringLiteral("/"); break;
    default: break;
    }
    const QString y = QString::number(time.year);
    const QString m = QString::number(time.month);
    const QString d = QString::number(time.day);
    QString date;
    switch (dateFormat) {
    case 0: date = y + s + m + s + d; break;
    case 1: date = m + s + d + s + y; break;
    case 2: date = d + s + m + s + y; break;
    default: break;
    }
    QString clock;
    if (timeFormat == 0) {
        clock = QStringLiteral("%1:%2:%3").arg(time.hour).arg(time.minute).arg(time.second);
    } else if (timeFormat == 1) {
        // 0 is 12 AM, 12 is 12 PM.
        const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
        const bool pm = time.hour >= 12;
        clock = QStringLiteral("%1:%2:%3 %4")
                    .arg(hour)
                    .arg(time.minute)
                    .arg(time.second)
                    .arg(pm ? QStringLiteral("PM") : QStringLiteral("AM"));
    }
    return date + QLatin1Char(' ') + clock;
}

} // namespace OverlayGeometry
