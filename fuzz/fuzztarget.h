// Shared by the fuzz targets.  Every target defines LLVMFuzzerTestOneInput();
// built with libFuzzer it is fed by the fuzzing engine, otherwise a small
// driver (regressmain.cpp) feeds it every file of its regression and seed
// folders and checks the outcome the target reports.
//
// Regression files whose name starts with "<outcome>__" expect that outcome;
// the others (seeds, inputs that once crashed) only have to run clean.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace Fuzz {

// A fresh empty folder for this input; removed by the next call.  Also
// starts the input's run (resetRun).
QString freshDir();
// Writes `data` to `path` (the folders must exist).
void writeFile(const QString &path, const uint8_t *data, size_t size);
QByteArray readFile(const QString &path);
// Files in `dir` whose name starts with `prefix`.
QStringList filesStartingWith(const QString &dir, const QString &prefix);

// What the target made of the input, e.g. "read", "refused", "keptaside".
void setOutcome(const char *outcome);
QByteArray outcome();
// Warnings logged while the input ran (the messages a user or log sees),
// from any thread.
QStringList warnings();
bool warned(const char *fragment);
void resetRun();

// A fuzzing check that does not hold: reports and aborts, so the engine keeps
// the input.
[[noreturn]] void fail(const char *what);

} // namespace Fuzz

#define FUZZ_CHECK(cond)                                                   \
    do {                                                                   \
        if (!(cond))                                                       \
            ::Fuzz::fail(#cond " (" __FILE__ ":" FUZZ_STR(__LINE__) ")");   \
    } while (0)
#define FUZZ_STR2(x) #x
#define FUZZ_STR(x) FUZZ_STR2(x)

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
// A target may define this for its one-time set-up; called once the
// application object exists.
extern "C" __attribute__((weak)) void FuzzTargetInitialize();
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
