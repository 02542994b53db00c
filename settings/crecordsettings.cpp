/*
 * Builds the recording page in code, fills it from the client library and writes changes back on a
 * worker thread. Each show reloads the storage settings and rebuilds the window list, and picking
 * an entry loads that window's plan into a record in m_plans and from there into the widgets.
 * Apply and Restore Default set m_nThreadType and call StartApplyThread, which snapshots the
 * widgets into m_input and starts ApplyThread. The worker then changes the records, passes them to
 * the library and emits the result followed by enableAllWindows(true). m_plans is shared by both
 * threads without a lock, so the GUI side must leave it alone while m_bRunning is set.
 */
#include "crecordsettings.h"
#include "core/threadjoin.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/platform/volumeprobe.h"
#include "settings/settingsscale.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QToolButton>
#include <limits>

namespace {

// These four limits apply when the user's config.ini has no entry for a limit or holds text that
// is not a number.
constexpr int kDefaultMinLeaveSpace = 5000;
constexpr int kDefaultMaxLeaveSpace = 5000000;
constexpr int kDefaultMinPackageTime = 5;
constexpr int kDefaultMaxPackageTime = 120;
// Last second of a day, 24 * 3600 - 1, shown as 23:59:59.
constexpr int kDayEnd = 86399;

// Guards s_runGate, which is set by the caller of setRunGateForTest and read on the worker thread.
QMutex s_gateMutex;
std::function<void()> s_runGate;

// Counterpart of timeOf: 01:02:03 gives 3600 + 120 + 3 = 3723.
int secondsOf(const QTime &t)
{
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

QTime timeOf(long seconds)
{
    // Clamping keeps the parts within what QTime accepts, since an hour of 24 would make an
    // invalid time. So 90000 becomes 86399 and shows as 23:59:59, and a negative value shows as
    // 00:00:00.
    const int s = int(qBound(0L, seconds, long(kDayEnd)));
    return QTime(s / 3600, (s % 3600) / 60, s % 60);
}

// A limit as the settings file holds it: an unsigned number, kept within
// what a spin box can take.
int limit(const CIniFile &ini, const QString &key, int defaultValue)
{
    bool ok = false;
    const qulonglong value = ini.value(key, defaultValue).toULongLong(&ok);
    if (!ok)
        return defaultValue;
    // The cap comes before the cast, so a large entry such as 3000000000 becomes 2147483647 and
    // does not wrap to a negative limit.
    return int(qMin<qulonglong>(value, qulonglong(std::numeric_limits<int>::max())));
}

QToolButton *button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

CRecordSettings::CRecordSettings(QWidget *parent)
    : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CRecordSettingsWidget"));
    buildForm();

    m_groupStorage->setObjectName(QStringLiteral("ButtonPanelGroup"));
    m_groupPlaning->setObjectName(QStringLiteral("ButtonPanelGroup"));
    m_groupRecord->setObjectName(QStringLiteral("ButtonPanelGroup"));
    // This replaces the individual names that button() gave these five in buildForm, so a lookup
    // by "m_btnApply" finds nothing and "CommonToolButton" matches several widgets.
    for (QToolButton *b : {m_btnApply, m_btnDefault, m_btnCopy, m_btnCopyALL, m_btnPaste})
        b->setObjectName(QStringLiteral("CommonToolButton"));

    // The limits belong to the user: the current user's name selects the directory of config.ini.
    // They are read once per page, so an edited file takes effect only when a new page is built.
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    int minLeave = kDefaultMinLeaveSpace, maxLeave = kDefaultMaxLeaveSpace;
    int minPackage = kDefaultMinPackageTime, maxPackage = kDefaultMaxPackageTime;
    {
        const CIniFile ini(CMainIni::userDir(LocalText::readField(user.name)) + QStringLiteral("/config.ini"));
        minLeave = limit(ini, QStringLiteral("Record/MinLeaveSpace"), kDefaultMinLeaveSpace);
        maxLeave = limit(ini, QStringLiteral("Record/MaxLeaveSpace"), kDefaultMaxLeaveSpace);
        minPackage = limit(ini, QStringLiteral("Record/MinPackageTime"), kDefaultMinPackageTime);
        maxPackage = limit(ini, QStringLiteral("Record/MaxPackageTime"), kDefaultMaxPackageTime);
    }
    // These calls replace the provisional ranges from buildForm. Qt keeps a range consistent by
    // moving the other end, so if the file holds a minimum of 100 and a maximum of 50, the later
    // setMaximum wins and 50 is the one value left.
    m_sbLeaveSpace->setMinimum(minLeave);
    m_sbLeaveSpace->setMaximum(maxLeave);
    m_sbPackageTime->setMinimum(minPackage);
    m_sbPackageTime->setMaximum(maxPackage);
    m_teStart->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_teEnd->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_labelReseveSpace->setText(QStringLiteral("%1-%2(MB)").arg(minLeave).arg(maxLeave));
    m_labelPacketTime->setText(QStringLiteral("%1-%2(%3)").arg(minPackage).arg(maxPackage).arg(tr("minute")));
    m_comboBoxWindow->view()->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    m_comboBoxWindow->view()->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));

    // The volume list is built here and not on a later show, so the boxes stay as they are for the
    // life of the page.
    updateDiskInfo();

    // Connected while the window list is still empty. The first item that updateWindows adds will
    // then run onCurrentWindow, which is how a plan reaches the widgets on a show.
    connect(m_comboBoxWindow, &QComboBox::currentIndexChanged, this, &CRecordSettings::onCurrentWindow);
    connect(m_btnApply, &QToolButton::clicked, this, &CRecordSettings::onApply);
    connect(m_btnCopy, &QToolButton::clicked, this, &CRecordSettings::onCopy);
    connect(m_btnPaste, &QToolButton::clicked, this, &CRecordSettings::onPaste);
    connect(m_btnCopyALL, &QToolButton::clicked, this, &CRecordSettings::onCopyAll);
    connect(m_btnDefault, &QToolButton::clicked, this, &CRecordSettings::onDefault);
    connect(m_ckbEveryDay, &QCheckBox::stateChanged, this, &CRecordSettings::onCheckEveryDay);

    // Hidden, but still in use: onCurrentWindow loads the plan's days into these boxes and
    // takeInput reads them back, so Apply stores the days along with the times. Removing the boxes
    // would break that round trip.
    m_groupPlaning->hide();
    m_ckbEveryDay->hide();
    for (QCheckBox *day : m_dayBoxes)
        day->hide();

    // ApplyThread is static and gets the page through this pointer, so the page must outlive the
    // thread.
    m_threadApply.SetThreadProcess(&CRecordSettings::ApplyThread, this);
    m_bExitThread = false;

    m_labelRecordPath->hide();
    m_lineEditRecordPaths->hide();
    m_pushButtonBrowse->hide();
    m_pushButtonGoto->hide();
    m_btnCopy->hide();
    m_btnPaste->hide();
    m_btnCopyALL->hide();

    applySizes();
    // The worker emits these signals while the page lives on the GUI thread, so the default
    // connection queues them and the slots may touch widgets. They arrive in the order emitted.
    // When onApply or onDefault emits enableAllWindows(false) on the GUI thread, the same
    // connection is a direct call.
    connect(this, &CRecordSettings::SaveSucess, this, &CRecordSettings::onSaveSucess);
    connect(this, &CRecordSettings::SaveError, this, &CRecordSettings::onSaveError);
    connect(this, &CRecordSettings::enableAllWindows, this, &CRecordSettings::onEnableAllWindow);
}

