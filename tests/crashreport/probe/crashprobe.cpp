// Crashes on purpose with the client's crash handler installed, so a test can
// watch the dump and the reporter's start from outside.
//   tst_crashprobe segv|abort|fpe|ill|bus|thread|relock
// "relock" first tries to replace the handler as a late library would and
// prints what that got back.
#include "core/platform/crashhandler.h"
#include "core/testseam.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
void usr1Handler(int) {}

void tryToReplaceTheHandler()
{
    struct sigaction defaults{};
    defaults.sa_handler = SIG_DFL;
    struct sigaction old{};
    old.sa_handler = usr1Handler; // must come back as null
    const int rc = sigaction(SIGSEGV, &defaults, &old);
    const sighandler_t previous = signal(SIGSEGV, SIG_DFL);
    std::printf("sigaction=%d old=%s signal=%s\n", rc, old.sa_handler == SIG_DFL ? "null" : "set",
                previous == SIG_DFL ? "null" : "set");

    // Other signals still reach the system.
    signal(SIGUSR1, usr1Handler);
    struct sigaction usr1{};
    sigaction(SIGUSR1, nullptr, &usr1);
    std::printf("usr1=%s\n", usr1.sa_handler == usr1Handler ? "installed" : "lost");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = QCoreApplication::arguments().value(1);
    NSDumpFile::InstallForProgram();

    if (mode == QLatin1String("relock")) {
        tryToReplaceTheHandler();
        TestSeam::crashWithInvalidWrite();
    } else if (mode == QLatin1String("segv")) {
        TestSeam::crashWithInvalidWrite();
    } else if (mode == QLatin1String("abort")) {
        std::abort();
    } else if (mode == QLatin1String("fpe")) {
        std::raise(SIGFPE);
    } else if (mode == QLatin1String("ill")) {
        __builtin_trap();
    } else if (mode == QLatin1String("bus")) {
        std::raise(SIGBUS);
    } else if (mode == QLatin1String("thread")) {
        std::unique_ptr<QThread> worker(QThread::create([] { TestSeam::crashWithInvalidWrite(); }));
        worker->start();
        worker->wait();
    } else if (mode == QLatin1String("loop")) {
        // Crashes once its event loop runs when ZORVIK_TEST_CRASH asks for it.
        return QCoreApplication::exec();
    }
    std::fprintf(stderr, "still alive after '%s'\n", qPrintable(mode));
    return 3;
}
