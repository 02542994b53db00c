#include "secrets.h"

#include "jsonstore.h"
#include "keyring.h"
#include "privatefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <atomic>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace KestrinSim::Secrets {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
#ifdef KESTRINSIM_FUZZ_BUILD
// The fuzz programs open thousands of stores a second; what they look at is
// the stores' handling, not the hash's strength.
constexpr int kHashRounds = 1;
#else
// About 50 ms on a current desktop core: slow for a guesser, quick enough
// for one login.
constexpr int kHashRounds = 120000;
#endif

const QString kSealedKey = QStringLiteral("sealed");
const QString kSaltKey = QStringLiteral("salt");
const QString kRoundsKey = QStringLiteral("rounds");
const QString kHashKey = QStringLiteral("pbkdf2-sha256");

const QString kFolderFile = QStringLiteral("datafolder.json");
const QString kFolderKey = QStringLiteral("folder");
const QString kCopiedFromKey = QStringLiteral("copiedFrom");
// Why the key in use was made anew, kept in the data folder's marker so
// that later starts still name the cause: "cause" ("missing" or
// "damaged"), for a damaged key "damaged" (the key file or keyring entry)
// and "keptAs" (its kept copy, absent when none could be made), and "key",
// a digest of the key made then (never the key itself).
const QString kKeyMadeKey = QStringLiteral("keyMadeAnew");
const QString kCauseKey = QStringLiteral("cause");
const QString kDamagedKey = QStringLiteral("damaged");
const QString kKeptAsKey = QStringLiteral("keptAs");
const QString kDigestKey = QStringLiteral("key");

QMutex g_mutex;
QString g_keyFile;
QString g_oldKeyFile;
QString g_keyDamage;
bool g_keyDamageKept = false;
// A key found damaged this run: what was damaged and where it was kept.
QString g_damagedKey;
QString g_damagedKeyKeptAs;
// The data folder's marker file (empty when no data folder is bound), why
// its key was last made anew (see kKeyMadeKey), and the folder this data
// folder was copied from.
QString g_marker;
QJsonObject g_keyMadeAnew;
QString g_copiedFrom;
QByteArray g_key; // empty until loaded for g_keyFile
// A key file left beside a key in the keyring (made while no keyring
// answered): what it sealed is still opened with it.
QByteArray g_fileKey;

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), n) != 1)
        qFatal("KestrinClient: no random source");
    return out;
}

// The key a key file holds (an older build's file inside the data folder
// is moved out first).  A damaged file is kept aside and told, never
// overwritten: what it sealed might still be opened with it.  With g_mutex held.
QByteArray keyFromFile()
{
    if (!g_oldKeyFile.isEmpty() && !QFileInfo::exists(g_keyFile) && QFileInfo::exists(g_oldKeyFile)) {
        // An older build kept the key beside the stores: it moves out.
        QFile old(g_oldKeyFile);
        if (old.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = old.read(kKeyBytes + 1);
            old.close();
            if (bytes.size() == kKeyBytes && PrivateFile::write(g_keyFile, bytes))
                QFile::remove(g_oldKeyFile);
        }
    }
    QFile file(g_keyFile);
    if (!file.exists())
        return QByteArray();
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kKeyBytes + 1);
        if (bytes.size() == kKeyBytes) {
            PrivateFile::restrict(g_keyFile);
            return bytes;
        }
    }
    file.close();
    const QString aside = PrivateFile::keepAside(g_keyFile);
    qWarning("KestrinClient: key file %s is damaged; kept as %s, a new key is made", qPrintable(g_keyFile),
             qPrintable(aside));
    g_keyDamage = aside.isEmpty() ? g_keyFile : aside;
    g_keyDamageKept = !aside.isEmpty();
    g_damagedKey = QStringLiteral("key file %1").arg(g_keyFile);
    g_damagedKeyKeptAs = aside;
    return QByteArray();
}

QString digestOf(const QByteArray &key)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("KestrinClient key digest:") + key, QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}