CRecordSettings::~CRecordSettings()
{
    // The worker works on the records below: it must have ended first.
    m_threadApply.stopAndWait();
    m_bExitThread = false;
    // Deleting a box also takes it off its parent, so QWidget does not delete it a second time.
    // The plan records have no parent, and the lines below are where they are released.
    removeDiskCheckBox();
    qDeleteAll(m_plans);
    m_plans.clear();
}

// Has to run before the rest of the constructor, which uses the pointers set here. The outer grid
// holds the storage group in row 0, the week days in row 1, the window plans in row 2 and the
// buttons in row 3.
void CRecordSettings::buildForm()
{
    resize(1017, 786);
    setFocusPolicy(Qt::ClickFocus);
    setWindowTitle(QString());
    auto *grid = new QGridLayout(this);

    // Storage
    m_groupStorage = new QGroupBox(tr("Storage Setting"), this);
    auto *storage = new QGridLayout(m_groupStorage);
    storage->setObjectName(QStringLiteral("gridLayout_2"));
    auto *disks = new QGroupBox(m_groupStorage);
    disks->setObjectName(QStringLiteral("gridGroupBox"));
    disks->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    // The parent widget of this grid also becomes the parent of the volume boxes, which
    // updateDiskInfo obtains through m_diskGrid->parentWidget().
    m_diskGrid = new QGridLayout(disks);
    m_diskGrid->setObjectName(QStringLiteral("gridLayout"));
    m_diskGrid->setContentsMargins(9, 15, 9, 9);
    storage->addWidget(disks, 0, 0, 1, 4);
    m_labelRecordPath = new QLabel(tr("Record Path"), m_groupStorage);
    m_lineEditRecordPaths = new QLineEdit(m_groupStorage);
    m_pushButtonBrowse = button(tr("Browse"), m_groupStorage, "pushButtonBrowse");
    m_pushButtonGoto = button(tr("Goto"), m_groupStorage, "pushButtonGoto");
    storage->addWidget(m_labelRecordPath, 1, 0);
    storage->addWidget(m_lineEditRecordPaths, 1, 1);
    storage->addWidget(m_pushButtonBrowse, 1, 2);
    storage->addWidget(m_pushButtonGoto, 1, 3);
    const auto spinBox = [this](const char *name) {
        auto *box = new QSpinBox(m_groupStorage);
        box->setObjectName(QLatin1String(name));
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        return box;
    };
    storage->addWidget(new QLabel(tr("Disk Reserve Space:"), m_groupStorage), 2, 0);
    m_sbLeaveSpace = spinBox("m_sbLeaveSpace");
    // This range, the packet time range and both label texts are provisional; the constructor
    // overwrites them with the user's limits.
    m_sbLeaveSpace->setRange(5000, 5000000);
    storage->addWidget(m_sbLeaveSpace, 2, 1);
    m_labelReseveSpace = new QLabel(QStringLiteral("5000-5000000(MB)"), m_groupStorage);
    m_labelReseveSpace->setObjectName(QStringLiteral("labelReseveSpace"));
    storage->addWidget(m_labelReseveSpace, 2, 2);
    storage->addWidget(new QLabel(tr("File Packet Time:"), m_groupStorage), 3, 0);
    m_sbPackageTime = spinBox("m_sbPackageTime");
    m_sbPackageTime->setRange(10, 60);
    m_sbPackageTime->setSingleStep(5);
    storage->addWidget(m_sbPackageTime, 3, 1);
    m_labelPacketTime = new QLabel(QStringLiteral("10-60(minute)"), m_groupStorage);
    m_labelPacketTime->setObjectName(QStringLiteral("labelPacketTime"));
    storage->addWidget(m_labelPacketTime, 3, 2);
    storage->addWidget(new QLabel(tr("When the storage space is full"), m_groupStorage), 4, 0);
    m_rbStopRec = new QRadioButton(tr("Stop recording"), m_groupStorage);
    m_rbStopRec->setObjectName(QStringLiteral("m_rbStopRec"));
    m_rbRecover = new QRadioButton(tr("Overwrite"), m_groupStorage);
    m_rbRecover->setObjectName(QStringLiteral("m_rbRecover"));
    storage->addWidget(m_rbStopRec, 4, 1);
    storage->addWidget(m_rbRecover, 4, 2);
    grid->addWidget(m_groupStorage, 0, 0);

    // Week days (kept, never shown)
    m_groupPlaning = new QGroupBox(tr("Record Planing"), this);
    auto *planing = new QHBoxLayout(m_groupPlaning);
    m_ckbEveryDay = new QCheckBox(tr("RePlanEveryday"), m_groupPlaning);
    m_ckbEveryDay->setObjectName(QStringLiteral("m_ckbEveryDay"));
    planing->addWidget(m_ckbEveryDay);
    m_weekFrame = new QFrame(m_groupPlaning);
    m_weekFrame->setObjectName(QStringLiteral("m_weekFrame"));
    auto *week = new QHBoxLayout(m_weekFrame);
    // Index 0 is Monday and index 6 Sunday. The same order is assumed by RunInput::days, by the
    // array in onCurrentWindow and by setDays in applySet, so all of them must change together.
    const QString dayTexts[7] = {tr("RePlanMonday"),   tr("RePlanTuesday"),  tr("RePlanWednesday"),
                                 tr("RePlanThursday"), tr("RePlanFriday"),   tr("RePlanSaturday"),
                                 tr("RePlanSunday")};
    for (int d = 0; d < 7; ++d) {
        m_dayBoxes[d] = new QCheckBox(dayTexts[d], m_weekFrame);
        week->addWidget(m_dayBoxes[d]);
    }
    planing->addWidget(m_weekFrame);
    grid->addWidget(m_groupPlaning, 1, 0);

    // Window plans
    m_groupRecord = new QGroupBox(tr("Record Setting"), this);
    auto *recordLayout = new QHBoxLayout(m_groupRecord);
    auto *left = new QWidget(m_groupRecord);
    left->setObjectName(QStringLiteral("left"));
    auto *leftGrid = new QGridLayout(left);
    leftGrid->setObjectName(QStringLiteral("gridLayout_8"));
    leftGrid->addWidget(new QLabel(tr("Windows"), left), 0, 0);
    m_comboBoxWindow = new QComboBox(left);
    m_comboBoxWindow->setObjectName(QStringLiteral("comboBoxWindow"));
    leftGrid->addWidget(m_comboBoxWindow, 0, 1);
    m_ckbEnable = new QCheckBox(tr("Enable Record"), left);
    m_ckbEnable->setObjectName(QStringLiteral("m_ckbEnable"));
    leftGrid->addWidget(m_ckbEnable, 1, 0, 1, 2);
    auto *span = new QHBoxLayout;
    span->addWidget(new QLabel(tr("Time Span:"), left));
    m_teStart = new QTimeEdit(left);
    m_teStart->setObjectName(QStringLiteral("m_teStart"));
    m_teStart->setContextMenuPolicy(Qt::NoContextMenu);
    span->addWidget(m_teStart);
    span->addWidget(new QLabel(tr("To"), left));
    m_teEnd = new QTimeEdit(left);
    m_teEnd->setObjectName(QStringLiteral("m_teEnd"));
    m_teEnd->setContextMenuPolicy(Qt::NoContextMenu);
    span->addWidget(m_teEnd);
    m_btnCopy = button(tr("Copy Plan"), left, "m_btnCopy");
    m_btnPaste = button(tr("Paste Plan"), left, "m_btnPaste");
    m_btnCopyALL = button(tr("Copy To Others"), left, "m_btnCopyALL");
    for (QToolButton *b : {m_btnCopy, m_btnPaste, m_btnCopyALL}) {
        b->setMinimumSize(60, 26);
        span->addWidget(b);
    }
    span->addStretch();
    leftGrid->addLayout(span, 2, 0, 1, 2);
    recordLayout->addWidget(left);
    recordLayout->addStretch();
    grid->addWidget(m_groupRecord, 2, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 9, 6);
    buttons->addStretch();
    m_btnApply = button(tr("Apply"), this, "m_btnApply");
    m_btnDefault = button(tr("Restore Default"), this, "m_btnDefault");
    buttons->addWidget(m_btnApply);
    buttons->addWidget(m_btnDefault);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0);
    // The window plan row takes any spare height, which keeps the button row at the bottom.
    grid->setRowStretch(2, 1);
}

