/*
 * Shows three figures in a fixed-size panel and renews them from a timer, reading them through a
 * ProcStats::Source that the creator may supply. On each tick refresh() asks the three getters for
 * their texts and then puts these into the labels. The CPU figures are differences between
 * successive readings: build() takes the first tick and machine reading, and later getter calls
 * replace the stored values. An extra getter call therefore shortens the span that the next one
 * measures.
 */
#include "systemstate.h"

#include "core/cappversioninfo.h"
#include "core/ini/cmainini.h"
#include "core/platform/procstats.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimerEvent>

namespace {
constexpr int kPanelWidth = 230;
constexpr int kPanelHeight = 70;
constexpr int kRowHeight = 18;
constexpr int kRows = 3;
constexpr int kBytesToMBShift = 20;

int scaled(int designPixels)
{
    return int(designPixels * CMainIni::GetGuiScale());
}

void setValueColours(QLabel *label, bool alert)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, alert ? QColor(255, 0, 0) : QColor(Qt::black));
    label->setPalette(palette);
}

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    label->setFixedHeight(scaled(kRowHeight));
    setValueColours(label, false);
    return label;
}

QString percentText(int percent)
{
    return QStringLiteral("   %1%").arg(percent);
}
} // namespace

CSystemState::CSystemState(QWidget *parent)
    : QWidget(parent), m_source(ProcStats::procSource())
{
    build(CAppVersionInfo::Instance()->versionInfo().strAppName, kRefreshMs);
}

// The panel keeps only a reference to the source, so the source must outlive it.
CSystemState::CSystemState(const QString &appName, ProcStats::Source &source, int refreshMs, QWidget *parent)
    : QWidget(parent), m_source(source)
{
    build(appName, refreshMs);
}

CSystemState::~CSystemState()
{
    if (m_nTimerId)
        killTimer(m_nTimerId);
}

void CSystemState::build(const QString &appName, int refreshMs)
{
    // Has to come before the margins are worked out, since they are derived from height().
    setFixedSize(scaled(kPanelWidth), scaled(kPanelHeight));

    m_pAppCpuState = makeLabel(QString(), this);
    m_pComputerCpuState = makeLabel(QString(), this);
    m_pMemoryState = makeLabel(QString(), this);
    QLabel *appTitle = makeLabel(appName + QLatin1Char(' ') + tr("CPU State: "), this);
    QLabel *machineTitle = makeLabel(tr("ALL CPU State: "), this);
    QLabel *memoryTitle = makeLabel(tr("Memory State: "), this);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    // The three rows fill the panel's height; what they leave is shared
    // above and below them, so the style's margins never press them into
    // each other.
    const QMargins margins = grid->contentsMargins();
    // At scale 1 this is 70 - 3 x 18 = 16, so 8 above and 8 below. At scale 1.25 the truncated
    // sizes are 87 and 22, leaving 21: 10 above and 11 below, because the bottom margin takes the
    // odd pixel.
    const int spare = qMax(0, height() - kRows * scaled(kRowHeight));
    grid->setContentsMargins(margins.left(), spare / 2, margins.right(), spare - spare / 2);
    grid->addWidget(appTitle, 0, 0);
    grid->addWidget(m_pAppCpuState, 0, 1);
    grid->addWidget(machineTitle, 1, 0);
    grid->addWidget(m_pComputerCpuState, 1, 1);
    grid->addWidget(memoryTitle, 2, 0);
    grid->addWidget(m_pMemoryState, 2, 1);

    m_nCpuCount = 0;
    m_nOldTick = m_source.tickMs();
    // Gives the first refresh something to compare with. If the reading fails here, the first
    // successful one in GetComputerCpuState() serves as the starting point instead.
    if (const std::optional<ProcStats::CpuTimes> times = m_source.machineTimes()) {
        m_hasMachineSample = true;
        m_oldMachineTotal = times->total;
        m_oldMachineIdle = times->idle;
    }
    m_nTimerId = startTimer(refreshMs);
}

