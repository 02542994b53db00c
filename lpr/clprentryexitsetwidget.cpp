/*
 * Edits one small record of a camera channel through m_exchange, which is given the record's
 * address and reads and writes it as a whole. Showing the page asks for a read; a loaded answer
 * fills the controls from the record. Apply puts the controls back into the same record and sends
 * it, and the outcome reaches savedResult. Answers come through signals of the shared CGlobalLogic
 * object, so the exchange first sorts out those meant for this page.
 */
#include "clprentryexitsetwidget.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"

#include <QShowEvent>

#include "ui_clprentryexitsetwidget.h"

CLPREntryExitSetWidget::CLPREntryExitSetWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPREntryExitSetWidget>()),
      m_exchange(DeviceConfigByFunction_LPREntryExitConfig, &m_lprEntryExitSetConfig,
                 int(sizeof m_lprEntryExitSetConfig))
{
    ui->setupUi(this);
    m_exchange.onExpiredNotice(this, tr("Get Entry Exit Set Config Failed"), tr("Set Entry Exit Set Config Failed"));
    m_exchange.onSettled(this, [this](long device, int channel, int result) { savedResult(device, channel, result); });
    setObjectName(QStringLiteral("CLPREntryExitSetWidget"));
    using W = CLPREntryExitSetWidget;
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &W::onBtnApply);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateGetDeviceConfigByFunction_LPREntryExitSetConfig, this,
            &W::onUpdateGetEntryExitSetConfig);
    connect(gateway, &CGlobalLogic::updateSetDeviceConfigByFunction_LPREntryExitSetConfig, this,
            &W::onUpdateSetEntryExitSetConfig);
    // The order of the items matters: Apply stores the item's index in the record and a loaded
    // answer selects by index, while the data attached here is not consulted. Choosing the second
    // item stores 1.
    ui->comboBoxCameraMode->clear();
    ui->comboBoxCameraMode->addItem(tr("Entry"), int(Kestrin_LPR_TYPE_ENTRY));
    ui->comboBoxCameraMode->addItem(tr("Exit"), int(Kestrin_LPR_TYPE_EXIT));
    ui->toolButtonApply->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonApply->setEnabled(false);
}

CLPREntryExitSetWidget::~CLPREntryExitSetWidget() = default;

void CLPREntryExitSetWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    // The target is set first, because the button's state depends on whether the record held
    // belongs to the new target.
    m_exchange.setTarget(lDeviceID, nChannel);
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

// Runs again whenever the page comes back into view, so a loaded answer replaces edits that were
// not applied.
void CLPREntryExitSetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_exchange.read())
        FancyMessageBox::showMessage(tr("Get Entry Exit Set Config Failed"));
}

void CLPREntryExitSetWidget::onBtnApply()
{
    // Without the camera's own record a write would put zeros over its mode.
    if (!m_exchange.holdsRecordOfTarget())
        return;
    // No current item (a mode the box does not know) keeps the camera's.
    if (ui->comboBoxCameraMode->currentIndex() >= 0)
        m_lprEntryExitSetConfig.chEntryExit = int8_t(ui->comboBoxCameraMode->currentIndex());
    // An unchanged name keeps its bytes as read; a longer one is cut at the
    // field's 23 bytes, never inside a character.
    if (ui->lineEditCameraName->text() != m_nameShown)
        LocalText::writeField(m_lprEntryExitSetConfig.pEntryExitName, ui->lineEditCameraName->text());
    if (!m_exchange.write())
        FancyMessageBox::showMessage(tr("Set Entry Exit Set Config Failed"));
}

void CLPREntryExitSetWidget::onUpdateGetEntryExitSetConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    switch (m_exchange.takeReadAnswer(lDeviceID, nChannel, nType, nResult)) {
    case LprFunctionExchange::Answer::NotOurs:
        return;
    case LprFunctionExchange::Answer::Failed:
        FancyMessageBox::showMessage(tr("Get Entry Exit Set Config Failed"));
        return;
    case LprFunctionExchange::Answer::Loaded:
        break;
    }
    FancyMessageBox::showMessage(tr("Get Entry Exit Set Config Success"));
    const int mode = m_lprEntryExitSetConfig.chEntryExit;
    // With two items, modes 0 and 1 select one; 5 or -1 gives index -1, no current item, which
    // Apply then leaves out of the record.
    ui->comboBoxCameraMode->setCurrentIndex(mode >= 0 && mode < ui->comboBoxCameraMode->count() ? mode : -1);
    // Kept beside the record so that Apply can tell a typed name from the one shown.
    m_nameShown = LocalText::readField(m_lprEntryExitSetConfig.pEntryExitName);
    ui->lineEditCameraName->setText(m_nameShown);
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

void CLPREntryExitSetWidget::onUpdateSetEntryExitSetConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // The result goes in by address, so the value told below is the one the exchange leaves there.
    if (!m_exchange.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    savedResult(lDeviceID, nChannel, nResult);
}

// Reached from the answer slot and from the exchange's settled callback; a result of zero counts
// as a failure.
void CLPREntryExitSetWidget::savedResult(long, int, int nResult)
{
    FancyMessageBox::showMessage(nResult > 0 ? tr("Set Entry Exit Set Config Success")
                                             : tr("Set Entry Exit Set Config Failed"));
}
