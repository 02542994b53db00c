/*
 * Runs the week timetable of the selected channel between the library, two in-memory plans and the
 * day rows. Showing the tab fills the channel box, and picking a channel loads its plan into
 * m_recordPlanTime and a copy into m_recordPlanTimeNew, which the rows and the period dialog then
 * change. Save and Default freeze that copy with the checked copy targets into m_job and start the
 * worker. The worker reports back through SaveSucess and then enableAllWindows(true), and the GUI
 * thread takes over the stored plan. The page is disabled during a run, so m_job has one user at a
 * time.
 */
#include "crecordplantimesetwidget.h"
#include "core/threadjoin.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "crecordplanperiodwidget.h"
#include "recordplan.h"
#include "settings/settingsscale.h"
#include "shell/ccheckcombox.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/ctimeperiodweekdaywidget.h"
#include "shell/fancymessagebox.h"
#include "shell/hourruler.h"
#include "ui_crecordplantimesetwidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSignalMapper>
#include <QToolButton>
#include <cstring>

using namespace RecordPlan;
using SettingsScale::gui;

namespace {

// Stands in both the device and the channel place of the "All" entry, so checkedCopyTargets() can
// tell it from a real channel.
constexpr int kAllItemId = CCheckCombox::kAllItemId;
// Type row 0 is Normal (bit 2), row 1 Smart alert (bit 1), row 2 Alarm (bit 0).
constexpr int kRowBits[3] = {2, 1, 0};
// Must match the number of entries in kRowBits, since both are handed to initTimeConfig()
// together.
constexpr int kRowsShown = 3;
constexpr int kDayRowHeightPx = 42;

// Index 0 is Sunday, the same index as in stRecordPanInfo. The macro just marks the names for
// translation; tr() in the constructor looks them up at run time.
const char *const kDayNames[kDays] = {QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Sunday"),
                                      QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Monday"),
                                      QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Tuesday"),
                                      QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Wednesday"),
                                      QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Thursday"),
                                      QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Friday"),
                                      QT_TRANSLATE_NOOP("CRecordPlanTimeSetWidget", "Saturday")};

// Checked, unchecked and disabled boxes get the same picture, so the box reads as a colour legend
// and not as a switch. %1 and %2 occur several times and are filled in one call.
QString legendSheet(const char *picture)
{
    return QStringLiteral("QCheckBox{spacing: 5px;}QCheckBox::indicator:unchecked{image:url(%1/icons/%2);}"
                          "QCheckBox::indicator:checked{image:url(%1/icons/%2);}"
                          "QCheckBox::indicator:checked:disabled{image:url(%1/icons/%2);}")
        .arg(CStyleManager::styleDir(), QLatin1String(picture));
}

QString channelText(const tagKestrin_RecordPlanDevice &device)
{
    // Both names go into one arg() call: with two chained calls, a device name containing "%2"
    // would be taken as a placeholder for the channel name.
    return QStringLiteral("%1:%2").arg(LocalText::readField(device.szDeviceName),
                                       LocalText::readField(device.szChannelName));
}

} // namespace

