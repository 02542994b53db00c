/*
 * Edits one channel's entry of the record in place: a reply picks the entry, fills the controls
 * from it and binds the shared linkage controls to its event handler; saving copies the controls
 * back into the same entry before the base class takes over. m_entry joins the two halves:
 * onUpdateConfig sets it, and onSaveConfig does nothing while it is -1. The device's abilities
 * decide which optional controls show, not which are stored.
 */
#include "cdvrhumandetect.h"
#include "core/debuglog.h"

#include "ui_cdvrhumandetect.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"
#include "records/alarmio.h"
#include "shell/ccheckgroupwidget.h"
#include "shell/strictvalidators.h"

#include <QDebug>

namespace {

constexpr int kType = 302;
constexpr int kIntervalMax = 600;
constexpr int kLoiterMin = 1;
constexpr int kLoiterMax = 50;
constexpr int kAllChannels = -1;

const char *const kLevelNames[] = {
    QT_TRANSLATE_NOOP("CDVRHumanDetect", "Lowest"), QT_TRANSLATE_NOOP("CDVRHumanDetect", "Lower"),
    QT_TRANSLATE_NOOP("CDVRHumanDetect", "Middle"), QT_TRANSLATE_NOOP("CDVRHumanDetect", "Higher"),
    QT_TRANSLATE_NOOP("CDVRHumanDetect", "Very High"), QT_TRANSLATE_NOOP("CDVRHumanDetect", "Highest"),
};

// Null while no function table is bound, so callers test the pointer before they read a flag; a
// missing table counts as a missing ability.
const tagKestrin_SystemFunction *functions()
{
    return CConfigPageBase::_commonInfo.deviceFunction;
}

} // namespace

CDVRHumanDetect::CDVRHumanDetect(QWidget *parent) : CAlarmLinkPage(parent), ui(new Ui::CDVRHumanDetect)
{
    // Named before the form is built, so that the form keeps this name.
    setObjectName(QStringLiteral("DeviceConfigWidget_CDVRHumanDetect"));
    ui->setupUi(this);
    init(kType, &_config);

    AlarmLinkWidgets w = formLinkWidgets(ui);
    w.channelLabel = ui->label;
    w.periodLabel = ui->label_2;
    w.period = ui->toolButtonPeriodSetting;
    w.alarmOutSecondsLabel = ui->labelSecondsAlarmOut;
    w.recordSecondsLabel = ui->labelSecondsRecord;
    // The address is formed through _config, so init has to come first. Entry 0 is a starting
    // point; onUpdateConfig moves the binding to the shown channel's entry.
    setUpLinkage(w, &_config->pHumanDetectCfgs.vHumanDectionCfg[0].hEvent);
    // The enable switch leaves the selector and the three buttons usable.
    for (QWidget *button : {ui->btnOK, ui->btnCancel, ui->btnApply})
        spareFromEnable(button);
    limitUi();

    // Each item carries its level as data, one more than its index: "Lowest" at index 0 holds 1,
    // "Highest" at index 5 holds 6.
    for (int level = 1; level <= int(std::size(kLevelNames)); ++level)
        ui->comboBoxSensitivity->addItem(tr(kLevelNames[level - 1]), level);
    ui->comboBoxAlarmSound->addItems({tr("OFF"), tr("ON")});
    ui->spinBoxWanderingTime->setRange(kLoiterMin, kLoiterMax);
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kIntervalMax, ui->lineEditInterval));
    ui->lineEditInterval->setContextMenuPolicy(Qt::NoContextMenu);

    connectAlarmButtons(ui->btnOK, ui->btnApply, ui->btnCancel);
    applyStyleNames({ui->toolButtonPeriodSetting, ui->btnApply, ui->btnOK, ui->btnCancel});
}

CDVRHumanDetect::~CDVRHumanDetect()
{
    delete ui;
}

void CDVRHumanDetect::limitUi()
{
    // Runs first, so that where both size the same widget the values set below win.
    limitLinkUi();
    // The margins belong to the outer layout here.
    const int margin = scaled(40);
    ui->gridLayout->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout->setContentsMargins(margin, margin, margin, margin);
    ui->checkBoxAlarmLights->setFixedHeight(scaled(22));
    for (QWidget *button : std::initializer_list<QWidget *>{ui->btnApply, ui->btnOK, ui->btnCancel})
        button->setFixedSize(scaled(75), scaled(25));
    for (QWidget *label : std::initializer_list<QWidget *>{ui->labelSensitive, ui->labelPTZLink})
        label->setFixedSize(scaled(90), scaled(22));
    for (QWidget *wide : std::initializer_list<QWidget *>{ui->comboBoxSensitivity, ui->lineEditInterval})
        wide->setFixedSize(scaled(130), scaled(22));
    ui->lineEditAlarmOutDelay->setFixedSize(scaled(80), scaled(22));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelAlarmSound, ui->comboBoxAlarmSound})
        w->setFixedSize(scaled(90), scaled(22));
}

