/*
 * Lists a device's disks partition by partition and sends storage operations for the row the user
 * picked. A reply enters through onUpdateConfig, which rebuilds the rows and drops the selection;
 * a click then stores the row's position in m_nPhyNo, m_nPartNo and m_nLogicNo. The button slots
 * turn that selection into a call of runOperation, which fills the control part of _config and
 * saves the record. The outcome arrives in onUpdateSaveOpertionStorageInfoResult, which reads the
 * action from the same _config to word its message after a reboot result.
 */
#include "cdiskconfig.h"
#include "core/debuglog.h"

#include "cdiskpartitionwidget.h"
#include "core/cgloballogic.h"
#include "kestrinclient.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <climits>
#include <cstring>
#include <memory>

namespace {

constexpr int kTypeStorage = 36;
constexpr int kColumns = 7;
constexpr int kResultAfterReboot = -100;
constexpr int kResultNoPower = -15;
constexpr int kResultTimeout = -4;
constexpr int kMaxDriverType = FileSystemDriverType_Snapshot;

// The caller has already skipped uses above kMaxDriverType, so a negative one, such as -1, ends in
// the default branch.
QString typeText(int type)
{
    switch (type) {
    case FileSystemDriverType_ReadWrite:
        return CDiskConfig::tr("Read/Wirte");
    case FileSystemDriverType_Read:
        return CDiskConfig::tr("Read Only");
    case FileSystemDriverType_Redundant:
        return CDiskConfig::tr("Redundant");
    case FileSystemDriverType_Snapshot:
        return CDiskConfig::tr("Snapshot");
    default:
        return CDiskConfig::tr("Unknow");
    }
}

// A use below every known one is listed as unknown and counts in no total:
// neither the device's in the table nor the parts the partition dialog
// starts from.
bool countsInTotals(const tagKestrin_DriverInformation &part)
{
    return part.iDriverType >= 0;
}

QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(false);
    return item;
}

// The valid disks and partitions of a record, whatever counts it holds.
int diskCount(const tagKestrin_DeviceStorageInfo &info)
{
    // qBound takes the lower limit first: a count of -1 becomes 0 and the loop over the disks does
    // nothing, and a count that is too high becomes Kestrin_MAX_DISK_PER_MACHINE.
    return qBound(0, info.stDeviceStorageInfoAll.iDiskNumber, Kestrin_MAX_DISK_PER_MACHINE);
}

int partCount(const tagKestrin_StorageDisk &disk)
{
    return qBound(0, disk.iPartNumber, Kestrin_MAX_DRIVER_PER_DISK);
}

} // namespace

