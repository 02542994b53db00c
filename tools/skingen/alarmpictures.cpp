/*
 * Paints a narrow band with a chevron twice, once pointing up and once down, and saves both as PNG
 * files. The drawing is done in fixed design units that the painter stretches to the scaled
 * picture. Saving creates the folder when needed, and a failure of the first picture does not keep
 * the second from being tried.
 */
#include "alarmpictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(0xEE, 0xF2, 0xF7);
const QColor kBand(0x3A, 0x44, 0x52);

// A band 192 x 9 with a small chevron in its middle, pointing up or down.
QImage panelArrow(double scale, bool up)
{
    const int w = 192;
    const int h = 9;
    QImage image(qMax(1, int(w * scale)), qMax(1, int(h * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The factors come from the truncated pixel size, not from scale: at 1.5 the height is 13, so
    // the factor is 13 / 9.
    p.scale(image.width() / double(w), image.height() / double(h));
    p.setPen(Qt::NoPen);
    p.setBrush(kBand);
    p.drawRoundedRect(QRectF(66, 0.5, 60, 8), 3, 3);
    QPainterPath chevron;
    if (up) {
        chevron.moveTo(90, 6.5);
        chevron.lineTo(96, 2);
        chevron.lineTo(102, 6.5);
    } else {
        chevron.moveTo(90, 2.5);
        chevron.lineTo(96, 7);
        chevron.lineTo(102, 2.5);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

bool writeAlarmPictures(const QString &dir, double scale)
{
    bool ok = save(panelArrow(scale, true), dir + "/icons/PanelUpArrow.png");
    ok = save(panelArrow(scale, false), dir + "/icons/PanelDownArrow.png") && ok;
    return ok;
}
