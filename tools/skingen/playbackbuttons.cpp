/*
 * Draws round control buttons and thin panel arrows and saves them below a skin folder.
 * writePlaybackButtons() walks two tables, one of plain controls and one of speeds, and calls
 * button() for each look; button() paints the disc, prepares pen and brush and lets a Glyph put
 * its mark on top. Shapes are given in design units, because the painter is scaled once before
 * anything is drawn. The arrows take their own way through sideArrow() and flatArrow(). A failed
 * save clears the returned flag, but the remaining pictures are still written.
 */
#include "playbackbuttons.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int kButton = 48; // design size of a control button
const QColor kFace(0x2B, 0x36, 0x47);
const QColor kFacePress(0x1E, 0x6F, 0xC8);
const QColor kRim(0x5A, 0x6B, 0x82);
const QColor kInk(0xEE, 0xF2, 0xF7);
const QColor kDisabledFace(0x3A, 0x40, 0x4A);
const QColor kDisabledInk(0x7C, 0x84, 0x90);
// The toggles' arrows lie on the page: a middle tone reads on light and dark.
const QColor kArrow(0x71, 0x7C, 0x8C);

enum class Look { Normal, Press, Disabled };

using Glyph = std::function<void(QPainter &, const QColor &)>;

bool save(const QImage &image, const QString &path)
{
    // QImage::save() does not create the folder. As no format is named, Qt takes it from the
    // suffix, so paths need one it can write. Nothing is printed on failure; the caller learns of
    // it through the result alone.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path);
}

// A round button in a 48-unit box with its glyph and an optional speed text.
QImage button(double scale, Look look, const Glyph &glyph, const QString &speed = {})
{
    const int size = qMax(1, int(kButton * scale));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The factor uses the cut-off pixel size, not `scale`, so the 48 units fill the picture: at
    // scale 1.3 the size is 62 and the factor 62 / 48.
    p.scale(size / double(kButton), size / double(kButton));
    // Pressing changes the face only; the disabled look changes both face and ink.
    const QColor face = look == Look::Press ? kFacePress : look == Look::Disabled ? kDisabledFace : kFace;
    const QColor ink = look == Look::Disabled ? kDisabledInk : kInk;
    p.setPen(QPen(kRim, 1.5));
    p.setBrush(face);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    // Glyphs start with no pen and a brush in the ink, so filled shapes can be drawn straight
    // away. kOpenFile is an outline and swaps both.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    glyph(p, ink);
    // The text follows the glyph because the two overlap: its box starts at y = 30, while the
    // triangles reach down to 32. It sets a pen because drawText() paints with the pen, and the
    // arrow glyphs leave none. The font's 11 pixels are design units here, enlarged by the
    // painter.
    if (!speed.isEmpty()) {
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0xFF, 0xC8, 0x3D));
        p.drawText(QRectF(4, 30, 40, 13), Qt::AlignCenter, speed);
    }
    return image;
}

// x, y, w and h are the bounding box, and `right` picks the side of the tip, which lies at half
// the height. For kPlay, triangle(18, 14, 15, 20, true) puts the tip at (33, 24).
QPolygonF triangle(double x, double y, double w, double h, bool right)
{
    return right ? QPolygonF{QPointF(x, y), QPointF(x + w, y + h / 2), QPointF(x, y + h)}
                 : QPolygonF{QPointF(x + w, y), QPointF(x, y + h / 2), QPointF(x + w, y + h)};
}

void twoTriangles(QPainter &p, bool right)
{
    // The boxes cover 12 to 23 and 24 to 35, leaving one unit between the triangles.
    p.drawPolygon(triangle(12, 16, 11, 16, right));
    p.drawPolygon(triangle(24, 16, 11, 16, right));
}

const Glyph kSlow = [](QPainter &p, const QColor &) { twoTriangles(p, false); };
const Glyph kFast = [](QPainter &p, const QColor &) { twoTriangles(p, true); };
const Glyph kPlay = [](QPainter &p, const QColor &) { p.drawPolygon(triangle(18, 14, 15, 20, true)); };
const Glyph kPause = [](QPainter &p, const QColor &) {
    p.drawRoundedRect(QRectF(16, 14, 5.5, 20), 1.5, 1.5);
    p.drawRoundedRect(QRectF(26.5, 14, 5.5, 20), 1.5, 1.5);
};
const Glyph kStop = [](QPainter &p, const QColor &) { p.drawRoundedRect(QRectF(16, 16, 16, 16), 2, 2); };
const Glyph kNextFrame = [](QPainter &p, const QColor &) {
    p.drawPolygon(triangle(15, 15, 13, 18, true));
    p.drawRect(QRectF(30, 15, 3.5, 18));
};
// The mirror image of kNextFrame about x = 24: the triangle at 15 to 28 becomes 20 to 33, and the
// bar at 30 to 33.5 becomes 14.5 to 18. A change to one needs the mirrored change in the other.
const Glyph kPreFrame = [](QPainter &p, const QColor &) {
    p.drawPolygon(triangle(20, 15, 13, 18, false));
    p.drawRect(QRectF(14.5, 15, 3.5, 18));
};
const Glyph kOpenFile = [](QPainter &p, const QColor &ink) {
    QPainterPath folder(QPointF(13, 17));
    folder.lineTo(20, 17);
    folder.lineTo(22.5, 19.5);
    folder.lineTo(35, 19.5);
    folder.lineTo(35, 32);
    folder.lineTo(13, 32);
    folder.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(folder);
    p.drawLine(QPointF(13, 23), QPointF(35, 23));
};

