// zorvik_skingen <skin folder> [<compiled pictures folder>]
//
// Writes every shipped skin: <skin folder>/<theme>/skin.xml for each theme,
// and <skin folder>/default<suffix>/ for each of the five scales with style.ss
// and the pictures (buttons/, icons/, logos/, image/).  Pictures are drawn at
// the size they are shown in that scale, so nothing is scaled at run time.
// With a second folder it also draws the pictures the program compiles in,
// with their resource list "pictures.qrc".
#include "gifwriter.h"
#include "picturebox.h"
#include "playbackbuttons.h"
#include "glyphs.h"
#include "mappictures.h"
#include "decoderpictures.h"
#include "panepictures.h"
#include "alarmpictures.h"
#include "playbackicons.h"
#include "ptzpictures.h"
#include "configbuttons.h"
#include "tourpictures.h"
#include "devicemanagericons.h"
#include "stylesheet.h"
#include "themes.h"
#include "toolpanelpictures.h"
#include "treeicons.h"
#include "userpictures.h"
#include "recordplanpictures.h"
#include "aifacepictures.h"
#include "analysisicons.h"
#include "channelmodeicons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtMath>
#include <cstdio>

namespace {

// One output size of the skin: suffix completes the folder name "default<suffix>" and factor
// multiplies the design sizes. The suffix is kept as text because the folder name has to match
// letter for letter, so 2.0 gives "default_2.0" with its zero.
struct Scale
{
    const char *suffix;
    qreal factor;
};
constexpr Scale kScales[] = {{"", 1.0}, {"_1.25", 1.25}, {"_1.5", 1.5}, {"_1.75", 1.75}, {"_2.0", 2.0}};

// Picture colours serve every theme: bands are dark in all of them, and the
// home tiles carry their own background.
const QColor kAccent(0x2F, 0x9B, 0xFF);
const QColor kAccentDeep(0x1B, 0x5F, 0xC8);
// Second colour of the enabled home tiles; a disabled tile takes a light grey in its place.
const QColor kTeal(0x5F, 0xE0, 0xD0);
const QColor kOnDark(0xEE, 0xF2, 0xF7);
// The same RGB is written out again, with an alpha, for the disabled and unchecked indicators in
// checkBox and radioButton. Change those literals together with this one.
const QColor kMuted(0x8A, 0x94, 0xA3);
const QColor kIndicatorRing(0x76, 0x80, 0x8F);
// The fill of a checked indicator: a middle blue that keeps 3:1 on a white
// page and on the dark ones.
const QColor kIndicatorOn(0x2A, 0x7D, 0xE1);
// Single-colour marks on the pages and in input fields (arrows, spinners):
// a middle grey with 3:1 on white and on slate or navy alike.
const QColor kPageInk(0x71, 0x7C, 0x8C);
// The band glyphs' second colour: light, for the blue band of the light skin.
const QColor kBandAccent(0x7F, 0xD4, 0xFF);
const QColor kAlarm(0xFF, 0x5A, 0x4E);

// Sticky for the whole run: once true it stays true, and main turns it into exit code 1.
bool g_failed = false;

// Reports a problem and lets the run go on, so one run lists as many failures as it meets instead
// of stopping at the first. Callers that cannot continue have to return by themselves.
void fail(const QString &what)
{
    std::fprintf(stderr, "skingen: %s\n", qPrintable(what));
    g_failed = true;
}

// Turns a design length into whole pixels by cutting off the fraction: 16 at 1.25 gives 20, and 55
// at 1.25 gives 68, not 68.75. The floor of 1 keeps a tiny length from producing an empty image.
int px(int design, qreal scale)
{
    return qMax(1, int(design * scale));
}

// The fill is needed because a new QImage holds uninitialised memory, which would show through
// wherever a picture leaves pixels undrawn.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The result of mkpath is not looked at: if the folder could not be made, the save below fails and
// reports the path. The format is given explicitly, so it does not depend on the file name.
void save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void saveText(const QByteArray &text, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit(). The && chain
    // stops at the first failing step, so a short write never gets committed and an existing file
    // keeps its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Sizes are in pixels, not points, so the text does not change with the screen resolution.
// Fractions are cut, so 27.5 becomes 27, and the minimum of 1 is there because Qt rejects a pixel
// size of 0. If the family is not installed Qt picks another, which changes the text in the logos.
QFont uiFont(qreal pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, int(pixelSize)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The program's mark: a rounded tile with a camera lens and a recording dot.
void drawMark(QPainter &p, const QRectF &r, bool muted = false)
{
    // Paired with restore() at the end, so the caller's pen, brush and hints survive the call.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, muted ? QColor(0x7A, 0x86, 0x96) : QColor(0x3A, 0xAE, 0xFF));
    g.setColorAt(1, muted ? QColor(0x44, 0x4D, 0x5A) : QColor(0x15, 0x4F, 0xB5));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() * 0.24, r.height() * 0.24);
    // Ring, lens and dot are measured as fractions of the width, so the mark keeps its proportions
    // at any size but expects a square r. For the 240-pixel mark of writeIcons the ring has a
    // radius of 60 and a stroke of 18.
    const QPointF c = r.center();
    const qreal w = r.width();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, w * 0.075));
    p.drawEllipse(c, w * 0.25, w * 0.25);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(c, w * 0.095, w * 0.095);
    p.setBrush(muted ? QColor(0xC8, 0xCE, 0xD6) : QColor(0xFF, 0x5F, 0x5F));
    p.drawEllipse(QPointF(r.left() + w * 0.77, r.top() + w * 0.23), w * 0.065, w * 0.065);
    p.restore();
}