// Builds the rows, the copy list and the thread before connecting the channel box, because
// onRecordChannelChanged() uses them all. No channel is loaded here; that waits for showEvent().
CRecordPlanTimeSetWidget::CRecordPlanTimeSetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::CRecordPlanTimeSetWidget>())
    , m_pDeviceInfo(std::make_unique<tagKestrin_RecordPlanDevice[]>(kMaxChannels))
{
    ui->setupUi(this);
    limitUi();

    auto *outer = new QGridLayout(ui->widgetPeriod);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QGridLayout;
    inner->setVerticalSpacing(0);
    m_signalMapper = new QSignalMapper(this);
    // One slot serves all seven period buttons: a click goes to map(), which looks up the day
    // stored for that button and sends it on as mappedInt.
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &CRecordPlanTimeSetWidget::onPeriodSetSignalMapper);

    auto *weekPlan = new QLabel(tr("Week Plan"), this);
    weekPlan->setFixedSize(gui(80), gui(20));
    inner->addWidget(weekPlan, 0, 0);
    auto *ruler = new CRecordPlanPeriodTextWidget(this);
    ruler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ruler->setFixedHeight(gui(20));
    inner->addWidget(ruler, 0, 1);

    const QString buttonSheet =
        QStringLiteral("QToolButton{border:0px;border-image:url(%1/icons/periodset_normal.png)}"
                       "QToolButton:hover{border:0px;border-image:url(%1/icons/periodset_over.png)}"
                       "QToolButton:checked{border:0px;border-image:url(%1/icons/periodset_over.png);"
                       "color:rgb(250,250,250)}")
            .arg(CStyleManager::styleDir());
    for (int day = 0; day < kDays; ++day) {
        auto *label = new QLabel(tr(kDayNames[day]), this);
        label->setFixedSize(gui(80), gui(25));
        auto *row = new CTimePeriodWeekDayWidget(day, this);
        connect(row, &CTimePeriodWeekDayWidget::mouseReleaseWeekDayWidget, this,
                &CRecordPlanTimeSetWidget::onMouseReleaseWeekDayWidget);
        // Appended in day order, so the list index is the week day that fillDayRows() and
        // onBtnSave() count on.
        m_listTimeWeekDayWidget << row;
        row->initTimeConfig(kRowsShown, kPeriodsPerDay, kRowBits);
        row->setRecordPlanTimeInfo(&m_recordPlanTime.stRecordPanInfo[day]);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setFixedHeight(gui(kDayRowHeightPx));
        auto *button = new QToolButton(this);
        button->setFixedSize(gui(20), gui(20));
        button->setStyleSheet(buttonSheet);
        m_periodButtons << button;
        m_signalMapper->setMapping(button, day);
        connect(button, &QToolButton::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        // Sunday sits in the inner grid, straight under the ruler.
        QGridLayout *grid = day == 0 ? inner : outer;
        // Row 0 of the outer grid belongs to the inner grid, which spans its three columns. Monday
        // (day 1) therefore lands in outer row 1 and Saturday in row 6, while Sunday takes inner
        // row 1.
        const int gridRow = day == 0 ? 1 : day;
        grid->addWidget(label, gridRow, 0);
        grid->addWidget(row, gridRow, 1);
        grid->addWidget(button, gridRow, 2);
    }
    outer->addLayout(inner, 0, 0, 1, 3);

    m_checkComboxCopyChannel = new CCheckCombox(this);
    m_checkComboxCopyChannel->setFixedSize(gui(200), gui(30));
    ui->gridLayout_2->addWidget(m_checkComboxCopyChannel, 0, 1);

    m_threadApply.SetThreadProcess(&CRecordPlanTimeSetWidget::ApplyThread, this);
    m_bExitThread = false;
    // Both signals are emitted from the worker, while this object lives in the GUI thread. The
    // default connection type queues them there, so the slots may touch widgets.
    connect(this, &CRecordPlanTimeSetWidget::SaveSucess, this, &CRecordPlanTimeSetWidget::onSaveSucess);
    connect(this, &CRecordPlanTimeSetWidget::enableAllWindows, this, &CRecordPlanTimeSetWidget::onEnableAllWindow);
    ui->checkBoxNormal->setStyleSheet(legendSheet("normal.png"));
    ui->checkBoxMotion->setStyleSheet(legendSheet("motion.png"));
    ui->checkBoxAlarm->setStyleSheet(legendSheet("alarm.png"));
    ui->checkBoxMotionAlarm->hide();
    ui->comboBoxCopyChannel->hide();
    ui->toolButtonDefault->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonSave->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->comboBoxRecordChannel, &QComboBox::currentIndexChanged, this,
            &CRecordPlanTimeSetWidget::onRecordChannelChanged);
    connect(ui->toolButtonDefault, &QToolButton::clicked, this, &CRecordPlanTimeSetWidget::onBtnDefault);
    connect(ui->toolButtonSave, &QToolButton::clicked, this, &CRecordPlanTimeSetWidget::onBtnSave);
}

