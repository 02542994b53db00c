/*
 * Serves list requests from memory: run splits the request number into a list and an operation and
 * finds the list by device, channel and list number. An import goes through readFile, which checks
 * the whole file before it hands over an entry, and then replaces the stored list; an export
 * passes the stored list to writeFile. A seek compares the stored entries with the request and
 * copies the hits into the caller's record. Plates stay in the camera's encoding throughout, so
 * the length limit and the seek count and compare bytes, and dates stay text.
 */
#include "simulator/lpr/platelists.h"

#include "simulator/results.h"
#include "csvcell.h"
#include "localtext.h"
#include "records/lprlists.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <cstring>

namespace KestrinSim {
namespace {

constexpr qint64 kMaxListFileBytes = 1024 * 1024;
const QByteArray kHeader = QByteArrayLiteral("Plate,Begin Time,End Time");
// Year first, then month and day: dates in this form sort as plain text, which the seek relies on
// when it compares them without parsing.
const char *const kDateFormat = "yyyy-MM-dd";

bool isDate(const QByteArray &text)
{
    return QDate::fromString(QString::fromLatin1(text), QLatin1String(kDateFormat)).isValid();
}

template <std::size_t N>
QByteArray fieldBytes(const char (&field)[N])
{
    // strnlen stops at the end of the array, so a field filled to its last byte without a
    // terminator is still read within bounds.
    return QByteArray(field, qsizetype(::strnlen(field, N)));
}

template <std::size_t N>
void putField(char (&field)[N], const QByteArray &bytes)
{
    LocalText::writeField(field, qsizetype(N), bytes);
}

} // namespace

bool PlateLists::readFile(const QString &path, QList<Entry> *entries, QString *why)
{
    entries->clear();
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("the file cannot be read"));
    // One byte more than the limit is asked for, so a file that grows after its size was taken
    // still shows up as too large in the check below.
    const QByteArray all = file.size() > kMaxListFileBytes ? QByteArray() : file.read(kMaxListFileBytes + 1);
    if (file.size() > kMaxListFileBytes || all.size() > kMaxListFileBytes)
        return refuse(QStringLiteral("the file is larger than %1 bytes").arg(kMaxListFileBytes));

    // The encoding: a byte-order mark names it, else the camera's own.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype bom = 0;
    QString encodingName = QStringLiteral("UTF-8");
    if (all.startsWith("\xEF\xBB\xBF")) {
        bom = 3;
    } else if (all.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        bom = 2;
        encodingName = QStringLiteral("UTF-16");
    } else if (all.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        bom = 2;
        encodingName = QStringLiteral("UTF-16");
    }
    QString text;
    if (bom > 0) {
        QStringDecoder decode(encoding);
        text = decode(all.mid(bom));
    } else {
        // Without a mark the text is taken as the camera's own, so the UTF-8 set above counts only
        // for a file that carries the UTF-8 mark.
        text = LocalText::decode(all, "GB18030");
        encodingName = QStringLiteral("GB18030");
    }

    QList<Entry> read;
    // Splitting at the line feed leaves the carriage return of a CRLF on the row, where trimmed()
    // takes it off; the empty piece after the last line end is skipped as a blank row.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString row = QStringLiteral("row %1: ").arg(i + 1);
        const QString line = lines[i].trimmed();
        // Bytes the encoding has no character for come out as replacements;
        // a zero is no text either.
        if (line.contains(QChar::ReplacementCharacter) || line.contains(QChar(0)))
            return refuse(row + QStringLiteral("not %1 text").arg(encodingName));
        // The header is optional and known only in the first row. Further down it is refused, as
        // "Begin Time" is not a date.
        if (line.isEmpty() || (i == 0 && line == QLatin1String(kHeader)))
            continue;
        const QStringList cells = line.split(QLatin1Char(','));
        if (cells.size() != 3)
            return refuse(row + QStringLiteral("%1 cells where a plate, a begin and an end time belong").arg(cells.size()));
        // The plate is converted before its length is checked, since the limit is in bytes and not
        // characters: "粤B12345" has 7 characters but takes 8 bytes in GB18030.
        Entry e{LocalText::toLocal8(CsvCell::unescape(cells[0].trimmed())), cells[1].trimmed().toLatin1(), cells[2].trimmed().toLatin1()};
        if (e.plate.isEmpty())
            return refuse(row + QStringLiteral("no plate"));
        // The plate field keeps room for its terminator.
        if (e.plate.size() > 19)
            return refuse(row + QStringLiteral("the plate takes %1 bytes, more than 19").arg(e.plate.size()));
        if (!isDate(e.begin))
            return refuse(row + QStringLiteral("the begin time is not a date (yyyy-MM-dd)"));
        if (!isDate(e.end))
            return refuse(row + QStringLiteral("the end time is not a date (yyyy-MM-dd)"));
        if (read.size() == kKestrinLprListEntries - 1) // one entry stays empty to end a seek
            return refuse(row + QStringLiteral("more than %1 entries").arg(kKestrinLprListEntries - 1));
        read.append(e);
    }
    *entries = read;
    return true;
}

