/*
 * Shows a path through the launcher that tests may set or, when that slot is empty, through the
 * desktop itself. The desktop route tries the session bus first and falls back to opening the
 * containing folder. The slot is one process-wide object without a lock, so setting and showing
 * belong on the same thread.
 */
#include "filemanager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace FileManager {

namespace {

Launcher &current()
{
    static Launcher launcher;
    return launcher;
}

bool showOnBus(const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    static const QString kService = QStringLiteral("org.freedesktop.FileManager1");
    // A failed query reads as false here, so a bus error also leads to the folder fallback.
    if (!bus.interface()->isServiceRegistered(kService).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       kService, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // No answer is awaited: the file manager opens in its own time.
    return bus.send(call);
}

void desktopLauncher(const QString &path)
{
    if (showOnBus(path))
        return;
    // The folder is opened, not the file: "/rec/a.avi" opens "/rec".
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

void showFile(const QString &path)
{
    if (current())
        current()(path);
    else
        desktopLauncher(path);
}

void setLauncher(Launcher launcher)
{
    current() = std::move(launcher);
}

} // namespace FileManager
