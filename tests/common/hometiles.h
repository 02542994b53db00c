// The tiles of the main window's home page, found by their captions.
#pragma once

#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QList>
#include <QStringList>

namespace ZorvikTest {

// Every tile of the three panels, in panel order.
inline QList<QAbstractButton *> homeTiles(CHomeWidget *home)
{
    QList<QAbstractButton *> out;
    for (int g = 0; g < 3; ++g)
        if (CButtonPanel *panel = home->panel(g))
            out += panel->buttons()->buttons();
    return out;
}

inline QStringList homeCaptions(CHomeWidget *home)
{
    QStringList out;
    for (QAbstractButton *b : homeTiles(home))
        out << b->whatsThis();
    return out;
}

// The tile with this caption, or null.
inline QAbstractButton *homeButton(CHomeWidget *home, const QString &caption)
{
    for (QAbstractButton *b : homeTiles(home))
        if (b->whatsThis() == caption)
            return b;
    return nullptr;
}

} // namespace ZorvikTest
