/*
 * Runs firmware upgrades on many devices at once: the operator picks one file, ticks rows in a
 * table and follows each device's progress and result there. The ticks, bars and result texts live
 * in the shared batch upgrade model, while the group filter just hides rows in this view. A press
 * of the upgrade button gathers the ticked devices and starts one run through CGlobalLogic.
 * Progress signals then update the rows, each device being followed until its final state, and the
 * end callback closes the run and fails the devices still waiting. m_bCheckBoxChanged mutes the
 * tick box handlers while the code itself sets the boxes.
 */
#include "cbatchupgradewidget.h"
#include "ui_cbatchupgradewidget.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/gatewayrequests.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "devices/manager/devicegroups.h"
#include "playback/citemprocessbardelegate.h"
#include "shell/fancymessagebox.h"

#include <QDebug>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardItemModel>
#include <cstring>

namespace {

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// Fetched from the manager at each use, so the widget holds no pointer of its own to the model.
QStandardItemModel *upgradeModel()
{
    return CModelManager::Instance()->getModel(ModelType_BatchUpgrade);
}

// The device's number is kept under NIDRole on the row's first item; an item without it reads as
// 0.
long rowDeviceId(const QStandardItem *first)
{
    return long(first->data(NIDRole).toLongLong());
}

} // namespace

CBatchUpgradeWidget::CBatchUpgradeWidget(QWidget *parent)
    : CDropWidget(parent), ui(std::make_unique<Ui::CBatchUpgradeWidget>())
{
    ui->setupUi(this);
    limitUi();
    setObjectName(QStringLiteral("MainWidget_CBatchUpgradeWidget"));
    // True means that a change of a tick box comes from the operator. It has to be set before the
    // connections below, since the handlers read it.
    m_bCheckBoxChanged = true;
    // Room for a usual run; onBtnUpgrade() replaces the array with a larger one when more rows are
    // ticked.
    m_lDeviceID = std::make_unique<long[]>(kMaxRunDevices);
    m_deviceIdCapacity = kMaxRunDevices;

    // The path cannot be typed in; it is set by takeUpgradeFile(), which checks its length.
    ui->lineEditUpgradeFilePath->setEnabled(false);
    ui->toolButtonBroswe->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonUpgrade->setObjectName(QStringLiteral("CommonToolButton"));

    QTableView *table = ui->tableViewDeviceUpgrade;
    table->setModel(upgradeModel());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starting widths, replaced by those of columnWidths() at the first resize.
    const QList<int> widths{30, 200, 150, 100, 100, 250, 150};
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths[c]);
    // The view does not take ownership of a delegate, so the table is made its parent to have it
    // deleted.
    table->setItemDelegateForColumn(UpgradeColumn_Progress, new CItemProcessbarDelegate(table));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    connect(ui->toolButtonBroswe, &QToolButton::clicked, this, &CBatchUpgradeWidget::onBtnUpgradeFileBroswe);
    connect(ui->toolButtonUpgrade, &QToolButton::clicked, this, &CBatchUpgradeWidget::onBtnUpgrade);

    // Only "Select All" and the group filter reach the rows.
    ui->checkBoxSelectAllDVR->hide();
    ui->checkBoxSelectAllIPC->hide();
    ui->checkBoxSelectAllNVR->hide();
    ui->label_2->hide();

    // Filled before the connection below, so this first filling runs no filter; without one, no
    // row is hidden, which fits the "All" chosen here.
    initGroupList();

    connect(ui->comboBoxGroup, &QComboBox::currentIndexChanged, this,
            &CBatchUpgradeWidget::onComboBoxGroupCurrentIndexChanged);
    connect(ui->checkBoxSelectAll, &QCheckBox::stateChanged, this, &CBatchUpgradeWidget::onSelectAllChanged);
    connect(ui->checkBoxSelectAllIPC, &QCheckBox::stateChanged, this, &CBatchUpgradeWidget::onSelectAllIPCChanged);
    connect(ui->checkBoxSelectAllDVR, &QCheckBox::stateChanged, this, &CBatchUpgradeWidget::onSelectAllDVRChanged);
    connect(ui->checkBoxSelectAllNVR, &QCheckBox::stateChanged, this, &CBatchUpgradeWidget::onSelectAllNVRChanged);
    // The reports of the run waiting, on the GUI thread.
    connect(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceBatchUpgradeProgress, this,
            &CBatchUpgradeWidget::onUpdateDeviceBatchUpgradeProgress);
}

