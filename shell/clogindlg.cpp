#include "clogindlg.h"
#include "ui_clogindlg.h"

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/security.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/framelesswidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
constexpr int kFadeInMs = 500;
constexpr double kFadeInFrom = 0.7;
constexpr int kAccountTypeCloud = 1;
constexpr int kAccountTypes = 4;
constexpr int kDecoratorButtonPx = 40;

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
} // namespace

const QStringList &CLoginDlg::accountTypeNames()
{
    static const QStringList names{tr("Local"), tr("Cloud"), tr("Platform"), tr("ARSP")};
    return names;
}

CLoginDlg::CLoginDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::CLoginDlg>())
{
    ui->setupUi(this);
    ui->labelNoAccount->hide();
    ui->labelRegister->hide();
    ui->gridLayout_3->setContentsMargins(scaled(10), scaled(75), scaled(10), scaled(30));

    ui->labelRegister->setOpenExternalLinks(true);
    ui->labelRegister->setText(QStringLiteral("<a href=\"%1\">%2").arg(CMainIni::CloudRegisterUrl(), tr("Register")));

    const QPixmap logo(CStyleManager::picturePath(QStringLiteral("/logos/logo_top_login.png")));
    auto *logoFrame = new QFrame(this);
    logoFrame->move(0, 0);
    logoFrame->setFixedSize(logo.size());
    if (!logo.isNull()) {
        QPalette palette = logoFrame->palette();
        palette.setBrush(logoFrame->backgroundRole(), QBrush(logo));
        logoFrame->setPalette(palette);
        logoFrame->setMask(logo.mask());
    }
    logoFrame->setAutoFillBackground(true);

    ui->labelLoginLicence->setObjectName(QStringLiteral("Licence"));
    ui->labelLoginLicence->setText(CMainIni::LoginLicence());

    QFont font = ui->UserName->font();
    if (CMainIni::currentGUIFontSize() > 0)
        font.setPointSize(CMainIni::currentGUIFontSize());
    font.setFamily(CMainIni::currentGUIFont());
    ui->UserName->setFont(font);
    ui->Password->setFont(font);

    setObjectName(QStringLiteral("LoginDlg"));
    ui->AcceptBtn->setObjectName(QStringLiteral("CommonToolButton"));
    ui->CancelBtn->setObjectName(QStringLiteral("CommonToolButton"));
    ui->isSaveBtn->setObjectName(QStringLiteral("CommonCheckButton"));

    connect(ui->AcceptBtn, &QToolButton::clicked, this, &CLoginDlg::onAccept);
    connect(ui->CancelBtn, &QToolButton::clicked, this, &CLoginDlg::onCancel);
    connect(ui->comboBoxAccountType, &QComboBox::currentIndexChanged, this, &CLoginDlg::onAccountTypeChanged);
    connect(ui->Password, &QLineEdit::returnPressed, this, &CLoginDlg::onAccept);
    ui->AcceptBtn->setShortcut(QKeySequence(Qt::Key_Enter));

    const LoginFlow::Fields fields{ui->UserName, ui->Password, ui->isSaveBtn};
    LoginFlow::limitFields(fields);
    const int rememberedType = LoginFlow::fillRemembered(fields);

    const int platforms = CGlobalLogic::Instance()->getPlatformCap();
    for (int n = 0; n < kAccountTypes; ++n)
        if (platforms & (1 << n))
            ui->comboBoxAccountType->addItem(accountTypeNames().at(n), n);
    if (ui->comboBoxAccountType->count() > 1)
        ui->comboBoxAccountType->setCurrentIndex(rememberedType);
    else
        ui->comboBoxAccountType->setCurrentIndex(0);
    // The account type follows from the platform and the remembered login.
    ui->comboBoxAccountType->hide();
    ui->labelAccountType->hide();

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("LoginNotice"));
    m_notice->setWordWrap(true);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->gridLayout_3->addWidget(m_notice, 8, 1, 1, 5);
    setNotice(LoginFlow::userListNotice());

    LoginFlow::startFadeIn(this);
    BoxDialog::enableCaptionDrag(this);
}

