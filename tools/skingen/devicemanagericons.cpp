/*
 * Draws a set of small icons as vector shapes on a 20 by 20 grid and saves them as PNG files in an
 * "icons" subfolder. One table of file names and paint functions feeds both the name list and the
 * writer, so the two cannot drift apart. For each entry the writer prepares a transparent image,
 * scales the painter from the grid to the pixel size, runs the paint function and passes the
 * finished image through withRim before saving. The paint functions set their own pens and rely on
 * the painter being fresh.
 */
#include "devicemanagericons.h"
#include "picturebox.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int kDesign = 20; // the row buttons' icon size before scaling
const QColor kInk(0xEE, 0xF2, 0xF7);
const QColor kAccent(0x2F, 0x9B, 0xFF);
const QColor kSafe(0x4C, 0xD9, 0x64);
const QColor kDanger(0xFF, 0x5A, 0x4E);
const QColor kDisk(0x8A, 0x94, 0xA3);

QPen stroke(const QColor &colour, double width = 1.6)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Sets no brush: the outline stays hollow because a new painter starts without one.
void pencil(QPainter &p)
{
    p.setPen(stroke(kInk));
    QPainterPath body(QPointF(4, 16));
    body.lineTo(QPointF(5, 12));
    body.lineTo(QPointF(13.5, 3.5));
    body.lineTo(QPointF(16.5, 6.5));
    body.lineTo(QPointF(8, 15));
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(QPointF(11.5, 5.5), QPointF(14.5, 8.5));
}

void qrMark(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Three solid squares and a hollow fourth suggest the finder marks of a QR code; the pattern
    // holds no data.
    for (const QPointF corner : {QPointF(3, 3), QPointF(12, 3), QPointF(3, 12)}) {
        p.drawRect(QRectF(corner, QSizeF(5, 5)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(kInk, 1.2));
    p.drawRect(QRectF(12.5, 12.5, 4, 4));
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(10, 10, 2, 2));
}

void network(QPainter &p)
{
    p.setPen(stroke(kInk));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7, 2.5, 6, 5), 1, 1);
    p.drawRoundedRect(QRectF(2, 12.5, 6, 5), 1, 1);
    p.drawRoundedRect(QRectF(12, 12.5, 6, 5), 1, 1);
    p.drawLine(QPointF(10, 7.5), QPointF(10, 10));
    // One polyline forms the bus: up from the left box, across at y = 10 where the stem from the
    // top box ends, and down to the right box.
    p.drawPolyline(QPolygonF{QPointF(5, 12.5), QPointF(5, 10), QPointF(15, 10), QPointF(15, 12.5)});
}

void refreshArrows(QPainter &p)
{
    p.setPen(stroke(kInk, 1.8));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 30 degrees and sweeps 240 anticlockwise to the bottom, leaving the lower
    // right open. The arrow head's corner at (16, 7) sits by the arc's start.
    p.drawArc(QRectF(3.5, 3.5, 13, 13), 30 * 16, 240 * 16);
    p.drawPolyline(QPolygonF{QPointF(16.5, 2.5), QPointF(16, 7), QPointF(11.5, 6.5)});
}

void cloud(QPainter &p)
{
    QPainterPath path;
    path.addEllipse(QRectF(3, 8, 7, 7));
    path.addEllipse(QRectF(7, 5, 8, 8));
    path.addEllipse(QRectF(11, 8.5, 6, 6));
    path.addRect(QRectF(6.5, 11, 7.5, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPath(path.simplified());
}

// The caller picks the fill and the mark separately: a tick when `safe` is set, otherwise an
// exclamation mark.
void shield(QPainter &p, const QColor &fill, bool safe)
{
    QPainterPath s(QPointF(10, 2));
    s.lineTo(QPointF(16.5, 4.5));
    s.cubicTo(QPointF(16.5, 11), QPointF(14, 15.5), QPointF(10, 18));
    s.cubicTo(QPointF(6, 15.5), QPointF(3.5, 11), QPointF(3.5, 4.5));
    s.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(s);
    p.setPen(stroke(Qt::white, 1.8));
    if (safe) {
        p.drawPolyline(QPolygonF{QPointF(6.8, 10), QPointF(9, 12.3), QPointF(13.2, 7.5)});
    } else {
        p.drawLine(QPointF(10, 6), QPointF(10, 11));
        // The round cap turns this single point into a dot as wide as the pen, 1.8 units.
        p.drawPoint(QPointF(10, 14));
    }
}

void disk(QPainter &p)
{
    p.setPen(stroke(kInk, 1.4));
    p.setBrush(kDisk);
    p.drawRoundedRect(QRectF(2.5, 5, 15, 10), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kSafe);
    p.drawEllipse(QPointF(14, 10), 1.4, 1.4);
}

void recordDot(QPainter &p)
{
    p.setPen(stroke(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(kDanger);
    p.drawEllipse(QPointF(10, 10), 4, 4);
}

// std::function takes plain paint functions as well as the lambdas that supply shield's extra
// arguments.
struct Icon
{
    const char *file;
    std::function<void(QPainter &)> draw;
};

QList<Icon> icons()
{
    return {
        {"edit.png", pencil},
        {"DimenCodeImage.png", qrMark},
        {"modifyip.png", network},
        {"refresh.png", refreshArrows},
        {"cloud.png", cloud},
        {"password_safe.png", [](QPainter &p) { shield(p, kSafe, true); }},
        {"password_danger.png", [](QPainter &p) { shield(p, kDanger, false); }},
        {"disk_online.png", disk},
        {"record_online.png", recordDot},
    };
}

} // namespace

QStringList deviceManagerIconNames()
{
    QStringList names;
    for (const Icon &icon : icons())
        names << QLatin1String(icon.file);
    return names;
}

bool writeDeviceManagerIcons(const QString &skinFolder, double scale)
{
    const QString dir = skinFolder + QStringLiteral("/icons");
    if (!QDir().mkpath(dir))
        return false;
    // The size is cut to whole pixels, so 1.33 gives 26, and kept at 1 or more because an image
    // without pixels could not be painted or saved.
    const int size = qMax(1, int(kDesign * scale));
    bool ok = true;
    for (const Icon &icon : icons()) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it must be cleared before painting.
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Dividing the real size by 20 instead of using `scale` makes the grid fill the image
            // exactly: 26 pixels give a factor of 1.3.
            p.scale(size / double(kDesign), size / double(kDesign));
            icon.draw(p);
        }
        // The inner block has ended the painter by now, so the image is complete. A failed save
        // clears the result but the remaining icons are still written.
        ok = withRim(image, scale).save(dir + QLatin1Char('/') + QLatin1String(icon.file)) && ok;
    }
    return ok;
}
