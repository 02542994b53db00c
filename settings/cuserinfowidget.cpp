/*
 * Shows one user record as a card and sends edits of its name, password and rights to the gateway.
 * initWithInfo() fills the card and marks the record as stored; setEditStyle() then switches
 * between display and edit mode, and the visibility of the confirmation field is the only record
 * of which mode is on. Typing runs through the textChanged slots, which check the name and compare
 * the two passwords. _userInfo follows the library: it changes only after modifyUser() has
 * reported success, so restoreFields() can go back to it at any time. Rights take a detour through
 * a child dialog, which returns the record by signal.
 */
#include "cuserinfowidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "settings/cuserauthoritywidget.h"
#include "settings/settingsscale.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "ui_cuserinfowidget.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {
using SettingsScale::gui;

// What the password field shows for every user: the password itself cannot
// be read back.
const QString kPasswordMask = QStringLiteral("********");
// Sizes before scaling; each use passes them through gui().
constexpr int kCardWidthPx = 180;
constexpr int kCardHeightPx = 240;
constexpr int kPortraitPx = 80;
constexpr int kFieldHeightPx = 25;
constexpr int kNameWidthPx = 85;
constexpr int kPasswordWidthPx = 60;
constexpr int kSmallPx = 20;
constexpr int kButtonWidthPx = 60;
constexpr int kLabelWidthPx = 80;
constexpr int kTagWidthPx = 30;
constexpr int kTagHeightPx = 25;
constexpr int kRemoveRightPx = 30;
constexpr int kRemoveTopPx = 5;
// The library's answers when the new name belongs to another user.
constexpr int kResultNameTaken = -38;
constexpr int kResultNameTakenOld = -2;
// The library's answer when a folder of the new name is in the way of the
// user's data.
constexpr int kResultDataInTheWay = -39;


// Taking the array by reference fixes its size at 64 at compile time, so a bare pointer or a field
// of another size does not compile.
QString storedText(const char (&field)[64])
{
    return LocalText::readField(field);
}
} // namespace

CUserInfoWidget::CUserInfoWidget(QWidget *parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::CUserInfoWidget>())
{
    ui->setupUi(this);
    ui->lineEditPassword->installEventFilter(this);
    ui->lineEditConfirmPsw->installEventFilter(this);

    // The card is still hidden here, so Qt holds the resize event back until the first show. By
    // then the two buttons that resizeEvent() moves have been created.
    setFixedSize(gui(kCardWidthPx), gui(kCardHeightPx));
    ui->mainFrame->setObjectName(QStringLiteral("RadiusFrame"));
    limitUi();

    _btnRemove = new QToolButton(this);
    _btnRemove->setFixedSize(gui(kSmallPx), gui(kSmallPx));
    _btnRemove->setIconSize(QSize(gui(kSmallPx), gui(kSmallPx)));
    _btnRemove->setObjectName(QStringLiteral("TabCloseButton"));
    _btnRemove->setAutoRaise(true);
    _btnRemove->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/tab_close.png"))));

    _btnTag = new QToolButton(this);
    _btnTag->setFixedSize(gui(kTagWidthPx), gui(kTagHeightPx));
    _btnTag->setIconSize(QSize(gui(kTagWidthPx), gui(kTagHeightPx)));
    _btnTag->setObjectName(QStringLiteral("ButtonUserTag"));
    _btnTag->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/checked.png"))));

    ui->toolButtonUser->setObjectName(QStringLiteral("UserButton"));
    ui->toolButtonUser->setIconSize(ui->toolButtonUser->size());
    ui->toolButtonUser->setToolTip(tr("Click to Setup the User Rights."));
    ui->toolButtonEdit->setObjectName(QStringLiteral("EditDeviceButton"));
    ui->toolButtonEdit->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/icons/edit.png"))));
    ui->toolButtonEdit->setToolTip(tr("Edit"));

    // One dialog serves the card for its whole life; it is refilled by showUserAuthority before
    // each opening.
    _userAuthorityWidget = new CUserAuthorityWidget(this);
    _userAuthorityWidget->hide();

    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    // Called before the connections below, so the texts it writes reach no slot. _bUserStored is
    // still false, which keeps the zero-filled record from locking the name field.
    setEditStyle(false);

    connect(ui->toolButtonEdit, &QToolButton::clicked, this, &CUserInfoWidget::onEditPassword);
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserInfoWidget::onOK);
    connect(ui->toolButtonUser, &QToolButton::clicked, this, &CUserInfoWidget::onEditUserAuthority);
    connect(ui->lineEditName, &QLineEdit::textChanged, this, &CUserInfoWidget::onEditUserName);
    connect(ui->lineEditConfirmPsw, &QLineEdit::textChanged, this, &CUserInfoWidget::onConfirmPasswordChanged);
    connect(ui->lineEditPassword, &QLineEdit::textChanged, this, &CUserInfoWidget::onPasswordChanged);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserInfoWidget::onCancel);
    connect(_btnRemove, &QToolButton::clicked, this, &CUserInfoWidget::onRemove);
    // Both ends live in one thread, so the slot runs inside the emit. onEditUserAuthority() relies
    // on that to have the dialog filled before exec().
    connect(this, &CUserInfoWidget::showUserAuthority, _userAuthorityWidget,
            &CUserAuthorityWidget::onShowUserAuthority);
    connect(_userAuthorityWidget, &CUserAuthorityWidget::setUserInfo, this, &CUserInfoWidget::onSetUserInfo);
}