// Defined here because destroying ui needs the complete Ui class, which the ui header above
// provides.
CBatchUpgradeWidget::~CBatchUpgradeWidget() = default;

void CBatchUpgradeWidget::limitUi()
{
    const int h = scaled(25);
    ui->label->setFixedHeight(h);
    ui->labelUpgradeFile->setFixedHeight(h);
    ui->lineEditUpgradeFilePath->setFixedHeight(h);
    ui->checkBoxSelectAll->setFixedHeight(h);
    ui->toolButtonBroswe->setFixedSize(scaled(75), h);
    ui->toolButtonUpgrade->setFixedSize(scaled(75), h);
    ui->comboBoxGroup->setFixedSize(scaled(120), h);
}

// Shares out the width after the 30 pixel tick column in nineteenths (4 + 3 + 2 + 2 + 5 + 3 = 19),
// less another 30 from the last column. A table of 980 leaves w = 950, a nineteenth is 50, and the
// result is 30, 200, 150, 100, 100, 250 and 120. Whole-number division may lose a few pixels more.
QList<int> CBatchUpgradeWidget::columnWidths(int tableWidth)
{
    const int w = tableWidth - 30;
    return {30, w * 4 / 19, w * 3 / 19, w * 2 / 19, w * 2 / 19, w * 5 / 19, w * 3 / 19 - 30};
}

// An unknown state gives an empty text.
QString CBatchUpgradeWidget::stateText(int state)
{
    switch (state) {
    case UpgradeState_Failed: return tr("Upgrade Failed");
    case UpgradeState_Succeeded: return tr("Upgrade Success");
    case UpgradeState_Started: return tr("Start Upgrade");
    case UpgradeState_Downloading: return tr("Downloading");
    case UpgradeState_SendingData: return tr("SendData");
    case UpgradeState_Upgrading: return tr("Upgrading");
    default: return {};
    }
}

void CBatchUpgradeWidget::resizeEvent(QResizeEvent *event)
{
    CDropWidget::resizeEvent(event);
    // The last column gets a width too, but its section stretches, so it takes up whatever space
    // is left.
    const QList<int> widths = columnWidths(ui->tableViewDeviceUpgrade->width());
    for (int c = 0; c < widths.size(); ++c)
        ui->tableViewDeviceUpgrade->setColumnWidth(c, scaled(widths[c]));
}

// The groups are read anew at each showing, so changes made while the widget was hidden appear.
void CBatchUpgradeWidget::showEvent(QShowEvent *event)
{
    CDropWidget::showEvent(event);
    if (event->type() == QEvent::Show)
        initGroupList();
}

// Refills the box and keeps the operator's choice by its position. Once the constructor has
// connected the box, the refilling also runs the row filter.
void CBatchUpgradeWidget::initGroupList()
{
    QComboBox *box = ui->comboBoxGroup;
    int remembered = -1; // -1: "All"
    // "All" is the last entry and is not remembered by index, because its place moves with the
    // number of groups: with three groups it is 3, with five it is 5.
    if (box->count() > 0 && box->currentIndex() >= 0 && box->currentIndex() != box->count() - 1)
        remembered = box->currentIndex();

    box->clear();
    for (const DeviceGroupEntry &group : readDeviceGroups(tr("Default Group")))
        box->addItem(group.name, qlonglong(group.id));
    box->addItem(tr("All"), -1);

    // A remembered place must still lie before "All"; otherwise "All" is chosen. Place 4 with only
    // three groups left fails 4 < 3 and falls back to index 3.
    box->setCurrentIndex(remembered >= 0 && remembered < box->count() - 1 ? remembered : box->count() - 1);
}