void CRecordSettings::applySizes()
{
    using SettingsScale::gui;
    m_comboBoxWindow->setFixedSize(gui(80), gui(25));
    m_ckbEnable->setFixedHeight(gui(25));
    m_btnApply->setFixedSize(gui(80), gui(30));
    m_btnDefault->setFixedSize(gui(120), gui(30));
}

// ===========================================================================
// Volumes
// ===========================================================================
void CRecordSettings::removeDiskCheckBox()
{
    qDeleteAll(m_diskChecks);
    m_diskChecks.clear();
}

// Adds one box for each volume that can be probed, keyed by its path. That key is what
// updateSettings compares with the stored disks and what takeInput hands to the worker.
void CRecordSettings::updateDiskInfo()
{
    removeDiskCheckBox();
    int row = 0, column = 0;
    for (const QString &path : CVolumeProbe::volumes()) {
        if (!CVolumeProbe::probe(path))
            continue;
        auto *box = new QCheckBox(path, m_diskGrid->parentWidget());
        m_diskGrid->addWidget(box, row, column);
        m_diskChecks.insert(path, box);
        // Nine boxes fill a row, so the tenth goes to row 1, column 0. Skipped volumes leave no
        // gap, because the position advances only after a box has been added.
        if (++column == kBoxesPerRow) {
            column = 0;
            ++row;
        }
    }
}

