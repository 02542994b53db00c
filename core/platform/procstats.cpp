/*
 * Turns the text of /proc files into processor and memory figures. ProcSource reads a file whole
 * and passes it to a parser; a file that cannot be opened arrives as empty text, which the parsers
 * answer with an empty result. Processor load needs two machine samples taken at different times,
 * which busyPercent compares.
 */
#include "procstats.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <unistd.h>

namespace ProcStats {

namespace {
constexpr int kMachineFieldsUsed = 8; // user nice system idle iowait irq softirq steal
constexpr int kIdleField = 3;
constexpr int kIoWaitField = 4;
// Fields after the command name in /proc/<pid>/stat: state is field 3, so
// utime (14) and stime (15) are the 12th and 13th after the name.
constexpr int kUtimeAfterName = 11;
constexpr int kStimeAfterName = 12;
constexpr qint64 kBytesPerKiB = 1024;

// /proc files report a size of 0, so they are read until the end.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

qint64 ticksPerSecond()
{
    static const qint64 ticks = [] {
        const long t = ::sysconf(_SC_CLK_TCK);
        // Falls back when the system gives no usable rate, since the result is used as a divisor.
        return t > 0 ? qint64(t) : qint64(100);
    }();
    return ticks;
}
} // namespace

// The first VmRSS line decides. "VmRSS:  2048 kB" is reduced to "2048 kB" and gives 2048 * 1024 =
// 2097152. An unknown unit gives an empty result, not a number of the wrong scale.
std::optional<qint64> parseResidentBytes(const QByteArray &statusText)
{
    const QList<QByteArray> lines = statusText.split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return std::nullopt;
        const QByteArray unit = parts.value(1).toLower();
        if (unit == "kb")
            return value * kBytesPerKiB;
        if (unit == "mb")
            return value * kBytesPerKiB * kBytesPerKiB;
        if (unit.isEmpty() || unit == "b")
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> parseProcessTicks(const QByteArray &statText)
{
    const qsizetype close = statText.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = statText.mid(close + 1).simplified().split(' ');
    // The highest index read is 12, so at least 13 fields must follow the name.
    if (fields.size() <= kStimeAfterName)
        return std::nullopt;
    bool okUser = false, okSystem = false;
    const qint64 user = fields.at(kUtimeAfterName).toLongLong(&okUser);
    const qint64 system = fields.at(kStimeAfterName).toLongLong(&okSystem);
    if (!okUser || !okSystem)
        return std::nullopt;
    return user + system;
}

std::optional<CpuTimes> parseMachineTimes(const QByteArray &procStatText)
{
    const qsizetype end = procStatText.indexOf('\n');
    const QByteArray line = procStatText.left(end < 0 ? procStatText.size() : end).simplified();
    // The blank matters: it accepts the summed line and refuses those of single processors such as
    // "cpu0".
    if (!line.startsWith("cpu "))
        return std::nullopt;
    const QList<QByteArray> fields = line.split(' ');
    // Older kernels give fewer fields; at least user, nice, system, idle.
    if (fields.size() < 5)
        return std::nullopt;
    CpuTimes times;
    // Field 0 is the word "cpu", so the figures start at 1. Later fields are guest times, which
    // the kernel already counts in user and nice; adding them would count them twice. "cpu 10 0 5
    // 80 5" gives total 100 and idle 85.
    for (int i = 1; i < fields.size() && i <= kMachineFieldsUsed; ++i) {
        bool ok = false;
        const qint64 v = fields.at(i).toLongLong(&ok);
        if (!ok || v < 0)
            return std::nullopt;
        times.total += v;
        if (i - 1 == kIdleField || i - 1 == kIoWaitField)
            times.idle += v;
    }
    return times;
}

std::optional<int> busyPercent(const CpuTimes &older, const CpuTimes &newer)
{
    const qint64 total = newer.total - older.total;
    const qint64 idle = newer.idle - older.idle;
    if (total == 0)
        return std::nullopt;
    // From total 1000, idle 800 to total 1200, idle 950 the differences are 200 and 150, so the
    // result is 50 * 100 / 200 = 25.
    return int((total - idle) * 100 / total);
}

ProcSource::ProcSource(QString procRoot)
    : m_root(std::move(procRoot))
{
}

std::optional<qint64> ProcSource::processCpuMs()
{
    const std::optional<qint64> ticks = parseProcessTicks(readAll(m_root + QLatin1String("/self/stat")));
    if (!ticks)
        return std::nullopt;
    // Multiplying first keeps the part below a second: 250 ticks at 100 per second give 2500 ms,
    // where dividing first would give 2000.
    return *ticks * 1000 / ticksPerSecond();
}

std::optional<CpuTimes> ProcSource::machineTimes()
{
    return parseMachineTimes(readAll(m_root + QLatin1String("/stat")));
}

std::optional<qint64> ProcSource::processResidentBytes()
{
    return parseResidentBytes(readAll(m_root + QLatin1String("/self/status")));
}

int ProcSource::cpuCount()
{
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // At least 1, so a caller can divide by the count.
    return n > 0 ? int(n) : 1;
}

qint64 ProcSource::tickMs()
{
    // The clock starts at the first call and is shared by all instances, so a single value means
    // little; take differences.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

Source &procSource()
{
    static ProcSource source;
    return source;
}

} // namespace ProcStats
