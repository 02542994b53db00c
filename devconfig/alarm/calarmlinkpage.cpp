/*
 * Moves the linkage block of an alarm record into a form's controls and back. setUpLinkage must
 * run first, since loadLinkage and saveLinkage use the record pointer unchecked. Loading fills the
 * controls and copies the masks as read; saving compares the masks with those copies, so that
 * untouched bytes survive, and saveTaken renews the copies. PTZ edits wait in the item data of the
 * PTZ channel list until saveLinkage collects them, while an accepted schedule goes into the
 * record at once.
 */
#include "calarmlinkpage.h"

#include "calarmperiod.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"
#include "shell/ccheckgroupwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cstring>

namespace {

// Both ends of a delay range are allowed. The upper ends also limit what can be typed; the lower
// ends are checked only on saving, by delayInRange.
constexpr int kRecordDelayMin = 10;
constexpr int kRecordDelayMax = 300;
constexpr int kAlarmOutDelayMin = 10;
constexpr int kAlarmOutDelayMax = 3000;
constexpr int kPtzValueMax = 255;
constexpr int kPtzOperations = 4;
constexpr int kTypeShift = 16;
constexpr int kValueMask = 0xFFFF;
// Set on a PTZ channel item the operator changed: only those go back
// rewritten, the others as the device sent them.
constexpr int kEditedRole = Qt::UserRole + 1;
// The link of a PTZ channel item, whole: the packed item data holds a value
// to 16 bits only, and a device may store any int.
constexpr int kTypeRole = Qt::UserRole + 2;
constexpr int kValueRole = Qt::UserRole + 3;

// The index is the action type stored in the record, so the order must not change. The macro only
// marks the strings for translation; text() looks them up at run time.
const char *const kOperationNames[kPtzOperations] = {
    QT_TRANSLATE_NOOP("CAlarmLinkPage", "None"),
    QT_TRANSLATE_NOOP("CAlarmLinkPage", "Preset"),
    QT_TRANSLATE_NOOP("CAlarmLinkPage", "Cruise"),
    QT_TRANSLATE_NOOP("CAlarmLinkPage", "Pattern"),
};

// The item data of a link: the value kept to its 16 bits, so that it never
// reaches into the type's.
int packLink(int type, int value)
{
    // Type 2 with value 70000 gives 131072 + 4464 = 135536: the value loses its upper bits but the
    // type stays 2. The unsigned casts keep a negative value's sign bits out of the type, so type
    // 1 with value -1 gives 0x1FFFF.
    return int((quint32(type) << kTypeShift) | (quint32(value) & kValueMask));
}

// Null entries are skipped, so callers can list controls that a form may lack.
void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *w : widgets)
        if (w)
            w->setVisible(shown);
}

} // namespace

CAlarmLinkPage::CAlarmLinkPage(QWidget *parent) : CConfigPageBase(parent)
{
    // The dialog is a child of the page and is deleted with it. It is made here so that
    // setUpLinkage can connect to it.
    _alarmPeriod = new CAlarmPeriod(this);
    _alarmPeriod->hide();
}

QString CAlarmLinkPage::text(const char *source) const
{
    // The pages' texts are translated in the context of their own class.
    return QCoreApplication::translate(metaObject()->className(), source);
}

QString CAlarmLinkPage::ptzOperationName(int type) const
{
    // A type outside 0 to 3 is named "None". This concerns the name alone: the item keeps the
    // number, so a type 7 from the device is still 7 on saving.
    return text(kOperationNames[type >= 0 && type < kPtzOperations ? type : 0]);
}

