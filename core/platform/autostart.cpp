/*
 * Reads, writes and deletes a desktop entry file that starts a program at login. Each operation
 * finds the file through entryPath(). command() and set() split it into lines and use execLine()
 * to find the one that matters, so set() can replace that line and write the others back.
 */
#include "core/platform/autostart.h"

#include "core/privatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace AutoStart {

namespace {

constexpr char kEntryGroup[] = "[Desktop Entry]";
constexpr char kExecKey[] = "Exec=";

QString configHome()
{
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return fromEnv;
    return QDir::homePath() + QLatin1String("/.config");
}

// The line index of Exec= inside the entry group, or -1.
qsizetype execLine(const QStringList &lines)
{
    // Other groups, such as desktop actions, can have their own Exec= lines; only one below the
    // main header counts.
    bool inGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line.trimmed() == QLatin1String(kEntryGroup);
            continue;
        }
        if (inGroup && line.startsWith(QLatin1String(kExecKey)))
            return i;
    }
    return -1;
}

std::optional<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Text ending in a newline splits into an extra empty last item: "a\nb\n" gives "a", "b" and
    // "". Dropping it keeps set(), which adds a final newline, from growing the file on each call.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString entryPath(const QString &app)
{
    return configHome() + QLatin1String("/autostart/") + app + QLatin1String(".desktop");
}

QString command(const QString &app)
{
    const std::optional<QStringList> lines = readLines(entryPath(app));
    if (!lines)
        return {};
    const qsizetype at = execLine(*lines);
    if (at < 0)
        return {};
    // sizeof counts the terminating zero, so 6 - 1 = 5 characters are skipped: "Exec=/bin/x" gives
    // "/bin/x".
    return lines->at(at).mid(qsizetype(sizeof kExecKey) - 1);
}

bool set(const QString &app, const QString &command)
{
    const QString path = entryPath(app);
    const QString exec = QLatin1String(kExecKey) + command;
    QStringList lines;
    if (QFileInfo::exists(path)) {
        std::optional<QStringList> existing = readLines(path);
        if (!existing)
            return false;
        lines = *existing;
        const qsizetype at = execLine(lines);
        if (at >= 0) {
            lines[at] = exec;
        } else {
            qsizetype group = lines.indexOf(QLatin1String(kEntryGroup));
            if (group < 0) {
                lines.prepend(QLatin1String(kEntryGroup));
                group = 0;
            }
            // Directly below the header the key is sure to belong to this group; at the end of the
            // file it could land in a later one.
            lines.insert(group + 1, exec);
        }
    } else {
        lines = {QLatin1String(kEntryGroup), QStringLiteral("Type=Application"), QStringLiteral("Name=") + app, exec,
                 QStringLiteral("X-GNOME-Autostart-enabled=true")};
    }
    return PrivateFile::write(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool remove(const QString &app)
{
    const QString path = entryPath(app);
    // exists() follows links and is false for a dangling one, so isSymLink() makes sure such a
    // link is still removed.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    return QFile::remove(path);
}

QString programCommand()
{
    // The quotes keep a path with spaces together as one argument.
    return QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"');
}

} // namespace AutoStart
