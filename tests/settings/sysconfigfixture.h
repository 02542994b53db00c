// The system settings pages on the simulated library: the user fixture plus a
// private autostart folder, silent sounds and helpers to write and read the
// program and per-user settings files.
#pragma once

#include "userfixture.h"

#include "core/alarmsound.h"
#include "core/autocapture.h"
#include "core/ini/cmainini.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace SysConfigTest {

class SilentSound : public CAlarmSound
{
public:
    explicit SilentSound(const QString &path, QStringList *played) : m_path(path), m_played(played) {}
    void play() override { m_played->append(m_path); }
    void stop() override {}
    bool isFinished() const override { return true; }
    QString fileName() const override { return m_path; }

private:
    QString m_path;
    QStringList *m_played;
};

class Fixture
{
public:
    bool setUp()
    {
        m_config = std::make_unique<QTemporaryDir>();
        if (!m_config->isValid())
            return false;
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        played.clear();
        CAlarmSound::setFactory(
            [this](const QString &path) { return std::make_unique<SilentSound>(path, &played); });
        if (!m_users.setUp())
            return false;
        CMainIni::resetForTest();
        return true;
    }
    void tearDown()
    {
        CAutoCapture::UnInstance();
        CAlarmSound::setFactory({});
        m_users.tearDown();
        CMainIni::resetForTest();
        if (m_savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
        m_config.reset();
    }

    static QString programDir() { return CMainIni::programDir(); }
    static QString userIni(const QString &user = QStringLiteral("admin"))
    {
        return CMainIni::userDir(user) + QStringLiteral("/config.ini");
    }
    QString configHome() const { return m_config->path(); }

    // Writes a settings file whole and makes the cached settings load again.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        f.close();
        CMainIni::resetForTest();
        return ok;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every key of an INI file with its value as text.
    static QMap<QString, QString> keys(const QString &path)
    {
        QSettings s(path, QSettings::IniFormat);
        QMap<QString, QString> all;
        for (const QString &k : s.allKeys())
            all.insert(k, s.value(k).toString());
        return all;
    }

    QStringList played;

private:
    UserTest::Fixture m_users;
    std::unique_ptr<QTemporaryDir> m_config;
    QByteArray m_savedConfigHome;
};

} // namespace SysConfigTest