int CRecordSettings::GetDiskFreeSpaceW(const QString &path)
{
    const auto space = CVolumeProbe::spaceGiB(path);
    if (!space)
        return -1;
    // The cap stops a huge value from turning negative in the cast and being taken for the -1 that
    // reports a failed read.
    return int(qMin<quint64>(space->freeGiB, quint64(std::numeric_limits<int>::max())));
}

// ===========================================================================
// Showing
// ===========================================================================
void CRecordSettings::showEvent(QShowEvent *event)
{
    CDropWidget::showEvent(event);
    // The skin's minimum sizes arrive with its polish; the page's own sizes
    // hold over them.
    applySizes();
    // During a run the worker owns the records; the refresh waits for its end.
    if (m_bRunning) {
        m_bRefreshAfterRun = true;
        return;
    }
    updateSettings();
    updateWindows();
}

void CRecordSettings::updateSettings()
{
    RecordSettings settings;
    CGlobalLogic::Instance()->getRecordSetting(&settings);
    // A spin box pulls a value into its range, so a stored number outside the user's limits is
    // shown as the nearest limit, and the next Apply stores the number shown.
    m_sbLeaveSpace->setValue(settings._nLeaveSpace);
    m_sbPackageTime->setValue(settings._nPacageTime);
    if (settings._bCover)
        m_rbRecover->setChecked(true);
    else
        m_rbStopRec->setChecked(true);
    QStringList chosen;
    for (const QByteArray &disk : std::as_const(settings._disks))
        chosen << LocalText::fromLocal8(disk);
    // Paths must match exactly. A stored disk without a box here is not shown, and since takeInput
    // reads the boxes, the next Apply stores a list without it.
    for (auto it = m_diskChecks.cbegin(); it != m_diskChecks.cend(); ++it)
        it.value()->setChecked(chosen.contains(it.key()));
}

