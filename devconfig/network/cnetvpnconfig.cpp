/*
 * Moves a VPN record to a form and back, in one of two layouts. The record's bOpenVPN flag chooses
 * between a server address and a server name with a port, and filling, showing and saving follow
 * that same flag. User name, password and server address can be edited only while the enable box
 * is ticked, which is settled again after each answer.
 */
#include "cnetvpnconfig.h"

#include "ui_cnetvpnconfig.h"

#include "netpage.h"

#include "records/platform.h"

namespace {

constexpr int kTypeVpn = 33;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;
constexpr int kIpLabelWidth = 40;

} // namespace

CNetVPNConfig::CNetVPNConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetVPNConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeVpn, &_config);
    // A text and its terminator fit the 64-byte fields.
    const int room = int(sizeof _config->stVpnCfg.UserName) - 1;
    for (QLineEdit *edit : {ui->lineEditUserName, ui->lineEditPassword, ui->lineEditServerName})
        edit->setMaxLength(room);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetVPNConfig::onStateChanged);
}

CNetVPNConfig::~CNetVPNConfig()
{
    delete ui;
}

void CNetVPNConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditUserName, ui->lineEditPassword,
                                                       ui->lineEditServerName, ui->lineEditHostIP,
                                                       ui->lineEditIPAddress, ui->lineEditPort})
        NetPage::fixSize(w, kFieldWidth);
    NetPage::fixSize(ui->labelHostIP, kIpLabelWidth);
}

// Swaps the two layouts: the server address is visible in one, the server name and port in the
// other. It changes visibility and the port's lock; the texts are filled by onUpdateConfig.
void CNetVPNConfig::showOpenVpn(bool openVpn)
{
    ui->labelHostIP->setVisible(!openVpn);
    ui->lineEditHostIP->setVisible(!openVpn);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelServerName, ui->lineEditServerName, ui->labelPort,
                                                       ui->lineEditPort})
        w->setVisible(openVpn);
    // The port is the device's: shown, never edited.
    setControlLocked(ui->lineEditPort, openVpn);
    if (openVpn)
        ui->lineEditPort->setEnabled(false);
}

void CNetVPNConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetVPNConfig &r = *_config;
    const tagKestrin_NetVPNCfg &vpn = r.stVpnCfg;
    // The second callback calls the handler itself, because setChecked emits nothing when the box
    // already has the wanted state.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            const bool openVpn = flagOf(r.bOpenVPN);
            showOpenVpn(openVpn);
            if (openVpn) {
                NetPage::showText(ui->lineEditServerName, vpn.ServerName);
                ui->lineEditPort->setText(QString::number(vpn.port));
            } else {
                // Clearing the hidden boxes removes what an earlier record may have left in them.
                ui->lineEditServerName->clear();
                ui->lineEditPort->clear();
            }
            ui->checkBoxEnable->setChecked(flagOf(vpn.Enable));
            NetPage::showText(ui->lineEditPassword, vpn.Password);
            NetPage::showText(ui->lineEditUserName, vpn.UserName);
            // This address is for display; onSaveConfig does not write it back.
            ui->lineEditIPAddress->setText(NetPage::addressText(vpn.addr));
            ui->lineEditHostIP->setText(NetPage::addressText(vpn.ServiceIp));
        },
        [&] { onStateChanged(flagOf(vpn.Enable) ? Qt::Checked : Qt::Unchecked); });
}

// The server name is not among the boxes that follow the switch. A partly checked state counts as
// off.
void CNetVPNConfig::onStateChanged(int state)
{
    const bool on = state == Qt::Checked;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditUserName, ui->lineEditPassword, ui->lineEditHostIP})
        w->setEnabled(on);
}

void CNetVPNConfig::onSaveConfig()
{
    tagKestrin_NetVPNConfig &r = *_config;
    tagKestrin_NetVPNCfg &vpn = r.stVpnCfg;
    NetPage::storeText(ui->lineEditPassword, vpn.Password);
    NetPage::storeText(ui->lineEditUserName, vpn.UserName);
    vpn.Enable = ui->checkBoxEnable->isChecked();
    // Only the fields of the layout in use are written; those of the other layout keep what was
    // read.
    if (flagOf(r.bOpenVPN)) {
        NetPage::storeText(ui->lineEditServerName, vpn.ServerName);
        // The box holds the number that the last answer put there, so the port goes back as it was
        // shown.
        vpn.port = ui->lineEditPort->text().toInt();
    } else {
        // Not an address: 0.0.0.0.
        vpn.ServiceIp = NetPage::parseAddress(ui->lineEditHostIP->text()).value_or(Kestrin_IPAddress{});
    }
    CConfigPageBase::onSaveConfig();
}