QString CLoginDlg::noticeText() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void CLoginDlg::setNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    // The dialog keeps its width and grows as tall as the notice needs, so
    // no line of it is cut; without a notice it has its own height again.
    const int needed = ui->gridLayout_3->totalHeightForWidth(width());
    resize(width(), qMax(minimumHeight(), needed));
}

CLoginDlg::~CLoginDlg() = default;

void CLoginDlg::setAcceptBtnName(const QString &name)
{
    ui->AcceptBtn->setText(name);
}

void CLoginDlg::setDialogTitle(const QString &title)
{
    setWindowTitle(title);
}

bool CLoginDlg::onAccept()
{
    const QVariant data = ui->comboBoxAccountType->currentData(Qt::UserRole);
    const int accountType = data.isValid() ? data.toInt() : 0;
    const QString user = ui->UserName->text();
    QString reason;
    if (!LoginFlow::login(this, {ui->UserName, ui->Password, ui->isSaveBtn}, accountType,
                          accountType == kAccountTypeCloud ? CMainIni::CloudUrl() : QString(),
                          tr("Identification failed: user is empty!"), &reason)) {
        // Kept in the dialog until the next try: an automatic login fails
        // before the dialog shows, and a passing notice over the dialog
        // would hide the fields the operator types into again.
        setNotice(reason);
        return false;
    }
    // Every successful login names the operator of the log rows, automatic
    // ones too (they store no settings).
    CGlobalData::_User = user;
    return true;
}

void CLoginDlg::onCancel()
{
    hide();
    reject();
}

void CLoginDlg::onAccountTypeChanged(int index)
{
    const bool cloud = ui->comboBoxAccountType->itemData(index, Qt::UserRole).toInt() == kAccountTypeCloud
                       && index >= 0;
    ui->labelNoAccount->setVisible(cloud);
    ui->labelRegister->setVisible(cloud);
}

void CLoginDlg::onClickedShowPassword(bool show)
{
    ui->Password->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
}

void CLoginDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    BoxDialog::paintTitleBand(painter, BoxDialog::TitleBandStyle::login(width()), windowTitle());
}

void CLoginDlg::resizeEvent(QResizeEvent *event)
{
    BoxDialog::applyRoundedMask(this, CMainIni::_guiZorvikMainWidgetArcR);
    QDialog::resizeEvent(event);
}

void CLoginDlg::showEvent(QShowEvent *)
{
}