void CRecordSettings::updateWindows()
{
    bUpdate = false;
    // Clearing can signal index -1, which onCurrentWindow ignores. Adding "All" to the empty box
    // then makes it current and loads its plan, so the setCurrentIndex(0) below normally changes
    // nothing.
    m_comboBoxWindow->clear();
    m_comboBoxWindow->addItem(tr("All"), kAllWindows);
    // The item data, not the index or the text, is the window number used elsewhere: "1" carries
    // 0, "256" carries 255 and "All" carries -1.
    for (int w = 0; w < kWindows; ++w)
        m_comboBoxWindow->addItem(QString::number(w + 1), w);
    m_comboBoxWindow->setCurrentIndex(0);
}

void CRecordSettings::onUpdateDevices()
{
    // Rebuilding the list runs onCurrentWindow, which writes into m_plans. That must not happen
    // while the worker is using the same records.
    if (isVisible() && !m_bRunning)
        updateWindows();
    else
        bUpdate = true;
}

RecordPlanUnit *CRecordSettings::planOf(int window)
{
    // The reference points into the map, so assigning to it stores the new record there. Records
    // are created on first use, for "All" under -1 as well, and stay at the same address until the
    // page is destroyed.
    RecordPlanUnit *&plan = m_plans[window];
    if (!plan) {
        plan = new RecordPlanUnit;
        plan->_nChannel = window;
    }
    return plan;
}

void CRecordSettings::showTimes(int begin, int end)
{
    m_teStart->setTime(timeOf(begin));
    m_teEnd->setTime(timeOf(end));
}