// A key was made anew: why, kept in the data folder's marker until another
// key takes its place.  With g_mutex held.
void recordKeyMade(const QByteArray &made)
{
    QJsonObject why{{kCauseKey, g_damagedKey.isEmpty() ? QStringLiteral("missing") : QStringLiteral("damaged")},
                    {kDigestKey, digestOf(made)}};
    if (!g_damagedKey.isEmpty())
        why.insert(kDamagedKey, g_damagedKey);
    if (!g_damagedKeyKeptAs.isEmpty())
        why.insert(kKeptAsKey, g_damagedKeyKeptAs);
    g_keyMadeAnew = why;
    if (g_marker.isEmpty())
        return;
    QJsonObject marker = JsonStore::load(g_marker);
    marker.insert(kKeyMadeKey, why);
    if (!JsonStore::save(g_marker, marker))
        qWarning("KestrinClient: cannot write %s", qPrintable(g_marker));
}

// The keyring entry of the current data folder: the key file's name.
QString keyringEntry()
{
    return QFileInfo(g_keyFile).completeBaseName();
}

// The key, from the desktop's keyring when one answers, else from the key
// file outside the data folder; made on first use.  With g_mutex held.
const QByteArray &key()
{
    if (!g_key.isEmpty() || g_keyFile.isEmpty())
        return g_key;
    Keyring::Backend &keyring = Keyring::backend();
    QByteArray stored;
    const Keyring::Answer answer = keyring.read(keyringEntry(), &stored);
    if (answer == Keyring::Answer::Found && stored.size() == kKeyBytes) {
        g_key = stored;
        if (QFileInfo::exists(g_keyFile) || QFileInfo::exists(g_oldKeyFile))
            g_fileKey = keyFromFile();
        return g_key;
    }
    if (answer == Keyring::Answer::Found) {
        // Not a key of ours: it is told, and a new key takes its place
        // (what the old one sealed stays as it is in the stores).
        qWarning("KestrinClient: keyring entry %s is damaged; a new key is made", qPrintable(keyringEntry()));
        g_keyDamage = keyringEntry();
        g_keyDamageKept = false;
        g_damagedKey = QStringLiteral("keyring entry %1").arg(keyringEntry());
        g_damagedKeyKeptAs.clear();
    }
    const QByteArray fromFile = keyFromFile();
    if (answer != Keyring::Answer::NoService) {
        // The keyring takes the key; a key file it came from goes once the
        // keyring gives the key back.
        const bool made = fromFile.size() != kKeyBytes;
        const QByteArray moving = made ? randomBytes(kKeyBytes) : fromFile;
        QByteArray back;
        if (keyring.write(keyringEntry(), moving) && keyring.read(keyringEntry(), &back) == Keyring::Answer::Found
            && back == moving) {
            if (!fromFile.isEmpty())
                QFile::remove(g_keyFile);
            g_key = moving;
            if (made)
                recordKeyMade(g_key);
            return g_key;
        }
        qWarning("KestrinClient: the keyring does not keep the key; it stays in %s", qPrintable(g_keyFile));
    }
    if (fromFile.size() == kKeyBytes) {
        g_key = fromFile;
        return g_key;
    }
    const QByteArray fresh = randomBytes(kKeyBytes);
    if (!PrivateFile::write(g_keyFile, fresh))
        qWarning("KestrinClient: cannot write key file %s", qPrintable(g_keyFile));
    g_key = fresh;
    recordKeyMade(g_key);
    return g_key;
}

// AES-256-GCM opening of `blob` (nonce, cipher text, tag) under `k`.
std::optional<QByteArray> openWith(const QByteArray &k, const QByteArray &blob)
{
    if (k.size() != kKeyBytes)
        return std::nullopt;
    const qsizetype cipherBytes = blob.size() - kNonceBytes - kTagBytes;
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData());
    const auto *cipher = nonce + kNonceBytes;
    QByteArray tag = blob.right(kTagBytes);
    QByteArray plain(cipherBytes + 16, Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                                    nonce) == 1;
    ok = ok
         && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &len, cipher,
                              int(cipherBytes)) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    plain.resize(total);
    return plain;
}

} // namespace

QString keyFileFor(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1String("/KestrinClient/keys/") + QString::fromLatin1(digest) + QLatin1String(".key");
}

