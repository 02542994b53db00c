// Pixel measures for screenshots: relative luminance and contrast ratio as
// the usual readability rule defines them, and the text found in a region.
#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QString>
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

namespace PixelMeasure {

// How well a picture with a transparent surround reads on a background.
// What the eye separates from the page is the picture's outline: its opaque
// pixels next to a clear one.  An outline pixel shows when it, or an opaque
// pixel up to two pixels inside it, reaches 3:1 against the background (so a
// light mark with a dark rim reads on light and dark pages alike).  Each ink
// of the outline (colours to three bits a channel) that makes up a fair share
// of it must show in the main, and three quarters of the outline in all.
struct IconReading
{
    bool readable = false;
    double share = 0;   // of the outline that shows
    QString weakest;    // the ink that fell short, for the message
};

inline QRgb over(QRgb pixel, QRgb background)
{
    const int a = qAlpha(pixel);
    const auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a)) / 255; };
    return qRgb(mix(qRed(pixel), qRed(background)), mix(qGreen(pixel), qGreen(background)),
                mix(qBlue(pixel), qBlue(background)));
}

// `reach` is how far inside the outline a showing pixel may lie: two pixels
// at the first scale, more where everything is drawn larger.
inline IconReading onBackground(const QImage &picture, QRgb background, int reach = 2)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const auto at = [&image](int x, int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]; };
    const auto drawn = [&at, w, h](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && qAlpha(at(x, y)) >= 128;
    };
    QList<char> reaches(qsizetype(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (drawn(x, y))
                reaches[qsizetype(y) * w + x] = contrast(over(at(x, y), background), background) >= 3.0;
    struct Ink
    {
        int pixels = 0;
        int showing = 0;
        QRgb sample = 0;
    };
    QMap<int, Ink> inks;
    int outline = 0;
    int showing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!drawn(x, y))
                continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    edge = !drawn(x + dx, y + dy);
            if (!edge)
                continue;
            bool shows = false;
            for (int dy = -reach; dy <= reach && !shows; ++dy)
                for (int dx = -reach; dx <= reach && !shows; ++dx)
                    shows = drawn(x + dx, y + dy) && reaches[qsizetype(y + dy) * w + x + dx];
            const QRgb pixel = at(x, y);
            Ink &ink = inks[(qRed(pixel) >> 5) << 6 | (qGreen(pixel) >> 5) << 3 | (qBlue(pixel) >> 5)];
            ++ink.pixels;
            ink.showing += shows ? 1 : 0;
            ink.sample = over(pixel, background);
            ++outline;
            showing += shows ? 1 : 0;
        }
    IconReading reading;
    if (outline == 0)
        return reading;
    reading.share = double(showing) / outline;
    reading.readable = reading.share >= 0.75;
    for (const Ink &ink : inks) {
        if (ink.pixels * 100 < outline * 15 || ink.showing * 2 >= ink.pixels)
            continue;
        reading.readable = false;
        reading.weakest = QColor(ink.sample).name();
    }
    return reading;
}

// A picture that brings its own face (a tile, a round button, a pill): its
// marks must read on that face, whatever the page around it.  The face is
// the commonest ink of the opaque pixels; a glyph's worth of them (twenty
// pixels, not the face's own shading) must reach 3:1 against it.
inline IconReading onOwnFace(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QMap<int, int> counts;
    QMap<int, QRgb> samples;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 250)
                continue;
            const int key = (qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | (qBlue(p) >> 4);
            ++counts[key];
            samples[key] = p;
        }
    IconReading reading;
    if (counts.isEmpty())
        return reading;
    int faceKey = counts.firstKey();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(faceKey))
            faceKey = it.key();
    const QRgb face = samples.value(faceKey);
    int opaque = 0;
    int reaching = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 250)
                continue;
            ++opaque;
            reaching += contrast(p, face) >= 3.0 ? 1 : 0;
        }
    reading.share = double(reaching) / opaque;
    reading.readable = reaching >= 20;
    if (!reading.readable)
        reading.weakest = QColor(face).name() + QStringLiteral(" face");
    return reading;
}

} // namespace PixelMeasure
