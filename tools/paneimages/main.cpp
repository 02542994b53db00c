// zorvik_paneimages <folder>
//
// Writes the PTZ cursors (ptzcenter.png, ptzup.png ... ptzrightdown.png) and
// the close.png and stop.png marks of the video panes into <folder>, and the
// pictures of the grid tool bar and the side bars: snapshot.png, unrecord.png,
// audio.png, arrow_left.png and the split backgrounds "button1 normal.png" ...
// "button6 press.png" (1, 4, 6, 8, 9 and 16 panes).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kCursorPx = 32;
constexpr int kMarkPx = 18;
const QColor kInk(0xF4, 0xF7, 0xFA);
const QColor kOutline(0x10, 0x14, 0x1A, 220);
const QColor kAccent(0x2F, 0x9B, 0xFF);

// The name is the stem of the cursor's file; main adds the folder and ".png".
struct Direction
{
    const char *name;
    qreal degrees; // 0 points right, clockwise as the screen's y grows down
};

constexpr Direction kDirections[] = {
    {"ptzright", 0},    {"ptzrightdown", 45}, {"ptzdown", 90}, {"ptzleftdown", 135},
    {"ptzleft", 180},   {"ptzleftup", 225},   {"ptzup", 270},  {"ptzrightup", 315},
};

// The fill is needed because a new QImage starts with undefined pixels, which would show wherever
// the drawing leaves the picture untouched.
QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// All eight arrows come from one shape that points right and is turned around the middle of the
// picture.
QImage arrowCursor(qreal degrees)
{
    QImage image = canvas(kCursorPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre (16, 16) must come before the rotation, or the arrow would
    // swing around the top left corner. With 0 degrees the tip at (13, 0) lands on (29, 16), with
    // 90 degrees on (16, 29), which is down.
    p.translate(kCursorPx / 2.0, kCursorPx / 2.0);
    p.rotate(degrees);
    // The tip is the point farthest from the origin, 13 pixels away. With half the 2 pixel pen
    // that makes 14, below the 16 pixels to the edge, so the arrow is not cut off at any angle.
    QPainterPath arrow(QPointF(13, 0));
    arrow.lineTo(3, -9);
    arrow.lineTo(3, -4);
    arrow.lineTo(-9, -4);
    arrow.lineTo(-9, 4);
    arrow.lineTo(3, 4);
    arrow.lineTo(3, 9);
    arrow.closeSubpath();
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    p.drawPath(arrow);
    return image;
}

QImage centreCursor()
{
    QImage image = canvas(kCursorPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kCursorPx / 2.0, kCursorPx / 2.0);
    // The same circle is drawn twice: the 4 pixel outline covers radii 7 to 11 and the 2 pixel ink
    // on top covers 8 to 10, leaving a dark edge of one pixel on both sides of the ring.
    p.setPen(QPen(kOutline, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 9, 9);
    p.setPen(QPen(kInk, 2));
    p.drawEllipse(c, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(c, 3.5, 3.5);
    return image;
}

QImage closeMark()
{
    QImage image = canvas(kMarkPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Both strokes keep 5 pixels from the border, so with 18 pixels they run between 5 and 13.
    p.drawLine(QPointF(5, 5), QPointF(kMarkPx - 5, kMarkPx - 5));
    p.drawLine(QPointF(kMarkPx - 5, 5), QPointF(5, kMarkPx - 5));
    return image;
}

QImage stopMark()
{
    QImage image = canvas(kMarkPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x4B, 0x4B));
    // The disc spans 1 to 17, and the square drawn over it afterwards spans 6 to 12, both centred
    // on 9.
    p.drawEllipse(QRectF(1, 1, kMarkPx - 2, kMarkPx - 2));
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(6, 6, kMarkPx - 12, kMarkPx - 12), 1, 1);
    return image;
}

constexpr int kIconPx = 16;

QImage snapshotIcon()
{
    QImage image = canvas(kIconPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0x4A, 0x55, 0x63));
    // The half coordinates put the one pixel pen on pixel centres, so straight edges stay sharp
    // under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    p.drawRect(QRectF(5.5, 2.5, 5, 2));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 9), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(8, 9), 1.5, 1.5);
    return image;
}

// The record button while nothing records: a grey dot in a ring.
QImage unrecordIcon()
{
    QImage image = canvas(kIconPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6B, 0x6B, 0x6B), 1.5));
    p.setBrush(Qt::NoBrush);
    // Radius 6.5 plus half the pen gives 7.25, which stays inside the 8 pixels from the centre to
    // the edge.
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8E, 0x8E, 0x8E));
    p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    return image;
}