void CSystemState::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    refresh();
}

// The getters set the colours and the stored readings themselves but only return their text; the
// labels' text changes here.
void CSystemState::refresh()
{
    const QString app = GetAppCpuState();
    const QString machine = GetComputerCpuState();
    const QString memory = GetMemoryState();
    m_pAppCpuState->setText(app);
    m_pComputerCpuState->setText(machine);
    m_pMemoryState->setText(memory);
}

// Divides the CPU time used since the previous call by the elapsed time and the processor count,
// truncating at each step: 400 ms used in 800 ms on 4 processors is 50, then 12 percent. The count
// stays 0, taken as one processor, until GetAppCpuState() has read it.
int CSystemState::GetProcessCpuPercent(qint64 elapsedMs)
{
    const std::optional<qint64> cpuMs = m_source.processCpuMs();
    if (!cpuMs || elapsedMs <= 0)
        return -1;
    const qint64 used = *cpuMs - m_oldProcessTime;
    m_oldProcessTime = *cpuMs;
    const int processors = m_nCpuCount > 0 ? m_nCpuCount : 1;
    return int(used * 100 / elapsedMs / processors);
}

// Reads the processor count and moves the tick first, because GetProcessCpuPercent() relies on
// both.
QString CSystemState::GetAppCpuState()
{
    m_nCpuCount = m_source.cpuCount();
    const qint64 now = m_source.tickMs();
    const qint64 elapsed = now - m_nOldTick;
    m_nOldTick = now;

    int percent = GetProcessCpuPercent(elapsed);
    // The first sample sets the CPU time of the whole run against the short time since build():
    // 6000 ms used, 800 ms elapsed and 4 processors make 187, which is shown as 0.
    if (percent > 100)
        percent = 0;
    if (percent < 0)
        return m_pAppCpuState->text();
    setValueColours(m_pAppCpuState, percent >= kAlertPercent);
    return percentText(percent);
}

QString CSystemState::GetComputerCpuState()
{
    const std::optional<ProcStats::CpuTimes> times = m_source.machineTimes();
    if (!times)
        return m_pComputerCpuState->text();
    const ProcStats::CpuTimes older{m_oldMachineTotal, m_oldMachineIdle};
    const bool hadSample = m_hasMachineSample;
    // Stored before the result is judged, so after a discarded figure the next one is measured
    // from this reading and not from an older one.
    m_hasMachineSample = true;
    m_oldMachineTotal = times->total;
    m_oldMachineIdle = times->idle;
    if (!hadSample)
        return m_pComputerCpuState->text();

    const std::optional<int> busy = ProcStats::busyPercent(older, *times);
    if (!busy || *busy < 0 || *busy > 100)
        return m_pComputerCpuState->text();
    setValueColours(m_pComputerCpuState, *busy >= kAlertPercent);
    return percentText(*busy);
}

QString CSystemState::GetMemoryState()
{
    const std::optional<qint64> bytes = m_source.processResidentBytes();
    if (!bytes)
        return QString();
    // Colour and text use different units: the alert starts at exactly 1 GiB, shown as 1024MB,
    // while one byte less is still shown as 1023MB in the normal colour.
    setValueColours(m_pMemoryState, *bytes >= kAlertMemoryBytes);
    return QStringLiteral("   %1MB").arg(*bytes >> kBytesToMBShift);
}

int CSystemState::GetMemoryStatus()
{
    return GetMemoryStatus(ProcStats::procSource());
}

int CSystemState::GetMemoryStatus(ProcStats::Source &source)
{
    const std::optional<qint64> bytes = source.processResidentBytes();
    // Rounds down, so a caller cannot tell an unreadable figure from one below 1 MB.
    return bytes ? int(*bytes >> kBytesToMBShift) : 0;
}
