/*
 * Builds a frameless login dialog and leaves the login itself to LoginFlow. The constructor sets
 * up the form, names the widgets, connects them, and has LoginFlow limit the fields and fill in
 * the remembered values. The accept button and Return in the password field lead to onAccept,
 * which passes the same three fields to LoginFlow::login; cancel and close share onCancel.
 */
#include "cvelllogindlg.h"
#include "ui_cvelllogindlg.h"

#include "shell/clogindlg.h"
#include "shell/cstylemanager.h"
#include "shell/framelesswidget.h"
#include "shell/iconloader.h"

CVellLoginDlg::CVellLoginDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::CVellLoginDlg>())
{
    setMinimumSize(kSidePx, kMinHeightPx);
    resize(kSidePx, kMinHeightPx);
    initCompiledPictures(); // the close button's picture
    ui->setupUi(this);

    const QPixmap logo(CStyleManager::picturePath(QStringLiteral("/logos/logo_top_login.png")));
    ui->logoBtn->setIcon(QIcon(logo));
    // The default icon size of a button would shrink the logo.
    ui->logoBtn->setIconSize(logo.size());
    ui->logoBtn->setAutoFillBackground(true);

    // Names are replaced after setupUi, which assigns its own. Several widgets share one name, so
    // a style sheet rule can match them together, but a lookup by name cannot tell them apart.
    setObjectName(QStringLiteral("VellLoginDlg"));
    ui->AcceptBtn->setObjectName(QStringLiteral("VellToolButton"));
    ui->CancelBtn->setObjectName(QStringLiteral("VellToolButton"));
    ui->isSaveBtn->setObjectName(QStringLiteral("CommonCheckButton"));
    ui->UserName->setObjectName(QStringLiteral("VellLINE"));
    ui->Password->setObjectName(QStringLiteral("VellLINE"));

    ui->UserName->setPlaceholderText(tr("UserName"));
    ui->Password->setPlaceholderText(tr("Password"));

    connect(ui->AcceptBtn, &QToolButton::clicked, this, &CVellLoginDlg::onAccept);
    connect(ui->CancelBtn, &QToolButton::clicked, this, &CVellLoginDlg::onCancel);
    connect(ui->CloseBtn, &QToolButton::clicked, this, &CVellLoginDlg::onCancel);
    connect(ui->Password, &QLineEdit::returnPressed, this, &CVellLoginDlg::onAccept);
    // Key_Enter is the keypad's key; the main Return key is a different code and works through
    // returnPressed above.
    ui->AcceptBtn->setShortcut(QKeySequence(Qt::Key_Enter));

    LoginFlow::limitFields({ui->UserName, ui->Password, ui->isSaveBtn});
    LoginFlow::fillRemembered({ui->UserName, ui->Password, ui->isSaveBtn});
    LoginFlow::startFadeIn(this);
    BoxDialog::enableCaptionDrag(this);
}

CVellLoginDlg::~CVellLoginDlg() = default;

void CVellLoginDlg::setDialogTitle(const QString &title)
{
    setWindowTitle(title);
}

bool CVellLoginDlg::onAccept()
{
    return LoginFlow::login(this, {ui->UserName, ui->Password, ui->isSaveBtn}, 0, QString(),
                            tr("Identification failed: user is empty!"));
}

void CVellLoginDlg::onCancel()
{
    // Hiding alone would leave the result unset and emit no rejected(), so reject() follows.
    hide();
    reject();
}

void CVellLoginDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

void CVellLoginDlg::showEvent(QShowEvent *)
{
}
