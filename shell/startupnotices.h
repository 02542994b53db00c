// What the program has to tell the operator about its start (local data that
// was damaged and set aside, a log database made anew), and later about a
// file it refused and kept aside (a map file, a decoder scheme file): each
// notice stays on the screen, over the main window, until the operator
// acknowledges it.  A fading notice shown while the login or the splash is up
// goes unseen, and one that names paths is gone before it is read.
#pragma once

#include <QString>

class QWidget;

namespace StartupNotices {

// Any thread.  Until the main window shows, the notice waits for it; after,
// it is shown at once.
void post(const QString &text);

// GUI thread, once the main window shows: the notices that wait are shown
// over it, one box after the other, from its event loop.
void showOver(QWidget *mainWindow);

// Forgets the window and every notice still waiting (the window goes).
void reset();

} // namespace StartupNotices
