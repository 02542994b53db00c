/*
 * Frames the four record-plan tabs with a status line, and starts and stops a separate record-plan
 * program. The two sides meet in one key of an ini file: a poller thread reads it over and over
 * and queues the result to the GUI thread, and a stop is asked for by writing to it. While the
 * program counts as running, the tabs are disabled. A click changes the look at once, but the next
 * poll sets it again from the file, so the file has the last word.
 */
#include "crecordplanwidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "crecordplandevicesetwidget.h"
#include "crecordplandisksetwidget.h"
#include "crecordplantimesetwidget.h"
#include "crecordplanversionwidget.h"
#include "settings/settingsscale.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used in both directions: runStatus() reads the program's state here, and onSetRunStatus() writes
// the stop request to the same key.
const QString kRunStatusKey = QStringLiteral("RecordPlan/RunStatus");

// An empty stretching widget; one on either side keeps the status frame in the middle of its line.
QWidget *filler(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    w->setFixedHeight(SettingsScale::gui(20));
    return w;
}

// Returns the widget with its own type, so it can be created, sized and assigned in one
// expression. Width and height are given before GUI scaling.
template <typename W> W *fixed(W *w, int width, int height)
{
    w->setFixedSize(SettingsScale::gui(width), SettingsScale::gui(height));
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return w;
}

} // namespace

CRecordPlanWidget::CRecordPlanWidget(QWidget *parent)
    : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CRecordPlanWidget"));
    _deviceSetWidget = new CRecordPlanDeviceSetWidget(this);
    _diskSetWidget = new CRecordPlanDiskSetWidget(this);
    _timeSetWidget = new CRecordPlanTimeSetWidget(this);
    _versionWidget = new CRecordPlanVersionWidget(this);

    using SettingsScale::gui;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(gui(10), gui(10), gui(10), gui(10));
    outer->setSpacing(gui(10));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // A plain frame: a group box keeps the skin's room for a title above its
    // contents, which would push the status line out below.
    auto *group = new QFrame(this);
    group->setObjectName(QStringLiteral("RecordPlanWidgetGroup"));
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group->setFixedHeight(gui(30));
    // Its 30 px hold the line itself: no margin or padding of a wider rule.
    group->setStyleSheet(QStringLiteral("QFrame#RecordPlanWidgetGroup{margin:0px;padding:0px;}"));
    group->setContentsMargins(0, 0, 0, 0);
    auto *status = new QHBoxLayout(group);
    status->setContentsMargins(gui(20), 0, gui(20), 0);
    status->setSpacing(gui(10));
    auto *title = fixed(new QLabel(tr("Record Plan"), group), 120, 20);
    title->setObjectName(QStringLiteral("labelRecordPlanTitle"));
    m_labelRecord = fixed(new QLabel(tr("Recording"), group), 240, 20);
    m_labelRecord->setObjectName(QStringLiteral("labelRecordStatus"));
    m_labelRecord->hide(); // the client does not record by plan itself
    m_labelRun = fixed(new QLabel(tr("Running"), group), 480, 20);
    m_labelRun->setObjectName(QStringLiteral("labelRunStatus"));
    m_btnSetRunStatus = fixed(new QToolButton(group), 20, 20);
    m_btnSetRunStatus->setObjectName(QStringLiteral("btnSetRunStatus"));
    // The button holds no checked state. Its look comes from the sheet that onSetRunStatusStyle()
    // swaps, so m_bRunStatus stays the one record of the state.
    m_btnSetRunStatus->setCheckable(false);
    m_btnSetRunStatus->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;border-image:url(%1/icons/Status_Off.png)}"
                       "QToolButton:hover{border:0px;border-image:url(%1/icons/Status_On.png)}"
                       "QToolButton:checked{border:0px;border-image:url(%1/icons/Status_On.png);"
                       "color:rgb(250,250,250)}")
            .arg(CStyleManager::styleDir()));
    status->addWidget(title);
    status->addWidget(m_labelRecord);
    status->addWidget(m_labelRun);
    status->addWidget(m_btnSetRunStatus);
    top->addWidget(filler(this));
    top->addWidget(group);
    top->addWidget(filler(this));
    outer->addLayout(top);

    _tabWidget = new QTabWidget(this);
    _tabWidget->setObjectName(QStringLiteral("RecordPlanTabWidget"));
    _tabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _tabWidget->addTab(_deviceSetWidget, tr("Device Set"));
    _tabWidget->addTab(_diskSetWidget, tr("Disk Set"));
    _tabWidget->addTab(_timeSetWidget, tr("Time Set"));
    _tabWidget->addTab(_versionWidget, tr("Version"));
    outer->addWidget(_tabWidget);

    connect(m_btnSetRunStatus, &QToolButton::clicked, this, &CRecordPlanWidget::onSetRunStatus);
    // The poller emits these two signals from its own thread; queued delivery runs the slots on
    // the GUI thread, where widgets may be changed.
    connect(this, &CRecordPlanWidget::setRunStatusStyle, this, &CRecordPlanWidget::onSetRunStatusStyle,
            Qt::QueuedConnection);
    connect(this, &CRecordPlanWidget::setRecordStatus, this, &CRecordPlanWidget::onSetRecordStatus,
            Qt::QueuedConnection);
    connect(this, &CRecordPlanWidget::setRecordText, m_labelRecord, &QLabel::setText);
    connect(this, &CRecordPlanWidget::setRunText, m_labelRun, &QLabel::setText);

    m_bExitThread = false;
    m_checkRunStatusThread.SetThreadProcess(&CRecordPlanWidget::checkRunStatus, this);
    // Started last: the poller emits right away, and the labels, tabs and connections its signals
    // reach must exist by then.
    m_checkRunStatusThread.start(QThread::InheritPriority);
}

