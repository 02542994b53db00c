// Local stores are small JSON files, replaced atomically on every change so a
// crash never leaves half a file behind, readable by their owner only.  A
// file that cannot be read whole is never written over: it is kept aside as
// "<name>.damaged-<time>" and reported once.  Fixed text fields are stored as
// readable text when their bytes survive the round trip through the local
// code page, and as hexadecimal bytes otherwise, so nothing is ever altered.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstddef>
#include <cstring>

namespace KestrinSim::JsonStore {

bool save(const QString &path, const QJsonObject &object);
// An empty object when the file is missing or unreadable; `exists` tells which.
// For files the library only reads (imports); stores use StoreFile.
QJsonObject load(const QString &path, bool *exists = nullptr);

// The file behind one local store.
class StoreFile
{
public:
    // Reads `path`.  A missing file gives an empty object; a file that cannot
    // be read, is not JSON or holds no object is damaged (see markDamaged)
    // and also gives an empty object.
    QJsonObject open(const QString &path);
    void close();
    bool isOpen() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // Called while opening for every part of the file the store cannot use.
    // The first call keeps the file aside and warns; the store then writes
    // what it could read.  When the file cannot be moved, it is left alone
    // and the store is never written.
    void markDamaged(const QString &why);
    bool damaged() const { return m_damaged; }

    // The value of `key` when it is an array (or absent: empty); any other
    // type marks the file damaged.
    QJsonArray array(const QJsonObject &root, const QString &key);
    QJsonObject object(const QJsonObject &root, const QString &key);

    bool save(const QJsonObject &root) const;

private:
    QString m_path;
    bool m_damaged = false;
    bool m_blocked = false;
};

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
