// The record-plan page: the state of the record-plan program "Planvale"
// with the button that starts or stops it, and the tabs "Device Set",
// "Disk Set", "Time Set" and "Version".  While the program runs the editing
// tabs are disabled.
//
// The page and the program share "RecordPlan/RunStatus" of the program
// folder's config.ini: the program writes its state there, a poller thread
// reads it every 50 ms through a fresh reader and reports it queued to the
// page, and the page writes 7 there to ask the program to stop.
#pragma once

#include "core/mythread.h"
#include "shell/cdropwidget.h"

#include <QString>
#include <QStringList>
#include <atomic>

class CRecordPlanDeviceSetWidget;
class CRecordPlanDiskSetWidget;
class CRecordPlanTimeSetWidget;
class CRecordPlanVersionWidget;
class QLabel;
class QTabWidget;
class QToolButton;

class CRecordPlanWidget : public CDropWidget
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 50;
    static constexpr int kStopRequest = 7;

    explicit CRecordPlanWidget(QWidget *parent = nullptr);
    ~CRecordPlanWidget() override;

    // "Running" is every state but 0 (not started) and 7 (stopped).
    static bool isRunning(int runStatus) { return runStatus != 0 && runStatus != kStopRequest; }
    static QString runText(int runStatus);
    static QString recordText(int recordStatus);
    static QString planProgramPath();
    static QString statusFilePath();

    bool runState() const { return m_bRunStatus; }
    QTabWidget *tabWidget() const { return _tabWidget; }
    QToolButton *runButton() const { return m_btnSetRunStatus; }
    QLabel *runLine() const { return m_labelRun; }
    QLabel *recordLine() const { return m_labelRecord; }
    CRecordPlanDeviceSetWidget *deviceSetWidget() const { return _deviceSetWidget; }
    CRecordPlanDiskSetWidget *diskSetWidget() const { return _diskSetWidget; }
    CRecordPlanTimeSetWidget *timeSetWidget() const { return _timeSetWidget; }
    CRecordPlanVersionWidget *versionWidget() const { return _versionWidget; }

signals:
    void setRecordText(const QString &text);
    void setRunText(const QString &text);
    void setRunStatusStyle(bool bCheck);
    void setRecordStatus(int recordStatus, int runStatus);

public slots:
    void onSetRunStatus();
    void onSetRunStatusStyle(bool bCheck);
    void onSetWidgetEnableAndVisible(bool bEnable);
    void onSetRecordStatus(int recordStatus, int runStatus);

private:
    static int checkRunStatus(void *page);
    void runStatus();
    void startPlanProgram();
    QString styleSheetFor(bool running) const;

    CZorvikThread m_checkRunStatusThread;
    std::atomic_bool m_bExitThread{false};
    QTabWidget *_tabWidget = nullptr;
    CRecordPlanDeviceSetWidget *_deviceSetWidget = nullptr;
    CRecordPlanDiskSetWidget *_diskSetWidget = nullptr;
    CRecordPlanTimeSetWidget *_timeSetWidget = nullptr;
    CRecordPlanVersionWidget *_versionWidget = nullptr;
    QToolButton *m_btnSetRunStatus = nullptr;
    QLabel *m_labelRecord = nullptr;
    QLabel *m_labelRun = nullptr;
    bool m_bRunStatus = false;
};
