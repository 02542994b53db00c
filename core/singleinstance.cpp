#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString CSingleInstanceGuard::segmentKey(const QString &applicationName)
{
    return QStringLiteral("SystemObject_") + applicationName;
}

QString CSingleInstanceGuard::userRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/zorvik-runtime-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return own;
}

CSingleInstanceGuard::CSingleInstanceGuard(const QString &applicationName, const QString &runtimeFolder)
    : m_path((runtimeFolder.isEmpty() ? userRuntimeFolder() : runtimeFolder) + QLatin1Char('/')
             + segmentKey(applicationName))
{
}

CSingleInstanceGuard::~CSingleInstanceGuard()
{
    release();
}

bool CSingleInstanceGuard::acquire()
{
    if (m_fd >= 0)
        return true;
    // Close-on-exec: a program started from here (the restart, the crash
    // reporter) must not inherit the lock.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CSingleInstanceGuard::release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it could let a third process lock a new file
    // while a second still waits on the old one.
    ::close(m_fd);
    m_fd = -1;
}
