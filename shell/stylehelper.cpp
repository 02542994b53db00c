/*
 * Turns one requested colour into a muted base colour, derives highlight, shadow and border tones
 * from it, and paints gradients, arrows, nine-part images, tints and shadowed icons. setBaseColor
 * comes first, since the tones are worked out from the stored base at each call. Gradients, arrows
 * and shadowed icons are rendered into a pixmap on first use and later copied from Qt's global
 * pixmap cache. A cached picture is found by its text key alone; the gradient keys carry the base
 * colour's RGB, so a new base colour leads to new pixmaps.
 */
#include "stylehelper.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

// Qt's own image blur, exported by QtWidgets.
Q_DECL_IMPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

namespace Utils {

namespace {
constexpr qreal kSidebarFontSize = 10;
constexpr int kDarkerPercent = 200;
constexpr int kLighterPercent = 230;

// Truncates towards zero, then limits to 0 to 255, the range QColor::setHsv accepts for saturation
// and value: 172.84 becomes 172 and 270.3 becomes 255.
int clamp(float x)
{
    const int v = int(x);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Scales value and saturation and leaves the hue alone. A grey has hue -1, which setHsv accepts,
// so greys stay grey. Alpha is not passed on, so the result is opaque whatever c had.
QColor withValue(QColor c, float valueFactor, float saturationFactor = 1.0f)
{
    c.setHsv(c.hue(), clamp(float(c.saturation()) * saturationFactor), clamp(float(c.value()) * valueFactor));
    return c;
}
} // namespace

// Muted form of the requested colour, from which the highlight, shadow and border tones are
// computed; only setBaseColor writes it.
QColor StyleHelper::m_baseColor;
QColor StyleHelper::m_requestedBaseColor;

qreal StyleHelper::sidebarFontSize()
{
    return kSidebarFontSize;
}

// Recolours the Active and Inactive groups only; Disabled keeps what original had. darker(200)
// halves the HSV value, so white text turns mid-grey in an inactive window.
QPalette StyleHelper::sidebarFontPalette(const QPalette &original)
{
    QPalette palette = original;
    palette.setColor(QPalette::Active, QPalette::Text, panelTextColor());
    palette.setColor(QPalette::Active, QPalette::WindowText, panelTextColor());
    palette.setColor(QPalette::Inactive, QPalette::Text, panelTextColor().darker(kDarkerPercent));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, panelTextColor().darker(kDarkerPercent));
    return palette;
}

QColor StyleHelper::panelTextColor(bool lightColored)
{
    return lightColored ? QColor(Qt::black) : QColor(Qt::white);
}

// lighter(230) multiplies the HSV value by 2.3, so 100 becomes 230. Where the product passes the
// maximum, Qt lowers the saturation instead and the colour moves towards white.
QColor StyleHelper::baseColor(bool lightColored)
{
    return lightColored ? m_baseColor.lighter(kLighterPercent) : m_baseColor;
}

// The light variant gains only 6 percent because baseColor has already brightened it; the dark one
// gains 16.
QColor StyleHelper::highlightColor(bool lightColored)
{
    return withValue(baseColor(lightColored), lightColored ? 1.06f : 1.16f);
}

// A base of saturation 100 and value 149 gives a shadow of saturation 110 and value 104.
QColor StyleHelper::shadowColor(bool lightColored)
{
    return withValue(baseColor(lightColored), 0.7f, 1.1f);
}

QColor StyleHelper::borderColor(bool lightColored)
{
    return withValue(baseColor(lightColored), 0.5f);
}

// Each weighted term is divided and truncated on its own, so the sum can fall one below the exact
// blend: white with white at 50 gives 127 + 127 = 254. Keep factor within 0 to 100; beyond that
// one weight turns negative and a channel can leave its range.
QColor StyleHelper::mergedColors(const QColor &colorA, const QColor &colorB, int factor)
{
    const int maxFactor = 100;
    QColor tmp = colorA;
    tmp.setRed((tmp.red() * factor) / maxFactor + (colorB.red() * (maxFactor - factor)) / maxFactor);
    tmp.setGreen((tmp.green() * factor) / maxFactor + (colorB.green() * (maxFactor - factor)) / maxFactor);
    tmp.setBlue((tmp.blue() * factor) / maxFactor + (colorB.blue() * (maxFactor - factor)) / maxFactor);
    return tmp;
}

void StyleHelper::setBaseColor(const QColor &newcolor)
{
    // Stored before any comparison, so requestedBaseColor() returns the latest request even when
    // the muted colour stays the same.
    m_requestedBaseColor = newcolor;
    QColor color;
    // Cuts saturation to 70 percent and squeezes the value into 64 to 149, which leaves room above
    // and below for the derived tones. A request with saturation and value 255 is stored as 178
    // and 64 + 85 = 149.
    color.setHsv(newcolor.hue(), int(float(newcolor.saturation()) * 0.7f), 64 + newcolor.value() / 3);
    // An unchanged colour costs no repaint. update() only schedules painting, so the paint events
    // that follow read the base stored just before.
    if (color.isValid() && color != m_baseColor) {
        m_baseColor = color;
        for (QWidget *w : QApplication::topLevelWidgets())
            w->update();
    }
}

namespace {

void paintVertical(QPainter *p, const QRect &rect, const QRect &clipRect, bool lightColored)
{
    QColor highlight = StyleHelper::highlightColor(lightColored);
    QColor shadow = StyleHelper::shadowColor(lightColored);
    // The gradient runs from right to left: stop 0, the highlight, lies at the right edge and stop
    // 1, the shadow, at the left.
    QLinearGradient grad(rect.topRight(), rect.topLeft());
    grad.setColorAt(0, highlight.lighter(117));
    grad.setColorAt(1, shadow.darker(109));
    p->fillRect(rect, grad);
    QColor light(255, 255, 255, 80);
    p->setPen(light);
    // QRect::topRight() already lies on the last column, left + width - 1. One further step left
    // puts the line at x = 98 in a rectangle 100 wide that starts at 0.
    p->drawLine(rect.topRight() - QPoint(1, 0), rect.bottomRight() - QPoint(1, 0));
    Q_UNUSED(clipRect)
}

void paintHorizontal(QPainter *p, const QRect &rect, const QRect &clipRect, bool lightColored)
{
    QColor base = StyleHelper::baseColor(lightColored);
    QLinearGradient grad(rect.topLeft(), rect.bottomLeft());
    grad.setColorAt(0, StyleHelper::highlightColor(lightColored).lighter(120));
    // At exactly the navigation height of 24, two stops 0.001 apart make a hard edge from
    // highlight to base about 9.6 pixels down. Other heights fade evenly from top to bottom.
    if (rect.height() == StyleHelper::navigationWidgetHeight()) {
        grad.setColorAt(0.4, StyleHelper::highlightColor(lightColored));
        grad.setColorAt(0.401, base);
    }
    grad.setColorAt(1, StyleHelper::shadowColor(lightColored));
    p->fillRect(rect, grad);
    Q_UNUSED(clipRect)
}

void paintMenu(QPainter *p, const QRect &spanRect, const QRect &clipRect)
{
    QLinearGradient grad(spanRect.topLeft(), spanRect.topRight());
    // A quarter base colour and three quarters light grey: a base channel of 100 gives 25 + 183 =
    // 208.
    QColor menuColor = StyleHelper::mergedColors(StyleHelper::baseColor(), QColor(244, 244, 244), 25);
    grad.setColorAt(0, menuColor.lighter(112));
    grad.setColorAt(1, menuColor);
    p->fillRect(clipRect, grad);
}

// Renders a span once into a pixmap kept under key, then draws the clipped
// part of it.
template <typename Paint>
void cachedSpan(QPainter *painter, const QString &key, const QRect &spanRect, const QRect &clipRect, Paint paint)
{
    if (!StyleHelper::usePixmapCache() || spanRect.isEmpty()) {
        paint(painter, spanRect, clipRect);
        return;
    }
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // The pixmap has the clip rectangle's size, and paint gets that zero-based rectangle as
        // both span and clip. The position on the widget comes back in only when the pixmap is
        // drawn at clipRect's corner.
        pixmap = QPixmap(clipRect.size());
        QPainter p(&pixmap);
        const QRect rect(0, 0, clipRect.width(), clipRect.height());
        paint(&p, rect, rect);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(clipRect.topLeft(), pixmap);
}

} // namespace

void StyleHelper::verticalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                   bool lightColored)
{
    // The position is left out, so panels of equal size and colour share one pixmap wherever they
    // stand.
    const QString key = QString::asprintf("mh_vertical %d %d %d %d %d", spanRect.width(), spanRect.height(),
                                          clipRect.width(), clipRect.height(), baseColor(lightColored).rgb());
    cachedSpan(painter, key, spanRect, clipRect,
               [lightColored](QPainter *p, const QRect &r, const QRect &c) { paintVertical(p, r, c, lightColored); });
}

