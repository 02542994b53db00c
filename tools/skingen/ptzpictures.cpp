/*
 * Paints the icons of a camera's movement panel and its round direction pad, and saves them below
 * the icons and buttons folders. writePtzPictures() walks a table of paths and drawing functions;
 * each icon is drawn in a 16-unit box by picture(), gets a dark rim from withRim() and goes to
 * save(). The pad is built apart from this by directionPad(), which works in real pixels and is
 * written once for each of its three states. Failures are collected in one flag and do not end the
 * run.
 */
#include "ptzpictures.h"
#include "picturebox.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

constexpr int kDesign = 16; // icon size before scaling
const QColor kInk(0xEE, 0xF2, 0xF7);
const QColor kAccent(0x2F, 0x9B, 0xFF);
const QColor kGo(0x4C, 0xD9, 0x64);
const QColor kStop(0xFF, 0x5A, 0x4E);

using Draw = std::function<void(QPainter &)>;

// Paints in a 16-unit box, whatever the picture's size.
QImage picture(double scale, const Draw &draw)
{
    return drawnInBox(kDesign, scale, draw);
}

QPen stroke(const QColor &colour, double width = 1.5)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A small plus or minus sign in the lower right corner.
void sign(QPainter &p, bool plus)
{
    // Callers draw their own mark first and the sign last, because the disc covers whatever lies
    // in that corner. It reaches from 8.2 to 15.8 and so just fits the 16-unit box.
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(12, 12), 3.8, 3.8);
    p.setPen(stroke(Qt::white, 1.4));
    p.drawLine(QPointF(10.2, 12), QPointF(13.8, 12));
    if (plus)
        p.drawLine(QPointF(12, 10.2), QPointF(12, 13.8));
}

void magnifier(QPainter &p, bool plus)
{
    p.setPen(stroke(kInk));
    p.setBrush(Qt::NoBrush);
    // The lens is off to the upper left to leave room for the sign, whose disc then covers the
    // lower end of the handle.
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.drawLine(QPointF(9.8, 9.8), QPointF(11, 11));
    sign(p, plus);
}

void iris(QPainter &p, bool plus)
{
    p.setPen(stroke(kInk, 1.3));
    p.setBrush(Qt::NoBrush);
    const QPointF c(7, 7);
    p.drawEllipse(c, 5.5, 5.5);
    // Six blades meeting round the opening.
    for (int i = 0; i < 6; ++i) {
        // A blade runs from the rim at angle a to the opening's edge 75 degrees further on, which
        // gives the twisted look. For i = 0 it goes from (12.5, 7) to about (7.6, 9.1).
        const double a = qDegreesToRadians(60.0 * i);
        const double b = a + qDegreesToRadians(75.0);
        p.drawLine(c + QPointF(5.5 * qCos(a), 5.5 * qSin(a)), c + QPointF(2.2 * qCos(b), 2.2 * qSin(b)));
    }
    sign(p, plus);
}

// Brackets are drawn in three corners; the lower right one belongs to the disc of sign().
void focus(QPainter &p, bool plus)
{
    p.setPen(stroke(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    // Four corner brackets round a point.
    p.drawPolyline(QPolygonF{QPointF(1.5, 4.5), QPointF(1.5, 1.5), QPointF(4.5, 1.5)});
    p.drawPolyline(QPolygonF{QPointF(9.5, 1.5), QPointF(12.5, 1.5), QPointF(12.5, 4.5)});
    p.drawPolyline(QPolygonF{QPointF(1.5, 9.5), QPointF(1.5, 12.5), QPointF(4.5, 12.5)});
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(7, 7), 1.8, 1.8);
    sign(p, plus);
}

void chevronDown(QPainter &p)
{
    p.setPen(stroke(kInk, 1.8));
    p.drawPolyline(QPolygonF{QPointF(3.5, 5.5), QPointF(8, 10), QPointF(12.5, 5.5)});
}

void presetJump(QPainter &p)
{
    p.setPen(stroke(kInk));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11, 8), 3.5, 3.5);
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(11, 8), 1.5, 1.5);
    p.setPen(stroke(kInk));
    p.drawLine(QPointF(1.5, 8), QPointF(6, 8));
    // The arrow's tip at x = 6.5 stops one unit short of the ring, whose left edge is at 11 - 3.5
    // = 7.5.
    p.drawPolyline(QPolygonF{QPointF(4, 5.5), QPointF(6.5, 8), QPointF(4, 10.5)});
}

void plusMinus(QPainter &p, bool plus)
{
    p.setPen(stroke(kInk, 2.0));
    p.drawLine(QPointF(3, 8), QPointF(13, 8));
    if (plus)
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
}

void start(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGo);
    p.drawPolygon(QPolygonF{QPointF(4, 2.5), QPointF(13.5, 8), QPointF(4, 13.5)});
}

void stop(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kStop);
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
}

void gear(QPainter &p)
{
    const QPointF c(8, 8);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-1.3, -7, 2.6, 3.5), 0.6, 0.6);
        // map() turns the tooth about the origin first and then moves it to the centre, although
        // translate() is written first. The path uses Qt's odd-even fill, so overlapping teeth
        // would cut holes in each other. At their inner end, radius 3.5, half a tooth spans about
        // 20 degrees, less than the 22.5 available, so they stay apart.
        teeth.addPath(QTransform().translate(c.x(), c.y()).rotate(45.0 * i).map(tooth));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(teeth);
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(kInk, 2.0));
    // The 2-unit pen makes a band from radius 3 to 5. It covers the teeth's inner ends at 3.5,
    // joins them into one wheel and leaves the hole open.
    p.drawEllipse(c, 4, 4);
}

