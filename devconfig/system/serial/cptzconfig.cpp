/*
 * Edits the serial line settings of one channel, for its PTZ port and its RS485 port, and the
 * state a PTZ device takes up at power-on. onUpdateConfig fills the form from the record behind
 * _config, and onSaveConfig writes the form back into that record before the base class takes
 * over. The power-on part hangs on two linked lists: the chosen state decides which ids the second
 * list holds, so that list is rebuilt before an id is selected. List rows and stored ids differ by
 * the first id of the state, which showing and saving must convert the same way.
 */
#include "cptzconfig.h"
#include "core/debuglog.h"

#include "ui_cptzconfig.h"

#include "seriallines.h"

#include "kestrinclient.h"

#include <QDebug>
#include <QLineEdit>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kTypePTZ = 44;
constexpr int kRecordSize = 17172;
// The record is read and written in place through the struct, so the build stops when its size is
// no longer 17172 bytes.
static_assert(sizeof(tagKestrin_PTZConfig) == kRecordSize);
constexpr int kAddressChars = 4;
constexpr int kMaxAddress = 255;
constexpr int kFirstPowerOffId = 21;
constexpr int kLastPowerOffId = 120;
constexpr int kLastPreset = 64;
constexpr int kLastTour = 4;

// The id list of each power-on state: its first and last number.
struct IdRange {
    int first;
    int last;
};
// Indexed by the row of comboBoxState, so the order must stay power-off, preset, tour. The lists
// get 100, 64 and 4 ids.
constexpr IdRange kIdRanges[] = {{kFirstPowerOffId, kLastPowerOffId}, {1, kLastPreset}, {1, kLastTour}};

// Field by field: the padding after each flag goes back as read.
void setTour(tagKestrin_TourState &t, bool running, int line)
{
    t.bRunning = running;
    t.lineID = line;
}
void setPreset(tagKestrin_PresetState &p, bool enable, int id)
{
    p.bEnable = enable;
    p.iPresetID = id;
}
void setPowerOff(tagKestrin_PoweroffState &p, bool enable, int id)
{
    p.bEnable = enable;
    p.iPresetID = id;
}

// The page reads and writes entry 0 alone, whatever channel it shows.
tagKestrin_PtzState &powerOnEntry(tagKestrin_PTZConfig *c)
{
    return c->stResumePtzState.ptzStateAll[0];
}

// Above 255 becomes "255", below 0 "1"; other texts stay.
void clampAddress(QLineEdit *edit, const QString &text)
{
    // Empty text or a lone "-" is no number and is left alone, so the user can go on typing.
    // setText makes the edit report a change again: "300" becomes "255", and the second call finds
    // it in range and stops there.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return;
    if (value > kMaxAddress)
        edit->setText(QString::number(kMaxAddress));
    else if (value < 0)
        edit->setText(QStringLiteral("1"));
}

} // namespace

CPTZConfig::CPTZConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CPTZConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CPTZConfig"));
    init(kTypePTZ, &_config);
    // The power-on state is one choice of the form (preset, tour or
    // power-off state, the others off): once it moves, it goes out whole.
    keepWhole(int(offsetof(tagKestrin_PTZConfig, stResumePtzState)), int(sizeof(_config->stResumePtzState)));
    ui->setupUi(this);
    limitUi();
    ui->lineEditAddress->setMaxLength(kAddressChars);
    ui->lineEditAddress485->setMaxLength(kAddressChars);
    ui->lineEditAddress->setContextMenuPolicy(Qt::NoContextMenu);

    for (QComboBox *parity : {ui->comboBoxPartity, ui->comboBoxPartity485})
        parity->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")});
    SerialLines::fillLineLists(ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits, ui->comboBoxPartity);
    SerialLines::fillLineLists(ui->comboBoxBaudRate485, ui->comboBoxDataBits485, ui->comboBoxStopBits485,
                               ui->comboBoxPartity485);
    // The row numbers serve as state values in savePowerOn and as indexes into kIdRanges, so a new
    // or moved item has to be changed in all three places.
    ui->comboBoxState->addItems({tr("PoweroffState"), tr("PresetState"), tr("TourState")});

    using P = CPTZConfig;
    // The lists are filled before the signals are connected: the first item added moves a list
    // from row -1 to 0, which would run OnCbnSelchangeComboState, and that reads the record.
    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    connect(ui->lineEditAddress, &QLineEdit::textChanged, this, &P::onAddressChanged);
    connect(ui->lineEditAddress485, &QLineEdit::textChanged, this, &P::onAddress485Changed);
    connect(ui->comboBoxState, &QComboBox::currentIndexChanged, this, &P::OnCbnSelchangeComboState);
    connect(ui->comboBoxStateId, &QComboBox::currentIndexChanged, this, &P::OnCbnSelchangeComboStateId);
    connect(ui->checkBoxPowerboot, &QCheckBox::stateChanged, this, &P::onPowerbootEnabled);
    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel});
}

