/*
 * Edits the snapshot schedule of one channel inside a record that holds many channels. An accepted
 * reply sets m_nChannel, the widgets and the time table; the operator then works on those, and
 * onSaveConfig writes them back into that channel's entry before the base class takes over.
 * Picking another channel only emits a request, and the page changes when the reply arrives.
 * m_snapType and m_triggersEdited carry the chosen mode and the state of the table from the
 * controls to the save, so that values nobody touched go back as they were read.
 */
#include "csnapscheduleconfig.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"
#include "records/snapschedule.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

namespace {

constexpr int kType = DeviceConfig_SNAP_SCHEDULE;
constexpr int kMaxIntervalSeconds = 86400;
// The least interval per channel of the device, in seconds.
constexpr int kIntervalPerChannel = 4;
constexpr int kClockTickMs = 1000;
const QString kTimeFormat = QStringLiteral("hh:mm:ss");

// The order is shared by the header labels in the constructor and the cells in appendTimeRow. A
// new column has to be added in all three places.
enum Column { ColNumber = 0, ColTime, ColEmail, ColFtp, ColStorage, ColCount };
// The device's hour, minute and second of a time that is none of the day.
constexpr int kReadTimeRole = Qt::UserRole + 1;

// Takes plain numbers instead of a QTime so that a time such as 24:00:00 can still be shown. The
// zero padding (7, 5, 0 gives "07:05:00") is needed twice: getTimeFromString parses this layout,
// and sortPointTime compares it as text.
QString timeText(int hour, int minute, int second)
{
    return QStringLiteral("%1:%2:%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QStandardItem *centred(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The mark is also the stored state of a target: onSaveConfig takes a cell with text as on and an
// empty one as off.
QString mark(bool on)
{
    return on ? QStringLiteral("*") : QString();
}

} // namespace

// The order matters: buildForm creates the widgets and the layout that limitUi and the connections
// rely on, and the model must exist before the table can use it.
CSnapScheduleConfig::CSnapScheduleConfig(QWidget *parent) : CConfigPageBase(parent)
{
    buildForm();
    init(kType, &_config);
    limitUi();

    m_model = new QStandardItemModel(0, ColCount, this);
    m_model->setHorizontalHeaderLabels(
        {tr("No."), tr("TimePoint"), tr("Email"), tr("FTP"), tr("PicStor")});
    tableView->setModel(m_model);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Four widths for five columns; the last column stretches over what is left.
    const int widths[] = {40, 100, 100, 100};
    for (int c = 0; c < 4; ++c)
        tableView->setColumnWidth(c, scaled(widths[c]));
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->hide();
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->horizontalHeader()->setSortIndicator(ColTime, Qt::AscendingOrder);
    tableView->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    tableView->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    m_radioGroup = new QButtonGroup(this);
    m_radioGroup->addButton(radioButtonInterval, SnapSchedule_Interval);
    m_radioGroup->addButton(radioButtonUploading, SnapSchedule_Times);
    m_radioGroup->addButton(radioButtonClose, SnapSchedule_Off);
    // idClicked reports clicks, not setChecked, so checking a button from code does not run the
    // slot. That is why onUpdateConfig calls on_groupButton_clicked itself after choosing a
    // button.
    connect(m_radioGroup, &QButtonGroup::idClicked, this, &CSnapScheduleConfig::on_groupButton_clicked);
    radioButtonClose->setChecked(true);

    connect(checkBoxInEmail, &QCheckBox::stateChanged, this, &CSnapScheduleConfig::on_checkBoxInEmail_stateChanged);
    connect(checkBoxInFtp, &QCheckBox::stateChanged, this, &CSnapScheduleConfig::on_checkBoxInFtp_stateChanged);
    connect(checkBoxInStorage, &QCheckBox::stateChanged, this,
            &CSnapScheduleConfig::on_checkBoxInStorage_stateChanged);
    connect(btnAdd, &QToolButton::clicked, this, &CSnapScheduleConfig::on_btnAdd_clicked);
    connect(btnDelete, &QToolButton::clicked, this, &CSnapScheduleConfig::on_btnDelete_clicked);
    connect(comboBoxCho, &QComboBox::currentIndexChanged, this, &CSnapScheduleConfig::onChannelNoChanged);

    applyStyleNames({btnOK, btnApply, btnCancel, btnAdd, btnDelete});
    connectButtons(btnOK, btnApply, btnCancel);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CSnapScheduleConfig::onUpdateDateTime);
    m_timer->start(kClockTickMs);
}

// Creates the widgets and places them; sizes and margins are left to limitUi. The controls of the
// two modes sit in IntervalFrame and UploadFrame, so that a whole mode can be switched on or off
// through its frame.
void CSnapScheduleConfig::buildForm()
{
    setObjectName(QStringLiteral("CSnapScheduleConfig"));
    setWindowTitle(QStringLiteral("CSnapScheduleConfig"));
    // Returns the widget it was given with its own type, so that creating, naming and storing fit
    // in one expression.
    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    labelChannel = named(new QLabel(tr("Channe"), this), "labelChannel");
    comboBoxCho = named(new QComboBox(this), "comboBoxCho");
    checkBoxBreviary = named(new QCheckBox(tr("Breviary"), this), "checkBoxBreviary");
    radioButtonInterval = named(new QRadioButton(tr("Interval"), this), "radioButtonInterval");

    IntervalFrame = named(new QFrame(this), "IntervalFrame");
    auto *intervalGrid = new QGridLayout(IntervalFrame);
    intervalGrid->setContentsMargins(0, 0, 0, 0);
    checkBoxInEmail = named(new QCheckBox(tr("Email"), IntervalFrame), "checkBoxInEmail");
    checkBoxInFtp = named(new QCheckBox(tr("FTP"), IntervalFrame), "checkBoxInFtp");
    checkBoxInStorage = named(new QCheckBox(tr("Storage"), IntervalFrame), "checkBoxInStorage");
    lineEditEmail = named(new QSpinBox(IntervalFrame), "lineEditEmail");
    lineEditFtp = named(new QSpinBox(IntervalFrame), "lineEditFtp");
    lineEditStorage = named(new QSpinBox(IntervalFrame), "lineEditStorage");
    // These arrays run in the order of the Target enum: e-mail, FTP, storage. intervalCheck,
    // intervalBox and the seconds in onUpdateConfig use the same order, so a row always belongs to
    // the same target.
    const char *secNames[] = {"label", "label_3", "label_4"};
    QCheckBox *checks[] = {checkBoxInEmail, checkBoxInFtp, checkBoxInStorage};
    QSpinBox *boxes[] = {lineEditEmail, lineEditFtp, lineEditStorage};
    for (int i = 0; i < 3; ++i) {
        secLabels[i] = named(new QLabel(tr("Sec"), IntervalFrame), secNames[i]);
        // Every target takes up to a day; the device may hold any of these.
        boxes[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // A first range only; onUpdateConfig raises the minimum once the number of channels is
        // known.
        boxes[i]->setRange(0, kMaxIntervalSeconds);
        intervalGrid->addWidget(checks[i], i, 0);
        intervalGrid->addWidget(boxes[i], i, 1);
        intervalGrid->addWidget(secLabels[i], i, 2);
    }
    intervalGrid->setColumnStretch(3, 1);

    radioButtonUploading = named(new QRadioButton(tr("Uploading"), this), "radioButtonUploading");
    UploadFrame = named(new QFrame(this), "UploadFrame");
    auto *upload = new QVBoxLayout(UploadFrame);
    upload->setObjectName(QStringLiteral("uploadLayout"));
    upload->setContentsMargins(0, 0, 0, 0);
    auto *targets = new QHBoxLayout;
    checkBoxUpEmail = named(new QCheckBox(tr("Email"), UploadFrame), "checkBoxUpEmail");
    checkBoxUpFtp = named(new QCheckBox(tr("FTP"), UploadFrame), "checkBoxUpFtp");
    checkBoxUpStorage = named(new QCheckBox(tr("Storage"), UploadFrame), "checkBoxUpStorage");
    for (QCheckBox *c : {checkBoxUpEmail, checkBoxUpFtp, checkBoxUpStorage})
        targets->addWidget(c);
    targets->addStretch();
    auto *timeRow = new QHBoxLayout;
    label_2 = named(new QLabel(tr("UpTime"), UploadFrame), "label_2");
    m_timeEdit = named(new QTimeEdit(UploadFrame), "timeEdit");
    m_timeEdit->setDisplayFormat(kTimeFormat);
    btnAdd = named(new QToolButton(UploadFrame), "btnAdd");
    btnAdd->setText(tr("Add"));
    btnDelete = named(new QToolButton(UploadFrame), "btnDelete");
    btnDelete->setText(tr("Delete"));
    timeRow->addWidget(label_2);
    timeRow->addWidget(m_timeEdit);
    timeRow->addWidget(btnAdd);
    timeRow->addWidget(btnDelete);
    timeRow->addStretch();
    tableView = named(new QTableView(UploadFrame), "tableView");
    upload->addLayout(targets);
    upload->addLayout(timeRow);
    upload->addWidget(tableView);

    radioButtonClose = named(new QRadioButton(tr("Close"), this), "radioButtonClose");
    btnApply = named(new QToolButton(this), "btnApply");
    btnApply->setText(tr("Apply"));
    btnOK = named(new QToolButton(this), "btnOK");
    btnOK->setText(tr("OK"));
    btnCancel = named(new QToolButton(this), "btnCancel");
    btnCancel->setText(tr("Cancel"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(labelChannel, 0, 0);
    grid->addWidget(comboBoxCho, 0, 1, Qt::AlignLeft);
    grid->addWidget(checkBoxBreviary, 1, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(radioButtonInterval, 2, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(IntervalFrame, 3, 0, 1, 3);
    grid->addWidget(radioButtonUploading, 4, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(UploadFrame, 5, 0, 1, 3);
    grid->addWidget(radioButtonClose, 6, 0, 1, 2, Qt::AlignLeft);
    // The spacer in row 7 takes the spare height and keeps the buttons at the bottom, as the
    // stretch of column 2 takes the spare width.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 8, 0, 1, 3);
    grid->setColumnStretch(2, 1);
}

// Has to run after buildForm: the cast counts on the grid layout installed there, and every widget
// sized here must already exist.
void CSnapScheduleConfig::limitUi()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const int margin = scaled(40);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(scaled(15));
    grid->setVerticalSpacing(scaled(15));
    UploadFrame->layout()->setSpacing(scaled(15));
    for (QWidget *w : std::initializer_list<QWidget *>{checkBoxBreviary, radioButtonInterval, radioButtonClose,
                                                       radioButtonUploading})
        w->setFixedHeight(scaled(22));
    labelChannel->setFixedWidth(scaled(100));
    const QSize field(scaled(80), scaled(22));
    for (QWidget *w : std::initializer_list<QWidget *>{comboBoxCho, checkBoxInEmail, checkBoxInFtp,
                                                       checkBoxInStorage, checkBoxUpEmail, checkBoxUpFtp,
                                                       checkBoxUpStorage, lineEditEmail, lineEditFtp,
                                                       lineEditStorage, label_2, m_timeEdit, btnAdd, btnDelete}) {
        // As tall as the style sheet makes the control, never less.
        w->setFixedWidth(field.width());
        w->setMinimumHeight(field.height());
    }
    tableView->setFixedSize(scaled(500), scaled(150));
    for (QToolButton *b : {btnOK, btnApply, btnCancel})
        b->setFixedSize(scaled(75), scaled(25));
}

// Returns null for a target outside 0 to 2, as do intervalBox and uploadCheck, so a caller with a
// number of its own has to check the result.
QCheckBox *CSnapScheduleConfig::intervalCheck(int target) const
{
    QCheckBox *const checks[] = {checkBoxInEmail, checkBoxInFtp, checkBoxInStorage};
    return target >= 0 && target < 3 ? checks[target] : nullptr;
}

QSpinBox *CSnapScheduleConfig::intervalBox(int target) const
{
    QSpinBox *const boxes[] = {lineEditEmail, lineEditFtp, lineEditStorage};
    return target >= 0 && target < 3 ? boxes[target] : nullptr;
}

QCheckBox *CSnapScheduleConfig::uploadCheck(int target) const
{
    QCheckBox *const checks[] = {checkBoxUpEmail, checkBoxUpFtp, checkBoxUpStorage};
    return target >= 0 && target < 3 ? checks[target] : nullptr;
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------
void CSnapScheduleConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // From here on m_nChannel is the index into the record's schedules, for this fill and for the
    // next save. A page bound to every channel (-1) shows channel 0.
    m_nChannel = _commonInfo.nChannelNo == -1 ? 0 : _commonInfo.nChannelNo;
    const int channels = qMax(0, _commonInfo.nByChanNum + _commonInfo.nDigChanNum);

    {
        // Adding the first item to an empty list changes its current index. Without the blocker
        // that would reach onChannelNoChanged and ask for another read in the middle of this one.
        const QSignalBlocker quiet(comboBoxCho);
        // The list is rebuilt only for another device. Entries show numbers from 1 and carry the
        // channel from 0 as data, so "5" stands for channel 4.
        if (lDeviceID != m_lDeviceID) {
            m_lDeviceID = lDeviceID;
            comboBoxCho->clear();
            for (int i = 0; i < channels; ++i)
                comboBoxCho->addItem(QStringLiteral("%1").arg(i + 1), i);
        }
        setComboIndexByData(m_nChannel, comboBoxCho);
    }
    if (nResult == 0) {
        // A failed read: the page shows nothing of it, and the base keeps
        // it from saving.
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    // Sets the start value only; onUpdateDateTime moves the field on from here.
    m_timeEdit->setTime(QTime::currentTime());

    const auto *flags = reinterpret_cast<const unsigned char *>(_commonInfo.deviceFunction);
    const int breviaryByte = SystemFunctionByte::kOther + OtherFunction_BREVIARY;
    // The switch is shown only if the device's function table exists, is long enough for this byte
    // and has it set. With the box hidden, onSaveConfig leaves the breviary flag as it was read.
    const bool breviary = flags && breviaryByte < SystemFunctionByte::Size && flags[breviaryByte] != 0;
    checkBoxBreviary->setVisible(breviary);
    if (breviary)
        KeptValue::setFlag(checkBoxBreviary, _config->stBreviary.bBreviaryEn);

    // A channel the record has no schedule for shows none.
    tagKestrin_SnapSchedule none;
    std::memset(static_cast<void *>(&none), 0, sizeof none);
    none.iSnapType = SnapSchedule_Off;
    // Channels past the end of the record's array use the empty schedule above instead of reading
    // beyond it. onSaveConfig refuses the same channels.
    const bool held = m_nChannel < kKestrinSnapScheduleChannels;
    const tagKestrin_SnapSchedule &s = held ? _config->stSnapConfigAll.vSnapScheduleAll[m_nChannel] : none;

    if (s.iSnapType == SnapSchedule_Interval)
        radioButtonInterval->setChecked(true);
    else if (s.iSnapType == SnapSchedule_Times)
        radioButtonUploading->setChecked(true);
    else
        radioButtonClose->setChecked(true);
    // Passes the type as read, not the id of the checked button. An unknown type shows as Close
    // but stays in m_snapType, so it goes back unchanged unless the operator clicks a mode.
    on_groupButton_clicked(s.iSnapType);

    const int seconds[] = {s.intervalMode.iEmailTime, s.intervalMode.iFTPTime, s.intervalMode.iStorageTime};
    for (int t = Email; t <= Storage; ++t) {
        QSpinBox *box = intervalBox(t);
        // The least interval grows with the channels: 16 channels give 4 * 16 = 64 seconds. The
        // cap keeps the minimum from passing the maximum of one day.
        box->setMinimum(qMin(kIntervalPerChannel * channels, kMaxIntervalSeconds));
        // Zero seconds means the target is off, and onSaveConfig writes zero for an unchecked box
        // in turn.
        intervalCheck(t)->setChecked(seconds[t] != 0);
        // An interval below the box's minimum goes back as read until the
        // operator changes it.
        if (seconds[t] != 0)
            KeptValue::setSpin(box, seconds[t]);
        else
            KeptValue::forget(box);
        // Set directly because stateChanged comes only when the check state changes. A box that
        // was already in the right state would otherwise keep its old enabled state.
        box->setEnabled(seconds[t] != 0);
    }

    m_model->removeRows(0, m_model->rowCount());
    // The table is about to mirror the record again, so earlier additions and deletions no longer
    // count.
    m_triggersEdited = false;
    // The count comes from the device and is held to the array: -1 lists nothing, and a number
    // above the slots stops at the last slot.
    const int listed = qBound(0, s.iTriggerNum, kKestrinSnapTriggerSlots);
    for (int i = 0; i < listed; ++i) {
        const tagKestrin_TriggerSnapMode &t = s.vTriggerMode[i];
        const tagKestrin_Time &at = t.TriggerTime;
        QStandardItem *time = appendTimeRow(i + 1, timeText(at.hour, at.minute, at.second), flagOf(t.bEmail),
                                            flagOf(t.bFTP), flagOf(t.bStorage));
        // A time outside the day (hour 24, a minute of 60, ...) is flagged
        // and kept as the device sent it; it takes no part in the checks
        // of Add.
        if (!QTime::isValid(at.hour, at.minute, at.second)) {
            time->setData(QVariantList{at.hour, at.minute, at.second}, kReadTimeRole);
            time->setToolTip(tr("Not a time of day"));
        }
    }
    sortPointTime();
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Appends one row at the end and leaves the order to sortPointTime. The model owns the items; the
// returned time cell lets onUpdateConfig attach the device's own numbers, and the pointer is valid
// only until that row is removed.
QStandardItem *CSnapScheduleConfig::appendTimeRow(int number, const QString &time, bool email, bool ftp,
                                                  bool storage)
{
    auto *no = centred(QString());
    // Stored as a number in the edit role rather than as text, the same way sortPointTime rewrites
    // it later.
    no->setData(number, Qt::EditRole);
    no->setCheckable(true);
    no->setCheckState(Qt::Unchecked);
    QStandardItem *timeCell = centred(time);
    m_model->appendRow({no, timeCell, centred(mark(email)), centred(mark(ftp)), centred(mark(storage))});
    return timeCell;
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------
void CSnapScheduleConfig::on_groupButton_clicked(int id)
{
    // Runs for a click and for each successful read. The frame of the other mode is only disabled,
    // so its values stay in place and are still saved along with the chosen type.
    switch (id) {
    case SnapSchedule_Interval:
        IntervalFrame->setEnabled(true);
        UploadFrame->setEnabled(false);
        break;
    case SnapSchedule_Times:
        IntervalFrame->setEnabled(false);
        UploadFrame->setEnabled(true);
        break;
    case SnapSchedule_Off:
        IntervalFrame->setEnabled(false);
        UploadFrame->setEnabled(false);
        break;
    default:
        break;
    }
    m_snapType = id;
}

// This slot and the two below follow every change of the check state, whether from a click or from
// setChecked. The box keeps its number while disabled; the save writes 0 for it.
void CSnapScheduleConfig::on_checkBoxInEmail_stateChanged(int state)
{
    lineEditEmail->setEnabled(state != Qt::Unchecked);
}

void CSnapScheduleConfig::on_checkBoxInFtp_stateChanged(int state)
{
    lineEditFtp->setEnabled(state != Qt::Unchecked);
}

void CSnapScheduleConfig::on_checkBoxInStorage_stateChanged(int state)
{
    lineEditStorage->setEnabled(state != Qt::Unchecked);
}

// Lets the field run like a clock, one second per tick, from its own value and not from the system
// time, so a time typed by the operator runs on from there. It stands still while the field has
// the focus, so typing is not disturbed. After 23:59:59 it wraps to 00:00:00.
void CSnapScheduleConfig::onUpdateDateTime()
{
    if (m_timeEdit->hasFocus())
        return;
    const QMutexLocker lock(&m_timeMutex);
    m_timeEdit->setTime(m_timeEdit->time().addSecs(1));
}

void CSnapScheduleConfig::onChannelNoChanged(int nIndex)
{
    // An index of -1 means an empty list, and m_lDeviceID stays -1 until the first reply. A hidden
    // page asks for nothing.
    if (nIndex < 0 || m_lDeviceID <= 0 || !isVisible())
        return;
    // m_nChannel is left alone here; it changes only when a reply is accepted, so until then it
    // still matches the schedule on display.
    emit updateConfigByChannelChanged(m_lDeviceID, comboBoxCho->itemData(nIndex).toInt());
}

// Gives an invalid QTime for a text that is no time of day, such as "24:00:00". Callers have to
// allow for that.
QTime CSnapScheduleConfig::getTimeFromString(const QString &text)
{
    return QTime::fromString(text, kTimeFormat);
}

void CSnapScheduleConfig::on_btnAdd_clicked()
{
    const int rows = m_model->rowCount();
    const QTime t = m_timeEdit->time();
    const QString text = timeText(t.hour(), t.minute(), t.second());
    if (rows >= kMaxTimes) {
        FancyMessageBox::showMessage(tr("The number of time configurations cannot be more than 256"));
        return;
    }
    // Compares the new time with every listed one before anything is added, so a refusal leaves
    // the table unchanged. With 08:00:00 listed, 08:00:03 is refused with a message, while
    // 08:00:00 itself is dropped silently.
    for (int r = 0; r < rows; ++r) {
        const QTime listed = getTimeFromString(m_model->item(r, ColTime)->text());
        if (!listed.isValid())
            continue; // a device's time outside the day
        const int d = t.secsTo(listed);
        if (d == 0)
            return; // listed already
        if (qAbs(d) <= kMinGapSeconds) {
            FancyMessageBox::showMessage(tr("The time interval cannot be less than 5s"));
            return;
        }
    }
    // The number is provisional, since sortPointTime renumbers all rows. The targets are taken
    // from the upload checks as they stand now; later changes to those checks do not alter this
    // row.
    appendTimeRow(rows + 1, text, checkBoxUpEmail->isChecked(), checkBoxUpFtp->isChecked(),
                  checkBoxUpStorage->isChecked());
    m_triggersEdited = true;
    sortPointTime();
}

void CSnapScheduleConfig::on_btnDelete_clicked()
{
    // Deletes the rows ticked in the first column, not the selected one. Going from the bottom up
    // keeps the remaining indexes right: removing row 3 does not move row 2, whereas the other
    // direction would skip a row after each removal.
    for (int r = m_model->rowCount() - 1; r >= 0; --r)
        if (m_model->item(r, ColNumber)->checkState() == Qt::Checked) {
            m_model->removeRow(r);
            m_triggersEdited = true;
        }
    sortPointTime();
}

// Must follow every change to the rows, because it also renumbers them from 1. Sorting moves whole
// rows, so ticks, marks and the kept device times stay with their time.
void CSnapScheduleConfig::sortPointTime()
{
    // "hh:mm:ss" sorts as the times do.
    m_model->sort(ColTime, Qt::AscendingOrder);
    for (int r = 0; r < m_model->rowCount(); ++r)
        m_model->item(r, ColNumber)->setData(r + 1, Qt::EditRole);
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
void CSnapScheduleConfig::onSaveConfig()
{
    // Covers a save before the first reply, when m_nChannel is still -1, as well as channels
    // beyond the record's array. Both end before the record is touched.
    if (m_nChannel < 0 || m_nChannel >= kKestrinSnapScheduleChannels) {
        FancyMessageBox::showMessage(tr("This channel has no snapshot schedule"));
        return;
    }
    // isVisibleTo asks whether the box would show within this page, so the answer does not depend
    // on the page itself being visible at the time of saving.
    if (checkBoxBreviary->isVisibleTo(this))
        KeptValue::storeFlag(checkBoxBreviary, _config->stBreviary.bBreviaryEn);
    // Only this channel's entry is written; the schedules of the other channels stay in the record
    // as they were read.
    tagKestrin_SnapSchedule &s = _config->stSnapConfigAll.vSnapScheduleAll[m_nChannel];
    s.iSnapType = m_snapType;
    const auto seconds = [this](int target) {
        return intervalCheck(target)->isChecked() ? KeptValue::spin(intervalBox(target)) : 0;
    };
    s.intervalMode.iEmailTime = seconds(Email);
    s.intervalMode.iFTPTime = seconds(Ftp);
    s.intervalMode.iStorageTime = seconds(Storage);
    // The times go back as the device listed them (its order, its flag
    // bytes, its unused slots) until the operator adds or deletes one.
    if (!m_triggersEdited) {
        CConfigPageBase::onSaveConfig();
        return;
    }
    // Clears all slots first, so that after a deletion no old time is left behind the last row.
    std::memset(static_cast<void *>(s.vTriggerMode), 0, sizeof s.vTriggerMode);
    // The number of rows is held to the slots of the record, and iTriggerNum gets the same figure,
    // so the count always matches what the loop writes.
    const int rows = qMin(m_model->rowCount(), kKestrinSnapTriggerSlots);
    s.iTriggerNum = rows;
    for (int r = 0; r < rows; ++r) {
        tagKestrin_TriggerSnapMode &t = s.vTriggerMode[r];
        const QStandardItem *cell = m_model->item(r, ColTime);
        // Only times outside the day carry this list; for other cells it is empty. A device time
        // of 24:00:00 therefore goes back as 24, 0, 0, while its text would parse to an invalid
        // QTime whose hour is -1.
        const QVariantList read = cell->data(kReadTimeRole).toList();
        const QTime time = getTimeFromString(cell->text());
        if (read.size() == 3) {
            t.TriggerTime.hour = read[0].toInt();
            t.TriggerTime.minute = read[1].toInt();
            t.TriggerTime.second = read[2].toInt();
        } else {
            t.TriggerTime.hour = time.hour();
            t.TriggerTime.minute = time.minute();
            t.TriggerTime.second = time.second();
        }
        // Turns the marks back into flags. After an edit every flag is rewritten from its cell,
        // also for rows the operator did not touch.
        t.bEmail = !m_model->item(r, ColEmail)->text().isEmpty();
        t.bFTP = !m_model->item(r, ColFtp)->text().isEmpty();
        t.bStorage = !m_model->item(r, ColStorage)->text().isEmpty();
    }
    CConfigPageBase::onSaveConfig();
}
