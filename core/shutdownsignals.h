// The program ends the normal way however it is asked to: SIGTERM, SIGHUP
// and SIGINT end every event loop, so main runs its shutdown (the log queue
// written, the logout row, preview.xml and the settings saved, the library's
// threads stopped); and when the windowing system ends the process on its
// own (the X connection broke), the same essential steps run at exit.
#pragma once

#include <functional>

namespace ShutdownSignals {

// Routes the three signals to the GUI thread; call once the application
// object exists.  A signal ends every running event loop, modal ones too
// (a modal dialog shown before the main loop runs is ended unanswered), and
// every loop started after it.
void install();

// The signal that ended the program; 0 when none did.
int received();

// True as soon as one of the signals arrived, before the event loop has
// taken it: long work (an import) checks this to stop at its next step
// rather than when its turn in the event loop comes.  Any thread may ask.
bool arrived();

// `shutdown` runs at process exit when main has not run its own shutdown by
// then (disarm).  It runs on the thread that calls exit.
void setEmergencyShutdown(std::function<void()> shutdown);

// main has reached its own shutdown: nothing runs at exit.
void disarm();

} // namespace ShutdownSignals
