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

// A picture that stands on the pages, whose colour follows the skin (white in
// the light one, slate or navy in the others): its marks get a thin dark rim,
// so light marks read on a white page and the marks themselves on a dark one.
inline QImage withRim(const QImage &picture, double scale)
{
    const QColor rim(0x10, 0x15, 0x1B, 235);
    QImage shape = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&shape);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), rim);
    }
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const int r = qMax(1, int(scale + 0.5));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx || dy)
                p.drawImage(QPoint(dx, dy), shape);
    p.drawImage(QPoint(0, 0), picture);
    return out;
}
