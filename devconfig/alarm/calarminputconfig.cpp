/*
 * Shows and edits one alarm input entry of the device's record, either the local input or that of
 * the camera on a digital channel. A reply reaches onUpdateConfig, which works out from the bound
 * channel which kinds exist, fills the kind selector and calls fill() for the first of them.
 * fill() sets m_entry, the entry that the form, the schedule button and saving all refer to.
 * Choosing another kind runs fill() again from the record, and saving writes the form into m_entry
 * before the base class takes over.
 */
#include "calarminputconfig.h"
#include "core/debuglog.h"

#include "calarmperiod.h"
#include "ui_calarminputconfig.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"
#include "records/alarmio.h"
#include "shell/ccheckgroupwidget.h"
#include "shell/strictvalidators.h"

#include <climits>

#include <QDebug>
#include <QSignalBlocker>

namespace {

// The type number this page is bound to in init(). The two kinds below are what nStatusLocalOrIPC
// holds; they are not positions in the kind selector, where a camera entry stands at 0 if there is
// no local one.
constexpr int kType = 50;
constexpr int kKindLocal = 0;
constexpr int kKindCamera = 1;
constexpr int kIntervalMax = 600;

} // namespace

CAlarmInputConfig::CAlarmInputConfig(QWidget *parent) : CAlarmLinkPage(parent), ui(new Ui::CAlarmInputConfig)
{
    // Named before the form is built, so that the form keeps this name.
    setObjectName(QStringLiteral("DeviceConfigWidget_CAlarmInputConfig"));
    ui->setupUi(this);
    // This has to come before setUpLinkage, which takes an address inside the record that _config
    // points to.
    init(kType, &_config);

    AlarmLinkWidgets w = formLinkWidgets(ui);
    w.periodLabel = ui->labelPeriod;
    w.alarmOutSecondsLabel = ui->labelSecondAlarmOut;
    w.recordSecondsLabel = ui->labelSecondRecord;
    // The Period button is this page's own: its schedule opens without
    // blocking the page, for the kind shown.
    setUpLinkage(w, &_config->stInputConfig.hEvent, EnableScope::Descendants);
    limitUi();

    ui->comboBoxType->addItem(tr("Normal Close"), 0);
    ui->comboBoxType->addItem(tr("Normal Open"), 1);
    for (QComboBox *box : {ui->comboBoxMobileMsg, ui->comboBoxMultiMedia})
        box->addItems({tr("OFF"), tr("ON")});
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kIntervalMax, ui->lineEditInterval));
    ui->lineEditInterval->setEchoMode(QLineEdit::Normal);

    // Connected while the kind selector is still to be filled; onUpdateConfig blocks its signals
    // when it does so.
    connect(ui->comboBoxAlarmType, &QComboBox::currentIndexChanged, this, &CAlarmInputConfig::onAlarmTypeSelected);
    connect(ui->toolButtoPeriodSetting, &QAbstractButton::clicked, this, &CAlarmInputConfig::onBtnPeriodSetting);
    connectAlarmButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    applyStyleNames({ui->toolButtoPeriodSetting, ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel});
}

// Frees only the structure of pointers; the widgets are children of the page and go with it.
CAlarmInputConfig::~CAlarmInputConfig()
{
    delete ui;
}

void CAlarmInputConfig::limitUi()
{
    limitLinkUi();
    const QSize wide(scaled(130), scaled(22));
    const QSize switchSize(scaled(90), scaled(22));
    for (QWidget *button : {ui->toolButtoPeriodSetting, ui->toolButtonOK, ui->toolButtonCancel, ui->toolButtonApply})
        button->setFixedSize(scaled(75), scaled(25));
    ui->labelType->setFixedSize(scaled(90), scaled(22));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxAlarmType, ui->comboBoxType, ui->lineEditInterval,
                                                       ui->lineEditAlarmOutDelay})
        w->setFixedSize(wide);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelMobileMsg, ui->comboBoxMobileMsg,
                                                       ui->labelMultiMedia, ui->comboBoxMultiMedia})
        w->setFixedSize(switchSize);
}

// Maps a position in the kind selector to its entry. With both kinds, 0 is the local entry and 1
// the camera's; with only a camera, 0 is the camera's. While the channel offers neither kind the
// result is null, so callers must check it.
tagKestrin_AlarmInputCfg *CAlarmInputConfig::entryOfIndex(int index) const
{
    if (index == 0 && bHasLocalAlarm)
        return &_config->stInputConfig;
    if (bHasIPCAlarm)
        return &_config->stIPCAlaramConfigs.vAlarmIPCConfigAll[nNowChannel];
    return nullptr;
}