bool PlateLists::writeFile(const QString &path, const QList<Entry> &entries)
{
    if (path.isEmpty())
        return false;
    // An empty list gives a file with just the header, which reads back as an empty list.
    QByteArray out = kHeader + "\r\n";
    for (const Entry &e : entries)
        out += CsvCell::escape(e.plate) + ',' + e.begin + ',' + e.end + "\r\n";
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed export
    // leaves an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(out) == out.size() && file.commit();
}

int PlateLists::run(int device, int channel, int subType, const QByteArray &condition, char *answer,
                    const QString &path)
{
    // Negative numbers must go before the split below, as division and remainder would yield a
    // negative list and operation. With six operations to a list, request 9 is list 1, operation
    // 3.
    if (subType < 0 || subType >= kestrinLprListSubType(KESTRIN_LPR_LIST_TYPE_ALL, 0))
        return Result::InvalidParam;
    const int listType = subType / KESTRIN_LPR_LIST_OPT_TYPE_ALL;
    const int operation = subType % KESTRIN_LPR_LIST_OPT_TYPE_ALL;
    const Key key{device, channel, listType};
    switch (operation) {
    case KESTRIN_LPR_LIST_OPT_SEEK: {
        if (!answer)
            return Result::InvalidParam;
        tagKestrin_LprBlackWhiteList asked{};
        // A short or empty condition leaves the rest of the zeroed record empty, and a request
        // with no plate and no dates matches the whole list.
        std::memcpy(&asked, condition.constData(), size_t(qMin<qsizetype>(condition.size(), sizeof asked)));
        const QByteArray plate = fieldBytes(asked.pPlateCode);
        const QByteArray from = fieldBytes(asked.pStartTime);
        const QByteArray to = fieldBytes(asked.pEndTime);
        auto *all = reinterpret_cast<tagKestrin_LprBlackWhiteListAll *>(answer);
        std::memset(all, 0, sizeof *all);
        int n = 0;
        // A given plate decides alone and the dates are then ignored. Otherwise the two periods
        // must overlap, both ends included: an entry from 2024-01-01 to 2024-12-31 matches a range
        // starting on 2024-12-31. An empty bound leaves that side open.
        for (const Entry &e : m_lists.value(key)) {
            // By plate: the plates that contain the text; by dates: the
            // entries valid on some day of the range.
            const bool match = !plate.isEmpty() ? e.plate.contains(plate)
                                                : (to.isEmpty() || e.begin <= to) && (from.isEmpty() || e.end >= from);
            if (!match)
                continue;
            // setList takes lists of any length, so the limit that readFile keeps is applied here
            // again.
            if (n == kKestrinLprListEntries - 1)
                break; // the last entry stays empty: it ends the list
            putField(all->stblackWhiteList[n].pPlateCode, e.plate);
            putField(all->stblackWhiteList[n].pStartTime, e.begin);
            putField(all->stblackWhiteList[n].pEndTime, e.end);
            ++n;
        }
        return Result::Success;
    }
    case KESTRIN_LPR_LIST_OPT_IMPORT: {
        QList<Entry> entries;
        QString why;
        // The rows are read into a local list, so a refused file leaves the camera's current list
        // untouched.
        if (!readFile(path, &entries, &why)) {
            qWarning("plate list import of %s refused: %s", qUtf8Printable(path), qUtf8Printable(why));
            return QFile::exists(path) ? Result::InvalidParam : Result::NoFile;
        }
        m_lists.insert(key, entries);
        return Result::Success;
    }
    case KESTRIN_LPR_LIST_OPT_EXPORT:
        return writeFile(path, m_lists.value(key)) ? Result::Success : Result::ServerError;
    default:
        // Entries are added, deleted and updated through the camera's own
        // pages; the client sends none of these.
        return Result::NotSupported;
    }
}

} // namespace KestrinSim
