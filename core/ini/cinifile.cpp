#include "cinifile.h"

#include "../privatefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <mutex>
#include <utility>

namespace {
// Groups created from scratch get the spelling most of the program uses, so a
// fresh file holds "[GUI]" even though the first key saved is "Gui/showtheme".
QString preferredGroupSpelling(const QString &group)
{
    if (group.compare(QLatin1String("gui"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("GUI");
    return group;
}

// QSettings keeps keys of the [General] section without a group; a key given
// without '/' is such a key.
void splitKey(const QString &key, QString &group, QString &name)
{
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        group.clear();
        name = key;
    } else {
        group = key.left(slash);
        name = key.mid(slash + 1);
    }
}

// Every parse and every rewrite of a settings file in this process takes
// this lock.  QSettings keeps one parse of each file for the whole process,
// stamped with the file's size and time and taken again by the next reader
// while these match.  A parse on one thread that runs while another thread
// creates the file finds no file, reads nothing, and then stamps that empty
// parse with the size and time of the file just written: every later reader
// would take the empty parse as the file's contents until the file changes
// again.  Two rewrites at once would also lose the keys of the first.
std::mutex &fileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<QSettings> parse(const QString &path)
{
    const std::lock_guard lock(fileMutex());
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
} // namespace

CIniFile::CIniFile(const QString &path)
    : m_path(path), m_settings(parse(path))
{
}

CIniFile::~CIniFile()
{
    sync();
}

const CIniFile::Change *CIniFile::pending(const QString &key) const
{
    const auto it = m_changeAt.constFind(key.toCaseFolded());
    return it == m_changeAt.cend() ? nullptr : &m_changes.at(*it);
}

void CIniFile::queue(const QString &key, std::optional<QVariant> value)
{
    const QString folded = key.toCaseFolded();
    const auto it = m_changeAt.constFind(folded);
    if (it != m_changeAt.cend()) {
        m_changes[*it].value = std::move(value);
        return;
    }
    m_changeAt.insert(folded, m_changes.size());
    m_changes.append(Change{key, std::move(value)});
}

void CIniFile::index() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    m_keys.clear();
    m_groups.clear();
    // The first spelling in QSettings' order wins, for keys and for groups.
    const QStringList keys = m_settings->allKeys();
    for (const QString &k : keys) {
        const QString foldedKey = k.toCaseFolded();
        if (!m_keys.contains(foldedKey))
            m_keys.insert(foldedKey, k);
        QString g, n;
        splitKey(k, g, n);
        if (!g.isEmpty()) {
            const QString folded = g.toCaseFolded();
            if (!m_groups.contains(folded))
                m_groups.insert(folded, g);
        }
    }
}

QString CIniFile::existingKey(const QString &key) const
{
    if (const Change *c = pending(key))
        return c->value ? c->key : QString();
    if (m_settings->contains(key))
        return key;
    index();
    return m_keys.value(key.toCaseFolded());
}

QString CIniFile::resolvedKey(const QString &key) const
{
    const QString existing = existingKey(key);
    if (!existing.isEmpty())
        return existing;
    QString group, name;
    splitKey(key, group, name);
    if (group.isEmpty())
        return key;
    // Reuse the spelling of a group that is already there.
    index();
    const auto it = m_groups.constFind(group.toCaseFolded());
    if (it != m_groups.cend())
        return *it + QLatin1Char('/') + name;
    return preferredGroupSpelling(group) + QLatin1Char('/') + name;
}

bool CIniFile::contains(const QString &key) const
{
    return !existingKey(key).isEmpty();
}

QVariant CIniFile::value(const QString &key, const QVariant &defaultValue) const
{
    const QString k = existingKey(key);
    if (k.isEmpty())
        return defaultValue;
    if (const Change *c = pending(k))
        return *c->value;
    return m_settings->value(k, defaultValue);
}

int CIniFile::intValue(const QString &key, int defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    // A text that is not an integer reads as 0, as the settings have always done.
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

double CIniFile::realValue(const QString &key, double defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

bool CIniFile::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    return v.toBool();
}

QString CIniFile::stringValue(const QString &key, const QString &defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    // A value with a comma comes back as a list; join it as it was written.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

QByteArray CIniFile::rawBytes(const QString &key) const
{
    QString group, name;
    splitKey(key, group, name);
    if (group.isEmpty())
        group = QStringLiteral("General");
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray current;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        if (QString::fromLatin1(current).compare(group, Qt::CaseInsensitive) != 0)
            continue;
        if (QString::fromLatin1(line.left(eq).trimmed()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

void CIniFile::setValue(const QString &key, const QVariant &value)
{
    queue(resolvedKey(key), value);
}

void CIniFile::remove(const QString &key)
{
    const QString k = existingKey(key);
    if (!k.isEmpty())
        queue(k, std::nullopt);
}

namespace {

// One key line of an INI text (with the lines a trailing backslash joins to
// it), or a section header.
struct IniLine {
    qsizetype begin = 0; // offset of the first byte
    qsizetype end = 0;   // offset after the line ending of the last line
    QByteArray section;  // for headers: the name; for keys: their section
    QByteArray key;      // empty for headers
    bool header = false;
};

// Whether a line goes on on the next one: it ends in a backslash that is not
// itself escaped (QSettings reads two backslashes as one, not as a joint).
bool continues(const QByteArray &text, qsizetype begin, qsizetype end)
{
    if (end > begin && text.at(end - 1) == '\n')
        --end;
    if (end > begin && text.at(end - 1) == '\r')
        --end;
    qsizetype backslashes = 0;
    while (end - backslashes > begin && text.at(end - backslashes - 1) == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// Reads the structure of an INI text the way QSettings does: "[name]"
// headers, "key=value" lines, ';' and '#' comments; anything else is kept as
// it is and never touched.
QList<IniLine> scanIni(const QByteArray &text)
{
    QList<IniLine> out;
    QByteArray section = "General";
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype begin = pos;
        qsizetype nl = text.indexOf('\n', pos);
        qsizetype end = nl < 0 ? text.size() : nl + 1;
        const QByteArray line = text.mid(begin, end - begin).trimmed();
        pos = end;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close > 0) {
                section = line.mid(1, close - 1).trimmed();
                out.append(IniLine{begin, end, section, {}, true});
            }
            continue;
        }
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // A value ending in a backslash goes on on the next line.
        while (continues(text, begin, end) && pos < text.size()) {
            nl = text.indexOf('\n', pos);
            end = nl < 0 ? text.size() : nl + 1;
            pos = end;
        }
        out.append(IniLine{begin, end, section, line.left(eq).trimmed(), false});
    }
    return out;
}

bool isAscii(const QByteArray &s)
{
    for (const char c : s)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Names of sections and keys match without regard to case.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    if (isAscii(a) && isAscii(b))
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// The key as it stands in the file: its section and the rest of its path,
// in QSettings' spelling ("a/b/c" is key "b\\c" of section "a").
void fileKey(const QString &key, QByteArray &section, QByteArray &name)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    section = slash < 0 ? QByteArray("General") : key.left(slash).toUtf8();
    name = (slash < 0 ? key : key.mid(slash + 1)).toUtf8().replace('/', '\\');
}

} // namespace

void CIniFile::sync()
{
    if (m_changes.isEmpty())
        return;
    const QList<Change> changes = std::exchange(m_changes, {});
    m_changeAt.clear();

    // From reading the file to reading back what was written.
    const std::lock_guard lock(fileMutex());
    QByteArray text;
    QFile file(m_path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Settings file %s cannot be read (%s); it is left as it is", qPrintable(m_path),
                     qPrintable(file.errorString()));
            return;
        }
        text = file.readAll();
        if (file.error() != QFileDevice::NoError || text.size() != file.size()) {
            qWarning("Settings file %s cannot be read whole; it is left as it is", qPrintable(m_path));
            return;
        }
        file.close();
    }

    // The new lines in QSettings' own form: it writes them into a scratch
    // file, from which they are taken as they are.
    QList<IniLine> fresh;
    QByteArray freshText;
    {
        QTemporaryDir scratchDir;
        if (!scratchDir.isValid())
            return;
        const QString scratchPath = scratchDir.filePath(QStringLiteral("scratch.ini"));
        {
            QSettings scratch(scratchPath, QSettings::IniFormat);
            for (const Change &c : changes)
                if (c.value)
                    scratch.setValue(c.key, *c.value);
        }
        QFile scratchFile(scratchPath);
        if (scratchFile.open(QIODevice::ReadOnly))
            freshText = scratchFile.readAll();
        fresh = scanIni(freshText);
    }

    const QByteArray eol = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    // The file is read once; each edit moves the lines after it, so the
    // structure stays as a new reading would find it.
    QList<IniLine> lines = scanIni(text);
    const auto lastKey = [&lines](const QByteArray &section, const QByteArray &key) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (!lines.at(i).header && sameName(lines.at(i).key, key) && sameName(lines.at(i).section, section))
                return i;
        return qsizetype(-1);
    };
    const auto shiftFrom = [&lines](qsizetype first, qsizetype delta) {
        for (qsizetype i = first; i < lines.size(); ++i) {
            lines[i].begin += delta;
            lines[i].end += delta;
        }
    };

    // Removals first, then each written key: replaced where it stands, else
    // added at the end of its section, else in a new section at the end.
    for (const Change &c : changes) {
        if (c.value)
            continue;
        QByteArray section, name;
        fileKey(c.key, section, name);
        const qsizetype at = lastKey(section, name);
        if (at < 0)
            continue;
        const qsizetype length = lines.at(at).end - lines.at(at).begin;
        text.remove(lines.at(at).begin, length);
        lines.removeAt(at);
        shiftFrom(at, -length);
    }
    for (const IniLine &entry : std::as_const(fresh)) {
        if (entry.header)
            continue;
        QByteArray line = freshText.mid(entry.begin, entry.end - entry.begin).trimmed();
        const QByteArray value = line.mid(line.indexOf('=') + 1);
        const qsizetype at = lastKey(entry.section, entry.key);
        if (at >= 0) {
            IniLine &old = lines[at];
            // The key keeps its spelling and its line ending.
            const QByteArray oldText = text.mid(old.begin, old.end - old.begin);
            const QByteArray ending = oldText.endsWith("\r\n") ? QByteArray("\r\n")
                                      : oldText.endsWith('\n') ? QByteArray("\n")
                                                               : QByteArray();
            const QByteArray keyText = oldText.left(oldText.indexOf('='));
            const QByteArray newText = keyText + '=' + value + ending;
            text.replace(old.begin, old.end - old.begin, newText);
            const qsizetype delta = newText.size() - oldText.size();
            old.end += delta;
            shiftFrom(at + 1, delta);
            continue;
        }
        if (!text.isEmpty() && !text.endsWith('\n')) {
            // The last line gets its ending.
            for (IniLine &l : lines)
                if (l.end == text.size())
                    l.end += eol.size();
            text += eol;
        }
        qsizetype after = -1;
        for (qsizetype i = lines.size() - 1; i >= 0 && after < 0; --i)
            if (sameName(lines.at(i).section, entry.section))
                after = i;
        if (after >= 0) {
            qsizetype insertAt = lines.at(after).end;
            if (insertAt > 0 && text.at(insertAt - 1) != '\n') {
                text.insert(insertAt, eol);
                lines[after].end += eol.size();
                shiftFrom(after + 1, eol.size());
                insertAt += eol.size();
            }
            const QByteArray added = line + eol;
            text.insert(insertAt, added);
            lines.insert(after + 1, IniLine{insertAt, insertAt + added.size(), lines.at(after).section, entry.key, false});
            shiftFrom(after + 2, added.size());
        } else {
            if (!text.isEmpty())
                text += eol;
            const QByteArray header = '[' + entry.section + ']' + eol;
            lines.append(IniLine{text.size(), text.size() + header.size(), entry.section, {}, true});
            text += header;
            lines.append(IniLine{text.size(), text.size() + line.size() + eol.size(), entry.section, entry.key, false});
            text += line + eol;
        }
    }

    const QDateTime before = QFileInfo(m_path).lastModified();
    if (!PrivateFile::write(m_path, text)) {
        qWarning("Settings file %s cannot be written", qPrintable(m_path));
        return;
    }
    // Parsed settings files are cached by their time and size: a rewrite
    // within the same millisecond must still look changed.
    if (before.isValid() && QFileInfo(m_path).lastModified() <= before) {
        QFile written(m_path);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
    }
    // Later reads through this object see the file as written.
    m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    m_indexed = false;
}
