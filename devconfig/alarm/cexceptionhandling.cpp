/*
 * Shows one exception event at a time out of a record that holds an entry for each of five. A
 * reply rebuilds the event list from the flags saying which events the device offers; selecting an
 * event then loads its entry and arranges the controls that belong to it. Saving writes back the
 * shown event's entry alone, and the rest of the record stays as it is. For a network abort a
 * second list holds the record channels: its items keep the operator's switches until the save
 * moves them into the mask, and m_recordListFilled tells whether that list belongs to the current
 * load.
 */
#include "cexceptionhandling.h"
#include "core/debuglog.h"

#include "ui_cexceptionhandling.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "records/exceptions.h"
#include "shell/strictvalidators.h"

#include <QDebug>
#include <cstring>

namespace {

constexpr int kType = 46;
constexpr int kLowerLimitMax = 99;
// Upper bound for the mask bytes this page reads and writes.
constexpr int kMaxRecordChannels = 128;

// Ties an event code to its label and to the record flag that says whether the device offers it.
// The label is only marked for translation here; tr() translates it when the list is filled. A new
// row also needs its case in entryOf, which otherwise finds no entry for it.
struct EventRow {
    int event;
    const char *text;
    bool tagKestrin_ExceptionHandling::*listed;
};

// The events in list order.
const EventRow kEvents[] = {
    {CExceptionHandling::StorageNotExist, QT_TRANSLATE_NOOP("CExceptionHandling", "Storage Device Not Exist"),
     &tagKestrin_ExceptionHandling::bStorageNoExist},
    {CExceptionHandling::StorageLowSpace, QT_TRANSLATE_NOOP("CExceptionHandling", "Storage Space Lack Alarm"),
     &tagKestrin_ExceptionHandling::bStorageLess},
    {CExceptionHandling::StorageFailure, QT_TRANSLATE_NOOP("CExceptionHandling", "Storage Failure"),
     &tagKestrin_ExceptionHandling::bStorageFailed},
    {CExceptionHandling::IpConflict, QT_TRANSLATE_NOOP("CExceptionHandling", "IP Conflict"),
     &tagKestrin_ExceptionHandling::bNetIP},
    {CExceptionHandling::NetworkAbort, QT_TRANSLATE_NOOP("CExceptionHandling", "Network Abort"),
     &tagKestrin_ExceptionHandling::bNetAbort},
};

void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *w : widgets)
        w->setVisible(shown);
}

} // namespace

CExceptionHandling::CExceptionHandling(QWidget *parent) : CAlarmLinkPage(parent), ui(new Ui::CExceptionHandling)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CExceptionHandling"));
    init(kType, &_config);
    ui->setupUi(this);
    limitUi();
    // The box stays out of sight, yet it is still loaded and stored with the other flags, so the
    // record's log flag makes the round trip.
    ui->checkBoxWriteLog->hide();
    ui->lineEditLowerLimit->setValidator(new CStrictIntValidator(0, kLowerLimitMax, ui->lineEditLowerLimit));
    ui->lineEditLowerLimit->setContextMenuPolicy(Qt::NoContextMenu);

    // The enable switch leaves the event list and the buttons usable.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->checkBoxEnable, ui->comboBoxExceptionHandlingEvent,
                                                      ui->labelEventTag, ui->toolButtonApply, ui->toolButtonOK,
                                                      ui->toolButtonCancel})
        spareFromEnable(w);
    connect(ui->comboBoxExceptionHandlingEvent, &QComboBox::currentIndexChanged, this,
            &CExceptionHandling::onEventSelected);
    connect(ui->comboBoxRecordChannel, &QComboBox::currentIndexChanged, this,
            &CExceptionHandling::onSelectRecordChannel);
    connect(ui->checkBoxEnableRecord, &QCheckBox::stateChanged, this, &CExceptionHandling::onEnableChannelRecord);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CExceptionHandling::onEnableFunction);
    connectAlarmButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel});
}