CUserInfoWidget::~CUserInfoWidget() = default;

void CUserInfoWidget::limitUi()
{
    ui->toolButtonUser->setFixedSize(gui(kPortraitPx), gui(kPortraitPx));
    ui->lineEditName->setFixedSize(gui(kNameWidthPx), gui(kFieldHeightPx));
    ui->lineEditPassword->setFixedSize(gui(kPasswordWidthPx), gui(kFieldHeightPx));
    ui->lineEditConfirmPsw->setFixedSize(gui(kPasswordWidthPx), gui(kFieldHeightPx));
    ui->toolButtonEdit->setFixedSize(gui(kSmallPx), gui(kSmallPx));
    ui->toolButtonEdit->setIconSize(QSize(gui(kSmallPx), gui(kSmallPx)));
    ui->labelConfirmRight->setFixedSize(gui(kSmallPx), gui(kSmallPx));
    ui->toolButtonOK->setFixedSize(gui(kButtonWidthPx), gui(kFieldHeightPx));
    ui->toolButtonCancel->setFixedSize(gui(kButtonWidthPx), gui(kFieldHeightPx));
    // The card is narrower than the labels' width and the fields beside
    // them: a label gives up its blank room to the fields, never its text.
    for (QLabel *label : {ui->labelName, ui->labelPassword, ui->labelConfirm}) {
        label->setFixedHeight(gui(kFieldHeightPx));
        label->setMaximumWidth(gui(kLabelWidthPx));
    }
}

void CUserInfoWidget::initWithInfo(const Kestrin_UserInfo &info)
{
    // The stored name is shown as it is, even one the rules would refuse
    // today; only typing is checked.
    _strUserName = storedText(info.name);
    {
        // Without the blocker, setText() would run onEditUserName() and put the stored name
        // through the rules.
        const QSignalBlocker blocker(ui->lineEditName);
        ui->lineEditName->setText(_strUserName);
    }
    // Only the password's hash is kept: the card shows a fixed mask.
    ui->lineEditPassword->setText(kPasswordMask);

    const bool isAdmin = info.type == UserType_Admin;
    if (isAdmin) {
        ui->toolButtonUser->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/user_admin.png"))));
        ui->lineEditName->setEnabled(false);
        _btnRemove->hide();
    } else {
        _btnRemove->show();
        ui->toolButtonUser->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/user_operator.png"))));
    }

    Kestrin_UserInfo current{};
    CGlobalLogic::Instance()->getCurrentUser(&current);
    // The tag marks the card of the user who is logged in now.
    _btnTag->setVisible(current.id == info.id);

    // setEditStyle() looks at the type only once _bUserStored is set, so record and flag belong
    // together.
    _userInfo = info;
    _bUserStored = true;

    // What the card offers depends on who is logged in, not only on whom it shows. An
    // administrator can open the rights and the edit mode of an operator's card but only the edit
    // mode of an administrator's; anyone else gets neither.
    if (current.type == UserType_Admin) {
        ui->toolButtonUser->setEnabled(true);
        ui->toolButtonEdit->setEnabled(true);
        // The administrator's own rights cannot be changed.
        if (isAdmin)
            ui->toolButtonUser->setEnabled(false);
    } else {
        ui->toolButtonUser->setEnabled(false);
        ui->toolButtonEdit->setEnabled(false);
    }
}

