// Static painting helpers of the widget kit: panel colours derived from one
// base colour, cached gradients, arrows, nine-part images, tinting, and
// icons drawn with a soft drop shadow.  Everything cached lives in the global
// pixmap cache.
#pragma once

#include <QColor>
#include <QIcon>
#include <QStyle>

class QPainter;
class QPalette;
class QRect;
class QStyleOption;

namespace Utils {

class StyleHelper
{
public:
    StyleHelper() = delete;

    static qreal sidebarFontSize();
    static QPalette sidebarFontPalette(const QPalette &original);
    static int navigationWidgetHeight() { return 24; }
    static bool usePixmapCache() { return true; }

    // The base colour is invalid until setBaseColor is called.
    static QColor requestedBaseColor() { return m_requestedBaseColor; }
    static QColor baseColor(bool lightColored = false);
    static QColor panelTextColor(bool lightColored = false);
    static QColor highlightColor(bool lightColored = false);
    static QColor shadowColor(bool lightColored = false);
    static QColor borderColor(bool lightColored = false);
    // red, green and blue of a weighted factor / 100 by b; a's alpha.
    static QColor mergedColors(const QColor &colorA, const QColor &colorB, int factor = 50);
    static void setBaseColor(const QColor &color);

    static void verticalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                 bool lightColored = false);
    static void horizontalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                   bool lightColored = false);
    static void menuGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect);
    static void drawArrow(QStyle::PrimitiveElement element, QPainter *painter, const QStyleOption *option);
    static void drawCornerImage(const QImage &img, QPainter *painter, const QRect &rect, int left = 0,
                                int top = 0, int right = 0, int bottom = 0);
    static void tintImage(QImage &img, const QColor &tintColor);

    // Draws icon centred in rect with a blurred shadow of the given radius and
    // colour, displaced by -offset.  Built once per icon, mode and height.
    static void drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter, QIcon::Mode iconMode,
                                   int radius = 3, const QColor &color = QColor(0, 0, 0, 130),
                                   const QPoint &offset = QPoint(1, -2));
    // The pixmap cache key of a shadowed icon.
    static QString shadowCacheKey(const QIcon &icon, QIcon::Mode iconMode, int height);

private:
    static QColor m_baseColor;
    static QColor m_requestedBaseColor;
};

} // namespace Utils