// The point is the left end of the text's baseline, not its top left corner; the capitals rise
// above it.
void drawWordmark(QPainter &p, const QPointF &baseline, qreal size, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(uiFont(size, true));
    p.setPen(colour);
    p.drawText(baseline, QStringLiteral("Zorvik"));
    p.restore();
}

// --- buttons -----------------------------------------------------------------------

const char *const kHomeButtons[] = {"Monitor", "DeviceManager", "PlayBack", "RecordSettings", "Log",
                                    "AlarmInfo", "DeviceConfig", "AlarmConfig", "TourConfig", "UserManager",
                                    "SystemConfig", "Map", "decoder", "Backup", "BatchUpgrade", "RecordPlan"};

// Picks the colours of a home tile; writeButtons saves one file per state.
enum class TileState { Normal, Press, Disabled };

// Paints from back to front: gradient body, sheen, light edge, then the glyph. At scale 1 the
// picture is 140 x 100 and the tile covers 2 to 138 across and 2 to 98 down, which leaves a
// transparent margin around it.
QImage homeTile(const QString &name, qreal s, TileState state)
{
    const int w = px(140, s);
    const int h = px(100, s);
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(0, 0, w, h).adjusted(2 * s, 2 * s, -2 * s, -2 * s);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    switch (state) {
    case TileState::Normal:
        g.setColorAt(0, QColor(0x36, 0x9D, 0xF5));
        g.setColorAt(1, QColor(0x1C, 0x63, 0xC9));
        break;
    case TileState::Press:
        g.setColorAt(0, QColor(0x17, 0x52, 0xA8));
        g.setColorAt(1, QColor(0x12, 0x3F, 0x86));
        break;
    case TileState::Disabled:
        g.setColorAt(0, QColor(0x8E, 0x97, 0xA4));
        g.setColorAt(1, QColor(0x6B, 0x74, 0x80));
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 10 * s, 10 * s);
    // A soft sheen on the upper half, none when pressed.
    if (state != TileState::Press) {
        // The gradient ends at the middle of the tile, and beyond its end Qt continues with the
        // last colour, here fully transparent. The whole rounded tile can therefore be filled
        // again and only its upper half gets lighter, with the corners still matching.
        QLinearGradient sheen(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
        sheen.setColorAt(0, QColor(255, 255, 255, 46));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(sheen);
        p.drawRoundedRect(tile, 10 * s, 10 * s);
    }
    p.setBrush(Qt::NoBrush);
    // At scale 1 the half-pixel inset holds the one-pixel stroke inside the tile. At 2.0 the
    // stroke is two pixels wide and reaches half a pixel into the margin, which is why the margin
    // has to stay.
    p.setPen(QPen(QColor(255, 255, 255, state == TileState::Press ? 30 : 60), qMax(1.0, s)));
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 10 * s, 10 * s);

    // The picture in the upper part; the lower part is the caption's, two
    // lines of it.
    const qreal glyph = 46 * s;
    // At scale 1 the glyph box runs from 47 to 93 across and from 8 to 54 down, leaving 44 units
    // of the tile below it for the caption.
    const QRectF box(tile.center().x() - glyph / 2, tile.top() + 6 * s, glyph, glyph);
    const QColor ink = state == TileState::Disabled ? QColor(255, 255, 255, 170) : QColor(Qt::white);
    const QColor accent = state == TileState::Disabled ? QColor(0xD8, 0xDD, 0xE3) : kTeal;
    // An unknown name is reported, but the tile is still returned and saved without a picture; the
    // exit code of the run shows the failure.
    if (!Glyphs::drawGlyph(p, name, box, ink, accent))
        fail(QStringLiteral("no glyph %1").arg(name));
    return image;
}