QImage audioIcon()
{
    QImage image = canvas(kIconPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath speaker(QPointF(2, 6));
    speaker.lineTo(5, 6);
    speaker.lineTo(9, 2.5);
    speaker.lineTo(9, 13.5);
    speaker.lineTo(5, 10);
    speaker.lineTo(2, 10);
    speaker.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0x4A, 0x55, 0x63));
    p.drawPath(speaker);
    p.setPen(QPen(QColor(0x4A, 0x55, 0x63), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at -60
    // and spanning 120 degrees gives a wave that opens evenly around the right side of the
    // speaker.
    p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
    p.drawArc(QRectF(7, 2.5, 8, 11), -60 * 16, 120 * 16);
    return image;
}

// The mark of a shrunk side bar: a small arrow pointing left, 10 x 16.
QImage arrowLeft()
{
    // This picture is not square, so it is set up here and not by canvas().
    QImage image(10, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow(QPointF(1.5, 8));
    arrow.lineTo(8.5, 1.5);
    arrow.lineTo(8.5, 14.5);
    arrow.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kInk);
    p.drawPath(arrow);
    return image;
}

// Split backgrounds of the grid tool bar, 41 x 25: a light (normal) or dark
// (pressed) face with the split's pane layout drawn in the middle.
struct Split
{
    int button;  // file number
    int side;    // the layout is side x side cells
    int bigSide; // cells of the large first pane (1 when all are equal)
};

// The pane count follows as side * side - bigSide * bigSide + 1: button 3 gives 9 - 4 + 1 = 6
// panes and button 4 gives 16 - 9 + 1 = 8.
constexpr Split kSplits[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 2}, {4, 4, 3}, {5, 3, 1}, {6, 4, 1}};

QImage splitButton(const Split &split, bool pressed)
{
    QImage image(41, 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient face(0, 0, 0, image.height());
    face.setColorAt(0, pressed ? QColor(0x9A, 0xA3, 0xAD) : QColor(0xF9, 0xF9, 0xF9));
    face.setColorAt(1, pressed ? QColor(0x6E, 0x78, 0x84) : QColor(0xDD, 0xDA, 0xD9));
    p.fillRect(image.rect(), face);

    const QColor line = pressed ? kInk : QColor(0x3C, 0x46, 0x52);
    const QColor fill = pressed ? kAccent : QColor(0xC4, 0xCC, 0xD6);
    // The cell shrinks as the cells per side grow, so the layout fits into the height of 25: sides
    // of 1, 2, 3 and 4 cells come to 7, 14, 15 and 16 pixels.
    const int cell = split.side <= 2 ? 7 : (split.side == 3 ? 5 : 4);
    const int size = cell * split.side;
    // Integer division rounds the offset down; a layout of 15 pixels starts at (13, 5).
    const QPoint origin((image.width() - size) / 2, (image.height() - size) / 2);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    // An outline drawn with a one pixel pen reaches one pixel past the given width and height, so
    // neighbouring boxes share a border line instead of showing a double one.
    auto box = [&](int col, int row, int span) {
        p.drawRect(origin.x() + col * cell, origin.y() + row * cell, span * cell, span * cell);
    };
    box(0, 0, split.bigSide);
    // Cells under the large pane are skipped, since it is already drawn. For button 3 that leaves
    // column 2 of rows 0 and 1 and the whole of row 2, five small panes beside the large one. With
    // bigSide 1 just the first cell is skipped.
    for (int row = 0; row < split.side; ++row)
        for (int col = 0; col < split.side; ++col)
            if (row >= split.bigSide || col >= split.bigSide)
                box(col, row, 1);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zorvik_paneimages: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

// Returns 2 for a wrong argument count, 1 when the folder or a picture could not be written, and 0
// otherwise.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorvik_paneimages <folder>\n");
        return 2;
    }
    const QString dir = args.at(1);
    if (!QDir().mkpath(dir))
        return 1;
    bool ok = save(centreCursor(), dir + QStringLiteral("/ptzcenter.png"));
    // save() stands to the left of && so that it runs even after an earlier failure: one bad file
    // does not keep the others from being written, yet ok stays false.
    for (const Direction &d : kDirections)
        ok = save(arrowCursor(d.degrees), dir + QLatin1Char('/') + QLatin1String(d.name) + QStringLiteral(".png")) && ok;
    ok = save(closeMark(), dir + QStringLiteral("/close.png")) && ok;
    ok = save(stopMark(), dir + QStringLiteral("/stop.png")) && ok;
    ok = save(snapshotIcon(), dir + QStringLiteral("/snapshot.png")) && ok;
    ok = save(unrecordIcon(), dir + QStringLiteral("/unrecord.png")) && ok;
    ok = save(audioIcon(), dir + QStringLiteral("/audio.png")) && ok;
    ok = save(arrowLeft(), dir + QStringLiteral("/arrow_left.png")) && ok;
    for (const Split &split : kSplits) {
        // The stem ends in a space, which gives names such as "button1 normal.png".
        const QString stem = dir + QStringLiteral("/button%1 ").arg(split.button);
        ok = save(splitButton(split, false), stem + QStringLiteral("normal.png")) && ok;
        ok = save(splitButton(split, true), stem + QStringLiteral("press.png")) && ok;
    }
    return ok ? 0 : 1;
}
