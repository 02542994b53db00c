/*
 * Edits the recording periods of one weekday in the dialog's own copy of a plan. Each show loads
 * that day into six rows of start time, end time and type boxes. OK writes the rows back into the
 * copy, repeats the day on the other ticked weekdays and accepts the dialog; the caller then
 * fetches the plan with getInfo. The weekday index is used only after hasDay() has confirmed it.
 */
#include "crecordplanperiodwidget.h"

#include "recordplan.h"
#include "settings/settingsscale.h"
#include "shell/fancymessagebox.h"
#include "ui_crecordplanperiodwidget.h"

#include <QCheckBox>
#include <QTimeEdit>
#include <QToolButton>

using namespace RecordPlan;
using SettingsScale::gui;

namespace {

// Expects 0 to 86399, since QTime has no hour 24. 5430 becomes 1:30:30: 5430 / 3600 = 1, 90 % 60 =
// 30 and 5430 % 60 = 30.
QTime timeOfSecond(int second)
{
    return QTime(second / 3600, (second / 60) % 60, second % 60);
}

// The inverse of timeOfSecond, so a loaded time that is not edited is saved as the same number.
int secondOfTime(const QTime &time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

} // namespace

CRecordPlanPeriodWidget::CRecordPlanPeriodWidget(const tagKestrin_RecordPlanTime &plan, int nWeekDay,
                                                 QWidget *parent)
    : CBoxDialog(parent)
    , ui(std::make_unique<Ui::CRecordPlanPeriodWidget>())
    , m_nWeekDay(nWeekDay)
    , m_recordPlanTime(plan)
{
    ui->setupUi(this);
    setWindowTitle(tr("Record Plan Time"));
    setMaskRadius(kMaskRadiusPx);

    // Entry p of each of these five lists belongs to row p and to period p of the day.
    // kPeriodsPerDay must not exceed their length, as the loops index them with it.
    m_StartTimeEditList = {ui->timeEditStartTime_1, ui->timeEditStartTime_2, ui->timeEditStartTime_3,
                           ui->timeEditStartTime_4, ui->timeEditStartTime_5, ui->timeEditStartTime_6};
    m_EndTimeEditList = {ui->timeEditEndTime_1, ui->timeEditEndTime_2, ui->timeEditEndTime_3,
                         ui->timeEditEndTime_4, ui->timeEditEndTime_5, ui->timeEditEndTime_6};
    m_checkBoxNormalList = {ui->checkBoxNormal_1, ui->checkBoxNormal_2, ui->checkBoxNormal_3,
                            ui->checkBoxNormal_4, ui->checkBoxNormal_5, ui->checkBoxNormal_6};
    m_checkBoxMotionList = {ui->checkBoxMontion_1, ui->checkBoxMontion_2, ui->checkBoxMontion_3,
                            ui->checkBoxMontion_4, ui->checkBoxMontion_5, ui->checkBoxMontion_6};
    m_checkBoxAlarmList = {ui->checkBoxAlarm_1, ui->checkBoxAlarm_2, ui->checkBoxAlarm_3,
                           ui->checkBoxAlarm_4, ui->checkBoxAlarm_5, ui->checkBoxAlarm_6};
    // Sunday is 0 and Saturday 6. The position is also the index into the plan's days, so a
    // changed order would copy periods to the wrong weekday.
    m_checkBoxWeekDayList = {ui->checkBoxSunday,   ui->checkBoxMonday, ui->checkBoxTuesday, ui->checkBoxWednesday,
                             ui->checkBoxThursday, ui->checkBoxFriday, ui->checkBoxSaturday};

    // The edited day is ticked and locked, because its periods are saved in any case.
    if (hasDay()) {
        m_checkBoxWeekDayList.at(m_nWeekDay)->setChecked(true);
        m_checkBoxWeekDayList.at(m_nWeekDay)->setEnabled(false);
    }
    // Works through the lists, so they must be filled by now.
    limitUi();

    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CRecordPlanPeriodWidget::onBtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CRecordPlanPeriodWidget::onBtnCancel);
    connect(ui->checkBoxAllWeek, &QCheckBox::stateChanged, this, &CRecordPlanPeriodWidget::onSelectAllWeek);
}

CRecordPlanPeriodWidget::~CRecordPlanPeriodWidget() = default;

