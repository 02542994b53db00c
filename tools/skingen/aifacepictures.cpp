#include "aifacepictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

// The tip is a 112 x 80 panel with rounded corners: the corners stay
// transparent, so the panel's alpha doubles as the tip's window shape.  A
// framed square on the left marks where the face picture sits.
QImage tipPanel()
{
    QImage image(112, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 80);
    back.setColorAt(0, QColor(0x2C, 0x36, 0x44));
    back.setColorAt(1, QColor(0x1A, 0x20, 0x29));
    p.setPen(QPen(QColor(0x2F, 0x9B, 0xFF, 150), 1));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0.5, 0.5, 111, 79), 9, 9);
    p.setPen(QPen(QColor(0xEE, 0xF2, 0xF7, 60), 1));
    p.setBrush(QColor(0x10, 0x14, 0x1A));
    p.drawRoundedRect(QRectF(8.5, 13.5, 53, 53), 4, 4);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

bool writeAiFacePictures(const QString &dir, double scale)
{
    Q_UNUSED(scale);
    return save(tipPanel(), dir + "/image/Loading.png");
}
