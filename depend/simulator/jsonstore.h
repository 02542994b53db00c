// Local stores are small JSON files, replaced atomically on every change so a
// crash never leaves half a file behind, readable by their owner only; the
// large ones are written off the caller's thread (storewriter.h).  A
// file that cannot be read whole is never written over: it is kept aside as
// "<name>.damaged-<time>" and reported once; what can still be read of it
// (every whole record of its lists) is salvaged, so one damaged byte costs at
// most the record it lies in.  Fixed text fields are stored as
// readable text when their bytes survive the round trip through the local
// code page, and as hexadecimal bytes otherwise, so nothing is ever altered.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVarLengthArray>
#include <cstddef>
#include <cstring>
#include <functional>

class QIODevice;

namespace KestrinSim::JsonStore {

bool save(const QString &path, const QJsonObject &object);
// An empty object when the file is missing or unreadable; `exists` tells which.
// A write of `path` still waiting (see storewriter.h) is waited for.
// For files the library only reads (imports); stores use StoreFile.
QJsonObject load(const QString &path, bool *exists = nullptr);

// The file behind one local store.
class StoreFile
{
public:
    // Reads `path`.  A missing file gives an empty object; a file that cannot
    // be read, is not JSON or holds no object is damaged (see markDamaged)
    // and gives what could be salvaged of it (see salvage).
    QJsonObject open(const QString &path);
    // The file existed when it was opened (damaged or not), or an earlier
    // damaged copy of it lies beside it.
    bool existed() const { return m_existed; }
    // Where the damaged file was kept (empty when it was not damaged or could
    // not be moved).
    QString asidePath() const { return m_aside; }
    // The damaged copy kept last, in this run or an earlier one; empty when
    // there is none.
    QString lastAside() const;
    // Waits for the file's writes first.
    void close();
    bool isOpen() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // Called while opening for every part of the file the store cannot use.
    // The first call keeps the file aside and warns; the store then writes
    // what it could read.  When the file cannot be moved, it is left alone
    // and the store is never written.
    void markDamaged(const QString &why);
    bool damaged() const { return m_damaged; }
    // Elements of the list `key` that could not be read at all from a
    // damaged file (the reader never saw them).
    int skipped(const QString &key) const { return m_skipped.value(key); }

    // The value of `key` when it is an array (or absent: empty); any other
    // type marks the file damaged.
    QJsonArray array(const QJsonObject &root, const QString &key);
    QJsonObject object(const QJsonObject &root, const QString &key);

    // Writes the file now, on the caller's thread.
    bool save(const QJsonObject &root) const;
    // As saveLater, with `parts` writing the file's bytes themselves (as the
    // indented document would give them, see IndentedWriter) into the file
    // part by part (see IndentedWriter::drain); false from it when a part
    // could not be written.
    bool savePartsLater(std::function<bool(QIODevice &file)> parts) const;
    // Writes the file on the store writer's thread (see storewriter.h):
    // `root` makes the contents there, from copies it holds, and must not
    // touch the store itself.  A later call before the write began replaces
    // it.  False when the file is never written (not open, or damaged and
    // left in place).
    bool saveLater(std::function<QJsonObject()> root) const;
    // Waits until the file (and its ids) asked for by saveLater is on disk;
    // false when its last write failed.
    bool flush() const;

    // The highest ids ever given, kept in a small file of their own beside
    // the store ("<name>.ids"), so that a damaged or cut store never brings
    // an id back: the next id is at least idFloor(key).  keepIdFloor records
    // a new next id when it is higher than the one recorded; it is written
    // at once, or (WithStore) just before the store's own next write, for a
    // store that writes a batch of changes once at its end.
    enum class IdWrite { Now, WithStore };
    int idFloor(const QString &key) const { return m_idFloors.value(key).toInt(); }
    void keepIdFloor(const QString &key, int nextId, IdWrite when = IdWrite::Now);

private:
    // Asks for the ids file to be written when an id recorded is not yet.
    void writeIdFloors() const;

    QString m_path;
    QString m_aside;
    QHash<QString, int> m_skipped;
    QJsonObject m_idFloors;
    bool m_existed = false;
    bool m_damaged = false;
    bool m_blocked = false;
    mutable bool m_idsUnwritten = false;
};

// Makes the bytes QJsonDocument::toJson(Indented) gives for a document,
// straight from the values, for a store too large to be built as a document
// first.  Members are written in the order given: the caller gives them in
// the document's order (keys sorted), so the file is the same either way.
class IndentedWriter
{
public:
    explicit IndentedWriter(qsizetype reserve = 0) { m_out.reserve(reserve); }
    void beginObject() { begin('{'); }
    void endObject() { end('}'); }
    void beginArray() { begin('['); }
    void endArray() { end(']'); }
    // The next member of the object open: its key, then its value.
    void key(QLatin1StringView name);
    // The next element of the array open, then its value.
    void element() { next(); }
    void integer(qint64 value);
    void string(QStringView text);
    void value(const QJsonValue &value);
    // A fixed text field as field() stores it.
    void field(const char *field, qsizetype size);
    template <std::size_t N>
    void field(const char (&f)[N])
    {
        field(f, qsizetype(N));
    }
    // For a document written part by part: the text written since the last
    // part goes to `out` and is emptied, keeping its room.  Called between
    // values once pending() has grown to a part's size; finish() sends the
    // last part, once the outermost value is closed.  False when `out` did
    // not take it all.
    qsizetype pending() const { return m_out.size(); }
    bool drain(QIODevice &out);
    bool finish(QIODevice &out);

private:
    void begin(char open);
    void end(char close);
    void next();
    void asciiString(const char *text, qsizetype size);
    QByteArray m_out;
    // For each value open: whether it has an element yet.
    QVarLengthArray<bool, 8> m_open;
};

// Reads what can be read of a damaged JSON object: each member whose value
// parses, and of a member that is a list, each element that parses on its
// own.  A list element that does not parse is skipped up to the next line
// that opens an object, as the stores write one record per indented block.
// `skipped`, when given, counts by member name the list elements skipped.
QJsonObject salvage(const QByteArray &bytes, QHash<QString, int> *skipped = nullptr);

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
