/*
 * Draws the buttons of the tool strip and its volume icon with QPainter and writes them as PNG
 * files below one skin folder. writeToolPanelPictures turns the design sizes into pixels, has
 * picture run one drawing function on a blank image and hands the result to save. The painter
 * itself is not scaled, so the drawing functions get the pixel area and the scale and multiply
 * their own offsets. The split buttons share one routine, fed by cellsOf with cells in fractions
 * of the screen.
 */
#include "toolpanelpictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(0xD6, 0xDC, 0xE4);
const QColor kAccent(0x5F, 0xC8, 0xFF);
const QColor kStop(0xFF, 0x5A, 0x4E);

// Buttons are 30 x 26 design pixels; pictures are drawn on that grid.
constexpr int kButtonW = 30;
constexpr int kButtonH = 26;
// Side of the volume icon and also the number of units drawSound divides its width into; the two
// have to stay the same.
constexpr int kIconSide = 20;

using Draw = std::function<void(QPainter &, const QRectF &area, qreal unit)>;

// Truncates instead of rounding: 30 at a scale of 1.25 gives 37. The lower bound of 1 keeps a tiny
// scale from producing an empty image.
int px(int design, qreal scale)
{
    return qMax(1, int(design * scale));
}

bool save(const QImage &image, const QString &path)
{
    // The result is not looked at: a folder that cannot be made shows up as a failed save on the
    // next line.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
    return false;
}

QImage picture(int w, int h, qreal scale, const Draw &draw)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, w, h), scale);
    return image;
}

// The screen outline every split picture shares, and the cells inside it.
struct Cell
{
    qreal x, y, w, h; // fractions of the screen
};

// Lays out the panes as fractions of the screen, so the result does not depend on scale. 6 and 8
// have their own layouts with one large cell; other counts become a square grid or rows. The mode
// must be at least 1, because the row count is found by dividing by the columns.
QList<Cell> cellsOf(int mode)
{
    QList<Cell> cells;
    const auto grid = [&cells](int n) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                cells.append({qreal(c) / n, qreal(r) / n, 1.0 / n, 1.0 / n});
    };
    switch (mode) {
    case 6: // one large cell and five small ones around it
        cells.append({0, 0, 2.0 / 3, 2.0 / 3});
        for (int i = 0; i < 3; ++i)
            cells.append({qreal(i) / 3, 2.0 / 3, 1.0 / 3, 1.0 / 3});
        cells.append({2.0 / 3, 0, 1.0 / 3, 1.0 / 3});
        cells.append({2.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3});
        break;
    case 8: // one large cell and seven small ones
        cells.append({0, 0, 0.75, 0.75});
        for (int i = 0; i < 4; ++i)
            cells.append({i * 0.25, 0.75, 0.25, 0.25});
        for (int i = 0; i < 3; ++i)
            cells.append({0.75, i * 0.25, 0.25, 0.25});
        break;
    default: {
        // Multiplying back tells real squares from near ones: 9 and 10 both round to 3, but only 9
        // equals 3 * 3.
        const int n = qMax(1, int(qRound(qSqrt(qreal(mode)))));
        if (n * n == mode) {
            grid(n);
        } else {
            // A count without a square grid: rows of equal cells.
            const int cols = int(qCeil(qSqrt(qreal(mode))));
            // Rounded up, so the last row may be short: 10 gives 4 columns and 3 rows with two
            // places left empty, while 12 fills the same grid.
            const int rows = (mode + cols - 1) / cols;
            for (int i = 0; i < mode; ++i)
                cells.append({qreal(i % cols) / cols, qreal(i / cols) / rows, 1.0 / cols, 1.0 / rows});
        }
        break;
    }
    }
    return cells;
}

void drawSplit(QPainter &p, const QRectF &area, qreal s, int mode)
{
    const QRectF screen = area.adjusted(4 * s, 3 * s, -4 * s, -3 * s);
    p.setPen(Qt::NoPen);
    // Small cells need a thinner gap. With 64 panes a cell is 2.75 by 2.5 design pixels, and the
    // wide gap would take nearly half of its height.
    const qreal gap = mode >= 25 ? 0.6 * s : 1.2 * s;
    for (const Cell &c : cellsOf(mode)) {
        const QRectF cell(screen.left() + c.x * screen.width(), screen.top() + c.y * screen.height(),
                          c.w * screen.width(), c.h * screen.height());
        // Picks out the large cell of modes 6 and 8, which is 2/3 or 3/4 wide. The test on mode
        // keeps the single full-width cell of mode 1 in the plain ink, and the halves of mode 2
        // are not above 0.5.
        p.setBrush(c.w > 0.5 && mode > 1 ? kAccent : kInk);
        p.drawRect(cell.adjusted(gap / 2, gap / 2, -gap / 2, -gap / 2));
    }
}

QPen pen(const QColor &ink, qreal width)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawMaximize(QPainter &p, const QRectF &area, qreal s)
{
    const QRectF r = area.adjusted(7 * s, 5 * s, -7 * s, -5 * s);
    p.setPen(pen(kInk, 1.6 * s));
    const qreal k = 5 * s;
    // Both arms of a corner point towards the centre, whichever corner it is. On a 16-pixel side
    // two arms of 5 leave an opening of 6.
    for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}) {
        const qreal dx = corner.x() < r.center().x() ? k : -k;
        const qreal dy = corner.y() < r.center().y() ? k : -k;
        p.drawLine(corner, corner + QPointF(dx, 0));
        p.drawLine(corner, corner + QPointF(0, dy));
    }
}

