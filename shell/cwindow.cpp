/*
 * Paints a frameless window by hand: a gradient title band, the body below it, a translucent line
 * where they meet and the centred window title. The colours are asked from CStyleManager at each
 * paint.
 */
#include "cwindow.h"

#include "shell/cstylemanager.h"
#include "shell/framelesswidget.h"

#include <QPainter>

namespace {
constexpr int kTitleBeginColorId = 9;
constexpr int kTitleEndColorId = 10;
constexpr int kBodyColorId = 24;
constexpr int kBorderColorId = 3;
constexpr int kTitlePointSize = 15;
constexpr qreal kLineOpacity = 0.6;
const QColor kTitleTextColor(57, 57, 57);
} // namespace

// Qt::Window makes it a top-level window even when it has a parent.
CWindow::CWindow(QWidget *parent) : QFrame(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setContentsMargins(6, 38, 6, 6);
    BoxDialog::enableCaptionDrag(this);
}

void CWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    QLinearGradient band(0, 0, 0, kBandHeightPx);
    band.setColorAt(0, CStyleManager::color(kTitleBeginColorId));
    band.setColorAt(1, CStyleManager::color(kTitleEndColorId));
    painter.fillRect(QRect(0, 0, w, kBandHeightPx), band);
    painter.fillRect(QRect(0, kBandHeightPx + 1, w, height() - kBandHeightPx - 1),
                     CStyleManager::color(kBodyColorId));

    painter.setOpacity(kLineOpacity);
    // Drawn after the body so that it blends over it: it covers rows 55 to 57, and the body starts
    // at row 56.
    painter.fillRect(QRect(1, kBandHeightPx, w, 3), CStyleManager::color(kBorderColorId));
    // Without this the title would be drawn at 60 percent too.
    painter.setOpacity(1.0);

    QFont font;
    font.setPointSize(kTitlePointSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kTitleTextColor);
    painter.drawText(QRect(0, 0, w, kBandHeightPx), Qt::AlignCenter, windowTitle());
}