CRecordPlanTimeSetWidget::~CRecordPlanTimeSetWidget()
{
    // The worker runs on a raw pointer to this object and uses m_job, so it has to end before the
    // members are destroyed.
    StopApplyThread();
}

QComboBox *CRecordPlanTimeSetWidget::channelBox() const
{
    return ui->comboBoxRecordChannel;
}

QToolButton *CRecordPlanTimeSetWidget::saveButton() const
{
    return ui->toolButtonSave;
}

QToolButton *CRecordPlanTimeSetWidget::defaultButton() const
{
    return ui->toolButtonDefault;
}

void CRecordPlanTimeSetWidget::limitUi()
{
    ui->comboBoxRecordChannel->setFixedSize(gui(200), gui(25));
    ui->checkBoxNormal->setFixedHeight(gui(25));
    ui->checkBoxMotion->setFixedHeight(gui(25));
    ui->checkBoxAlarm->setFixedHeight(gui(25));
    ui->toolButtonDefault->setFixedSize(gui(80), gui(25));
    ui->toolButtonSave->setFixedSize(gui(80), gui(25));
}

// ---- channels -----------------------------------------------------------------

void CRecordPlanTimeSetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Cleared on each show, so nothing of an earlier, longer list is left in the buffer.
    std::memset(m_pDeviceInfo.get(), 0, sizeof(tagKestrin_RecordPlanDevice) * kMaxChannels);
    // The buffer holds kMaxChannels records: the library is told so, and an
    // error code lists nothing.
    const int listed = CGlobalLogic::Instance()->getAllRecordPlanDevices(m_pDeviceInfo.get(), kMaxChannels);
    // A negative error code becomes 0, and a count above the buffer size is cut to it, so later
    // loops over m_DeviceNum stay inside m_pDeviceInfo.
    m_DeviceNum = qBound(0, listed, kMaxChannels);
    showDevicesList(m_pDeviceInfo.get(), m_DeviceNum);
}

// Refills the channel box and loads the first channel. Each item carries "device:channel" as its
// data, for example "12:3", which onRecordChannelChanged() splits again.
int CRecordPlanTimeSetWidget::showDevicesList(const tagKestrin_RecordPlanDevice *devices, int count)
{
    QComboBox *box = ui->comboBoxRecordChannel;
    // While this is false, index changes caused by clear() and by the first addItem() only empty
    // the page. Otherwise filling the box would already load plans or ask about saving.
    m_bNeedGetTimeConfig = false;
    box->clear();
    box->setCurrentIndex(-1);
    for (int i = 0; i < count; ++i)
        box->addItem(channelText(devices[i]),
                     QStringLiteral("%1:%2").arg(devices[i].lDeviceID).arg(devices[i].nChannel));
    m_bNeedGetTimeConfig = true;
    m_nLastRecordChannelIndex = -1;
    // Adding to an empty box selects item 0 by itself. Going to -1 first makes the next line a
    // real change, which sends the signal that loads the first channel. With no items the index
    // stays -1 and nothing is loaded.
    box->setCurrentIndex(-1);
    box->setCurrentIndex(0);
    return 1;
}

// Called whenever the working plan changes other than through a row itself, as the rows do not
// follow it on their own.
void CRecordPlanTimeSetWidget::fillDayRows(const tagKestrin_RecordPlanTime &plan)
{
    for (int day = 0; day < kDays; ++day) {
        m_listTimeWeekDayWidget.at(day)->setRecordPlanTimeInfo(&plan.stRecordPanInfo[day]);
        m_listTimeWeekDayWidget.at(day)->update();
    }
}

