// Test plans that drive the running program: switched on only through
// environment variables the test harness sets.
#pragma once

#include <QByteArray>
#include <QString>

namespace TestSeam {

// ZORVIK_TEST_EXIT_PLAN=<file>: each start of the program takes the first line
// of the file, removes it and appends "<pid> <line>" to <file>.log.  True
// when the line was an exit code: the program ends its event loop with it as
// soon as it runs.  The line "run" only logs and keeps the program running;
// any other line is handed back in `step`, for the program to carry out while
// it keeps running.
bool takePlanStep(int &exitCode, QByteArray &step);

// ZORVIK_TEST_REPORT_MODALS=1: a modal box that really shows prints
// "shown <kind>: [<title>] <text>" on standard error once it is up, so a test
// can act while it waits for an answer.
void reportShownModal(const char *kind, const QString &title, const QString &text);

} // namespace TestSeam