CExceptionHandling::~CExceptionHandling()
{
    delete ui;
}

void CExceptionHandling::limitUi()
{
    const int margin = scaled(40);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout->setHorizontalSpacing(scaled(15));
    ui->gridLayout->setVerticalSpacing(scaled(15));
    ui->labelEventTag->setFixedSize(scaled(130), scaled(22));
    ui->comboBoxExceptionHandlingEvent->setFixedSize(scaled(200), scaled(22));
    ui->lineEditLowerLimit->setFixedSize(scaled(100), scaled(22));
    // At least 100 wide, and as wide as "Channel128 Enable" needs.
    ui->comboBoxRecordChannel->setFixedHeight(scaled(22));
    ui->comboBoxRecordChannel->setMinimumWidth(scaled(100));
    ui->comboBoxRecordChannel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (QWidget *button : std::initializer_list<QWidget *>{ui->toolButtonApply, ui->toolButtonOK,
                                                           ui->toolButtonCancel})
        button->setFixedSize(scaled(75), scaled(25));
}

// The pointers lead into the loaded record itself, so writing through them edits it even though
// the method is const. A code without a case gives an empty Entry; callers test enable before they
// use handler.
CExceptionHandling::Entry CExceptionHandling::entryOf(int event) const
{
    tagKestrin_ExceptionHandling &r = *_config;
    switch (event) {
    case StorageNotExist:
        return {&r.stExceptionNoExist.bEnable, &r.stExceptionNoExist.hEvent};
    case StorageLowSpace:
        return {&r.stExceptionLowSpace.bEnable, &r.stExceptionLowSpace.hEvent};
    case StorageFailure:
        return {&r.stExceptionFailed.bEnable, &r.stExceptionFailed.hEvent};
    case IpConflict:
        return {&r.stExceptionIpConflict.bEnable, &r.stExceptionIpConflict.hEvent};
    case NetworkAbort:
        return {&r.stExceptionNetAbort.bEnable, &r.stExceptionNetAbort.hEvent};
    default:
        return {};
    }
}

// Goes by the code kept as item data, not by the position, because the list holds just the events
// the device offers. With only IP Conflict and Network Abort listed, index 0 is IP Conflict.
// Without a selection the result is 0, the same fallback onEventSelected uses.
int CExceptionHandling::shownEvent() const
{
    const QComboBox *list = ui->comboBoxExceptionHandlingEvent;
    return list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
}

// Keeps loops over the mask in bounds whatever count was reported: 200 gives 128, -1 gives 0.
int CExceptionHandling::recordChannels() const
{
    return qBound(0, _commonInfo.nByChanNum, kMaxRecordChannels);
}

// Channels count from 0 in the mask and from 1 on screen: channel 0 reads "Channel1", or "Channel1
// Enable" when it is on (before translation).
QString CExceptionHandling::recordChannelText(int channel, bool on) const
{
    QString text = tr("Channel") + QString::number(channel + 1);
    if (on)
        text += QLatin1Char(' ') + tr("Enable");
    return text;
}

// ---------------------------------------------------------------------------
// Loading and showing an event
// ---------------------------------------------------------------------------
void CExceptionHandling::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "Update ExceptionHandling";
    onEnableAllControl(nResult != 0);
    ui->checkBoxScreenTip->setVisible(!flagOf(_config->bIPC));
    // Has to be cleared before the event list is rebuilt: filling that list can already select
    // Network Abort, whose case sets it to true again.
    m_recordListFilled = false;
    QComboBox *list = ui->comboBoxExceptionHandlingEvent;
    list->clear();
    // Qt makes the first item added to an empty box current, so onEventSelected already runs for
    // that item inside this loop. The record must therefore be ready to read by now.
    for (const EventRow &row : kEvents)
        if (flagOf(_config->*row.listed))
            list->addItem(tr(row.text), row.event);
    list->setCurrentIndex(0);
    // An empty list selects nothing: the controls show the first event.
    if (list->count() == 0)
        onEventSelected(-1);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Refills the controls from the record. Changes made to the event shown before are gone unless
