// A square transparent picture drawn in a design box of `design` units,
// whatever its size in pixels (design × scale, at least one pixel).
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>

inline QImage drawnInBox(int design, double scale, const std::function<void(QPainter &)> &draw)
{
    const int size = qMax(1, int(design * scale));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / double(design), size / double(design));
    draw(p);
    return image;
}

// The same for a design box of w x h units: the picture is w x h times the
// scale (at least one pixel each way).
inline QImage drawnInRect(int w, int h, double scale, const std::function<void(QPainter &)> &draw)
{
    QImage image(qMax(1, int(w * scale)), qMax(1, int(h * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(image.width() / double(w), image.height() / double(h));
    draw(p);
    return image;
}
