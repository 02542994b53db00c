/*
 * Paints the small icons of a record list and saves them as PNG files below the icons folder.
 * writePlaybackIcons() passes a drawing function to picture(), which runs it in a scaled 18-unit
 * box, and hands the image to save(). One function, timeDownload(), yields both the idle clock and
 * its numbered progress pictures, depending on the step count it is given. A failure is printed
 * and remembered, and the run goes on.
 */
#include "playbackicons.h"
#include "picturebox.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QFileInfo>
#include <QtMath>
#include <functional>
#include <cstdio>

namespace {

constexpr int kDesign = 18; // the buttons' icon size before scaling
// Sets both the number of progress files and the angle of one step, so the file names and the arc
// change together.
constexpr int kSteps = 16;
// The row buttons stand on the list's rows: white in the light skin, slate or
// navy in the others.  Every ink is a middle tone that keeps 3:1 on both.
const QColor kInk(0x71, 0x7C, 0x8C);
const QColor kAccent(0x2A, 0x7D, 0xE1);
const QColor kDone(0x2E, 0x9D, 0x62);
const QColor kCancel(0xE5, 0x48, 0x4D);
const QColor kTrack(0x71, 0x7C, 0x8C);

// Paints in an 18-unit box, whatever the picture's size.
QImage picture(double scale, const std::function<void(QPainter &)> &draw)
{
    return drawnInBox(kDesign, scale, draw);
}

QPen stroke(const QColor &colour, double width = 2.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void downloadArrow(QPainter &p, const QColor &colour)
{
    p.setPen(stroke(colour));
    p.drawLine(QPointF(9, 2.5), QPointF(9, 11));
    p.drawPolyline(QPolygonF{QPointF(5.5, 7.5), QPointF(9, 11), QPointF(12.5, 7.5)});
    p.drawPolyline(QPolygonF{QPointF(3, 12), QPointF(3, 15.5), QPointF(15, 15.5), QPointF(15, 12)});
}

void cross(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kCancel);
    p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
    p.setPen(stroke(Qt::white, 2.0));
    p.drawLine(QPointF(6, 6), QPointF(12, 12));
    p.drawLine(QPointF(12, 6), QPointF(6, 12));
}

void flag(QPainter &p)
{
    p.setPen(stroke(kInk, 2.0));
    p.drawLine(QPointF(4, 2), QPointF(4, 16.5));
    QPainterPath cloth(QPointF(4.8, 2.8));
    cloth.cubicTo(QPointF(8, 1.2), QPointF(10, 5), QPointF(14.5, 3.2));
    cloth.lineTo(QPointF(14.5, 9.8));
    // The lower edge is the upper curve moved down by 6.6 units and traced backwards, so the
    // waving cloth keeps an even height.
    cloth.cubicTo(QPointF(10, 11.6), QPointF(8, 7.8), QPointF(4.8, 9.4));
    cloth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kDone);
    p.drawPath(cloth);
}

// A clock face with a small download arrow; `steps` of sixteen filled
// around it (none for the idle button).
void timeDownload(QPainter &p, int steps)
{
    const QRectF ring(1.5, 1.5, 15, 15);
    p.setPen(stroke(kTrack, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    if (steps > 0) {
        p.setPen(stroke(kDone, 2.4));
        // Angles are in sixteenths of a degree: 90 * 16 is twelve o'clock, and the negative span
        // runs clockwise. Step 4 gives -4 * 5760 / 16 = -1440, a quarter turn, and step 16 the
        // full circle. Multiplying before dividing keeps the integer result exact. The wider pen
        // hides the track below.
        p.drawArc(ring, 90 * 16, -steps * 360 * 16 / kSteps);
    }
    p.setPen(stroke(kAccent, 1.8));
    p.drawLine(QPointF(9, 4.8), QPointF(9, 9));
    p.drawLine(QPointF(9, 9), QPointF(12, 10.5));
    p.drawPolyline(QPolygonF{QPointF(6.2, 11.6), QPointF(9, 14.2), QPointF(11.8, 11.6)});
}

bool save(const QImage &image, const QString &path)
{
    // The folder is made first because QImage::save() does not create it; if that fails, the save
    // fails too and is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

bool writePlaybackIcons(const QString &dir, double scale)
{
    const QString icons = dir + QStringLiteral("/icons/");
    bool ok =
        save(picture(scale, [](QPainter &p) { downloadArrow(p, kAccent); }), icons + QStringLiteral("download.png"));
    ok = save(picture(scale, cross), icons + QStringLiteral("delete.png")) && ok;
    ok = save(picture(scale, flag), icons + QStringLiteral("flag.png")) && ok;
    ok = save(picture(scale, [](QPainter &p) { timeDownload(p, 0); }), icons + QStringLiteral("TimeDownload.png")) && ok;
    // Numbering starts at 1, since step 0 is the idle picture without a number. Each save() comes
    // before && ok, so one failed file does not keep the later steps from being written.
    for (int step = 1; step <= kSteps; ++step)
        ok = save(picture(scale, [step](QPainter &p) { timeDownload(p, step); }),
                  icons + QStringLiteral("TimeDownload%1.png").arg(step))
             && ok;
    return ok;
}