CRecordPlanWidget::~CRecordPlanWidget()
{
    // The poller reads this page's flag and emits its signals: it must have
    // ended before any of it goes away.
    m_bExitThread = true;
    m_checkRunStatusThread.stopAndWait();
}

QString CRecordPlanWidget::statusFilePath()
{
    return CMainIni::programIniPath();
}

QString CRecordPlanWidget::planProgramPath()
{
    return CMainIni::programDir() + QStringLiteral("/Planvale");
}

// Thread entry point; the pointer is the page handed to SetThreadProcess().
int CRecordPlanWidget::checkRunStatus(void *page)
{
    if (page)
        static_cast<CRecordPlanWidget *>(page)->runStatus();
    return 0;
}

void CRecordPlanWidget::runStatus()
{
    const QString path = statusFilePath();
    while (!m_bExitThread && !CZorvikThread::isStopRequested()) {
        int value = 0;
        {
            // A fresh reader every pass sees what the program wrote since.
            const CIniFile ini(path);
            // A missing key reads as 0, which runText() shows as "is not started".
            value = ini.intValue(kRunStatusKey, 0);
        }
        // The run state goes first: both are queued to the GUI thread in
        // this order, so once the run line shows a status, the buttons and
        // tabs already follow it.
        emit setRunStatusStyle(isRunning(value));
        // The record state is always sent as 0, as only the run state is read from the file; its
        // label is hidden anyway.
        emit setRecordStatus(0, value);
        CZorvikThread::mySleep(kPollMs);
    }
}

// The button shows the current state and, under the mouse, the opposite one. When running, that is
// Status_On.png normally and Status_Off.png on hover, which is the state a click leads to.
QString CRecordPlanWidget::styleSheetFor(bool running) const
{
    const QString on = running ? QStringLiteral("Status_On.png") : QStringLiteral("Status_Off.png");
    const QString off = running ? QStringLiteral("Status_Off.png") : QStringLiteral("Status_On.png");
    return QStringLiteral("QToolButton{border:0px;border-image:url(%1/icons/%2)}"
                          "QToolButton:hover{border:0px;border-image:url(%1/icons/%3)}"
                          "QToolButton:unchecked{border:0px;border-image:url(%1/icons/%2)}"
                          "QToolButton:checked{border:0px;border-image:url(%1/icons/%3);color:rgb(250,250,250)}")
        .arg(CStyleManager::styleDir(), on, off);
}

