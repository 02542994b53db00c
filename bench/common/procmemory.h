// The process's own memory figures, as the kernel keeps them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ProcMemory {

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when absent.
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Resets the peak figure (VmHWM) so a step's own peak can be read afterwards.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace ProcMemory
