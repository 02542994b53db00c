// The "Time Set" tab of the record-plan page: the week timetable of one
// record-plan channel at a time, as seven day rows of half-hour cells in
// three record-type rows, a period dialog per day for exact times, a list of
// other channels to copy the timetable to, Save and Default.
//
// Edits go into the working plan; Save and Default store it through a
// worker thread and make it the saved plan when the edited channel's store
// succeeds.  The worker gets a snapshot taken on the GUI thread before it
// starts (plan, copy targets, kind) and never touches a widget.
#pragma once

#include "core/mythread.h"
#include "kestrinclient.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class CCheckCombox;
class CTimePeriodWeekDayWidget;
class QComboBox;
class QSignalMapper;
class QToolButton;

namespace Ui {
class CRecordPlanTimeSetWidget;
}

class CRecordPlanTimeSetWidget : public QWidget
{
    Q_OBJECT
public:
    enum ThreadType { ThreadType_Apply = 0, ThreadType_Default = 1 };

    explicit CRecordPlanTimeSetWidget(QWidget *parent = nullptr);
    ~CRecordPlanTimeSetWidget() override;

    // For the page's own tests.
    QComboBox *channelBox() const;
    CCheckCombox *copyBox() const { return m_checkComboxCopyChannel; }
    QToolButton *saveButton() const;
    QToolButton *defaultButton() const;
    QToolButton *periodButton(int day) const { return m_periodButtons.value(day); }
    CTimePeriodWeekDayWidget *dayRow(int day) const { return m_listTimeWeekDayWidget.value(day); }
    const tagKestrin_RecordPlanTime &savedPlan() const { return m_recordPlanTime; }
    const tagKestrin_RecordPlanTime &workingPlan() const { return m_recordPlanTimeNew; }
    int loadedChannelIndex() const { return m_nLastRecordChannelIndex; }
    bool isWorking() const { return m_threadApply.isRunning(); }

signals:
    void SaveSucess();
    void enableAllWindows(bool bEnable);

public slots:
    void onRecordChannelChanged(int index);
    void onPeriodSetSignalMapper(int day);
    void onMouseReleaseWeekDayWidget(int nWeek);
    void onBtnDefault();
    void onBtnSave();
    void onSaveSucess();
    void onEnableAllWindow(bool bEnable);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One channel the timetable is copied to.
    struct CopyTarget
    {
        long deviceId = 0;
        int channel = 0;
        QString name;
    };
    // What the worker works on, taken before it starts, and what it found.
    struct Job
    {
        int kind = ThreadType_Apply;
        tagKestrin_RecordPlanTime plan{};
        QList<CopyTarget> targets;
        bool stored = false;
        QStringList failedTargets;
    };

    void limitUi();
    int showDevicesList(const tagKestrin_RecordPlanDevice *devices, int count);
    bool isHasChanged() const;
    void fillDayRows(const tagKestrin_RecordPlanTime &plan);
    void rebuildCopyList(long deviceId, int channel);
    QList<CopyTarget> checkedCopyTargets() const;
    void StartApplyThread(int kind);
    void StopApplyThread();

    static int ApplyThread(void *param);
    void applySet();
    void defaultSet();
    void storeCopies();

    bool m_bExitThread = false;
    CZorvikThread m_threadApply;
    int m_nThreadType = ThreadType_Apply;
    std::unique_ptr<Ui::CRecordPlanTimeSetWidget> ui;
    CCheckCombox *m_checkComboxCopyChannel = nullptr;
    QList<CTimePeriodWeekDayWidget *> m_listTimeWeekDayWidget;
    QList<QToolButton *> m_periodButtons;
    QSignalMapper *m_signalMapper = nullptr;
    tagKestrin_RecordPlanTime m_recordPlanTime{};
    tagKestrin_RecordPlanTime m_recordPlanTimeNew{};
    std::unique_ptr<tagKestrin_RecordPlanDevice[]> m_pDeviceInfo;
    int m_DeviceNum = 0;
    int m_nLastRecordChannelIndex = -1;
    bool m_bNeedGetTimeConfig = false;
    Job m_job; // written by the GUI thread before a start, by the worker while it runs
};