void drawSaveView(QPainter &p, const QRectF &area, qreal s)
{
    const QRectF r = area.adjusted(8 * s, 5 * s, -8 * s, -5 * s);
    p.setPen(pen(kInk, 1.5 * s));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 1.5 * s, 1.5 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(QRectF(r.left() + 3 * s, r.top(), r.width() - 6 * s, 5 * s));
    p.setBrush(kInk);
    p.drawRect(QRectF(r.left() + 3 * s, r.bottom() - 6 * s, r.width() - 6 * s, 4 * s));
}

void drawTour(QPainter &p, const QRectF &area, qreal s, bool running)
{
    const QPointF c = area.center();
    const qreal radius = 8 * s;
    p.setPen(pen(kInk, 1.6 * s));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // ring starts at 60 degrees and runs 300, which leaves the gap at the upper right.
    p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), 60 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(running ? kStop : kAccent);
    if (running) {
        p.drawRect(QRectF(c.x() - 3 * s, c.y() - 3 * s, 6 * s, 6 * s));
    } else {
        QPainterPath play(QPointF(c.x() - 2.5 * s, c.y() - 4 * s));
        play.lineTo(c.x() + 4 * s, c.y());
        play.lineTo(c.x() - 2.5 * s, c.y() + 4 * s);
        play.closeSubpath();
        p.drawPath(play);
    }
}

// The ring and the red centre are the same in both states; only the shape of the centre tells them
// apart, a square while running and a disc otherwise.
void drawRecordAll(QPainter &p, const QRectF &area, qreal s, bool running)
{
    const QPointF c = area.center();
    p.setPen(pen(kInk, 1.4 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 8 * s, 8 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(kStop);
    if (running)
        p.drawRect(QRectF(c.x() - 3.5 * s, c.y() - 3.5 * s, 7 * s, 7 * s));
    else
        p.drawEllipse(c, 4.5 * s, 4.5 * s);
}

void drawSound(QPainter &p, const QRectF &area, qreal s)
{
    // Taken from the real width and not from the scale, because the side was truncated to whole
    // pixels: at 1.33 it is 26, so a unit is 1.3 and the shape still fits the picture.
    const qreal u = area.width() / kIconSide;
    QPainterPath speaker(QPointF(3 * u, 7.5 * u));
    speaker.lineTo(6.5 * u, 7.5 * u);
    speaker.lineTo(11 * u, 3.5 * u);
    speaker.lineTo(11 * u, 16.5 * u);
    speaker.lineTo(6.5 * u, 12.5 * u);
    speaker.lineTo(3 * u, 12.5 * u);
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(speaker);
    p.setPen(pen(kInk, 1.4 * s));
    p.setBrush(Qt::NoBrush);
    // Both waves span 60 degrees either side of three o'clock and are centred on height 10, the
    // axis of the speaker.
    p.drawArc(QRectF(9 * u, 6.5 * u, 5 * u, 7 * u), -60 * 16, 120 * 16);
    p.drawArc(QRectF(9 * u, 4 * u, 8.5 * u, 12 * u), -60 * 16, 120 * 16);
}

} // namespace

QList<int> toolPanelSplitModes()
{
    return {1, 2, 3, 4, 6, 8, 9, 10, 12, 13, 16, 20, 25, 32, 36, 64};
}

bool writeToolPanelPictures(const QString &dir, qreal scale)
{
    const int w = px(kButtonW, scale);
    const int h = px(kButtonH, scale);
    bool ok = true;
    // save stands before the && so that it runs even after an earlier failure: the remaining
    // pictures are still written and the result stays false.
    for (int mode : toolPanelSplitModes())
        ok = save(picture(w, h, scale, [mode](QPainter &p, const QRectF &a, qreal s) { drawSplit(p, a, s, mode); }),
                  dir + QStringLiteral("/buttons/split%1.png").arg(mode))
            && ok;
    struct Named
    {
        // Becomes the file name letter for letter, so changing its spelling changes which file is
        // written.
        const char *name;
        Draw draw;
    };
    const Named buttons[] = {
        {"MaximazeWindow", drawMaximize},
        {"SaveView", drawSaveView},
        {"StartTour", [](QPainter &p, const QRectF &a, qreal s) { drawTour(p, a, s, false); }},
        {"StopTour", [](QPainter &p, const QRectF &a, qreal s) { drawTour(p, a, s, true); }},
        {"StartRecordAll", [](QPainter &p, const QRectF &a, qreal s) { drawRecordAll(p, a, s, false); }},
        {"StopRecordAll", [](QPainter &p, const QRectF &a, qreal s) { drawRecordAll(p, a, s, true); }},
    };
    for (const Named &button : buttons)
        ok = save(picture(w, h, scale, button.draw),
                  dir + QStringLiteral("/buttons/%1.png").arg(QLatin1String(button.name)))
            && ok;
    const int side = px(kIconSide, scale);
    ok = save(picture(side, side, scale, drawSound), dir + QStringLiteral("/icons/sound.png")) && ok;
    return ok;
}