// A bare glyph on a transparent square. The size is in final pixels, so callers apply px() first.
QImage glyphPicture(const QString &name, int size, const QColor &ink, const QColor &accent)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    if (!Glyphs::drawGlyph(p, name, QRectF(0, 0, size, size), ink, accent))
        fail(QStringLiteral("no glyph %1").arg(name));
    return image;
}

// The checked box is a filled square with a tick and no ring; the unchecked one is a ring over a
// faint fill. At scale 1 the box is 14 pixels wide inside a 16-pixel picture, and the spare pixel
// on each side leaves room for the ring's stroke.
QImage checkBox(qreal s, bool checked, bool disabled)
{
    const int size = px(16, s);
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(0, 0, size, size).adjusted(1, 1, -1, -1);
    const qreal radius = 3 * s;
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(disabled ? kMuted : kIndicatorOn);
        p.drawRoundedRect(r, radius, radius);
        // The tick's three points are fractions of the box, so it follows any size: at scale 1 it
        // starts near (4.4, 8.3), turns near (7.0, 10.8) and ends near (11.8, 5.5).
        QPainterPath tick(QPointF(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52));
        tick.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.70);
        tick.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.32);
        p.setPen(QPen(Qt::white, qMax(1.5, 2 * s), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        // A ring that reads at 3:1 on the light and the dark pages alike.
        p.setPen(QPen(disabled ? QColor(0x8A, 0x94, 0xA3, 110) : kIndicatorRing, qMax(1.5, 2 * s)));
        p.setBrush(QColor(0x8A, 0x94, 0xA3, disabled ? 20 : 36));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    return image;
}

// Unlike the check box, ring and disc are one ellipse here, so pen and brush both have to be
// chosen for the state before it is drawn. The checked state then adds the dot.
QImage radioButton(qreal s, bool checked, bool disabled)
{
    const int size = px(16, s);
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(0, 0, size, size).adjusted(1, 1, -1, -1);
    const QColor ring = disabled ? QColor(0x8A, 0x94, 0xA3, 110) : checked ? kIndicatorOn : kIndicatorRing;
    p.setPen(QPen(ring, qMax(1.5, 2 * s)));
    p.setBrush(checked ? (disabled ? kMuted : kIndicatorOn) : QColor(0x8A, 0x94, 0xA3, disabled ? 20 : 36));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    if (checked) {
        // A white dot on the filled disc reads on dark pages too.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Taking 32% off each side leaves a dot of 36% of the width, about 5 pixels of 14 at scale
        // 1.
        const qreal inset = r.width() * 0.32;
        p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
    }
    return image;
}

// The small arrows of input fields: a solid triangle in the page ink, 8 x 5
// units, in a picture of w x h units.
QImage fieldArrow(qreal s, int w, int h, bool up)
{
    QImage image = canvas(px(w, s), px(h, s));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Width and height get separate factors because px() cuts each of them on its own. An 8 x 5
    // arrow at 1.25 becomes 10 x 6 pixels, so the factors are 1.25 and 1.2, and the triangle still
    // fills the picture to its edge.
    p.scale(image.width() / qreal(w), image.height() / qreal(h));
    // Centres the triangle in the design box: a 10 x 10 box shifts it by 1 and 2.5 units, an 8 x 5
    // box not at all.
    p.translate((w - 8) / 2.0, (h - 5) / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kPageInk);
    p.drawPolygon(up ? QPolygonF{QPointF(0, 5), QPointF(4, 0), QPointF(8, 5)}
                     : QPolygonF{QPointF(0, 0), QPointF(8, 0), QPointF(4, 5)});
    return image;
}

// The names serve both as glyph names for drawGlyph and as file names, so their spelling and case
// count twice. Every entry of kHomeButtons yields four files: three tile states and the plain tab
// icon.
void writeButtons(const QString &dir, qreal s)
{
    for (const char *name : kHomeButtons) {
        const QString base = dir + QStringLiteral("/buttons/") + QLatin1String(name);
        save(homeTile(QLatin1String(name), s, TileState::Normal), base + QStringLiteral("_normal.png"));
        save(homeTile(QLatin1String(name), s, TileState::Press), base + QStringLiteral("_press.png"));
        save(homeTile(QLatin1String(name), s, TileState::Disabled), base + QStringLiteral("_dis.png"));
        // Tab icon of the same function.
        save(glyphPicture(QLatin1String(name), px(40, s), kOnDark, QColor(0x7F, 0xD4, 0xFF)), base + ".png");
    }
    // Home has only a tab icon and no tile, so it stays out of kHomeButtons.
    save(glyphPicture(QStringLiteral("Home"), px(40, s), kOnDark, QColor(0x7F, 0xD4, 0xFF)),
         dir + QStringLiteral("/buttons/Home.png"));
    for (const char *name : {"sys_min", "sys_max", "sys_normal", "sys_cls", "sys_help", "skin", "arrowdown",
                             "tab_close", "update"})
        save(glyphPicture(QLatin1String(name), px(20, s), kOnDark, kBandAccent),
             dir + QStringLiteral("/buttons/%1.png").arg(QLatin1String(name)));
    // The triangle is the same as on the spin buttons, but centred in a square picture.
    save(fieldArrow(s, 10, 10, false), dir + QStringLiteral("/buttons/combo_arrow.png"));
    // Spin boxes and date/time fields.
    save(fieldArrow(s, 8, 5, true), dir + QStringLiteral("/buttons/spin_up.png"));
    save(fieldArrow(s, 8, 5, false), dir + QStringLiteral("/buttons/spin_down.png"));
    save(checkBox(s, false, false), dir + QStringLiteral("/buttons/Check.png"));
    save(checkBox(s, true, false), dir + QStringLiteral("/buttons/Checked.png"));
    save(checkBox(s, false, true), dir + QStringLiteral("/buttons/Check_dis.png"));
    save(radioButton(s, false, false), dir + QStringLiteral("/buttons/Radio.png"));
    save(radioButton(s, true, false), dir + QStringLiteral("/buttons/Radio_checked.png"));
    save(radioButton(s, false, true), dir + QStringLiteral("/buttons/Radio_dis.png"));
}

// --- icons ---------------------------------------------------------------------------

QImage messageIcon(qreal s, const QString &kind)
{
    const int size = px(32, s);
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    // Taken from the finished pixel size instead of s, so the drawing still fits the picture after
    // px() has cut the size to whole pixels.
    const qreal u = size / 32.0;
    p.setPen(Qt::NoPen);
    if (kind == QLatin1String("warning")) {
        QPainterPath tri(QPointF(16 * u, 2.5 * u));
        tri.lineTo(30.5 * u, 28.5 * u);
        tri.lineTo(1.5 * u, 28.5 * u);
        tri.closeSubpath();
        // Pen and fill share one colour, so the stroke only rounds the corners and widens the
        // triangle by 1.25 units all round. Its base then spans 0.25 to 31.75 of the 32 units; a
        // thicker pen would be clipped.
        p.setPen(QPen(QColor(0xF5, 0xA6, 0x23), 2.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF5, 0xA6, 0x23));
        p.drawPath(tri);
        p.setPen(QPen(QColor(0x2A, 0x1E, 0x08), 3 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16 * u, 11 * u), QPointF(16 * u, 19.5 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x1E, 0x08));
        p.drawEllipse(QPointF(16 * u, 24.5 * u), 1.9 * u, 1.9 * u);
        // Yellow alone is faint on the white box of the light skin.
        return withRim(image, s);
    }
    // Deep enough at the top to stand off the white box of the light skin.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x2A, 0x82, 0xE4));
    g.setColorAt(1, QColor(0x1A, 0x5C, 0xBF));
    // A light ring keeps the disc off the dark boxes of the dark skins.
    p.setPen(QPen(QColor(0xF4, 0xF7, 0xFA), 1.5 * u));
    p.setBrush(g);
    p.drawEllipse(r.adjusted(u, u, -u, -u));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (kind == QLatin1String("information")) {
        p.drawEllipse(QPointF(16 * u, 9.5 * u), 2.2 * u, 2.2 * u);
        p.drawRoundedRect(QRectF(14 * u, 13.5 * u, 4 * u, 11.5 * u), 1.5 * u, 1.5 * u);
    } else {
        // The first curve arches from the left end over to the right side, the second leads back
        // to the middle and down to y = 20. The gap before the dot at 24.5 makes it read as a
        // question mark.
        QPainterPath q(QPointF(11.5 * u, 12.5 * u));
        q.cubicTo(11.5 * u, 6.5 * u, 20.5 * u, 6.5 * u, 20.5 * u, 12 * u);
        q.cubicTo(20.5 * u, 16 * u, 16 * u, 16 * u, 16 * u, 20 * u);
        p.setPen(QPen(Qt::white, 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16 * u, 24.5 * u), 2 * u, 2 * u);
    }
    return image;
}

void writeIcons(const QString &dir, qreal s)
{
    for (const char *kind : {"information", "warning", "question"})
        save(messageIcon(s, QLatin1String(kind)), dir + QStringLiteral("/icons/%1.png").arg(QLatin1String(kind)));
    // Drawn at 256 pixels in every scale folder, because the size does not depend on s.
    QImage mark = canvas(256, 256);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&mark);
        drawMark(p, QRectF(8, 8, 240, 240));
    }
    save(mark, dir + QStringLiteral("/icons/zorvik.png"));
}