// Reached from each poll and directly from a click. The tabs are switched only when the state
// differs from the last one, so the comparison has to come before the assignment.
void CRecordPlanWidget::onSetRunStatusStyle(bool bCheck)
{
    if (bCheck != m_bRunStatus)
        onSetWidgetEnableAndVisible(bCheck);
    m_bRunStatus = bCheck;
    const QString sheet = styleSheetFor(bCheck);
    // Polls mostly repeat the same state, and setting a style sheet makes Qt restyle the button,
    // so an equal sheet is not set again.
    if (m_btnSetRunStatus->styleSheet() != sheet)
        m_btnSetRunStatus->setStyleSheet(sheet);
}

// The argument is the running state, so true disables the tabs. The pages are set one by one as
// well, because a page disabled explicitly does not come back when only the tab widget is enabled.
void CRecordPlanWidget::onSetWidgetEnableAndVisible(bool bEnable)
{
    const bool enabled = !bEnable;
    _tabWidget->setEnabled(enabled);
    _deviceSetWidget->setEnabled(enabled);
    _diskSetWidget->setEnabled(enabled);
    _timeSetWidget->setEnabled(enabled);
}

void CRecordPlanWidget::onSetRunStatus()
{
    // Flips the state first; the code below acts on the new value. From stopped it becomes true
    // and the program is started, from running it becomes false and the stop request is written.
    onSetRunStatusStyle(!m_bRunStatus);
    if (m_bRunStatus) {
        startPlanProgram();
        return;
    }
    CIniFile ini(statusFilePath());
    ini.setValue(kRunStatusKey, kStopRequest);
    // Writes the request out to the file now, since the other process can see it only there.
    ini.sync();
}

// Starts the program under the name and password of the current user. Both failures end in a
// message and leave the state to the poller.
void CRecordPlanWidget::startPlanProgram()
{
    const QString program = planProgramPath();
    const QString name = QFileInfo(program).fileName();
    // The state keeps following the status file: the next poll undoes the
    // running look when nothing started.
    if (!QFileInfo(program).isExecutable()) {
        FancyMessageBox::showMessage(tr("The record plan program %1 is not in the program folder.").arg(name));
        return;
    }
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    const QStringList arguments{LocalText::readField(user.name), LocalText::readField(user.password)};
    // Detached, so the program goes on when this client closes. Success here means only that the
    // process was started; how its login goes is learned from the status file.
    if (!QProcess::startDetached(program, arguments))
        FancyMessageBox::showMessage(tr("The record plan program %1 could not be started.").arg(name));
}

// States 0 and 1 read the same. An unknown state gives an empty text, while runText() shows the
// bare number.
QString CRecordPlanWidget::recordText(int recordStatus)
{
    QString words;
    switch (recordStatus) {
    case 0:
    case 1: words = tr("is not started"); break;
    case 2: words = tr("is starting"); break;
    case 3: words = tr("is recording"); break;
    case 4: words = tr("is stopping"); break;
    case 5: words = tr("has stopped"); break;
    default: return QString();
    }
    return tr("Record function") + QLatin1Char(' ') + words;
}

// State 4 becomes "Run status is running(no power)" in the untranslated text, and an unknown 9
// becomes "Run status 9", so a new state stays visible.
QString CRecordPlanWidget::runText(int runStatus)
{
    QString words;
    switch (runStatus) {
    case 0: words = tr("is not started"); break;
    case 1: words = tr("start"); break;
    case 2: words = tr("logging in"); break;
    case 3: words = tr("login failed"); break;
    case 4: words = tr("is running") + QLatin1Char('(') + tr("no power") + QLatin1Char(')'); break;
    case 5: words = tr("is running"); break;
    case 6: words = tr("is stopping"); break;
    case 7: words = tr("has stopped"); break;
    default: words = QString::number(runStatus); break;
    }
    return tr("Run status") + QLatin1Char(' ') + words;
}

// Turns the two numbers into texts on the GUI thread; the labels receive them through the signals
// connected in the constructor.
void CRecordPlanWidget::onSetRecordStatus(int recordStatus, int runStatus)
{
    emit setRecordText(recordText(recordStatus));
    emit setRunText(runText(runStatus));
}
