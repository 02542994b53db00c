/*
 * Keeps one shared set of replacement answers and lets each prompt try its own first, falling back
 * to the real box or dialog when that std::function is empty.
 */
#include "playbackprompts.h"

#include "cdownloadbytimedialog.h"
#include "shell/cmessagebox.h"

namespace PlaybackPrompts {

namespace {
struct Answers {
    Question question;
    RangeAnswer range;
    FinishedAnswer finished;
};
// The function-local static is built on first use, so a setter can run before main without
// depending on initialisation order.
Answers &answers()
{
    static Answers a;
    return a;
}
} // namespace

int question(const QString &title, const QString &text, const QString &button0, const QString &button1)
{
    // The button texts are not passed on, so an answerer has to know the button order.
    if (answers().question)
        return answers().question(title, text);
    return CMessageBox::question(nullptr, title, text, button0, button1);
}

int runRangeDialog(CDownloadByTimeDialog &dialog)
{
    return answers().range ? answers().range(dialog) : dialog.exec();
}

int runFinishedDialog(CDownloadByTimeFinishedDialog &dialog)
{
    return answers().finished ? answers().finished(dialog) : dialog.exec();
}

void setQuestionAnswer(Question answer) { answers().question = std::move(answer); }
void setRangeAnswer(RangeAnswer answer) { answers().range = std::move(answer); }
void setFinishedAnswer(FinishedAnswer answer) { answers().finished = std::move(answer); }

} // namespace PlaybackPrompts
