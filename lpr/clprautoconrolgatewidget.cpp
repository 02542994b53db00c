/*
 * Shows the entry and exit switches of one plate camera and writes them back. initData names the
 * camera and channel, showing the widget asks for the record, and the answer arrives as a
 * CGlobalLogic signal that fills the boxes and enables Apply. Reading and writing share
 * m_lprAutoControlGate, which m_exchange knows by address and size.
 */
#include "clprautoconrolgatewidget.h"

#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"

#include <QShowEvent>

#include "ui_clprautoconrolgatewidget.h"

// The exchange keeps working on the record member, so the record must stay declared before it in
// the class: it is then built first and destroyed last.
CLPRAutoConrolGateWidget::CLPRAutoConrolGateWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPRAutoConrolGateWidget>()),
      m_exchange(DeviceConfigByFunction_LPRAutoContrlGate, &m_lprAutoControlGate, int(sizeof m_lprAutoControlGate))
{
    ui->setupUi(this);
    m_exchange.onExpiredNotice(this, tr("Get Auto Control Gate Config Failed"), tr("Set Auto Control Gate Config Failed"));
    // A save the exchange settles by itself is reported through the same savedResult as a direct
    // answer.
    m_exchange.onSettled(this, [this](long device, int channel, int result) { savedResult(device, channel, result); });
    setObjectName(QStringLiteral("CLPRAutoConrolGateWidget"));
    using W = CLPRAutoConrolGateWidget;
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &W::onBtnApply);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRAutoControlGateConfig, this,
            &W::onUpdateGetAutoControlGateConfig);
    connect(gateway, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRAutoControlGateConfig, this,
            &W::onUpdateSetAutoControlGateConfig);
    ui->toolButtonApply->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonApply->setEnabled(false);
}

CLPRAutoConrolGateWidget::~CLPRAutoConrolGateWidget() = default;

void CLPRAutoConrolGateWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    m_exchange.setTarget(lDeviceID, nChannel);
    // After a change of camera or channel, Apply stays off until a record of the new target has
    // been read.
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

void CLPRAutoConrolGateWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // False means the request could not be made; otherwise the outcome comes later in
    // onUpdateGetAutoControlGateConfig.
    if (!m_exchange.read())
        FancyMessageBox::showMessage(tr("Get Auto Control Gate Config Failed"));
}

void CLPRAutoConrolGateWidget::onBtnApply()
{
    // Without the camera's own record a write would switch both gates off.
    if (!m_exchange.holdsRecordOfTarget())
        return;
    // A flag goes back as read (any non-zero byte is on) unless the operator
    // turned it the other way.
    auto flag = [](int8_t &byte, bool on) {
        // A byte of 2 stays 2 while its box is ticked and becomes 0 when cleared; a 0 becomes 1
        // when ticked.
        if (on != (byte != 0))
            byte = on ? 1 : 0;
    };
    flag(m_lprAutoControlGate.chEntryEnable, ui->checkBoxEntryEnable->isChecked());
    flag(m_lprAutoControlGate.chExitEnable, ui->checkBoxExitEnable->isChecked());
    if (!m_exchange.write())
        FancyMessageBox::showMessage(tr("Set Auto Control Gate Config Failed"));
}

void CLPRAutoConrolGateWidget::onUpdateGetAutoControlGateConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // The signal also brings answers meant for others, which are passed over silently. A failed
    // read leaves the boxes as they were.
    switch (m_exchange.takeReadAnswer(lDeviceID, nChannel, nType, nResult)) {
    case LprFunctionExchange::Answer::NotOurs:
        return;
    case LprFunctionExchange::Answer::Failed:
        FancyMessageBox::showMessage(tr("Get Auto Control Gate Config Failed"));
        return;
    case LprFunctionExchange::Answer::Loaded:
        break;
    }
    FancyMessageBox::showMessage(tr("Get Auto Control Gate Config Success"));
    ui->checkBoxEntryEnable->setChecked(m_lprAutoControlGate.chEntryEnable != 0);
    ui->checkBoxExitEnable->setChecked(m_lprAutoControlGate.chExitEnable != 0);
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

void CLPRAutoConrolGateWidget::onUpdateSetAutoControlGateConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // The result goes in by address, so the exchange may change it before it is shown. On false
    // nothing is reported here.
    if (!m_exchange.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    savedResult(lDeviceID, nChannel, nResult);
}

void CLPRAutoConrolGateWidget::savedResult(long, int, int nResult)
{
    // Only a result above zero is a success; zero and negative values are failures.
    FancyMessageBox::showMessage(nResult > 0 ? tr("Set Auto Control Gate Config Success")
                                             : tr("Set Auto Control Gate Config Failed"));
}
