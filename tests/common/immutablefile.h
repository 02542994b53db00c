// A file that can be neither moved nor written, for tests of damaged data
// that cannot be kept aside: the immutable attribute, set while the guard
// lives.
#pragma once

#include <QProcess>
#include <QString>

namespace ZorvikTest {

inline bool setImmutable(const QString &path, bool on)
{
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    return chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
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