// Loads the plan of the chosen channel, after offering to save edits of the one before. A negative
// index, or a box that is still being filled, empties the working plan, the rows and the copy list
// instead.
void CRecordPlanTimeSetWidget::onRecordChannelChanged(int index)
{
    if (index < 0 || !m_bNeedGetTimeConfig) {
        m_nLastRecordChannelIndex = -1;
        m_checkComboxCopyChannel->clear();
        m_recordPlanTimeNew = {};
        fillDayRows(m_recordPlanTimeNew);
        return;
    }
    if (index == m_nLastRecordChannelIndex)
        return;
    // An index of -1 means no channel is loaded, so there are no edits to ask about, as on the
    // first load after a show.
    if (m_nLastRecordChannelIndex != -1 && isHasChanged()) {
        const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                                 tr("Time config has changed!") + tr("Whether to save?"), tr("Yes"),
                                                 tr("No"));
        if (answer == 0) {
            // The edits are saved under their own channel; the newly chosen
            // one is not loaded.
            onBtnSave();
            return;
        }
    }
    // Item data "12:3" gives device 12 and channel 3.
    const QStringList fields = ui->comboBoxRecordChannel->itemData(index).toString().split(QLatin1Char(':'));
    const long deviceId = fields.value(0).toLong();
    const int channel = fields.value(1).toInt();
    // A result of 0 is treated as no stored plan. The empty week still gets the device and
    // channel, so that a later Save stores it under this channel.
    if (CGlobalLogic::Instance()->getRecordPlanTimeByIDandChannel(&m_recordPlanTime, deviceId, channel) == 0) {
        m_recordPlanTime = {};
        m_recordPlanTime.lDevID = deviceId;
        m_recordPlanTime.nChannel = channel;
    }
    // Saved and working plan start out equal, which is what makes isHasChanged() false until
    // something is edited.
    m_recordPlanTimeNew = m_recordPlanTime;
    m_nLastRecordChannelIndex = index;
    fillDayRows(m_recordPlanTimeNew);
    rebuildCopyList(deviceId, channel);
}

// Fills the copy list from the device records of the last show, with nothing checked, so targets
// chosen for one channel are not carried over to the next.
void CRecordPlanTimeSetWidget::rebuildCopyList(long deviceId, int channel)
{
    m_checkComboxCopyChannel->clear();
    if (m_DeviceNum > 0)
        m_checkComboxCopyChannel->appendItem(tr("All"), false, kAllItemId, kAllItemId);
    int own = -1;
    for (int i = 0; i < m_DeviceNum; ++i) {
        const tagKestrin_RecordPlanDevice &device = m_pDeviceInfo[i];
        // count() is read before the append, so it is the index the own channel is about to get.
        // With "All" at 0, the third device record (i = 2) gives 3.
        if (own < 0 && device.lDeviceID == deviceId && device.nChannel == channel)
            own = m_checkComboxCopyChannel->count();
        m_checkComboxCopyChannel->appendItem(channelText(device), false, device.lDeviceID, device.nChannel);
    }
    // The edited channel is no copy target of itself; names may repeat, so
    // it is found by device and channel.
    if (own >= 0)
        m_checkComboxCopyChannel->removeItem(own);
}

// Reads the item data as three fields, device, channel and check state: "12:3:1" is a target,
// "12:3:0" is not. A missing third field converts to 0 and is skipped too.
QList<CRecordPlanTimeSetWidget::CopyTarget> CRecordPlanTimeSetWidget::checkedCopyTargets() const
{
    QList<CopyTarget> targets;
    for (int i = 0; i < m_checkComboxCopyChannel->count(); ++i) {
        const QStringList fields = m_checkComboxCopyChannel->itemData(i).toString().split(QLatin1Char(':'));
        if (fields.value(2).toInt() == 0)
            continue;
        // "All" can be checked like the others but names no channel, so it must not become a
        // target.
        if (fields.value(0) == QString::number(kAllItemId) && fields.value(1) == QString::number(kAllItemId))
            continue;
        targets << CopyTarget{fields.value(0).toLong(), fields.value(1).toInt(), m_checkComboxCopyChannel->itemText(i)};
    }
    return targets;
}

