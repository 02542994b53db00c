// The modal questions and dialogs of the record list go through here, so that
// tests can answer them without a person at the screen.  Without an answerer
// each runs as usual (the question through CMessageBox, the dialogs modally).
#pragma once

#include <QString>
#include <functional>

class CDownloadByTimeDialog;
class CDownloadByTimeFinishedDialog;

namespace PlaybackPrompts {

// Returns the number of the button pressed, 0 for the first.
using Question = std::function<int(const QString &title, const QString &text)>;
// Acts on the dialog as a user would (edits, buttons) and returns its result.
using RangeAnswer = std::function<int(CDownloadByTimeDialog &dialog)>;
using FinishedAnswer = std::function<int(CDownloadByTimeFinishedDialog &dialog)>;

int question(const QString &title, const QString &text, const QString &button0, const QString &button1);
int runRangeDialog(CDownloadByTimeDialog &dialog);
int runFinishedDialog(CDownloadByTimeFinishedDialog &dialog);

// Empty functions restore the usual behaviour.
void setQuestionAnswer(Question answer);
void setRangeAnswer(RangeAnswer answer);
void setFinishedAnswer(FinishedAnswer answer);

} // namespace PlaybackPrompts
