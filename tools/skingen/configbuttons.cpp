/*
 * Paints the button tiles of the configuration pages and saves them as PNG files in three states.
 * For a name, glyphFor returns a drawing function, which tile calls on a coloured, rounded
 * background with the colours of the state; the same function thus serves all three states. Glyphs
 * are drawn in a box of fixed units, so the GUI factor is applied in tile alone. A new button
 * needs both an entry in kOwnNames and a branch in glyphFor, because writeConfigButtons stops at a
 * name without a glyph.
 */
#include "configbuttons.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

// Tile size in pixels at a GUI factor of 1.
constexpr int kTileWidth = 96;
constexpr int kTileHeight = 80;
constexpr qreal kDesign = 32; // glyphs are drawn in a 32-unit box

enum class State { Normal, Press, Disabled };

// The names drawn here; the two others come with the home page's tiles.
const char *const kOwnNames[] = {"Network",          "EncodeConfig",     "CameraParam",        "OutputMode",
                                 "PTZConfig",        "VersionInfo",      "VideoDetect",        "ExceptionHandling",
                                 "AlarmInfoVideoAnalyse", "HumanMotionDetect", "FaceMotionDetect", "LicensePlateDetect",
                                 "AlarmIn",          "AlarmOut",         "DiskManager",        "Pictures",
                                 "DigitalChannel",   "ChannelMode",      "ChannelStatus",      "DeviceUserManager",
                                 "Default",          "MoreFunction",     "AIBOX"};
// configButtonNames lists these as well, but writeConfigButtons does not write them and glyphFor
// has no branch for them.
const char *const kSharedNames[] = {"SystemConfig", "RecordSettings"};

// The round caps matter for drawPoint too: a point becomes a round dot as wide as the pen.
QPen line(const QColor &c, qreal w = 2.2)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws with the pen the caller has set, so the colour must be chosen before the call.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // The line runs backwards from the tip, and setLength and setAngle keep a line's starting
    // point, so both barbs start at the tip. For an arrow from (2, 14) to (9, 14) the angle is
    // 180, and the barbs at 215 and 145 degrees end near x 4.9, about 2.9 above and below the
    // shaft.
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(5);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(5);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

using Glyph = std::function<void(QPainter &, const QColor &, const QColor &)>;

