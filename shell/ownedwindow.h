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
// another owner later moves the tie.  The window must have a window type
// the window system treats as belonging to another (a dialog or a tool
// window): a plain window is stacked on its own whatever it is tied to.
#pragma once

class QWidget;

namespace OwnedWindow {

void keepAboveOwner(QWidget *window, QWidget *owner = nullptr);

} // namespace OwnedWindow
