// The black and white plate lists a plate recognition camera keeps per
// channel, and what function 7 does with them: a seek fills the caller's
// list record with the matching entries (an empty plate ends them), an
// import replaces a list by the rows of a CSV file on this computer, an
// export writes a list into one.
//
// List files: the header "Plate,Begin Time,End Time", then one row per entry
// ("粤B12345,2024-01-01,2024-12-31"), with CRLF line ends.  A plate a
// spreadsheet would run as a formula is written as a text cell (CsvCell: a
// leading apostrophe) and read back without it.  The camera
// writes GB18030 text and reads it; a file that starts with a byte-order
// mark is read as UTF-8 or UTF-16 (either byte order) and its plates are
// kept as GB18030.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <tuple>

namespace KestrinSim {

class PlateLists
{
public:
    struct Entry {
        QByteArray plate; // local 8-bit, at most 19 bytes
        QByteArray begin; // "yyyy-MM-dd"
        QByteArray end;
    };

    // A function-7 request of `subType` (list x 6 + operation) on a device
    // channel: `condition` is the first list entry the request carried (68
    // bytes, or empty), `answer` the caller's 34,820-byte record (or null),
    // `path` the file named in pParam1.  Returns the answer's result.
    int run(int device, int channel, int subType, const QByteArray &condition, char *answer, const QString &path);

    QList<Entry> list(int device, int channel, int list) const { return m_lists.value({device, channel, list}); }
    void setList(int device, int channel, int list, const QList<Entry> &entries)
    {
        m_lists.insert({device, channel, list}, entries);
    }
    void clear() { m_lists.clear(); }

    // Reads a list file; false (and nothing in `entries`) when it is missing,
    // too large, or holds a row that is not a plate and two dates; then
    // `why` names the first refused row (counted from 1, the header too) and
    // what is wrong with it.
    static bool readFile(const QString &path, QList<Entry> *entries, QString *why = nullptr);
    static bool writeFile(const QString &path, const QList<Entry> &entries);

private:
    using Key = std::tuple<int, int, int>; // device, channel, list
    QMap<Key, QList<Entry>> m_lists;
};

} // namespace KestrinSim