// --- logos ---------------------------------------------------------------------------

QImage splash(qreal s, bool leaving)
{
    const int w = px(520, s);
    const int h = px(300, s);
    // Created without canvas(), since the opaque gradient below covers all of its pixels. Keep
    // that fill first, or uninitialised memory shows.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, h);
    back.setColorAt(0, QColor(0x1F, 0x27, 0x33));
    back.setColorAt(1, QColor(0x10, 0x14, 0x1A));
    p.fillRect(image.rect(), back);
    QRadialGradient glow(QPointF(w * 0.85, h * 0.1), w * 0.6);
    glow.setColorAt(0, QColor(0x2F, 0x9B, 0xFF, leaving ? 40 : 80));
    glow.setColorAt(1, QColor(0x2F, 0x9B, 0xFF, 0));
    p.fillRect(image.rect(), glow);
    // Faint grid of video panes, the program's subject.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // Seven vertical and four horizontal lines make 8 x 5 cells, 65 x 60 pixels each at scale 1.
    // The lines stay one pixel wide at every scale.
    for (int i = 1; i < 8; ++i)
        p.drawLine(QPointF(w * i / 8.0, 0), QPointF(w * i / 8.0, h));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(0, h * i / 5.0), QPointF(w, h * i / 5.0));

    const qreal markSize = 92 * s;
    drawMark(p, QRectF(48 * s, 78 * s, markSize, markSize), leaving);
    drawWordmark(p, QPointF(160 * s, 132 * s), 46 * s, Qt::white);
    p.setFont(uiFont(15 * s, false));
    p.setPen(QColor(0xA4, 0xB0, 0xBF));
    p.drawText(QPointF(162 * s, 160 * s), QStringLiteral("Video Management Client"));
    p.setPen(Qt::NoPen);
    p.setBrush(leaving ? kMuted : kAccent);
    p.drawRoundedRect(QRectF(162 * s, 176 * s, 64 * s, 4 * s), 2 * s, 2 * s);
    return image;
}

