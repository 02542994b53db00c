/*
 * Checks that the autostart entry of a desktop session is written, read, changed and removed as a
 * plain .desktop file. Every test points XDG_CONFIG_HOME at its own temporary folder, so the
 * user's real entries are not touched. The variable belongs to the whole process, so init saves it
 * and cleanup puts it back for the tests that follow.
 */
#include "testregistry.h"

#include "core/platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tst_autostart_cpp {

// The desktop-session autostart entry, in a private XDG_CONFIG_HOME.
class tst_AutoStart : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Null means the variable was not set at all, and cleanup then unsets it rather than setting
    // it to an empty value.
    QByteArray m_savedConfigHome;

    // Spelled out here rather than taken from AutoStart, so that a wrong entryPath can't confirm
    // itself.
    QString entry() const { return m_dir->path() + "/autostart/zorvik-test.desktop"; }
    // A missing file and an empty one both give an empty result.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool write(const QString &path, const QByteArray &bytes)
    {
        // A fresh config folder has no autostart folder yet, and QFile would not create it.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void init()
    {
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    }
    void cleanup()
    {
        if (m_savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
        m_dir.reset();
    }

    void entryLivesInTheConfigHome()
    {
        QCOMPARE(AutoStart::entryPath("zorvik-test"), entry());
        // A relative value is not used, and the path falls back to .config in the home folder.
        // Only the path is computed, so nothing is written there.
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(AutoStart::entryPath("zorvik-test"), QDir::homePath() + "/.config/autostart/zorvik-test.desktop");
    }

    void setWritesTheCommandExactly()
    {
        QVERIFY(AutoStart::command("zorvik-test").isEmpty());
        const QString command = "\"/opt/zor vik/bin/Zorvik\"";
        QVERIFY(AutoStart::set("zorvik-test", command));
        QCOMPARE(AutoStart::command("zorvik-test"), command);
        const QByteArray bytes = read(entry());
        QVERIFY(bytes.startsWith("[Desktop Entry]\n"));
        QVERIFY(bytes.contains("\nType=Application\n"));
        QVERIFY(bytes.contains("\nExec=\"/opt/zor vik/bin/Zorvik\"\n"));
        // The mask leaves just the read bits of group and others, and neither may be set.
        QCOMPARE(QFile(entry()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    void setKeepsTheOtherLinesOfAnEntry()
    {
        // Exec stands in two groups. Only the one under [Desktop Entry] is replaced, at its old
        // place, while the comment line and the other keys stay.
        QVERIFY(write(entry(), "# mine\n[Desktop Entry]\nName=Mine\nExec=old\nHidden=false\n[Extra]\nExec=other\n"));
        QVERIFY(AutoStart::set("zorvik-test", "\"/new\""));
        QCOMPARE(read(entry()), QByteArray("# mine\n[Desktop Entry]\nName=Mine\nExec=\"/new\"\nHidden=false\n"
                                           "[Extra]\nExec=other\n"));
    }

    void commandReadsOnlyTheEntryGroup()
    {
        QVERIFY(write(entry(), "[Other]\nExec=\"/x\"\n[Desktop Entry]\nName=y\n"));
        QVERIFY(AutoStart::command("zorvik-test").isEmpty());
    }

    void removeTakesTheEntryAway()
    {
        // Removing an entry that doesn't exist counts as success.
        QVERIFY(AutoStart::remove("zorvik-test")); // nothing there
        QVERIFY(AutoStart::set("zorvik-test", "\"/x\""));
        QVERIFY(AutoStart::remove("zorvik-test"));
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(AutoStart::command("zorvik-test").isEmpty());
    }

    void unwritableEntryReportsFailure()
    {
        // A file where the autostart folder should be: nothing can go there.
        QVERIFY(write(m_dir->path() + "/autostart", "not a folder"));
        // A plain file in the way stops the write even for a user whom file permissions would not
        // stop.
        QVERIFY(!AutoStart::set("zorvik-test", "\"/x\""));
        QVERIFY(AutoStart::command("zorvik-test").isEmpty());
    }

    void programCommandQuotesTheProgramPath()
    {
        // The quotes keep a path with spaces together as one word, and no arguments are added.
        QCOMPARE(AutoStart::programCommand(), '"' + QCoreApplication::applicationFilePath() + '"');
    }
};

ZORVIK_TEST(tst_AutoStart)

} // namespace tst_autostart_cpp
#include "tst_autostart.moc"
