/*
 * Shows a type 47 record on the motion tab and stores the operator's edits back into it, together
 * with the masks and rules set in child dialogs. A reply is applied once per showing: its bytes
 * are kept, and an equal reply leaves the controls alone. Applying it settles m_loaded, the grid
 * size and the humanoid entry, on which saving and the region dialogs then depend. The region
 * button merely requests a picture, and the picture's arrival opens the rule dialog or one of the
 * two grid dialogs. The humanoid check box decides between these and also which grid a save takes.
 */
#include "cvdmotiondetect.h"
#include "core/debuglog.h"

#include "ui_cvdmotiondetect.h"

#include "careaselect.h"
#include "core/localtext.h"
#include "cmotiondetectarea.h"
#include "csetsoundplaytype.h"
#include "devconfig/analysis/cpeainhumanped.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"
#include "shell/ccheckgroupwidget.h"
#include "shell/strictvalidators.h"

#include <QDebug>
#include <QHideEvent>
#include <QShowEvent>
#include <cstring>

namespace {

constexpr int kType = 47;
// _lastConfig is created with this size, and the compare and copy in onUpdateConfig run over this
// many bytes, so the three must stay in step.
constexpr int kSize = int(sizeof(tagKestrin_MotionDetectConfig));
constexpr int kLevels = 6;
constexpr int kIntervalMax = 600;
constexpr int kAllChannels = -1;

const tagKestrin_SystemFunction *functions()
{
    return CConfigPageBase::_commonInfo.deviceFunction;
}

// Answers false while there is no function table, which hides the controls that depend on it. The
// index is used as given, so it must lie within vOtherFunction.
bool otherFunction(int byte)
{
    return functions() && functions()->vOtherFunction[byte] != 0;
}

} // namespace

CVDMotionDetect::CVDMotionDetect(QWidget *parent)
    : CAlarmLinkPage(parent), ui(new Ui::CVDMotionDetect), _lastConfig(kSize, '\0')
{
    // Named before the form is built, so that the form keeps this name.
    setObjectName(QStringLiteral("DeviceConfigWidget_CVDMotionDetect"));
    ui->setupUi(this);
    // Must precede setUpLinkage, which is given an address reached through the pointer passed
    // here.
    init(kType, &_config);
    ui->comboBoxSensitivity->addItems({tr("Lowest"), tr("Lower"), tr("Middle"), tr("Higher"), tr("Very High"),
                                       tr("Highest")});

    AlarmLinkWidgets w = formLinkWidgets(ui);
    w.channelLabel = ui->label_3;
    w.periodLabel = ui->label_2;
    w.period = ui->toolButtonPeriodSetting;
    w.alarmOutSecondsLabel = ui->labelSecondsAlarmOut;
    w.recordSecondsLabel = ui->labelSecondsRecord;
    setUpLinkage(w, &_config->pMotionConfigs.stMonionConfig.hEvent);
    ui->comboBoxAlarmSound->addItems({text("OFF"), text("ON")});

    // The three dialogs are children of the page, so Qt destroys them with it and the destructor
    // has just the form to delete.
    _areaVellSelectDlg = new CVellAreaSelect(this);
    _areaVellSelectDlg->hide();
    _areaSelectDlg = new CAreaSelect(this);
    _areaSelectDlg->hide();
    _peaInHumanPedDlg = new CPeaInHumanPed(this);
    _peaInHumanPedDlg->hide();

    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kIntervalMax, ui->lineEditInterval));
    ui->lineEditInterval->setContextMenuPolicy(Qt::NoContextMenu);

    connect(ui->comboBoxAlarmSound, &QComboBox::currentIndexChanged, this, &CVDMotionDetect::onAlarmSoundSelected);
    connect(ui->comboBoxSoundPlayType, &QComboBox::currentIndexChanged, this,
            &CVDMotionDetect::onSoundPlayTypeChanged);
    ui->checkBoxHumanoidDetect->setText(tr("HumanoidDetect"));
    connect(ui->checkBoxHumanoidDetect, &QCheckBox::stateChanged, this,
            &CVDMotionDetect::onUpdateHumanoidDetectCheckState);
    connect(ui->toolButtonRegionSetting, &QToolButton::clicked, this, &CVDMotionDetect::onBtnRegionSetting);

    // Renamed after setupUi, which connects slots to widgets by object name:
    // on_btnSetSound_clicked gets no explicit connect here and relies on the button still being
    // called btnSetSound at that point.
    ui->toolButtonRegionSetting->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnSetSound->setObjectName(QStringLiteral("CommonToolButton"));
    limitUi();
}