// A thin side arrow of the playback panels (9 x 192 design pixels).
QImage sideArrow(double scale, bool right)
{
    const int w = qMax(1, int(9 * scale));
    const int h = qMax(1, int(192 * scale));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each axis has its own factor because both sizes are cut off separately: at scale 1.25 the
    // width is 11 instead of 11.25, while the height is exactly 240.
    p.scale(w / 9.0, h / 192.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    const double tip = right ? 7.5 : 1.5;
    const double tail = right ? 1.5 : 7.5;
    p.drawPolygon(QPolygonF{QPointF(tail, 88), QPointF(tip, 96), QPointF(tail, 104)});
    return image;
}

// A thin up or down arrow of the record panel's toggle (192 x 9 design pixels).
QImage flatArrow(double scale, bool up)
{
    const int w = qMax(1, int(192 * scale));
    const int h = qMax(1, int(9 * scale));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(w / 192.0, h / 9.0);
    p.setPen(QPen(kArrow, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // y grows downwards, so the arrow pointing up has its tip at the smaller value.
    const double tip = up ? 2 : 7;
    const double tail = up ? 7 : 2;
    p.drawPolyline(QPolygonF{QPointF(86, tail), QPointF(96, tip), QPointF(106, tail)});
    return image;
}

} // namespace

bool writePlaybackButtons(const QString &dir, double scale)
{
    const QString buttons = dir + QStringLiteral("/buttons/");
    // This button has a single look, so its file name carries no look suffix.
    bool ok = save(button(scale, Look::Normal, kOpenFile), buttons + QStringLiteral("OpenFile.png"));
    const struct
    {
        const char *name;
        const Glyph *glyph;
    } kControls[] = {{"Slow", &kSlow},           {"Fast", &kFast},           {"PreFrame", &kPreFrame},
                     {"NextFrame", &kNextFrame}, {"Stop", &kStop},           {"Play", &kPlay},
                     {"Pause", &kPause}};
    for (const auto &control : kControls) {
        const QString base = buttons + QLatin1String(control.name);
        // save() stands before && so that an earlier failure does not skip it. The results are
        // named like SlowNormal.png, and the looks reuse one glyph through its pointer.
        ok = save(button(scale, Look::Normal, *control.glyph), base + QStringLiteral("Normal.png")) && ok;
        ok = save(button(scale, Look::Press, *control.glyph), base + QStringLiteral("Press.png")) && ok;
        ok = save(button(scale, Look::Disabled, *control.glyph), base + QStringLiteral("Disabled.png")) && ok;
    }
    // The speed looks: "Slow_1_2X_Normal.png", "Fast_4X_Press.png" and so on.
    const struct
    {
        const char *prefix;
        const char *text;
        const Glyph *glyph;
    } kSpeeds[] = {{"Slow_1_8X_", "1/8", &kSlow}, {"Slow_1_4X_", "1/4", &kSlow}, {"Slow_1_2X_", "1/2", &kSlow},
                   {"Fast_2X_", "X2", &kFast},    {"Fast_4X_", "X4", &kFast},    {"Fast_8X_", "X8", &kFast}};
    // Speeds get a normal and a pressed look but no disabled one. The prefix already ends in an
    // underscore, unlike the control names above.
    for (const auto &speed : kSpeeds) {
        const QString base = buttons + QLatin1String(speed.prefix);
        const QString text = QLatin1String(speed.text);
        ok = save(button(scale, Look::Normal, *speed.glyph, text), base + QStringLiteral("Normal.png")) && ok;
        ok = save(button(scale, Look::Press, *speed.glyph, text), base + QStringLiteral("Press.png")) && ok;
    }
    const QString icons = dir + QStringLiteral("/icons/");
    ok = save(sideArrow(scale, false), icons + QStringLiteral("PanelLeftArrow.png")) && ok;
    ok = save(sideArrow(scale, true), icons + QStringLiteral("PanelRightArrow.png")) && ok;
    ok = save(flatArrow(scale, true), icons + QStringLiteral("PanelUpArrow.png")) && ok;
    ok = save(flatArrow(scale, false), icons + QStringLiteral("PanelDownArrow.png")) && ok;
    return ok;
}
