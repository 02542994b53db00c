// The "Disk Set" tab of the record-plan page: on which local volumes the
// record-plan program records, how much space it leaves free, how long one
// file runs, whether it overwrites and how long it records after an alarm.
// Stored in the user's "RecordPlan" settings; the volumes are probed anew at
// every show.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QToolButton;

// One volume as the tab found it.
struct tagKestrin_DiskInfo
{
    bool bEnable = false;
    bool bError = false;      // its size could not be read
    bool bSystemDisk = false; // it holds the system
    QString szDiskNo;         // its path, ending in "/"
    quint64 ulTotalSize = 0;  // whole GB
    quint64 ulUseSize = 0;
    quint64 ulFreeSize = 0;
};

class CRecordPlanDiskSetWidget : public QWidget
{
    Q_OBJECT
public:
    enum Column { ColCheck, ColName, ColTotal, ColUsed, ColFree, ColPercent, ColCount };

    explicit CRecordPlanDiskSetWidget(QWidget *parent = nullptr);
    ~CRecordPlanDiskSetWidget() override;

    void getDiskInfo();
    void showDiskInfo();
    void removeAllDiskInfo();
    static bool IsDiskUsed(const QString &diskNo);
    QString getSelectDiskInfo() const;

    const QList<tagKestrin_DiskInfo> &diskInfo() const { return m_diskInfoList; }
    QStandardItemModel *model() const { return _modelRecordDisks; }
    QTableView *table() const { return m_tableViewDisk; }
    QSpinBox *reserveBox() const { return m_lineEditDiskReserveSpace; }
    QSpinBox *packetBox() const { return m_lineEditPackageTime; }
    QSpinBox *alarmBox() const { return m_lineEditAlarmRecordTime; }
    QCheckBox *overwriteBox() const { return m_checkBoxOverwrite; }
    QToolButton *okButton() const { return m_toolButtonOK; }

public slots:
    void onBtnSave();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();

    QList<tagKestrin_DiskInfo> m_diskInfoList;
    QStandardItemModel *_modelRecordDisks = nullptr;
    QSpinBox *m_lineEditDiskReserveSpace = nullptr;
    QSpinBox *m_lineEditPackageTime = nullptr;
    QCheckBox *m_checkBoxOverwrite = nullptr;
    QSpinBox *m_lineEditAlarmRecordTime = nullptr;
    QTableView *m_tableViewDisk = nullptr;
    QToolButton *m_toolButtonOK = nullptr;
};