// Compares the fields one by one, so padding bytes in the structures cannot count as a change. A
// period differs when its type, start or end does.
bool CRecordPlanTimeSetWidget::isHasChanged() const
{
    const tagKestrin_RecordPlanTime &a = m_recordPlanTime;
    const tagKestrin_RecordPlanTime &b = m_recordPlanTimeNew;
    if (a.lDevID != b.lDevID || a.nChannel != b.nChannel)
        return true;
    for (int day = 0; day < kDays; ++day)
        for (int p = 0; p < kPeriodsPerDay; ++p) {
            const tagKestrin_RecordPlanTimeInfo_Day &x = a.stRecordPanInfo[day].stRecordPlanInfoDay[p];
            const tagKestrin_RecordPlanTimeInfo_Day &y = b.stRecordPanInfo[day].stRecordPlanInfoDay[p];
            if (x.nRecordType != y.nRecordType || x.nStartTime != y.nStartTime || x.nEndTime != y.nEndTime)
                return true;
        }
    return false;
}

// ---- editing ------------------------------------------------------------------

void CRecordPlanTimeSetWidget::onMouseReleaseWeekDayWidget(int nWeek)
{
    // The day indexes both the row list and the week array, so it has to be from 0 to 6.
    if (nWeek < 0 || nWeek >= kDays)
        return;
    // The row writes into a local copy, which is taken over when the result is not negative. On a
    // negative result the working plan keeps its old periods for that day.
    tagKestrin_RecordPlanTimeInfo day = m_recordPlanTimeNew.stRecordPanInfo[nWeek];
    if (m_listTimeWeekDayWidget.at(nWeek)->getRecordPlanTimeInfo(&day) >= 0)
        m_recordPlanTimeNew.stRecordPanInfo[nWeek] = day;
}