CPTZConfig::~CPTZConfig()
{
    delete ui;
}

// Runs after setupUi, since it needs the widgets; the sizes all go through scaled().
void CPTZConfig::limitUi()
{
    const int margin = scaled(40);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout->setHorizontalSpacing(scaled(15));
    ui->gridLayout->setVerticalSpacing(scaled(15));
    const QSize control(scaled(100), scaled(22));
    for (QWidget *w : {static_cast<QWidget *>(ui->comboBoxProtocol), static_cast<QWidget *>(ui->comboBoxProtocol485),
                       static_cast<QWidget *>(ui->lineEditAddress), static_cast<QWidget *>(ui->lineEditAddress485),
                       static_cast<QWidget *>(ui->comboBoxBaudRate), static_cast<QWidget *>(ui->comboBoxBaudRate485),
                       static_cast<QWidget *>(ui->comboBoxDataBits), static_cast<QWidget *>(ui->comboBoxDataBits485),
                       static_cast<QWidget *>(ui->comboBoxStopBits), static_cast<QWidget *>(ui->comboBoxStopBits485),
                       static_cast<QWidget *>(ui->comboBoxPartity), static_cast<QWidget *>(ui->comboBoxPartity485),
                       static_cast<QWidget *>(ui->checkBoxPowerboot), static_cast<QWidget *>(ui->comboBoxStateId)})
        w->setFixedSize(control);
    // "PoweroffState" and its siblings are longer than the other lists' items.
    ui->comboBoxState->setFixedSize(scaled(130), scaled(22));
    const QSize button(scaled(75), scaled(25));
    ui->toolButtonApply->setFixedSize(button);
    ui->toolButtonOK->setFixedSize(button);
    ui->toolButtonCancel->setFixedSize(button);
}

// Guards the index into the per-channel arrays. Both onUpdateConfig and onSaveConfig ask it before
// they touch an entry.
bool CPTZConfig::channelInRecord(int channel)
{
    return channel >= 0 && channel < kKestrinPtzChannels;
}

// Empties the form for a channel without an entry. The protocol lists lose their items because a
// later reply brings its own, while the line lists were filled once in the constructor and only
// lose their selection.
void CPTZConfig::clearControls()
{
    ui->comboBoxProtocol->clear();
    ui->comboBoxProtocol485->clear();
    ui->lineEditAddress->clear();
    ui->lineEditAddress485->clear();
    for (QComboBox *box : {ui->comboBoxBaudRate, ui->comboBoxBaudRate485, ui->comboBoxDataBits,
                           ui->comboBoxDataBits485, ui->comboBoxStopBits, ui->comboBoxStopBits485,
                           ui->comboBoxPartity, ui->comboBoxPartity485})
        box->setCurrentIndex(-1);
    ui->checkBoxPowerboot->hide();
    ui->comboBoxState->hide();
    ui->comboBoxStateId->hide();
}

void CPTZConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "Update PTZ Config";
    if (!channelInRecord(nChannel)) {
        // The record has no entry for the channel: nothing to show or send.
        clearControls();
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    // After a failed read the record is still shown, but greyed.
    onEnableAllControl(nResult != 0);
    const tagKestrin_COMConfig &ptz = _config->stPtzConfig.ptzAll[nChannel];
    const tagKestrin_COMConfig &rs485 = _config->stRS485Config.ptzAll[nChannel];

    // A protocol the device's list lacks shows no item and goes back as read.
    setComboName(ui->comboBoxProtocol, _config->stPtzProtocol.vCommProtocol, _config->stPtzProtocol.nProNum,
                 ptz.sProtocolName);
    setComboName(ui->comboBoxProtocol485, _config->stComm.vCommProtocol, _config->stComm.nProNum,
                 rs485.sProtocolName);

    // setText runs the address handler too, so a stored address above 255 shows as 255, and that
    // is what a save then writes.
    ui->lineEditAddress->setText(QString::number(ptz.ideviceNo));
    ui->lineEditAddress485->setText(QString::number(rs485.ideviceNo));
    SerialLines::showLine(ptz.dstComm, ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits,
                          ui->comboBoxPartity);
    SerialLines::showLine(rs485.dstComm, ui->comboBoxBaudRate485, ui->comboBoxDataBits485,
                          ui->comboBoxStopBits485, ui->comboBoxPartity485);
    // Comes after onEnableAllControl because it sets the two power-on lists itself; it needs the
    // read result so as not to enable them again after a failed read.
    showPowerOn(nResult != 0);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Shows the power-on state held in the record, or hides its three controls when the device does
// not offer the feature.
void CPTZConfig::showPowerOn(bool readOk)
{
    const bool offered = flagOf(_config->bResumePtzState);
    ui->checkBoxPowerboot->setVisible(offered);
    ui->comboBoxState->setVisible(offered);
    ui->comboBoxStateId->setVisible(offered);
    if (!offered)
        return;
    const tagKestrin_PtzState &s = powerOnEntry(_config);
    // Each state shown selects its stored id; the list handlers run as the
    // user's choices would, so they are held while the record is shown.
    const auto showState = [this](int state, int index) {
        const QSignalBlocker stateBlocker(ui->comboBoxState);
        const QSignalBlocker idBlocker(ui->comboBoxStateId);
        ui->comboBoxState->setCurrentIndex(state);
        // Reads the current row of comboBoxState, so it has to follow the line above and come
        // before an id is selected.
        ChangeStateID();
        // A stored id below the first shows the first one. One past the end selects nothing: tour
        // 5 gives index 4 in a list of 4 rows, so the row is -1 and a save keeps the 5.
        ui->comboBoxStateId->setCurrentIndex(qMax(index, 0) < ui->comboBoxStateId->count() ? qMax(index, 0) : -1);
    };
    const bool any = flagOf(s.poweroffState.bEnable) || flagOf(s.presetState.bEnable) || flagOf(s.tourState.bRunning);
    {
        // Blocked so that onPowerbootEnabled does not run; the lists are enabled at the end, where
        // the read result counts as well.
        const QSignalBlocker blocker(ui->checkBoxPowerboot);
        ui->checkBoxPowerboot->setChecked(any);
    }
    if (any) {
        // The three tests are not exclusive. If the record has several states on, the last one
        // shown stays: tour before preset, preset before power-off.
        if (flagOf(s.poweroffState.bEnable))
            showState(PoweroffState, s.poweroffState.iPresetID - kFirstPowerOffId);
        if (flagOf(s.presetState.bEnable))
            showState(PresetState, s.presetState.iPresetID - 1);
        if (flagOf(s.tourState.bRunning))
            showState(TourState, s.tourState.lineID - 1);
    } else {
        // With no state on, the lists still get content, power-off with its first id 21, but stay
        // disabled until the box is ticked.
        showState(PoweroffState, 0);
    }
    ui->comboBoxState->setEnabled(any && readOk);
    ui->comboBoxStateId->setEnabled(any && readOk);
}

// Copies the form into the channel's two entries and the power-on part, then calls the base class,
// which must come last so that it finds the record complete.
void CPTZConfig::onSaveConfig()
{
    const int c = _commonInfo.nChannelNo;
    if (!channelInRecord(c))
        return; // no entry of the record belongs to the channel
    tagKestrin_COMConfig &ptz = _config->stPtzConfig.ptzAll[c];
    comboName(ui->comboBoxProtocol, ptz.sProtocolName);
    // Text that is no number, such as an empty field, is stored as 0.
    ptz.ideviceNo = ui->lineEditAddress->text().toInt();
    SerialLines::saveLine(ptz.dstComm, ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits,
                          ui->comboBoxPartity);
    tagKestrin_COMConfig &rs485 = _config->stRS485Config.ptzAll[c];
    comboName(ui->comboBoxProtocol485, rs485.sProtocolName);
    rs485.ideviceNo = ui->lineEditAddress485->text().toInt();
    SerialLines::saveLine(rs485.dstComm, ui->comboBoxBaudRate485, ui->comboBoxDataBits485,
                          ui->comboBoxStopBits485, ui->comboBoxPartity485);
    // Without the feature its controls are hidden and hold no choice of the user's, so that part
    // of the record stays as read.
    if (flagOf(_config->bResumePtzState))
        savePowerOn();
    CConfigPageBase::onSaveConfig();
}

// Writes the power-on choice so that at most one of the three states is on. For example, a record
// with preset 7 on and a form showing tour 3 ends with the preset off and its id back at 1, the
// tour on, and lineID 2 + 1 = 3.
void CPTZConfig::savePowerOn()
{
    tagKestrin_PtzState &s = powerOnEntry(_config);
    bool &enable = _config->stResumePtzState.bEnable;
    const int k = ui->comboBoxStateId->currentIndex();
    // Unticked turns all three states off and puts their ids back to the first of each range: 21,
    // 1 and 1.
    if (!ui->checkBoxPowerboot->isChecked()) {
        setPowerOff(s.poweroffState, false, kFirstPowerOffId);
        setPreset(s.presetState, false, 1);
        setTour(s.tourState, false, 1);
        enable = false;
        return;
    }
    // An id list without a current item keeps the stored id.
    switch (ui->comboBoxState->currentIndex()) {
    // Another state is reset only if it was on; one already off keeps the id it was read with.
    case PoweroffState:
        if (flagOf(s.presetState.bEnable))
            setPreset(s.presetState, false, 1);
        if (flagOf(s.tourState.bRunning))
            setTour(s.tourState, false, 1);
        s.poweroffState.bEnable = true;
        enable = true;
        // Row 0 is id 21 and row 99 is id 120, the reverse of the subtraction in showPowerOn and
        // storedStateIndex.
        if (k >= 0)
            s.poweroffState.iPresetID = k + kFirstPowerOffId;
        break;
    case PresetState:
        if (flagOf(s.tourState.bRunning))
            setTour(s.tourState, false, 1);
        if (flagOf(s.poweroffState.bEnable))
            setPowerOff(s.poweroffState, false, kFirstPowerOffId);
        s.presetState.bEnable = true;
        enable = true;
        if (k >= 0)
            s.presetState.iPresetID = k + 1;
        break;
    case TourState:
        if (flagOf(s.presetState.bEnable))
            setPreset(s.presetState, false, 1);
        if (flagOf(s.poweroffState.bEnable))
            setPowerOff(s.poweroffState, false, kFirstPowerOffId);
        s.tourState.bRunning = true;
        enable = true;
        if (k >= 0)
            s.tourState.lineID = k + 1;
        break;
    // With no state selected, the power-on part stays as it was read.
    default:
        break;
    }
}

// Rebuilds the id list for the current state, leaving it empty when no state is selected. Adding
// items to the emptied list selects row 0, so callers set the row they want afterwards.
void CPTZConfig::ChangeStateID()
{
    ui->comboBoxStateId->clear();
    const int state = ui->comboBoxState->currentIndex();
    if (state < 0 || state >= int(std::size(kIdRanges)))
        return;
    QStringList ids;
    for (int id = kIdRanges[state].first; id <= kIdRanges[state].last; ++id)
        ids << QString::number(id);
    ui->comboBoxStateId->addItems(ids);
}

// Gives the row of the stored id when the record has that state on, otherwise 0: a running tour
// with lineID 3 gives row 2. Negative results are raised to 0, but the upper end is not checked,
// so the caller has to compare the row with the list's length.
int CPTZConfig::storedStateIndex(int state) const
{
    const tagKestrin_PtzState &s = powerOnEntry(_config);
    int index = 0;
    switch (state) {
    case PoweroffState:
        index = flagOf(s.poweroffState.bEnable) ? s.poweroffState.iPresetID - kFirstPowerOffId : 0;
        break;
    case PresetState:
        index = flagOf(s.presetState.bEnable) ? s.presetState.iPresetID - 1 : 0;
        break;
    case TourState:
        index = flagOf(s.tourState.bRunning) ? s.tourState.lineID - 1 : 0;
        break;
    default:
        break;
    }
    return qMax(index, 0);
}

// Runs when the state changes by the user's hand; showPowerOn blocks it and selects the id itself.
// The id comes from the record, not from the form, so an id picked but not saved is lost when the
// user switches to another state and back.
void CPTZConfig::OnCbnSelchangeComboState(int nIndex)
{
    if (nIndex < 0)
        return;
    ChangeStateID();
    const int index = storedStateIndex(nIndex);
    ui->comboBoxStateId->setCurrentIndex(index < ui->comboBoxStateId->count() ? index : -1);
}

void CPTZConfig::OnCbnSelchangeComboStateId(int nIndex)
{
    // Clearing the list in ChangeStateID reports row -1, which is not a choice.
    if (nIndex < 0)
        return;
    const int state = ui->comboBoxState->currentIndex();
    if (state < 0 || state >= int(std::size(kIdRanges)))
        return;
    // The highest row of the state: 120 - 21 = 99 for power-off, 63 for presets and 3 for tours.
    // Setting a row runs this handler again, and the bounded row then ends it.
    const int last = kIdRanges[state].last - kIdRanges[state].first;
    const int kept = qBound(0, nIndex, last);
    if (kept != nIndex)
        ui->comboBoxStateId->setCurrentIndex(kept);
}

// Only enables or greys the two lists; their selection remains, and the record does not change
// until a save.
void CPTZConfig::onPowerbootEnabled(int nState)
{
    ui->comboBoxState->setEnabled(nState != 0);
    ui->comboBoxStateId->setEnabled(nState != 0);
}

// The two address fields have a handler each because clampAddress has to know which field to
// correct.
void CPTZConfig::onAddressChanged(const QString &text)
{
    clampAddress(ui->lineEditAddress, text);
}

void CPTZConfig::onAddress485Changed(const QString &text)
{
    clampAddress(ui->lineEditAddress485, text);
}