void CRecordSettings::onCurrentWindow(int index)
{
    if (index < 0)
        return;
    nCurrent = m_comboBoxWindow->itemData(index).toInt();
    const int window = nCurrent == kAllWindows ? 0 : nCurrent;
    RecordPlanUnit *plan = planOf(nCurrent);
    Kestrin_Client_GetRecordPlan(window, plan);
    // "All" is shown from window 0 but is no window of its own: it must
    // never be stored as window 0.
    plan->_nChannel = nCurrent;

    bool enabled = plan->_bEnabled;
    if (index == 0) {
        // "All" is ticked only when all 257 records exist, one per window plus its own, and each
        // is enabled. A window gets a record when it is first picked or when "All" is applied, so
        // before that the box stays clear.
        enabled = m_plans.size() == kWindows + 1
                  && std::all_of(m_plans.cbegin(), m_plans.cend(), [](const RecordPlanUnit *p) { return p->_bEnabled; });
    }
    m_ckbEnable->setChecked(enabled);
    showTimes(plan->_nBeginTime, plan->_nEndTime);
    // Ticking a clear box runs onCheckEveryDay, which ticks the seven day boxes, so the single-day
    // flags are not needed in this branch.
    if (plan->_bDaysWeek) {
        m_ckbEveryDay->setChecked(true);
    } else {
        m_ckbEveryDay->setChecked(false);
        const bool days[7] = {plan->_bMon, plan->_bTue, plan->_bWedn, plan->_bThur, plan->_bFri, plan->_bSat, plan->_bSun};
        for (int d = 0; d < 7; ++d)
            m_dayBoxes[d]->setChecked(days[d]);
        onAddWeek();
    }
}

void CRecordSettings::onCheckEveryDay(int state)
{
    // Single days are locked while "every day" is on. Turning it off unlocks them but leaves them
    // ticked.
    if (state != 0) {
        m_weekFrame->setEnabled(false);
        for (QCheckBox *day : m_dayBoxes)
            day->setChecked(true);
    } else {
        m_weekFrame->setEnabled(true);
    }
}

void CRecordSettings::onAddWeek()
{
    // This clears only the frame's own hidden state; it still cannot be seen while its group box
    // is hidden.
    if (m_weekFrame->isHidden())
        m_weekFrame->show();
}

// ===========================================================================
// Runs
// ===========================================================================
CRecordSettings::RunInput CRecordSettings::takeInput() const
{
    RunInput in;
    in.begin = secondsOf(m_teStart->time());
    in.end = secondsOf(m_teEnd->time());
    in.enabled = m_ckbEnable->isChecked();
    in.everyDay = m_ckbEveryDay->isChecked();
    for (int d = 0; d < 7; ++d)
        in.days[d] = m_dayBoxes[d]->isChecked();
    in.leaveSpace = m_sbLeaveSpace->value();
    in.packageTime = m_sbPackageTime->value();
    in.cover = m_rbRecover->isChecked();
    for (auto it = m_diskChecks.cbegin(); it != m_diskChecks.cend(); ++it) // QMap: ascending paths
        if (it.value()->isChecked())
            in.disks << it.key();
    return in;
}

void CRecordSettings::onApply()
{
    const int begin = secondsOf(m_teStart->time());
    const int end = secondsOf(m_teEnd->time());
    // A span has to lie within one day. From 22:00:00 to 06:00:00 gives 79200 >= 21600 and is
    // refused, as are equal times. The check applies even when recording is not enabled.
    if (begin >= end) {
        CMessageBox::information(QApplication::activeWindow(), tr("Prompt"),
                                 tr("the start time is larger than or equal to the end time,please select the right "
                                    "time!"),
                                 tr("OK"));
        return;
    }
    // Must be set before StartApplyThread, which copies it to m_nLastRunType and starts the worker
    // that branches on it.
    m_nThreadType = ThreadType_Apply;
    StartApplyThread();
    // Runs onEnableAllWindow at once. However fast the worker is, its queued
    // enableAllWindows(true) is handled only when the event loop runs again, so the page cannot be
    // left disabled by the two arriving in the wrong order.
    emit enableAllWindows(false);
    FancyMessageBox::showMessage(tr("Please Wait"));
}

void CRecordSettings::onDefault()
{
    // Only the answer 0 goes on to the run. The time span is not checked here, because defaultSet
    // writes fixed values and ignores m_input.
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), tr("Do you want to delete the record plan?"),
                              tr("Yes"), tr("No"))
        != 0)
        return;
    m_nThreadType = ThreadType_Default;
    StartApplyThread();
    emit enableAllWindows(false);
    FancyMessageBox::showMessage(tr("Please Wait"));
}