// The dialog edits its own copy of the week, so cancelling leaves the working plan as it was. All
// rows are refilled after OK, because the dialog can give the same periods to other days.
void CRecordPlanTimeSetWidget::onPeriodSetSignalMapper(int day)
{
    CRecordPlanPeriodWidget dialog(m_recordPlanTimeNew, day, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.getInfo(m_recordPlanTimeNew);
    fillDayRows(m_recordPlanTimeNew);
}

// ---- storing ------------------------------------------------------------------

void CRecordPlanTimeSetWidget::onBtnSave()
{
    m_nThreadType = ThreadType_Apply;
    bool overLimit = false;
    // Reads the rows once more, so the stored plan matches what they show. A day over the limit
    // brings up a message but does not stop the save.
    for (int day = 0; day < kDays; ++day) {
        // A day whose cells need more periods than a day holds keeps its
        // record as loaded or as the period dialog set it.
        tagKestrin_RecordPlanTimeInfo read = m_recordPlanTimeNew.stRecordPanInfo[day];
        if (m_listTimeWeekDayWidget.at(day)->getRecordPlanTimeInfo(&read) >= 0)
            m_recordPlanTimeNew.stRecordPanInfo[day] = read;
        else
            overLimit = true;
    }
    if (overLimit)
        FancyMessageBox::showMessage(tr("Section Limit"));
    StartApplyThread(ThreadType_Apply);
}

// Does not read the rows: defaultSet() replaces the periods of all days and keeps just the device
// and channel of the plan.
void CRecordPlanTimeSetWidget::onBtnDefault()
{
    StartApplyThread(ThreadType_Default);
}

// Takes the snapshot and starts the worker. The wait must come first, since a worker that has sent
// its last signal may not have returned yet and m_job is overwritten below.
void CRecordPlanTimeSetWidget::StartApplyThread(int kind)
{
    // The last run may still be returning after its final signal.
    ThreadJoin::wait(&m_threadApply);
    m_nThreadType = kind;
    m_job = Job{};
    m_job.kind = kind;
    m_job.plan = m_recordPlanTimeNew;
    // Targets are collected here because reading the copy list is GUI work; the worker gets plain
    // values.
    m_job.targets = checkedCopyTargets();
    m_bExitThread = false;
    m_threadApply.start(QThread::InheritPriority);
    // Emitted on the GUI thread, so the page is disabled at once. The worker's
    // enableAllWindows(true) is queued and comes after it, even when the worker finishes first.
    emit enableAllWindows(false);
    FancyMessageBox::showMessage(tr("Please Wait"));
}

void CRecordPlanTimeSetWidget::StopApplyThread()
{
    m_bExitThread = true;
    m_threadApply.stopAndWait();
}

// Static, as the thread takes a plain function and a pointer; the pointer is the page itself. The
// kind in m_job picks the work.
int CRecordPlanTimeSetWidget::ApplyThread(void *param)
{
    auto *self = static_cast<CRecordPlanTimeSetWidget *>(param);
    if (!self)
        return 0;
    if (self->m_job.kind != ThreadType_Apply)
        self->defaultSet();
    else
        self->applySet();
    return 0;
}

// Stores the plan once per target, with only device and channel replaced. A failed target does not
// end the loop; its name is kept for the message in onEnableAllWindow().
void CRecordPlanTimeSetWidget::storeCopies()
{
    for (const CopyTarget &target : m_job.targets) {
        tagKestrin_RecordPlanTime copy = m_job.plan;
        copy.lDevID = target.deviceId;
        copy.nChannel = target.channel;
        if (CGlobalLogic::Instance()->addRecordPlanTime(&copy) <= 0)
            m_job.failedTargets << target.name;
    }
}

// Copies are stored whether or not the edited channel's own store succeeded, unlike in
// defaultSet().
void CRecordPlanTimeSetWidget::applySet()
{
    m_job.stored = CGlobalLogic::Instance()->addRecordPlanTime(&m_job.plan) > 0;
    storeCopies();
    if (m_job.stored)
        emit SaveSucess();
    // Sent after failures too, or the page would stay disabled. It follows SaveSucess, so the
    // stored plan is taken over before the user can edit again.
    emit enableAllWindows(true);
}

void CRecordPlanTimeSetWidget::defaultSet()
{
    // Every day records Normal all day: one period, the others empty.
    for (tagKestrin_RecordPlanTimeInfo &day : m_job.plan.stRecordPanInfo) {
        // Clearing the whole day first leaves the periods after the first one empty, whatever was
        // set before.
        day = {};
        day.nPeriodNum = 1;
        day.stRecordPlanInfoDay[0] = {kTypeNormal, 0, kDayEndSecond};
    }
    m_job.stored = CGlobalLogic::Instance()->addRecordPlanTime(&m_job.plan) > 0;
    // Default is copied to other channels only once the edited channel itself has it.
    if (m_job.stored) {
        storeCopies();
        emit SaveSucess();
    }
    emit enableAllWindows(true);
}

// Makes the stored plan both saved and working plan, so switching channels asks no question. After
// a Default the rows still show the old periods and are refilled; a Save was read from them.
void CRecordPlanTimeSetWidget::onSaveSucess()
{
    m_recordPlanTimeNew = m_job.plan;
    m_recordPlanTime = m_job.plan;
    if (m_job.kind == ThreadType_Default) {
        FancyMessageBox::showMessage(tr("Default Success"));
        fillDayRows(m_recordPlanTimeNew);
    } else {
        FancyMessageBox::showMessage(tr("Save Success"));
    }
}

void CRecordPlanTimeSetWidget::onEnableAllWindow(bool bEnable)
{
    if (bEnable) {
        // A Default that was not stored still leaves its periods in the
        // working plan; the rows keep what they showed.
        if (!m_job.stored && m_job.kind == ThreadType_Default)
            m_recordPlanTimeNew = m_job.plan;
        // Failed copies are reported even when the edited channel was stored, as the two results
        // are independent.
        if (!m_job.failedTargets.isEmpty())
            FancyMessageBox::showMessage(tr("Not saved for: %1").arg(m_job.failedTargets.join(QStringLiteral(", "))));
    }
    // Disabling the page also disables its child widgets, so the user cannot start a second run or
    // switch channels while the worker uses m_job.
    setEnabled(bEnable);
}