CVDMotionDetect::~CVDMotionDetect()
{
    delete ui;
}

void CVDMotionDetect::limitUi()
{
    limitLinkUi();
    ui->checkBoxHumanoidDetect->setFixedHeight(scaled(22));
    ui->toolButtonRegionSetting->setFixedSize(scaled(75), scaled(25));
    ui->label->setFixedSize(scaled(90), scaled(22));
    ui->comboBoxSensitivity->setFixedSize(scaled(130), scaled(22));
    ui->lineEditInterval->setFixedSize(scaled(130), scaled(22));
    ui->labelAlarmSound->setFixedSize(scaled(90), scaled(22));
    ui->comboBoxAlarmSound->setFixedSize(scaled(90), scaled(22));
    ui->comboBoxSoundPlayType->setFixedHeight(scaled(22));
    ui->btnSetSound->setFixedSize(scaled(75), scaled(22));
}

// Only a grid the dialogs can show is offered: one the record hands them
// (`bShowLevelRegion`), of 1 to 32 rows (one mask each) and 1 to 36
// columns.  Any other would open on the cells of the record shown before,
// or pack every row of the record's cells to nothing.
bool CVDMotionDetect::gridOffered() const
{
    return m_gridTaken;
}

// Settles the grid for the record just read. A shown grid of 18 rows by 22 columns is kept; one of
// 33 rows fails the test and both counts return to 0, as they do when bShowLevelRegion is off.
// onSaveConfig sizes its mask copy by m_rows, so a refused size must not remain there.
void CVDMotionDetect::takeGrid()
{
    m_rows = 0;
    m_columns = 0;
    if (flagOf(_config->pMotionConfigs.bShowLevelRegion)) {
        m_rows = _config->stMotionDetectFun.iGridRow;
        m_columns = _config->stMotionDetectFun.iGridColumn;
    }
    m_gridTaken = m_rows >= 1 && m_rows <= CAreaSelectBase::kMaskRows && m_columns >= 1
        && m_columns <= CMotionAreaGrid::kMaxCells;
    if (!m_gridTaken)
        m_rows = m_columns = 0;
}

bool CVDMotionDetect::rulesOffered() const
{
    return flagOf(_config->bPeaInHumanPed);
}

