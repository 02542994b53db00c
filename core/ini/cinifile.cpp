#include "cinifile.h"

#include <QFile>
#include <QSettings>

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
} // namespace

CIniFile::CIniFile(const QString &path)
    : m_path(path), m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

CIniFile::~CIniFile() = default;

QString CIniFile::existingKey(const QString &key) const
{
    if (m_settings->contains(key))
        return key;
    const QStringList keys = m_settings->allKeys();
    for (const QString &k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    return {};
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
    const QStringList keys = m_settings->allKeys();
    for (const QString &k : keys) {
        QString g, n;
        splitKey(k, g, n);
        if (g.compare(group, Qt::CaseInsensitive) == 0)
            return g + QLatin1Char('/') + name;
    }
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
    m_settings->setValue(resolvedKey(key), value);
}

void CIniFile::remove(const QString &key)
{
    const QString k = existingKey(key);
    if (!k.isEmpty())
        m_settings->remove(k);
}

void CIniFile::sync()
{
    m_settings->sync();
}
