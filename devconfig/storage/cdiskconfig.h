// The "Disk Manager" page (configuration type 36): the device's disks
// partition by partition, with use, state, capacity, free space and the span
// of the recordings, and the operations on a chosen partition (use it for
// reading and writing, snapshots only, read only or as a redundant copy;
// format; recover; divide a disk into a record and a picture part).  An
// operation is the storage record saved with its control part filled.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QModelIndex>

struct tagKestrin_DeviceStorageInfo;
struct tagKestrin_Time;
class QGridLayout;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CDiskConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    // Item data of column 0: the disk's list position and the partition.
    static constexpr int kDiskRole = Qt::UserRole + 1;
    static constexpr int kPartRole = Qt::UserRole + 2;

    explicit CDiskConfig(QWidget *parent = nullptr);

    QTableView *table() const { return tableViewDisk; }
    QStandardItemModel *model() const { return _modelDisk; }
    QToolButton *readWriteButton() const { return toolButtonRWDisk; }
    QToolButton *snapshotButton() const { return toolButtonSnapshotDisk; }
    QToolButton *readOnlyButton() const { return toolButtonReadOnlyDisk; }
    QToolButton *redundantButton() const { return toolButtonRedundantDisk; }
    QToolButton *formatButton() const { return toolButtonFormat; }
    QToolButton *recoverButton() const { return toolButtonRecover; }
    QToolButton *partitionButton() const { return toolButtonPartition; }
    QToolButton *cancelButton() const { return toolButtonCancel; }
    QList<QToolButton *> operationButtons() const;

    // The size and time texts of the table.
    static QString sizeText(qint64 megabytes);
    static QString timeText(const tagKestrin_Time &time);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onClickedTableViewDisk(const QModelIndex &index);
    void onClickedBtnReadWriteDisk();
    void onClickedBtnSnapshotDisk();
    void onClickedBtnReadOnlyDisk();
    void onClickedBtnRedundantDisk();
    void onClickedBtnFormatDisk();
    void onClickedBtnRecoverDisk();
    void onClickedBtnPartitionDisk();
    void onUpdateSaveOpertionStorageInfoResult(long lDeviceID, int nChannel, int nConfigType, int nResult);

signals:
    // A fresh read of the record after an operation went through.
    void getConfigByRefush(int nType, char *pConfig, int nSize);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void limitUi();
    void clearSelection();
    // Asks, fills the control part and sends it; false when nothing went.
    bool runOperation(const QString &question, int action, int partition, int type, int recordMB = 0,
                      int pictureMB = 0);
    // Whether a partition is selected; a notice when none is.
    bool selectedOrNotice() const;

    tagKestrin_DeviceStorageInfo *_config = nullptr;
    QStandardItemModel *_modelDisk = nullptr;
    int m_nPhyNo = -1;
    int m_nPartNo = -1;
    int m_nLogicNo = -1;

    QGridLayout *gridLayout = nullptr;
    QTableView *tableViewDisk = nullptr;
    QToolButton *toolButtonRWDisk = nullptr;
    QToolButton *toolButtonSnapshotDisk = nullptr;
    QToolButton *toolButtonReadOnlyDisk = nullptr;
    QToolButton *toolButtonRedundantDisk = nullptr;
    QToolButton *toolButtonFormat = nullptr;
    QToolButton *toolButtonRecover = nullptr;
    QToolButton *toolButtonPartition = nullptr;
    QToolButton *toolButtonCancel = nullptr;
};
