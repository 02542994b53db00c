/*
 * Edits the remote devices behind each digital channel: a table of entries, the link mode, the
 * time mode and the decode delay. A reply fills the lists in onUpdateConfig, and choosing a
 * channel there leads through onChangedChannel to showNetConfigInfo, which loads the widgets from
 * the channel's block. Edits of the table go into the block at once, while the other widgets are
 * stored when the channel or mode changes or on save. The table's rows, the entry positions kept
 * in their first cells and the m_bSelect marks must stay in step, so a change of rows is followed
 * by rebuildSelect.
 */
#include "cdigitalchannelconfig.h"
#include "core/debuglog.h"

#include "ui_cdigitalchannelconfig.h"

#include "channelrecords.h"
#include "core/localtext.h"
#include "cremotechanneldlg.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"

#include <QDebug>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <cstring>
#include <memory>

namespace {

constexpr int kTypeDigitalChannel = 63;
constexpr int kColumns = 5;
// The address column holds a whole dotted address in every skin's font.
constexpr int kColumnWidthsPx[kColumns] = {70, 100, 100, 130, 100};
constexpr int kTableWidthPx = 800;
constexpr int kTableHeightPx = 350;
constexpr int kFieldWidthPx = 120;
constexpr int kFieldHeightPx = 22;
constexpr int kListLabelWidthPx = 150;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
// Limits in seconds for a typed tour interval. A stored value outside them is still shown, and is
// kept until the operator edits the field.
constexpr int kTourMinS = 10;
constexpr int kTourMaxS = 600;
constexpr int kSingleLink = 0;
constexpr int kZoneTimeItem = 3;
constexpr int kDevTypeZone = 3; // a device kind that locks the time mode on "Zone Time"
// The "No." cell keeps the position of the entry its row shows.
constexpr int kEntryRole = Qt::UserRole + 1;

// Indexed by an entry's DevType, so the order is fixed and the repeated names are separate kinds:
// 0, 3 and 5 all read "IPC", but just 3 locks the time mode.
const char *const kDevTypes[] = {
    QT_TRANSLATE_NOOP("CDigitalChannelConfig", "IPC"), QT_TRANSLATE_NOOP("CDigitalChannelConfig", "DVR"),
    QT_TRANSLATE_NOOP("CDigitalChannelConfig", "HVR"), QT_TRANSLATE_NOOP("CDigitalChannelConfig", "IPC"),
    QT_TRANSLATE_NOOP("CDigitalChannelConfig", "NVR"), QT_TRANSLATE_NOOP("CDigitalChannelConfig", "IPC"),
};

// The address alone decides whether an entry is in use. The table, the search for a free entry and
// the packing after a delete all rely on this test.
bool filled(const tagKestrin_NetDecorderConfigV3 &entry)
{
    return !LocalText::readFieldBytes(entry.Address, sizeof entry.Address).isEmpty();
}

// A tour interval as typed: anything but a number reads as 0.
qint64 tourValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

CDigitalChannelConfig::CDigitalChannelConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CDigitalChannelConfig)
{
    init(kTypeDigitalChannel, &_config);
    ui->setupUi(this);
    limitUi();

    // One dialog serves both adding and editing; setDigitalInfo prepares it anew before each exec.
    m_remoteChannelDlg = new CRemoteChannelDlg(this, 0);
    m_NetConfigModel = new QStandardItemModel(0, kColumns, this);
    m_NetConfigModel->setHorizontalHeaderLabels(
        {tr("No."), tr("Config Name"), tr("Device Type"), tr("IP Address"), tr("Remote Channel")});
    QTableView *table = ui->tableViewNetConfigList;
    table->setModel(m_NetConfigModel);
    for (int c = 0; c < kColumns; ++c)
        table->setColumnWidth(c, scaled(kColumnWidthsPx[c]));
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    connect(table, &QAbstractItemView::clicked, this, &CDigitalChannelConfig::onClickedRow);
    connect(table, &QAbstractItemView::doubleClicked, this, &CDigitalChannelConfig::onDoubleClickedRow);

    ui->checkBoxSync->setChecked(false);
    // The item's index is what saveNetConfigInfo stores as the channel's time mode, so the order
    // must stay: 0 is "AuxOff" and 3, kZoneTimeItem, is "Zone Time".
    ui->comboBoxTime->addItems({tr("AuxOff"), tr("UTC Date"), tr("Local Time"), tr("Zone Time")});
    ui->comboBoxTime->hide();

    connect(ui->comboBoxChannel, &QComboBox::currentIndexChanged, this, &CDigitalChannelConfig::onChangedChannel);
    connect(ui->comboBoxMode, &QComboBox::currentIndexChanged, this, &CDigitalChannelConfig::onChangedMode);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CDigitalChannelConfig::onSetBtnEnable);
    connect(ui->toolButtonAdd, &QToolButton::clicked, this, &CDigitalChannelConfig::onBtnAdd);
    connect(ui->toolButtonDelete, &QToolButton::clicked, this, &CDigitalChannelConfig::onBtnDelete);
    connect(ui->lineEditTourTime, &QLineEdit::textChanged, this, &CDigitalChannelConfig::onTourTimeChanged);
    connect(ui->lineEditTourTime, &QLineEdit::editingFinished, this,
            &CDigitalChannelConfig::onTourTimeEditingFinished);
    connect(this, &CDigitalChannelConfig::updateDigRemoteChannelConfig, m_remoteChannelDlg,
            &CRemoteChannelDlg::onUpdateDeviceCofnig);
    connect(this, &CDigitalChannelConfig::updateDigRemoteChannelSearchDevice, m_remoteChannelDlg,
            &CRemoteChannelDlg::onUpdateSearchDevice);
    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    applyStyleNames({ui->toolButtonAdd, ui->toolButtonDelete, ui->toolButtonApply, ui->toolButtonOK,
                     ui->toolButtonCancel});
    setObjectName(QStringLiteral("DeviceConfigWidget_CDigitalChannelConfig"));
}

