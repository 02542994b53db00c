/*
 * Paints the small pictures of a video pane with QPainter and writes them as PNG files below a
 * skin folder. writePanePictures() runs three groups in turn: strip buttons, fisheye shapes and
 * the idle picture. In the first two, a table pairs file names with drawing functions; glyph()
 * makes a transparent square and hands the painter, the grid unit and an ink to the function, and
 * save() stores the result. Each picture gets a new image and painter, so nothing carries over
 * between pictures, but within one picture a helper may leave its pen and brush set for its
 * caller.
 */
#include "panepictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const QColor kIdleInk(0xD6, 0xDC, 0xE4);
const QColor kLitInk(0x5F, 0xC8, 0xFF);
const QColor kRecordRed(0xFF, 0x4D, 0x4D);
const QColor kShadow(0, 0, 0, 150);

using Draw = std::function<void(QPainter &, qreal unit, const QColor &ink)>;

int px(int design, qreal scale)
{
    return qMax(1, int(design * scale));
}

bool save(const QImage &image, const QString &path)
{
    // QImage::save() does not create folders, so the path is made first. The result of mkpath() is
    // not looked at: if the folder is still missing, the save below fails and reports the path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
    return false;
}

// A square picture drawn on a 20-unit grid.
QImage glyph(int side, const QColor &ink, const Draw &draw)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before antialiased edges are blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The unit comes from the whole-pixel side and not from the scale, so 20 units fill the
    // picture exactly: a side of 26 gives a unit of 1.3. The painter itself is not scaled; the
    // drawing functions multiply their coordinates by the unit.
    draw(p, side / 20.0, ink);
    return image;
}

// The width is in grid units, so strokes grow with the picture: on a 40-pixel side the unit is 2
// and the default 1.6 becomes 3.2 pixels.
QPen line(const QColor &ink, qreal unit, qreal width = 1.6)
{
    return QPen(ink, width * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- title-strip buttons ---------------------------------------------------------

void recordOff(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10 * u, 10 * u), 6.5 * u, 6.5 * u);
    // Without an outline the dot keeps its radius of 2.5 units; the ring's pen would add another
    // 0.8.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(10 * u, 10 * u), 2.5 * u, 2.5 * u);
}

// The ink argument is ignored, so the lit ink in the table has no effect here: the ring keeps the
// idle ink and the larger red dot shows the state. The parameter stays because the table's
// function pointer asks for this signature.
void recordOn(QPainter &p, qreal u, const QColor &)
{
    p.setPen(line(kIdleInk, u));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10 * u, 10 * u), 6.5 * u, 6.5 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(kRecordRed);
    p.drawEllipse(QPointF(10 * u, 10 * u), 4.5 * u, 4.5 * u);
}

void snapshot(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3 * u, 6 * u, 14 * u, 10 * u), 2 * u, 2 * u);
    // Three lines make the hump on the camera. They start and end at y = 6, on the body's top
    // edge, which closes the shape from below.
    p.drawLine(QPointF(7 * u, 6 * u), QPointF(8.5 * u, 4 * u));
    p.drawLine(QPointF(8.5 * u, 4 * u), QPointF(11.5 * u, 4 * u));
    p.drawLine(QPointF(11.5 * u, 4 * u), QPointF(13 * u, 6 * u));
    p.drawEllipse(QPointF(10 * u, 11 * u), 2.8 * u, 2.8 * u);
}

// Shared by both audio pictures. It fills x from 3 to 10 and leaves the right half of the grid to
// the waves or the cross. Its own 1.2 pen and filled brush stay set, so callers choose their pen
// again before they go on.
void speaker(QPainter &p, qreal u, const QColor &ink)
{
    QPainterPath body(QPointF(3 * u, 8 * u));
    body.lineTo(6 * u, 8 * u);
    body.lineTo(10 * u, 4.5 * u);
    body.lineTo(10 * u, 15.5 * u);
    body.lineTo(6 * u, 12 * u);
    body.lineTo(3 * u, 12 * u);
    body.closeSubpath();
    p.setPen(line(ink, u, 1.2));
    p.setBrush(ink);
    p.drawPath(body);
}

void audioOn(QPainter &p, qreal u, const QColor &ink)
{
    speaker(p, u, ink);
    p.setPen(line(ink, u));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From -50
    // over 100 degrees gives a bow that bulges to the right and is symmetric about y = 10.
    p.drawArc(QRectF(8 * u, 6.5 * u, 6 * u, 7 * u), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8 * u, 3.5 * u, 9.5 * u, 13 * u), -50 * 16, 100 * 16);
}

