/*
 * Shows the UPnP switch and three mapped ports from a device record, and takes just the switch
 * back on save. The port boxes are locked and their numbers depend on two flags of the record, so
 * what they show can differ from what the record holds.
 */
#include "cnetupnpconfig.h"

#include "ui_cnetupnpconfig.h"

#include "netpage.h"

#include "records/netservices.h"

namespace {

constexpr int kTypeUpnp = 20;
constexpr int kCheckWidth = 100;
constexpr int kPortWidth = 150;
constexpr int kTipWidth = 260;
constexpr int kTipHeight = 200;

} // namespace

CNetUPNPConfig::CNetUPNPConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetUPNPConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeUpnp, &_config);
    // tr looks up a translation by this exact text, so a new wording here needs a matching change
    // in the translation entry.
    ui->textBrowser->setText(tr("Make sure UPNP is running on rounter,before using this."));
    NetPage::limitPorts({ui->lineEditHttpPort, ui->lineEditMobilePort, ui->lineEditTcpPort}, NetPage::kMinPort);
    // The mapped ports are the router's answer: shown, never edited or saved.
    for (QWidget *port : {ui->lineEditHttpPort, ui->lineEditTcpPort, ui->lineEditMobilePort})
        setControlLocked(port, true);
}

CNetUPNPConfig::~CNetUPNPConfig()
{
    delete ui;
}

void CNetUPNPConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout_2);
    ui->gridLayout->setHorizontalSpacing(scaled(10));
    ui->gridLayout->setVerticalSpacing(scaled(10));
    NetPage::fixSize(ui->checkBoxEnableUPNP, kCheckWidth);
    for (QWidget *w : {ui->lineEditHttpPort, ui->lineEditTcpPort, ui->lineEditMobilePort})
        NetPage::fixSize(w, kPortWidth);
    NetPage::fixSize(ui->textBrowser, kTipWidth, kTipHeight);
}

void CNetUPNPConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetUPNPConfig &r = *_config;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        ui->checkBoxEnableUPNP->setChecked(flagOf(r.bEnable));
        // Ports count only while the mapping is in effect.
        const bool mapped = flagOf(r.bEnable) && flagOf(r.bState);
        // With the switch on but bState clear, all three boxes show 0, whatever port numbers the
        // record still carries.
        ui->lineEditHttpPort->setText(QString::number(mapped ? r.iHTTPPort : 0));
        ui->lineEditTcpPort->setText(QString::number(mapped ? r.iMediaPort : 0));
        ui->lineEditMobilePort->setText(QString::number(mapped ? r.iMobliePort : 0));
    });
}

void CNetUPNPConfig::onSaveConfig()
{
    // The port boxes are not read back, so a displayed 0 does not replace the number in the
    // record.
    NetPage::storeFlag(ui->checkBoxEnableUPNP, _config->bEnable);
    CConfigPageBase::onSaveConfig();
}