void CUserInfoWidget::setEditStyle(bool edit)
{
    ui->toolButtonEdit->setVisible(!edit);
    if (_bUserStored && _userInfo.type == UserType_Admin) {
        ui->lineEditName->setReadOnly(true);
        ui->lineEditName->setEnabled(false);
    }
    ui->lineEditPassword->setReadOnly(!edit);
    ui->lineEditPassword->setEnabled(edit);
    // A new password is typed into empty fields; left empty, the stored one
    // stays.  Out of edit mode the mask stands for it.
    if (edit) {
        // Only the mask is wiped; otherwise the eight asterisks would be taken for a typed
        // password.
        if (ui->lineEditPassword->text() == kPasswordMask)
            ui->lineEditPassword->clear();
        ui->lineEditConfirmPsw->clear();
    } else if (ui->lineEditPassword->text().isEmpty()) {
        ui->lineEditPassword->setText(kPasswordMask);
    }
    ui->lineEditConfirmPsw->setVisible(edit);
    ui->toolButtonOK->setVisible(edit);
    ui->toolButtonCancel->setVisible(edit);
    ui->labelConfirm->setVisible(edit);
    // Has to come last. The texts written above may have run the password slots while the
    // confirmation field was still hidden, which disables OK. On entering edit mode both fields
    // are empty and therefore equal, so the tick shows and OK is enabled, and a name can be
    // changed without a new password.
    const bool equal = ui->lineEditPassword->text() == ui->lineEditConfirmPsw->text();
    ui->labelConfirmRight->setVisible(edit && equal);
    ui->toolButtonOK->setEnabled(equal);
}

bool CUserInfoWidget::isEditing() const
{
    // isHidden() reports the field's own flag. isVisible() would also be false while the page
    // around the card is not shown, and edit mode would seem to end with it.
    return !ui->lineEditConfirmPsw->isHidden();
}

// Works on the trimmed name in local 8-bit form, because the limit counts bytes: 63 pass, while 32
// characters of two bytes each make 64 and are refused. An empty name passes, so the field can be
// cleared while typing; onOK() is what refuses it.
QString CUserInfoWidget::nameRuleNotice(const QString &name)
{
    const QByteArray bytes = LocalText::toLocal8(name.trimmed());
    if (bytes.size() > kMaxTextBytes)
        return tr("User name cannot be longer than 64 bits");
    if (bytes.isEmpty())
        return {};
    // The empty case has returned above, as front() needs at least one byte. The ampersand is
    // barred only in first place: "&op" is refused, "op&" is accepted.
    if (bytes.front() == '&')
        return tr("user name an not begin with &");
    // Every byte counts, so a double-byte character holding one of these
    // byte values is refused as well.
    static const QByteArray forbidden = QByteArrayLiteral("<>.[]%\"\\/|:*'? ");
    // Blanks at the ends are already trimmed off, so the blank in the list catches inner ones, as
    // in "night shift".
    for (const char byte : bytes)
        if (forbidden.contains(byte))
            return tr("User name can not contain <>.[ ] %\"\\ /|:*'?");
    return {};
}

bool CUserInfoWidget::isTrueName(const QString &name)
{
    const QString notice = nameRuleNotice(name);
    if (notice.isEmpty())
        return true;
    FancyMessageBox::showMessage(notice);
    return false;
}

void CUserInfoWidget::onEditUserName(const QString &text)
{
    // _strUserName holds the last accepted text. Typing a dot after "ab" shows the notice and the
    // field falls back to "ab"; a blank at the end is simply dropped.
    if (isTrueName(text))
        _strUserName = text.trimmed();
    // Changing the text here calls this slot once more, now with an accepted name. That inner call
    // sets the same text again, which emits nothing, so the recursion ends.
    ui->lineEditName->setText(_strUserName);
}

Kestrin_UserInfo CUserInfoWidget::userInfo() const
{
    return _userInfo;
}

void CUserInfoWidget::showPasswordAgreement(bool agree)
{
    ui->labelConfirmRight->setVisible(agree);
    ui->toolButtonOK->setEnabled(agree);
}

void CUserInfoWidget::onPasswordChanged(const QString &text)
{
    // The signal also arrives when the mask is written outside edit mode; isEditing() keeps the
    // tick hidden and OK disabled then.
    showPasswordAgreement(isEditing() && ui->lineEditConfirmPsw->text() == text);
}

void CUserInfoWidget::onConfirmPasswordChanged(const QString &text)
{
    showPasswordAgreement(isEditing() && ui->lineEditPassword->text() == text);
}

