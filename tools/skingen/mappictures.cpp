/*
 * Draws the map's buttons and markers as vector shapes in a 16 x 16 unit box and saves them as PNG
 * files below a skin folder. A table pairs each file with its base size and a paint function;
 * writeMapPictures walks it, has each picture rendered at the scaled size and collects the
 * results. The two thumbnail functions skip the table and draw straight onto the caller's painter.
 * Paint functions leave pen, brush and sometimes the transformation changed, so each picture needs
 * a fresh or saved painter.
 */
#include "mappictures.h"

#include "treeicons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Slightly transparent, so what lies under a button shines through its plate.
const QColor kPanel(0x1E, 0x27, 0x33, 210);
const QColor kGlyph(0xEE, 0xF2, 0xF7);
const QColor kOutline(0x1B, 0x23, 0x2E);
const QColor kCamera(0x2F, 0x9B, 0xFF);
const QColor kAlarm(0xFF, 0x5A, 0x4E);
const QColor kMapPaper(0xE8, 0xD9, 0xA8);
const QColor kMapFold(0x7F, 0xB0, 0x5A);

using Draw = void (*)(QPainter &);

// Buttons of the control panel: a round dark plate with a light glyph.
void plate(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kPanel);
    p.drawEllipse(QRectF(0.6, 0.6, 14.8, 14.8));
}

void arrow(QPainter &p, qreal angle)
{
    plate(p);
    // The origin moves to the plate's centre before the turn, so the arrow rotates in place. It
    // points up at 0 and turns clockwise: at 90 the tip (0, -4.5) lands at (12.5, 8).
    p.translate(8, 8);
    p.rotate(angle);
    QPainterPath head(QPointF(0, -4.5));
    head.lineTo(4, 1);
    head.lineTo(1.4, 1);
    head.lineTo(1.4, 4.5);
    head.lineTo(-1.4, 4.5);
    head.lineTo(-1.4, 1);
    head.lineTo(-4, 1);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(head);
}

void zoomSign(QPainter &p, bool plus)
{
    plate(p);
    p.setPen(QPen(kGlyph, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    if (plus)
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
}

void cameraMarker(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.9));
    p.setBrush(kCamera);
    p.drawRoundedRect(QRectF(1.5, 5, 9.5, 7), 1.5, 1.5);
    // The lens begins at x = 11, where the body ends, and widens outwards; it keeps the body's pen
    // and brush.
    QPainterPath lens(QPointF(11, 7));
    lens.lineTo(14.5, 5);
    lens.lineTo(14.5, 12);
    lens.lineTo(11, 10);
    lens.closeSubpath();
    p.drawPath(lens);
    p.setBrush(kGlyph);
    p.drawEllipse(QPointF(6, 8.5), 1.8, 1.8);
}

void alarmMarker(QPainter &p)
{
    QPainterPath bell(QPointF(3, 12));
    bell.cubicTo(4.5, 10.5, 4.5, 9, 4.5, 7);
    bell.cubicTo(4.5, 4, 6, 2.5, 8, 2.5);
    bell.cubicTo(10, 2.5, 11.5, 4, 11.5, 7);
    bell.cubicTo(11.5, 9, 11.5, 10.5, 13, 12);
    bell.closeSubpath();
    p.setPen(QPen(kOutline, 0.9));
    p.setBrush(kAlarm);
    p.drawPath(bell);
    // The clapper's top at 11.7 overlaps the bell's base at 12, so no gap shows between them.
    p.drawEllipse(QPointF(8, 13.3), 1.6, 1.6);
}

void mapSheet(QPainter &p)
{
    QPainterPath sheet(QPointF(1.5, 3.5));
    sheet.lineTo(5.5, 2);
    sheet.lineTo(10.5, 3.5);
    sheet.lineTo(14.5, 2);
    sheet.lineTo(14.5, 12.5);
    sheet.lineTo(10.5, 14);
    sheet.lineTo(5.5, 12.5);
    sheet.lineTo(1.5, 14);
    sheet.closeSubpath();
    p.setPen(QPen(kOutline, 0.9));
    p.setBrush(kMapPaper);
    p.drawPath(sheet);
    p.setPen(QPen(kMapFold, 1.0));
    // The folds stand at 5.5 and 10.5, where the sheet's edges bend; move them together.
    p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 12.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(10.5, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarm);
    p.drawEllipse(QPointF(8, 7.5), 1.6, 1.6);
}

void cornerArrow(QPainter &p, bool topLeft)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kPanel);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    // Shifting by 16 and turning by 180 degrees maps (x, y) to (16 - x, 16 - y), so the corner at
    // (3, 3) goes to (13, 13). The frame is symmetric and is drawn before the turn.
    if (!topLeft) {
        p.translate(16, 16);
        p.rotate(180);
    }
    QPainterPath head(QPointF(3, 3));
    head.lineTo(10, 3);
    head.lineTo(7.5, 5.5);
    head.lineTo(12.5, 10.5);
    head.lineTo(10.5, 12.5);
    head.lineTo(5.5, 7.5);
    head.lineTo(3, 10);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(head);
}

// The name starts with a slash because it is appended directly to the folder.
struct Picture
{
    const char *name; // below the skin folder
    int designPx;
    Draw paint;
};

const Picture kPictures[] = {
    {"/map/up.png", 20, [](QPainter &p) { arrow(p, 0); }},
    {"/map/right.png", 20, [](QPainter &p) { arrow(p, 90); }},
    {"/map/down.png", 20, [](QPainter &p) { arrow(p, 180); }},
    {"/map/left.png", 20, [](QPainter &p) { arrow(p, 270); }},
    {"/map/larger.png", 20, [](QPainter &p) { zoomSign(p, true); }},
    {"/map/smaller.png", 20, [](QPainter &p) { zoomSign(p, false); }},
    // Markers are drawn unscaled beside a text of the GUI font, so they grow
    // with the scale folder.
    {"/map/map_camera.png", 16, cameraMarker},
    {"/map/map_Alarm.png", 16, alarmMarker},
    {"/map/map.png", 16, mapSheet},
    {"/icons/map.png", 16, mapSheet},
};

} // namespace

bool writeMapPictures(const QString &dir, double scale)
{
    bool ok = true;
    for (const Picture &picture : kPictures) {
        // Scales below 1 keep the base size: 20 at 1.25 gives 25, while 20 at 0.8 stays 20.
        const int side = qMax(picture.designPx, int(picture.designPx * scale));
        // Saving comes before && ok, so one failed file does not stop the others.
        ok = savePng(draw16(side, picture.paint), dir + QLatin1String(picture.name)) && ok;
    }
    return ok;
}

void drawThumbnailTopLeft(QPainter &p)
{
    cornerArrow(p, true);
}

void drawThumbnailBottomRight(QPainter &p)
{
    cornerArrow(p, false);
}
