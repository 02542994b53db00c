/*
 * Shows a camera's LED display record in a small form and sends the operator's changes back.
 * m_lprLedShow is the one copy of the record: the exchange is given its address, onShowConfig
 * reads it into the form and onBtnApply fills it from the form before the write. initData has to
 * name the camera and channel first; showing the widget then asks for a read, and the gateway's
 * answer brings the form up to date and enables Apply. Outcomes of saves meet in savedResult,
 * whether they come from the gateway's answer or from the exchange's settled callback.
 */
#include "clprledshowwidget.h"

#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QShowEvent>

#include "ui_clprledshowwidget.h"

namespace {

// The interval travels in a signed byte.
constexpr int kMaxInterval = 127;

// Empty text, text that is no whole number and values outside int give 0: " 12 " gives 12, "1.5"
// gives 0.
int numberOf(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

CLPRLedShowWidget::CLPRLedShowWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPRLedShowWidget>()),
      m_exchange(DeviceConfigByFunction_LPRLedShow, &m_lprLedShow, int(sizeof m_lprLedShow))
{
    ui->setupUi(this);
    m_exchange.onExpiredNotice(this, tr("Get Led Show Config Failed"), tr("Set Led Show Config Failed"));
    m_exchange.onSettled(this, [this](long device, int channel, int result) { savedResult(device, channel, result); });
    setObjectName(QStringLiteral("CLPRLedShowWidget"));
    using W = CLPRLedShowWidget;
    ui->comboBoxShowType->clear();
    ui->comboBoxShowType->addItem(tr("Free parking"), 0);
    ui->comboBoxShowType->addItem(tr("Amount"), 1);
    ui->comboBoxShowType->setCurrentIndex(-1);
    ui->comboBoxLineNo->clear();
    ui->comboBoxLineNo->addItem(QStringLiteral("1"), 1);
    ui->comboBoxLineNo->addItem(QStringLiteral("2"), 2);
    ui->comboBoxLineNo->setCurrentIndex(-1);
    // Typed values only: a value read from the camera is shown as it is.
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kMaxInterval, ui->lineEditInterval));
    // Connected after the lists are filled and cleared of a choice, so that filling them does not
    // run the handlers.
    connect(ui->comboBoxShowType, &QComboBox::currentIndexChanged, this, &W::onShowTypeChanged);
    connect(ui->comboBoxLineNo, &QComboBox::currentIndexChanged, this, &W::onLineNoChanged);
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &W::onBtnApply);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRLedShowConfig, this, &W::onUpdateGetLedShowConfig);
    connect(gateway, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRLedShowConfig, this, &W::onUpdateSetLedShowConfig);
    ui->toolButtonApply->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonApply->setEnabled(false);
}

CLPRLedShowWidget::~CLPRLedShowWidget() = default;

void CLPRLedShowWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    m_exchange.setTarget(lDeviceID, nChannel);
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

// A successful read replaces what the form shows, so changes not yet applied are lost when the
// widget is shown again.
void CLPRLedShowWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_exchange.read())
        FancyMessageBox::showMessage(tr("Get Led Show Config Failed"));
}

// The index follows the order in which the constructor added the items. With no choice (-1) the
// labels keep their last texts.
void CLPRLedShowWidget::onShowTypeChanged(int index)
{
    if (index == 0) {
        ui->labelData->setText(tr("Free parking"));
        ui->labelData2->setText(tr("ge"));
    } else if (index == 1) {
        ui->labelData->setText(tr("Amount"));
        ui->labelData2->setText(tr("yuan"));
    }
}

void CLPRLedShowWidget::onLineNoChanged(int) {}

void CLPRLedShowWidget::onShowConfig()
{
    auto pick = [](QComboBox *box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); };
    pick(ui->comboBoxShowType, m_lprLedShow.chShowType);
    pick(ui->comboBoxLineNo, m_lprLedShow.chLineNo - 1);
    ui->lineEditInterval->setText(QString::number(m_lprLedShow.chInterval));
    ui->lineEditData->setText(QString::number(m_lprLedShow.iValue));
}

void CLPRLedShowWidget::onBtnApply()
{
    // Without the camera's own record a write would blank its screen line.
    if (!m_exchange.holdsRecordOfTarget())
        return;
    // A box with no item chosen shows a value it has no item for: that
    // value goes back as read.
    if (ui->comboBoxShowType->currentIndex() >= 0)
        m_lprLedShow.chShowType = int8_t(ui->comboBoxShowType->currentIndex());
    if (ui->comboBoxLineNo->currentIndex() >= 0)
        m_lprLedShow.chLineNo = int8_t(ui->comboBoxLineNo->currentIndex() + 1);
    // The validator keeps typed intervals within 0-127; a value the camera
    // gave goes back as it came.
    m_lprLedShow.chInterval = int8_t(numberOf(ui->lineEditInterval->text()));
    // Text that is not a number is stored as 0 by numberOf.
    m_lprLedShow.iValue = numberOf(ui->lineEditData->text());
    if (!m_exchange.write())
        FancyMessageBox::showMessage(tr("Set Led Show Config Failed"));
}

void CLPRLedShowWidget::onUpdateGetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    switch (m_exchange.takeReadAnswer(lDeviceID, nChannel, nType, nResult)) {
    case LprFunctionExchange::Answer::NotOurs:
        return;
    case LprFunctionExchange::Answer::Failed:
        FancyMessageBox::showMessage(tr("Get Led Show Config Failed"));
        return;
    case LprFunctionExchange::Answer::Loaded:
        break;
    }
    // The exchange has already put the answer into m_lprLedShow, so the form can be filled from it
    // directly.
    FancyMessageBox::showMessage(tr("Get Led Show Config Success"));
    onShowConfig();
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

void CLPRLedShowWidget::onUpdateSetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // The result is passed by address and may be changed by the call, so savedResult must get the
    // value as it stands afterwards.
    if (!m_exchange.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    savedResult(lDeviceID, nChannel, nResult);
}

// Zero counts as a failure, like negative results.
void CLPRLedShowWidget::savedResult(long, int, int nResult)
{
    FancyMessageBox::showMessage(nResult > 0 ? tr("Set Led Show Config Success") : tr("Set Led Show Config Failed"));
}
