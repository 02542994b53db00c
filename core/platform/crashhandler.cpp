#include "crashhandler.h"

#include "core/cappversioninfo.h"
#include "core/testseam.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

extern char **environ;

// glibc's own entry of sigaction.
extern "C" int __sigaction(int sig, const struct sigaction *act, struct sigaction *oldact);

namespace {

constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kReporterArgs = 7;
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kArgumentBytes = 8192;
constexpr std::size_t kAltStackBytes = 64 * 1024;
constexpr int kBacktraceFrames = 64;
constexpr char kDumpFileName[] = "CrashDumpFile.dmp";
constexpr char kReporterName[] = "Crashvane";

// Everything below is filled by PrepareReport before the handler exists and
// only read afterwards.
char g_dumpPath[kPathBytes];
char g_reporterPath[kPathBytes];
char g_appName[256];
char g_programPath[kPathBytes];
char g_version[256];
char g_argumentArena[kArgumentBytes];
char g_crashText[NSDumpFile::kCrashTextBytes];
char *g_reporterArgv[kReporterArgs + 2]; // program, seven arguments, null
alignas(16) char g_altStack[kAltStackBytes];

std::atomic<NSDumpFile::ReportFunction> g_report{nullptr};
std::atomic<bool> g_locked{false};
std::atomic_flag g_entered = ATOMIC_FLAG_INIT;

// --- async-signal-safe text output -----------------------------------------

std::size_t textLength(const char *text)
{
    std::size_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= std::size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, textLength(text));
}

// Digits into the end of buf; returns the start.
char *formatUnsigned(char *bufEnd, unsigned long long value, unsigned base, int minDigits = 1)
{
    static const char digits[] = "0123456789abcdef";
    char *p = bufEnd;
    *--p = '\0';
    int count = 0;
    do {
        *--p = digits[value % base];
        value /= base;
        ++count;
    } while (value != 0 || count < minDigits);
    return p;
}

void writeNumber(int fd, unsigned long long value, unsigned base = 10, int minDigits = 1)
{
    char buf[32];
    writeText(fd, formatUnsigned(buf + sizeof buf, value, base, minDigits));
}

void writeHex(int fd, unsigned long long value)
{
    writeText(fd, "0x");
    writeNumber(fd, value, 16);
}

// Appends to a bounded buffer; keeps it zero-terminated.
struct BoundedText
{
    char *out;
    std::size_t size;
    std::size_t used = 0;
    void append(const char *text)
    {
        for (; *text && used + 1 < size; ++text)
            out[used++] = *text;
        out[used] = '\0';
    }
    void appendHex(unsigned long long value)
    {
        char buf[32];
        append(formatUnsigned(buf + sizeof buf, value, 16));
    }
};

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// UTC calendar date of a day count since 1970 (the civil-from-days
// algorithm; plain arithmetic, so usable in the handler).
void civilFromDays(long long z, long long &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

void writeUtcTime(int fd)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long secs = now.tv_sec;
    long long days = secs / 86400;
    long long rest = secs % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    writeNumber(fd, (unsigned long long)y, 10, 4);
    writeText(fd, "-");
    writeNumber(fd, m, 10, 2);
    writeText(fd, "-");
    writeNumber(fd, d, 10, 2);
    writeText(fd, " ");
    writeNumber(fd, (unsigned long long)(rest / 3600), 10, 2);
    writeText(fd, ":");
    writeNumber(fd, (unsigned long long)(rest / 60 % 60), 10, 2);
    writeText(fd, ":");
    writeNumber(fd, (unsigned long long)(rest % 60), 10, 2);
    writeText(fd, " UTC (");
    writeNumber(fd, (unsigned long long)secs);
    writeText(fd, ")");
}

