// Local stores are small JSON files, replaced atomically on every change so a
// crash never leaves half a file behind.  Fixed text fields are stored as
// readable text when their bytes survive the round trip through the local
// code page, and as hexadecimal bytes otherwise, so nothing is ever altered.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstddef>
#include <cstring>

namespace KestrinSim::JsonStore {

bool save(const QString &path, const QJsonObject &object);
// An empty object when the file is missing or unreadable; `exists` tells which.
QJsonObject load(const QString &path, bool *exists = nullptr);

QJsonValue bytesToJson(const QByteArray &bytes);
QByteArray bytesFromJson(const QJsonValue &value);

template <std::size_t N>
QJsonValue field(const char (&f)[N]);
template <std::size_t N>
void setField(char (&f)[N], const QJsonValue &value);

QJsonValue fieldToJson(const char *field, qsizetype size);
void fieldFromJson(char *field, qsizetype size, const QJsonValue &value);

template <std::size_t N>
QJsonValue field(const char (&f)[N])
{
    return fieldToJson(f, qsizetype(N));
}
template <std::size_t N>
void setField(char (&f)[N], const QJsonValue &value)
{
    fieldFromJson(f, qsizetype(N), value);
}

// A whole record as bytes.  A stored record of another size (an older build)
// is ignored rather than read half.
template <typename T>
QJsonValue recordToJson(const T &record)
{
    return bytesToJson(QByteArray(reinterpret_cast<const char *>(&record), sizeof record));
}
template <typename T>
bool recordFromJson(const QJsonValue &value, T *out)
{
    const QByteArray bytes = bytesFromJson(value);
    if (bytes.size() != qsizetype(sizeof(T)))
        return false;
    std::memcpy(static_cast<void *>(out), bytes.constData(), sizeof(T));
    return true;
}

} // namespace KestrinSim::JsonStore