// Hides the rows outside the chosen group; hidden rows keep their ticks. During a refill this also
// runs with index -1, whose empty data reads as group 0, but adding the first entry changes the
// index again and the filter is redone.
void CBatchUpgradeWidget::onComboBoxGroupCurrentIndexChanged(int index)
{
    const long group = long(ui->comboBoxGroup->itemData(index).toLongLong());
    QStandardItemModel *model = upgradeModel();
    int shown = 0;
    bool allChecked = true;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStandardItem *first = model->item(row, UpgradeColumn_Check);
        if (!first)
            continue;
        Kestrin_DeviceInfo info;
        std::memset(static_cast<void *>(&info), 0, sizeof info);
        // A device that CGlobalLogic does not know has no group to compare, so it shows under
        // "All" alone.
        const bool known = CGlobalLogic::Instance()->getDeviceInfo(rowDeviceId(first), &info) > 0;
        const bool show = group == -1 || (known && info.lGroupID == group);
        ui->tableViewDeviceUpgrade->setRowHidden(row, !show);
        if (show) {
            ++shown;
            allChecked = allChecked && first->checkState() == Qt::Checked;
        }
    }
    // Only reflects the shown rows: no tick changes.
    m_bCheckBoxChanged = false;
    // An empty group leaves allChecked true, hence the test of shown. The flag is down because
    // this call may fire onSelectAllChanged(): with two of three shown rows ticked the box goes
    // off, and the handler would then untick those two.
    ui->checkBoxSelectAll->setChecked(shown > 0 && allChecked);
    m_bCheckBoxChanged = true;
}

// Gives the shown rows the state of the box; rows hidden by the group filter are left as they are.
void CBatchUpgradeWidget::onSelectAllChanged(int state)
{
    if (!m_bCheckBoxChanged)
        return;
    // Keeps the handlers of the boxes cleared below from acting. It must be raised again on every
    // way out, or the boxes stop responding.
    m_bCheckBoxChanged = false;
    if (state > 0) {
        ui->checkBoxSelectAllIPC->setChecked(false);
        ui->checkBoxSelectAllDVR->setChecked(false);
        ui->checkBoxSelectAllNVR->setChecked(false);
    }
    QStandardItemModel *model = upgradeModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (ui->tableViewDeviceUpgrade->isRowHidden(row))
            continue;
        if (QStandardItem *first = model->item(row, UpgradeColumn_Check))
            first->setCheckState(Qt::CheckState(state));
    }
    m_bCheckBoxChanged = true;
}

// Shared by the three kind boxes: ticking one clears the others, unticking one changes nothing
// else.
void CBatchUpgradeWidget::uncheckOthers(int state, const QList<QCheckBox *> &others)
{
    if (!m_bCheckBoxChanged)
        return;
    // Without this, clearing checkBoxSelectAll would run onSelectAllChanged(0) and untick every
    // shown row.
    m_bCheckBoxChanged = false;
    if (state > 0)
        for (QCheckBox *box : others)
            box->setChecked(false);
    m_bCheckBoxChanged = true;
}

void CBatchUpgradeWidget::onSelectAllIPCChanged(int state)
{
    uncheckOthers(state, {ui->checkBoxSelectAll, ui->checkBoxSelectAllDVR, ui->checkBoxSelectAllNVR});
}

void CBatchUpgradeWidget::onSelectAllDVRChanged(int state)
{
    uncheckOthers(state, {ui->checkBoxSelectAll, ui->checkBoxSelectAllIPC, ui->checkBoxSelectAllNVR});
}

void CBatchUpgradeWidget::onSelectAllNVRChanged(int state)
{
    uncheckOthers(state, {ui->checkBoxSelectAll, ui->checkBoxSelectAllIPC, ui->checkBoxSelectAllDVR});
}

void CBatchUpgradeWidget::onBtnUpgradeFileBroswe()
{
    QString path;
    // A choice supplied through the test seam comes first; with automatic answers the dialog is
    // merely reported and the path stays empty. Only otherwise does the real dialog open.
    if (const std::optional<QString> choice = TestSeam::takeFileChoice()) {
        path = *choice;
    } else if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("file", tr("Upgrade File"), QString());
    } else {
        path = QFileDialog::getOpenFileName(this, tr("Upgrade File"), QStringLiteral("/"),
                                            QStringLiteral("*.zip *.bin"));
    }
    takeUpgradeFile(path);
}