void CRecordSettings::StartApplyThread()
{
    // The last run has reported its end; its thread may still be returning.
    ThreadJoin::wait(&m_threadApply);
    // Written after the wait and before start(), so no worker is running while m_input changes.
    // The worker reads it without a lock.
    m_input = takeInput();
    m_nLastRunType = m_nThreadType;
    m_bRunning = true;
    m_bExitThread = false;
    m_threadApply.start(QThread::InheritPriority);
}

void CRecordSettings::StopApplyThread()
{
    m_bExitThread = true;
}

void CRecordSettings::setRunGateForTest(std::function<void()> gate)
{
    QMutexLocker lock(&s_gateMutex);
    s_runGate = std::move(gate);
}

int CRecordSettings::ApplyThread(void *page)
{
    if (!page)
        return 0;
    std::function<void()> gate;
    {
        // The gate is copied under the lock but called after it is released, so a gate that blocks
        // does not keep setRunGateForTest waiting.
        QMutexLocker lock(&s_gateMutex);
        gate = s_runGate;
    }
    if (gate)
        gate();
    auto *self = static_cast<CRecordSettings *>(page);
    // Anything other than ThreadType_Apply restores the defaults.
    if (self->m_nThreadType != ThreadType_Apply)
        self->defaultSet();
    else
        self->applySet();
    return 0;
}

// Runs on the worker in two stages: it puts the input into the records and checks the disks, then
// sends records and settings to the library. A failed disk check returns before the first Set
// call, so the library is left unchanged.
void CRecordSettings::applySet()
{
    QElapsedTimer clock;
    clock.start();
    m_bExitThread = true;
    const RunInput &in = m_input;
    const auto setDays = [&in](RecordPlanUnit *p) {
        p->_bDaysWeek = in.everyDay;
        p->_bMon = in.days[0];
        p->_bTue = in.days[1];
        p->_bWedn = in.days[2];
        p->_bThur = in.days[3];
        p->_bFri = in.days[4];
        p->_bSat = in.days[5];
        p->_bSun = in.days[6];
    };

    RecordPlanUnit *current = planOf(nCurrent);
    current->_nBeginTime = in.begin;
    current->_nEndTime = in.end;
    qCDebug(lcSettings) << "CRecordSettings: begin time =" << timeOf(in.begin) << in.begin << "end time =" << timeOf(in.end)
             << in.end << "nCurrent =" << nCurrent;
    // For "All" the times and days are copied to the 256 window records, which planOf creates
    // where needed, because the "All" record itself is never sent.
    if (nCurrent == kAllWindows) {
        for (int w = 0; w < kWindows; ++w) {
            RecordPlanUnit *p = planOf(w);
            p->_nBeginTime = current->_nBeginTime;
            p->_nEndTime = current->_nEndTime;
            setDays(p);
        }
    }

    RecordSettings settings;
    settings._bCover = in.cover;
    settings._nLeaveSpace = in.leaveSpace;
    settings._nPacageTime = in.packageTime;
    for (const QString &disk : in.disks) {
        const int free = GetDiskFreeSpaceW(disk);
        // Free space is in GiB and the reserve in MB, so the reserve is divided by 1024 and
        // rounded down. With 5000 the quotient is 4: 5 GiB free leaves 1 and passes, 4 leaves 0
        // and fails. An unreadable volume gives -1 and fails too. With no disk ticked the loop is
        // skipped and an empty list is stored.
        if (free - in.leaveSpace / 1024 < 1) {
            emit SaveError(tr("disk %1 was not enough free space, the free space must be more than 5GB").arg(disk));
            emit enableAllWindows(true);
            StopApplyThread();
            return;
        }
        settings._disks << LocalText::toLocal8(disk);
    }
    qCDebug(lcSettings) << "CRecordSettings: time1   ==" << clock.elapsed();

    current->_bEnabled = in.enabled;
    setDays(current);
    if (nCurrent == kAllWindows)
        for (int w = 0; w < kWindows; ++w)
            planOf(w)->_bEnabled = in.enabled;
    qCDebug(lcSettings) << "CRecordSettings: time2   ==" << clock.elapsed();

    // Sends each record that has a window number, not just the current one, so windows picked
    // earlier are written again with what their records hold. The "All" record has channel -1 and
    // is passed over.
    for (RecordPlanUnit *p : std::as_const(m_plans))
        if (p->_nChannel >= 0)
            Kestrin_Client_SetRecordPlan(p);
    qCDebug(lcSettings) << "CRecordSettings: time3   ==" << clock.elapsed();
    Kestrin_Client_SetRecordSettings(&settings);
    qCDebug(lcSettings) << "CRecordSettings: time4   ==" << clock.elapsed();

    StopApplyThread();
    // The result is told before the page comes back: the operator never
    // sees the page usable while its outcome is still untold.
    emit SaveSucess();
    emit enableAllWindows(true);
}

