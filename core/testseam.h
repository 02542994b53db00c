// Seams that let tests drive the whole program without a person at the
// screen.  They are switched on only through environment variables the test
// harness sets, never by anything an operator does.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace TestSeam {

// ZORVIK_TEST_AUTOANSWER=1: modal boxes are not shown; they answer with their
// first button at once and print "<kind>: <text>" on standard error so a test
// can read what would have been shown.
bool autoAnswerModals();
void reportModal(const char *kind, const QString &title, const QString &text);

// ZORVIK_TEST_STARTUP_SEARCH_MS=<ms>: how long the main window's LAN search
// at start-up listens, in place of `normalMs`.  A program ended right after
// its start waits for that search, so tests that start the program many
// times shorten it.
int startupSearchMs(int normalMs);

// ZORVIK_TEST_LOG_ROWS=<n>: right after the login the program queues n
// operation rows (sub-type 1, numbered in their description), as a busy
// session would, before the exit plan is taken.
void writeTestLogRows();

// ZORVIK_TEST_CRASH=<file>: when that file exists it is removed and the
// answer is true: the program is to crash.  Removing it first means the
// program the crash reporter restarts runs normally.
bool takeCrashRequest();
// Writes through an invalid address, as a real fault would.
void crashWithInvalidWrite();

// Answers for modal questions, taken in order while modal boxes answer by
// themselves: a box takes the first queued answer (the number of the button
// to press) and answers 0 once the queue is empty.
void queueQuestionAnswers(const QList<int> &answers);
int takeQuestionAnswer();

// Notices (the fading notice label) are recorded in the order they are shown
// while recording is on, and so are the modal boxes that answered by
// themselves, as "<kind>: [<title>] <text>"; switching it on starts an empty
// record.
void recordNotices(bool on);
void noteNotice(const QString &text);
QStringList recordedNotices();

// File choices for file dialogs, taken in order: a page asks
// takeFileChoice() before opening a dialog and uses a queued choice in its
// place (an empty choice stands for a cancelled dialog).
void queueFileChoices(const QStringList &paths);
std::optional<QString> takeFileChoice();

// Back to no queued answers, no recording and no queued choices.
void clearQueues();

} // namespace TestSeam
