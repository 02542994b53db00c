/*
 * Shows the record of a platform login point with two servers and writes it back. The constructor
 * ties the record to _config through init and limits the address fields to what the record can
 * hold. An accepted reply fills the form and then sets which fields can be edited from the
 * record's flag. A save stores the ports, the flag and the addresses before the base class
 * continues.
 */
#include "cnetgodeyeconfig.h"

#include "ui_cnetgodeyeconfig.h"

#include "netpage.h"

#include "records/platform.h"

namespace {

constexpr int kTypeGodEye = 29;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;

} // namespace

CNetGodEyeConfig::CNetGodEyeConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetGodEyeConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeGodEye, &_config);
    // An address and its terminator fit the 64-byte fields.
    const int room = int(sizeof _config->MainSeverName) - 1;
    // One limit serves both fields: 64 bytes less the terminator gives 63 characters. It is taken
    // from MainSeverName, so ExSeverName has to stay at least as large.
    ui->lineEditMainAddress->setMaxLength(room);
    ui->lineEditExtraAddress->setMaxLength(room);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetGodEyeConfig::onStateChanged);
}

CNetGodEyeConfig::~CNetGodEyeConfig()
{
    delete ui;
}

void CNetGodEyeConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    // Naming the element type lets widgets of different classes share one list.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditMainAddress, ui->lineEditMainPort,
                                                       ui->lineEditExtraAddress, ui->lineEditExtraPort,
                                                       ui->labelMainAddressTips})
        NetPage::fixSize(w, kFieldWidth);
}

void CNetGodEyeConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetGodEyeConfig &r = *_config;
    // The enabled state is set by a direct call, since a box that already has the right state
    // emits no stateChanged.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.bEnable));
            NetPage::showText(ui->lineEditMainAddress, r.MainSeverName);
            NetPage::showText(ui->lineEditExtraAddress, r.ExSeverName);
            NetPage::showNumber(ui->lineEditMainPort, r.MainPort);
            NetPage::showNumber(ui->lineEditExtraPort, r.ExPort);
        },
        [&] { onStateChanged(flagOf(r.bEnable) ? Qt::Checked : Qt::Unchecked); });
}

void CNetGodEyeConfig::onStateChanged(int state)
{
    const bool on = state == Qt::Checked;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditMainAddress, ui->lineEditMainPort,
                                                       ui->lineEditExtraAddress, ui->lineEditExtraPort})
        w->setEnabled(on);
}

void CNetGodEyeConfig::onSaveConfig()
{
    tagKestrin_NetGodEyeConfig &r = *_config;
    // If either port is refused, the flag, the addresses and the base class's save are all
    // skipped.
    if (!NetPage::storeNumber(ui->lineEditMainPort, r.MainPort, ui->labelMainPort->text())
        || !NetPage::storeNumber(ui->lineEditExtraPort, r.ExPort, ui->labelExtraPort->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.bEnable);
    NetPage::storeText(ui->lineEditMainAddress, r.MainSeverName);
    NetPage::storeText(ui->lineEditExtraAddress, r.ExSeverName);
    CConfigPageBase::onSaveConfig();
}
