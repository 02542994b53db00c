// Secrets at rest in the local stores.
//
// A user's password decides a login through a salted, slow hash (PBKDF2 with
// HMAC-SHA-256); the hash is all the store keeps.  What the library must hand
// back (device passwords, which it needs to log in to devices) is sealed with
// AES-256-GCM under a key of this installation.  The key is kept outside the
// data folder: in the desktop's keyring when a keyring service answers,
// otherwise in the user's configuration folder (mode 0600); either is named
// after the data folder's path, so a copied or backed-up data folder does
// not carry its own key.  A key file found when the keyring answers moves
// into the keyring.  A sealed value that cannot be opened (another
// installation's key, a damaged value) reads as nothing rather than as
// garbage.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "keyring.h"

namespace KestrinSim::Secrets {

// Binds the key to the data folder: the folder keeps the path it was last
// used at ("datafolder.json", no secret in it), so a folder that was moved
// (its old path gone) takes its key along to its new path, while a copy (its
// old path still there) gets a key of its own and cannot open what the
// original sealed.  Then sets the key file as setKeyFile does.
void bindDataFolder(const QString &dataFolder);

// Why sealed values do not open with the key of this run, for the operator:
// the folder is a copy, the key was damaged or missing (the key in use was
// made anew then, in this run or an earlier one), or it is not the one that
// sealed them.
QString whyNotOpened();

// The key file of the stores in `dataFolder`:
// "<configuration folder>/KestrinClient/keys/<digest of the folder's path>.key".
QString keyFileFor(const QString &dataFolder);

// Where the installation key lies; it is read, or made, on first use.  A key
// an older build kept at `oldPath` (inside the data folder) is moved there.
void setKeyFile(const QString &path, const QString &oldPath = QString());

// The keyring the key is kept in from now on; the key is read again.
void useKeyring(Keyring::Kind kind);
// The keyring entry of the key of the stores in `dataFolder`.
QString keyringEntryFor(const QString &dataFolder);

// Where a damaged key file was kept (or, when it could not be kept, the key
// file or keyring entry that was damaged) since the last call; empty when
// none.  `keptAside` tells whether a copy was kept.
QString takeKeyDamage(bool *keptAside = nullptr);

bool isSealed(const QJsonValue &value);
QJsonValue seal(const QByteArray &plain);
// `current`, when given, tells whether it opened with the key in use (and
// so needs no sealing again).
std::optional<QByteArray> open(const QJsonValue &sealed, bool *current = nullptr);

// A stored secret: sealed, or (written by an older build) plain text or hex
// bytes.  `ok` is false for a sealed value that could not be opened;
// `current` is true for one sealed with the key in use.
QByteArray secretFromJson(const QJsonValue &value, bool *ok = nullptr, bool *current = nullptr);

QJsonObject hashPassword(const QByteArray &password);
// The rounds of the hashes made from now on, at most the shipped figure (0
// or less: the shipped figure).  Hashes already made keep their own.
void setHashRounds(int rounds);
bool isHash(const QJsonValue &value);
bool verifyPassword(const QJsonObject &hash, const QByteArray &password);

} // namespace KestrinSim::Secrets