CDigitalChannelConfig::~CDigitalChannelConfig()
{
    delete ui;
}

void CDigitalChannelConfig::limitUi()
{
    ui->verticalLayout->setContentsMargins(scaled(40), scaled(40), scaled(40), scaled(40));
    ui->verticalLayout->setSpacing(scaled(15));
    ui->gridLayout->setSpacing(scaled(10));
    ui->horizontalLayoutTour->setSpacing(scaled(10));
    const QSize field(scaled(kFieldWidthPx), scaled(kFieldHeightPx));
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->labelChannel, ui->comboBoxChannel, ui->checkBoxEnable, ui->checkBoxSync, ui->comboBoxTime,
             ui->labelDecode, ui->comboBoxDecode, ui->comboBoxMode, ui->checkBoxSynResolution, ui->labelTourTime,
             ui->lineEditTourTime})
        w->setFixedSize(field);
    ui->labelSync->setMinimumSize(scaled(kFieldWidthPx), scaled(20));
    ui->labelNetConfigList->setFixedSize(scaled(kListLabelWidthPx), scaled(kFieldHeightPx));
    ui->gridLayout->setAlignment(ui->labelNetConfigList, Qt::AlignHCenter);
    ui->tableViewNetConfigList->setFixedSize(scaled(kTableWidthPx), scaled(kTableHeightPx));
    const QSize button(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    for (QToolButton *b : {ui->toolButtonAdd, ui->toolButtonDelete, ui->toolButtonApply, ui->toolButtonOK,
                           ui->toolButtonCancel})
        b->setFixedSize(button);
}

// Gives write access into the page's record, not a copy. An index out of range is clamped, so -1
// would name channel 0; callers that must not touch channel 0 by accident check the index first.
tagKestrin_NetDigitChnConfig &CDigitalChannelConfig::block(int channel) const
{
    return _config->stDecordCfgs.DigitChnConf[qBound(0, channel, kKestrinDigitalChannels - 1)];
}

// The "All" item carries the channel count as its data and stands for channel 0. With 4 digital
// channels, item data 4 gives 0 and item data 2 gives 2. No current item gives -1.
int CDigitalChannelConfig::chosenChannel() const
{
    const int index = ui->comboBoxChannel->currentIndex();
    if (index < 0)
        return -1;
    const int c = ui->comboBoxChannel->itemData(index).toInt();
    return c == m_nDigCount ? 0 : c;
}

bool CDigitalChannelConfig::channelEditable() const
{
    return m_bChannelOn;
}

void CDigitalChannelConfig::updateAddButton()
{
    ui->toolButtonAdd->setEnabled(channelEditable() && m_NetConfigModel->rowCount() < kMaxEntries);
}

// Rows and entries are numbered apart, because empty entries get no row. With entries 0 and 2
// filled, row 1 shows entry 2. Code that goes from a row to the record must pass through here; -1
// means the row names no usable entry.
int CDigitalChannelConfig::entryOfRow(int row) const
{
    const QStandardItem *cell = m_NetConfigModel->item(row, 0);
    if (!cell)
        return -1;
    bool ok = false;
    const int j = cell->data(kEntryRole).toInt(&ok);
    return ok && j >= 0 && j < kMaxEntries ? j : -1;
}

int CDigitalChannelConfig::rowOfEntry(int entry) const
{
    for (int row = 0; row < m_NetConfigModel->rowCount(); ++row)
        if (entryOfRow(row) == entry)
            return row;
    return -1;
}

bool CDigitalChannelConfig::rowChecked(int row) const
{
    const QStandardItem *cell = m_NetConfigModel->item(row, 0);
    return cell && cell->checkState() != Qt::Unchecked;
}

