// The application's top-level windows shown now: what a step opened is what
// is shown after it and was not before.
#pragma once

#include <QApplication>
#include <QSet>
#include <QWidget>

namespace ZorvikTest {

inline QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

} // namespace ZorvikTest
