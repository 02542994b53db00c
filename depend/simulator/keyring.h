// The desktop's keyring, where the key that seals device passwords is kept
// when a keyring service answers (see secrets.h).  The library reaches it
// through one Backend: the desktop's own (through QtKeychain), none (the key
// then lies in a file of the user's configuration folder), or a stand-in
// kept in memory, which the tests put in place of the desktop's.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace KestrinSim::Keyring {

enum class Answer {
    Found,    // the entry was read
    NotFound, // the keyring answered: there is no such entry
    NoService // no keyring answered (no session bus, no service, refused, timed out)
};

class Backend
{
public:
    virtual ~Backend() = default;
    virtual Answer read(const QString &entry, QByteArray *secret) = 0;
    // True when the keyring answered that it keeps the secret.
    virtual bool write(const QString &entry, const QByteArray &secret) = 0;
};

enum class Kind {
    Default, // the desktop's keyring; none while the program runs under its tests
    Desktop,
    None,
    InMemory
};

// The backend in use.
Backend &backend();
void choose(Kind kind);
// The kind in use (Default already resolved).
Kind current();

// The entries of the in-memory stand-in (the tests look at what it keeps;
// they stay while another keyring is chosen); empty when there is none.
QByteArray inMemoryEntry(const QString &entry);
void clearInMemory();

// The desktop's keyring through QtKeychain; null in builds without it.
std::unique_ptr<Backend> makeDesktopBackend();

} // namespace KestrinSim::Keyring
