/*
 * Keeps the local stores in JSON files and gets back what it can from a damaged one.
 * StoreFile::open() lets queued writes land, then reads and parses the file; when the parse fails,
 * markDamaged() has it kept aside and salvage() walks the bytes already in memory. From then on
 * m_path and m_blocked decide whether any form of save goes through. The id floors live in a
 * second file whose write is asked for ahead of the store's own. IndentedWriter produces the same
 * indented text by hand, with m_open tracking the nesting.
 */
#include "jsonstore.h"

#include "localtext.h"
#include "privatefile.h"
#include "storewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QCborValue>
#include <QJsonDocument>
#include <charconv>
#include <optional>
#include <utility>

namespace KestrinSim::JsonStore {

namespace {
const QString kHexKey = QStringLiteral("hex");
const QLatin1String kIdsSuffix(".ids");

// Just the four blanks that JSON allows between tokens.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Just past the string that starts at b[i] (a quote); -1 when it does not end
// on its line (the stores never write a raw line break inside a string).
qsizetype stringEnd(const QByteArray &b, qsizetype i)
{
    // A backslash takes the character after it along, so an escaped quote does not end the string.
    for (++i; i < b.size(); ++i) {
        if (b[i] == '\\')
            ++i;
        else if (b[i] == '"')
            return i + 1;
        else if (b[i] == '\n')
            return -1;
    }
    // A backslash as the last byte moves i past the size and also ends here.
    return -1;
}

// Where the value that starts at b[i] ends: at the comma or closing bracket
// after it, or at the end of the bytes; -1 when a string in it is broken.
qsizetype valueEnd(const QByteArray &b, qsizetype i)
{
    // In {"a":[1,2]},{ the comma between 1 and 2 is met at depth 2 and passed over; the one after
    // the closing brace is at depth 0 and ends the value. Both kinds of bracket share the count,
    // so a mismatched pair is left for parseValue() to reject.
    int depth = 0;
    while (i < b.size()) {
        const char c = b[i];
        if (c == '"') {
            i = stringEnd(b, i);
            if (i < 0)
                return -1;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // This bracket belongs to the enclosing list or object and is not consumed. If it
            // stands where a value should start, the result equals the start.
            if (depth == 0)
                return i;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return i;
}

std::optional<QJsonValue> parseValue(const QByteArray &text)
{
    // The added brackets let a bare string or number parse as a document. The size check turns
    // away empty text and text such as 1,2 that gives two elements.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

qsizetype lineStart(const QByteArray &b, qsizetype i)
{
    // The search begins one before i, so a line break at b[i] counts as the end of its own line,
    // not as the start of the next.
    const qsizetype nl = b.lastIndexOf('\n', i > 0 ? i - 1 : 0);
    return i == 0 || nl < 0 ? 0 : nl + 1;
}

// The start of the line after the one holding b[i]; the end when none.
qsizetype nextLine(const QByteArray &b, qsizetype i)
{
    const qsizetype nl = b.indexOf('\n', i);
    return nl < 0 ? b.size() : nl + 1;
}

// The first character that is not a blank from i on, without crossing a line.
qsizetype lineText(const QByteArray &b, qsizetype i)
{
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t'))
        ++i;
    return i;
}

// The list whose '[' is at b[i]; returns where reading goes on.
// `skipped`: counts the elements that did not parse.
qsizetype salvageList(const QByteArray &b, qsizetype i, QJsonArray &out, int &skipped)
{
    ++i;
    while (i < b.size()) {
        while (i < b.size() && (isBlank(b[i]) || b[i] == ','))
            ++i;
        if (i >= b.size())
            break;
        if (b[i] == ']')
            return i + 1;
        const qsizetype start = i;
        // A broken string gives -1 and a missing value gives start itself; both fail the test
        // below and are skipped like an element that does not parse.
        const qsizetype end = valueEnd(b, i);
        if (end > start) {
            if (const std::optional<QJsonValue> v = parseValue(b.mid(start, end - start))) {
                out.append(*v);
                // i rests on the comma or bracket after the element, which the top of the loop
                // then handles.
                i = end;
                continue;
            }
        }
        // Skip to the next record at this element's indentation; a line
        // indented less ends the list.
        ++skipped;
        // With a broken record opening at column 8, its members at column 12 and its own closing
        // brace at column 8 are passed over; the next opening brace at column 8 is where reading
        // resumes. A bracket at column 4 ends the list instead.
        const qsizetype indent = start - lineStart(b, start);
        qsizetype line = nextLine(b, start);
        for (;; line = nextLine(b, line)) {
            if (line >= b.size())
                return b.size();
            const qsizetype text = lineText(b, line);
            if (text >= b.size() || b[text] == '\n' || b[text] == '\r')
                continue;
            // A closing bracket is consumed here. Any other text is handed back from the start of
            // its line, so that salvage() can read it as the next member.
            if (text - line < indent)
                return b[text] == ']' ? text + 1 : line;
            if (text - line == indent && b[text] == '{')
                break;
        }
        i = lineText(b, line);
    }
    // The list was cut off before its closing bracket; the elements already in `out` still count.
    return b.size();
}
} // namespace

QJsonObject salvage(const QByteArray &b, QHash<QString, int> *skipped)
{
    QJsonObject root;
    // Bytes ahead of the first opening brace are ignored.
    qsizetype i = b.indexOf('{');
    if (i < 0)
        return root;
    ++i;
    while (i < b.size()) {
        while (i < b.size() && (isBlank(b[i]) || b[i] == ','))
            ++i;
        if (i >= b.size() || b[i] == '}')
            break;
        // The key goes through parseValue() so that its escapes are decoded. Both a missing quote
        // and an unfinished string lead to an empty `key`.
        const qsizetype keyEnd = b[i] == '"' ? stringEnd(b, i) : -1;
        const std::optional<QJsonValue> key = keyEnd > i ? parseValue(b.mid(i, keyEnd - i)) : std::nullopt;
        qsizetype j = keyEnd;
        if (key)
            while (j < b.size() && isBlank(b[j]))
                ++j;
        // j is looked at only after `key` is known to hold a value, since it may be -1 otherwise.
        // Moving on by a whole line guarantees progress and lands where the indented layout starts
        // its next member.
        if (!key || !key->isString() || j >= b.size() || b[j] != ':') {
            i = nextLine(b, i);
            continue;
        }
        ++j;
        while (j < b.size() && isBlank(b[j]))
            ++j;
        if (j < b.size() && b[j] == '[') {
            QJsonArray list;
            int lost = 0;
            i = salvageList(b, j, list, lost);
            // The list goes in even when every element of it was lost, so the store finds an empty
            // list and the count in `skipped` tells the difference.
            root.insert(key->toString(), list);
            if (skipped && lost > 0)
                skipped->insert(key->toString(), lost);
            continue;
        }
        const qsizetype end = valueEnd(b, j);
        if (end < 0) {
            i = nextLine(b, j);
            continue;
        }
        // A value that does not parse costs only this member, as reading goes on behind it. When a
        // key occurs twice, the later readable value replaces the earlier one.
        if (const std::optional<QJsonValue> v = parseValue(b.mid(j, end - j)))
            root.insert(key->toString(), *v);
        i = end;
    }
    return root;
}

bool save(const QString &path, const QJsonObject &object)
{
    return PrivateFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QJsonObject load(const QString &path, bool *exists)
{
    StoreWriter::flush(path);
    QFile file(path);
    // Taken before the file is opened, so a file that is there but cannot be opened or parsed
    // gives true together with an empty object.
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
    // What this process still has to write of it is the newest.
    StoreWriter::flush(path);
    m_path = path;
    m_aside.clear();
    m_skipped.clear();
    m_damaged = false;
    m_blocked = false;
    // Loaded before the store itself is looked at, so the floors are known even when the store
    // turns out to be missing or damaged.
    m_idFloors = JsonStore::load(path + kIdsSuffix);
    QFile file(path);
    // lastAside() searches beside m_path and prefers m_aside, which is why both were set up above.
    // A store whose damaged file was moved away in an earlier run still counts as having existed.
    m_existed = file.exists() || !lastAside().isEmpty();
    if (!file.exists())
        return {};
    PrivateFile::restrict(path);
    if (!file.open(QIODevice::ReadOnly)) {
        markDamaged(file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Comparing the sizes catches a read that came up short without reporting an error.
    const bool readWhole = file.error() == QFileDevice::NoError && bytes.size() == file.size();
    // Closed first, because markDamaged() may move the file.
    file.close();
    if (!readWhole) {
        markDamaged(QStringLiteral("cannot be read whole"));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        markDamaged(error.errorString());
        // The file may already have been moved, so this works on the bytes in memory. The counts
        // it leaves in m_skipped are what skipped() returns.
        return salvage(bytes, &m_skipped);
    }
    // Valid JSON whose outermost value is a list ends here, with nothing to salvage.
    if (!doc.isObject()) {
        markDamaged(QStringLiteral("no object"));
        return {};
    }
    return doc.object();
}

QString StoreFile::lastAside() const
{
    // A copy made since this open wins over the search of the directory. Without a path there is
    // nowhere to search.
    if (!m_aside.isEmpty() || m_path.isEmpty())
        return m_aside;
    const QFileInfo info(m_path);
    // The names end in the time they were kept: the last in name order is
    // the newest.
    const QStringList copies = info.dir().entryList({info.fileName() + QLatin1String(".damaged-*")},
                                                    QDir::Files | QDir::Hidden, QDir::Name);
    return copies.isEmpty() ? QString() : info.dir().filePath(copies.last());
}

void StoreFile::close()
{
    // The floors are posted before flush() so that it waits for them too, and both calls need
    // m_path, which is therefore cleared afterwards.
    writeIdFloors();
    flush();
    m_path.clear();
    m_aside.clear();
    m_skipped.clear();
    m_idFloors = {};
    m_existed = false;
    m_damaged = false;
    m_blocked = false;
}

void StoreFile::markDamaged(const QString &why)
{
    if (m_damaged)
        return;
    // Set before the path is tested, so damaged() also answers true for contents that have no
    // file.
    m_damaged = true;
    if (m_path.isEmpty())
        return; // contents that never came from a store file
    const QString aside = PrivateFile::keepAside(m_path);
    if (aside.isEmpty()) {
        // From here on the three save functions and writeIdFloors() refuse to write, which leaves
        // the one copy of the data untouched.
        m_blocked = true;
        qWarning("KestrinClient: store %s is damaged (%s) and cannot be moved aside; it is left as it is",
                 qPrintable(m_path), qPrintable(why));
        return;
    }
    m_aside = aside;
    qWarning("KestrinClient: store %s is damaged (%s); kept as %s", qPrintable(m_path), qPrintable(why),
             qPrintable(aside));
}

void StoreFile::keepIdFloor(const QString &key, int nextId, IdWrite when)
{
    // A floor only rises: with 12 recorded, 9 and 12 are ignored and 13 is taken. An absent key
    // counts as 0.
    if (nextId <= idFloor(key))
        return;
    m_idFloors.insert(key, nextId);
    m_idsUnwritten = true;
    if (when == IdWrite::Now)
        writeIdFloors();
}

void StoreFile::writeIdFloors() const
{
    if (!m_idsUnwritten || m_path.isEmpty() || m_blocked)
        return;
    // Cleared when the write is asked for, not when it is done; flush() reports how it went. The
    // task holds its own copy of the floors, so a later keepIdFloor() does not change them under
    // the writer's thread.
    m_idsUnwritten = false;
    // Asked for before the store's own write of the same change, so it is
    // on disk first.
    StoreWriter::post(m_path + kIdsSuffix,
                      [floors = m_idFloors] { return QJsonDocument(floors).toJson(QJsonDocument::Indented); });
}

QJsonArray StoreFile::array(const QJsonObject &root, const QString &key)
{
    const QJsonValue v = root.value(key);
    // An absent key is no damage and gives an empty list. A JSON null is neither absent nor a
    // list, so it does mark the file damaged.
    if (v.isUndefined() || v.isArray())
        return v.toArray();
    markDamaged(key + QLatin1String(" is no list"));
    return {};
}

QJsonObject StoreFile::object(const QJsonObject &root, const QString &key)
{
    const QJsonValue v = root.value(key);
    // The same rule as in array(): absent is fine, null or another type is damage.
    if (v.isUndefined() || v.isObject())
        return v.toObject();
    markDamaged(key + QLatin1String(" is no object"));
    return {};
}

bool StoreFile::save(const QJsonObject &root) const
{
    if (m_path.isEmpty() || m_blocked)
        return false;
    writeIdFloors();
    // A write still waiting holds older contents: it must not land after.
    StoreWriter::flush(m_path);
    return JsonStore::save(m_path, root);
}

bool StoreFile::saveLater(std::function<QJsonObject()> root) const
{
    if (m_path.isEmpty() || m_blocked)
        return false;
    writeIdFloors();
    StoreWriter::post(m_path, [root = std::move(root)] {
        return QJsonDocument(root()).toJson(QJsonDocument::Indented);
    });
    // True says only that the write was accepted; its outcome is learned from flush().
    return true;
}

bool StoreFile::savePartsLater(std::function<bool(QIODevice &file)> parts) const
{
    if (m_path.isEmpty() || m_blocked)
        return false;
    writeIdFloors();
    // The callback writes to the file itself instead of returning the bytes, so the whole text
    // need not be in memory at once.
    StoreWriter::post(m_path, StoreWriter::Parts(std::move(parts)));
    return true;
}

bool StoreFile::flush() const
{
    if (m_path.isEmpty())
        return true;
    // Kept in a variable so that a failed ids write does not stop the store's own write from being
    // waited for.
    const bool ids = StoreWriter::flush(m_path + kIdsSuffix);
    return StoreWriter::flush(m_path) && ids;
}

QJsonValue bytesToJson(const QByteArray &bytes)
{
    // The text is converted back and compared. Bytes 81 ff that do not come back the same are
    // stored as {"hex": "81ff"}.
    const QString text = LocalText::fromLocal8(bytes);
    if (LocalText::toLocal8(text) == bytes)
        return text;
    return QJsonObject{{kHexKey, QString::fromLatin1(bytes.toHex())}};
}

QByteArray bytesFromJson(const QJsonValue &value)
{
    // bytesToJson() stores text as a plain string, so an object can only be the hexadecimal form.
    // A value that is neither an object nor a string is read as empty text.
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

// ---------------------------------------------------------------------------
// IndentedWriter: the layout and escapes are those of QJsonDocument's
// indented form, four spaces a level.

void IndentedWriter::begin(char open)
{
    m_out += open;
    // The line break is written even when no element follows, so an empty object comes out as two
    // brackets on two lines.
    m_out += '\n';
    m_open.append(false);
}

void IndentedWriter::end(char close)
{
    const bool any = m_open.last();
    m_open.removeLast();
    if (any)
        m_out += '\n';
    // This level is already off m_open, so the bracket lines up with the line that opened it:
    // closing the second level leaves one level open and gives 4 spaces.
    m_out.append(4 * m_open.size(), ' ');
    m_out += close;
}

void IndentedWriter::next()
{
    if (m_open.isEmpty())
        return; // the outermost value
    // The exchange marks the level as used and tells whether it was used before: the first element
    // gets no comma, as begin() has already broken the line, and each later one first ends the
    // line before it.
    if (std::exchange(m_open.last(), true))
        m_out += ",\n";
    m_out.append(4 * m_open.size(), ' ');
}

void IndentedWriter::key(QLatin1StringView name)
{
    next();
    // The name has to be ASCII: bytes from 0x80 up would be copied as they are, and a single
    // Latin-1 byte is not valid UTF-8.
    asciiString(name.data(), name.size());
    // The value must follow directly, without element(), because next() has already written the
    // comma and the indent.
    m_out += ": ";
}

void IndentedWriter::integer(qint64 value)
{
    // The longest qint64, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    m_out.append(digits, end - digits);
}

namespace {
// `u` must lie in 0 to 15; 11 gives 'b'.
char hexDigit(unsigned u)
{
    return char(u < 10 ? '0' + u : 'a' + u - 10);
}

// One character below 0x80, escaped as a JSON string holds it.
void appendAscii(QByteArray &out, unsigned char c)
{
    if (c >= 0x20 && c != '"' && c != '\\') {
        out += char(c);
        return;
    }
    out += '\\';
    switch (c) {
    case '"': out += '"'; break;
    case '\\': out += '\\'; break;
    case '\b': out += 'b'; break;
    case '\f': out += 'f'; break;
    case '\n': out += 'n'; break;
    case '\r': out += 'r'; break;
    case '\t': out += 't'; break;
    default:
        out += "u00";
        out += hexDigit(c >> 4);
        out += hexDigit(c & 0xf);
    }
}
} // namespace

void IndentedWriter::asciiString(const char *text, qsizetype size)
{
    m_out += '"';
    // Runs that need no escape go in whole.
    qsizetype run = 0;
    // `run` marks the first byte not yet copied. For a"b the quote at 1 sends out the run "a",
    // then its escape, and moves `run` to 2; the "b" goes out after the loop.
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(text + run, i - run);
        appendAscii(m_out, c);
        run = i + 1;
    }
    m_out.append(text + run, size - run);
    m_out += '"';
}

void IndentedWriter::string(QStringView text)
{
    m_out += '"';
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p != end) {
        const char32_t u = *p++;
        if (u < 0x80) {
            appendAscii(m_out, static_cast<unsigned char>(u));
        } else if (u < 0x800) {
            // Two bytes, with the upper five bits in the first: U+00E9 becomes c3 a9.
            m_out += char(0xc0 | (u >> 6));
            m_out += char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            // Three bytes for the rest of the basic plane: U+20AC becomes e2 82 ac.
            m_out += char(0xe0 | (u >> 12));
            m_out += char(0x80 | ((u >> 6) & 0x3f));
            m_out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // Consumes the second half of the pair as well. The pair d83d de00 joins to U+1F600
            // and is written as f0 9f 98 80.
            const char32_t c = QChar::surrogateToUcs4(char16_t(u), *p++);
            m_out += char(0xf0 | (c >> 18));
            m_out += char(0x80 | ((c >> 12) & 0x3f));
            m_out += char(0x80 | ((c >> 6) & 0x3f));
            m_out += char(0x80 | (c & 0x3f));
        } else {
            // Half a pair has no UTF-8 form: the escape keeps it.
            m_out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                m_out += hexDigit((u >> shift) & 0xf);
        }
    }
    m_out += '"';
}

void IndentedWriter::value(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        m_out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        // Whole numbers are kept as integers, as the document keeps them.
        const QCborValue number = QCborValue::fromJsonValue(value);
        // 3.0 is written as 3, while 0.5 takes the shortest form that reads back the same. NaN and
        // the infinities have no JSON form and become null.
        if (number.isInteger())
            integer(number.toInteger());
        else if (qIsFinite(value.toDouble()))
            m_out += QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        else
            m_out += "null";
        break;
    }
    case QJsonValue::String:
        string(value.toString());
        break;
    case QJsonValue::Array: {
        beginArray();
        const QJsonArray array = value.toArray();
        for (const QJsonValue &v : array) {
            element();
            this->value(v);
        }
        endArray();
        break;
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // next() and string() stand in for key() here, as these keys may hold any Unicode
            // text. QJsonObject iterates in key order, which is the order the document writes.
            next();
            string(it.key());
            m_out += ": ";
            this->value(it.value());
        }
        endObject();
        break;
    }
    // Null and undefined values both end here.
    default:
        m_out += "null";
    }
}

void IndentedWriter::field(const char *field, qsizetype size)
{
    // Stops at the first NUL or at `size`, so a field filled to its last byte is read within its
    // bounds. Plain ASCII skips the conversion through the local code page.
    qsizetype n = 0;
    bool ascii = true;
    for (; n < size && field[n] != '\0'; ++n)
        ascii = ascii && static_cast<unsigned char>(field[n]) < 0x80;
    // The local code page keeps bytes below 0x80 as they are.
    if (ascii)
        asciiString(field, n);
    else
        value(fieldToJson(field, size));
}

bool IndentedWriter::drain(QIODevice &out)
{
    // The buffer is emptied even when the write fell short, so after a false the text cannot be
    // sent again. m_open is left alone, which lets the next part carry on with the right commas
    // and indents.
    const bool whole = out.write(m_out) == m_out.size();
    m_out.resize(0);
    return whole;
}

bool IndentedWriter::finish(QIODevice &out)
{
    // The indented form of a document ends with a line break after its closing bracket.
    m_out += '\n';
    return drain(out);
}

} // namespace KestrinSim::JsonStore
