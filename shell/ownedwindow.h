// Windows that belong to another window of the program: boxed dialogs,
// the floating panels of the live view and the decoder's windows.  A window
// manager keeps a window above the one it belongs to only when it is told
// which window that is, and a manager that holds a newly mapped window back
// (it did not see the click that opened it) leaves it under the window that
// has the focus.
//
// OwnedWindow::keepAboveOwner(window) ties the window, each time it shows,
// to the top-level window of its owner as the window system's transient
// parent, and once the window is on the screen raises and activates it.
// The owner is the window's parent unless another widget is named (a
// floating bar that keeps to a widget without being its child); naming
// another owner later moves the tie, and a window with neither belongs to
// no other window.  The window must have a window type the window system
// treats as belonging to another (a dialog or a tool window): a plain
// window is stacked on its own whatever it is tied to.  When a tied window
// that has the keyboard goes, the keyboard goes back to its owner (where no
// window manager hands it on, nobody would have it).
//
// While a pane grid is at full screen its window covers the screen and
// stays on top: fullScreenWindow() names it, the windows opened meanwhile
// over a window it covers stand over it instead, and the keyboard never
// rests in a window it covers (it goes to the full-screen window).
#pragma once

class QWidget;

namespace OwnedWindow {

void keepAboveOwner(QWidget *window, QWidget *owner = nullptr);

// The window that covers its screen now, or null; set by the grid that goes
// full screen (null when it leaves).
void setFullScreenWindow(QWidget *window);
QWidget *fullScreenWindow();

// The window to stand over for a window asked over `window`: the
// full-screen window when it covers the screen `window` lies on and `window`
// is not that window nor one that stands above it, or when `window` is null;
// else `window`'s own window.
QWidget *uncoveredWindow(QWidget *window);

} // namespace OwnedWindow
