/*
 * Loads an address form from its setters and, when OK is clicked, sends what the fields then hold
 * through the gateway. The row index and device ID have no field of their own, so the caller sets
 * both before OK: the ID goes into the request, and the index comes back in ipSaved. A refused
 * change shows the error and emits nothing.
 */
#include "cmodifyipwidget.h"
#include "ui_cmodifyipwidget.h"
#include "devicemanagerhelpers.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

using DeviceManagerHelpers::scaled;

namespace {
constexpr int kOkWidthPx = 60;
constexpr int kOkHeightPx = 25;
const QString kAddressMask = QStringLiteral("000.000.000.000");
} // namespace

CModifyIPWidget::CModifyIPWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::CModifyIPWidget>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("ItemDelegateWidget"));
    setAutoFillBackground(true);
    // The mask supplies the dots and admits only digits; the validator is parented to its field
    // because setValidator does not take ownership.
    for (QLineEdit *edit : {ui->lineEditIP, ui->lineEditSubMask, ui->lineEditGateway}) {
        edit->setInputMask(kAddressMask);
        edit->setValidator(new CDottedAddressValidator(edit));
    }
    ui->toolButtonOK->setFixedSize(scaled(kOkWidthPx), scaled(kOkHeightPx));
    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CModifyIPWidget::onSave);
}

// Defaulted here, where the Ui class is complete, as unique_ptr needs to delete it.
CModifyIPWidget::~CModifyIPWidget() = default;

void CModifyIPWidget::setIP(const QString &ip)
{
    ui->lineEditIP->setText(ip);
}

void CModifyIPWidget::setPort(int port)
{
    ui->lineEditPort->setText(QString::number(port));
}

void CModifyIPWidget::setGateway(const QString &gateway)
{
    ui->lineEditGateway->setText(gateway);
}

void CModifyIPWidget::setSubmask(const QString &mask)
{
    ui->lineEditSubMask->setText(mask);
}

// The mask keeps its dots, so a blank field reads as "...", not as an empty string.
QString CModifyIPWidget::getIP() const
{
    return ui->lineEditIP->text();
}

// Empty or non-numeric text gives 0.
int CModifyIPWidget::getPort() const
{
    return ui->lineEditPort->text().toInt();
}

QString CModifyIPWidget::getGateway() const
{
    return ui->lineEditGateway->text();
}

QString CModifyIPWidget::getSubmask() const
{
    return ui->lineEditSubMask->text();
}

void CModifyIPWidget::onSave()
{
    const int result = CGlobalLogic::Instance()->modifyIPWithoutLogin(
        getID(), getIP(), getPort(), getSubmask(), getGateway(), ui->lineEditUserName->text(),
        ui->lineEditPassword->text());
    // Zero counts as failure too; only a positive result goes on to ipSaved.
    if (result <= 0) {
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        return;
    }
    FancyMessageBox::showMessage(tr("Success!"));
    emit ipSaved(getIndex(), getIP(), getPort(), getSubmask(), getGateway());
}