void CBatchUpgradeWidget::takeUpgradeFile(const QString &path)
{
    // A cancelled dialog gives an empty path, and the file chosen earlier stays.
    if (path.isEmpty())
        return;
    if (path.size() > kMaxPathChars) {
        FancyMessageBox::showMessage(tr("The upgrade file path is too long!"));
        return;
    }
    ui->lineEditUpgradeFilePath->setText(path);
}

// Checks the input, marks the ticked rows as waiting and starts the run. The list is rebuilt at
// each press and kept as a member, because runEnded() needs it.
void CBatchUpgradeWidget::onBtnUpgrade()
{
    const QString path = ui->lineEditUpgradeFilePath->text();
    if (path.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select one upgrade file"));
        return;
    }
    m_listUpgradeDevices.clear();
    QStandardItemModel *model = upgradeModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStandardItem *first = model->item(row, UpgradeColumn_Check);
        // The tick alone decides: a ticked row that the group filter hides is part of the run too.
        if (!first || first->checkState() != Qt::Checked)
            continue;
        m_listUpgradeDevices.append(rowDeviceId(first));
        if (QStandardItem *progress = model->item(row, UpgradeColumn_Progress)) {
            progress->setText(tr("Waiting For Upgrade"));
            // Also clears the failed mark that an earlier run may have left on the bar.
            progress->setData(0, Qt::UserRole);
        }
    }
    // No row was ticked, so none has been marked as waiting and there is nothing to undo.
    if (m_listUpgradeDevices.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select one device"));
        return;
    }
    // Every ticked row goes to the library: a row left out would stay
    // "Waiting For Upgrade" for good.
    if (m_listUpgradeDevices.size() > m_deviceIdCapacity) {
        m_deviceIdCapacity = m_listUpgradeDevices.size();
        m_lDeviceID = std::make_unique<long[]>(size_t(m_deviceIdCapacity));
    }
    std::memset(m_lDeviceID.get(), 0, sizeof(long) * size_t(m_deviceIdCapacity));
    const int count = int(m_listUpgradeDevices.size());
    for (int i = 0; i < count; ++i)
        m_lDeviceID[size_t(i)] = m_listUpgradeDevices.at(i);

    // The library reads the path by its length in bytes of the local text.
    QByteArray file = LocalText::toLocal8(path);
    // The run's state is complete before the start call, so a report or an end that arrives during
    // the call finds it in place. Disabling the button afterwards could undo the enabling done by
    // runEnded().
    m_running = true;
    m_awaitingFinal = QSet<long>(m_listUpgradeDevices.cbegin(), m_listUpgradeDevices.cend());
    ui->toolButtonUpgrade->setEnabled(false);
    CGlobalLogic::Instance()->startDeviceBatchUpgrade(file.data(), int(file.size()), m_lDeviceID.get(), count, this,
                                                      [this](const CRequestEnd &end) { runEnded(end); });
}

// Closes the run whatever its fate, then tells the failures that the device reports did not.
void CBatchUpgradeWidget::runEnded(const CRequestEnd &end)
{
    QList<long> unfinished;
    // Gathered before m_awaitingFinal is cleared, and in the order of the list. If 5, 7 and 9 were
    // started and only 5 reached a final state, this gives 7 and 9.
    for (long id : std::as_const(m_listUpgradeDevices))
        if (m_awaitingFinal.contains(id))
            unfinished.append(id);
    // Reset before any message is shown, so reports that arrive from here on are dropped and the
    // button works again on every path below.
    m_running = false;
    m_awaitingFinal.clear();
    ui->toolButtonUpgrade->setEnabled(true);
    switch (end.fate) {
    case CRequestEnd::Taken:
        return; // every device told its own result
    case CRequestEnd::RefusedAtOnce: {
        // No report will come: every row of the run fails, with the
        // library's reason (a result of the call, not of an upgrade).
        const QString reason = CGlobalLogic::parseError(end.result);
        FancyMessageBox::showMessage(reason);
        failRows(m_listUpgradeDevices, reason);
        return;
    }
    case CRequestEnd::RefusedInAnswer:
    case CRequestEnd::NotAnswered:
        // The devices that told nothing failed, as a no answer does.
        if (unfinished.isEmpty())
            return;
        // The two fates carry different kinds of result: without an answer it is an error of the
        // call, while a refusal in the answer is an upgrade error. Devices that reached a final
        // state keep what their rows show.
        failRows(unfinished, end.fate == CRequestEnd::NotAnswered ? CGlobalLogic::parseError(end.result)
                                                                  : CGlobalLogic::getUpgradeError(end.result));
        FancyMessageBox::showMessage(stateText(UpgradeState_Failed));
        return;
    }
}