bool CUserInfoWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lineEditPassword || watched == ui->lineEditConfirmPsw) {
        switch (event->type()) {
        // Swallowing double clicks and mouse moves keeps the mouse from selecting text in the two
        // password fields.
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // matches() follows the platform's key bindings, so a second shortcut for the same
            // action is caught as well.
            if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)
                || key->matches(QKeySequence::Paste))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CUserInfoWidget::onEditPassword()
{
    setEditStyle(true);
}

void CUserInfoWidget::restoreFields()
{
    ui->lineEditName->setText(storedText(_userInfo.name));
    // While editing the fields stay empty for a new password.
    ui->lineEditPassword->setText(isEditing() ? QString() : kPasswordMask);
    ui->lineEditConfirmPsw->clear();
}

void CUserInfoWidget::onOK()
{
    // Copied before anything else, since restoreFields() overwrites the fields while the messages
    // below still need the refused name.
    const QString name = ui->lineEditName->text();
    const QString password = ui->lineEditPassword->text();
    if (name.isEmpty()) {
        FancyMessageBox::showMessage(tr("Input username please!"));
        return;
    }
    // Two empty fields agree and go on as an empty password, which leaves the stored one in place.
    if (password != ui->lineEditConfirmPsw->text()) {
        FancyMessageBox::showMessage(tr("Two input password inconsistency!"));
        return;
    }
    // The library would cut a longer password, perhaps inside a character,
    // and the user could not log in again.
    if (LocalText::toLocal8(password).size() > kMaxTextBytes) {
        FancyMessageBox::showMessage(tr("Password cannot be longer than 64 bits"));
        return;
    }
    // The stored name tells the library which user is meant; the field's name may be a new one.
    // The rights go along unchanged.
    const int result = CGlobalLogic::Instance()->modifyUser(storedText(_userInfo.name), name, password,
                                                            _userInfo.right);
    if (result > 0) {
        LocalText::writeField(_userInfo.name, name);
        // The new password is not kept here either.
        ui->lineEditPassword->setText(kPasswordMask);
        ui->lineEditConfirmPsw->clear();
    } else {
        // Runs while edit mode is still on, so the password fields come back empty. The two name
        // conflicts below return with the card still in edit mode, ready for another name; any
        // other error falls through and ends it.
        restoreFields();
        if (result == kResultNameTaken || result == kResultNameTakenOld) {
            FancyMessageBox::showMessage(tr("the user was exist"));
            return;
        }
        if (result == kResultDataInTheWay) {
            // The user's own data never merge into, nor take over, a folder
            // of the new name.
            FancyMessageBox::showMessage(tr("A data folder of the user name \"%1\" is in the way (%2); the user "
                                            "keeps the name \"%3\".")
                                             .arg(name.trimmed(), QDir::toNativeSeparators(CMainIni::userDir(name.trimmed())),
                                                  storedText(_userInfo.name)));
            return;
        }
        FancyMessageBox::showMessage(tr("User edit error!") + QString::number(result));
    }
    setEditStyle(false);
}

void CUserInfoWidget::onCancel()
{
    // The order matters: still in edit mode, restoreFields() empties the password field, and
    // setEditStyle(false) then finds it empty and puts the mask back.
    restoreFields();
    setEditStyle(false);
}

void CUserInfoWidget::onEditUserAuthority()
{
    setEditStyle(false);
    // Fills the dialog first; exec() then blocks until it closes, and an OK reaches
    // onSetUserInfo() in the meantime.
    emit showUserAuthority(_userInfo);
    _userAuthorityWidget->exec();
}

void CUserInfoWidget::onSetUserInfo(Kestrin_UserInfo info)
{
    // No password: the library keeps the stored one.
    const int result = CGlobalLogic::Instance()->modifyUser(storedText(info.name), storedText(info.name),
                                                            QString(), info.right);
    // A refused store keeps the rights the library still holds.
    if (result <= 0) {
        FancyMessageBox::showMessage(tr("User edit error!") + QString::number(result));
        return;
    }
    // From here on userInfo() and the next opening of the dialog show the new rights.
    _userInfo = info;
}

void CUserInfoWidget::onRemove()
{
    // Only a request: the card stays as it is until the receiver has the library's answer.
    emit removeUser(_userInfo.id);
}

void CUserInfoWidget::resizeEvent(QResizeEvent *event)
{
    // At a scale of 1 the button starts 30 before the right edge and is 20 wide, which leaves a
    // gap of 10.
    _btnRemove->move(width() - gui(kRemoveRightPx), gui(kRemoveTopPx));
    _btnTag->move((width() - _btnTag->width()) / 2, 0);
    QWidget::resizeEvent(event);
}
