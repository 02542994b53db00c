// An INI file whose group and key names match without regard to case, as the
// settings files always have: "GUI/THEME" written by hand is found as
// "GUI/theme", and a write keeps the spelling the file already has, so a file
// never ends up with two spellings of one key.  Values are read through
// QSettings in INI format and written in its form; a write changes only the
// lines of the keys written, so every other byte of the file (comments, lines
// no parser understands, values in a legacy 8-bit code page, the order)
// stays as it was.  The file is replaced atomically and is its owner's only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

class CIniFile
{
public:
    explicit CIniFile(const QString &path);
    ~CIniFile();
    CIniFile(const CIniFile &) = delete;
    CIniFile &operator=(const CIniFile &) = delete;

    QString path() const { return m_path; }

    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    int intValue(const QString &key, int defaultValue) const;
    double realValue(const QString &key, double defaultValue) const;
    bool boolValue(const QString &key, bool defaultValue) const;
    QString stringValue(const QString &key, const QString &defaultValue = {}) const;
    // The value's bytes exactly as they stand in the file (no UTF-8
    // decoding), for values that older tools wrote in the local code page.
    // Empty when the key is absent.
    QByteArray rawBytes(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Writes pending changes; also done by the destructor.  A file that
    // exists but cannot be read whole is left untouched.
    void sync();

    // The spelling a write of `key` would use.
    QString resolvedKey(const QString &key) const;

private:
    struct Change {
        QString key;                   // as resolvedKey spells it
        std::optional<QVariant> value; // none: remove
    };

    QString existingKey(const QString &key) const;
    const Change *pending(const QString &key) const;
    void queue(const QString &key, std::optional<QVariant> value);
    // The file's keys and groups by their case-folded names, made on first use.
    void index() const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    QList<Change> m_changes;
    QHash<QString, qsizetype> m_changeAt; // case-folded key -> index in m_changes
    mutable bool m_indexed = false;
    mutable QHash<QString, QString> m_keys;   // case-folded key -> the file's spelling
    mutable QHash<QString, QString> m_groups; // case-folded group -> the file's spelling
};