// Builds five loose cells that belong to the caller until a model takes them. A device kind
// outside the name table gives an empty text. The remote channel is stored from 0 and shown from
// 1, and is widened before the addition so that it cannot overflow.
QList<QStandardItem *> CDigitalChannelConfig::rowItems(int position, const tagKestrin_NetDecorderConfigV3 &entry) const
{
    const int kind = entry.DevType;
    const QStringList texts{QString::number(position + 1), LocalText::readField(entry.ConfName),
                            kind >= 0 && kind < int(std::size(kDevTypes)) ? tr(kDevTypes[kind]) : QString(),
                            LocalText::readField(entry.Address), QString::number(qint64(entry.Channel) + 1)};
    QList<QStandardItem *> cells;
    for (const QString &text : texts) {
        auto *cell = new QStandardItem;
        cell->setData(text, Qt::EditRole);
        cell->setTextAlignment(Qt::AlignCenter);
        cells << cell;
    }
    cells.first()->setCheckable(true);
    cells.first()->setCheckState(Qt::Unchecked);
    cells.first()->setData(position, kEntryRole);
    return cells;
}

// Builds a throwaway row and copies just its texts, so the live cells keep their check mark and
// entry position. The model never takes the fresh cells, hence the delete at the end.
void CDigitalChannelConfig::setRowTexts(int row, const tagKestrin_NetDecorderConfigV3 &entry)
{
    const QList<QStandardItem *> fresh = rowItems(entryOfRow(row), entry);
    for (int c = 0; c < kColumns; ++c) {
        if (QStandardItem *cell = m_NetConfigModel->item(row, c))
            cell->setData(fresh[c]->data(Qt::EditRole), Qt::EditRole);
    }
    qDeleteAll(fresh);
}

// Records which row should be checked in single-link mode, for onClickedRow to compare with.
// SingleConnId is the entry position plus 1, with 0 for no choice: with entries 0 and 2 filled and
// an id of 3, row 1 is marked. It must run after the rows are in place, as it reads them.
void CDigitalChannelConfig::rebuildSelect(int channel)
{
    if (channel < 0 || channel >= kKestrinDigitalChannels)
        return;
    // Indexed by table row: the row that shows the chosen entry.
    const uint32_t id = block(channel).SingleConnId;
    for (int i = 0; i < kKestrinDigitalChannels; ++i)
        m_bSelect[channel][i] = i < m_NetConfigModel->rowCount() && entryOfRow(i) >= 0
            && uint32_t(entryOfRow(i)) + 1 == id;
}

void CDigitalChannelConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update DeigitalChannelConfig";
    m_bReadGood = nResult != 0;
    onEnableAllControl(m_bReadGood);
    // Refilling the lists below sends change signals while the widgets still hold the previous
    // reply. With no last channel saveNetConfig finds nothing to write to, and with the flag down
    // onChangedChannel returns at once, so old values cannot reach the new record.
    m_nChannelLast = -1;
    m_bHasGetConfig = false;
    m_bSync = flagOf(_config->bShieidTimeSync);
    m_bZoneTime = flagOf(_config->bSupportTimeZone);
    _lDeviceID = lDeviceID;
    m_nDigCount = ChannelRecords::describedChannels(*_config);
    const qint64 firstDigital = _config->nGenChnCount;

    ui->comboBoxChannel->clear();
    // Digital channels are numbered after the general ones: with 16 of those, the first item reads
    // "17". The item's data is the index into the digital blocks, from 0.
    for (int k = 0; k < m_nDigCount; ++k)
        ui->comboBoxChannel->addItem(QString::number(firstDigital + k + 1), k);
    if (m_nDigCount != 1)
        ui->comboBoxChannel->addItem(tr("All"), m_nDigCount);

    ui->comboBoxMode->clear();
    // The index is stored as ConnType, so single link must stay at 0, the value of kSingleLink.
    ui->comboBoxMode->addItems({tr("SingleLink"), tr("MulLink")});

    ui->comboBoxDecode->clear();
    const bool decode = flagOf(_config->bShowDecode);
    ui->labelDecode->setVisible(decode);
    ui->comboBoxDecode->setVisible(decode);
    // An item's index is its place in the table of delay limits: 0 and 1 are the RealPriority
    // items, 2 is "Middle", 3 to 6 are the FlowPriority ones. When the list is not shown it stays
    // empty, its index is -1, and a save leaves the delay alone.
    if (decode) {
        for (int p = 1; p <= 2; ++p)
            ui->comboBoxDecode->addItem(tr("RealPriority") + QString::number(p));
        ui->comboBoxDecode->addItem(tr("Middle"));
        for (int p = 1; p <= 4; ++p)
            ui->comboBoxDecode->addItem(tr("FlowPriority") + QString::number(p));
    }

    const bool timeList = flagOf(_config->bShowTime);
    ui->checkBoxSync->setVisible(!timeList);
    ui->comboBoxTime->setVisible(timeList);

    m_bHasGetConfig = true;
    // Clearing the current item makes the choice below a real change, so that its signal loads the
    // channel. Without this, choosing the item that is already current would send nothing.
    ui->comboBoxChannel->setCurrentIndex(-1);
    m_nChannelLast = -1;
    if (nChannel == -1) {
        if (m_nDigCount < ui->comboBoxChannel->count())
            ui->comboBoxChannel->setCurrentIndex(m_nDigCount);
        ui->comboBoxChannel->setEnabled(m_bReadGood);
    } else {
        // The page was asked for one channel, counted over the whole device. With 16 general
        // channels, channel 18 is digital index 2. The list is then locked on it.
        const qint64 k = qint64(nChannel) - firstDigital;
        if (k >= 0 && k < m_nDigCount)
            ui->comboBoxChannel->setCurrentIndex(int(k));
        ui->comboBoxChannel->setEnabled(false);
    }
    if (ui->comboBoxChannel->currentIndex() < 0) {
        // No digital channel to show: nothing of a channel may be edited.
        m_NetConfigModel->removeRows(0, m_NetConfigModel->rowCount());
        onSetBtnEnable(Qt::Unchecked);
    }
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Moving between two single channels stores the one being left before its widgets are overwritten.
// Moving to or from "All" skips that full store, and "All" shows channel 0.
void CDigitalChannelConfig::onChangedChannel(int index)
{
    if (index < 0 || !m_bHasGetConfig)
        return;
    const int c = ui->comboBoxChannel->itemData(index).toInt();
    if (c == m_nDigCount) {
        showNetConfigInfo(0);
        m_nChannelLast = c;
        rebuildSelect(0);
    } else if (m_nChannelLast == m_nDigCount) {
        showNetConfigInfo(c);
        m_nChannelLast = c;
        rebuildSelect(c);
    } else {
        saveNetConfigInfo(m_nChannelLast);
        // m_nChannelLast must still name the old channel during this call. If the mode differs,
        // the signal sent from inside it stores the old rows' marks, and they belong to that
        // channel.
        showNetConfigInfo(c);
        rebuildSelect(c);
        m_nChannelLast = c;
    }
}