// Builds the page once; the rows come with a reply. Every button must exist before
// operationButtons and limitUi use the pointers, and the model must be set before the column
// widths, since a header without a model has no sections to resize.
CDiskConfig::CDiskConfig(QWidget *parent) : CConfigPageBase(parent)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CDiskConfig"));
    init(kTypeStorage, &_config);
    setWindowTitle(QStringLiteral("CDiskConfig"));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    tableViewDisk = new QTableView(this);
    tableViewDisk->setObjectName(QStringLiteral("tableViewDisk"));
    tableViewDisk->setMinimumSize(600, 300);
    tableViewDisk->setSelectionMode(QAbstractItemView::SingleSelection);
    tableViewDisk->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLayout->addWidget(tableViewDisk, 0, 0, 8, 1);
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        return b;
    };
    toolButtonRWDisk = button("toolButtonRWDisk", tr("R/W Disk"));
    toolButtonSnapshotDisk = button("toolButtonSnapshotDisk", tr("Snapshot Disk"));
    toolButtonReadOnlyDisk = button("toolButtonReadOnlyDisk", tr("Read Only Disk"));
    toolButtonRedundantDisk = button("toolButtonRedundantDisk", tr("Redundant Disk"));
    toolButtonFormat = button("toolButtonFormat", tr("Format"));
    toolButtonRecover = button("toolButtonRecover", tr("Recover"));
    toolButtonPartition = button("toolButtonPartition", tr("Partition"));
    const QList<QToolButton *> operations = operationButtons();
    for (int row = 0; row < operations.size(); ++row)
        gridLayout->addWidget(operations[row], row, 1, 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 1);
    toolButtonCancel = button("toolButtonCancel", tr("Cancel"));
    toolButtonCancel->setMinimumSize(80, 35);
    gridLayout->addWidget(toolButtonCancel, 8, 2);
    limitUi();

    toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connectButtons(nullptr, nullptr, toolButtonCancel);
    _modelDisk = new QStandardItemModel(this);
    tableViewDisk->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tableViewDisk->verticalHeader()->hide();
    tableViewDisk->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    tableViewDisk->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    connect(tableViewDisk, &QTableView::clicked, this, &CDiskConfig::onClickedTableViewDisk);
    _modelDisk->setHorizontalHeaderLabels({tr("No."), tr("Type"), tr("Status"), tr("Total Size"), tr("Free Size"),
                                           tr("Record StartTime"), tr("Record EndTime")});
    tableViewDisk->setModel(_modelDisk);
    const int widths[kColumns] = {60, 80, 80, 70, 70, 130, 130};
    for (int c = 0; c < kColumns; ++c)
        tableViewDisk->setColumnWidth(c, widths[c]);
    connect(toolButtonRWDisk, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnReadWriteDisk);
    connect(toolButtonSnapshotDisk, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnSnapshotDisk);
    connect(toolButtonReadOnlyDisk, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnReadOnlyDisk);
    connect(toolButtonRedundantDisk, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnRedundantDisk);
    connect(toolButtonFormat, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnFormatDisk);
    connect(toolButtonRecover, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnRecoverDisk);
    connect(toolButtonPartition, &QToolButton::clicked, this, &CDiskConfig::onClickedBtnPartitionDisk);
    for (QToolButton *b : operations)
        b->setObjectName(QStringLiteral("CommonToolButton"));
}

// The position in this list is the button's grid row. limitUi and onUpdateConfig take size and
// enabled state from the same list, so an operation added here gets both.
QList<QToolButton *> CDiskConfig::operationButtons() const
{
    return {toolButtonRWDisk, toolButtonSnapshotDisk, toolButtonReadOnlyDisk, toolButtonRedundantDisk,
            toolButtonFormat, toolButtonRecover, toolButtonPartition};
}

void CDiskConfig::limitUi()
{
    const int margin = scaled(40);
    gridLayout->setContentsMargins(margin, margin, margin, margin);
    gridLayout->setHorizontalSpacing(scaled(15));
    gridLayout->setVerticalSpacing(scaled(15));
    const QSize operation(scaled(130), scaled(25));
    for (QToolButton *b : operationButtons())
        b->setFixedSize(operation);
    toolButtonCancel->setFixedSize(scaled(75), scaled(25));
}

// Switches unit at 1024: 1023 gives 1023MB, 1024 gives 1.00GB and 1536 gives 1.50GB. There is no
// larger unit, so 2097152 shows as 2048.00GB.
QString CDiskConfig::sizeText(qint64 megabytes)
{
    if (megabytes >= 1024)
        return QString::asprintf("%0.2fGB", double(megabytes) / 1024.0);
    return QStringLiteral("%1MB").arg(megabytes);
}

