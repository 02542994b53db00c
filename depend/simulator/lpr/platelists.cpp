#include "simulator/lpr/platelists.h"

#include "simulator/results.h"
#include "localtext.h"
#include "records/lprlists.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace KestrinSim {
namespace {

constexpr qint64 kMaxListFileBytes = 1024 * 1024;
const QByteArray kHeader = QByteArrayLiteral("Plate,Begin Time,End Time");
const char *const kDateFormat = "yyyy-MM-dd";

bool isDate(const QByteArray &text)
{
    return QDate::fromString(QString::fromLatin1(text), QLatin1String(kDateFormat)).isValid();
}

template <std::size_t N>
QByteArray fieldBytes(const char (&field)[N])
{
    return QByteArray(field, qsizetype(::strnlen(field, N)));
}

template <std::size_t N>
void putField(char (&field)[N], const QByteArray &bytes)
{
    LocalText::writeField(field, qsizetype(N), bytes);
}

} // namespace

bool PlateLists::readFile(const QString &path, QList<Entry> *entries)
{
    entries->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxListFileBytes)
        return false;
    const QByteArray all = file.read(kMaxListFileBytes + 1);
    if (all.size() > kMaxListFileBytes)
        return false;
    QList<Entry> read;
    const QList<QByteArray> lines = all.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || (i == 0 && line == kHeader))
            continue;
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() != 3)
            return false;
        Entry e{cells[0].trimmed(), cells[1].trimmed(), cells[2].trimmed()};
        // The plate field keeps room for its terminator.
        if (e.plate.isEmpty() || e.plate.size() > 19 || !isDate(e.begin) || !isDate(e.end))
            return false;
        if (read.size() == kKestrinLprListEntries - 1) // one entry stays empty to end a seek
            return false;
        read.append(e);
    }
    *entries = read;
    return true;
}

bool PlateLists::writeFile(const QString &path, const QList<Entry> &entries)
{
    if (path.isEmpty())
        return false;
    QByteArray out = kHeader + "\r\n";
    for (const Entry &e : entries)
        out += e.plate + ',' + e.begin + ',' + e.end + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(out) == out.size() && file.commit();
}

int PlateLists::run(int device, int channel, int subType, const QByteArray &condition, char *answer,
                    const QString &path)
{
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
        std::memcpy(&asked, condition.constData(), size_t(qMin<qsizetype>(condition.size(), sizeof asked)));
        const QByteArray plate = fieldBytes(asked.pPlateCode);
        const QByteArray from = fieldBytes(asked.pStartTime);
        const QByteArray to = fieldBytes(asked.pEndTime);
        auto *all = reinterpret_cast<tagKestrin_LprBlackWhiteListAll *>(answer);
        std::memset(all, 0, sizeof *all);
        int n = 0;
        for (const Entry &e : m_lists.value(key)) {
            // By plate: the plates that contain the text; by dates: the
            // entries valid on some day of the range.
            const bool match = !plate.isEmpty() ? e.plate.contains(plate)
                                                : (to.isEmpty() || e.begin <= to) && (from.isEmpty() || e.end >= from);
            if (!match)
                continue;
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
        if (!readFile(path, &entries))
            return QFile::exists(path) ? Result::InvalidParam : Result::NoFile;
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