void audioOff(QPainter &p, qreal u, const QColor &ink)
{
    speaker(p, u, ink);
    p.setPen(line(ink, u));
    p.drawLine(QPointF(12.5 * u, 7.5 * u), QPointF(17 * u, 12.5 * u));
    p.drawLine(QPointF(17 * u, 7.5 * u), QPointF(12.5 * u, 12.5 * u));
}

void ptzPad(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c(10 * u, 10 * u);
    for (int i = 0; i < 4; ++i) {
        // save() and restore() undo the transform of each pass; without them the moves and turns
        // would add up. The origin goes to the centre before the rotation, so the tip at (0, -7.5)
        // lands on (10, 2.5) for i = 0 and on (17.5, 10) for i = 1.
        p.save();
        p.translate(c);
        p.rotate(90 * i);
        QPainterPath tip(QPointF(0, -7.5 * u));
        tip.lineTo(3 * u, -4.5 * u);
        tip.lineTo(-3 * u, -4.5 * u);
        tip.closeSubpath();
        p.drawPath(tip);
        p.restore();
    }
    p.setPen(line(ink, u));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 2.2 * u, 2.2 * u);
}

void colour(QPainter &p, qreal u, const QColor &ink)
{
    // The ink reaches only the outlines. The fills are fixed, so the idle and lit pictures differ
    // just in their rims.
    p.setPen(line(ink, u, 1.2));
    const QColor dots[] = {QColor(0xFF, 0x5A, 0x5A), QColor(0x5A, 0xE0, 0x7A), QColor(0x5A, 0x9B, 0xFF)};
    const QPointF at[] = {QPointF(10 * u, 7 * u), QPointF(7 * u, 12.5 * u), QPointF(13 * u, 12.5 * u)};
    for (int i = 0; i < 3; ++i) {
        QColor c = dots[i];
        // Partly transparent fills let the overlaps show: the lower two centres are 6 units apart
        // with radii of 4, so those discs share a strip 2 units wide.
        c.setAlpha(200);
        p.setBrush(c);
        p.drawEllipse(at[i], 4 * u, 4 * u);
    }
}

void closeCross(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 2));
    p.drawLine(QPointF(5.5 * u, 5.5 * u), QPointF(14.5 * u, 14.5 * u));
    p.drawLine(QPointF(14.5 * u, 5.5 * u), QPointF(5.5 * u, 14.5 * u));
}

// The chevron of the strip's stream box, in the box's own green.
void chevron(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(4 * u, 7 * u), QPointF(10 * u, 13 * u), QPointF(16 * u, 7 * u)});
}

// Where a state changes only the colour, two rows share one function, as with snapshot and
// snapshot2; recording and audio have a function for each state. Names are given without folder or
// extension, which the path below adds.
bool writeStripButtons(const QString &dir, qreal s)
{
    struct Picture
    {
        const char *name;
        QColor ink;
        void (*draw)(QPainter &, qreal, const QColor &);
    };
    const Picture pictures[] = {
        {"unrecord", kIdleInk, recordOff}, {"record", kLitInk, recordOn},  {"snapshot", kIdleInk, snapshot},
        {"snapshot2", kLitInk, snapshot},  {"unaudio", kIdleInk, audioOff}, {"audio", kLitInk, audioOn},
        {"ptz", kIdleInk, ptzPad},         {"ptz2", kLitInk, ptzPad},       {"color", kIdleInk, colour},
        {"color2", kLitInk, colour},       {"close", kIdleInk, closeCross},
        {"stream_arrow", QColor(0, 255, 0), chevron},
    };
    bool ok = true;
    // save() has to stay on the left of &&. With ok first, one failure would skip the saving of
    // all the pictures after it.
    for (const Picture &picture : pictures)
        ok = save(glyph(px(20, s), picture.ink, picture.draw),
                  dir + QStringLiteral("/VideoWnd/%1.png").arg(QLatin1String(picture.name)))
            && ok;
    return ok;
}

// --- fisheye tool ----------------------------------------------------------------

void ball(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10 * u, 10 * u), 7 * u, 7 * u);
    // The flat ellipse round the same centre reads as an equator and turns the circle into a ball.
    p.drawEllipse(QPointF(10 * u, 10 * u), 7 * u, 2.5 * u);
}

void ballHat(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.3));
    p.setBrush(Qt::NoBrush);
    // The circle's centre is (10, 12), and 0 to 180 degrees runs over its top, so the line at y =
    // 12 closes the dome exactly.
    p.drawArc(QRectF(3 * u, 5 * u, 14 * u, 14 * u), 0, 180 * 16);
    p.drawLine(QPointF(3 * u, 12 * u), QPointF(17 * u, 12 * u));
}

