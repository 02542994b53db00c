// Work handed from a library thread to the GUI thread.  The gateway's
// callbacks run on the library's threads; what they carry runs on the GUI
// thread through here, in the order it was handed over (one queue for every
// hand-over and every queued signal of the GUI thread), and only while its
// context object (which lives on the GUI thread) still exists.
//
// The order is the event queue's, kept under a lock the thread sanitizer
// does not see in a Qt built without it; every hand-over tells the sanitizer
// that order itself, on one token: what a thread did before handing over is
// seen by the GUI thread when it runs the work.
#pragma once

#include <QObject>
#include <functional>
#include <utility>

namespace GuiHandOver {

// Runs `work` on the GUI thread, later, unless `context` has gone by then.
// May be called on any thread, the GUI thread included (it then runs after
// what is already queued).
void post(QObject *context, std::function<void()> work);

} // namespace GuiHandOver