namespace LoginFlow {

void limitFields(const Fields &fields)
{
    // Characters are counted, bytes stored: a name of 63 bytes has at most
    // 63 characters.
    fields.user->setMaxLength(CGlobalLogic::kUserNameMaxBytes);
}

int fillRemembered(const Fields &fields)
{
    sUserinfo remembered;
    CMainIni::currentUser(remembered);
    fields.user->setText(remembered.username);
    const bool savePassword = CMainIni::isSavePassword();
    fields.savePassword->setChecked(savePassword);
    if (savePassword) {
        // A stored text that does not decipher leaves the field empty.
        fields.password->setText(decryptPasswordText(remembered.password).value_or(QString()));
    }
    return remembered.accountType;
}

QString userListNotice()
{
    QString keptAs;
    const int state = CGlobalLogic::Instance()->userListDamage(&keptAs);
    switch (state) {
    case 0:
        return QString();
    case 3:
        return QCoreApplication::translate("CLoginDlg",
                                           "The user list clientusers.json is missing, but the data of its users "
                                           "remains (%1). No administrator was made, so nobody can log in: put the "
                                           "user list back from a backup.")
            .arg(keptAs);
    case 4:
        // Read whole, yet without administrator: there is no damaged copy
        // to name, only the list and the folder of the users' data.
        return QCoreApplication::translate("CLoginDlg",
                                           "The user list %1 holds no administrator, and none is made without a "
                                           "password, so nobody can manage the users. The users' data is in %2: "
                                           "put the user list with its administrator back from a backup.")
            .arg(QDir::toNativeSeparators(keptAs), QDir::toNativeSeparators(QFileInfo(keptAs).absolutePath()));
    case 2:
        if (keptAs.isEmpty())
            return QCoreApplication::translate("CLoginDlg",
                                               "The user list is damaged and no administrator could be read from "
                                               "it; it could not be moved aside and is left as it is. Put the user "
                                               "list back from a backup to manage users.");
        return QCoreApplication::translate("CLoginDlg",
                                           "The user list is damaged and no administrator could be read from it "
                                           "(kept as %1). Restore the administrator from that copy to manage users.")
            .arg(QDir::toNativeSeparators(keptAs));
    default:
        if (keptAs.isEmpty())
            return QCoreApplication::translate("CLoginDlg",
                                               "The user list was damaged; the users that could be read were kept "
                                               "(it could not be moved aside and is left as it is).");
        return QCoreApplication::translate("CLoginDlg",
                                           "The user list was damaged; the users that could be read were kept "
                                           "(kept as %1).")
            .arg(QDir::toNativeSeparators(keptAs));
    }
}

bool login(QDialog *dialog, const Fields &fields, int accountType, const QString &cloudAddress,
           const QString &emptyUserNotice, QString *reason)
{
    const QString user = fields.user->text();
    const QString password = fields.password->text();
    const auto refuse = [reason](const QString &text) {
        if (reason)
            *reason = text;
        else
            FancyMessageBox::showMessage(text);
        return false;
    };
    if (user.isEmpty())
        return refuse(emptyUserNotice);
    QByteArray cloud = LocalText::toLocal8(cloudAddress);
    const int result = CGlobalLogic::Instance()->userLogin(user, password, accountType, cloud.data());
    if (result != 1) {
        const QString damage = userListNotice();
        const QString error = CGlobalLogic::parseError(result);
        return refuse(damage.isEmpty() ? error : damage + QLatin1Char(' ') + error);
    }
    if (dialog->isVisible()) {
        const bool save = fields.savePassword->isChecked();
        CMainIni::setUser(user, save ? encryptPasswordText(password).value_or(QString()) : QString(), accountType);
        CMainIni::setSavePassword(save);
        dialog->hide();
        dialog->accept();
    }
    return true;
}

void startFadeIn(QDialog *dialog)
{
    auto *fade = new QPropertyAnimation(dialog, "windowOpacity", dialog);
    fade->setDuration(kFadeInMs);
    fade->setStartValue(kFadeInFrom);
    fade->setEndValue(1.0);
    fade->start();
}

} // namespace LoginFlow

QPngLineEdit::QPngLineEdit(QLineEdit *edit, const QString &iconName, bool rightButton, const QString &rightIconName)
    : QToolButton(edit)
{
    setFixedSize(kDecoratorButtonPx, kDecoratorButtonPx);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addStretch();
    layout->addWidget(this);
    layout->setDirection(QBoxLayout::RightToLeft);
    if (rightButton) {
        auto *right = new QToolButton(edit);
        right->setFixedSize(kDecoratorButtonPx, kDecoratorButtonPx);
        right->setCursor(Qt::PointingHandCursor);
        right->move(edit->width() - kDecoratorButtonPx, 0);
        right->setCheckable(true);
        right->setChecked(false);
        right->setObjectName(QStringLiteral("PasswordToolButton"));
        if (!rightIconName.isEmpty())
            right->setIcon(QIcon(CStyleManager::styleDir + QLatin1String("/icons/") + rightIconName));
        connect(right, &QToolButton::clicked, this, &QPngLineEdit::clickedRightBtn);
    }
    edit->setLayout(layout);
    edit->setTextMargins(kDecoratorButtonPx, 1, 1, 1);
    setStyleSheet(QStringLiteral("QPngLineEdit{border-image: url(%1/icons/%2);}")
                      .arg(QString(CStyleManager::styleDir), iconName));
}