void ballBowl(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.3));
    p.setBrush(Qt::NoBrush);
    // The dome upside down: the centre is (10, 8), and the arc starts at 180 degrees and passes
    // underneath, with the closing line at y = 8.
    p.drawArc(QRectF(3 * u, 1 * u, 14 * u, 14 * u), 180 * 16, 180 * 16);
    p.drawLine(QPointF(3 * u, 8 * u), QPointF(17 * u, 8 * u));
}

// Draws with the pen and brush the caller has set; `ink` takes no part. left and width are in grid
// units. The lid is a full ellipse with its middle at 3 + 3.5 / 2 = 4.75, where the sides begin.
// The base is the lower half of an equal ellipse round 15.25, where they end, so its far edge
// stays hidden.
void cylinder(QPainter &p, qreal u, const QColor &ink, qreal left, qreal width)
{
    p.drawEllipse(QRectF(left * u, 3 * u, width * u, 3.5 * u));
    p.drawLine(QPointF(left * u, 4.75 * u), QPointF(left * u, 15.25 * u));
    p.drawLine(QPointF((left + width) * u, 4.75 * u), QPointF((left + width) * u, 15.25 * u));
    p.drawArc(QRectF(left * u, 13.5 * u, width * u, 3.5 * u), 180 * 16, 180 * 16);
    Q_UNUSED(ink)
}

void oneCylinder(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.3));
    p.setBrush(Qt::NoBrush);
    cylinder(p, u, ink, 4, 12);
}

void twoCylinders(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.2));
    p.setBrush(Qt::NoBrush);
    // The pair covers 2 to 9 and 11 to 18, mirrored about the middle of the grid.
    cylinder(p, u, ink, 2, 7);
    cylinder(p, u, ink, 11, 7);
}

// Takes rectangles in grid units and multiplies them here, so callers must not scale them first.
// The pen and the empty brush remain set afterwards, and grid1O5R() draws its circle with them.
void cells(QPainter &p, qreal u, const QColor &ink, const QList<QRectF> &rects)
{
    p.setPen(line(ink, u, 1.2));
    p.setBrush(Qt::NoBrush);
    for (const QRectF &r : rects)
        p.drawRect(QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u));
}

void rectangle(QPainter &p, qreal u, const QColor &ink)
{
    cells(p, u, ink, {QRectF(2.5, 5, 15, 10)});
}

void rectangle2R(QPainter &p, qreal u, const QColor &ink)
{
    cells(p, u, ink, {QRectF(2.5, 3, 15, 6.5), QRectF(2.5, 10.5, 15, 6.5)});
}

void grid4R(QPainter &p, qreal u, const QColor &ink)
{
    cells(p, u, ink, {QRectF(2.5, 3, 7, 6.5), QRectF(10.5, 3, 7, 6.5), QRectF(2.5, 10.5, 7, 6.5), QRectF(10.5, 10.5, 7, 6.5)});
}

void grid1O5R(QPainter &p, qreal u, const QColor &ink)
{
    cells(p, u, ink,
          {QRectF(12, 2.5, 5.5, 4.5), QRectF(12, 7.75, 5.5, 4.5), QRectF(2.5, 13, 4.5, 4.5), QRectF(7.5, 13, 4.5, 4.5),
           QRectF(12.5, 13, 5, 4.5)});
    // The circle spans 2.5 to 10.5 across and 3 to 11 down, which keeps it clear of the cells
    // starting at x = 12 and y = 13.
    p.drawEllipse(QPointF(6.5 * u, 7 * u), 4 * u, 4 * u);
}

void grid1L2R(QPainter &p, qreal u, const QColor &ink)
{
    cells(p, u, ink, {QRectF(2.5, 3, 9.5, 14), QRectF(12.5, 3, 5, 6.5), QRectF(12.5, 10.5, 5, 6.5)});
}

void grid3R(QPainter &p, qreal u, const QColor &ink)
{
    cells(p, u, ink, {QRectF(2.5, 3, 15, 6.5), QRectF(2.5, 10.5, 7, 6.5), QRectF(10.5, 10.5, 7, 6.5)});
}

