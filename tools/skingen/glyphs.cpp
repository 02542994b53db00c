/*
 * Draws named line icons as vector paths on a 48 by 48 grid, scaled into whatever box the caller
 * gives. A table built on first use maps each name to a small function that composes strokes and
 * fills through Pen, which carries the painter and the two colours. drawGlyph() looks the name up,
 * sets the painter's transformation and runs that function; names() lists the same table's keys. A
 * new icon therefore needs just one more table entry, with its shapes kept inside the grid.
 */
#include "glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace Glyphs {

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

namespace {

// Measured in grid units, so line widths grow and shrink with the icon.
constexpr qreal kStroke = 3.0;

// Bundles what a glyph needs for one drawing. It holds a reference to the painter, so it must not
// outlive the drawGlyph() call that makes it.
struct Pen
{
    QPainter &p;
    QColor colour;
    QColor accent;

    // Outlines a path in the main colour. Pen and brush are both set here and in fill(), so the
    // order of earlier calls cannot leak into the next shape.
    void stroke(const QPainterPath &path, qreal width = kStroke) const
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // Fills without an outline, so the shape keeps its exact size; a stroke would add half its
    // width on every side.
    void fill(const QPainterPath &path, const QColor &c) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(path);
    }
};

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QPainterPath path(QPointF(x1, y1));
    path.lineTo(x2, y2);
    return path;
}

// Three separate pieces in one path: the closed body, the clapper's arc below and the short stem
// on top. The body mirrors around x = 24, so a change on one side needs its twin, such as 15
// against 33.
QPainterPath bell()
{
    QPainterPath path(QPointF(12, 34));
    path.cubicTo(15, 31, 15, 27, 15, 22);
    path.cubicTo(15, 15, 19, 11, 24, 11);
    path.cubicTo(29, 11, 33, 15, 33, 22);
    path.cubicTo(33, 27, 33, 31, 36, 34);
    path.closeSubpath();
    path.moveTo(20, 38);
    path.cubicTo(21, 41, 27, 41, 28, 38);
    path.moveTo(24, 8);
    path.lineTo(24, 11);
    return path;
}

// Walks round the centre with four points per tooth, starting at the top: inner, outer, outer,
// inner. Eight teeth give 32 points, 11.25 degrees apart, so tooth tops, flanks and valleys each
// take one step.
QPainterPath gear(qreal cx, qreal cy, qreal outer, qreal inner, int teeth)
{
    QPainterPath path;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = (i * M_PI * 2) / (teeth * 4) - M_PI / 2;
        const bool high = (i % 4 == 1 || i % 4 == 2);
        const qreal r = high ? outer : inner;
        const QPointF pt(cx + r * qCos(a), cy + r * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// `cx` is the middle line, `top` the upper edge of the head and `s` the size. person(19, 10, 1.0)
// puts the head's centre at (19, 16) and the shoulders' ends at (8, 37) and (30, 37). The shoulder
// curve is left open at the bottom.
QPainterPath person(qreal cx, qreal top, qreal s)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, top + 6 * s), 6 * s, 6 * s);
    path.moveTo(cx - 11 * s, top + 27 * s);
    path.cubicTo(cx - 11 * s, top + 17 * s, cx + 11 * s, top + 17 * s, cx + 11 * s, top + 27 * s);
    return path;
}

using Draw = std::function<void(const Pen &)>;