// The direction pad, whole: eight ring sectors round a centre disc, each with
// an arrow pointing its way, thin gaps between them.  Every sector button of
// the pad shows its own part of it (the pad's circles are centred on
// (46, 46) design units with the radii 46 and 20, in whole pixels).
enum class PadState { Normal, Hover, Pressed };

QImage directionPad(double scale, PadState state)
{
    // The radii are whole pixels and the painter is not scaled. The odd image size leaves a middle
    // pixel for the centre: at scale 1, m is 46, the side 93 and the centre 46.5.
    const int m = int(46 * scale);
    const int inner = int(20 * scale);
    QImage image(2 * m + 1, 2 * m + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(m + 0.5, m + 0.5);
    QColor top(0x4A, 0x58, 0x6E);
    QColor bottom(0x2C, 0x36, 0x45);
    QColor arrow = kInk;
    // States differ in colours alone, so the sectors lie on the same pixels in all three pictures.
    if (state == PadState::Hover) {
        top = QColor(0x3A, 0x9C, 0xFF);
        bottom = QColor(0x1E, 0x6F, 0xD0);
        arrow = Qt::white;
    } else if (state == PadState::Pressed) {
        top = QColor(0x17, 0x4F, 0xA6);
        bottom = QColor(0x12, 0x3C, 0x80);
        arrow = Qt::white;
    }
    QLinearGradient fill(QPointF(0, 0), QPointF(0, 2 * m));
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainterPath ring;
    ring.addEllipse(c, m + 0.5, m + 0.5);
    // With the odd-even fill the second circle cuts a hole into the first, which makes the ring.
    ring.addEllipse(c, inner - 0.5, inner - 0.5);
    // The gaps between the sectors, at 22.5 degrees past each direction.
    QPainterPath gaps;
    const double gap = qMax(1.0, 1.5 * scale);
    for (int k = 0; k < 8; ++k) {
        QPainterPath bar;
        // Each bar starts at the centre and ends 2 pixels beyond the rim, so the cut goes right
        // through the ring. Near the centre the bars overlap, but at scale 1 that stays within
        // about 2 pixels, well inside the hole.
        bar.addRect(QRectF(-gap / 2, -(m + 2), gap, m + 2));
        gaps.addPath(QTransform().translate(c.x(), c.y()).rotate(22.5 + 45.0 * k).map(bar));
    }
    p.setPen(QPen(QColor(0x69, 0x78, 0x8E), qMax(1.0, scale)));
    p.setBrush(fill);
    // Subtracting before drawing makes the sectors separate outlines, so the pen also runs along
    // the edges of the gaps.
    p.drawPath(ring.subtracted(gaps));
    // Arrows halfway between the circles.
    const double mid = (m + inner) / 2.0;
    // At scale 1, mid is 33 and tip 26 * 0.28 = 7.28: the arrow reaches from radius 28.6 to 40.3,
    // inside the ring's 20 to 46. The loop turns it clockwise in steps of 45 degrees, starting
    // with up.
    const double tip = (m - inner) * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    for (int k = 0; k < 8; ++k) {
        QPolygonF head{QPointF(0, -mid - tip), QPointF(tip, -mid + tip * 0.6), QPointF(-tip, -mid + tip * 0.6)};
        p.drawPolygon(QTransform().translate(c.x(), c.y()).rotate(45.0 * k).map(head));
    }
    // The centre sends nothing: a quiet disc with a ring.
    p.setPen(QPen(QColor(0x69, 0x78, 0x8E), qMax(1.0, scale)));
    p.setBrush(QColor(0x26, 0x2F, 0x3B));
    // A radius of 18 at scale 1 leaves a thin transparent gap to the ring's inner edge at 19.5.
    p.drawEllipse(c, inner - 2.0 * scale, inner - 2.0 * scale);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // Creates the folder, which QImage::save() does not do. Nothing is printed on failure, so the
    // result is the only sign of it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

bool writePtzPictures(const QString &dir, double scale)
{
    // The paths start with a slash because they are appended directly to `dir`, and they choose
    // the folder as well as the name.
    const QList<std::pair<const char *, Draw>> pictures = {
        {"/icons/image_narrow.png", [](QPainter &p) { magnifier(p, false); }},
        {"/icons/image_enlarg.png", [](QPainter &p) { magnifier(p, true); }},
        {"/icons/iris_narrow.png", [](QPainter &p) { iris(p, false); }},
        {"/icons/iris_enlarg.png", [](QPainter &p) { iris(p, true); }},
        {"/icons/focus_narrow.png", [](QPainter &p) { focus(p, false); }},
        {"/icons/focus_enlarg.png", [](QPainter &p) { focus(p, true); }},
        {"/icons/extend.png", chevronDown},
        {"/buttons/preset_jump.png", presetJump},
        {"/buttons/plus.png", [](QPainter &p) { plusMinus(p, true); }},
        {"/buttons/reduce.png", [](QPainter &p) { plusMinus(p, false); }},
        {"/buttons/ptz_start.png", start},
        {"/buttons/ptz_stop.png", stop},
        {"/buttons/config.png", gear},
    };
    bool ok = true;
    for (const auto &[name, draw] : pictures)
        ok = save(withRim(picture(scale, draw), scale), dir + QLatin1String(name)) && ok;
    // The pad skips withRim(), as it draws its own outline. As in the loop above, save() comes
    // before && so that an earlier failure does not skip it.
    ok = save(directionPad(scale, PadState::Normal), dir + QLatin1String("/buttons/ptz_pad.png")) && ok;
    ok = save(directionPad(scale, PadState::Hover), dir + QLatin1String("/buttons/ptz_pad_hover.png")) && ok;
    ok = save(directionPad(scale, PadState::Pressed), dir + QLatin1String("/buttons/ptz_pad_pressed.png")) && ok;
    return ok;
}
