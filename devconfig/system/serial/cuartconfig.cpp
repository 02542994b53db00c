/*
 * Shows the function and line settings held in the port record and writes the user's choices back
 * into it. A reply that belongs to this page is displayed from _config rather than from the
 * pConfig argument, and saving edits that same record in place. SerialLines handles the four line
 * lists, while the page base does the name lookup and finishes both the update and the save.
 */
#include "cuartconfig.h"
#include "core/debuglog.h"

#include "ui_cuartconfig.h"

#include "seriallines.h"

#include "kestrinclient.h"

#include <QDebug>
#include <cstring>

namespace {

constexpr int kTypeUart = 67;
constexpr int kRecordSize = 3308;
// The build stops if the struct changes size, for instance through different packing or an added
// field.
static_assert(sizeof(tagKestrin_UARTConfig) == kRecordSize);

} // namespace

cuartconfig::cuartconfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::cuartconfig)
{
    // The slots below dereference _config without a check, so it must point at a record before the
    // first reply or save.
    init(kTypeUart, &_config);
    ui->setupUi(this); // names the page "cuartconfig"
    limitUi();
    // Shown until the device's own list arrives.
    ui->comboBoxFunction->addItems({tr("None"), tr("GPS"), tr("General"), tr("Ranging"), tr("Transparent")});
    ui->comboBoxPartity->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")});
    // Must follow the adding of the parity items, because only items already present get a value:
    // "Even", at position 2, gets 2.
    SerialLines::fillLineLists(ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits, ui->comboBoxPartity);
    for (QAbstractButton *button : {ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel})
        button->setObjectName(QStringLiteral("CommonToolButton"));
    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
}

cuartconfig::~cuartconfig()
{
    delete ui;
}

void cuartconfig::limitUi()
{
    ui->gridLayout->setContentsMargins(scaled(20), scaled(10), scaled(10), scaled(10));
    ui->gridLayout->setHorizontalSpacing(scaled(15));
    ui->gridLayout->setVerticalSpacing(scaled(15));
    const QSize control(scaled(100), scaled(22));
    for (QComboBox *box : {ui->comboBoxFunction, ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits,
                           ui->comboBoxPartity})
        box->setFixedSize(control);
    const QSize button(scaled(75), scaled(25));
    ui->toolButtonApply->setFixedSize(button);
    ui->toolButtonOK->setFixedSize(button);
    ui->toolButtonCancel->setFixedSize(button);
}

void cuartconfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update UartConfig";
    onEnableAllControl(nResult != 0);
    const tagKestrin_CONFIG_COMM_X &port = _config->stUartCfgs.vCommConfig[0];
    // A function missing from the device's list shows no selection and goes
    // back as read.
    setComboName(ui->comboBoxFunction, _config->stUartFunc.vCommProtocol, _config->stUartFunc.nProNum,
                 port.iProtocolName);
    SerialLines::showLine(port.aCommAttri, ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits,
                          ui->comboBoxPartity);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void cuartconfig::onSaveConfig()
{
    // Only the function name and the line attributes are written; the rest of the record keeps
    // what it held.
    tagKestrin_CONFIG_COMM_X &port = _config->stUartCfgs.vCommConfig[0];
    // A chosen function goes back as the device's own list spells it.
    comboName(ui->comboBoxFunction, port.iProtocolName);
    SerialLines::saveLine(port.aCommAttri, ui->comboBoxBaudRate, ui->comboBoxDataBits, ui->comboBoxStopBits,
                          ui->comboBoxPartity);
    // Runs last, once the record holds the edits.
    CConfigPageBase::onSaveConfig();
}