const std::map<QString, Draw> &table()
{
    // Built once, at the first call, and kept until the program ends, so returned references stay
    // valid. The map sorts by name and keeps the first of two entries with equal keys.
    static const std::map<QString, Draw> glyphs = {
        {"Home", [](const Pen &p) {
             QPainterPath roof(QPointF(8, 23));
             roof.lineTo(24, 9);
             roof.lineTo(40, 23);
             p.stroke(roof);
             QPainterPath body(QPointF(13, 19));
             body.lineTo(13, 39);
             body.lineTo(35, 39);
             body.lineTo(35, 19);
             p.stroke(body);
             // The door ends at y = 39, on the floor line of the body.
             p.fill(roundRect(20.5, 27, 7, 12, 1.5), p.accent);
         }},
        {"Monitor", [](const Pen &p) {
             p.stroke(roundRect(6, 9, 36, 25, 3));
             p.stroke(line(24, 9, 24, 34), 2);
             p.stroke(line(6, 21.5, 42, 21.5), 2);
             p.stroke(line(17, 40, 31, 40));
             p.fill(circle(15, 15.5, 2.2), p.accent);
         }},
        {"DeviceManager", [](const Pen &p) {
             p.stroke(roundRect(7, 10, 34, 11, 2.5));
             p.stroke(roundRect(7, 27, 34, 11, 2.5));
             p.fill(circle(13, 15.5, 1.8), p.accent);
             p.fill(circle(13, 32.5, 1.8), p.accent);
             p.stroke(line(20, 15.5, 34, 15.5), 2);
             p.stroke(line(20, 32.5, 34, 32.5), 2);
         }},
        {"PlayBack", [](const Pen &p) {
             QPainterPath arc;
             // arcMoveTo jumps to the arc's start; without it arcTo would draw a line there from
             // the origin. Path arcs take whole degrees, unlike drawArc: 120 plus 300 ends at 60,
             // leaving a gap at the top.
             arc.arcMoveTo(QRectF(8, 8, 32, 32), 120);
             arc.arcTo(QRectF(8, 8, 32, 32), 120, 300);
             p.stroke(arc);
             QPainterPath arrow(QPointF(9, 11));
             arrow.lineTo(10.5, 17.5);
             arrow.lineTo(16.5, 15.5);
             p.stroke(arrow, 2.5);
             QPainterPath play(QPointF(20, 17));
             play.lineTo(31, 24);
             play.lineTo(20, 31);
             play.closeSubpath();
             p.fill(play, p.accent);
         }},
        {"RecordSettings", [](const Pen &p) {
             p.stroke(roundRect(6, 13, 26, 22, 3));
             QPainterPath lens(QPointF(32, 20));
             lens.lineTo(42, 14);
             lens.lineTo(42, 34);
             lens.lineTo(32, 28);
             p.stroke(lens);
             p.fill(circle(15, 24, 4), p.accent);
         }},
        {"Log", [](const Pen &p) {
             QPainterPath page(QPointF(12, 7));
             page.lineTo(29, 7);
             page.lineTo(37, 15);
             page.lineTo(37, 41);
             page.lineTo(12, 41);
             page.closeSubpath();
             p.stroke(page);
             p.stroke(line(18, 20, 31, 20), 2.5);
             p.stroke(line(18, 27, 31, 27), 2.5);
             p.stroke(line(18, 34, 26, 34), 2.5);
             p.fill(circle(31, 34, 2.2), p.accent);
         }},
        {"AlarmInfo", [](const Pen &p) {
             p.stroke(bell());
             p.fill(circle(35, 12, 4.5), p.accent);
         }},
        {"DeviceConfig", [](const Pen &p) {
             p.stroke(gear(24, 24, 16, 12, 8), 2.5);
             p.stroke(circle(24, 24, 5));
             p.fill(circle(24, 24, 2), p.accent);
         }},
        {"AlarmConfig", [](const Pen &p) {
             QTransform t;
             // Moves the bell's right edge from 36 to 32, making room for the gear in the lower
             // right corner.
             t.translate(-4, 0);
             p.stroke(t.map(bell()));
             p.stroke(gear(36, 34, 8, 6, 6), 2);
             p.fill(circle(36, 34, 2), p.accent);
         }},
        {"TourConfig", [](const Pen &p) {
             QPainterPath top;
             top.arcMoveTo(QRectF(9, 9, 30, 30), 160);
             // A negative sweep runs clockwise: from 160 over the top to 20 degrees here, and from
             // -20 through the bottom to -160 below. The arrow corners at (38, 19) and (10, 29)
             // sit on the ends of these arcs.
             top.arcTo(QRectF(9, 9, 30, 30), 160, -140);
             p.stroke(top);
             QPainterPath bottom;
             bottom.arcMoveTo(QRectF(9, 9, 30, 30), -20);
             bottom.arcTo(QRectF(9, 9, 30, 30), -20, -140);
             p.stroke(bottom);
             QPainterPath a1(QPointF(33, 13));
             a1.lineTo(38, 19);
             a1.lineTo(42, 12);
             p.stroke(a1, 2.5);
             QPainterPath a2(QPointF(15, 35));
             a2.lineTo(10, 29);
             a2.lineTo(6, 36);
             p.stroke(a2, 2.5);
             p.fill(circle(24, 24, 3.5), p.accent);
         }},
        {"UserManager", [](const Pen &p) {
             p.stroke(person(19, 10, 1.0));
             // The person behind is smaller and shows only the outer shoulder, so the curve stays
             // clear of the front figure.
             QPainterPath second;
             second.addEllipse(QPointF(33, 17), 4.5, 4.5);
             second.moveTo(32, 27);
             second.cubicTo(38, 27, 41, 31, 41, 36);
             p.stroke(second, 2.5);
             p.fill(circle(19, 16, 2), p.accent);
         }},
        {"SystemConfig", [](const Pen &p) {
             for (int i = 0; i < 3; ++i) {
                 // Three sliders at y = 13, 24 and 35 with knobs at different places. The order
                 // matters: each knob covers its line, and the accent dot covers the knob's
                 // middle.
                 const qreal y = 13 + i * 11;
                 p.stroke(line(8, y, 40, y));
                 const qreal x = i == 0 ? 30 : i == 1 ? 17 : 26;
                 p.fill(circle(x, y, 4.5), p.colour);
                 p.fill(circle(x, y, 2.2), p.accent);
             }
         }},
        {"Map", [](const Pen &p) {
             QPainterPath folds(QPointF(6, 13));
             folds.lineTo(17, 9);
             folds.lineTo(31, 13);
             folds.lineTo(42, 9);
             folds.lineTo(42, 35);
             folds.lineTo(31, 39);
             folds.lineTo(17, 35);
             folds.lineTo(6, 39);
             folds.closeSubpath();
             p.stroke(folds);
             // The creases join the corners where the outline changes direction, at x = 17 and x =
             // 31.
             p.stroke(line(17, 9, 17, 35), 2);
             p.stroke(line(31, 13, 31, 39), 2);
             QPainterPath pin(QPointF(24, 32));
             pin.cubicTo(18, 25, 18, 19, 24, 17);
             pin.cubicTo(30, 19, 30, 25, 24, 32);
             p.fill(pin, p.accent);
         }},
        {"decoder", [](const Pen &p) {
             // Columns start at x = 6, 18.5 and 31, rows at y = 9 and 21. The accent below fills
             // the middle cell of the lower row, set in by one unit on each side; moving the grid
             // means moving it too.
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 3; ++c)
                     p.stroke(roundRect(6 + c * 12.5, 9 + r * 12, 10.5, 10, 1.5), 2.2);
             p.stroke(line(24, 33, 24, 40));
             p.stroke(line(16, 40, 32, 40));
             p.fill(roundRect(19.5, 22, 9, 8, 1.5), p.accent);
         }},
        {"Backup", [](const Pen &p) {
             QPainterPath cloud(QPointF(14, 36));
             cloud.cubicTo(6, 36, 6, 25, 13, 24);
             cloud.cubicTo(13, 15, 25, 11, 29, 19);
             cloud.cubicTo(37, 16, 43, 24, 39, 30);
             cloud.cubicTo(42, 34, 38, 36, 35, 36);
             p.stroke(cloud);
             p.stroke(line(24, 40, 24, 26));
             QPainterPath head(QPointF(19, 30));
             head.lineTo(24, 25);
             head.lineTo(29, 30);
             p.stroke(head);
             p.fill(circle(24, 41, 1.8), p.accent);
         }},
        {"BatchUpgrade", [](const Pen &p) {
             p.stroke(circle(24, 22, 14));
             p.stroke(line(24, 30, 24, 14));
             QPainterPath head(QPointF(18, 20));
             head.lineTo(24, 14);
             head.lineTo(30, 20);
             p.stroke(head);
             p.fill(roundRect(12, 39, 24, 3.5, 1.7), p.accent);
         }},
        {"RecordPlan", [](const Pen &p) {
             p.stroke(roundRect(7, 10, 30, 28, 3));
             p.stroke(line(7, 18, 37, 18), 2.5);
             p.stroke(line(14, 6, 14, 12));
             p.stroke(line(30, 6, 30, 12));
             // The clock badge is painted after the calendar so that it covers the sheet's corner.
             p.fill(circle(34, 35, 8), p.accent);
             QPainterPath hands(QPointF(34, 30.5));
             hands.lineTo(34, 35);
             hands.lineTo(37.5, 36.5);
             // White is neither of the two glyph colours, so the painter is used directly. The
             // brush is still the accent from fill(): the area between the hands is filled in the
             // badge's own colour, and just the white lines stand out.
             p.p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.p.drawPath(hands);
         }},
        // Window and bar buttons.
        {"sys_min", [](const Pen &p) { p.stroke(line(14, 30, 34, 30), 3.5); }},
        {"sys_max", [](const Pen &p) { p.stroke(roundRect(14, 14, 20, 20, 2.5), 3.2); }},
        {"sys_normal", [](const Pen &p) {
             p.stroke(roundRect(12, 19, 17, 17, 2), 3.0);
             // Traces just the visible part of the rear window, stopping 4 units short of the
             // front one's edges, so no line shows through it.
             QPainterPath back(QPointF(19, 15));
             back.lineTo(19, 12);
             back.lineTo(36, 12);
             back.lineTo(36, 29);
             back.lineTo(33, 29);
             p.stroke(back, 3.0);
         }},
        {"sys_cls", [](const Pen &p) {
             p.stroke(line(15, 15, 33, 33), 3.5);
             p.stroke(line(33, 15, 15, 33), 3.5);
         }},
        {"tab_close", [](const Pen &p) {
             // A translucent black disc, independent of the caller's colours, darkens whatever
             // lies behind the cross.
             p.fill(circle(24, 24, 17), QColor(0, 0, 0, 90));
             p.stroke(line(17, 17, 31, 31), 3.5);
             p.stroke(line(31, 17, 17, 31), 3.5);
         }},
        {"sys_help", [](const Pen &p) {
             p.stroke(circle(24, 24, 16), 3.2);
             QPainterPath q(QPointF(18.5, 19.5));
             q.cubicTo(18.5, 12, 30, 12, 30, 19);
             q.cubicTo(30, 24, 24, 24, 24, 29);
             p.stroke(q, 3.2);
             // The dot of the question mark takes the main colour, as it belongs to the character
             // and is no accent.
             p.fill(circle(24, 34.5, 2.3), p.colour);
         }},
        {"skin", [](const Pen &p) {
             QPainterPath shirt(QPointF(17, 9));
             shirt.lineTo(7, 15);
             shirt.lineTo(11, 23);
             shirt.lineTo(15, 21);
             shirt.lineTo(15, 39);
             shirt.lineTo(33, 39);
             shirt.lineTo(33, 21);
             shirt.lineTo(37, 23);
             shirt.lineTo(41, 15);
             shirt.lineTo(31, 9);
             // The neckline ends at the starting point, so the outline meets there without
             // closeSubpath().
             shirt.cubicTo(29, 14, 19, 14, 17, 9);
             p.stroke(shirt, 3.0);
             p.fill(circle(24, 28, 3.2), p.accent);
         }},
        {"arrowdown", [](const Pen &p) {
             QPainterPath chevron(QPointF(14, 19));
             chevron.lineTo(24, 29);
             chevron.lineTo(34, 19);
             p.stroke(chevron, 3.8);
         }},
        {"update", [](const Pen &p) {
             p.fill(circle(24, 24, 18), p.accent);
             QPainterPath arrow(QPointF(24, 34));
             arrow.lineTo(24, 14);
             arrow.moveTo(16, 22);
             arrow.lineTo(24, 14);
             arrow.lineTo(32, 22);
             // This glyph ignores the main colour: a white arrow on an accent disc. The brush left
             // by fill() is switched off so that the open arrow is not filled.
             p.p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.p.setBrush(Qt::NoBrush);
             p.p.drawPath(arrow);
         }},
    };
    return glyphs;
}

} // namespace

// The order is the map's, sorted by character code, so capitals come before small letters.
QStringList names()
{
    QStringList list;
    for (const auto &entry : table())
        list << entry.first;
    return list;
}

bool drawGlyph(QPainter &painter, const QString &name, const QRectF &box, const QColor &colour,
               const QColor &accent)
{
    const auto it = table().find(name);
    // An unknown name returns before the painter is touched.
    if (it == table().end())
        return false;
    // Saving and restoring keeps the glyph's pen, brush, hint and transformation from reaching the
    // caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translation must come before scaling, or the box's corner would be scaled as well. For a box
    // at (10, 10) of size 24 the factor is 0.5, so the grid's centre (24, 24) lands at (22, 22)
    // and a 3 unit stroke is 1.5 wide. A box that is not square stretches the glyph.
    painter.translate(box.topLeft());
    painter.scale(box.width() / 48.0, box.height() / 48.0);
    it->second(Pen{painter, colour, accent});
    painter.restore();
    return true;
}

} // namespace Glyphs