// A date the calendar does not know fails isValid, and the fields are then printed as they stand
// in the same layout: all zeros give 0000-00-00 00:00:00 instead of an empty cell.
QString CDiskConfig::timeText(const tagKestrin_Time &t)
{
    const QDateTime at(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    if (at.isValid() && at.date().isValid() && at.time().isValid())
        return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Rebuilds the whole table from one reply; one that acceptsReply turns down leaves the page
// untouched. With nResult 0 the rows are still built from _config, but the operation buttons end
// up disabled.
void CDiskConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "Update StorageInfo";
    onEnableAllControl(nResult != 0);
    // A copy: the table is built from the record as it is now.
    auto info = std::make_unique<tagKestrin_DeviceStorageInfo>();
    std::memcpy(info.get(), _config, sizeof *info);
    _modelDisk->removeRows(0, _modelDisk->rowCount());

    // The summary goes in first, so it is row 0 even for a device with no disks. Its size cells
    // stay empty until the loop has added everything up. Its text is no number pair, so clicking
    // it clears the selection.
    QStandardItem *all = cell(tr("All"));
    all->setData(-1, kDiskRole);
    all->setData(-1, kPartRole);
    _modelDisk->appendRow({all, cell(QStringLiteral("--")), cell(QString()), cell(QString()), cell(QString()),
                           cell(QString()), cell(QString())});
    qint64 total = 0;
    qint64 free = 0;
    for (int d = 0; d < diskCount(*info); ++d) {
        const tagKestrin_StorageDisk &disk = info->stDeviceStorageInfoAll.vStorageDeviceInfoAll[d];
        for (int p = 0; p < partCount(disk); ++p) {
            const tagKestrin_DriverInformation &part = disk.diPartitions[p];
            // Unused partitions (255) and unknown uses above are not listed.
            if (part.iDriverType > kMaxDriverType)
                continue;
            // Shown numbers start at 1: physical number 0 with p = 1 reads 1-2. Widening to 64
            // bits before adding 1 avoids an int overflow. onClickedTableViewDisk parses this
            // text, so both must change together.
            QStandardItem *no = cell(QStringLiteral("%1-%2").arg(qint64(disk.iPhysicalNo) + 1).arg(p + 1));
            no->setData(d, kDiskRole);
            no->setData(p, kPartRole);
            // Each size is taken as a signed 32-bit number while the sums are 64-bit: two
            // partitions of 1500000000 MB make 3000000000, which an int could not hold.
            const qint32 partTotal = qint32(part.uiTotalSpace);
            const qint32 partFree = qint32(part.uiRemainSpace);
            if (countsInTotals(part)) {
                total += partTotal;
                free += partFree;
            }
            _modelDisk->appendRow({no, cell(typeText(part.iDriverType)),
                                   cell(part.iStatus == 0 ? tr("Normal") : tr("Error")), cell(sizeText(partTotal)),
                                   cell(sizeText(partFree)), cell(timeText(part.tmStartTimeNew)),
                                   cell(timeText(part.tmEndTimeNew))});
        }
    }
    _modelDisk->item(0, 3)->setText(sizeText(total));
    _modelDisk->item(0, 4)->setText(sizeText(free));
    // The old selection belonged to the rows just removed; keeping it could aim an operation at
    // another partition.
    clearSelection();
    toolButtonSnapshotDisk->setVisible(flagOf(info->bSupportSnap));
    const bool operations = flagOf(info->bSupportHardDiskOpertion);
    // Runs after onEnableAllControl, so that its result for these buttons is narrowed to devices
    // that support disk operations.
    for (QToolButton *b : operationButtons())
        b->setEnabled(operations && nResult != 0);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CDiskConfig::clearSelection()
{
    m_nPhyNo = m_nPartNo = m_nLogicNo = -1;
}

// Guards every operation slot. The three numbers are set and cleared together, so the summary row
// brings up the notice too.
bool CDiskConfig::selectedOrNotice() const
{
    if (m_nPhyNo != -1 && m_nPartNo != -1 && m_nLogicNo != -1)
        return true;
    FancyMessageBox::showMessage(tr("Please select a storage!"));
    return false;
}

// Whatever column was hit, the text of column 0 is read: 2-1 gives m_nPhyNo 1 and m_nPartNo 0.
// Text that does not match, a number too large for an int or one below 1 clears the selection, so
// no earlier choice survives.
void CDiskConfig::onClickedTableViewDisk(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QModelIndex first = index.sibling(index.row(), 0);
    static const QRegularExpression number(QStringLiteral("^(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch m = number.match(first.data().toString());
    bool physicalOk = false;
    bool partOk = false;
    const int physical = m.hasMatch() ? m.captured(1).toInt(&physicalOk) : 0;
    const int part = m.hasMatch() ? m.captured(2).toInt(&partOk) : 0;
    if (!physicalOk || !partOk || physical < 1 || part < 1) {
        clearSelection();
        return;
    }
    m_nPhyNo = physical - 1;
    m_nPartNo = part - 1;
    // Taken from the item data, not the text, because the disk's place in the record can differ
    // from its physical number, and operations address it by place.
    m_nLogicNo = first.data(kDiskRole).toInt();
}

// Common path of all operations. An answer other than 0 stops before _config is touched. True
// means only that the save was started; whether it succeeded arrives later in
// onUpdateSaveOpertionStorageInfoResult.
bool CDiskConfig::runOperation(const QString &question, int action, int partition, int type, int recordMB,
                               int pictureMB)
{
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), question, tr("Yes"), tr("No")) != 0)
        return false;
    tagKestrin_StorageDeviceControl &control = _config->stStorageDeviceControl;
    // Resets every field first, so part sizes from an earlier partitioning do not go along with,
    // say, a format.
    control = tagKestrin_StorageDeviceControl{};
    control.iAction = action;
    control.iSerialNo = m_nLogicNo;
    control.iPartNo = partition;
    control.iType = type;
    control.iPartSize[0] = recordMB;
    control.iPartSize[1] = pictureMB;
    if (action == Kestrin_STORAGE_DEVICE_CONTROL_CLEAR)
        FancyMessageBox::showMessage(tr("During formatting, please be patient and do not perform other operations"));
    onSaveConfig();
    return true;
}

void CDiskConfig::onClickedBtnReadWriteDisk()
{
    if (!selectedOrNotice())
        return;
    runOperation(tr("This Operation will Set the Storage Equipment As Work Disk ,can be read or written"),
                 Kestrin_STORAGE_DEVICE_CONTROL_SETTYPE, m_nPartNo, FileSystemDriverType_ReadWrite);
}

void CDiskConfig::onClickedBtnSnapshotDisk()
{
    if (!selectedOrNotice())
        return;
    runOperation(tr("This Operation will Set the Storage Equipment As Snapshot Disk, and Store Snapshot Only, Are "
                    "You Sure to Execute?"),
                 Kestrin_STORAGE_DEVICE_CONTROL_SETTYPE, m_nPartNo, FileSystemDriverType_Snapshot);
}

void CDiskConfig::onClickedBtnReadOnlyDisk()
{
    if (!selectedOrNotice())
        return;
    runOperation(tr("This Operation will Set the Storage Equipment Read Only, All the Video Record will not be "
                    "Covered, Are You Sure to Execute?"),
                 Kestrin_STORAGE_DEVICE_CONTROL_SETTYPE, m_nPartNo, FileSystemDriverType_Read);
}

void CDiskConfig::onClickedBtnRedundantDisk()
{
    if (!selectedOrNotice())
        return;
    runOperation(tr("This Operation will Set the Storage Equipment As Redundant Disk, and Store Redundancy Only, Are "
                    "You Sure to Execute?"),
                 Kestrin_STORAGE_DEVICE_CONTROL_SETTYPE, m_nPartNo, FileSystemDriverType_Redundant);
}

// Clears one partition, not the disk: m_nPartNo goes along, and the type field carries the kind of
// clearing instead of a driver type.
void CDiskConfig::onClickedBtnFormatDisk()
{
    if (!selectedOrNotice())
        return;
    runOperation(tr("This Operation Will Clear All Video Record In the Storage Equipment, Click OK to Continue, "
                    "Click Cancel to Suspend"),
                 Kestrin_STORAGE_DEVICE_CONTROL_CLEAR, m_nPartNo, Kestrin_STORAGE_DEVICE_CLEAR_DATA);
}

void CDiskConfig::onClickedBtnRecoverDisk()
{
    if (!selectedOrNotice())
        return;
    runOperation(tr("Are You Sure to Execute?"), Kestrin_STORAGE_DEVICE_CONTROL_RECOVER, m_nPartNo, 0);
}

// Works on the whole disk that holds the selected partition: its present sizes are the starting
// point that the dialog divides anew. All partitions are looked at before the dialog opens, since
// a single read-only one is enough to refuse.
void CDiskConfig::onClickedBtnPartitionDisk()
{
    if (!selectedOrNotice())
        return;
    if (m_nLogicNo < 0 || m_nLogicNo >= diskCount(*_config))
        return;
    const tagKestrin_StorageDisk &disk = _config->stDeviceStorageInfoAll.vStorageDeviceInfoAll[m_nLogicNo];
    const int parts = partCount(disk);
    bool readOnly = m_nPartNo < parts && disk.diPartitions[m_nPartNo].iDriverType == FileSystemDriverType_Read;
    qint64 record = 0;
    qint64 snap = 0;
    for (int p = 0; p < parts; ++p) {
        const tagKestrin_DriverInformation &part = disk.diPartitions[p];
        readOnly = readOnly || part.iDriverType == FileSystemDriverType_Read;
        if (!countsInTotals(part))
            continue;
        // What is not a snapshot part counts as record space: 500000 MB read/write, 300000
        // redundant and 100000 snapshot start the dialog with 800000 and 100000.
        if (part.iDriverType == FileSystemDriverType_Snapshot)
            snap = qint32(part.uiTotalSpace);
        else
            record += qint32(part.uiTotalSpace);
    }
    if (readOnly) {
        FancyMessageBox::showMessage(tr("Just read the disk can not be partitioned"));
        return;
    }
    CDiskPartitionWidget dialog;
    // The dialog holds ints, so the 64-bit sums are cut to the int range first; snap came from a
    // 32-bit value and fits already.
    dialog.m_nRecord = int(qBound<qint64>(INT_MIN, record, qint64(INT_MAX)));
    dialog.m_nSnap = int(snap);
    dialog.m_nTotal = int(qBound<qint64>(INT_MIN, record + snap, qint64(INT_MAX)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Partition and type are 0, as the action concerns the disk; the sizes land in iPartSize[0]
    // for records and iPartSize[1] for pictures.
    runOperation(tr("Are You Sure to Execute?"), Kestrin_STORAGE_DEVICE_CONTROL_PARTITIONS, 0, 0, dialog.m_nRecord,
                 dialog.m_nSnap);
}

// Handles save results for this device and type only; the channel is ignored. From 1 up is success
// and asks for a fresh read, so that the table can show the new state. A result of 0 falls to the
// default failure message.
void CDiskConfig::onUpdateSaveOpertionStorageInfoResult(long lDeviceID, int, int nConfigType, int nResult)
{
    if (lDeviceID != _commonInfo.lDeviceID || nConfigType != kTypeStorage)
        return;
    if (nResult >= 1) {
        FancyMessageBox::showMessage(tr("Save success"));
        emit getConfigByRefush(nConfigType, _pConfig, _nConfigSize);
        return;
    }
    switch (nResult) {
    // A success despite the negative code. The message follows the action still held in _config,
    // with the general text for a change of use or a recovery, and a reboot takes the place of the
    // fresh read.
    case kResultAfterReboot: {
        const int action = _config->stStorageDeviceControl.iAction;
        if (action == Kestrin_STORAGE_DEVICE_CONTROL_PARTITIONS)
            FancyMessageBox::showMessage(tr("Partition success,Need to reboot!"));
        else if (action == Kestrin_STORAGE_DEVICE_CONTROL_CLEAR)
            FancyMessageBox::showMessage(tr("Format has finished!"));
        else
            FancyMessageBox::showMessage(tr("Save success!"));
        CGlobalLogic::Instance()->rebootDevice(lDeviceID);
        return;
    }
    case kResultNoPower:
        FancyMessageBox::showMessage(tr("No power"));
        return;
    case kResultTimeout:
        FancyMessageBox::showMessage(tr("Timeout"));
        return;
    default:
        FancyMessageBox::showMessage(tr("Save config failed!"));
        return;
    }
}

// Five columns get a tenth of the width each, the start time a quarter and the end time the rest
// less 2 pixels. At 1005 that is 100 five times, 251 and 252, so the last column takes up the
// rounding.
void CDiskConfig::resizeEvent(QResizeEvent *event)
{
    const int w = tableViewDisk->width();
    for (int c = 0; c < 5; ++c)
        tableViewDisk->setColumnWidth(c, w / 10);
    tableViewDisk->setColumnWidth(5, w / 4);
    tableViewDisk->setColumnWidth(6, w - 5 * (w / 10) - w / 4 - 2);
    CConfigPageBase::resizeEvent(event);
}
