// Seams that let tests drive the whole program without a person at the
// screen.  They are switched on only through environment variables the test
// harness sets, never by anything an operator does.
#pragma once

#include <QString>

namespace TestSeam {

// ZORVIK_TEST_AUTOANSWER=1: modal boxes are not shown; they answer with their
// first button at once and print "<kind>: <text>" on standard error so a test
// can read what would have been shown.
bool autoAnswerModals();
void reportModal(const char *kind, const QString &title, const QString &text);

// ZORVIK_TEST_EXIT_PLAN=<file>: each start of the program takes the first line
// of the file (an exit code), removes it, appends "<pid> <code>" to
// <file>.log, and ends its event loop with that code as soon as it runs.
// The line "run" only logs and keeps the program running.  Returns true when
// an exit code was taken.
bool takeExitPlan(int &exitCode);

// ZORVIK_TEST_CRASH=<file>: when that file exists it is removed and the
// answer is true: the program is to crash.  Removing it first means the
// program the crash reporter restarts runs normally.
bool takeCrashRequest();
// Writes through an invalid address, as a real fault would.
void crashWithInvalidWrite();

} // namespace TestSeam
