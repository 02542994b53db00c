// What the side bar and the fading tab bar share: the one-second fade of
// their "fader" property towards 0, and their place at the middle of the
// right edge of the widget they keep to.
#pragma once

#include <QPropertyAnimation>
#include <QWidget>

namespace EdgePlacement {

constexpr int kFadeMs = 1000;

inline QPropertyAnimation *makeFade(QObject *bar)
{
    auto *fade = new QPropertyAnimation(bar, "fader", bar);
    fade->setDuration(kFadeMs);
    fade->setEndValue(QVariant::fromValue(0.0f));
    return fade;
}

// Moves bar to activer's point (its width less the bar's width, half of its
// height less the bar's height), both never below 0.  The point is taken on
// the screen; a bar inside a parent is placed there in its parent's terms.
inline void keepTo(QWidget *bar, const QWidget *activer)
{
    const QPoint local(qMax(0, activer->width() - bar->width()), qMax(0, activer->height() - bar->height()) / 2);
    QPoint target = activer->mapToGlobal(local);
    if (!bar->isWindow() && bar->parentWidget())
        target = bar->parentWidget()->mapFromGlobal(target);
    if (target != bar->pos())
        bar->move(target);
}

} // namespace EdgePlacement
