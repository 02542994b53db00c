/*
 * Draws a translucent white bubble with a triangle and a soft shadow around a text label. The
 * setters for direction, triangle size and start position only store values and ask for a repaint;
 * paintEvent() then has bubblePath() work out the outline afresh from the current widget size.
 */
#include "carrowwidget.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Equals the blur radius, so the shadow has room to fade out inside the widget.
constexpr int kShadowMarginPx = 15;
constexpr int kCornerRadiusPx = 5;
constexpr int kShadowBlurPx = 15;
constexpr int kFillAlpha = 200;
} // namespace

CArrowWidget::CArrowWidget(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      shadowEffect(new QGraphicsDropShadowEffect(this)),
      lb_text(new QLabel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    shadowEffect->setOffset(0, 0);
    shadowEffect->setColor(Qt::gray);
    shadowEffect->setBlurRadius(kShadowBlurPx);
    setGraphicsEffect(shadowEffect);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // The top margin is the shadow margin of 15 plus the default triangle height of 10, which puts
    // the text below an upward triangle.
    layout->setContentsMargins(15, 25, 15, 15);
    layout->addWidget(lb_text);
}

void CArrowWidget::setTriangleInfo(int width, int height)
{
    m_triangleWidth = width;
    m_triangleHeight = height;
    update();
}

void CArrowWidget::setText(const QString &text)
{
    lb_text->setText(text);
}

QString CArrowWidget::getText() const
{
    return lb_text->text();
}

// The box gives up the triangle's height on the pointing side, so the tip ends at the shadow
// margin. By default, pointing up, the box top moves from 15 to 25 and the triangle runs (50,25),
// (57,15), (65,25), as 15 / 2 is cut to 7. Left and right triangles are centred on their side and
// ignore m_startX.
QPainterPath CArrowWidget::bubblePath() const
{
    QRect box = rect().adjusted(kShadowMarginPx, kShadowMarginPx, -kShadowMarginPx, -kShadowMarginPx);
    const int tw = m_triangleWidth;
    const int th = m_triangleHeight;
    QPolygon triangle;
    switch (derect) {
    case Derect_left: {
        box.setLeft(box.left() + th);
        const int midY = box.center().y();
        triangle << QPoint(box.left(), midY - tw / 2) << QPoint(box.left() - th, midY)
                 << QPoint(box.left(), midY + tw / 2);
        break;
    }
    case Derect_right: {
        box.setRight(box.right() - th);
        const int midY = box.center().y();
        triangle << QPoint(box.right(), midY - tw / 2) << QPoint(box.right() + th, midY)
                 << QPoint(box.right(), midY + tw / 2);
        break;
    }
    case Derect_up:
        box.setTop(box.top() + th);
        triangle << QPoint(m_startX, box.top()) << QPoint(m_startX + tw / 2, box.top() - th)
                 << QPoint(m_startX + tw, box.top());
        break;
    case Derect_down:
        box.setBottom(box.bottom() - th);
        triangle << QPoint(m_startX, box.bottom()) << QPoint(m_startX + tw / 2, box.bottom() + th)
                 << QPoint(m_startX + tw, box.bottom());
        break;
    }
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadiusPx, kCornerRadiusPx);
    QPainterPath tip;
    tip.addPolygon(triangle);
    tip.closeSubpath();
    // One joined outline is needed: the base of a right or down triangle lies one pixel inside the
    // box, and under the path's odd-even fill that overlap would stay unpainted.
    return path.united(tip);
}

void CArrowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, kFillAlpha));
    painter.drawPath(bubblePath());
}

void CArrowWidget::mousePressEvent(QMouseEvent *event)
{
    // Swallowed: a press on the tip must not reach what lies beneath it.
    event->accept();
}
