/*
 * Shows and saves a single switch and port of the type 19 record. init receives the address of
 * _config, which onUpdateConfig reads and onSaveConfig writes. The port can be edited only while
 * the box is checked, a rule kept in onstateChanged for both toggles and answers.
 */
#include "cnetmobileconfig.h"

#include "ui_cnetmobileconfig.h"

#include "netpage.h"

#include "records/netservices.h"

namespace {

constexpr int kTypeMobile = 19;
constexpr int kLabelWidth = 80;
constexpr int kPortWidth = 150;

} // namespace

CNetMobileConfig::CNetMobileConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetMobileConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeMobile, &_config);
    NetPage::limitPorts({ui->lineEditHostPort}, NetPage::kMinPort);
    connect(ui->checkBoxEnableMobile, &QCheckBox::stateChanged, this, &CNetMobileConfig::onstateChanged);
}

CNetMobileConfig::~CNetMobileConfig()
{
    delete ui;
}

void CNetMobileConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnableMobile, kLabelWidth);
    NetPage::fixSize(ui->label_2, kLabelWidth);
    NetPage::fixSize(ui->lineEditHostPort, kPortWidth);
}

void CNetMobileConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetMoblieConfig &r = *_config;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnableMobile->setChecked(flagOf(r.bEnable));
            NetPage::showNumber(ui->lineEditHostPort, r.Server.Port);
        },
        [&] { onstateChanged(0); });
}

// Ignores its argument and asks the box itself, which is why onUpdateConfig can pass 0 even when
// the service is on.
void CNetMobileConfig::onstateChanged(int)
{
    ui->lineEditHostPort->setEnabled(ui->checkBoxEnableMobile->isChecked());
}

void CNetMobileConfig::onSaveConfig()
{
    tagKestrin_NetMoblieConfig &r = *_config;
    // A refused port ends the save before the switch is stored and before the base class is
    // called.
    if (!NetPage::storeNumber(ui->lineEditHostPort, r.Server.Port, ui->label_2->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnableMobile, r.bEnable);
    CConfigPageBase::onSaveConfig();
}