void StyleHelper::horizontalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                     bool lightColored)
{
    const QString key = QString::asprintf("mh_horizontal %d %d %d %d %d %d", spanRect.width(), spanRect.height(),
                                          clipRect.width(), clipRect.height(), baseColor(lightColored).rgb(),
                                          spanRect.x());
    cachedSpan(painter, key, spanRect, clipRect, [lightColored](QPainter *p, const QRect &r, const QRect &c) {
        paintHorizontal(p, r, c, lightColored);
    });
}

void StyleHelper::menuGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect)
{
    const QString key = QString::asprintf("mh_menu %d %d %d %d %d", spanRect.width(), spanRect.height(),
                                          clipRect.width(), clipRect.height(), baseColor().rgb());
    cachedSpan(painter, key, spanRect, clipRect, paintMenu);
}

void StyleHelper::drawArrow(QStyle::PrimitiveElement element, QPainter *painter, const QStyleOption *option)
{
    if (!painter || !option)
        return;
    const QRect r = option->rect;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Primitive, state flags, size and palette identify the arrow. QPalette::cacheKey() changes
    // when the palette is modified, so recoloured arrows are drawn anew. The temporary QByteArray
    // lives to the end of the full expression, which keeps constData() valid for asprintf.
    const QString key = QStringLiteral("$qt_ia")
                        + QString::asprintf("arrow-%s-%d-%d-%d-%lld", QByteArray::number(int(element)).constData(),
                                            uint(option->state), r.width(), r.height(),
                                            qlonglong(option->palette.cacheKey()));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(r.size());
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // A copy, because option is const and its state, rectangle and palette are changed below.
        // It holds only the QStyleOption base part, so the style gets no subclass fields.
        QStyleOption tweak = *option;
        tweak.state &= ~QStyle::State_MouseOver;
        tweak.rect = QRect(QPoint(0, 0), r.size());
        // A light copy one pixel down reads as an engraved arrow.
        tweak.palette.setColor(QPalette::ButtonText, QColor(255, 255, 255, 160));
        // The light copy has to be drawn first: the real arrow then covers it except for the lower
        // rim.
        tweak.rect.moveTo(0, 1);
        QApplication::style()->drawPrimitive(element, &tweak, &p);
        tweak.palette = option->palette;
        tweak.rect.moveTo(0, 0);
        QApplication::style()->drawPrimitive(element, &tweak, &p);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(r.topLeft(), pixmap);
}