void setKeyFile(const QString &path, const QString &oldPath)
{
    QMutexLocker lock(&g_mutex);
    // Read again on first use: the file may have changed since.
    g_keyFile = path;
    g_oldKeyFile = oldPath;
    g_key.clear();
    g_fileKey.clear();
    g_damagedKey.clear();
    g_damagedKeyKeptAs.clear();
    g_marker.clear();
    g_keyMadeAnew = QJsonObject();
}

namespace {
// The key of the folder that was at `from` goes with it to `to`, unless `to`
// has a key already.
void moveKey(const QString &from, const QString &to)
{
    const QString fromEntry = QFileInfo(from).completeBaseName();
    const QString toEntry = QFileInfo(to).completeBaseName();
    Keyring::Backend &keyring = Keyring::backend();
    QByteArray secret;
    QByteArray present;
    if (keyring.read(toEntry, &present) == Keyring::Answer::NotFound
        && keyring.read(fromEntry, &secret) == Keyring::Answer::Found && !keyring.write(toEntry, secret))
        qWarning("KestrinClient: the keyring does not take the moved key %s", qPrintable(toEntry));
    if (QFileInfo::exists(from) && !QFileInfo::exists(to)) {
        PrivateFile::makeFolder(QFileInfo(to).absolutePath());
        if (!QFile::rename(from, to))
            qWarning("KestrinClient: cannot move key file %s to %s", qPrintable(from), qPrintable(to));
    }
}
} // namespace

void bindDataFolder(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).absoluteFilePath();
    const QString marker = folder + QLatin1Char('/') + kFolderFile;
    const QJsonObject was = JsonStore::load(marker);
    const QString wasAt = was.value(kFolderKey).toString();
    QString copiedFrom = was.value(kCopiedFromKey).toString();
    if (!wasAt.isEmpty() && wasAt != folder) {
        if (QFileInfo(wasAt + QLatin1Char('/') + kFolderFile).isFile()) {
            // The folder it came from is still in use there: this is a copy,
            // and what was sealed there opens only there.
            copiedFrom = wasAt;
        } else {
            qInfo("KestrinClient: data folder moved from %s; its key follows", qPrintable(wasAt));
            QMutexLocker lock(&g_mutex);
            moveKey(keyFileFor(wasAt), keyFileFor(folder));
        }
    }
    if (wasAt != folder) {
        // What else the marker records (why the key was made anew) stays.
        QJsonObject now = was;
        now.insert(kFolderKey, folder);
        if (!copiedFrom.isEmpty())
            now.insert(kCopiedFromKey, copiedFrom);
        if (!JsonStore::save(marker, now))
            qWarning("KestrinClient: cannot write %s", qPrintable(marker));
    }
    setKeyFile(keyFileFor(folder), folder + QLatin1String("/store.key"));
    QMutexLocker lock(&g_mutex);
    g_copiedFrom = copiedFrom;
    g_marker = marker;
    g_keyMadeAnew = JsonStore::load(marker).value(kKeyMadeKey).toObject();
}

QString whyNotOpened()
{
    QMutexLocker lock(&g_mutex);
    const bool inKeyring = Keyring::current() != Keyring::Kind::None && QFileInfo::exists(g_keyFile) == false;
    const QString where = inKeyring ? QStringLiteral("keyring entry %1").arg(keyringEntry())
                                    : QStringLiteral("key file %1").arg(g_keyFile);
    if (!g_copiedFrom.isEmpty())
        return QStringLiteral("this data folder is a copy of %1, and what was sealed there opens only there")
            .arg(g_copiedFrom);
    // The key in use is the one made anew when the old one was missing or
    // damaged (this run or an earlier one): that is still the cause.
    const QByteArray &current = key();
    if (!current.isEmpty() && g_keyMadeAnew.value(kDigestKey).toString() == digestOf(current)) {
        if (g_keyMadeAnew.value(kCauseKey).toString() != QLatin1String("damaged"))
            return QStringLiteral("their key was missing (%1 was made anew)").arg(where);
        const QString keptAs = g_keyMadeAnew.value(kKeptAsKey).toString();
        if (!keptAs.isEmpty())
            return QStringLiteral("their key was damaged (kept as %1)").arg(keptAs);
        return QStringLiteral("their key (%1) was damaged and could not be kept aside; a new key was made")
            .arg(g_keyMadeAnew.value(kDamagedKey).toString());
    }
    return QStringLiteral("the %1 is not the key they were sealed with (it was changed or replaced)").arg(where);
}

