// An INI file whose group and key names match without regard to case, as the
// settings files always have: "GUI/THEME" written by hand is found as
// "GUI/theme", and a write keeps the spelling the file already has, so a file
// never ends up with two spellings of one key.  Values are read and written
// through QSettings in INI format.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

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
    // Writes pending changes; also done by the destructor.
    void sync();

    // The spelling a write of `key` would use.
    QString resolvedKey(const QString &key) const;

private:
    QString existingKey(const QString &key) const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};
