/*
 * Asks for a scheme name in a modal box. getText fills the dialog, runs it and returns the line's
 * text; meanwhile eventFilter drops barred keys, and the OK button leads to accept, which closes
 * the box only when the name passes its checks.
 */
#include "cinputdialog.h"

#include "ischemenamecheck.h"
#include "shell/cmessagebox.h"
#include "shell/ownedwindow.h"
#include "ui_cinputdialog.h"

#include <QKeyEvent>

CInputDialog::CInputDialog(QWidget *parent) : CBoxDialog(parent), ui(std::make_unique<Ui::CInputDialog>()), m_parent(parent)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CInputDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    OwnedWindow::keepAboveOwner(this);
    setWindowTitle(tr("New Scheme"));
    ui->btnOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnCancel->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnOK->setText(tr("OK"));
    ui->btnCancel->setText(tr("Cancel"));
    ui->leText->installEventFilter(this);
    connect(ui->btnOK, &QPushButton::clicked, this, &CInputDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &CInputDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
CInputDialog::~CInputDialog() = default;

QString CInputDialog::getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                              const QString &text, bool *ok)
{
    CInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.ui->lbPrompt->setText(label);
    dialog.ui->leText->setEchoMode(mode);
    dialog.ui->leText->setText(text);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // The text comes back after a cancel too, so a caller must look at ok to tell the two apart.
    // ok itself may be null.
    return dialog.ui->leText->text();
}

// These are the printable characters that Windows forbids in file names.
bool CInputDialog::isSwallowedKey(int key)
{
    switch (key) {
    case Qt::Key_QuoteDbl:
    case Qt::Key_Asterisk:
    case Qt::Key_Slash:
    case Qt::Key_Colon:
    case Qt::Key_Less:
    case Qt::Key_Greater:
    case Qt::Key_Question:
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return true;
    default:
        return false;
    }
}

void CInputDialog::accept()
{
    const QString name = ui->leText->text();
    if (name.isEmpty()) {
        CMessageBox::warning(this, tr("Prompt"), tr("Scheme name can't be empty"), tr("OK"));
        // Returning without the base call keeps the box open with the text still in it.
        return;
    }
    // The cast gives null when there is no parent or it does not implement the interface; the name
    // is then not compared with existing ones.
    const auto *check = dynamic_cast<const ISchemeNameCheck *>(m_parent);
    if (check && check->getSechemeNameExisting(name)) {
        CMessageBox::warning(this, tr("Prompt"), tr("Scheme name has existing"), tr("OK"));
        return;
    }
    CBoxDialog::accept();
}

void CInputDialog::showEvent(QShowEvent *event)
{
    CBoxDialog::showEvent(event);
}

bool CInputDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since other events are not QKeyEvent objects. Returning
    // true keeps the key from the line edit.
    if (watched == ui->leText && event->type() == QEvent::KeyPress
        && isSwallowedKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return CBoxDialog::eventFilter(watched, event);
}
