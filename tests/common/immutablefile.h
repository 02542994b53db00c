// A file that can be neither moved nor written, for tests of damaged data
// that cannot be kept aside: the immutable attribute, set while the guard
// lives.  The attribute is set through the file's flags in this process (no
// helper program is started: a fork of a process with threads running is
// unsafe, and the thread sanitizer ends the test for it).
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ZorvikTest {

// False where the file system has no such flag or the user may not change it.
inline bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0; // the kernel reads and writes an int, whatever the request's type says
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes `path` immutable until it goes; isSet() is false where the file
// system or the user cannot (the test then skips).
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path) : m_path(path), m_set(setImmutable(path, true)) {}
    ~ImmutableFile()
    {
        if (m_set)
            setImmutable(m_path, false);
    }
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;
    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set;
};

} // namespace ZorvikTest
