/*
 * Builds the request that sets chosen kinds of device settings back to their defaults. A reply
 * selects the check-box form or the two-button form and clears the ticks. A later save turns the
 * ticks, or the button just pressed, into the kind flags of the shared record _config and then
 * hands over to the base page. A box's position in m_kindBoxes doubles as its kind number, so the
 * boxes, their slots and the record's flags have to keep one order.
 */
#include "cresumedefaultconfig.h"

#include "ui_cresumedefaultconfig.h"

#include "kestrinclient.h"

#include <QCheckBox>
#include <algorithm>
#include <utility>

namespace {

constexpr int kTypeResumeDefault = 40;
constexpr int kRecordSize = 14;
// The record is shared with the base page as plain bytes, so a change of its layout has to stop
// the build here.
static_assert(sizeof(tagKestrin_ResumeDefaultConfig) == kRecordSize);

// Kinds that "Restore default settings" leaves as they are.
constexpr int kKeptByDefaultRestore[] = {KESTRIN_DEFAULT_CFG_NET_COMMON, KESTRIN_DEFAULT_CFG_USERMANAGER};

// Without a capability table the answer is false, which leaves the page with the check boxes.
bool twoButtonsOffered()
{
    const auto *function = reinterpret_cast<const char *>(CConfigPageBase::_commonInfo.deviceFunction);
    return function && function[SystemFunctionByte::ResumeDefaultTwoButtons] != 0;
}

} // namespace

CResumeDefaultConfig::CResumeDefaultConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CResumeDefaultConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CResumeDefaultConfig"));
    ui->setupUi(this); // also wires the two restore buttons by their names
    limitUi();
    init(kTypeResumeDefault, &_config);

    // Record order of the kinds.
    m_kindBoxes = {ui->checkBoxGeneralConfig, ui->checkBoxEncodeConfig,  ui->checkBoxRecordConfig,
                   ui->checkBoxNetService,    ui->checkBoxNetCommonConfig, ui->checkBoxAlarmConfig,
                   ui->checkBoxCommConfig,    ui->checkBoxUserManager,   ui->checkBoxDisplayConfig,
                   ui->checkBoxCameraPara};
    // Ten boxes are listed above and ten handlers below; a change in the number of kinds stops the
    // build until both lists follow.
    static_assert(KESTRIN_DEFAULT_CFG_END == 10);

    // What it sends is a request: the kinds the operator ticked, never the
    // bytes the device answered with.
    saveOnlyWhenAsked();

    using P = CResumeDefaultConfig;
    // clicked comes from the operator, not from setCheckState(). With stateChanged, clearing one
    // kind would clear "All Default" and through it the other nine boxes.
    connect(ui->checkBoxAllDefault, &QCheckBox::clicked, this, &P::onStateChangedAllDefault);
    using Slot = void (P::*)(int);
    // Indexed by kind like m_kindBoxes; a swapped pair would report one box's change under
    // another's number.
    const Slot handlers[KESTRIN_DEFAULT_CFG_END] = {
        &P::onStateChangedGeneralConfig, &P::onStateChangedEncodeConfig,    &P::onStateChangedRecordConfig,
        &P::onStateChangedNetService,    &P::onStateChangedNetCommonConfig, &P::onStateChangedAlarmConfig,
        &P::onStateChangedCommConfig,    &P::onStateChangedUserManager,     &P::onStateChangedDisplayConfig,
        &P::onStateChangedCameraPara};
    for (int kind = 0; kind < KESTRIN_DEFAULT_CFG_END; ++kind)
        connect(m_kindBoxes.at(kind), &QCheckBox::stateChanged, this, handlers[kind]);
    connect(ui->toolButtonOK, &QAbstractButton::clicked, this, &P::onOK);
    connect(ui->toolButtonApply, &QAbstractButton::clicked, this, &P::onApply);
    // Cancel only: OK and Apply have slots of their own.
    connectButtons(nullptr, nullptr, ui->toolButtonCancel);

    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel, ui->btnResetDefault,
                     ui->btnResetFactory});
    // Until a reply tells what the device offers, the page stands in its check-box form.
    ui->resetFrameV2->hide();
}

CResumeDefaultConfig::~CResumeDefaultConfig()
{
    delete ui;
}

void CResumeDefaultConfig::limitUi()
{
    ui->verticalLayout->setContentsMargins(scaled(40), scaled(50), scaled(40), scaled(40));
    ui->verticalLayout->setSpacing(scaled(25));
    ui->gridLayout->setHorizontalSpacing(scaled(30));
    ui->gridLayout->setVerticalSpacing(scaled(30));
    const QSize restore(scaled(160), scaled(25));
    ui->btnResetDefault->setFixedSize(restore);
    ui->btnResetFactory->setFixedSize(restore);
    const QSize button(scaled(75), scaled(25));
    ui->toolButtonApply->setFixedSize(button);
    ui->toolButtonOK->setFixedSize(button);
    ui->toolButtonCancel->setFixedSize(button);
}

// Asks isHidden() rather than isVisible(), which would also be false while the page itself is not
// on screen.
bool CResumeDefaultConfig::twoButtonForm() const
{
    return !ui->resetFrameV2->isHidden();
}

void CResumeDefaultConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    onEnableAllControl(nResult != 0);
    const bool twoButtons = twoButtonsOffered();
    ui->resetFrameV1->setVisible(!twoButtons);
    ui->resetFrameV2->setVisible(twoButtons);
    ui->toolButtonApply->setVisible(!twoButtons);
    ui->toolButtonOK->setVisible(!twoButtons);
    ui->toolButtonCancel->show();
    ui->checkBoxEncodeConfig->setVisible(flagOf(_config->bSupportEncodeSet));
    ui->checkBoxCameraPara->setVisible(flagOf(_config->bCameraResume));
    ui->checkBoxCommConfig->setVisible(flagOf(_config->bCommPTZ));
    // setChecked() emits no clicked signal, so the kind boxes have to be cleared by the explicit
    // call that follows. Ticks from before the reply are lost on purpose: a restore has to be
    // chosen afresh.
    ui->checkBoxAllDefault->setChecked(false);
    onStateChangedAllDefault(false);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Writes the request into _config for the form the device offers. In the two-button form a save
// that no button started returns before the record is touched or the base is called.
void CResumeDefaultConfig::onSaveConfig()
{
    auto &types = _config->stSetDefaultCfgTypes;
    if (!twoButtonsOffered()) {
        // Hidden boxes too: "All Default" checks them all.
        for (int kind = 0; kind < KESTRIN_DEFAULT_CFG_END; ++kind)
            types.vSetDefaultKinds[kind] = m_kindBoxes.at(kind)->isChecked();
        types.vDefaultFactory = false;
    } else {
        // The request is the button's, never what the device answered with.
        const Restore asked = std::exchange(m_asked, Restore::None);
        if (asked == Restore::None)
            return;
        // Start from every kind and take out the kept ones. Restore::Defaults thus ends with the
        // network and user flags false and vDefaultFactory false, Restore::Factory with no kind
        // left out and vDefaultFactory true.
        std::fill(std::begin(types.vSetDefaultKinds), std::end(types.vSetDefaultKinds), true);
        if (asked == Restore::Defaults)
            for (int kind : kKeptByDefaultRestore)
                types.vSetDefaultKinds[kind] = false;
        types.vDefaultFactory = asked == Restore::Factory;
    }
    CConfigPageBase::onSaveConfig();
}

void CResumeDefaultConfig::on_btnResetDefault_clicked()
{
    // The mark has to stand before requestSave(), as onSaveConfig() reads it. It is cleared again
    // afterwards, so a press whose save did not go ahead cannot be picked up by a later one.
    m_asked = Restore::Defaults;
    requestSave();
    m_asked = Restore::None;
}

void CResumeDefaultConfig::on_btnResetFactory_clicked()
{
    m_asked = Restore::Factory;
    requestSave();
    m_asked = Restore::None;
}

void CResumeDefaultConfig::onApply()
{
    requestSave();
}

void CResumeDefaultConfig::onOK()
{
    // Back to the panel at once; the save notice comes there.  A page whose
    // record was never read sends nothing and stays.
    if (requestSave())
        emit returnToMainPanel();
}

void CResumeDefaultConfig::setKinds(bool on)
{
    for (QCheckBox *box : std::as_const(m_kindBoxes))
        box->setChecked(on);
}

void CResumeDefaultConfig::onStateChangedAllDefault(bool checked)
{
    // Setting the boxes runs kindStateChanged() for those that change. When ticking from an empty
    // form, the first nine find another box still clear and return; the tenth sets "All Default",
    // which is already checked.
    setKinds(checked);
}

void CResumeDefaultConfig::kindStateChanged(int kind, int state)
{
    // One kind missing is enough to make "All Default" untrue, so the other boxes need no look.
    if (state != Qt::Checked) {
        ui->checkBoxAllDefault->setCheckState(Qt::Unchecked);
        return;
    }
    // The box that has just changed is known to be checked and is skipped; the first clear one
    // among the others ends the search.
    for (int other = 0; other < KESTRIN_DEFAULT_CFG_END; ++other)
        if (other != kind && !m_kindBoxes.at(other)->isChecked())
            return;
    ui->checkBoxAllDefault->setCheckState(Qt::Checked);
}

// These slots add nothing but their kind number; the rule itself is in kindStateChanged().
void CResumeDefaultConfig::onStateChangedGeneralConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_GENERAL, state); }
void CResumeDefaultConfig::onStateChangedEncodeConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_ENCODE, state); }
void CResumeDefaultConfig::onStateChangedRecordConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_RECORD, state); }
void CResumeDefaultConfig::onStateChangedNetService(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_NET_SERVICE, state); }
void CResumeDefaultConfig::onStateChangedNetCommonConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_NET_COMMON, state); }
void CResumeDefaultConfig::onStateChangedAlarmConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_ALARM, state); }
// The box called Comm stands for the PTZCOMM kind.
void CResumeDefaultConfig::onStateChangedCommConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_PTZCOMM, state); }
void CResumeDefaultConfig::onStateChangedUserManager(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_USERMANAGER, state); }
// The box called Display stands for the PREVIEW kind.
void CResumeDefaultConfig::onStateChangedDisplayConfig(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_PREVIEW, state); }
void CResumeDefaultConfig::onStateChangedCameraPara(int state) { kindStateChanged(KESTRIN_DEFAULT_CFG_CAMERA_PARAM, state); }
