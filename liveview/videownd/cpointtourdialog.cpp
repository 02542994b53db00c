#include "cpointtourdialog.h"
#include "ui_cpointtourdialog.h"

#include "cptzctrlpanel.h"
#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/ownedwindow.h"

#include <QIcon>
#include <QRegularExpressionValidator>

namespace {
// What a text field holds as a decimal number; 0 when it holds none.
int numberOf(const QString &text)
{
    return text.toInt();
}
} // namespace

CPointTourDialog::CPointTourDialog(QWidget *parent)
    : CBoxDialog(parent)
    , ui(std::make_unique<Ui::CPointTourDialog>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CPointTourDialog"));
    // setupUi gave the form's title; the band shows the translated one.
    setWindowTitle(tr("CPointTourDialog"));

    ui->m_leCruise->setEnabled(false);
    ui->m_leCruise->setText(QStringLiteral("1"));

    for (int i = 1; i <= kPresetCount; ++i)
        ui->m_cmbPreset->addItem(QString::number(i));

    // One or two digits, no leading zero: 1 to 99 seconds can be typed.
    ui->m_leStayTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]")), ui->m_leStayTime));
    ui->m_leStayTime->setText(QStringLiteral("5"));

    m_btnClose = new QToolButton(this);
    m_btnClose->setFixedSize(kCloseButtonPx, kCloseButtonPx);
    m_btnClose->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/sys_cls.png"))));
    m_btnClose->setObjectName(QStringLiteral("SysClose"));
    m_btnClose->setToolTip(tr("Close"));
    m_btnClose->move(width() - kCloseRightPx, (CMainIni::currentBoxDialogTitleHeight() - kCloseButtonPx) / 2);
    connect(m_btnClose, &QToolButton::clicked, this, &CPointTourDialog::onBtnClose);

    for (QToolButton *button : {ui->m_btnAdd, ui->m_btnRemove, ui->m_btnClear})
        button->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->m_btnAdd, &QToolButton::clicked, this, &CPointTourDialog::onAddPreset);
    connect(ui->m_btnRemove, &QToolButton::clicked, this, &CPointTourDialog::onRemovePreset);
    connect(ui->m_btnClear, &QToolButton::clicked, this, &CPointTourDialog::onClearPreset);
    // Above the PTZ panel that opens it (at full screen too), which gets the
    // keyboard back when it closes.
    OwnedWindow::keepAboveOwner(this);
}

CPointTourDialog::~CPointTourDialog() = default;

void CPointTourDialog::initDlg(int tour)
{
    ui->m_leCruise->setText(QString::number(tour));
}

int CPointTourDialog::tour() const
{
    return numberOf(ui->m_leCruise->text());
}

int CPointTourDialog::preset() const
{
    return numberOf(ui->m_cmbPreset->currentText());
}

int CPointTourDialog::stayTime() const
{
    return numberOf(ui->m_leStayTime->text());
}

void CPointTourDialog::onAddPreset()
{
    const int stay = stayTime();
    if (stay < kMinStaySeconds) {
        FancyMessageBox::showMessage(tr("Stay time must be more than 5 seconds"));
        return;
    }
    // The camera's answer tells whether it took the edit (the live page's
    // gateway tells it); nothing is told as done before.
    emit cruiseControl(PTZ_TOUR_ADD, tour(), preset(), stay);
}

void CPointTourDialog::onRemovePreset()
{
    emit cruiseControl(PTZ_TOUR_DEL, tour(), preset(), stayTime());
}

void CPointTourDialog::onClearPreset()
{
    emit cruiseControl(PTZ_TOUR_CLEAR, tour(), 0, 0);
}

void CPointTourDialog::onBtnClose()
{
    close();
}