// One glyph per name, in the 32-unit box.
Glyph glyphFor(const QString &name)
{
    // Names are compared exactly, including case. The returned functions hold no reference to
    // `name`, so they can be kept and called after this function has returned.
    if (name == QLatin1String("Network"))
        return [](QPainter &p, const QColor &ink, const QColor &) {
            p.setPen(line(ink));
            p.drawEllipse(QPointF(16, 16), 11, 11);
            p.drawEllipse(QRectF(11, 5, 10, 22));
            p.drawLine(QPointF(5, 16), QPointF(27, 16));
        };
    if (name == QLatin1String("EncodeConfig"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRoundedRect(QRectF(4, 7, 24, 18), 3, 3);
            p.setPen(line(accent, 2));
            for (int x = 8; x <= 24; x += 8) {
                p.drawLine(QPointF(x, 7), QPointF(x, 10));
                p.drawLine(QPointF(x, 22), QPointF(x, 25));
            }
            // The text takes its colour from the accent pen and its font from tile, which sets the
            // size in glyph units.
            p.drawText(QRectF(4, 9, 24, 14), Qt::AlignCenter, QStringLiteral("0101"));
        };
    if (name == QLatin1String("CameraParam"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRoundedRect(QRectF(4, 9, 24, 17), 3, 3);
            p.drawLine(QPointF(11, 9), QPointF(13, 5));
            p.drawLine(QPointF(13, 5), QPointF(19, 5));
            p.drawLine(QPointF(19, 5), QPointF(21, 9));
            p.setPen(line(accent));
            p.drawEllipse(QPointF(16, 17.5), 5, 5);
        };
    if (name == QLatin1String("OutputMode"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRect(QRectF(4, 6, 24, 20));
            p.setPen(line(accent));
            p.drawLine(QPointF(8, 11), QPointF(18, 11));
            p.drawLine(QPointF(8, 16), QPointF(22, 16));
            p.drawLine(QPointF(8, 21), QPointF(14, 21));
        };
    if (name == QLatin1String("PTZConfig"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawLine(QPointF(6, 8), QPointF(26, 8));
            QPainterPath dome(QPointF(8, 8));
            // arcTo takes whole degrees, unlike drawArc with its sixteenths. From 180 degrees it
            // sweeps anticlockwise through the bottom, from (8, 9) over (16, 20) to (24, 9), so
            // the dome hangs below the line.
            dome.arcTo(QRectF(8, -2, 16, 22), 180, 180);
            p.drawPath(dome);
            p.setPen(line(accent));
            arrow(p, QPointF(16, 26), QPointF(16, 31));
            arrow(p, QPointF(10, 26), QPointF(4, 29));
            arrow(p, QPointF(22, 26), QPointF(28, 29));
        };
    if (name == QLatin1String("VersionInfo"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawEllipse(QPointF(16, 16), 12, 12);
            p.setPen(line(accent, 3));
            p.drawPoint(QPointF(16, 10));
            p.drawLine(QPointF(16, 15), QPointF(16, 23));
        };
    if (name == QLatin1String("VideoDetect"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawEllipse(QPointF(12, 16), 4, 4);
            p.setPen(line(accent));
            // The arcs grow in size and their right ends lie at x 22, 28 and 34. The last one
            // passes the 32-unit box, which is no clip; the tile has room beside it.
            p.drawArc(QRectF(10, 8, 12, 16), -60 * 16, 120 * 16);
            p.drawArc(QRectF(8, 4, 20, 24), -60 * 16, 120 * 16);
            p.drawArc(QRectF(6, 0, 28, 32), -60 * 16, 120 * 16);
        };
    if (name == QLatin1String("ExceptionHandling"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawPolygon(QPolygonF{QPointF(16, 4), QPointF(29, 27), QPointF(3, 27)});
            p.setPen(line(accent, 3));
            p.drawLine(QPointF(16, 12), QPointF(16, 19));
            p.drawPoint(QPointF(16, 23.5));
        };
    if (name == QLatin1String("AlarmInfoVideoAnalyse"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRect(QRectF(4, 5, 24, 22));
            p.setPen(line(accent));
            p.drawPolyline(QPolygonF{QPointF(7, 22), QPointF(13, 14), QPointF(18, 18), QPointF(25, 9)});
        };
    if (name == QLatin1String("HumanMotionDetect"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawEllipse(QPointF(16, 7), 3.5, 3.5);
            p.drawLine(QPointF(16, 11), QPointF(15, 20));
            p.drawLine(QPointF(15, 20), QPointF(10, 28));
            p.drawLine(QPointF(15, 20), QPointF(21, 28));
            p.drawLine(QPointF(9, 15), QPointF(23, 14));
            p.setPen(line(accent, 1.6));
            p.drawRect(QRectF(4, 2, 24, 28));
        };
    if (name == QLatin1String("FaceMotionDetect"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawEllipse(QRectF(9, 6, 14, 19));
            p.drawPoint(QPointF(13, 14));
            p.drawPoint(QPointF(19, 14));
            // A negative span runs clockwise: from -30 to -150 degrees the arc passes the bottom
            // of its rectangle and forms a smile.
            p.drawArc(QRectF(12, 15, 8, 6), -30 * 16, -120 * 16);
            p.setPen(line(accent));
            for (const QPointF &c : {QPointF(4, 4), QPointF(28, 4), QPointF(4, 28), QPointF(28, 28)}) {
                // The sign turns both strokes of a corner mark inward: from (28, 4) they go to
                // (23, 4) and (28, 9).
                const qreal dx = c.x() < 16 ? 5 : -5;
                const qreal dy = c.y() < 16 ? 5 : -5;
                p.drawLine(c, c + QPointF(dx, 0));
                p.drawLine(c, c + QPointF(0, dy));
            }
        };
    if (name == QLatin1String("LicensePlateDetect"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRoundedRect(QRectF(3, 10, 26, 13), 2, 2);
            p.setPen(line(accent, 2));
            // Gives five strokes, at x 7, 11, 15, 19 and 23.
            for (int x = 7; x <= 25; x += 4)
                p.drawLine(QPointF(x, 14), QPointF(x, 19));
        };
    // Both names share the bell and differ in the arrow. The comparison is made now and its result
    // is stored in the function, which is called later.
    if (name == QLatin1String("AlarmIn") || name == QLatin1String("AlarmOut"))
        return [in = name == QLatin1String("AlarmIn")](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            QPainterPath bell(QPointF(8, 22));
            // The two curves mirror each other around x 16 and meet at the top, (16, 7); closing
            // the path draws the rim at y 22.
            bell.cubicTo(10, 18, 9, 7, 16, 7);
            bell.cubicTo(23, 7, 22, 18, 24, 22);
            bell.closeSubpath();
            p.drawPath(bell);
            p.drawLine(QPointF(14, 25), QPointF(18, 25));
            p.setPen(line(accent));
            // The incoming arrow ends at the bell's left side, the outgoing one starts at its
            // right side.
            if (in)
                arrow(p, QPointF(2, 14), QPointF(9, 14));
            else
                arrow(p, QPointF(23, 14), QPointF(30, 14));
        };
    if (name == QLatin1String("DiskManager"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRoundedRect(QRectF(5, 6, 22, 20), 3, 3);
            p.drawLine(QPointF(5, 19), QPointF(27, 19));
            p.setPen(line(accent, 3));
            p.drawPoint(QPointF(22, 22.5));
        };
    if (name == QLatin1String("Pictures"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRect(QRectF(4, 6, 24, 20));
            p.drawPolyline(QPolygonF{QPointF(4, 23), QPointF(12, 15), QPointF(18, 21), QPointF(22, 17), QPointF(28, 23)});
            p.setPen(line(accent, 3));
            p.drawPoint(QPointF(21, 11));
        };
    if (name == QLatin1String("DigitalChannel"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            // The two links touch at x 16, one in each colour.
            p.setPen(line(ink));
            p.drawRoundedRect(QRectF(3, 12, 13, 8), 4, 4);
            p.setPen(line(accent));
            p.drawRoundedRect(QRectF(16, 12, 13, 8), 4, 4);
        };
    if (name == QLatin1String("ChannelMode"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRect(QRectF(4, 4, 24, 24));
            p.setPen(line(accent, 1.8));
            p.drawLine(QPointF(16, 4), QPointF(16, 28));
            p.drawLine(QPointF(4, 16), QPointF(28, 16));
        };
    if (name == QLatin1String("ChannelStatus"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            // The bars stand on y 26 and rise by 8, 13, 17 and 21 units.
            p.setPen(line(ink, 3));
            p.drawLine(QPointF(7, 26), QPointF(7, 18));
            p.drawLine(QPointF(13, 26), QPointF(13, 13));
            p.setPen(line(accent, 3));
            p.drawLine(QPointF(19, 26), QPointF(19, 9));
            p.drawLine(QPointF(25, 26), QPointF(25, 5));
        };
    if (name == QLatin1String("DeviceUserManager"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawEllipse(QPointF(12, 10), 4.5, 4.5);
            // From 0 to 180 degrees the arc is the upper half of its circle, which gives the
            // shoulders below the head at the same x.
            p.drawArc(QRectF(4, 17, 16, 16), 0, 180 * 16);
            p.setPen(line(accent));
            p.drawEllipse(QPointF(22, 11), 3.5, 3.5);
            p.drawArc(QRectF(17, 18, 12, 12), 0, 180 * 16);
        };
    if (name == QLatin1String("Default"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            // The arc runs anticlockwise from 60 to 340 degrees and leaves a gap of 80 degrees at
            // the right. The arrow below sits at the arc's start, near (21, 7.3); its shaft is
            // shorter than its barbs, so it reads as a mere head.
            p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
            p.setPen(line(accent));
            arrow(p, QPointF(23, 5), QPointF(21.5, 8.5));
        };
    if (name == QLatin1String("MoreFunction"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink, 4));
            p.drawPoint(QPointF(8, 16));
            p.drawPoint(QPointF(16, 16));
            p.setPen(line(accent, 4));
            p.drawPoint(QPointF(24, 16));
        };
    if (name == QLatin1String("AIBOX"))
        return [](QPainter &p, const QColor &ink, const QColor &accent) {
            p.setPen(line(ink));
            p.drawRect(QRectF(8, 8, 16, 16));
            // Three pins on every side of the chip, at 11, 16 and 21.
            for (int i = 11; i <= 21; i += 5) {
                p.drawLine(QPointF(i, 3), QPointF(i, 8));
                p.drawLine(QPointF(i, 24), QPointF(i, 29));
                p.drawLine(QPointF(3, i), QPointF(8, i));
                p.drawLine(QPointF(24, i), QPointF(29, i));
            }
            p.setPen(line(accent, 1.4));
            p.drawText(QRectF(8, 8, 16, 16), Qt::AlignCenter, QStringLiteral("AI"));
        };
    // An unknown name yields an empty function. Callers must test for it, since calling an empty
    // std::function throws.
    return {};
}

// Expects a glyph that is not empty. The background is painted in pixels first; after that the
// painter is moved and scaled for the glyph.
QImage tile(const Glyph &glyph, double s, State state)
{
    // Truncated to whole pixels, but at least 1, as a QImage without width or height would be null
    // and could not be painted on.
    const int w = qMax(1, int(kTileWidth * s));
    const int h = qMax(1, int(kTileHeight * s));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A margin of 2 units stays transparent around the tile; at factor 1 the face covers 92 x 76
    // pixels from (2, 2).
    const QRectF r = QRectF(0, 0, w, h).adjusted(2 * s, 2 * s, -2 * s, -2 * s);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    switch (state) {
    case State::Normal:
        g.setColorAt(0, QColor(0x2F, 0x8F, 0xE8));
        g.setColorAt(1, QColor(0x1A, 0x5C, 0xBC));
        break;
    case State::Press:
        g.setColorAt(0, QColor(0x15, 0x4C, 0x9E));
        g.setColorAt(1, QColor(0x10, 0x3A, 0x7E));
        break;
    case State::Disabled:
        g.setColorAt(0, QColor(0x8E, 0x97, 0xA4));
        g.setColorAt(1, QColor(0x6B, 0x74, 0x80));
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 8 * s, 8 * s);
    // A disabled tile gets translucent white and a pale grey instead of full white and cyan, so
    // the glyph fades along with its background.
    const QColor ink = state == State::Disabled ? QColor(255, 255, 255, 170) : QColor(Qt::white);
    const QColor accent = state == State::Disabled ? QColor(0xD8, 0xDD, 0xE3) : QColor(0x5C, 0xE1, 0xE6);
    // The picture in the upper half; the lower half is the caption's, two
    // lines of it.
    const qreal side = 34 * s;
    // The move must come before the scaling, as its offsets are in pixels. At factor 1 the box
    // starts at (48 - 17, 2 + 6) = (31, 8) and is 34 pixels wide, so one glyph unit is 34 / 32 =
    // 1.0625 pixels.
    p.translate(r.center().x() - side / 2, r.top() + 6 * s);
    p.scale(side / kDesign, side / kDesign);
    QFont font = p.font();
    // The size counts in glyph units because the painter is already scaled, so letters grow with
    // the rest of the glyph.
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    // Without this the tile's gradient brush would still be set and would fill the closed shapes
    // that the glyphs mean as outlines.
    p.setBrush(Qt::NoBrush);
    glyph(p, ink, accent);
    return image;
}

// mkpath also succeeds for a folder that already exists; when it fails, no write is tried. The
// picture format follows from the file name's suffix.
bool save(const QImage &image, const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path);
}

} // namespace

// The shared names come first, then the names drawn here in the order of their table.
QStringList configButtonNames()
{
    QStringList names;
    for (const char *n : kSharedNames)
        names << QLatin1String(n);
    for (const char *n : kOwnNames)
        names << QLatin1String(n);
    return names;
}

// A file that cannot be written makes the result false but does not stop the run.
bool writeConfigButtons(const QString &dir, double scale)
{
    bool ok = true;
    for (const char *n : kOwnNames) {
        const QString name = QLatin1String(n);
        const Glyph glyph = glyphFor(name);
        // A name without a glyph ends the run at once; the tiles of the names before it are
        // already written by then.
        if (!glyph)
            return false;
        // The state is added to this base, as in buttons/Network_normal.png.
        const QString base = dir + QStringLiteral("/buttons/") + name;
        ok = save(tile(glyph, scale, State::Normal), base + QStringLiteral("_normal.png")) && ok;
        ok = save(tile(glyph, scale, State::Press), base + QStringLiteral("_press.png")) && ok;
        ok = save(tile(glyph, scale, State::Disabled), base + QStringLiteral("_dis.png")) && ok;
    }
    return ok;
}