// Marks the rows without a message per device; runEnded() shows one for the whole run.
void CBatchUpgradeWidget::failRows(const QList<long> &devices, const QString &reason)
{
    CModelManager *models = CModelManager::Instance();
    QStandardItemModel *model = upgradeModel();
    for (long id : devices) {
        // Rows are looked up by device, not by a remembered row number, so a changed table does no
        // harm; a device no longer in it is skipped.
        const QStandardItem *first = models->findDeviceItem(ModelType_BatchUpgrade, id);
        if (!first)
            continue;
        if (QStandardItem *progress = model->item(first->row(), UpgradeColumn_Progress)) {
            progress->setText(stateText(UpgradeState_Failed));
            progress->setData(CItemProcessbarDelegate::kFailed, Qt::UserRole);
        }
        if (QStandardItem *text = model->item(first->row(), UpgradeColumn_Result))
            text->setText(reason);
    }
}

void CBatchUpgradeWidget::onUpdateDeviceBatchUpgradeProgress(long deviceId, long, int, int progress, int state,
                                                             int result)
{
    // Only the devices of the running run, until their final state.
    if (!m_running || !m_awaitingFinal.contains(deviceId))
        return;
    // Removed before the report is shown, so a second final report for the same device is ignored.
    // The run itself stays open, even with no device left waiting, until runEnded() comes.
    if (state == UpgradeState_Failed || state == UpgradeState_Succeeded)
        m_awaitingFinal.remove(deviceId);
    showReport(deviceId, progress, state, result);
}

// Writes one report into the device's row; the two final states also bring up a message with the
// device's IP.
void CBatchUpgradeWidget::showReport(long deviceId, int progress, int state, int result)
{
    const QStandardItem *first = CModelManager::Instance()->findDeviceItem(ModelType_BatchUpgrade, deviceId);
    if (!first)
        return;
    Kestrin_DeviceInfo info;
    // Zeroed so that the IP is not read from stray memory when the device is unknown.
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info);
    const QString ip = LocalText::readField(info.IP);

    QStandardItemModel *model = upgradeModel();
    QStandardItem *bar = model->item(first->row(), UpgradeColumn_Progress);
    QStandardItem *text = model->item(first->row(), UpgradeColumn_Result);
    if (!bar || !text)
        return;
    // The bar works on a scale ten times finer than the report: a progress of 45 is stored as 450.
    const int perMille = progress * 10;
    switch (state) {
    case UpgradeState_Failed:
        bar->setText(stateText(state));
        // A mark takes the place of the progress value, so the delegate can tell a failed row from
        // a running one.
        bar->setData(CItemProcessbarDelegate::kFailed, Qt::UserRole);
        FancyMessageBox::showMessage(tr("Device:") + ip + QLatin1Char(' ') + tr("Upgrade Failed"));
        text->setText(CGlobalLogic::getUpgradeError(result));
        qCDebug(lcDevices) << "Device IP " << ip << "Upgrade Failed  Result = " << result;
        break;
    case UpgradeState_Succeeded:
        bar->setText(stateText(state));
        bar->setData(perMille, Qt::UserRole);
        FancyMessageBox::showMessage(tr("Device:") + ip + QLatin1Char(' ') + tr("Upgrade Success"));
        // Removes the reason that a failed earlier run may have left in the row.
        text->setText(QString());
        break;
    case UpgradeState_Started:
    case UpgradeState_Downloading:
    case UpgradeState_SendingData:
    case UpgradeState_Upgrading:
        bar->setText(stateText(state));
        bar->setData(perMille, Qt::UserRole);
        break;
    // An unknown state leaves the row's texts and bar as they were.
    default:
        break;
    }
    ui->tableViewDeviceUpgrade->viewport()->update();
}
