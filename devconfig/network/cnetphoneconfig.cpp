/*
 * Shows the device's short-message record in a check box and four edit fields and writes them back
 * on save. The record sits behind _config, which the constructor passes to init; onUpdateConfig
 * fills the form from it and onSaveConfig copies the form into it before calling the base class.
 * The check box decides whether the four fields can be edited.
 */
#include "cnetphoneconfig.h"

#include "ui_cnetphoneconfig.h"

#include "netpage.h"

#include "records/netextra.h"

#include <QDebug>

namespace {

constexpr int kTypePhone = 26;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;

} // namespace

CNetPhoneConfig::CNetPhoneConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetPhoneConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypePhone, &_config);
    // A number and its terminator fit the 16-byte fields.
    for (QLineEdit *e : {ui->lineEditPhoneNum1, ui->lineEditPhoneNum2, ui->lineEditPhoneNum3})
        e->setMaxLength(int(sizeof _config->pDesPhoneNum[0]) - 1);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetPhoneConfig::onStateChanged);
}

CNetPhoneConfig::~CNetPhoneConfig()
{
    delete ui;
}

// limitUi and onStateChanged both walk this list, so a field added here gets the common width and
// follows the check box. Showing and saving still name their fields one by one.
QList<QLineEdit *> CNetPhoneConfig::boxes() const
{
    return {ui->lineEditPhoneNum1, ui->lineEditPhoneNum2, ui->lineEditPhoneNum3, ui->lineEditSendTimes};
}

void CNetPhoneConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    for (QLineEdit *e : boxes())
        NetPage::fixSize(e, kFieldWidth);
}

void CNetPhoneConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qDebug() << "update NetPhoneConfig";
    const tagKestrin_NetShortMsgConfig &r = *_config;
    // setChecked emits stateChanged only on a real change, so the second callback calls
    // onStateChanged itself for an answer that finds the box already right.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.bEnable));
            NetPage::showText(ui->lineEditPhoneNum1, r.pDesPhoneNum[0]);
            NetPage::showText(ui->lineEditPhoneNum2, r.pDesPhoneNum[1]);
            NetPage::showText(ui->lineEditPhoneNum3, r.pDesPhoneNum[2]);
            NetPage::showNumber(ui->lineEditSendTimes, r.sendTimes);
        },
        [&] { onStateChanged(ui->checkBoxEnable->isChecked() ? Qt::Checked : Qt::Unchecked); });
}

void CNetPhoneConfig::onStateChanged(int state)
{
    for (QLineEdit *e : boxes())
        e->setEnabled(state == Qt::Checked);
}

void CNetPhoneConfig::onSaveConfig()
{
    tagKestrin_NetShortMsgConfig &r = *_config;
    // The number goes first because it can refuse: the return then comes before the flag and the
    // phone numbers are written.
    if (!NetPage::storeNumber(ui->lineEditSendTimes, r.sendTimes, ui->labelSendTimes->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.bEnable);
    NetPage::storeText(ui->lineEditPhoneNum1, r.pDesPhoneNum[0]);
    NetPage::storeText(ui->lineEditPhoneNum2, r.pDesPhoneNum[1]);
    NetPage::storeText(ui->lineEditPhoneNum3, r.pDesPhoneNum[2]);
    CConfigPageBase::onSaveConfig();
}