// A second call would add the list entries and the connections again. The event pointer is kept,
// not copied, so the record must outlive its use here; setLinkEvent can point the page at another
// entry.
void CAlarmLinkPage::setUpLinkage(const AlarmLinkWidgets &widgets, tagKestrin_EventHandler *event, EnableScope scope)
{
    m_link = widgets;
    m_event = event;
    m_scope = scope;
    // OFF is entry 0 and ON is entry 1, in the order of the flag's values.
    for (const AlarmLinkWidgets::Switch &s : {m_link.showMessage, m_link.buzzer, m_link.sendEmail, m_link.ftp,
                                              m_link.writeLog, m_link.phoneReport})
        if (s.box)
            s.box->addItems({text("OFF"), text("ON")});
    const auto number = [this](QLineEdit *edit, int top) {
        if (!edit)
            return;
        // The validator's range starts at 0 even for the delays, whose minimum is 10: a 5 is
        // within it, and delayInRange refuses it on saving.
        edit->setValidator(new CStrictIntValidator(0, top, edit));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setEchoMode(QLineEdit::Normal);
    };
    number(m_link.recordDelay, kRecordDelayMax);
    number(m_link.alarmOutDelay, kAlarmOutDelayMax);
    number(m_link.ptzValue, kPtzValueMax);

    if (m_link.ptzChannel)
        connect(m_link.ptzChannel, &QComboBox::currentIndexChanged, this,
                &CAlarmLinkPage::onPTZActivitionChannelSelected);
    if (m_link.ptzOperation)
        connect(m_link.ptzOperation, &QComboBox::currentIndexChanged, this, &CAlarmLinkPage::onPTZActiveOprSelected);
    // textEdited is sent for the operator's typing and not for setText, so showing another
    // channel's value does not mark that channel as edited.
    if (m_link.ptzValue)
        connect(m_link.ptzValue, &QLineEdit::textEdited, this, &CAlarmLinkPage::onPTZActivitionParamEdit);
    if (m_link.period) {
        connect(m_link.period, &QAbstractButton::clicked, this, &CAlarmLinkPage::onBtnPeriodSetting);
        m_link.period->setObjectName(QStringLiteral("CommonToolButton"));
    }
    if (m_link.enable)
        connect(m_link.enable, &QCheckBox::stateChanged, this, &CAlarmLinkPage::onEnableCheckStatusChanged);
    connect(_alarmPeriod, &CAlarmPeriod::getAlarmPeriod, this, &CAlarmLinkPage::onGetAlarmPeriod);
}

