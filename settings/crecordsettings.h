// The "Record Settings" page: the client's own local recording.  The
// storage settings (reserve space in MB, file packet time, overwrite or
// stop when full, the volumes to record on) and the record plan of each
// live-view window (enabled, daily time span), 256 windows listed as 1-256
// after "All".
//
// "Apply" and "Restore Default" store through the client library on the
// page's worker thread while the page is disabled.  Everything the worker
// needs from the widgets is taken on the GUI thread before it starts; the
// worker reports back only through the page's queued signals.  A show of
// the page during a run refreshes it once the run has ended.
#pragma once

#include "core/mythread.h"
#include "kestrinclient.h"
#include "shell/cdropwidget.h"

#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QToolButton;

class CRecordSettings : public CDropWidget
{
    Q_OBJECT
public:
    static constexpr int kWindows = 256;
    static constexpr int kAllWindows = -1;
    static constexpr int kBoxesPerRow = 9;

    explicit CRecordSettings(QWidget *parent = nullptr);
    ~CRecordSettings() override;

    // Free space of the volume holding `path` in whole GiB, -1 when it cannot
    // be read.
    static int GetDiskFreeSpaceW(const QString &path);

    // For the page's own tests.
    QComboBox *windowBox() const { return m_comboBoxWindow; }
    QCheckBox *enableBox() const { return m_ckbEnable; }
    QTimeEdit *startEdit() const { return m_teStart; }
    QTimeEdit *endEdit() const { return m_teEnd; }
    QSpinBox *leaveSpaceBox() const { return m_sbLeaveSpace; }
    QSpinBox *packageTimeBox() const { return m_sbPackageTime; }
    QRadioButton *overwriteButton() const { return m_rbRecover; }
    QRadioButton *stopButton() const { return m_rbStopRec; }
    QLabel *leaveSpaceRange() const { return m_labelReseveSpace; }
    QLabel *packetTimeRange() const { return m_labelPacketTime; }
    QToolButton *applyButton() const { return m_btnApply; }
    QToolButton *defaultButton() const { return m_btnDefault; }
    const QMap<QString, QCheckBox *> &diskChecks() const { return m_diskChecks; }
    QGridLayout *diskGrid() const { return m_diskGrid; }
    const QMap<int, RecordPlanUnit *> &plans() const { return m_plans; }
    int currentWindow() const { return nCurrent; }
    bool isWorking() const { return m_threadApply.isRunning() || m_bRunning; }
    // Tests: called on the worker at the start of every run.
    static void setRunGateForTest(std::function<void()> gate);

signals:
    void SaveSucess();
    void SaveError(const QString &strError);
    void enableAllWindows(bool bEnable);

public slots:
    void onCurrentWindow(int index);
    void onApply();
    void onDefault();
    void onCopy();
    void onPaste();
    void onCopyAll();
    void onCheckEveryDay(int state);
    void onAddWeek();
    void onUpdateDevices();
    void onSaveSucess();
    void onSaveError(const QString &strError);
    void onEnableAllWindow(bool bEnable);

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum ThreadType { ThreadType_Apply = 0, ThreadType_Default = 1 };

    // What a run takes from the widgets, read on the GUI thread.
    struct RunInput
    {
        int begin = 0;
        int end = 0;
        bool enabled = false;
        bool everyDay = true;
        bool days[7] = {true, true, true, true, true, true, true}; // Monday ... Sunday
        int leaveSpace = 0;
        int packageTime = 0;
        bool cover = false;
        QStringList disks; // checked, ascending
    };

    void buildForm();
    void applySizes();
    void updateWindows();
    void updateSettings();
    void updateDiskInfo();
    void removeDiskCheckBox();
    void StartApplyThread();
    void StopApplyThread();
    static int ApplyThread(void *page);
    void applySet();
    void defaultSet();
    RecordPlanUnit *planOf(int window);
    RunInput takeInput() const;
    void showTimes(int begin, int end);
    void afterRestore();

    std::atomic_bool m_bExitThread{false};
    CZorvikThread m_threadApply;
    int m_nThreadType = ThreadType_Apply;
    QMap<QString, QCheckBox *> m_diskChecks;
    RecordPlanUnit m_copyPlan;
    bool m_bCopy = false;
    QMap<int, RecordPlanUnit *> m_plans;
    int nCurrent = 0;
    bool bUpdate = true;
    RunInput m_input;            // the running run's input
    bool m_bRunning = false;     // GUI thread: a run has started and not yet reported its end
    bool m_bRefreshAfterRun = false;
    int m_nLastRunType = ThreadType_Apply;

    QGroupBox *m_groupStorage = nullptr;
    QGroupBox *m_groupPlaning = nullptr;
    QGroupBox *m_groupRecord = nullptr;
    QGridLayout *m_diskGrid = nullptr;
    QLabel *m_labelRecordPath = nullptr;
    QWidget *m_lineEditRecordPaths = nullptr;
    QToolButton *m_pushButtonBrowse = nullptr;
    QToolButton *m_pushButtonGoto = nullptr;
    QSpinBox *m_sbLeaveSpace = nullptr;
    QLabel *m_labelReseveSpace = nullptr;
    QSpinBox *m_sbPackageTime = nullptr;
    QLabel *m_labelPacketTime = nullptr;
    QRadioButton *m_rbStopRec = nullptr;
    QRadioButton *m_rbRecover = nullptr;
    QCheckBox *m_ckbEveryDay = nullptr;
    QFrame *m_weekFrame = nullptr;
    QCheckBox *m_dayBoxes[7] = {}; // Monday ... Sunday
    QComboBox *m_comboBoxWindow = nullptr;
    QCheckBox *m_ckbEnable = nullptr;
    QTimeEdit *m_teStart = nullptr;
    QTimeEdit *m_teEnd = nullptr;
    QToolButton *m_btnCopy = nullptr;
    QToolButton *m_btnPaste = nullptr;
    QToolButton *m_btnCopyALL = nullptr;
    QToolButton *m_btnApply = nullptr;
    QToolButton *m_btnDefault = nullptr;
};
