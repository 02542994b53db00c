// The desktop's keyring through QtKeychain (the Secret Service, or the
// desktop's wallet).  Each request runs on a short-lived thread of its own
// with its own event loop: the caller may hold the library's lock on the
// GUI thread, where a nested event loop could call back into the library.
#include "keyring.h"
#include "threadjoin.h"

#ifndef KESTRINSIM_FUZZ_BUILD

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace KestrinSim::Keyring {

namespace {

const QString kService = QStringLiteral("KestrinClient");
// A keyring that has not answered in this time is taken as absent; it is
// asked once a data folder a session.
constexpr int kAnswerMs = 5000;

// Without a session bus there is no keyring to ask; asking would only wait.
bool sessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QLatin1String("/bus"));
}

// Runs one job on a thread of its own and returns its error, or OtherError
// when it did not finish in time.
template <typename Job, typename Prepare, typename Collect>
QKeychain::Error runJob(Prepare &&prepare, Collect &&collect)
{
    QKeychain::Error error = QKeychain::OtherError;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        Job job(kService);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        prepare(job);
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        job.start();
        if (!finished)
            loop.exec();
        if (finished) {
            error = job.error();
            if (error == QKeychain::NoError)
                collect(job);
        }
    }));
    ThreadJoin::announceEnd(thread.get());
    thread->start();
    // The thread ends by itself once the job answered or its time ran out.
    ThreadJoin::wait(thread.get());
    return error;
}

class DesktopKeyring final : public Backend
{
public:
    Answer read(const QString &entry, QByteArray *secret) override
    {
        if (!sessionBusExists())
            return Answer::NoService;
        QByteArray got;
        const QKeychain::Error error = runJob<QKeychain::ReadPasswordJob>(
            [&](QKeychain::ReadPasswordJob &job) { job.setKey(entry); },
            [&](QKeychain::ReadPasswordJob &job) { got = job.binaryData(); });
        if (error == QKeychain::NoError) {
            *secret = got;
            return Answer::Found;
        }
        return error == QKeychain::EntryNotFound ? Answer::NotFound : Answer::NoService;
    }

    bool write(const QString &entry, const QByteArray &secret) override
    {
        if (!sessionBusExists())
            return false;
        return runJob<QKeychain::WritePasswordJob>(
                   [&](QKeychain::WritePasswordJob &job) {
                       job.setKey(entry);
                       job.setBinaryData(secret);
                   },
                   [](QKeychain::WritePasswordJob &) {})
               == QKeychain::NoError;
    }
};

} // namespace

std::unique_ptr<Backend> makeDesktopBackend()
{
    return std::make_unique<DesktopKeyring>();
}

} // namespace KestrinSim::Keyring

#else

namespace KestrinSim::Keyring {
// The fuzz programs never reach a keyring.
std::unique_ptr<Backend> makeDesktopBackend()
{
    return nullptr;
}
} // namespace KestrinSim::Keyring

#endif