// Keeps the check box and the time list from showing together: with true, the check box appears
// only where the list is hidden.
void CDigitalChannelConfig::isShowTimeBox(bool show)
{
    if (show)
        ui->checkBoxSync->setVisible(ui->comboBoxTime->isHidden());
    else
        ui->comboBoxTime->setVisible(ui->checkBoxSync->isHidden());
}

void CDigitalChannelConfig::lockTimeMode()
{
    ui->comboBoxTime->setEnabled(false);
    isShowTimeBox(true);
    ui->comboBoxTime->setCurrentIndex(kZoneTimeItem);
    // Remembered for onSetBtnEnable, which runs at the end of showNetConfigInfo and would
    // otherwise enable the list again.
    m_bHideZone = true;
}

void CDigitalChannelConfig::showNetConfigInfo(int k)
{
    if (k < 0 || !m_bHasGetConfig)
        return;
    const tagKestrin_NetDigitChnConfig &b = block(k);
    m_bHideZone = false;
    const int index = ui->comboBoxChannel->currentIndex();
    // While "All" is chosen the list stays on it, though channel 0 is shown. In other cases it is
    // set to the channel with its signals blocked, so that onChangedChannel does not run again.
    if (index < 0 || ui->comboBoxChannel->itemData(index).toInt() != m_nDigCount) {
        const QSignalBlocker blocker(ui->comboBoxChannel);
        ui->comboBoxChannel->setCurrentIndex(k);
    }
    const int timeModel = _config->stTimeSynParam.iTimeModel[k];
    // Flag bytes other than 0 and 1 go back as read until switched.
    KeptValue::setFlag(ui->checkBoxEnable, b.Enable);
    KeptValue::setFlag(ui->checkBoxSync, b.EnCheckTime);
    // Where time zones are supported the channel's time mode decides the check mark instead of the
    // flag byte: mode 0 is unchecked, anything above it checked.
    if (m_bZoneTime)
        ui->checkBoxSync->setChecked(timeModel > 0);

    // Comes before the rows are replaced: a changed mode runs onChangedMode, which still has to
    // store the old table under the old mode.
    ui->comboBoxMode->setCurrentIndex(b.ConnType == kSingleLink ? 0 : 1);
    m_nLastMode = b.ConnType == kSingleLink ? 0 : 1;

    m_NetConfigModel->removeRows(0, m_NetConfigModel->rowCount());
    for (int j = 0; j < kMaxEntries; ++j)
        if (filled(b.NetDecorderConf[j]))
            m_NetConfigModel->appendRow(rowItems(j, b.NetDecorderConf[j]));

    ui->comboBoxTime->setEnabled(true);
    isShowTimeBox(true);
    if (m_nLastMode != kSingleLink) {
        ui->labelTourTime->show();
        ui->lineEditTourTime->show();
        ui->labelSec->show();
        ui->checkBoxSynResolution->hide();
        showTourTime(b.TourIntv);
        // In multi-link mode a row's check mark is the Enable flag of its entry, so several rows
        // may be checked.
        for (int row = 0; row < m_NetConfigModel->rowCount(); ++row) {
            const int j = entryOfRow(row);
            if (j < 0)
                continue;
            const tagKestrin_NetDecorderConfigV3 &e = b.NetDecorderConf[j];
            const bool on = flagOf(e.Enable);
            m_NetConfigModel->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            if (on && e.DevType == kDevTypeZone)
                lockTimeMode();
        }
    } else {
        ui->labelTourTime->hide();
        ui->lineEditTourTime->hide();
        ui->labelSec->hide();
        ui->checkBoxSynResolution->show();
        const uint32_t id = b.SingleConnId;
        // In single-link mode the check mark shows the one chosen entry. An id of 0 or above
        // kMaxEntries chooses none, and an id naming an empty entry has no row, which the null
        // test covers.
        if (id >= 1 && id <= uint32_t(kMaxEntries)) {
            if (QStandardItem *cell = m_NetConfigModel->item(rowOfEntry(int(id) - 1), 0))
                cell->setCheckState(Qt::Checked);
            if (b.NetDecorderConf[id - 1].DevType == kDevTypeZone)
                lockTimeMode();
        }
        // The stored flag has the opposite sense of the check box: 0 shows as checked.
        // saveNetConfig inverts it again.
        KeptValue::setChecked(ui->checkBoxSynResolution, !flagOf(b.EnSynchResolution));
    }

    // The policy whose delay range holds the channel's delay.
    const uint32_t d = uint32_t(_config->stDecodeParam.iMaxDeleyTime[k]);
    const uint32_t *t = _config->stDecodeDelayTimePrame.DecodeDeleyTime;
    int policy = -1;
    // Each limit belongs to the range below it. With limits of 100, 200 and 300, a delay of 100
    // gives policy 0, 150 gives policy 1, and 350 is past the last limit and gives -1.
    if (d <= t[0]) {
        policy = 0;
    } else {
        for (int p = 1; p < Kestrin_DecodeDeley_TYPE_NR && policy < 0; ++p)
            if (t[p - 1] < d && d <= t[p])
                policy = p;
    }
    // A delay no policy holds shows none, and goes back as read.
    ui->comboBoxDecode->setCurrentIndex(policy >= 0 && policy < ui->comboBoxDecode->count() ? policy : -1);
    m_decodeShown = ui->comboBoxDecode->currentIndex();

    // Called directly because the check box sends no signal when its state did not change. It also
    // needs the new row count for the add button and the lock flag set above.
    onSetBtnEnable(ui->checkBoxEnable->checkState());
    if (m_bZoneTime && timeModel >= 0 && timeModel < ui->comboBoxTime->count())
        ui->comboBoxTime->setCurrentIndex(timeModel);
}

