/*
 * Shows the identifier from a device record in a locked box and writes the form back into the
 * record on save. The enable box is hidden but still works: an answer sets it, its change of state
 * runs a handler for the identifier box, and a save stores it.
 */
#include "cnettutkconfig.h"

#include "ui_cnettutkconfig.h"

#include "netpage.h"

#include "kestrinclient.h"

namespace {

constexpr int kTypeP2pUid = 35;

} // namespace

CNetTutkConfig::CNetTutkConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetTutkConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    init(kTypeP2pUid, &_config);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetTutkConfig::onStateChanged);
    ui->labelEnable->hide();
    ui->checkBoxEnable->hide();
    ui->lineEditTUTKUUID->setMaxLength(int(sizeof _config->ID) - 1);
    // The identifier is the device's own: shown, never edited.
    ui->lineEditTUTKUUID->setEnabled(false);
    setControlLocked(ui->lineEditTUTKUUID, true);
}

CNetTutkConfig::~CNetTutkConfig()
{
    delete ui;
}

void CNetTutkConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetPlatformCommonCfg &r = *_config;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        ui->checkBoxEnable->setChecked(r.Enable != 0);
        NetPage::showText(ui->lineEditTUTKUUID, r.ID);
        // Comes last because setChecked above may have run onStateChanged, which can set the
        // enabled state of this box.
        ui->lineEditTUTKUUID->setEnabled(false);
    });
}

void CNetTutkConfig::onStateChanged(int state)
{
    // The lock wins over the switch, so a ticked enable box does not open a locked field.
    ui->lineEditTUTKUUID->setEnabled(state != Qt::Unchecked && !controlLocked(ui->lineEditTUTKUUID));
}

void CNetTutkConfig::onSaveConfig()
{
    tagKestrin_NetPlatformCommonCfg &r = *_config;
    NetPage::storeFlag(ui->checkBoxEnable, r.Enable);
    NetPage::storeText(ui->lineEditTUTKUUID, r.ID);
    CConfigPageBase::onSaveConfig();
}
