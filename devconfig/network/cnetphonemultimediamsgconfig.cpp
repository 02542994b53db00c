/*
 * Moves the multimedia-message record between the device's answers and a form with a check box and
 * seven edit fields. The constructor gives init the _config pointer and limits the text fields to
 * what the record can hold. An accepted answer is shown from the record, and a save writes the
 * form into the same record before the base class continues. The check box enables or disables the
 * seven fields together.
 */
#include "cnetphonemultimediamsgconfig.h"

#include "ui_cnetphonemultimediamsgconfig.h"

#include "netpage.h"

#include "records/netextra.h"

#include <QDebug>

namespace {

constexpr int kTypeMultiMediaMsg = 27;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;

} // namespace

CNetPhoneMultiMediaMsgConfig::CNetPhoneMultiMediaMsgConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetPhoneMultiMediaMsgConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeMultiMediaMsg, &_config);
    // Each text and its terminator fit their fields.
    for (QLineEdit *e : {ui->lineEditPhoneNum1, ui->lineEditPhoneNum2, ui->lineEditPhoneNum3})
        e->setMaxLength(int(sizeof _config->pDesPhoneNum[0]) - 1);
    // sizeof looks at the type of the field and reads nothing from the record. Both domains keep
    // one byte back for the terminator, so a changed array size in the record carries over to the
    // form by itself.
    ui->lineEditGateWayDomain->setMaxLength(int(sizeof _config->pGateWayDomain) - 1);
    ui->lineEditMmscDomain->setMaxLength(int(sizeof _config->pMmscDomain) - 1);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetPhoneMultiMediaMsgConfig::onStateChanged);
}

CNetPhoneMultiMediaMsgConfig::~CNetPhoneMultiMediaMsgConfig()
{
    delete ui;
}

// The list drives both the fixed width and the enabling, so the form stays even when a field is
// added here. Its order has no meaning for the record, as showing and saving go by name.
QList<QLineEdit *> CNetPhoneMultiMediaMsgConfig::boxes() const
{
    return {ui->lineEditPhoneNum1,  ui->lineEditPhoneNum2,    ui->lineEditPhoneNum3, ui->lineEditGateWayDomain,
            ui->lineEditGateWayPort, ui->lineEditMmscDomain, ui->lineEditMmscPort};
}

void CNetPhoneMultiMediaMsgConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    for (QLineEdit *e : boxes())
        NetPage::fixSize(e, kFieldWidth);
}

void CNetPhoneMultiMediaMsgConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig,
                                                  int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qDebug() << "update NetPhoneMultiMediaMsgConfig";
    // r is a reference to the record, not a copy: the callbacks below see what the buffer holds at
    // the moment they run. They also capture this local by reference, so they must not be kept
    // after the call returns.
    const tagKestrin_NetMultiMediaMsgConfig &r = *_config;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.bEnable));
            NetPage::showText(ui->lineEditPhoneNum1, r.pDesPhoneNum[0]);
            NetPage::showText(ui->lineEditPhoneNum2, r.pDesPhoneNum[1]);
            NetPage::showText(ui->lineEditPhoneNum3, r.pDesPhoneNum[2]);
            NetPage::showText(ui->lineEditGateWayDomain, r.pGateWayDomain);
            NetPage::showNumber(ui->lineEditGateWayPort, r.gateWayPort);
            NetPage::showText(ui->lineEditMmscDomain, r.pMmscDomain);
            NetPage::showNumber(ui->lineEditMmscPort, r.mmscPort);
        },
        [&] { onStateChanged(ui->checkBoxEnable->isChecked() ? Qt::Checked : Qt::Unchecked); });
}

void CNetPhoneMultiMediaMsgConfig::onStateChanged(int state)
{
    // Only Qt::Checked (2) enables the fields; Qt::Unchecked (0) and Qt::PartiallyChecked (1) both
    // disable them.
    for (QLineEdit *e : boxes())
        e->setEnabled(state == Qt::Checked);
}

void CNetPhoneMultiMediaMsgConfig::onSaveConfig()
{
    tagKestrin_NetMultiMediaMsgConfig &r = *_config;
    // Either port can end the save here, before the flag and the texts are written and before the
    // base class is called.
    if (!NetPage::storeNumber(ui->lineEditGateWayPort, r.gateWayPort, ui->labelGateWayPort->text())
        || !NetPage::storeNumber(ui->lineEditMmscPort, r.mmscPort, ui->labelMmscPort->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.bEnable);
    NetPage::storeText(ui->lineEditPhoneNum1, r.pDesPhoneNum[0]);
    NetPage::storeText(ui->lineEditPhoneNum2, r.pDesPhoneNum[1]);
    NetPage::storeText(ui->lineEditPhoneNum3, r.pDesPhoneNum[2]);
    NetPage::storeText(ui->lineEditGateWayDomain, r.pGateWayDomain);
    NetPage::storeText(ui->lineEditMmscDomain, r.pMmscDomain);
    CConfigPageBase::onSaveConfig();
}