// The record is read through _config; pConfig is only passed on to the base class. A reply that
// acceptsReply turns down leaves the page as it was.
void CAlarmInputConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update AlarmInputConfig";
    onEnableAllControl(nResult != 0);

    const tagKestrin_AlarmInputConfig &r = *_config;
    bHasLocalAlarm = false;
    bHasIPCAlarm = false;
    // The device's count may be anything: the difference is taken wide.
    nNowChannel = nChannel >= r.nGenChnCount ? int(qMin<qint64>(qint64(nChannel) - r.nGenChnCount, INT_MAX)) : nChannel;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelMobileMsg, ui->comboBoxMobileMsg,
                                                       ui->labelMultiMedia, ui->comboBoxMultiMedia})
        w->hide();
    const bool kindRow = flagOf(r.bIPCAlarm);
    ui->labelAlarmType->setVisible(kindRow);
    ui->comboBoxAlarmType->setVisible(kindRow);

    // Only a channel the record can hold names an entry: a local input the
    // device counts, or a digital channel among the 64 camera entries.
    const bool local = r.nAlarmInCount != 0 && nChannel >= 0 && nChannel < r.nAlarmInCount;
    // One channel can name both kinds. With nAlarmInCount 16, nGenChnCount 8 and some digital
    // channels, channel 10 is local input 10 and also camera entry 2, as nNowChannel is 10 - 8.
    // The upper bound here is what lets fill() and entryOfIndex() index the camera entries without
    // a check of their own.
    const bool camera = r.nDigChnCount != 0 && nChannel >= 0 && nChannel >= r.nGenChnCount && nNowChannel >= 0
        && nNowChannel < kKestrinAlarmIpcEntries;
    {
        // Filling the list changes its current index. With the signals blocked this does not reach
        // onAlarmTypeSelected, and the form is filled once, below, with the result of this read.
        const QSignalBlocker blocker(ui->comboBoxAlarmType);
        ui->comboBoxAlarmType->clear();
        if (local)
            ui->comboBoxAlarmType->addItem(tr("Local Alarm"));
        if (camera)
            ui->comboBoxAlarmType->addItem(tr("IPC Alarm"));
    }
    bHasLocalAlarm = local;
    bHasIPCAlarm = camera;

    // The local kind goes first because it was added first and so is the one the selector now
    // shows; saving and scheduling need selector and form to agree.
    if (bHasLocalAlarm) {
        fill(kKindLocal, nResult > 0);
        // Set after fill(), which puts this row back to the visibility it found.
        const bool showMessage = _commonInfo.nDeviceType != DeviceType_IPC;
        ui->labelShowMessage->setVisible(showMessage);
        ui->comboBoxShowMessage->setVisible(showMessage);
    } else if (bHasIPCAlarm) {
        fill(kKindCamera, nResult > 0);
    } else {
        // Nothing of the record is this channel's: the form keeps what it
        // showed, and nothing can be saved or scheduled.
        m_entry = nullptr;
        setLinkEvent(nullptr);
    }
    // Decided only now, since m_entry is settled by the branches above. A result of 0 leaves both
    // buttons off even when there is an entry.
    const bool savable = m_entry != nullptr && nResult != 0;
    ui->toolButtonApply->setEnabled(savable);
    ui->toolButtonOK->setEnabled(savable);
    if (!m_entry)
        ui->toolButtoPeriodSetting->setEnabled(false);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Makes the given kind the one shown and loads the form from its entry. For the camera kind