void CRecordSettings::defaultSet()
{
    // Works on the records already in m_plans and creates none. The "All" record is skipped, as in
    // applySet.
    for (RecordPlanUnit *p : std::as_const(m_plans)) {
        if (p->_nChannel < 0)
            continue;
        p->_bEnabled = false;
        p->_bDaysOfWeek = 0;
        p->_nBeginTime = 0;
        p->_nEndTime = 0;
        Kestrin_Client_SetRecordPlan(p);
    }
    RecordSettings settings;
    // Fixed values that do not depend on the limits in config.ini. When afterRestore reloads them,
    // the spin boxes show them pulled into the user's range.
    settings._nLeaveSpace = 5000;
    settings._nPacageTime = 60;
    settings._bCover = true;
    Kestrin_Client_SetRecordSettings(&settings);
    StopApplyThread();
    emit SaveSucess();
    emit enableAllWindows(true);
}

void CRecordSettings::afterRestore()
{
    // The reload comes first because it puts the stored plan into the widgets, and the last two
    // lines then replace part of it. The restored span is 0 to 0, which onApply would refuse,
    // while the full day shown here passes its check.
    onCurrentWindow(m_comboBoxWindow->currentIndex());
    updateSettings();
    m_ckbEnable->setChecked(false);
    showTimes(0, kDayEnd);
}

void CRecordSettings::onEnableAllWindow(bool bEnable)
{
    // A true while m_bRunning is set marks the end of a run. The flag is cleared first, then a
    // refresh held back by showEvent is made up for, and afterRestore comes last because the
    // refresh would overwrite its values. The page is enabled only after that, so nobody edits
    // widgets that are about to change.
    if (bEnable && m_bRunning) {
        m_bRunning = false;
        if (m_bRefreshAfterRun) {
            m_bRefreshAfterRun = false;
            updateSettings();
            updateWindows();
        }
        if (m_nLastRunType == ThreadType_Default)
            afterRestore();
    }
    setEnabled(bEnable);
}

void CRecordSettings::onSaveSucess()
{
    FancyMessageBox::showMessage(tr("Success!"));
}

void CRecordSettings::onSaveError(const QString &strError)
{
    FancyMessageBox::showMessage(strError);
}

// ===========================================================================
// Copy and paste (their buttons are not shown)
// ===========================================================================
void CRecordSettings::onCopy()
{
    // Uses value() and not planOf, so a missing record stays missing. The copy comes from the
    // record, so edits in the widgets that have not been applied are not part of it.
    const RecordPlanUnit *plan = m_plans.value(nCurrent);
    if (!plan)
        return;
    m_copyPlan._nChannel = plan->_nChannel;
    m_copyPlan._bEnabled = plan->_bEnabled;
    m_copyPlan._bDaysOfWeek = plan->_bDaysOfWeek;
    m_copyPlan._nBeginTime = plan->_nBeginTime;
    m_copyPlan._nEndTime = plan->_nEndTime;
    m_bCopy = true;
}

void CRecordSettings::onPaste()
{
    // m_bCopy is never reset, so one copied plan can be used for several pastes.
    if (!m_bCopy) {
        FancyMessageBox::showMessage(tr("Please select a plan to copy first!"));
        return;
    }
    // The copied channel number is not carried over, because _nChannel has to keep matching the
    // target's key in m_plans.
    if (RecordPlanUnit *plan = m_plans.value(nCurrent)) {
        plan->_bEnabled = m_copyPlan._bEnabled;
        plan->_bDaysOfWeek = m_copyPlan._bDaysOfWeek;
        plan->_nBeginTime = m_copyPlan._nBeginTime;
        plan->_nEndTime = m_copyPlan._nEndTime;
    }
    onCurrentWindow(m_comboBoxWindow->currentIndex());
}

void CRecordSettings::onCopyAll() {}