// Needs the widgets from setUpLinkage. The masks may be moved to wider grid cells here, so the
// form's layout has to exist already.
void CAlarmLinkPage::limitLinkUi()
{
    if (m_link.grid) {
        // Tight enough above and below that the form with three masks of
        // 64 channels fits the smallest main window; a taller window
        // spreads the rows.
        const int margin = scaled(40);
        m_link.grid->setContentsMargins(margin, scaled(12), margin, scaled(12));
        m_link.grid->setHorizontalSpacing(scaled(15));
        m_link.grid->setVerticalSpacing(scaled(8));
    }
    if (m_link.enable)
        m_link.enable->setFixedHeight(scaled(22));
    const QSize wide(scaled(130), scaled(22));
    const QSize narrow(scaled(80), scaled(22));
    const QSize switchSize(scaled(90), scaled(22));
    for (QWidget *w : std::initializer_list<QWidget *>{m_link.channel, m_link.alarmOutDelay, m_link.recordDelay,
                                                       m_link.ptzChannel})
        if (w)
            w->setFixedSize(wide);
    for (QWidget *w : std::initializer_list<QWidget *>{m_link.ptzOperation, m_link.ptzValue})
        if (w)
            w->setFixedSize(narrow);
    if (m_link.period)
        m_link.period->setFixedSize(scaled(75), scaled(25));
    // A mask is as tall as its rows of channels: 32 to a row, "All" after
    // the last one, so a 64-channel recorder needs three rows.  A row of 32
    // is wider than the form's field columns: a mask with nothing beside it
    // takes the rest of its row.
    for (CCheckGroupWidget *mask : {m_link.alarmOut, m_link.record, m_link.snap, m_link.tour}) {
        if (!mask)
            continue;
        // The fixed vertical policy holds a mask to its size hint, so spare window height goes to
        // the gaps and not into the mask.
        mask->setSizePolicy(mask->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        const int index = m_link.grid ? m_link.grid->indexOf(mask) : -1;
        if (index < 0)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        m_link.grid->getItemPosition(index, &row, &column, &rows, &columns);
        // Looks at the cells to the right of the mask, in its top row only. In a grid of 6
        // columns, a mask at column 1 spanning 2 has columns 3 to 5 checked; if they are empty, it
        // is put back with a span of 6 - 1 = 5.
        bool besideFree = true;
        for (int c = column + columns; c < m_link.grid->columnCount() && besideFree; ++c)
            besideFree = m_link.grid->itemAtPosition(row, c) == nullptr;
        if (besideFree && column + columns < m_link.grid->columnCount()) {
            // A grid layout cannot change the span of an item in place, so the mask is taken out
            // and added again at the same row and column.
            m_link.grid->removeWidget(mask);
            m_link.grid->addWidget(mask, row, column, rows, m_link.grid->columnCount() - column);
        }
    }
    for (const AlarmLinkWidgets::Switch &s : {m_link.showMessage, m_link.buzzer, m_link.sendEmail, m_link.ftp,
                                              m_link.writeLog, m_link.phoneReport}) {
        if (s.label)
            s.label->setFixedSize(switchSize);
        if (s.box)
            s.box->setFixedSize(switchSize);
    }
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------
void CAlarmLinkPage::loadLinkage(const AlarmLinkAbility &ability, bool enabled, bool goodRead)
{
    // The ability is kept because saveLinkage asks it which delays are shown. Its counts stay
    // uncut here; the bounded copies below are the ones to use as lengths.
    m_ability = ability;
    // What the record can hold, whatever the device counts.
    const int channels = qBound(0, ability.channels, kMaxMaskChannels);
    const int outputs = qBound(0, ability.alarmOuts, kMaxMaskChannels);
    tagKestrin_EventHandler &e = *m_event;

    // Called directly because setChecked below sends stateChanged only when the box changes. A
    // record with the same state as the last one would otherwise leave the controls' enabling
    // untouched.
    onEnableCheckStatusChanged(enabled ? Qt::Checked : Qt::Unchecked);
    fillChannelSelector(channels, goodRead);
    if (m_link.enable)
        m_link.enable->setChecked(enabled);

    setShown({m_link.alarmOut, m_link.alarmOutDelay, m_link.alarmOutLabel, m_link.alarmOutDelayLabel,
              m_link.alarmOutSecondsLabel},
             outputs > 0);
    if (m_link.alarmOut)
        m_link.alarmOut->initData(outputs, e.dwAlarmOut);
    // The delay is filled in even when its field is hidden; saveLinkage leaves a hidden one alone.
    KeptValue::setNumber(m_link.alarmOutDelay, e.iAOLatch);

    setShown({m_link.record, m_link.recordDelay, m_link.recordLabel, m_link.recordDelayLabel,
              m_link.recordSecondsLabel},
             ability.record);
    if (m_link.record)
        m_link.record->initData(channels, e.dwRecord);
    KeptValue::setNumber(m_link.recordDelay, e.iRecordLatch);

    setShown({m_link.snap, m_link.snapLabel}, ability.snapshot);
    if (m_link.snap)
        m_link.snap->initData(channels, e.dwSnapShot);
    setShown({m_link.tour, m_link.tourLabel}, channels > 1);
    if (m_link.tour)
        m_link.tour->initData(channels, e.dwTour);

    // The masks as read: a channel the operator did not click keeps its
    // byte, and so does every byte past the channels shown.
    m_readMasks[0] = QByteArray(e.dwAlarmOut, kMaxMaskChannels);
    m_readMasks[1] = QByteArray(e.dwRecord, kMaxMaskChannels);
    m_readMasks[2] = QByteArray(e.dwSnapShot, kMaxMaskChannels);
    m_readMasks[3] = QByteArray(e.dwTour, kMaxMaskChannels);

    // The record has fewer PTZ entries than mask bytes: with 100 channels the masks show 100 and
    // the PTZ list stops at 64.
    loadPtz(qMin(channels, kMaxPtzChannels));

    setShown({m_link.writeLog.label, m_link.writeLog.box}, ability.writeLog);
    setShown({m_link.phoneReport.label, m_link.phoneReport.box}, ability.phoneReport);
    setShown({m_link.ftp.label, m_link.ftp.box}, ability.ftp);
    // The function table may be null, and the buzzer switch is then shown. It is hidden only when
    // the table is there and its buzzer tip entry is not 0.
    const tagKestrin_SystemFunction *functions = _commonInfo.deviceFunction;
    const bool buzzerTip = functions && functions->vTipShowFunction[TipShowFunction_BuzzerTip] != 0;
    setShown({m_link.buzzer.label, m_link.buzzer.box}, !buzzerTip);
    setShown({m_link.showMessage.label, m_link.showMessage.box}, _commonInfo.nDeviceType != DeviceType_IPC);
    // The flag is passed by reference so that KeptValue gets the record's own byte, not a bool
    // made from it.
    const auto show = [](const AlarmLinkWidgets::Switch &s, const bool &field) {
        KeptValue::setFlag(s.box, field);
    };
    show(m_link.showMessage, e.bTip);
    show(m_link.sendEmail, e.bMail);
    show(m_link.writeLog, e.bLog);
    show(m_link.phoneReport, e.bMessage);
    show(m_link.ftp, e.bFTP);
    show(m_link.buzzer, e.bBeep);

    // Loaded here as well as in onBtnPeriodSetting, so that the dialog matches the record before
    // it is first opened.
    _alarmPeriod->setTimePeriod(&e.schedule);
}

void CAlarmLinkPage::keepEnable(const bool &field)
{
    // Without the blocker, a change of the box would run onEnableCheckStatusChanged again. The
    // controls therefore stay enabled or disabled as loadLinkage left them.
    const QSignalBlocker blocker(m_link.enable);
    KeptValue::setFlag(m_link.enable, field);
}

void CAlarmLinkPage::storeEnable(bool &field) const
{
    KeptValue::storeFlag(m_link.enable, field);
}

// Refills the selector where needed and selects the bound channel. A failed read for the same
// device leaves the entries as they are, so the operator can still pick another channel.
void CAlarmLinkPage::fillChannelSelector(int channels, bool goodRead)
{
    if (!m_link.channel)
        return;
    // Clearing, filling and selecting all change the current index. Left connected, these steps
    // would ask for the configuration of channels nobody picked. The connection is made again at
    // the end.
    disconnect(m_link.channel, &QComboBox::currentIndexChanged, this, &CAlarmLinkPage::onChannelNoChanged);
    // Built once per device, from a good reply; again when a good reply
    // counts other channels.  A failed read counts none: it never builds
    // the selector, and for another device leaves it empty, so that the
    // next good reply builds it.
    const int items = channels + (channels > 1 ? 1 : 0);
    // Compared before m_lDeviceID is updated below, as it tells whether the present entries belong
    // to the bound device.
    const bool otherDevice = _commonInfo.lDeviceID != m_lDeviceID;
    // The count includes the "ALL" entry, which appears from two channels on: 4 channels need 5
    // entries, 1 channel needs 1, and none needs 0.
    if (goodRead && (otherDevice || m_link.channel->count() != items)) {
        m_lDeviceID = _commonInfo.lDeviceID;
        m_link.channel->clear();
        for (int i = 0; i < channels; ++i)
            m_link.channel->addItem(QString::number(i + 1), i);
        if (channels > 1)
            m_link.channel->addItem(text("ALL"), -1);
    } else if (!goodRead && otherDevice) {
        // With -1 stored, the next good reply counts as another device and builds the list even if
        // the counts agree. onChannelNoChanged also sends nothing for such an id.
        m_lDeviceID = -1;
        m_link.channel->clear();
    }
    m_nChannel = _commonInfo.nChannelNo;
    setComboIndexByData(m_nChannel, m_link.channel);
    connect(m_link.channel, &QComboBox::currentIndexChanged, this, &CAlarmLinkPage::onChannelNoChanged);
}

void CAlarmLinkPage::loadPtz(int channels)
{
    setShown({m_link.ptzChannel, m_link.ptzLabel, m_link.ptzOperation, m_link.ptzValue}, m_ability.ptz);
    m_ptzShown = m_ability.ptz;
    if (!m_link.ptzChannel || !m_link.ptzOperation)
        return;
    // The first item added becomes current and would run the PTZ handlers on half-filled lists, so
    // both lists are silenced while they are built.
    fillBlocked({m_link.ptzChannel, m_link.ptzOperation}, [&] {
        m_link.ptzOperation->clear();
        for (int type = 0; type < kPtzOperations; ++type)
            m_link.ptzOperation->addItem(ptzOperationName(type));
        m_link.ptzChannel->clear();
        // New items carry no edited mark, so loading again drops PTZ changes that were not saved.
        // The item is added empty first because setPtzItem only rewrites an existing one.
        for (int j = 0; j < channels; ++j) {
            m_link.ptzChannel->addItem(QString());
            setPtzItem(j, m_event->PtzLink[j].iType, m_event->PtzLink[j].iValue);
        }
    });
    if (m_link.ptzValue)
        m_link.ptzValue->hide();
    if (channels > 0) {
        // Item 0 is usually current already from the filling, so setCurrentIndex sends no signal
        // and the handler is called directly.
        m_link.ptzChannel->setCurrentIndex(0);
        onPTZActivitionChannelSelected(0);
    }
}

// Index 2 with type 1 and value 5 reads "Channel3-Preset-5", and with type 0 "Channel3-None". The
// edited mark is left as it is, since this also serves items that are only being shown.
void CAlarmLinkPage::setPtzItem(int index, int type, int value)
{
    const QString name = ptzOperationName(type);
    const QString label = type != 0
        ? QStringLiteral("%1%2-%3-%4").arg(text("Channel")).arg(index + 1).arg(name).arg(value)
        : QStringLiteral("%1%2-%3").arg(text("Channel")).arg(index + 1).arg(name);
    m_link.ptzChannel->setItemText(index, label);
    m_link.ptzChannel->setItemData(index, packLink(type, value));
    m_link.ptzChannel->setItemData(index, type, kTypeRole);
    m_link.ptzChannel->setItemData(index, value, kValueRole);
}

std::pair<int, int> CAlarmLinkPage::ptzLink(int index) const
{
    // Read from the two whole-number roles and not unpacked from the item data, which would cut a
    // value of 70000 to 4464.
    return {m_link.ptzChannel->itemData(index, kTypeRole).toInt(), m_link.ptzChannel->itemData(index, kValueRole).toInt()};
}

// ---------------------------------------------------------------------------
// The PTZ action editor
// ---------------------------------------------------------------------------
void CAlarmLinkPage::onPTZActivitionChannelSelected(int nIndex)
{
    if (nIndex < 0 || !m_link.ptzOperation)
        return;
    const auto [type, value] = ptzLink(nIndex);
    if (m_link.ptzValue)
        m_link.ptzValue->setText(QString::number(value));
    {
        // The action handler is called once below instead of through the signal, because it must
        // also run when the new channel has the same action as the last.
        const QSignalBlocker blocker(m_link.ptzOperation);
        // An action type the list lacks leaves it without a current item.
        m_link.ptzOperation->setCurrentIndex(type >= 0 && type < kPtzOperations ? type : -1);
    }
    // An unknown action type stops here: the handler would rewrite the item with a listed type,
    // and the device's own number would be lost.
    if (m_link.ptzOperation->currentIndex() >= 0)
        onPTZActiveOprSelected(m_link.ptzOperation->currentIndex());
}

// Runs both when the operator picks an action and when a channel is merely shown. It works on the
// current item of the channel list, so that list must already stand at the channel meant.
void CAlarmLinkPage::onPTZActiveOprSelected(int nOperation)
{
    if (nOperation < 0 || !m_link.ptzChannel || m_link.ptzChannel->count() == 0)
        return;
    const int index = m_link.ptzChannel->currentIndex();
    if (index < 0)
        return;
    // "None" has no value to enter. Testing m_ptzShown keeps the field hidden on a device without
    // PTZ, where setVisible would otherwise bring it up.
    if (m_link.ptzValue)
        m_link.ptzValue->setVisible(nOperation != 0 && m_ptzShown);
    const auto [type, value] = ptzLink(index);
    if (m_link.ptzValue)
        m_link.ptzValue->setText(QString::number(value));
    // Showing a channel passes its stored type and marks nothing. Going from Preset to Cruise
    // marks the item, and going back does not clear the mark. The value is carried over, so Preset
    // 5 becomes Cruise 5.
    if (nOperation != type)
        m_link.ptzChannel->setItemData(index, true, kEditedRole);
    setPtzItem(index, nOperation, value);
}

void CAlarmLinkPage::onPTZActivitionParamEdit(const QString &typed)
{
    if (!m_link.ptzChannel || !m_link.ptzOperation)
        return;
    const int index = m_link.ptzChannel->currentIndex();
    const int operation = m_link.ptzOperation->currentIndex();
    if (index < 0 || operation < 0)
        return;
    // The label takes the text as typed: an emptied field reads "Channel3-Preset-" while the
    // stored value is 0. The name and the text are put in by one arg call, so a % sign in the
    // first is not taken for a placeholder.
    m_link.ptzChannel->setItemText(
        index, QStringLiteral("%1%2-%3-%4").arg(text("Channel")).arg(index + 1).arg(ptzOperationName(operation), typed));
    const int value = typed.toInt();
    m_link.ptzChannel->setItemData(index, packLink(operation, value));
    m_link.ptzChannel->setItemData(index, operation, kTypeRole);
    m_link.ptzChannel->setItemData(index, value, kValueRole);
    // Typing marks the channel even when the number ends up the same as before.
    m_link.ptzChannel->setItemData(index, true, kEditedRole);
}

// ---------------------------------------------------------------------------
// Schedule, enabling, channel selector, OK
// ---------------------------------------------------------------------------
void CAlarmLinkPage::onBtnPeriodSetting()
{
    if (!m_event)
        return;
    // Loaded on each opening, so the dialog starts from the schedule the record holds now and not
    // from entries given up earlier.
    _alarmPeriod->setTimePeriod(&m_event->schedule);
    _alarmPeriod->exec();
}

void CAlarmLinkPage::onGetAlarmPeriod()
{
    // Changes only the record in memory; the device gets the schedule with the next save. The
    // bytes are copied as they are, so m_period must have the layout and size of the record's
    // schedule.
    if (m_event)
        std::memcpy(&m_event->schedule, &_alarmPeriod->m_period, sizeof m_event->schedule);
}

void CAlarmLinkPage::onEnableCheckStatusChanged(int state)
{
    // A partly checked box counts as off.
    const bool on = state == Qt::Checked;
    // Disabling a widget in Qt also disables what lies inside it, so the direct children are
    // enough to reach the whole form. Descendants sets the state of the nested controls one by one
    // as well.
    const QList<QWidget *> widgets = m_scope == EnableScope::Children
        ? findChildren<QWidget *>(Qt::FindDirectChildrenOnly)
        : findChildren<QWidget *>();
    // The loading overlay and what it contains keep their state, since they lie over the form and
    // are not part of the record.
    const QWidget *loading = overlay();
    for (QWidget *w : widgets) {
        if (w->isWindow() || w == m_link.enable || w == m_link.channel || w == loading || m_spared.contains(w))
            continue;
        if (loading && loading->isAncestorOf(w))
            continue;
        w->setEnabled(on);
    }
}

void CAlarmLinkPage::onChannelNoChanged(int nIndex)
{
    // Changes on a hidden page or without a bound device are ignored, as is the -1 of an emptied
    // list.
    if (nIndex < 0 || m_lDeviceID <= 0 || !isVisible())
        return;
    // The item data counts from 0: the entry "3" sends 2, and "ALL" sends -1.
    emit updateConfigByChannelChanged(m_lDeviceID, m_link.channel->itemData(nIndex).toInt());
}

void CAlarmLinkPage::onAlarmOK()
{
    requestSave();
    emit returnToMainPanel();
}

void CAlarmLinkPage::connectAlarmButtons(QAbstractButton *ok, QAbstractButton *apply, QAbstractButton *cancel)
{
    // OK is passed as null so that the base class connects nothing to it; onAlarmOK is then the
    // one handler, and a click does not save twice.
    connectButtons(nullptr, apply, cancel);
    if (ok)
        connect(ok, &QAbstractButton::clicked, this, &CAlarmLinkPage::onAlarmOK);
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
bool CAlarmLinkPage::delayInRange(QLineEdit *edit, int32_t *field, int low, int high, const QString &below,
                                  const QString &above)
{
    // A delay the operator did not edit goes back as read, unchecked.
    if (KeptValue::filled(edit) && !KeptValue::edited(edit))
        return true;
    *field = edit->text().toInt(); // empty: 0
    // For the alarm output delay 10 and 3000 pass, while 9 and 3001 are refused. An emptied field
    // counts as 0 and so falls below the minimum. By now the record already holds the refused
    // number, so the caller must not send it.
    if (*field < low) {
        FancyMessageBox::showMessage(below);
        return false;
    }
    if (*field > high) {
        FancyMessageBox::showMessage(above);
        return false;
    }
    return true;
}

void CAlarmLinkPage::storeMask(const CCheckGroupWidget *mask, const QByteArray &read, char *field, bool &enabled)
{
    // Before the first load the copy is empty, and the record is then left alone.
    if (!mask || read.size() != kMaxMaskChannels)
        return;
    char shown[kMaxMaskChannels];
    mask->getPower(shown);
    bool changed = false;
    for (int i = 0; i < kMaxMaskChannels; ++i) {
        // getPower gives 0 past the channels it shows: those stay as read.
        const bool wasSet = read[i] != 0;
        const bool isSet = shown[i] != 0;
        // Set and clear are compared, not the bytes. With 5, 0, 0 read and the first two channels
        // shown as set, the result is 5, 1, 0: the 5 stays because that channel did not change. A
        // channel clicked twice also gets its old byte back.
        if (i < mask->channelCount() && wasSet != isSet) {
            field[i] = isSet ? 1 : 0;
            changed = true;
        } else {
            field[i] = read[i];
        }
    }
    // The mask's switch follows the operator's clicks, and is as read else.
    if (changed)
        enabled = std::any_of(field, field + kMaxMaskChannels, [](char b) { return b != 0; });
}

// Writes into the record step by step and stops at the first bad delay, so a caller must check the
// result before sending.
bool CAlarmLinkPage::saveLinkage()
{
    tagKestrin_EventHandler &e = *m_event;
    storeMask(m_link.alarmOut, m_readMasks[0], e.dwAlarmOut, e.bAlarmOutEn);
    // A delay the record hides is the device's own: it goes back as read.
    if (m_link.alarmOutDelay && m_ability.alarmOuts > 0
        && !delayInRange(m_link.alarmOutDelay, &e.iAOLatch, kAlarmOutDelayMin, kAlarmOutDelayMax,
                         text("The time of alarmout delay must be more than the 10!"),
                         text("The time of alarmout delay must be less than the 3000!")))
        return false;
    storeMask(m_link.record, m_readMasks[1], e.dwRecord, e.bRecordEn);
    if (m_link.recordDelay && m_ability.record
        && !delayInRange(m_link.recordDelay, &e.iRecordLatch, kRecordDelayMin, kRecordDelayMax,
                         text("The time of record delay must be more than the 10!"),
                         text("The time of record delay must be less than the 300!")))
        return false;
    storeMask(m_link.snap, m_readMasks[2], e.dwSnapShot, e.bSnapEn);
    storeMask(m_link.tour, m_readMasks[3], e.dwTour, e.bTourEn);
    if (m_link.ptzChannel) {
        const int n = qMin(m_link.ptzChannel->count(), kMaxPtzChannels);
        bool edited = false;
        for (int i = 0; i < n; ++i) {
            // Unmarked channels keep the record's entry, including action types the list cannot
            // show.
            if (!m_link.ptzChannel->itemData(i, kEditedRole).toBool())
                continue;
            const auto [type, value] = ptzLink(i);
            // Takes the full value from ptzLink, not the packed 16 bits.
            e.PtzLink[i] = tagKestrin_PtzLinkConfig{type, value};
            edited = true;
        }
        // The PTZ switch is the device's until the operator sets an action.
        if (edited)
            e.bPtzEn = true;
    }
    // The reference is not const here, as storeFlag writes to the record's own byte.
    const auto store = [](const AlarmLinkWidgets::Switch &s, bool &field) {
        KeptValue::storeFlag(s.box, field);
    };
    store(m_link.showMessage, e.bTip);
    store(m_link.sendEmail, e.bMail);
    store(m_link.writeLog, e.bLog);
    store(m_link.phoneReport, e.bMessage);
    store(m_link.ftp, e.bFTP);
    store(m_link.buzzer, e.bBeep);
    return true;
}

// Makes the masks just sent the new base for storeMask. Suppose a channel was read as 0, then set
// and saved, then cleared: against the old copy that is no change, and the mask's switch would
// stay on with no channel set. Against the new copy it is a change, and the switch goes off.
void CAlarmLinkPage::saveTaken()
{
    if (!m_event)
        return;
    const tagKestrin_EventHandler &e = *m_event;
    m_readMasks[0] = QByteArray(e.dwAlarmOut, kMaxMaskChannels);
    m_readMasks[1] = QByteArray(e.dwRecord, kMaxMaskChannels);
    m_readMasks[2] = QByteArray(e.dwSnapShot, kMaxMaskChannels);
    m_readMasks[3] = QByteArray(e.dwTour, kMaxMaskChannels);
}