void CDigitalChannelConfig::onChangedMode(int index)
{
    const bool single = index == 0;
    ui->labelTourTime->setVisible(!single);
    ui->lineEditTourTime->setVisible(!single);
    ui->labelSec->setVisible(!single);
    ui->checkBoxSynResolution->setVisible(single);
    const int mode = ui->comboBoxMode->currentIndex();
    // The check marks mean different things in the two modes, so they are stored under the old
    // mode before the loops below replace them. showNetConfigInfo also reaches this code by
    // setting the list.
    if (mode != m_nLastMode) {
        saveNetConfig(m_nLastMode);
        m_nLastMode = mode;
    }
    if (ui->comboBoxChannel->currentIndex() < 0)
        return;
    const tagKestrin_NetDigitChnConfig &b = block(chosenChannel());
    bool locked = false;
    const int rows = m_NetConfigModel->rowCount();
    if (mode != 0) {
        for (int i = 0; i < rows; ++i) {
            const int j = entryOfRow(i);
            if (j < 0)
                continue;
            const tagKestrin_NetDecorderConfigV3 &e = b.NetDecorderConf[j];
            const bool on = flagOf(e.Enable);
            m_NetConfigModel->item(i, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            if (on && e.DevType == kDevTypeZone) {
                ui->comboBoxTime->setEnabled(false);
                ui->comboBoxTime->setCurrentIndex(kZoneTimeItem);
                locked = true;
            }
        }
        showTourTime(b.TourIntv);
    } else {
        // The marks are rebuilt from SingleConnId, which agrees again with m_bSelect; the next
        // click can then be told from the marks already there.
        for (int j = 0; j < rows; ++j) {
            const int entry = entryOfRow(j);
            const bool chosen = entry >= 0 && b.SingleConnId == uint32_t(entry) + 1;
            m_NetConfigModel->item(j, 0)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
            if (chosen && b.NetDecorderConf[entry].DevType == kDevTypeZone) {
                ui->comboBoxTime->setEnabled(false);
                ui->comboBoxTime->setCurrentIndex(kZoneTimeItem);
                locked = true;
            }
        }
        KeptValue::setChecked(ui->checkBoxSynResolution, !flagOf(b.EnSynchResolution));
    }
    if (!locked)
        ui->comboBoxTime->setEnabled(channelEditable());
}

// Called for the check box and directly after a channel is shown. The enable box itself is not in
// the list, so a channel that is off can be switched on again.
void CDigitalChannelConfig::onSetBtnEnable(int state)
{
    // After a failed read nothing of the channel is editable.
    const bool on = state != 0 && m_bReadGood;
    m_bChannelOn = on;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->checkBoxSync, ui->comboBoxDecode, ui->comboBoxMode,
                                                        ui->tableViewNetConfigList, ui->toolButtonDelete,
                                                        ui->lineEditTourTime, ui->checkBoxSynResolution})
        w->setEnabled(on);
    ui->comboBoxTime->setEnabled(on && !m_bHideZone);
    // The record can shield time synchronisation from the operator; the check box is then disabled
    // even on an enabled channel.
    if (on && m_bSync)
        ui->checkBoxSync->setEnabled(false);
    updateAddButton();
}