std::uintptr_t instructionAddress(const void *context)
{
    if (!context)
        return 0;
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    return std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return std::uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

// The faulting address is only meaningful for faults the kernel raised;
// for kill() and raise() the same field holds the sender's pid and uid.
std::uintptr_t faultAddress(const siginfo_t *info)
{
    if (!info || info->si_code <= 0)
        return 0;
    return std::uintptr_t(info->si_addr);
}

// The sigaction the interposed sigaction() and signal() below stand in
// front of: the next one after this program's own, the C library's, or in a
// sanitizer build the sanitizer's.  The thread sanitizer must see every
// handler: it holds a signal back while the interrupted thread is inside its
// own bookkeeping, where the handler's first call it intercepts (the
// shutdown signals' write to their pipe) would wait for ever for a lock that
// thread holds.  Found once, at start-up, outside any signal handler.
using SigactionEntry = int (*)(int, const struct sigaction *, struct sigaction *);
SigactionEntry nextSigaction()
{
    static const SigactionEntry next = [] {
        auto *const found = reinterpret_cast<SigactionEntry>(::dlsym(RTLD_NEXT, "sigaction"));
        return found ? found : &__sigaction;
    }();
    return next;
}

bool isHandledSignal(int sig)
{
    for (int handled : kHandledSignals)
        if (handled == sig)
            return true;
    return false;
}

void copyBounded(char *dst, std::size_t size, const QByteArray &src)
{
    const std::size_t n = std::min(size - 1, std::size_t(src.size()));
    std::memcpy(dst, src.constData(), n);
    dst[n] = '\0';
}

} // namespace

namespace NSDumpFile {

QString dumpPathFor(const QString &programPath)
{
    const qsizetype slash = programPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return programPath.left(slash + 1) + QLatin1String(kDumpFileName);
}

ReportSetup programSetup()
{
    ReportSetup setup;
    setup.programPath = QCoreApplication::applicationFilePath();
    setup.appName = QCoreApplication::applicationName();
    const QString dir = QCoreApplication::applicationDirPath();
    const AppVersion::VersionFile file = AppVersion::readVersionFile(dir + QLatin1String("/version.txt"));
    setup.version = file.current.version;
    setup.buildNumber = file.current.nSVNVerNo;
    setup.releaseDate = file.current.releaseDateTime.date();
    setup.reporterPath = dir + QLatin1Char('/') + QLatin1String(kReporterName);
    return setup;
}

void PrepareReport(const ReportSetup &setup)
{
    copyBounded(g_dumpPath, sizeof g_dumpPath, QFile::encodeName(dumpPathFor(setup.programPath)));
    copyBounded(g_reporterPath, sizeof g_reporterPath, QFile::encodeName(setup.reporterPath));
    copyBounded(g_appName, sizeof g_appName, setup.appName.toLocal8Bit());
    copyBounded(g_programPath, sizeof g_programPath, QFile::encodeName(setup.programPath));
    copyBounded(g_version, sizeof g_version, setup.version.toLocal8Bit());

    const QByteArray args[] = {
        QFile::encodeName(setup.programPath),
        setup.appName.toLocal8Bit(),
        QByteArrayLiteral("20"),
        setup.version.toLocal8Bit(),
        QByteArray::number(setup.buildNumber),
        setup.releaseDate.toString(QStringLiteral("yyyyMMdd")).toLatin1(),
    };
    std::size_t used = 0;
    g_reporterArgv[0] = g_reporterPath;
    int i = 1;
    for (const QByteArray &arg : args) {
        // An over-long argument is cut rather than dropped: the reporter
        // must always get all seven.
        static char emptyArgument[1] = "";
        const std::size_t room = kArgumentBytes - used;
        if (room == 0) {
            g_reporterArgv[i++] = emptyArgument;
            continue;
        }
        char *slot = g_argumentArena + used;
        copyBounded(slot, room, arg);
        used += textLength(slot) + 1;
        g_reporterArgv[i++] = slot;
    }
    g_crashText[0] = '\0';
    g_reporterArgv[i++] = g_crashText;
    g_reporterArgv[i] = nullptr;

    // The first backtrace() loads the unwinder, which allocates: do it now,
    // not in the handler.
    void *frames[2];
    (void)::backtrace(frames, 2);
}

bool RunCrashHandler(ReportFunction report)
{
    g_report = report;

    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    // A stack overflow leaves no stack to run the handler on.
    ::sigaltstack(&altStack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = &UnhandledExceptionFilterEx;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int sig : kHandledSignals)
        ok = nextSigaction()(sig, &action, nullptr) == 0 && ok;
    return PreventSetUnhandledExceptionFilter() && ok;
}

bool InstallForProgram()
{
    PrepareReport(programSetup());
    const bool ok = RunCrashHandler(&ThrowFatalError);
    if (TestSeam::takeCrashRequest())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { TestSeam::crashWithInvalidWrite(); });
    return ok;
}

bool PreventSetUnhandledExceptionFilter()
{
    g_locked = true;
    return true;
}

