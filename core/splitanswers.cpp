#include "splitanswers.h"

CSplitAnswers *CSplitAnswers::instance()
{
    // Made once, on first use, and kept to the end: the library's thread may
    // still answer while the program ends.
    static CSplitAnswers *const answers = new CSplitAnswers;
    return answers;
}
