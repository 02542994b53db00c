/*
 * Draws a strip with two states, expanded and shrunk, and keeps it at the right edge of m_activer.
 * A mouse move expands it at once through setShrink, while leaving it only starts the fade;
 * m_bShrink turns true when that fade has run out. Both ways end in onAnimationFinished, which
 * restores the opacity, resizes and then places the bar. Until setParent has set m_activer, the
 * bar is resized but not placed.
 */
#include "cfancytabbar.h"

#include "edgeplacement.h"

#include "shell/ownedwindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
constexpr int kUnshrunkWidth = 80;
constexpr int kHeight = 200;
} // namespace

CFancyTabBar::CFancyTabBar(QWidget *parent)
    : QFrame(parent)
{
    m_animation = EdgePlacement::makeFade(this);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] { onAnimationFinished(true); });
    resize(sizeHint());
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    // Detached, a tool window of the window it keeps to: a window manager
    // keeps it above that window.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    OwnedWindow::keepAboveOwner(this);
}

void CFancyTabBar::setParent(QWidget *w)
{
    m_activer = w;
    // Moving to a different parent makes Qt drop the Tool window type and hide the bar, so it must
    // be shown again.
    if (!m_bFloating)
        QFrame::setParent(w);
    else if (w) {
        OwnedWindow::keepAboveOwner(this, w);
        move(w->mapToGlobal(w->rect().topRight()));
    }
}

void CFancyTabBar::setShrink(bool shrink, bool animate)
{
    if (m_bFloating && shrink)
        return;
    if (!animate) {
        // Stopped first, as a running fade would write over the 1.0 set next.
        m_animation->stop();
        setFader(1.0f);
        update();
    } else if (shrink) {
        m_animation->start();
        return;
    }
    m_bShrink = shrink;
    onAnimationFinished(false);
}

bool CFancyTabBar::isShrink() const
{
    return m_bFloating ? false : m_bShrink;
}

void CFancyTabBar::setFader(float value)
{
    m_fader = value;
    update();
}

QSize CFancyTabBar::sizeHint() const
{
    return {isShrink() ? m_nShrinkWidth : kUnshrunkWidth, kHeight};
}

void CFancyTabBar::onAnimationFinished(bool bAuto)
{
    // sizeHint depends on m_bShrink and keepTo on the new width, so the order matters: beside a
    // widget 400 wide, x is 320 expanded and 388 shrunk.
    if (bAuto)
        m_bShrink = qFuzzyIsNull(m_fader);
    setFader(1.0f);
    resize(sizeHint());
    if (m_activer)
        EdgePlacement::keepTo(this, m_activer);
}

void CFancyTabBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    setShrink(false, false);
    emit mouseEnter();
}

void CFancyTabBar::leaveEvent(QEvent *event)
{
    event->accept();
    if (!m_bFloating)
        setShrink(true, true);
}

void CFancyTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(m_fader);
    if (isShrink()) {
        // Source mode replaces the old pixels; painting transparent with SourceOver would change
        // nothing.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawPixmap(1, height() / 2, QPixmap(QStringLiteral(":/resources/images/arrow_left.png")));
        return;
    }
    // The fader counts twice, in the opacity and in the alpha: at 0.5 the alpha is 40, drawn at
    // half strength.
    p.fillRect(rect(), QColor(100, 100, 100, int(m_fader * 80)));
}