bool isLocked()
{
    return g_locked;
}

std::size_t FormatCrashText(char *out, std::size_t size, unsigned long code, std::uintptr_t address,
                            std::uintptr_t param)
{
    if (!out || size == 0)
        return 0;
    BoundedText text{out, size};
    out[0] = '\0';
    text.append("Exception Code:0x");
    text.appendHex(code);
    text.append("\nException Address:0x");
    text.appendHex(address);
    text.append("\nParam:0x");
    text.appendHex(param);
    return text.used;
}

bool CreateDumpFile(const char *path, int sig, const siginfo_t *info, const void *context)
{
    // The dump holds addresses and texts of the session: its owner's only,
    // an older dump with a wider mode included.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    writeText(fd, "Crash dump of ");
    writeText(fd, g_programPath);
    writeText(fd, "\nVersion: ");
    writeText(fd, g_version);
    writeText(fd, "\nSignal: ");
    writeNumber(fd, (unsigned long long)sig);
    writeText(fd, " (");
    writeText(fd, signalName(sig));
    writeText(fd, ")\nSignal code: ");
    if (info && info->si_code < 0) {
        writeText(fd, "-");
        writeNumber(fd, (unsigned long long)(-(long long)info->si_code));
    } else {
        writeNumber(fd, info ? (unsigned long long)info->si_code : 0ULL);
    }
    writeText(fd, "\nFault address: ");
    writeHex(fd, faultAddress(info));
    writeText(fd, "\nInstruction address: ");
    writeHex(fd, instructionAddress(context));
    writeText(fd, "\nThread: ");
    writeNumber(fd, (unsigned long long)::syscall(SYS_gettid));
    writeText(fd, "\nTime: ");
    writeUtcTime(fd);
    writeText(fd, "\nBacktrace:\n");
    void *frames[kBacktraceFrames];
    const int count = ::backtrace(frames, kBacktraceFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    return true;
}

void UnhandledExceptionFilterEx(int sig, siginfo_t *info, void *context)
{
    // A second thread that crashes meanwhile waits here; the first one ends
    // the process.
    if (g_entered.test_and_set())
        for (;;)
            ::pause();

    if (g_dumpPath[0])
        CreateDumpFile(g_dumpPath, sig, info, context);
    if (const ReportFunction report = g_report.load()) {
        char text[kCrashTextBytes];
        FormatCrashText(text, sizeof text, (unsigned long)sig, instructionAddress(context), faultAddress(info));
        report(text);
    }
    ::_exit(kCrashExitCode);
}

} // namespace NSDumpFile

void ThrowFatalError(const char *text)
{
    std::size_t n = 0;
    for (; text && text[n] && n + 1 < sizeof g_crashText; ++n)
        g_crashText[n] = text[n];
    g_crashText[n] = '\0';

    writeText(STDERR_FILENO, "App ");
    writeText(STDERR_FILENO, g_appName);
    writeText(STDERR_FILENO, " Crashed, Report Error ");
    writeText(STDERR_FILENO, g_crashText);
    writeText(STDERR_FILENO, "\n");

    if (!g_reporterPath[0] || !g_reporterArgv[0])
        return;
    // _Fork runs no fork handlers, which may hold locks the crashed thread
    // left taken.
    const pid_t child = ::_Fork();
    if (child != 0)
        return; // the reporter runs on its own; nobody waits for it
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::close_range(3, ~0U, 0);
    ::execve(g_reporterPath, g_reporterArgv, environ);
    ::_exit(127);
}

// --- the lock: later handlers for the crash signals install nothing ---------

extern "C" int sigaction(int sig, const struct sigaction *act, struct sigaction *oldact) noexcept
{
    if (act && isHandledSignal(sig) && g_locked.load()) {
        if (oldact) {
            std::memset(oldact, 0, sizeof *oldact);
            oldact->sa_handler = SIG_DFL;
        }
        return 0;
    }
    return nextSigaction()(sig, act, oldact);
}

extern "C" sighandler_t signal(int sig, sighandler_t handler) noexcept
{
    if (isHandledSignal(sig) && g_locked.load())
        return SIG_DFL;
    // What glibc's signal() does: BSD semantics.
    struct sigaction action{};
    struct sigaction old{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESTART;
    if (nextSigaction()(sig, &action, &old) < 0)
        return SIG_ERR;
    return old.sa_handler;
}
