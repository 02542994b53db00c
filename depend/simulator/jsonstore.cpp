#include "jsonstore.h"

#include "localtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace KestrinSim::JsonStore {

namespace {
const QString kHexKey = QStringLiteral("hex");
}

bool save(const QString &path, const QJsonObject &object)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return file.commit();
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
        qWarning("KestrinClient: store %s is damaged (%s); starting empty", qPrintable(path),
                 qPrintable(error.errorString()));
        return {};
    }
    return doc.object();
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
