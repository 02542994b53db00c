#include "core/shutdownsignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ShutdownSignals {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_received{0};
std::function<void()> g_emergency;
std::atomic<bool> g_armed{false};

// Only what is safe in a signal handler: one write to the pipe.
void onSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

// QCoreApplication::exit ends nothing before the main event loop runs: a box
// or the login dialog shown then is ended here, unanswered.
void endModalDialogs()
{
    while (QWidget *modal = QApplication::activeModalWidget()) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        dialog->done(QDialog::Rejected);
    }
}

void runEmergency()
{
    if (!g_armed.exchange(false) || !g_emergency)
        return;
    g_emergency();
}

} // namespace

void install()
{
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        if (::read(g_pipe[1], &byte, 1) == 1 && g_received.load() == 0) {
            g_received = byte;
            QCoreApplication::exit(0);
            endModalDialogs();
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

int received()
{
    return g_received.load();
}

bool arrived()
{
    if (g_received.load() != 0)
        return true;
    // A signal's byte still waiting in the pipe, not yet taken by the loop.
    unsigned char byte = 0;
    return g_pipe[1] >= 0 && ::recv(g_pipe[1], &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

void setEmergencyShutdown(std::function<void()> shutdown)
{
    static const bool registered = std::atexit(runEmergency) == 0;
    g_emergency = std::move(shutdown);
    g_armed = registered && g_emergency != nullptr;
}

void disarm()
{
    g_armed = false;
}

} // namespace ShutdownSignals