// nNowChannel must be a valid entry, which holds once bHasIPCAlarm is set. The linkage is pointed
// at the entry's event before loadLinkage runs, so that it loads this entry and not the one shown
// before.
void CAlarmInputConfig::fill(int kind, bool goodRead)
{
    nStatusLocalOrIPC = kind;
    m_entry = kind == kKindLocal ? &_config->stInputConfig
                                 : &_config->stIPCAlaramConfigs.vAlarmIPCConfigAll[nNowChannel];
    setLinkEvent(&m_entry->hEvent);
    // isVisibleTo tells whether the row would show if the page did. A plain isVisible would be
    // false on a page not yet shown, and the row would then be hidden below.
    const bool showMessage = ui->comboBoxShowMessage->isVisibleTo(this);
    loadLinkage(AlarmLinkAbility::fromHead(*_config), flagOf(m_entry->bEnable), goodRead);
    keepEnable(m_entry->bEnable);
    // The kind shown changes nothing of the Show Message row; the buzzer is
    // the record's to offer.
    ui->labelShowMessage->setVisible(showMessage);
    ui->comboBoxShowMessage->setVisible(showMessage);
    const bool buzzer = flagOf(_config->bBeep);
    ui->labelBuzzer->setVisible(buzzer);
    ui->comboBoxBuzzer->setVisible(buzzer);

    setComboValue(ui->comboBoxType, m_entry->iSensorType);
    KeptValue::setNumber(ui->lineEditInterval, m_entry->hEvent.iEventLatch);
    ui->comboBoxMobileMsg->setCurrentIndex(flagOf(m_entry->hEvent.bShortMsg) ? 1 : 0);
    ui->comboBoxMultiMedia->setCurrentIndex(flagOf(m_entry->hEvent.bMultimediaMsg) ? 1 : 0);
}

// With a camera entry only, index 0 falls through to the camera kind, in step with entryOfIndex.
void CAlarmInputConfig::onAlarmTypeSelected(int index)
{
    if (index == 0 && bHasLocalAlarm)
        fill(kKindLocal);
    else if (bHasIPCAlarm)
        fill(kKindCamera);
}

// Makes the form follow the enable switch. The loading overlay and what lies in it are passed
// over, so the switch does not change their state.
void CAlarmInputConfig::onEnableCheckStatusChanged(int state)
{
    const bool on = state == Qt::Checked;
    const QWidget *loading = overlay();
    const auto follow = [&](QWidget *w) {
        if (w && !(loading && (w == loading || loading->isAncestorOf(w))))
            w->setEnabled(on);
    };
    // Every list and label below the page, those of the schedule dialog too.
    for (QComboBox *box : findChildren<QComboBox *>())
        follow(box);
    for (QLabel *label : findChildren<QLabel *>())
        follow(label);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->alarmOutFrame, ui->recordFrame, ui->snapFrame,
                                                       ui->tourFrame, ui->lineEditInterval, ui->lineEditAlarmOutDelay,
                                                       ui->lineEditRecordDelay, ui->lineEditPTZActivitionParam})
        follow(w);
    // These lines must stay after the loops. The schedule also needs an entry to edit, and the
    // switch itself can be used for a camera only when the record's bDigitChnStatus is set.
    ui->toolButtoPeriodSetting->setEnabled(on && m_entry);
    ui->checkBoxEnable->setEnabled(nStatusLocalOrIPC == kKindLocal || flagOf(_config->bDigitChnStatus));
    // The loops above turn these off along with the other lists and labels; they are turned on
    // again so that the operator can still change the kind while the alarm is off.
    ui->labelAlarmType->setEnabled(true);
    ui->comboBoxAlarmType->setEnabled(true);
}

void CAlarmInputConfig::onBtnPeriodSetting()
{
    if (tagKestrin_AlarmInputCfg *entry = entryOfIndex(ui->comboBoxAlarmType->currentIndex())) {
        // The schedule opens only when the selector and the form refer to the same entry.
        if (entry != m_entry)
            return;
        alarmPeriod()->setTimePeriod(&entry->hEvent.schedule);
        alarmPeriod()->show();
    }
}

// Puts the switch, sensor type and interval into the entry, then leaves the linkage to
// saveLinkage, whose answer decides whether onSaveConfig goes on.
bool CAlarmInputConfig::saveConfigInfo(int index)
{
    tagKestrin_AlarmInputCfg *entry = entryOfIndex(index);
    // Only the entry the form shows is written.
    if (!entry || entry != m_entry)
        return false;
    storeEnable(entry->bEnable);
    entry->iSensorType = comboValue(ui->comboBoxType);
    KeptValue::storeNumber(ui->lineEditInterval, entry->hEvent.iEventLatch);
    return saveLinkage();
}

// The base class is called only after the form has been written into the record; if that fails,
// nothing is passed on.
void CAlarmInputConfig::onSaveConfig()
{
    if (!saveConfigInfo(ui->comboBoxAlarmType->currentIndex()))
        return;
    CConfigPageBase::onSaveConfig();
}