void CRecordPlanPeriodWidget::limitUi()
{
    ui->gridLayout_5->setContentsMargins(gui(40), gui(40), gui(40), gui(20));
    for (QLabel *label : {ui->labelPeriod_1, ui->labelPeriod_2, ui->labelPeriod_3, ui->labelPeriod_4,
                          ui->labelPeriod_5, ui->labelPeriod_6})
        label->setFixedSize(gui(60), gui(22));
    for (int p = 0; p < kPeriodsPerDay; ++p) {
        m_StartTimeEditList.at(p)->setFixedSize(gui(100), gui(22));
        m_EndTimeEditList.at(p)->setFixedSize(gui(100), gui(22));
        m_checkBoxNormalList.at(p)->setFixedHeight(gui(22));
        m_checkBoxMotionList.at(p)->setFixedHeight(gui(22));
        m_checkBoxAlarmList.at(p)->setFixedHeight(gui(22));
    }
    for (QCheckBox *box : m_checkBoxWeekDayList)
        box->setFixedHeight(gui(22));
    ui->checkBoxAllWeek->setFixedHeight(gui(22));
    ui->toolButtonOK->setFixedSize(gui(75), gui(25));
    ui->toolButtonCancel->setFixedSize(gui(75), gui(25));
    // Comes last so that the dialog takes its size from the fixed sizes set above.
    adjustSize();
}

// The return value is 1 in every case and tells nothing about OK or Cancel. The copy holds the
// complete edit only once onSaveInfo has returned true.
int CRecordPlanPeriodWidget::getInfo(tagKestrin_RecordPlanTime &out) const
{
    out = m_recordPlanTime;
    return 1;
}

// Fills the fields before the base class handles the event. Showing the dialog again reloads them
// from the copy.
void CRecordPlanPeriodWidget::showEvent(QShowEvent *event)
{
    iniDlg();
    CBoxDialog::showEvent(event);
}

void CRecordPlanPeriodWidget::iniDlg()
{
    if (!hasDay())
        return;
    const tagKestrin_RecordPlanTimeInfo &day = m_recordPlanTime.stRecordPanInfo[m_nWeekDay];
    for (int p = 0; p < kPeriodsPerDay; ++p) {
        const tagKestrin_RecordPlanTimeInfo_Day &period = day.stRecordPlanInfoDay[p];
        const int start = period.nStartTime;
        // An empty period opens as the whole day with no type ticked.
        const int end = (start == 0 && period.nEndTime == 0) ? kDayEndSecond : period.nEndTime;
        m_StartTimeEditList.at(p)->setTime(timeOfSecond(start));
        m_EndTimeEditList.at(p)->setTime(timeOfSecond(end));
        // nRecordType is a set of bits, so one period can have several types ticked at once.
        m_checkBoxNormalList.at(p)->setChecked(period.nRecordType & kTypeNormal);
        m_checkBoxMotionList.at(p)->setChecked(period.nRecordType & kTypeMotion);
        m_checkBoxAlarmList.at(p)->setChecked(period.nRecordType & kTypeAlarm);
    }
}

// Returns false at the first row whose times are refused, after telling the user. Without a valid
// day there is nothing to store and it reports success.
bool CRecordPlanPeriodWidget::onSaveInfo()
{
    if (!hasDay())
        return true;
    tagKestrin_RecordPlanTimeInfo &day = m_recordPlanTime.stRecordPanInfo[m_nWeekDay];
    for (int p = 0; p < kPeriodsPerDay; ++p) {
        tagKestrin_RecordPlanTimeInfo_Day &period = day.stRecordPlanInfoDay[p];
        period.nStartTime = secondOfTime(m_StartTimeEditList.at(p)->time());
        period.nEndTime = secondOfTime(m_EndTimeEditList.at(p)->time());
        // Equal times pass. A period can't run past midnight: 22:00 to 02:00 is 79200 to 7200 and
        // is refused, so it has to be entered as two periods on two days.
        if (period.nEndTime < period.nStartTime) {
            FancyMessageBox::showMessage(tr("The begin time should be earlier than the end time!"));
            return false;
        }
        // No type ticked gives 0. An empty period left as it opened is therefore stored as the
        // whole day with type 0.
        period.nRecordType = (m_checkBoxAlarmList.at(p)->isChecked() ? kTypeAlarm : 0)
                             | (m_checkBoxMotionList.at(p)->isChecked() ? kTypeMotion : 0)
                             | (m_checkBoxNormalList.at(p)->isChecked() ? kTypeNormal : 0);
    }
    // Runs after the loop so that the day copied is complete. A ticked weekday loses all its
    // former periods; an unticked one keeps them.
    for (int d = 0; d < kDays; ++d)
        if (d != m_nWeekDay && m_checkBoxWeekDayList.at(d)->isChecked())
            m_recordPlanTime.stRecordPanInfo[d] = day;
    return true;
}

// When a row is refused the dialog stays open with the entries still in the fields.
void CRecordPlanPeriodWidget::onBtnOK()
{
    if (onSaveInfo())
        accept();
}

// Skips onSaveInfo, so what stands in the fields is not taken over.
void CRecordPlanPeriodWidget::onBtnCancel()
{
    close();
}

// The state is 0 for unticked and 2 for ticked. Unticking the box also clears days that were
// ticked by hand; the edited day is left alone.
void CRecordPlanPeriodWidget::onSelectAllWeek(int state)
{
    for (int d = 0; d < kDays; ++d)
        if (d != m_nWeekDay)
            m_checkBoxWeekDayList.at(d)->setChecked(state > 0);
}
