// The crash handler.  Installed as the first thing after the application
// object exists, it catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on
// any thread, writes "CrashDumpFile.dmp" (signal, addresses, time and a
// backtrace) beside the program, starts the crash reporter Crashvane with
// seven arguments and ends the process with the exit code 255 (-1).
//
// Everything the handler needs (paths, the reporter's argument vector) is
// prepared beforehand: inside the signal handler only write(), open(),
// _Fork() and execve() run; nothing of Qt, nothing that allocates.
//
// Once installed, later attempts in this process to install another handler
// for these signals through sigaction() or signal() change nothing: they
// succeed and report no previous handler, so a library loaded later cannot
// take the crash away from us.
#pragma once

#include <QDate>
#include <QString>
#include <csignal>
#include <cstddef>
#include <cstdint>

namespace NSDumpFile {

// Starts the crash reporter with the crash text; called inside the signal
// handler, so it must be async-signal-safe.
using ReportFunction = void (*)(const char *crashText);

constexpr std::size_t kCrashTextBytes = 128;
constexpr int kCrashExitCode = 255; // -1 in eight bits

struct ReportSetup
{
    QString programPath;  // argument 1, and where the dump goes
    QString appName;      // argument 2
    QString version;      // argument 4
    int buildNumber = 0;  // argument 5
    QDate releaseDate;    // argument 6, "yyyyMMdd"
    QString reporterPath; // the program to start
};

// This program's setup: its path and name from the application object, its
// version from version.txt beside it, the reporter "Crashvane" beside it.
ReportSetup programSetup();

// Copies the setup into the fixed buffers the handler uses.  Call before
// RunCrashHandler, on one thread.
void PrepareReport(const ReportSetup &setup);

// Stores the report function and installs the signal handler, then locks
// the handler in place (PreventSetUnhandledExceptionFilter).
bool RunCrashHandler(ReportFunction report);

// PrepareReport(programSetup()) and RunCrashHandler(ThrowFatalError): the
// one call main() makes.  Also honours the test-only crash request
// (TestSeam::takeCrashRequest) once the event loop runs.
bool InstallForProgram();

// The signal handler; never returns.
void UnhandledExceptionFilterEx(int sig, siginfo_t *info, void *context);

// Writes the dump text; false when the file cannot be created.
bool CreateDumpFile(const char *path, int sig, const siginfo_t *info, const void *context);

// From here on sigaction()/signal() for the handled signals install nothing.
bool PreventSetUnhandledExceptionFilter();
bool isLocked();

// "Exception Code:0x%x\nException Address:0x%x\nParam:0x%x" with the signal
// number, the instruction address and the faulting address; always
// zero-terminated.  Async-signal-safe.
std::size_t FormatCrashText(char *out, std::size_t size, unsigned long code, std::uintptr_t address,
                            std::uintptr_t param);

// Where the dump goes for a program path: its folder + "CrashDumpFile.dmp";
// empty when the path has no folder.
QString dumpPathFor(const QString &programPath);

} // namespace NSDumpFile

// The report function: starts the prepared crash reporter with the seven
// arguments, the seventh being `text` (empty when null).  Async-signal-safe.
void ThrowFatalError(const char *text);
