/*
 * Presents the PPPoE record as a switch, an account name, a password and a locked address, and
 * puts the form back into the record on save. Answers pass acceptsReply first, then fill the form
 * from _config. The switch governs the name and the password, while the address stays locked
 * whatever its state.
 */
#include "cnetppoeconfig.h"

#include "ui_cnetppoeconfig.h"

#include "netpage.h"

#include "records/netservices.h"

namespace {

constexpr int kTypePppoe = 11;
constexpr int kLabelWidth = 80;
constexpr int kFieldWidth = 150;

} // namespace

CNetPPOEConfig::CNetPPOEConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetPPOEConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    // The dial-up's address is the provider's: shown, never edited.
    setControlLocked(ui->lineEditIP, true);
    init(kTypePppoe, &_config);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetPPOEConfig::onCheckEnabledChanged);
}

CNetPPOEConfig::~CNetPPOEConfig()
{
    delete ui;
}

void CNetPPOEConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixHeight(ui->checkBoxEnable);
    NetPage::fixSize(ui->label, kLabelWidth);
    NetPage::fixSize(ui->lineEditUserName, kFieldWidth);
    NetPage::fixSize(ui->lineEditPassword, kFieldWidth);
    NetPage::fixSize(ui->lineEditIP, kFieldWidth);
}

void CNetPPOEConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetPPPoEConfig &r = *_config;
    // The second callback takes the state from the record's flag and calls the slot directly,
    // because setChecked sends no signal when the box already has the right state.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.Enable));
            NetPage::showText(ui->lineEditUserName, r.Server.UserName);
            NetPage::showText(ui->lineEditPassword, r.Server.Password);
            NetPage::showAddress(ui->lineEditIP, r.addr);
        },
        [&] { onCheckEnabledChanged(flagOf(r.Enable) ? Qt::Checked : Qt::Unchecked); });
}

void CNetPPOEConfig::onCheckEnabledChanged(int state)
{
    // The comparison is with Unchecked, so a partly checked box would leave both fields open.
    // lineEditIP is left out on purpose of the switch: its lock comes from the constructor.
    ui->lineEditUserName->setEnabled(state != Qt::Unchecked);
    ui->lineEditPassword->setEnabled(state != Qt::Unchecked);
}

void CNetPPOEConfig::onSaveConfig()
{
    tagKestrin_NetPPPoEConfig &r = *_config;
    // The address is parsed into a local copy, so a refusal returns with the whole record as it
    // was. The copy goes into the record further down, once nothing can refuse any more.
    Kestrin_IPAddress address = r.addr;
    if (!NetPage::storeAddress(ui->lineEditIP, address))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.Enable);
    // At most 63 bytes each: the field keeps its terminator.
    NetPage::storeText(ui->lineEditUserName, r.Server.UserName);
    NetPage::storeText(ui->lineEditPassword, r.Server.Password);
    r.addr = address;
    CConfigPageBase::onSaveConfig();
}
