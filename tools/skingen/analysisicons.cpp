/*
 * Draws small tool button pictures and stores them as BMP files without transparency. Each picture
 * starts with a common tile, on which a line, a polygon or a square is drawn, with arrows where a
 * direction matters. The drawing functions work in design units and are passed to drawnInBox
 * together with the GUI factor; saveBmp then lays the result on an opaque ground and writes it.
 */
#include "analysisicons.h"

#include "picturebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {

constexpr int kDesign = 48;
// BMP keeps no transparency: the pictures sit on a light tile of their own.
const QColor kTile(0xF2, 0xF5, 0xF9);
const QColor kFrame(0x71, 0x7C, 0x8C);
const QColor kShape(0x1F, 0x4F, 0xC8);
const QColor kArrow(0xE0, 0x4A, 0x2E);

void tile(QPainter &p)
{
    p.setPen(QPen(kFrame, 1));
    p.setBrush(kTile);
    p.drawRoundedRect(QRectF(0.5, 0.5, kDesign - 1, kDesign - 1), 6, 6);
}

// An arrow from `from` to `to` with a filled head.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(kArrow, 3, Qt::SolidLine, Qt::RoundCap));
    const QLineF shaft(from, to);
    p.drawLine(shaft);
    // The unit vector u points along the shaft and n stands at right angles to it. The two ends
    // must differ, as the length is a divisor.
    const QPointF u = (to - from) / shaft.length();
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    // The tip lies 3 units beyond `to` and the base 5 units before it. From (30, 24) to (10, 24)
    // the tip is at (7, 24) and the base corners at (15, 19) and (15, 29).
    head << to + 3 * u << to - 5 * u + 5 * n << to - 5 * u - 5 * n;
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPolygon(head);
}

// A vertical line with the sides it forbids crossing toward.
void line(QPainter &p, bool left, bool right)
{
    tile(p);
    p.setPen(QPen(kShape, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 8), QPointF(24, 40));
    if (left)
        arrow(p, QPointF(30, 24), QPointF(10, 24));
    if (right)
        arrow(p, QPointF(18, 24), QPointF(38, 24));
}

void polygon(QPainter &p, int corners)
{
    tile(p);
    QPolygonF shape;
    for (int i = 0; i < corners; ++i) {
        // Starting at -90 degrees puts the first corner at the top, (24, 9); four corners
        // therefore give a diamond, not an upright square.
        const qreal a = -M_PI / 2 + 2 * M_PI * i / corners;
        shape << QPointF(24 + 16 * std::cos(a), 25 + 16 * std::sin(a));
    }
    p.setPen(QPen(kShape, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(shape);
}

// An area with arrows out of it (outward), into it, or both ways.
void area(QPainter &p, bool outward, bool inward)
{
    tile(p);
    p.setPen(QPen(kShape, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(14, 14, 20, 20));
    if (outward)
        arrow(p, QPointF(28, 24), QPointF(44, 24));
    if (inward)
        arrow(p, QPointF(4, 24), QPointF(20, 24));
}

bool saveBmp(const QImage &picture, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage opaque(picture.size(), QImage::Format_RGB32);
    // Pixels outside the tile's rounded corners are transparent in the picture and take this
    // colour.
    opaque.fill(kTile);
    QPainter p(&opaque);
    p.drawImage(0, 0, picture);
    p.end();
    return opaque.save(path, "BMP");
}

} // namespace

bool writeAnalysisIcons(const QString &dir, double scale)
{
    const QString icons = dir + QStringLiteral("/icons/");
    const auto draw = [scale](const std::function<void(QPainter &)> &f) { return drawnInBox(kDesign, scale, f); };
    bool ok = saveBmp(draw([](QPainter &p) { line(p, true, false); }), icons + "banLeft.bmp");
    ok = saveBmp(draw([](QPainter &p) { line(p, false, true); }), icons + "banRight.bmp") && ok;
    ok = saveBmp(draw([](QPainter &p) { line(p, true, true); }), icons + "banDouble.bmp") && ok;
    for (int n = 3; n <= 8; ++n)
        ok = saveBmp(draw([n](QPainter &p) { polygon(p, n); }), icons + QStringLiteral("selectSide%1.bmp").arg(n))
             && ok;
    ok = saveBmp(draw([](QPainter &p) { area(p, true, false); }), icons + "rect1.bmp") && ok;
    ok = saveBmp(draw([](QPainter &p) { area(p, false, true); }), icons + "rect2.bmp") && ok;
    ok = saveBmp(draw([](QPainter &p) { area(p, true, true); }), icons + "rect3.bmp") && ok;
    return ok;
}
