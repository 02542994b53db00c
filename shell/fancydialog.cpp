/*
 * Shows a half-transparent dark layer with a separate window, the box, centred over it. The
 * layer's resize places the box and its show brings the box up, while a filter on the box cuts a
 * new rounded mask whenever the box changes size.
 */
#include "fancydialog.h"

#include "shell/cwindow.h"
#include "shell/framelesswidget.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kBoxWidthPx = 400;
constexpr int kBoxHeightPx = 300;
constexpr int kBoxRequestedHeightPx = 30;
constexpr qreal kLayerOpacity = 0.5;
} // namespace

CFancyDialog::CFancyDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_box(new CWindow(this))
{
    setWindowOpacity(kLayerOpacity);
    m_box->installEventFilter(this);
    m_box->setMinimumSize(kBoxWidthPx, kBoxHeightPx);
    // The minimum set just before wins over the requested height of 30, so the box comes out 400
    // by 300.
    m_box->resize(kBoxWidthPx, kBoxRequestedHeightPx);
    resize(kBoxWidthPx, kBoxHeightPx);
}

bool CFancyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::Resize)
        m_box->setMask(BoxDialog::roundedMask(m_box->size(), kBoxCornerRadiusPx));
    return QDialog::eventFilter(watched, event);
}

void CFancyDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
}

void CFancyDialog::resizeEvent(QResizeEvent *event)
{
    // The box is a window of its own, so it is placed in desktop coordinates.
    m_box->move(pos() + QPoint((width() - m_box->width()) / 2, (height() - m_box->height()) / 2));
    QDialog::resizeEvent(event);
}

void CFancyDialog::showEvent(QShowEvent *event)
{
    m_box->show();
    QDialog::showEvent(event);
}
