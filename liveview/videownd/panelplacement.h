// The floating side panels of a pane grid: where they open (the middle of
// the screen that holds them) and their title bar.
#pragma once

#include "panescale.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"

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

// The colour id of the boxed dialogs' title text in the skin.
constexpr int kTitleTextColourId = 33;

// The panel's title bar: no minimise or maximise button, 20 design pixels
// high; its close button hides the panel.  The bar wears the dark title band
// of every skin, so its text takes the skin's title text colour (black would
// not read on it).
inline CDialogTitle *makeTitle(QWidget *panel, const QString &title)
{
    auto *bar = new CDialogTitle(panel);
    bar->setSimpleEnable(true);
    bar->setTextColor(CStyleManager::color(kTitleTextColourId));
    bar->initUI(CStyleManager::styleDir);
    bar->hideMaxNormal();
    bar->setFixedHeight(PaneScale::px(20));
    bar->setTitle(title);
    return bar;
}

} // namespace PanelPlacement