// Returns a pointer into the record itself, so a write through it is part of the next save. Null
// means that the channel has no entry, which callers use as their test for an editable record.
tagKestrin_HumanDectionCfg *CVDMotionDetect::humanEntryOf(int channel) const
{
    if (channel < 0 || channel >= kKestrinHumanDetectEntries)
        return nullptr;
    return &_config->pHumanDetectCfgs.vHumanDectionCfg[channel];
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------
void CVDMotionDetect::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    if (nResult <= 0) {
        // Nothing of a failed read is shown; the next good one is applied.
        m_loaded = false;
        m_gridTaken = false;
        // With this cleared the next good reply skips the byte compare, so it is applied even if
        // it equals the one shown before the failure.
        m_appliedSinceShow = false;
        _lastConfig.fill('\0');
        forgetChannelsOnFailure();
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    // The same record again while shown: the operator's edits stay.
    if (m_appliedSinceShow && std::memcmp(_pConfig, _lastConfig.constData(), size_t(kSize)) == 0)
        return;
    // Copied before the controls are loaded, so that the next reply is compared with the record as
    // it arrived.
    std::memcpy(_lastConfig.data(), _pConfig, size_t(kSize));
    m_appliedSinceShow = true;
    qCDebug(lcConfig) << "update VDMotionDetect";

    // The humanoid entries and abilities cover channels 0..63, "ALL" as 0:
    // a record of another channel cannot be edited.
    const int entry = _commonInfo.nChannelNo == kAllChannels ? 0 : _commonInfo.nChannelNo;
    // Channel -1 gives entry 0 and channel 12 gives entry 12, while 64 is past the range above and
    // gives null. While m_loaded is false, onSaveConfig stores nothing and onUpdateCapturePic
    // opens no dialog.
    m_loaded = humanEntryOf(entry) != nullptr;
    if (!m_loaded) {
        qCWarning(lcConfig) << "motion record of channel" << _commonInfo.nChannelNo << "has no humanoid entry";
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }

    // The general enabling comes first, so that the narrower settings below, such as the region
    // button's, have the last word.
    onEnableAllControl(true);
    Kestrin_MotionConfig &motion = _config->pMotionConfigs.stMonionConfig;
    tagKestrin_EventHandler &e = motion.hEvent;
    // Has to run before gridOffered() is asked, or the answer would be that of the previous
    // record.
    takeGrid();
    ui->toolButtonRegionSetting->setEnabled(gridOffered());
    loadLinkage(AlarmLinkAbility::fromHead(*_config), flagOf(motion.bEnable));
    keepEnable(motion.bEnable);
    // Holds the entry, not the page's channel: for "ALL" it is 0, and saving and the sound dialog
    // use that value.
    m_nChannel = entry;

    // A level the list lacks shows no item and goes back as read.
    ui->comboBoxSensitivity->setCurrentIndex(motion.iLevel >= 1 && motion.iLevel <= kLevels ? motion.iLevel - 1
                                                                                            : -1);
    KeptValue::setNumber(ui->lineEditInterval, e.iEventLatch);

    // On a camera the first switch is its alarm light, where it has one.
    const bool camera = _commonInfo.nDeviceType == DeviceType_IPC;
    const bool tip = !camera || otherFunction(OtherFunction_SUPPORT_ALARM_LINK_LIGHT);
    ui->labelShowMessage->setText(camera ? tr("Alarm Lights") : tr("Show Message"));
    ui->labelShowMessage->setVisible(tip);
    ui->comboBoxShowMessage->setVisible(tip);
    const bool sound = otherFunction(OtherFunction_SUPPORT_ALARM_LINK_VOICE);
    ui->labelAlarmSound->setVisible(sound);
    ui->comboBoxAlarmSound->setVisible(sound);
    KeptValue::setFlag(ui->comboBoxAlarmSound, e.bVoice);

    // Follows the setting of the alarm sound switch, whose change signal can reach enableVoices;
    // loadVoices then sets the voice list's state from the record's bVoice.
    loadVoices();

    ui->labelRegion->setText(tr("Region"));
    const tagKestrin_HumanDectionCfg *human = humanEntryOf(m_nChannel);
    // Either flag is enough to offer the check box. The entry needs no null test here, since
    // m_nChannel was checked through m_loaded above.
    if (flagOf(_config->bHumanDetectCfgs) || flagOf(_config->bNvrHumanDetect)) {
        ui->checkBoxHumanoidDetect->show();
        KeptValue::setFlag(ui->checkBoxHumanoidDetect, human->bEnable);
        m_humanoidOffered = true;
        // The rule dialog needs no grid, so the button is enabled here even where gridOffered() is
        // false.
        if (ui->checkBoxHumanoidDetect->isChecked() && rulesOffered()) {
            ui->labelRegion->setText(tr("Rule"));
            ui->toolButtonRegionSetting->setEnabled(true);
        }
    } else {
        ui->checkBoxHumanoidDetect->hide();
        // Not offered: the entry's flag goes back as read.
        KeptValue::forget(ui->checkBoxHumanoidDetect);
        // A hidden box must not stay checked: onSaveConfig and onUpdateCapturePic read its state
        // to choose the dialog, and unchecked leads them to the plain grid.
        ui->checkBoxHumanoidDetect->setCheckState(Qt::Unchecked);
        m_humanoidOffered = false;
    }

    // Without a grid they can show, the dialogs are handed none (0 rows,
    // which they ignore): they hold no masks of this record, and a save
    // sends the record's back.
    _areaSelectDlg->setAreaSelectInfo(short(m_rows), short(m_columns), motion.mRegion);
    _areaVellSelectDlg->setAreaSelectInfo(short(m_rows), short(m_columns), motion.mRegion);
    _peaInHumanPedDlg->setGainDataValue(human, &_config->stHumanDetectCfgAbility.vHumanDectionAbility[m_nChannel]);

    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Rebuilds the voice list from the record and selects the voice it names. With voices 3, 7 and 9
// listed and voiceType 7, item 1 is selected; if a number is listed twice, the later item wins.
// Without support for voice types the list stays empty and hidden, and onSaveConfig leaves
// voiceType alone.
void CVDMotionDetect::loadVoices()
{
    const tagKestrin_EventHandler &e = _config->pMotionConfigs.stMonionConfig.hEvent;
    const bool voice = flagOf(e.bVoice);
    ui->comboBoxSoundPlayType->setEnabled(voice);
    ui->labelSoundPlayType->setEnabled(voice);
    ui->comboBoxSoundPlayType->clear();
    if (!flagOf(_config->bSupportVoiceType)) {
        ui->labelSoundPlayType->hide();
        ui->comboBoxSoundPlayType->hide();
        ui->btnSetSound->hide();
        return;
    }
    ui->labelSoundPlayType->show();
    ui->comboBoxSoundPlayType->show();
    const tagKestrin_VoiceTip &tips = _config->stVoiceTips;
    // A device may count past the list or leave a name unterminated.
    const int count = qBound(0, tips.nCount, kKestrinVoiceTips);
    // A voice the list lacks shows no item and goes back as read.
    int selected = -1;
    {
        // Qt makes the first item added to an empty combo box current and signals it. The blocker
        // keeps that passing choice from reaching onSoundPlayTypeChanged.
        const QSignalBlocker blocker(ui->comboBoxSoundPlayType);
        for (int k = 0; k < count; ++k) {
            const tagKestrin_VoiceSingleTip &tip = tips.stVoiceSingleTip[k];
            ui->comboBoxSoundPlayType->addItem(LocalText::readField(tip.sVoiceText), tip.nVoiceEnum);
            if (tip.nVoiceEnum == e.voiceType)
                selected = k;
        }
    }
    // Also undoes the automatic choice of item 0 when no voice matched, by setting -1.
    ui->comboBoxSoundPlayType->setCurrentIndex(count > 0 ? selected : -1);
    // Called directly because setCurrentIndex signals only a change: if item 0 is already current
    // and is the wanted one, no signal comes and the button would keep its old visibility.
    onSoundPlayTypeChanged(ui->comboBoxSoundPlayType->currentIndex());
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
void CVDMotionDetect::onSaveConfig()
{
    // Null both when no record is loaded and when the entry is out of range, so one test covers
    // the two and nothing is written in either case.
    tagKestrin_HumanDectionCfg *human = m_loaded ? humanEntryOf(m_nChannel) : nullptr;
    if (!human) {
        qCDebug(lcConfig) << "CVDMotionDetect: no record to save";
        return;
    }
    Kestrin_MotionConfig &motion = _config->pMotionConfigs.stMonionConfig;
    tagKestrin_EventHandler &e = motion.hEvent;
    storeEnable(motion.bEnable);
    if (ui->comboBoxSensitivity->currentIndex() >= 0)
        motion.iLevel = ui->comboBoxSensitivity->currentIndex() + 1;
    KeptValue::storeNumber(ui->lineEditInterval, e.iEventLatch);
    if (flagOf(_config->bSupportVoiceType) && ui->comboBoxSoundPlayType->currentIndex() >= 0)
        e.voiceType = ui->comboBoxSoundPlayType->currentData().toInt();
    // A refusal ends the save here: the values above are already in the record, while the humanoid
    // entry and the masks are untouched and the base class sends nothing on.
    if (!saveLinkage())
        return;
    KeptValue::storeFlag(ui->comboBoxAlarmSound, e.bVoice);

    // Replaces the whole entry with the rule dialog's copy, bEnable included. The check box must
    // therefore be stored after it, or its value would be overwritten.
    std::memcpy(human, &_peaInHumanPedDlg->m_stRegulationPea, sizeof *human);
    const bool humanoid = ui->checkBoxHumanoidDetect->isChecked();
    if (m_humanoidOffered)
        KeptValue::storeFlag(ui->checkBoxHumanoidDetect, human->bEnable);
    if (m_gridTaken) {
        // The grid of the active mode is saved, the other dialog follows it.
        // Masks past the grid's rows are no cell's: they go back as read.
        CAreaSelectBase *active = humanoid ? static_cast<CAreaSelectBase *>(_areaVellSelectDlg) : _areaSelectDlg;
        CAreaSelectBase *other = humanoid ? static_cast<CAreaSelectBase *>(_areaSelectDlg) : _areaVellSelectDlg;
        unsigned int masks[CAreaSelectBase::kMaskRows] = {};
        active->getAreaSelectInfo(masks);
        // Copies as many masks as the grid has rows: with 18 rows, masks 0 to 17 are replaced and
        // 18 to 31 keep what the record held.
        std::memcpy(motion.mRegion, masks, sizeof(unsigned int) * size_t(m_rows));
        other->setAreaSelectInfo(short(m_rows), short(m_columns), motion.mRegion);
    }
    CConfigPageBase::onSaveConfig();
}

// ---------------------------------------------------------------------------
// Regions over a picture
// ---------------------------------------------------------------------------
void CVDMotionDetect::onBtnRegionSetting()
{
    // No dialog opens here; onUpdateCapturePic does that once a picture is delivered.
    emit catchPicture();
}

// Opens one dialog over the delivered picture. The tests for visible dialogs matter because exec()
// runs its own event loop, in which another picture can arrive while a dialog is open; that one is
// dropped. Rules come before the grid test as they need no grid, and after it the check box picks
// between the two grid dialogs.
void CVDMotionDetect::onUpdateCapturePic(QString path)
{
    if (!isVisible() || !m_loaded || _areaSelectDlg->isVisible() || _areaVellSelectDlg->isVisible()
        || _peaInHumanPedDlg->isVisible())
        return;
    if (ui->checkBoxHumanoidDetect->isChecked() && rulesOffered()) {
        _peaInHumanPedDlg->onUpdateCapturePic(path);
        _peaInHumanPedDlg->exec();
    } else if (!gridOffered()) {
        return;
    } else if (ui->checkBoxHumanoidDetect->isChecked()) {
        _areaVellSelectDlg->setBackImg(path);
        _areaVellSelectDlg->exec();
    } else {
        _areaSelectDlg->setBackImg(path);
        _areaSelectDlg->exec();
    }
}

// Switches the region button between rules and grid. Checking the box where no rules are offered
// changes nothing, since the button then still opens a grid; unchecking makes the button depend on
// the grid again.
void CVDMotionDetect::onUpdateHumanoidDetectCheckState(int state)
{
    if (state != Qt::Unchecked) {
        if (rulesOffered()) {
            ui->labelRegion->setText(tr("Rule"));
            ui->toolButtonRegionSetting->setEnabled(true);
        }
        return;
    }
    ui->toolButtonRegionSetting->setEnabled(gridOffered());
    ui->labelRegion->setText(tr("Region"));
}

// ---------------------------------------------------------------------------
// Enabling and voices
// ---------------------------------------------------------------------------
void CVDMotionDetect::onEnableCheckStatusChanged(int state)
{
    CAlarmLinkPage::onEnableCheckStatusChanged(state);
    const bool on = state == Qt::Checked;
    ui->toolButtonRegionSetting->setEnabled(on && gridOffered());
    // Rules override the line above, as they do not depend on a grid. A partly checked enable box
    // counts as on here, but not for the grid or the voices.
    if (ui->checkBoxHumanoidDetect->isChecked() && rulesOffered())
        ui->toolButtonRegionSetting->setEnabled(state != Qt::Unchecked);
    // Item 1 is "ON", in the order the constructor added the texts.
    enableVoices(on && ui->comboBoxAlarmSound->currentIndex() == 1);
}

void CVDMotionDetect::onAlarmSoundSelected(int index)
{
    enableVoices(index != 0);
}

void CVDMotionDetect::enableVoices(bool enable)
{
    ui->comboBoxSoundPlayType->setEnabled(enable);
    ui->labelSoundPlayType->setEnabled(enable);
    ui->btnSetSound->setEnabled(enable);
}

// Shows the sound button for the custom voice alone. The item data is the voice number stored by
// loadVoices, not the position in the list, and an index of -1 hides the button.
void CVDMotionDetect::onSoundPlayTypeChanged(int nIndex)
{
    const bool custom = nIndex >= 0 && ui->comboBoxSoundPlayType->itemData(nIndex).toInt() == kKestrinCustomVoice;
    ui->btnSetSound->setVisible(custom);
}

void CVDMotionDetect::on_btnSetSound_clicked()
{
    // Built on the first click and kept for later ones. It gets no Qt parent, so the smart pointer
    // is its owner.
    if (!_soundSetDlg)
        _soundSetDlg = std::make_unique<CSetSoundPlayType>();
    // Repeated before each opening, because the dialog is reused and the page may by then show
    // another device or channel.
    _soundSetDlg->initDeviceInfo(_commonInfo.lDeviceID, m_nChannel, _commonInfo.nDeviceType == DeviceType_IPC);
    _soundSetDlg->exec();
}

// ---------------------------------------------------------------------------
// Showing and hiding
// ---------------------------------------------------------------------------
void CVDMotionDetect::showEvent(QShowEvent *event)
{
    // Makes the first good reply after showing apply even if its bytes are unchanged, which
    // replaces edits left from before. hideEvent clears the flag too, but onUpdateConfig has no
    // visibility test of its own, so a reply taken while hidden can set it again.
    m_appliedSinceShow = false;
    CAlarmLinkPage::showEvent(event);
}

void CVDMotionDetect::hideEvent(QHideEvent *event)
{
    _lastConfig.fill('\0');
    m_appliedSinceShow = false;
    CAlarmLinkPage::hideEvent(event);
}
