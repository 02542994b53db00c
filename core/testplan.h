// Test plans that drive the running program (see TestSeam::takeExitPlan):
// switched on only through environment variables the test harness sets.
#pragma once

#include <QByteArray>
#include <QString>

namespace TestSeam {

// Takes the plan's next line as takeExitPlan does.  True when it was an exit
// code; any other line but "run" is handed back in `step`, for the program
// to carry out while it keeps running.
bool takePlanStep(int &exitCode, QByteArray &step);

// ZORVIK_TEST_REPORT_MODALS=1: a modal box that really shows prints
// "shown <kind>: [<title>] <text>" on standard error once it is up, so a test
// can act while it waits for an answer.
void reportShownModal(const char *kind, const QString &title, const QString &text);

} // namespace TestSeam