// The margins count in pixels of both image and target, so corners keep their size, edges stretch
// along one axis and the centre along both. A 30 x 20 image with margins of 5 has a 20 x 10
// centre; in a 100 x 50 target that centre fills 90 x 40. With all margins 0 the centre step alone
// stretches the whole image. Right and bottom positions use left() + width() and top() + height(),
// because QRect::right() and bottom() are one less.
void StyleHelper::drawCornerImage(const QImage &img, QPainter *painter, const QRect &rect, int left, int top,
                                  int right, int bottom)
{
    if (!painter || img.isNull())
        return;
    const QSize size = img.size();
    const int midW = size.width() - left - right;
    const int midH = size.height() - top - bottom;
    if (top > 0) {
        painter->drawImage(QRect(rect.left() + left, rect.top(), rect.width() - right - left, top), img,
                           QRect(left, 0, midW, top));
        if (left > 0)
            painter->drawImage(QRect(rect.left(), rect.top(), left, top), img, QRect(0, 0, left, top));
        if (right > 0)
            painter->drawImage(QRect(rect.left() + rect.width() - right, rect.top(), right, top), img,
                               QRect(size.width() - right, 0, right, top));
    }
    if (left > 0)
        painter->drawImage(QRect(rect.left(), rect.top() + top, left, rect.height() - top - bottom), img,
                           QRect(0, top, left, midH));
    painter->drawImage(QRect(rect.left() + left, rect.top() + top, rect.width() - right - left,
                             rect.height() - bottom - top),
                       img, QRect(left, top, midW, midH));
    if (right > 0)
        painter->drawImage(QRect(rect.left() + rect.width() - right, rect.top() + top, right,
                                 rect.height() - top - bottom),
                           img, QRect(size.width() - right, top, right, midH));
    if (bottom > 0) {
        painter->drawImage(QRect(rect.left() + left, rect.top() + rect.height() - bottom,
                                 rect.width() - right - left, bottom),
                           img, QRect(left, size.height() - bottom, midW, bottom));
        if (left > 0)
            painter->drawImage(QRect(rect.left(), rect.top() + rect.height() - bottom, left, bottom), img,
                               QRect(0, size.height() - bottom, left, bottom));
        if (right > 0)
            painter->drawImage(QRect(rect.left() + rect.width() - right, rect.top() + rect.height() - bottom,
                                     right, bottom),
                               img, QRect(size.width() - right, size.height() - bottom, right, bottom));
    }
}