// The lengths are in design units and are multiplied by s here. The mark is centred vertically and
// the wordmark starts 10 units to its right; nothing limits the text to w, so a longer name or
// larger text needs a wider band.
QImage bandLogo(qreal s, int w, int h, int markSize, int textSize)
{
    QImage image = canvas(px(w, s), px(h, s));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = markSize * s;
    const qreal top = (h * s - m) / 2;
    const QRectF mark(14 * s, top, m, m);
    drawMark(p, mark);
    // A light edge keeps the mark off the blue band of the light skin.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 220), qMax(1.0, 1.2 * s)));
    // The corner radius repeats the 0.24 used in drawMark; if the two differ, the edge leaves the
    // corners of the mark.
    p.drawRoundedRect(mark, m * 0.24, m * 0.24);
    // Just over a third of the text size below the mark's centre puts the letters about level with
    // it. In the login band at scale 1 the mark's top is at 11.5, so the baseline lies at 11.5 +
    // 16 + 7.92 = 35.42.
    drawWordmark(p, QPointF(14 * s + m + 10 * s, top + m * 0.5 + textSize * s * 0.36), textSize * s, Qt::white);
    return image;
}

void writeLogos(const QString &dir, qreal s)
{
    save(splash(s, false), dir + QStringLiteral("/logos/logo.png"));
    save(splash(s, true), dir + QStringLiteral("/logos/logoout.png"));
    save(bandLogo(s, 190, 55, 32, 22), dir + QStringLiteral("/logos/logo_top_login.png"));
    save(bandLogo(s, 170, 60, 34, 22), dir + QStringLiteral("/logos/logo_top_main.png"));
}