void CDigitalChannelConfig::onClickedRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Kept before the mode test, since onBtnDelete uses this row in both modes.
    m_nCurSelectItem = index.row();
    if (ui->comboBoxMode->currentIndex() > 0)
        return;
    const int k = chosenChannel();
    if (k < 0)
        return;
    const int rows = qMin(m_NetConfigModel->rowCount(), kMaxEntries);
    int toggled = -1;
    // The view has already flipped the check mark when the click arrives, so a row that differs
    // from m_bSelect was toggled. A click beside the check box changes no mark, toggled stays -1
    // and the choice stands.
    for (int i = 0; i < rows && toggled < 0; ++i)
        if (rowChecked(i) != m_bSelect[k][i])
            toggled = i;
    if (toggled < 0)
        return;
    const bool nowChecked = rowChecked(toggled);
    tagKestrin_NetDigitChnConfig &b = block(k);
    // Keeps at most one row checked. Checking the row of entry 1 stores id 2 and clears the other
    // marks; unchecking the chosen row stores 0.
    for (int j = 0; j < rows; ++j) {
        if (j == m_nCurSelectItem) {
            m_bSelect[k][j] = nowChecked;
            b.SingleConnId = nowChecked && entryOfRow(j) >= 0 ? uint32_t(entryOfRow(j)) + 1 : 0;
            continue;
        }
        m_NetConfigModel->item(j, 0)->setCheckState(Qt::Unchecked);
        m_bSelect[k][j] = false;
    }
}

void CDigitalChannelConfig::onNotifyUpdateResult(int nType, int nResult)
{
    // Results of the two requests that belong to the remote channel dialog go to it; the rest take
    // the page's normal way.
    if (nType == DeviceConfig_DigRemoteChannel || nType == DeviceConfig_DigitalChannel_SearchDevice) {
        m_remoteChannelDlg->onReadFailed(nType, nResult);
        return;
    }
    CConfigPageBase::onNotifyUpdateResult(nType, nResult);
}

void CDigitalChannelConfig::onBtnAdd()
{
    const int n = m_NetConfigModel->rowCount();
    const int k = chosenChannel();
    // A channel takes at most 32 remote devices.
    if (!channelEditable() || k < 0 || n >= kMaxEntries)
        return;
    // The new device goes into the channel's first free entry: the filled
    // ones need not be packed at the front.
    const int slot = freeEntry(k);
    if (slot < 0)
        return;
    m_remoteChannelDlg->setDigitalInfo(nullptr, n, 0, _lDeviceID, k);
    if (m_remoteChannelDlg->exec() != QDialog::Accepted)
        return;
    const tagKestrin_NetDecorderConfigV3 entry = m_remoteChannelDlg->getNetDecorderConfig();
    // The page may have been read again while the dialog was open.
    if (!filled(entry) || chosenChannel() != k || m_NetConfigModel->rowCount() != n || freeEntry(k) != slot)
        return;
    // The row goes to the end of the table even when the entry fills a gap: with entries 0 and 2
    // filled, the new device takes entry 1 but shows as the third row.
    m_NetConfigModel->appendRow(rowItems(slot, entry));
    std::memcpy(static_cast<void *>(&block(k).NetDecorderConf[slot]), &entry, sizeof entry);
    rebuildSelect(k);
    updateAddButton();
}

int CDigitalChannelConfig::freeEntry(int channel) const
{
    const tagKestrin_NetDigitChnConfig &b = block(channel);
    for (int j = 0; j < kMaxEntries; ++j)
        if (!filled(b.NetDecorderConf[j]))
            return j;
    return -1;
}

