// Where the floating side panels of a pane grid open: the middle of the
// screen that holds them.
#pragma once

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace PanelPlacement {

// Half the free width and height of the screen, never left of or above the
// screen's own corner.
inline QPoint centred(const QRect &screen, const QSize &panel)
{
    return {qMax(screen.x(), (screen.width() - panel.width()) / 2),
            qMax(screen.y(), (screen.height() - panel.height()) / 2)};
}

inline void centre(QWidget *panel)
{
    if (QScreen *screen = panel->screen())
        panel->move(centred(screen->geometry(), panel->size()));
}

} // namespace PanelPlacement