void CDVRHumanDetect::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update DVRHumanDetect";
    // "ALL" edits the first channel's entry; a channel past the 64 entries
    // has none, which counts as a failed load.
    const int entry = nChannel == kAllChannels ? 0 : nChannel;
    if (entry < 0 || entry >= kKestrinHumanDetectEntries) {
        // With no entry, onSaveConfig returns early, so the values still on screen cannot land in
        // the entry of the channel shown before.
        m_entry = -1;
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    m_entry = entry;
    Kestrin_HumanMotionDetectConfig &e = _config->pHumanDetectCfgs.vHumanDectionCfg[entry];
    onEnableAllControl(nResult != 0);

    AlarmLinkAbility ability = AlarmLinkAbility::fromHead(*_config);
    // The count comes from the device and is held to the record's entries: 200 becomes 64, -3
    // becomes 0.
    ability.channels = qBound(0, ability.channels, kKestrinHumanDetectEntries);
    // The linkage has to point at this entry's handler before loadLinkage runs; otherwise it would
    // still be bound to the entry shown before.
    setLinkEvent(&e.hEvent);
    loadLinkage(ability, flagOf(e.bEnable), nResult > 0);
    keepEnable(e.bEnable);
    m_nChannel = entry;

    const bool levels = functions() && functions()->vAlarmFunction[AlarmFucntion_HUMAN_DVR_SUPPORT_LEVEL] != 0;
    ui->labelSensitive->setVisible(levels);
    ui->comboBoxSensitivity->setVisible(levels);
    // Values the controls cannot hold go back as read until edited.
    KeptValue::setFlag(ui->checkBoxAlarmLights, e.hEvent.bShowInfo);
    KeptValue::setSpin(ui->spinBoxWanderingTime, e.LoiterLatch);
    // Loaded even while the box is hidden, because onSaveConfig takes Level from it either way.
    setComboValue(ui->comboBoxSensitivity, e.Level);
    KeptValue::setNumber(ui->lineEditInterval, e.hEvent.iEventLatch);

    // On a camera the tip is its alarm light, where it has one.
    const bool camera = _commonInfo.nDeviceType == DeviceType_IPC;
    // A recorder shows the tip in any case; a camera shows it when the function table exists and
    // its light flag is not 0.
    const bool tip = !camera || (functions() && functions()->vOtherFunction[OtherFunction_SUPPORT_ALARM_LINK_LIGHT] != 0);
    ui->labelShowMessage->setVisible(tip);
    ui->comboBoxShowMessage->setVisible(tip);
    ui->labelShowMessage->setText(camera ? tr("Alarm Lights") : tr("Show Message"));
    const bool sound = functions() && functions()->vOtherFunction[OtherFunction_SUPPORT_ALARM_LINK_VOICE] != 0;
    ui->labelAlarmSound->setVisible(sound);
    ui->comboBoxAlarmSound->setVisible(sound);
    // As with the sensitivity, the hidden box still carries the flag from load to save.
    KeptValue::setFlag(ui->comboBoxAlarmSound, e.hEvent.bVoice);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CDVRHumanDetect::onSaveConfig()
{
    if (m_entry < 0 || m_entry >= kKestrinHumanDetectEntries)
        return;
    Kestrin_HumanMotionDetectConfig &e = _config->pHumanDetectCfgs.vHumanDectionCfg[m_entry];
    storeEnable(e.bEnable);
    e.Level = comboValue(ui->comboBoxSensitivity);
    KeptValue::storeNumber(ui->lineEditInterval, e.hEvent.iEventLatch);
    KeptValue::storeFlag(ui->checkBoxAlarmLights, e.hEvent.bShowInfo);
    e.LoiterLatch = KeptValue::spin(ui->spinBoxWanderingTime);
    // When the linkage refuses to save, the sound flag is not stored and the base class's save is
    // not reached.
    if (!saveLinkage())
        return;
    KeptValue::storeFlag(ui->comboBoxAlarmSound, e.hEvent.bVoice);
    CConfigPageBase::onSaveConfig();
}