// they were saved, since onSaveConfig is what writes them to the record.
void CExceptionHandling::onEventSelected(int index)
{
    const tagKestrin_ExceptionHandling &r = *_config;
    // These show what the device can do in general. The switch below hides some of them again for
    // single events, so it has to come after.
    ui->checkBoxBusser->setVisible(flagOf(r.bBeep));
    ui->checkBoxPMS->setVisible(flagOf(r.bPMS));
    ui->checkBoxWriteLog->hide();
    ui->checkBoxSendEmail->setVisible(flagOf(r.bEmail));

    QComboBox *list = ui->comboBoxExceptionHandlingEvent;
    const int event = index >= 0 && index < list->count() ? list->itemData(index).toInt() : 0;
    const Entry entry = entryOf(event);
    if (!entry.enable)
        return;
    const tagKestrin_EventHandler &h = *entry.handler;
    // Flag bytes other than 0 and 1, and numbers the fields would refuse,
    // go back as read until the operator changes them.
    KeptValue::setFlag(ui->checkBoxEnable, *entry.enable);
    // Called directly because stateChanged is emitted only on a change: going from one enabled
    // event to another leaves the box checked and would send no signal.
    onEnableFunction(ui->checkBoxEnable->checkState());
    KeptValue::setFlag(ui->checkBoxScreenTip, h.bTip);
    KeptValue::setFlag(ui->checkBoxBusser, h.bBeep);
    KeptValue::setFlag(ui->checkBoxSendEmail, h.bMail);
    KeptValue::setFlag(ui->checkBoxWriteLog, h.bLog);
    KeptValue::setFlag(ui->checkBoxPMS, h.bMessage);

    const std::initializer_list<QWidget *> record{ui->labelRecord, ui->checkBoxEnableRecord, ui->comboBoxRecordChannel};
    const std::initializer_list<QWidget *> lowerLimit{ui->lineEditLowerLimit, ui->labelLowerLimit, ui->labelPercent};
    switch (event) {
    case StorageNotExist:
        setShown(record, false);
        setShown(lowerLimit, false);
        ui->checkBoxAutoReboot->hide();
        break;
    case StorageLowSpace:
        setShown(record, false);
        ui->checkBoxAutoReboot->hide();
        setShown(lowerLimit, true);
        KeptValue::setNumber(ui->lineEditLowerLimit, r.stExceptionLowSpace.iLowerLimit);
        break;
    case StorageFailure: {
        // Loaded whether or not the box ends up visible, because saving this event stores the flag
        // from it.
        KeptValue::setFlag(ui->checkBoxAutoReboot, r.stExceptionFailed.bRebootEnable);
        setShown(record, false);
        setShown(lowerLimit, false);
        const tagKestrin_SystemFunction *functions = _commonInfo.deviceFunction;
        ui->checkBoxAutoReboot->setVisible(
            functions && functions->vOtherFunction[OtherFunction_STORAGE_FAIL_REBOOT] != 0);
        break;
    }
    case IpConflict:
        setShown(record, false);
        setShown(lowerLimit, false);
        setShown({ui->checkBoxSendEmail, ui->checkBoxWriteLog, ui->checkBoxPMS, ui->checkBoxAutoReboot}, false);
        break;
    case NetworkAbort: {
        setShown(lowerLimit, false);
        setShown({ui->checkBoxSendEmail, ui->checkBoxWriteLog, ui->checkBoxPMS, ui->checkBoxAutoReboot}, false);
        // The channel list needs both flags. Without them m_recordListFilled stays false after a
        // load, and saving leaves the mask alone.
        const bool channels = flagOf(r.bNetAbortExtent) && flagOf(r.bIPC);
        setShown(record, channels);
        if (!channels)
            break;
        QComboBox *box = ui->comboBoxRecordChannel;
        box->clear();
        const char *mask = r.stExceptionNetAbort.hEvent.dwRecord;
        // Each item keeps its channel's state as data. The first one added becomes current and so
        // sets the check box through onSelectRecordChannel: with mask[0] = 1 the item reads
        // "Channel1 Enable" and the box is checked.
        for (int i = 0; i < recordChannels(); ++i)
            box->addItem(recordChannelText(i, mask[i] != 0), mask[i] != 0);
        m_recordListFilled = true;
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The record channel list and the enable switch
// ---------------------------------------------------------------------------
void CExceptionHandling::onSelectRecordChannel(int index)
{
    // Clearing the list reports index -1, which has no channel to show.
    if (index < 0)
        return;
    // Without the blocker, showing a channel's state would count as the operator switching it and
    // run onEnableChannelRecord, which rewrites the item.
    const QSignalBlocker blocker(ui->checkBoxEnableRecord);
    ui->checkBoxEnableRecord->setChecked(ui->comboBoxRecordChannel->itemData(index).toBool());
}

// Changes the list item only; the mask follows in onSaveConfig. Switching on the item at index 2
// sets its data to true and its text to "Channel3 Enable".
void CExceptionHandling::onEnableChannelRecord(int state)
{
    QComboBox *box = ui->comboBoxRecordChannel;
    const int current = box->currentIndex();
    if (current < 0)
        return;
    const bool on = state == Qt::Checked;
    box->setItemData(current, on);
    box->setItemText(current, recordChannelText(current, on));
}

void CExceptionHandling::onEnableFunction(int state)
{
    onEnableCheckStatusChanged(state);
}

// ---------------------------------------------------------------------------
// Saving: the shown event's entry
// ---------------------------------------------------------------------------
void CExceptionHandling::onSaveConfig()
{
    const int event = shownEvent();
    const Entry entry = entryOf(event);
    if (entry.enable) {
        tagKestrin_EventHandler &h = *entry.handler;
        KeptValue::storeFlag(ui->checkBoxEnable, *entry.enable);
        KeptValue::storeFlag(ui->checkBoxBusser, h.bBeep);
        KeptValue::storeFlag(ui->checkBoxScreenTip, h.bTip);
        KeptValue::storeFlag(ui->checkBoxSendEmail, h.bMail);
        KeptValue::storeFlag(ui->checkBoxWriteLog, h.bLog);
        KeptValue::storeFlag(ui->checkBoxPMS, h.bMessage);
    }
    switch (event) {
    case StorageLowSpace:
        KeptValue::storeNumber(ui->lineEditLowerLimit, _config->stExceptionLowSpace.iLowerLimit); // empty: 0
        break;
    case StorageFailure:
        KeptValue::storeFlag(ui->checkBoxAutoReboot, _config->stExceptionFailed.bRebootEnable);
        break;
    case NetworkAbort:
        // A list this load did not fill says nothing about the channels.
        // Only a channel the operator switched is written; every other byte
        // of the mask goes back as read.
        if (m_recordListFilled) {
            char *mask = _config->stExceptionNetAbort.hEvent.dwRecord;
            const QComboBox *box = ui->comboBoxRecordChannel;
            // The channel count is read afresh and may differ from the one the list was filled
            // with, so the loop stops at the smaller of the two.
            const int shown = qMin(recordChannels(), box->count());
            for (int i = 0; i < shown; ++i) {
                const bool on = box->itemData(i).toBool();
                // Compares on with on, not the bytes: a byte of 5 whose channel is still on stays
                // 5, and it becomes 0 only when the channel was switched off.
                if (on != (mask[i] != 0))
                    mask[i] = on ? 1 : 0;
            }
        }
        break;
    default:
        break;
    }
    CConfigPageBase::onSaveConfig();
}
