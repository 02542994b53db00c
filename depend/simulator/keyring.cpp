/*
 * Holds the one keyring backend the process uses and makes it on first need. backend() and
 * current() both create the default when none has been chosen, and choose() replaces it at any
 * time. g_mutex guards the backend together with its kind, while g_entriesMutex guards the
 * in-memory entries, which are shared by every InMemoryKeyring made.
 */
#include "keyring.h"

#include <QHash>
#include <QMutex>
#include <QtGlobal>

namespace KestrinSim::Keyring {

namespace {

// Reads answer NoService, not NotFound, so a caller can tell a missing keyring from a missing
// entry.
class NoKeyring final : public Backend
{
public:
    Answer read(const QString &, QByteArray *) override { return Answer::NoService; }
    bool write(const QString &, const QByteArray &) override { return false; }
};

// The stand-in's entries outlive the choice of another keyring, as a
// desktop's keyring outlives a session without it.
QMutex g_entriesMutex;
QHash<QString, QByteArray> g_entries;

class InMemoryKeyring final : public Backend
{
public:
    Answer read(const QString &entry, QByteArray *secret) override
    {
        QMutexLocker lock(&g_entriesMutex);
        const auto it = g_entries.constFind(entry);
        if (it == g_entries.constEnd())
            return Answer::NotFound;
        *secret = *it;
        return Answer::Found;
    }
    bool write(const QString &entry, const QByteArray &secret) override
    {
        QMutexLocker lock(&g_entriesMutex);
        g_entries.insert(entry, secret);
        return true;
    }
};

QMutex g_mutex;
std::unique_ptr<Backend> g_backend;
Kind g_kind = Kind::None;

std::unique_ptr<Backend> make(Kind kind)
{
    // The variable only has to be set; its value does not matter.
    if (kind == Kind::Default)
        // The tests never reach the keyring of the desktop they run on.
        kind = qEnvironmentVariableIsSet("ZORVIK_TESTING") ? Kind::None : Kind::Desktop;
    g_kind = kind;
    switch (kind) {
    case Kind::Desktop:
        if (std::unique_ptr<Backend> desktop = makeDesktopBackend())
            return desktop;
        // Corrects the Desktop recorded above, so that current() reports what is really in use.
        g_kind = Kind::None;
        return std::make_unique<NoKeyring>();
    case Kind::InMemory:
        return std::make_unique<InMemoryKeyring>();
    case Kind::None:
    case Kind::Default:
        break;
    }
    return std::make_unique<NoKeyring>();
}

} // namespace

Backend &backend()
{
    QMutexLocker lock(&g_mutex);
    if (!g_backend)
        g_backend = make(Kind::Default);
    return *g_backend;
}

void choose(Kind kind)
{
    QMutexLocker lock(&g_mutex);
    // The old backend is destroyed here, so a reference obtained from backend() earlier must not
    // be used afterwards.
    g_backend = make(kind);
}

Kind current()
{
    QMutexLocker lock(&g_mutex);
    if (!g_backend)
        g_backend = make(Kind::Default);
    return g_kind;
}

QByteArray inMemoryEntry(const QString &entry)
{
    QMutexLocker lock(&g_entriesMutex);
    // An unknown entry gives empty bytes, the same as an entry stored empty.
    return g_entries.value(entry);
}

void clearInMemory()
{
    QMutexLocker lock(&g_entriesMutex);
    g_entries.clear();
}

} // namespace KestrinSim::Keyring
