// Secrets at rest in the local stores.
//
// A user's password decides a login through a salted, slow hash (PBKDF2 with
// HMAC-SHA-256); the hash is what the store trusts.  What the library must
// hand back (device passwords, which the library needs to log in to devices,
// and the users' passwords, which the user pages show and pass on) is sealed
// with AES-256-GCM under a key of this installation, kept in a file of mode
// 0600 beside the stores.  A sealed value that cannot be opened (another
// installation's key, a damaged value) reads as nothing rather than as
// garbage.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace KestrinSim::Secrets {

// Where the installation key lies; it is read, or made, on first use.
void setKeyFile(const QString &path);

bool isSealed(const QJsonValue &value);
QJsonValue seal(const QByteArray &plain);
std::optional<QByteArray> open(const QJsonValue &sealed);

// A stored secret: sealed, or (written by an older build) plain text or hex
// bytes.  `ok` is false for a sealed value that could not be opened.
QByteArray secretFromJson(const QJsonValue &value, bool *ok = nullptr);

QJsonObject hashPassword(const QByteArray &password);
bool isHash(const QJsonValue &value);
bool verifyPassword(const QJsonObject &hash, const QByteArray &password);

} // namespace KestrinSim::Secrets