// --- animations ------------------------------------------------------------------------

QList<QImage> spinnerFrames(int size)
{
    constexpr int kDots = 12;
    QList<QImage> frames;
    for (int f = 0; f < kDots; ++f) {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF c(size / 2.0, size / 2.0);
        for (int i = 0; i < kDots; ++i) {
            // The added kDots keeps the remainder from going negative: in frame 0, dot 11 has age
            // 1 and sits right behind the head, while dot 1 has age 11 and is the last of the
            // tail.
            const int age = (f - i + kDots) % kDots; // 0: the head of the tail
            const qreal t = 1.0 - qreal(age) / kDots;
            // Middle tones: the spinner turns on light and dark pages.
            const QColor dot = QColor::fromRgbF(kPageInk.redF() + (kIndicatorOn.redF() - kPageInk.redF()) * t,
                                                kPageInk.greenF() + (kIndicatorOn.greenF() - kPageInk.greenF()) * t,
                                                kPageInk.blueF() + (kIndicatorOn.blueF() - kPageInk.blueF()) * t);
            // A quarter turn is taken off so that dot 0 sits at the top; y grows downwards, so the
            // dots run clockwise.
            const qreal a = 2 * M_PI * i / kDots - M_PI / 2;
            // The head has a radius of 9% of the size. With the ring at 36% that reaches 45% from
            // the centre, so no dot is cut off at the border.
            const qreal r = size * (0.055 + 0.035 * t);
            p.setBrush(dot);
            p.drawEllipse(c + QPointF(qCos(a), qSin(a)) * size * 0.36, r, r);
        }
        frames << image;
    }
    return frames;
}