void useKeyring(Keyring::Kind kind)
{
    QMutexLocker lock(&g_mutex);
    Keyring::choose(kind);
    g_key.clear();
    g_fileKey.clear();
    g_damagedKey.clear();
    g_damagedKeyKeptAs.clear();
}

QString keyringEntryFor(const QString &dataFolder)
{
    return QFileInfo(keyFileFor(dataFolder)).completeBaseName();
}

QString takeKeyDamage(bool *keptAside)
{
    QMutexLocker lock(&g_mutex);
    if (keptAside)
        *keptAside = g_keyDamageKept;
    g_keyDamageKept = false;
    return std::exchange(g_keyDamage, QString());
}

bool isSealed(const QJsonValue &value)
{
    return value.isObject() && value.toObject().value(kSealedKey).isString();
}

QJsonValue seal(const QByteArray &plain)
{
    QMutexLocker lock(&g_mutex);
    const QByteArray &k = key();
    if (k.size() != kKeyBytes)
        return QJsonValue(); // no key file configured: nothing is written in clear
    const QByteArray nonce = randomBytes(kNonceBytes);
    QByteArray out(plain.size() + kTagBytes, Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData())) == 1;
    ok = ok
         && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len,
                              reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, out.data() + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QJsonValue();
    out.resize(total + kTagBytes);
    return QJsonObject{{kSealedKey, QString::fromLatin1((nonce + out).toBase64())}};
}

std::optional<QByteArray> open(const QJsonValue &sealed, bool *current)
{
    if (current)
        *current = false;
    if (!isSealed(sealed))
        return std::nullopt;
    const QByteArray blob = QByteArray::fromBase64(sealed.toObject().value(kSealedKey).toString().toLatin1());
    if (blob.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    QMutexLocker lock(&g_mutex);
    if (std::optional<QByteArray> plain = openWith(key(), blob)) {
        if (current)
            *current = true;
        return plain;
    }
    return openWith(g_fileKey, blob);
}

QByteArray secretFromJson(const QJsonValue &value, bool *ok, bool *current)
{
    if (ok)
        *ok = true;
    if (current)
        *current = false;
    if (isSealed(value)) {
        const std::optional<QByteArray> plain = open(value, current);
        if (ok)
            *ok = plain.has_value();
        return plain.value_or(QByteArray());
    }
    return JsonStore::bytesFromJson(value);
}

namespace {
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int rounds)
{
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), rounds,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}

// What hashPassword uses; see setHashRounds.
std::atomic<int> g_hashRounds{kHashRounds};
} // namespace

void setHashRounds(int rounds)
{
    g_hashRounds = rounds > 0 ? qMin(rounds, kHashRounds) : kHashRounds;
}

QJsonObject hashPassword(const QByteArray &password)
{
    const QByteArray salt = randomBytes(kSaltBytes);
    const int rounds = g_hashRounds;
    return QJsonObject{{kSaltKey, QString::fromLatin1(salt.toBase64())},
                       {kRoundsKey, rounds},
                       {kHashKey, QString::fromLatin1(pbkdf2(password, salt, rounds).toBase64())}};
}

bool isHash(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return o.value(kSaltKey).isString() && o.value(kHashKey).isString() && o.value(kRoundsKey).toInt() > 0;
}

bool verifyPassword(const QJsonObject &hash, const QByteArray &password)
{
    if (!isHash(hash))
        return false;
    const QByteArray salt = QByteArray::fromBase64(hash.value(kSaltKey).toString().toLatin1());
    const QByteArray want = QByteArray::fromBase64(hash.value(kHashKey).toString().toLatin1());
    // A stored figure far beyond ours is not ours: refuse rather than spin.
    const int rounds = hash.value(kRoundsKey).toInt();
    if (want.size() != kHashBytes || rounds > 100 * kHashRounds)
        return false;
    const QByteArray got = pbkdf2(password, salt, rounds);
    return got.size() == want.size() && CRYPTO_memcmp(got.constData(), want.constData(), size_t(got.size())) == 0;
}

} // namespace KestrinSim::Secrets
