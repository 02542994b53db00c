#include "jsonstore.h"

#include "localtext.h"
#include "privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace KestrinSim::JsonStore {

namespace {
const QString kHexKey = QStringLiteral("hex");
}

bool save(const QString &path, const QJsonObject &object)
{
    return PrivateFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QJsonObject load(const QString &path, bool *exists)
{
    QFile file(path);
    if (exists)
        *exists = file.exists();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("KestrinClient: %s is not a store file (%s)", qPrintable(path), qPrintable(error.errorString()));
        return {};
    }
    return doc.object();
}

QJsonObject StoreFile::open(const QString &path)
{
    m_path = path;
    m_damaged = false;
    m_blocked = false;
    QFile file(path);
    if (!file.exists())
        return {};
    PrivateFile::restrict(path);
    if (!file.open(QIODevice::ReadOnly)) {
        markDamaged(file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    const bool readWhole = file.error() == QFileDevice::NoError && bytes.size() == file.size();
    file.close();
    if (!readWhole) {
        markDamaged(QStringLiteral("cannot be read whole"));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        markDamaged(error.errorString());
        return {};
    }
    if (!doc.isObject()) {
        markDamaged(QStringLiteral("no object"));
        return {};
    }
    return doc.object();
}

void StoreFile::close()
{
    m_path.clear();
    m_damaged = false;
    m_blocked = false;
}

void StoreFile::markDamaged(const QString &why)
{
    if (m_damaged)
        return;
    m_damaged = true;
    if (m_path.isEmpty())
        return; // contents that never came from a store file
    const QString aside = PrivateFile::keepAside(m_path);
    if (aside.isEmpty()) {
        m_blocked = true;
        qWarning("KestrinClient: store %s is damaged (%s) and cannot be moved aside; it is left as it is",
                 qPrintable(m_path), qPrintable(why));
        return;
    }
    qWarning("KestrinClient: store %s is damaged (%s); kept as %s", qPrintable(m_path), qPrintable(why),
             qPrintable(aside));
}

QJsonArray StoreFile::array(const QJsonObject &root, const QString &key)
{
    const QJsonValue v = root.value(key);
    if (v.isUndefined() || v.isArray())
        return v.toArray();
    markDamaged(key + QLatin1String(" is no list"));
    return {};
}

QJsonObject StoreFile::object(const QJsonObject &root, const QString &key)
{
    const QJsonValue v = root.value(key);
    if (v.isUndefined() || v.isObject())
        return v.toObject();
    markDamaged(key + QLatin1String(" is no object"));
    return {};
}

bool StoreFile::save(const QJsonObject &root) const
{
    if (m_path.isEmpty() || m_blocked)
        return false;
    return JsonStore::save(m_path, root);
}

QJsonValue bytesToJson(const QByteArray &bytes)
{
    const QString text = LocalText::fromLocal8(bytes);
    if (LocalText::toLocal8(text) == bytes)
        return text;
    return QJsonObject{{kHexKey, QString::fromLatin1(bytes.toHex())}};
}

QByteArray bytesFromJson(const QJsonValue &value)
{
    if (value.isObject())
        return QByteArray::fromHex(value.toObject().value(kHexKey).toString().toLatin1());
    return LocalText::toLocal8(value.toString());
}

QJsonValue fieldToJson(const char *field, qsizetype size)
{
    return bytesToJson(LocalText::readFieldBytes(field, size));
}

void fieldFromJson(char *field, qsizetype size, const QJsonValue &value)
{
    // The bytes were read from a field of this size, so they fit whole; no
    // terminator is needed because every reader bounds the field.
    LocalText::writeField(field, size, bytesFromJson(value), false);
}

} // namespace KestrinSim::JsonStore