QList<QImage> alarmTipFrames(int size)
{
    // One full swing in degrees. The last value, -12, leads back to the first, 0, so the loop has
    // no jump.
    const qreal angles[] = {0, 12, 18, 12, 0, -12, -18, -12};
    QList<QImage> frames;
    for (qreal angle : angles) {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Moving to the pivot, turning and moving back swings the bell around a point just above
        // its top, at 12% of the height, instead of around the picture's centre.
        p.translate(size / 2.0, size * 0.12);
        p.rotate(angle);
        p.translate(-size / 2.0, -size * 0.12);
        const qreal u = size / 48.0;
        QPainterPath bell(QPointF(10 * u, 36 * u));
        bell.cubicTo(14 * u, 32 * u, 14 * u, 28 * u, 14 * u, 22 * u);
        bell.cubicTo(14 * u, 13 * u, 19 * u, 8 * u, 24 * u, 8 * u);
        bell.cubicTo(29 * u, 8 * u, 34 * u, 13 * u, 34 * u, 22 * u);
        bell.cubicTo(34 * u, 28 * u, 34 * u, 32 * u, 38 * u, 36 * u);
        bell.closeSubpath();
        // A light rim keeps the red bell off the blue band of the light skin.
        p.setPen(QPen(QColor(0xF4, 0xF7, 0xFA), 1.6 * u));
        p.setBrush(kAlarm);
        p.drawPath(bell);
        p.drawEllipse(QPointF(24 * u, 40.5 * u), 4.5 * u, 4.5 * u);
        p.setPen(Qt::NoPen);
        // The second fill, without a pen, covers the inner half of the rim and the part of the
        // clapper's rim that reaches into the bell. Only the outer edge stays light.
        p.drawPath(bell);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRoundedRect(QRectF(17 * u, 15 * u, 3.5 * u, 12 * u), 1.7 * u, 1.7 * u);
        frames << image;
    }
    return frames;
}

// Writes the animation, then checks the frame count, the picture size and the transparency of the
// first frame. The list must not be empty, because frames.first() is used without a test.
void writeGif(const QString &path, const QList<QImage> &frames, int delayMs)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!GifWriter::write(path, frames, delayMs)) {
        // Returns here because reading back a file that was not written would only add follow-up
        // messages.
        fail(QStringLiteral("cannot write %1").arg(path));
        return;
    }
    // Read it back: the program shows these through QMovie.
    QImageReader reader(path);
    if (reader.imageCount() != frames.size() || reader.size() != frames.first().size())
        fail(QStringLiteral("%1 does not read back (%2 frames)").arg(path).arg(reader.imageCount()));
    const QImage first = reader.read().convertToFormat(QImage::Format_ARGB32);
    const QImage want = frames.first().convertToFormat(QImage::Format_ARGB32);
    // GIF pixels are either opaque or transparent, so an alpha of 128 or more in the source has to
    // come back as 255 and a lower one must not. Colours are not compared, and the first differing
    // pixel ends the check so that one file does not flood the output.
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if ((qAlpha(want.pixel(x, y)) >= 128) != (qAlpha(first.pixel(x, y)) == 255)) {
                fail(QStringLiteral("%1: pixel %2,%3 differs").arg(path).arg(x).arg(y));
                return;
            }
}

void writeAnimations(const QString &dir, qreal s)
{
    // The file name keeps the design size in every scale folder: at 2.0 this picture is 248 pixels
    // wide. Twelve frames of 80 ms make one turn in 0.96 seconds.
    writeGif(dir + QStringLiteral("/image/loading_124_124.gif"), spinnerFrames(px(124, s)), 80);
    // Shown in fixed, unscaled labels.
    writeGif(dir + QStringLiteral("/image/loading_64_64.gif"), spinnerFrames(64), 80);
    writeGif(dir + QStringLiteral("/image/loading_32_32.gif"), spinnerFrames(32), 80);
    writeGif(dir + QStringLiteral("/image/alarmtip.gif"), alarmTipFrames(px(24, s)), 100);
}

// --- skin.xml and checks -----------------------------------------------------------------

QByteArray skinXml(const Theme &theme)
{
    QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skin>\n  <Color>\n");
    for (const auto &[name, value] : theme.colours)
        xml += "    <Color name=\"" + name.toLatin1() + "\" value=\"" + value.toLatin1() + "\"/>\n";
    xml += "  </Color>\n</Skin>\n";
    return xml;
}