// img is changed in place and needs a direct-colour format: in an indexed image setPixel would
// take the number as a palette index.
void StyleHelper::tintImage(QImage &img, const QColor &tintColor)
{
    // Keeps each pixel's lightness and alpha; hue and saturation come from
    // the tint.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb rgb = img.pixel(x, y);
            const int alpha = qAlpha(rgb);
            if (alpha == 0)
                continue;
            // Black and white pixels stay as they are, since lightness 0 or 1 leaves no room for a
            // hue. QColor(rgb) ignores alpha, hence the separate setAlpha.
            QColor tinted = QColor::fromHslF(tintColor.hslHueF(), tintColor.hslSaturationF(),
                                             QColor(rgb).lightnessF());
            tinted.setAlpha(alpha);
            img.setPixel(x, y, tinted.rgba());
        }
    }
}

// Radius, shadow colour, offset and width are not in the key, so the first drawing for an icon,
// mode and height settles them until the entry leaves the cache.
QString StyleHelper::shadowCacheKey(const QIcon &icon, QIcon::Mode iconMode, int height)
{
    return QStringLiteral("icon %0 %1 %2").arg(icon.cacheKey()).arg(uint(iconMode)).arg(height);
}

void StyleHelper::drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter,
                                     QIcon::Mode iconMode, int radius, const QColor &color, const QPoint &offset)
{
    if (!painter)
        return;
    const QString key = shadowCacheKey(icon, iconMode, rect.height());
    QPixmap cache;
    if (!QPixmapCache::find(key, &cache)) {
        QPixmap px = icon.pixmap(rect.size());
        // Room for the blur on all sides: a 16 x 16 icon with radius 3 gives a 22 x 22 pixmap.
        cache = QPixmap(px.size() + QSize(radius * 2, radius * 2));
        cache.fill(Qt::transparent);

        if (iconMode == QIcon::Disabled) {
            // ARGB32 stores colour not multiplied by alpha, one QRgb per pixel, so the grey can be
            // written straight back beside the old alpha. The grey icon replaces px and so serves
            // both shadow and icon.
            QImage im = px.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < im.height(); ++y) {
                auto *scanLine = reinterpret_cast<QRgb *>(im.scanLine(y));
                for (int x = 0; x < im.width(); ++x) {
                    const QRgb pixel = scanLine[x];
                    const int gray = qGray(pixel);
                    scanLine[x] = qRgba(gray, gray, gray, qAlpha(pixel));
                }
            }
            px = QPixmap::fromImage(im);
        }

        // One spare row below: the blur reads a line past the icon.
        QImage tmp(px.size() + QSize(radius * 2, radius * 2 + 1), QImage::Format_ARGB32_Premultiplied);
        tmp.fill(Qt::transparent);
        {
            // The painter gets a block of its own so that it has ended before the image is read by
            // the blur.
            QPainter tmpPainter(&tmp);
            tmpPainter.setCompositionMode(QPainter::CompositionMode_Source);
            tmpPainter.drawPixmap(QPoint(radius, radius), px);
        }

        QImage blurred(tmp.size(), QImage::Format_ARGB32_Premultiplied);
        blurred.fill(Qt::transparent);
        {
            QPainter blurPainter(&blurred);
            // Blurs alpha only, as the icon's colours are replaced by the shadow colour below.
            qt_blurImage(&blurPainter, tmp, radius, false, true);
        }
        tmp = blurred;

        {
            // Twice: a translucent shadow colour comes out darker.
            QPainter tmpPainter(&tmp);
            // SourceIn puts down the fill colour with its alpha multiplied by the alpha already
            // there, so the blurred outline shapes the shadow. With the default alpha of 130, a
            // fully covered pixel holds 130 after the first fill and about 66 after the second.
            tmpPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tmpPainter.fillRect(tmp.rect(), color);
            tmpPainter.fillRect(tmp.rect(), color);
        }

        QPainter cachePainter(&cache);
        cachePainter.drawImage(cache.rect(), tmp);
        // The icon is shifted inside the pixmap while the shadow stays centred. With radius 3 and
        // offset (1, -2) it lands at (4, 1); an offset larger than the radius would cut it off at
        // the border.
        cachePainter.drawPixmap(QPoint(radius, radius) + offset, px);
        cachePainter.end();
        QPixmapCache::insert(key, cache);
    }

    QRect target(QPoint(), cache.size());
    target.moveCenter(rect.center());
    // Taking the offset away again puts the icon itself in the middle of rect and leaves the
    // shadow displaced, by default one pixel left and two down.
    painter->drawPixmap(target.topLeft() - offset, cache);
}

} // namespace Utils
