// Pure pieces of the start-up, kept apart from main() so they can be tested.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace Startup {

// The text after the last "/" and before the last ".exe" (case-sensitive);
// everything after the last "/" when there is no ".exe".
QString applicationNameFromPath(const QString &programPath);

// The alarm sound folder of a language, with its closing "/":
// <program folder>/sound/<language>/.
QString soundFolder(const QString &appDir, const QString &language);

struct WindowPlacement
{
    QSize minimum;
    QSize maximum;
    QRect geometry;
};

// First size and place of the main window.  With no stored size the window
// takes 80 % of the available area, never less than the minimum; it is
// centred by the available area's size alone (not offset by the screen's
// origin).
WindowPlacement placeMainWindow(const QSize &lastSize, const QSize &minimumSize, const QSize &available);

} // namespace Startup