void CDigitalChannelConfig::onDoubleClickedRow(const QModelIndex &index)
{
    if (!index.isValid() || !channelEditable())
        return;
    const int k = chosenChannel();
    const int r = index.row();
    const int j = entryOfRow(r);
    if (k < 0 || j < 0)
        return;
    m_remoteChannelDlg->setDigitalInfo(&block(k).NetDecorderConf[j], 0, 0, _lDeviceID, k);
    if (m_remoteChannelDlg->exec() != QDialog::Accepted)
        return;
    const tagKestrin_NetDecorderConfigV3 entry = m_remoteChannelDlg->getNetDecorderConfig();
    // A result without an address is dropped and the entry keeps its old contents. The channel and
    // the row are compared again because a reply may have rebuilt the table while the dialog ran.
    if (!filled(entry) || chosenChannel() != k || entryOfRow(r) != j)
        return;
    setRowTexts(r, entry);
    std::memcpy(static_cast<void *>(&block(k).NetDecorderConf[j]), &entry, sizeof entry);
}

void CDigitalChannelConfig::onBtnDelete()
{
    const int n = m_NetConfigModel->rowCount();
    const int s = m_nCurSelectItem;
    const int k = chosenChannel();
    if (s < 0 || s >= n || k < 0)
        return;
    const int deleted = entryOfRow(s);
    if (deleted < 0)
        return;
    // The entry of the row goes; every other filled entry moves up, in its
    // order, to the front of the channel's list.
    tagKestrin_NetDigitChnConfig &b = block(k);
    const auto copy = std::make_unique<tagKestrin_NetDigitChnConfig>(b);
    // Maps old entry positions to new ones, -1 for the deleted and the empty. With entries 0, 2
    // and 5 filled and 2 deleted, entry 0 stays, entry 5 moves to 1, and everything from entry 2
    // on is cleared.
    int moved[kMaxEntries];
    int i = 0;
    for (int j = 0; j < kMaxEntries; ++j) {
        moved[j] = -1;
        if (j == deleted || !filled(copy->NetDecorderConf[j]))
            continue;
        std::memcpy(static_cast<void *>(&b.NetDecorderConf[i]), &copy->NetDecorderConf[j],
                    sizeof(tagKestrin_NetDecorderConfigV3));
        moved[j] = i++;
    }
    const int filledAfter = i;
    for (; i < kMaxEntries; ++i)
        std::memset(static_cast<void *>(&b.NetDecorderConf[i]), 0, sizeof(tagKestrin_NetDecorderConfigV3));
    // The row goes first, so the loop below meets only rows whose entry survived and has a new
    // position.
    m_NetConfigModel->removeRow(s);
    for (int row = 0; row < m_NetConfigModel->rowCount(); ++row)
        if (const int j = entryOfRow(row); j >= 0)
            m_NetConfigModel->item(row, 0)->setData(moved[j], kEntryRole);
    // The single-link choice follows its entry: gone with it, or moved.
    // A choice of an empty entry chose no device: it never comes to name
    // one a move put there, and stays as read where the entry stays empty.
    if (b.SingleConnId >= 1 && b.SingleConnId <= uint32_t(kMaxEntries)) {
        // In the same example an id of 6 becomes 2, following entry 5 to its new place, and an id
        // of 3 becomes 0 with its deleted entry. An id of 2 named an empty entry that is now
        // filled, so it becomes 0 too.
        const int chosen = int(b.SingleConnId) - 1;
        if (chosen == deleted || moved[chosen] >= 0)
            b.SingleConnId = uint32_t(moved[chosen] + 1);
        else if (chosen < filledAfter)
            b.SingleConnId = 0;
    }
    rebuildSelect(k);
    // The old number would now name the following row, and a second press of Delete would remove a
    // device nobody chose.
    m_nCurSelectItem = -1;
    updateAddButton();
}

void CDigitalChannelConfig::showTourTime(int32_t seconds)
{
    // Shown as read: the limits hold what the operator types.
    const QSignalBlocker blocker(ui->lineEditTourTime);
    KeptValue::setNumber(ui->lineEditTourTime, seconds);
}

// Just the upper limit is held while typing, because "15" has to pass through "1". Setting the
// text runs this slot once more, with 600, which is not above the limit and ends it.
void CDigitalChannelConfig::onTourTimeChanged(const QString &text)
{
    if (tourValue(text) > kTourMaxS)
        ui->lineEditTourTime->setText(QString::number(kTourMaxS));
}

void CDigitalChannelConfig::onTourTimeEditingFinished()
{
    // An untouched field keeps its stored value, even one outside the limits. An edited one is
    // held to 10 to 600, and text that is no number counts as 0 and becomes 10.
    if (!KeptValue::edited(ui->lineEditTourTime))
        return;
    const qint64 value = tourValue(ui->lineEditTourTime->text());
    if (value > kTourMaxS)
        ui->lineEditTourTime->setText(QString::number(kTourMaxS));
    else if (value < kTourMinS)
        ui->lineEditTourTime->setText(QString::number(kTourMinS));
}

