// Where a window opens: over the window the operator works in.
#pragma once

class QWidget;

namespace BoxDialog {

// Moves the window to the middle of anchor's window; to the middle of its
// screen (centreOnScreen) when there is no shown anchor.
void centreOver(QWidget *window, const QWidget *anchor);

} // namespace BoxDialog