// The program replaces keys as plain text, so a key must never be the start
// of a longer name in the sheet, and every key the sheet uses must be in
// every skin.
void checkSheet(const QString &sheet, const QList<Theme> &themes)
{
    // The union of all themes' keys, so a key that only one theme has is tested against the others
    // too.
    QSet<QString> keys;
    for (const Theme &t : themes)
        for (const auto &entry : t.colours)
            keys.insert(entry.first);
    for (const QString &key : keys) {
        // Escaped because a key may hold characters with a meaning in a pattern. With the keys
        // "abc" and "abcd", for example, replacing "abc" first would damage "abcd"; a key followed
        // by a semicolon or a space passes.
        const QRegularExpression longer(QRegularExpression::escape(key) + QStringLiteral("[A-Za-z0-9_]"));
        if (sheet.contains(longer))
            fail(QStringLiteral("style.ss: %1 starts a longer name").arg(key));
        // A key the sheet does not use may be missing from some themes.
        if (!sheet.contains(key))
            continue;
        for (const Theme &t : themes) {
            bool present = false;
            for (const auto &entry : t.colours)
                present = present || entry.first == key;
            if (!present)
                fail(QStringLiteral("skin %1 lacks %2, which style.ss uses").arg(t.name, key));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to exist before fonts are used, since the text on the splash and band pictures depends
    // on it.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The list starts with the program's own name, so two entries mean one folder. Wrong usage
    // exits with 2, which sets it apart from 1 for a failed run.
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: zorvik_skingen <skin folder> [<compiled pictures folder>]\n");
        return 2;
    }
    const QString root = args.at(1);
    const QList<Theme> themes = shippedThemes();

    for (const Theme &theme : themes)
        saveText(skinXml(theme), root + QLatin1Char('/') + theme.name + QStringLiteral("/skin.xml"));

    for (const Scale &scale : kScales) {
        const QString dir = root + QStringLiteral("/default") + QLatin1String(scale.suffix);
        const QString sheet = styleSheetFor(scale.factor);
        // A failed check does not keep the sheet from being written; only the message and the exit
        // code tell.
        checkSheet(sheet, themes);
        saveText(sheet.toLatin1(), dir + QStringLiteral("/style.ss"));
        writeButtons(dir, scale.factor);
        writeIcons(dir, scale.factor);
        writeLogos(dir, scale.factor);
        writeAnimations(dir, scale.factor);
        // The call stands to the left of || so that it runs even after an earlier failure. The
        // other way round, a true g_failed would skip the writer and leave its pictures out of the
        // folder.
        g_failed = !writePanePictures(dir, scale.factor) || g_failed;
        g_failed = !writePlaybackIcons(dir, scale.factor) || g_failed;
        g_failed = !writePlaybackButtons(dir, scale.factor) || g_failed;
        g_failed = !writeMapPictures(dir, scale.factor) || g_failed;
        g_failed = !writeDecoderPictures(dir, scale.factor) || g_failed;
        g_failed = !writePtzPictures(dir, scale.factor) || g_failed;
        g_failed = !writeUserPictures(dir, scale.factor) || g_failed;
        g_failed = !writeConfigButtons(dir, scale.factor) || g_failed;
        g_failed = !writeDeviceManagerIcons(dir, scale.factor) || g_failed;
        g_failed = !writeToolPanelPictures(dir, scale.factor) || g_failed;
        g_failed = !writeRecordPlanPictures(dir, scale.factor) || g_failed;
        g_failed = !writeTourPictures(dir, scale.factor) || g_failed;
        g_failed = !writeAlarmPictures(dir, scale.factor) || g_failed;
        g_failed = !writeAiFacePictures(dir, scale.factor) || g_failed;
        g_failed = !writeAnalysisIcons(dir, scale.factor) || g_failed;
        g_failed = !writeChannelModeIcons(dir, scale.factor) || g_failed;
        if (!writeTreeIcons(dir, scale.factor))
            fail(QStringLiteral("cannot write the tree icons of %1").arg(dir));
    }
    // The compiled pictures do not depend on a scale, so they are written once, after the loop,
    // and only when a second folder was given.
    if (args.size() == 3 && !writeCompiledPictures(args.at(2), QStringLiteral("pictures")))
        fail(QStringLiteral("cannot write the compiled pictures into %1").arg(args.at(2)));
    return g_failed ? 1 : 0;
}