void CDigitalChannelConfig::saveNetConfigInfo(int k)
{
    if (k < 0 || k >= m_nDigCount)
        return;
    tagKestrin_NetDigitChnConfig &b = block(k);
    KeptValue::storeFlag(ui->checkBoxEnable, b.Enable);
    KeptValue::storeFlag(ui->checkBoxSync, b.EnCheckTime);
    // With time zones supported the flag follows the time list: "AuxOff" stores 0, any later item
    // 1.
    if (m_bZoneTime)
        b.EnCheckTime = ui->comboBoxTime->currentIndex() > 0;
    if (ui->comboBoxMode->currentIndex() >= 0)
        b.ConnType = ui->comboBoxMode->currentIndex();
    // Only a policy the operator chose is written: the shown one stands for
    // a range holding the stored delay.
    const int policy = ui->comboBoxDecode->currentIndex();
    if (policy != m_decodeShown && policy >= 0 && policy < Kestrin_DecodeDeley_TYPE_NR)
        _config->stDecodeParam.iMaxDeleyTime[k] = int32_t(_config->stDecodeDelayTimePrame.DecodeDeleyTime[policy]);
    if (m_bZoneTime && ui->comboBoxTime->currentIndex() >= 0)
        _config->stTimeSynParam.iTimeModel[k] = ui->comboBoxTime->currentIndex();
    // This call finds its channel through m_nChannelLast and not through k, so k has to be the
    // channel the widgets are showing.
    saveNetConfig(m_nLastMode);
}

// The mode passed in is the one the check marks were made under, which during a switch is no
// longer the one in the list. Before a first mode or channel is known, nothing is stored.
void CDigitalChannelConfig::saveNetConfig(int mode)
{
    if (mode < 0)
        return;
    const int k = m_nChannelLast == m_nDigCount ? 0 : m_nChannelLast;
    if (k < 0 || k >= kKestrinDigitalChannels)
        return;
    // A tour time the operator did not edit goes back as read.
    const bool tourEdited = KeptValue::edited(ui->lineEditTourTime);
    // Applied again here, as a save can come before the field reports that editing has finished.
    if (tourEdited && tourValue(ui->lineEditTourTime->text()) < kTourMinS)
        ui->lineEditTourTime->setText(QString::number(kTourMinS));
    tagKestrin_NetDigitChnConfig &b = block(k);
    // The chosen entry was already stored by onClickedRow, so single-link mode has just the
    // resolution flag left to write.
    if (mode == kSingleLink) {
        if (KeptValue::edited(ui->checkBoxSynResolution))
            b.EnSynchResolution = !ui->checkBoxSynResolution->isChecked();
        return;
    }
    const int rows = qMin(m_NetConfigModel->rowCount(), kMaxEntries);
    // Enable is written only where the mark disagrees with it, so a set flag holding a value other
    // than 1 goes back unchanged. The position goes through entryOfRow because rows skip empty
    // entries.
    for (int i = 0; i < rows; ++i)
        if (const int j = entryOfRow(i); j >= 0 && rowChecked(i) != flagOf(b.NetDecorderConf[j].Enable))
            b.NetDecorderConf[j].Enable = rowChecked(i);
    if (tourEdited)
        b.TourIntv = int32_t(tourValue(ui->lineEditTourTime->text()));
}

void CDigitalChannelConfig::onSaveConfig()
{
    const int index = ui->comboBoxChannel->currentIndex();
    const int c = index >= 0 ? ui->comboBoxChannel->itemData(index).toInt() : -1;
    if (c == m_nDigCount) {
        // "All" gives every digital channel channel 0's settings, untouched
        // or not: that is what the view is for.
        writeWholeForm();
        saveNetConfigInfo(0);
        // The delay and the time mode lie outside the channel block and are copied on their own.
        // With 4 digital channels, 1 to 3 take the values just stored in 0.
        for (int i = 1; i < m_nDigCount; ++i) {
            std::memcpy(static_cast<void *>(&block(i)), &block(0), sizeof(tagKestrin_NetDigitChnConfig));
            _config->stDecodeParam.iMaxDeleyTime[i] = _config->stDecodeParam.iMaxDeleyTime[0];
            _config->stTimeSynParam.iTimeModel[i] = _config->stTimeSynParam.iTimeModel[0];
        }
    } else {
        // With no channel chosen this passes -1 and stores nothing; the base save below still
        // runs.
        saveNetConfigInfo(c);
    }
    CConfigPageBase::onSaveConfig();
}

// Makes the policy now in the list the new baseline, so a later save writes a delay only after
// another choice.
void CDigitalChannelConfig::saveTaken()
{
    m_decodeShown = ui->comboBoxDecode->currentIndex();
}
