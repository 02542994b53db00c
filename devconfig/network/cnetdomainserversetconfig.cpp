/*
 * Shows the heartbeat record in a form and writes the form back into that record. The constructor
 * hands the address of _config to init, and the update and save slots work on the record through
 * that pointer. An accepted reply goes to NetPage::takeAnswer with two callbacks, one that fills
 * the fields and one that sets which of them can be edited. A save moves the fields into the
 * record and then lets the base class carry on.
 */
#include "cnetdomainserversetconfig.h"

#include "ui_cnetdomainserversetconfig.h"

#include "netpage.h"

#include "records/platform.h"
#include "shell/strictvalidators.h"

#include <climits>

namespace {

constexpr int kTypeHeartbeat = 28;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;

} // namespace

CNetDomainServerSetConfig::CNetDomainServerSetConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetDomainServerSetConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeHeartbeat, &_config);
    // The interval in digits.
    ui->lineEdit_3->setValidator(new CStrictIntValidator(0, INT_MAX, ui->lineEdit_3));
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetDomainServerSetConfig::onStateChanged);
}

CNetDomainServerSetConfig::~CNetDomainServerSetConfig()
{
    delete ui;
}

void CNetDomainServerSetConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditServerName, ui->lineEditHostPort, ui->lineEdit_3,
                                                       ui->lineEditUserName, ui->lineEditPassword})
        NetPage::fixSize(w, kFieldWidth);
}

void CNetDomainServerSetConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig,
                                               int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetQeltHeartbeatConfig &r = *_config;
    // The second callback calls onStateChanged itself because setChecked emits no signal when the
    // box already has that state. r is a reference, so both callbacks read the record as it stands
    // when they run.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.bEnable));
            NetPage::showText(ui->lineEditServerName, r.ServerName);
            NetPage::showText(ui->lineEditUserName, r.UserName);
            NetPage::showText(ui->lineEditPassword, r.Password);
            NetPage::showNumber(ui->lineEditHostPort, r.Port);
            NetPage::showNumber(ui->lineEdit_3, r.iInterval);
        },
        [&] { onStateChanged(flagOf(r.bEnable) ? Qt::Checked : Qt::Unchecked); });
}

void CNetDomainServerSetConfig::onStateChanged(int state)
{
    // Only a full check counts as on; a partly checked state would lock the fields.
    const bool on = state == Qt::Checked;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditServerName, ui->lineEditHostPort,
                                                       ui->lineEditUserName, ui->lineEditPassword})
        w->setEnabled(on);
}

void CNetDomainServerSetConfig::onSaveConfig()
{
    tagKestrin_NetQeltHeartbeatConfig &r = *_config;
    // The numbers go first because they can be refused: a refusal returns before the flag, the
    // texts and the base class's save.
    if (!NetPage::storeNumber(ui->lineEditHostPort, r.Port, ui->labelHostPort->text())
        || !NetPage::storeNumber(ui->lineEdit_3, r.iInterval, ui->labelHeart->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.bEnable);
    NetPage::storeText(ui->lineEditServerName, r.ServerName);
    NetPage::storeText(ui->lineEditUserName, r.UserName);
    NetPage::storeText(ui->lineEditPassword, r.Password);
    CConfigPageBase::onSaveConfig();
}
