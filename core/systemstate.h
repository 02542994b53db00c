// The small panel of the live view that shows, every 800 ms, the program's
// processor use, the machine's processor load and the program's memory.
// GetMemoryStatus() is also the live view's memory guard.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
namespace ProcStats { class Source; }

class CSystemState : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 800;
    // The live view opens no more video above this working set.
    static constexpr int kLiveViewMemoryLimitMB = 1150;
    // Values from here on are drawn in red.
    static constexpr int kAlertPercent = 90;
    static constexpr qint64 kAlertMemoryBytes = qint64(1) << 30;

    // The program name is the version record's; figures from /proc.
    explicit CSystemState(QWidget *parent = nullptr);
    CSystemState(const QString &appName, ProcStats::Source &source, int refreshMs, QWidget *parent = nullptr);
    ~CSystemState() override;

    // Refresh one row and answer its text.  A figure that cannot be read
    // leaves the row as it was.
    QString GetAppCpuState();
    QString GetComputerCpuState();
    QString GetMemoryState();

    // The own process's processor use since the previous call, in percent
    // of all processors; -1 when its times cannot be read or no time passed.
    int GetProcessCpuPercent(qint64 elapsedMs);

    // The own working set in MB; 0 when it cannot be read.
    static int GetMemoryStatus();
    static int GetMemoryStatus(ProcStats::Source &source);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void build(const QString &appName, int refreshMs);
    void refresh();

    ProcStats::Source &m_source;
    QLabel *m_pAppCpuState = nullptr;
    QLabel *m_pComputerCpuState = nullptr;
    QLabel *m_pMemoryState = nullptr;
    int m_nTimerId = 0;
    qint64 m_nOldTick = 0;
    qint64 m_oldProcessTime = 0; // ms; 0 at creation, so the first sample covers the whole run
    int m_nCpuCount = 0;
    bool m_hasMachineSample = false;
    qint64 m_oldMachineTotal = 0;
    qint64 m_oldMachineIdle = 0;
};