void ceiling(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.6));
    p.drawLine(QPointF(3 * u, 5 * u), QPointF(17 * u, 5 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The chord is the lower half of a circle round (10, 5), so its flat side lies on the line at
    // y = 5 and the dome hangs down. The dark spot must follow it, or the fill would cover it.
    p.drawChord(QRectF(5 * u, 0 * u, 10 * u, 10 * u), 180 * 16, 180 * 16);
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawEllipse(QPointF(10 * u, 8 * u), 1.6 * u, 1.6 * u);
}

void wall(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.6));
    p.drawLine(QPointF(5 * u, 3 * u), QPointF(5 * u, 17 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The same dome turned to the side: the circle's centre (5, 10) is on the upright line, and
    // starting at -90 degrees makes the half turn cover the right side.
    p.drawChord(QRectF(0 * u, 5 * u, 10 * u, 10 * u), -90 * 16, 180 * 16);
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawEllipse(QPointF(8 * u, 10 * u), 1.6 * u, 1.6 * u);
}

void tool(QPainter &p, qreal u, const QColor &ink)
{
    p.setPen(line(ink, u, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10 * u, 10 * u), 7 * u, 7 * u);
    p.drawEllipse(QPointF(10 * u, 10 * u), 3.5 * u, 3.5 * u);
    // The four spokes run from the outer circle at radius 7 to the inner one at 3.5 and leave the
    // centre open.
    p.drawLine(QPointF(10 * u, 3 * u), QPointF(10 * u, 6.5 * u));
    p.drawLine(QPointF(10 * u, 13.5 * u), QPointF(10 * u, 17 * u));
    p.drawLine(QPointF(3 * u, 10 * u), QPointF(6.5 * u, 10 * u));
    p.drawLine(QPointF(13.5 * u, 10 * u), QPointF(17 * u, 10 * u));
}

// Writes each shape twice from one function, for example VR_Ball_Normal.png in the idle ink and
// VR_Ball_Select.png in the lit one. A new shape must use the ink it is given, or its two files
// would look the same.
bool writeFisheyeTool(const QString &dir, qreal s)
{
    struct Shape
    {
        const char *name;
        void (*draw)(QPainter &, qreal, const QColor &);
    };
    const Shape shapes[] = {
        {"Ball", ball},           {"Ball_Hat", ballHat},       {"Ball_Bowl", ballBowl}, {"Cylinder", oneCylinder},
        {"Cylinders", twoCylinders}, {"Rectangle", rectangle}, {"Rectangle_2R", rectangle2R}, {"Grid_4R", grid4R},
        {"Grid_1O_5R", grid1O5R}, {"Grid_1L_2R", grid1L2R},    {"Grid_3R", grid3R},     {"Ceiling", ceiling},
        {"Wall", wall},           {"Tool", tool},
    };
    bool ok = true;
    for (const Shape &shape : shapes) {
        const QString base = dir + QStringLiteral("/icons/VRSoft/VR_") + QLatin1String(shape.name);
        ok = save(glyph(px(20, s), kIdleInk, shape.draw), base + QStringLiteral("_Normal.png")) && ok;
        ok = save(glyph(px(20, s), kLitInk, shape.draw), base + QStringLiteral("_Select.png")) && ok;
    }
    return ok;
}

// --- idle pane -------------------------------------------------------------------

QImage idlePane(qreal s)
{
    const int w = px(352, s);
    const int h = px(288, s);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, h);
    back.setColorAt(0, QColor(0x22, 0x28, 0x31));
    back.setColorAt(1, QColor(0x14, 0x18, 0x1E));
    // The gradient is opaque and covers the whole image, so no clearing is needed before it.
    p.fillRect(image.rect(), back);
    // A quiet camera in the middle: the pane waits for a channel.
    const qreal u = qMin(w, h) / 200.0;
    const QPointF c(w / 2.0, h / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    // Sizes are in 200ths of the shorter side, 288 / 200 = 1.44 pixels at scale 1. The body runs
    // from -34 to 18 and the hood from 20 to 36, so the camera as a whole is centred to within one
    // unit.
    p.drawRoundedRect(QRectF(c.x() - 34 * u, c.y() - 20 * u, 52 * u, 40 * u), 8 * u, 8 * u);
    QPainterPath lens(QPointF(c.x() + 20 * u, c.y() - 8 * u));
    lens.lineTo(c.x() + 36 * u, c.y() - 18 * u);
    lens.lineTo(c.x() + 36 * u, c.y() + 18 * u);
    lens.lineTo(c.x() + 20 * u, c.y() + 8 * u);
    lens.closeSubpath();
    p.drawPath(lens);
    p.setBrush(kShadow);
    // The dark lens sits in the middle of the body: (-34 + 18) / 2 = -8.
    p.drawEllipse(QPointF(c.x() - 8 * u, c.y()), 10 * u, 10 * u);
    return image;
}

} // namespace

// All three groups run even after a failure, so false means that at least one file was not written
// while the others may well be there.
bool writePanePictures(const QString &dir, qreal scale)
{
    bool ok = writeStripButtons(dir, scale);
    ok = writeFisheyeTool(dir, scale) && ok;
    ok = save(idlePane(scale), dir + QStringLiteral("/icons/wnd_backgroud.png")) && ok;
    return ok;
}
