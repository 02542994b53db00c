// "Record Plan Time": the six periods of one day of a record-plan week as
// start and end times with their record types, and the other week days that
// receive the same periods.  Works on its own copy of the week; the caller
// takes it back with getInfo() once exec() returned accepted.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QList>
#include <memory>

class QCheckBox;
class QTimeEdit;

namespace Ui {
class CRecordPlanPeriodWidget;
}

class CRecordPlanPeriodWidget : public CBoxDialog
{
    Q_OBJECT
public:
    // Corners are cut with this radius whatever the GUI scale.
    static constexpr int kMaskRadiusPx = 15;

    CRecordPlanPeriodWidget(const tagKestrin_RecordPlanTime &plan, int nWeekDay, QWidget *parent = nullptr);
    ~CRecordPlanPeriodWidget() override;

    // The whole week as edited; returns 1.
    int getInfo(tagKestrin_RecordPlanTime &out) const;

    QTimeEdit *startTimeEdit(int period) const { return m_StartTimeEditList.value(period); }
    QTimeEdit *endTimeEdit(int period) const { return m_EndTimeEditList.value(period); }
    QCheckBox *normalBox(int period) const { return m_checkBoxNormalList.value(period); }
    QCheckBox *motionBox(int period) const { return m_checkBoxMotionList.value(period); }
    QCheckBox *alarmBox(int period) const { return m_checkBoxAlarmList.value(period); }
    QCheckBox *weekDayBox(int day) const { return m_checkBoxWeekDayList.value(day); }

public slots:
    void onBtnOK();
    void onBtnCancel();
    void onSelectAllWeek(int state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();
    void iniDlg();
    bool onSaveInfo();
    bool hasDay() const { return m_nWeekDay >= 0 && m_nWeekDay < 7; }

    std::unique_ptr<Ui::CRecordPlanPeriodWidget> ui;
    QList<QTimeEdit *> m_StartTimeEditList;
    QList<QTimeEdit *> m_EndTimeEditList;
    QList<QCheckBox *> m_checkBoxNormalList;
    QList<QCheckBox *> m_checkBoxMotionList;
    QList<QCheckBox *> m_checkBoxAlarmList;
    QList<QCheckBox *> m_checkBoxWeekDayList;
    int m_nWeekDay;
    tagKestrin_RecordPlanTime m_recordPlanTime;
};
