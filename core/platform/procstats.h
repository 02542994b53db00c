// Processor and memory figures of the own process and of the machine, read
// from /proc.  The own process is always /proc/self: two running copies of
// the program, or another program of the same name, never mix up the figures.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace ProcStats {

// The machine's processor times since boot, in clock ticks, from the first
// line of /proc/stat.  `total` includes `idle` (idle and I/O wait).
struct CpuTimes
{
    qint64 total = 0;
    qint64 idle = 0;
};

// --- parsers (text of the /proc files) -------------------------------------
// VmRSS of a /proc/<pid>/status text, in bytes.
std::optional<qint64> parseResidentBytes(const QByteArray &statusText);
// utime + stime of a /proc/<pid>/stat text, in clock ticks.  The command
// name may hold blanks and parentheses; the fields are counted after the
// last ")".
std::optional<qint64> parseProcessTicks(const QByteArray &statText);
std::optional<CpuTimes> parseMachineTimes(const QByteArray &procStatText);

// Busy share in percent between two samples: (total - idle) * 100 / total of
// the differences, truncated.  Empty when no time has passed.
std::optional<int> busyPercent(const CpuTimes &older, const CpuTimes &newer);

// --- figures ----------------------------------------------------------------
// Where the figures come from.  The panel and the memory guard use
// procSource(); tests give their own.
class Source
{
public:
    virtual ~Source() = default;
    virtual std::optional<qint64> processCpuMs() = 0;   // user + system time of the own process
    virtual std::optional<CpuTimes> machineTimes() = 0;
    virtual std::optional<qint64> processResidentBytes() = 0;
    virtual int cpuCount() = 0;
    virtual qint64 tickMs() = 0;                        // a monotonic millisecond clock
};

// The figures of this process and machine.  `procRoot` is "/proc" except in
// tests.
class ProcSource : public Source
{
public:
    explicit ProcSource(QString procRoot = QStringLiteral("/proc"));
    std::optional<qint64> processCpuMs() override;
    std::optional<CpuTimes> machineTimes() override;
    std::optional<qint64> processResidentBytes() override;
    int cpuCount() override;
    qint64 tickMs() override;

private:
    QString m_root;
};

Source &procSource();

} // namespace ProcStats
