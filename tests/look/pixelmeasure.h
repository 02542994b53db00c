// Pixel measures for screenshots: relative luminance and contrast ratio as
// the usual readability rule defines them, and the text found in a region.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QtMath>

namespace PixelMeasure {

inline double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb) / 255.0) + 0.7152 * channel(qGreen(rgb) / 255.0)
           + 0.0722 * channel(qBlue(rgb) / 255.0);
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The background of a region: the average of its four corner pixels.
inline QRgb cornerBackground(const QImage &image, const QRect &r)
{
    const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    int red = 0, green = 0, blue = 0;
    for (const QPoint &p : corners) {
        const QRgb c = image.pixel(p);
        red += qRed(c);
        green += qGreen(c);
        blue += qBlue(c);
    }
    return qRgb(red / 4, green / 4, blue / 4);
}

struct Text
{
    double contrast = 1.0; // of the strongest text pixel against the background
    QRect bounds;          // of the pixels that stand out (contrast above 1.5)
    int pixels = 0;
};

// The text in region r of image, measured against the region's background.
inline Text textIn(const QImage &image, const QRect &r, QRgb background)
{
    Text t;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const double c = contrast(image.pixel(x, y), background);
            t.contrast = qMax(t.contrast, c);
            if (c > 1.5) {
                ++t.pixels;
                t.bounds = t.bounds.united(QRect(x, y, 1, 1));
            }
        }
    return t;
}

inline Text textIn(const QImage &image, const QRect &r)
{
    return textIn(image, r, cornerBackground(image, r));
}

} // namespace PixelMeasure
