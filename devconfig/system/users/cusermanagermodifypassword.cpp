/*
 * Changes one user's password from a private copy of the account record. setAddUserInfo takes the
 * copy and lists the users, onbtnOK checks the typed passwords, builds the request and sends it,
 * and onUpdateModifyPasswordResult closes the dialog on success or leaves it open for another try.
 * Both cancelling and success discard the copied list, so setAddUserInfo is needed before each
 * opening.
 */
#include "cusermanagermodifypassword.h"
#include "ui_cusermanagermodifypassword.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"
#include "shell/fancymessagebox.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeModifyPassword = DeviceConfig_UserManagerModifyPassword;
constexpr int kRecordSize = int(sizeof(tagKestrin_ConfigModifyPassword));
// Counts typed characters, not bytes; checkPasswordsFit judges the texts again before they are
// sent.
constexpr int kPasswordChars = 25;
constexpr int kLabelWidthPx = 90;
constexpr int kFieldWidthPx = 150;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kDialogWidthPx = 400;
constexpr int kDialogHeightPx = 300;
constexpr int kMarginSidePx = 40;
constexpr int kMarginTopPx = 60;
constexpr int kVerticalSpacingPx = 20;
constexpr int kHorizontalSpacingPx = 10;

const QString kAdmin = QStringLiteral("admin");

using UserManagerCommon::readText;
using UserManagerCommon::writeText;

} // namespace

CUserManagerModifyPassword::CUserManagerModifyPassword(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CUserManagerModifyPassword>())
{
    // Silence from the device is handled as a result, so the request is released and the user is
    // told in one place.
    m_requests.onNoAnswer(this, [this](int, int result) { onUpdateModifyPasswordResult(result); });
    setObjectName(QStringLiteral("BoxDialog_CUserManagerModifyPassword"));
    ui->setupUi(this);
    limitUi();
    BoxDialog::centreOnScreen(this);
    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserManagerModifyPassword::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserManagerModifyPassword::onbtnCancel);
}

CUserManagerModifyPassword::~CUserManagerModifyPassword() = default;

// The constants are design pixels; each passes through CConfigPageBase::scaled before it reaches a
// widget.
void CUserManagerModifyPassword::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    ui->gridLayout_3->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginSidePx));
    ui->gridLayout->setVerticalSpacing(s(kVerticalSpacingPx));
    ui->gridLayout->setHorizontalSpacing(s(kHorizontalSpacingPx));
    for (QWidget *label : {static_cast<QWidget *>(ui->labelUserName), static_cast<QWidget *>(ui->labelOldPassword),
                           static_cast<QWidget *>(ui->labelNewPassword),
                           static_cast<QWidget *>(ui->labelConfirmPassword)})
    {
        // At least the design width: the captions keep their whole text in
        // the fonts found here.
        label->setMinimumWidth(s(kLabelWidthPx));
        label->setFixedHeight(s(kRowHeightPx));
    }
    ui->comboBoxUserName->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    for (QLineEdit *edit : {ui->lineEditOldPassword, ui->lineEditNewPassword, ui->lineEditConfirmPassword}) {
        edit->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
        // The new password and its confirmation need the same limit: if one field cut the text
        // shorter, a long password could never match its repeat.
        edit->setMaxLength(kPasswordChars);
        edit->setEchoMode(QLineEdit::Password);
    }
    ui->toolButtonOK->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    setFixedSize(s(kDialogWidthPx), s(kDialogHeightPx));
}

int CUserManagerModifyPassword::setAddUserInfo(long lDeviceID, int nChannel, int nConfigType,
                                               const tagKestrin_UserManageInfo *info)
{
    if (!info)
        return -1;
    _modifyPasswordInfo = std::make_unique<tagKestrin_ConfigModifyPassword>();
    std::memset(_modifyPasswordInfo.get(), 0, sizeof(tagKestrin_ConfigModifyPassword));
    _userManagerInfo = std::make_unique<tagKestrin_UserManageInfo>();
    std::memcpy(_userManagerInfo.get(), info, sizeof(tagKestrin_UserManageInfo));
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    _nConfigType = nConfigType;
    // Only channel -1 leaves the flag false; channel 0 already sets it. shownUsers takes it into
    // account when it picks the users to list.
    bIsIPC = nChannel != -1;
    // Has to follow the copy and the flag, since it reads both.
    addUserInfo();
    return 1;
}

// The password fields are emptied before the record is tested, so nothing typed in an earlier
// opening remains even when there are no users to list.
void CUserManagerModifyPassword::addUserInfo()
{
    ui->lineEditOldPassword->clear();
    ui->lineEditNewPassword->clear();
    ui->lineEditConfirmPassword->clear();
    ui->comboBoxUserName->clear();
    if (!_userManagerInfo)
        return;
    // Each entry carries the user's place in the list: the request names the
    // user by the bytes the device sent.
    for (int i : UserManagerCommon::shownUsers(*_userManagerInfo, bIsIPC))
        ui->comboBoxUserName->addItem(readText(_userManagerInfo->userList[i].name), i);
}

// The checks on the typed text come first and need no record. Nothing is written into the request
// until every check has passed.
void CUserManagerModifyPassword::onbtnOK()
{
    const QString newPassword = ui->lineEditNewPassword->text();
    if (newPassword != ui->lineEditConfirmPassword->text()) {
        FancyMessageBox::showMessage(tr("The New Password is not the same with the Confirm Password !"));
        return;
    }
    const QString oldPassword = ui->lineEditOldPassword->text();
    // Both passwords are checked before either is written into the fixed-size fields of the
    // request.
    if (!UserManagerCommon::checkPasswordsFit({oldPassword, newPassword}))
        return;
    if (!_modifyPasswordInfo || !_userManagerInfo || ui->comboBoxUserName->currentIndex() < 0)
        return;
    // The place carried by the entry is used, not its row: if the users shown are those at places
    // 0 and 2, row 1 gives 2.
    const int u = ui->comboBoxUserName->currentData(Qt::UserRole).toInt();
    // The place is checked against the clamped count, so a userNum beyond kKestrinMaxUsers cannot
    // widen the range.
    if (u < 0 || u >= std::clamp(_userManagerInfo->userNum, 0, kKestrinMaxUsers))
        return;
    const char(&user)[kKestrinAccountNameBytes] = _userManagerInfo->userList[u].name;
    // Set before the answer is known; a refused change does not take it back.
    m_bModiftAdminPsw = readText(user) == kAdmin;
    tagKestrin_ConfigModifyPassword &m = *_modifyPasswordInfo;
    UserManagerCommon::copyName(m.sUserName, user);
    writeText(m.Password, oldPassword);
    writeText(m.NewPassword, newPassword);
    // Each request keeps a record of its own until its result: a second OK
    // or a new opening never rewrites a record the library may still read.
    m_requests.send(_lDeviceID, _nChannel, kTypeModifyPassword, _modifyPasswordInfo.get(), kRecordSize);
    // The dialog's own copy holds no password once it is on its way.
    std::memset(m.Password, 0, sizeof m.Password);
    std::memset(m.NewPassword, 0, sizeof m.NewPassword);
}

// The request record stays, its password fields having been zeroed after each send. With the list
// gone, OK sends nothing until setAddUserInfo runs again.
void CUserManagerModifyPassword::onbtnCancel()
{
    _userManagerInfo.reset();
    reject();
}

void CUserManagerModifyPassword::onUpdateModifyPasswordResult(int nResult)
{
    // Each result, good or bad, first ends one outstanding request; skipping this would pair later
    // results with the wrong request.
    if (m_requests.release(kTypeModifyPassword) == AccountRequests::Released::Late)
        return; // told already as unanswered
    // Zero counts as a failure, like the negative results.
    if (nResult > 0) {
        FancyMessageBox::showMessage(tr("Modify Password Success!"));
        _userManagerInfo.reset();
        accept();
        return;
    }
    // A failure leaves the list and the typed fields in place, so the user can correct an entry
    // and press OK again.
    qCDebug(lcConfig) << "ModifyPassword:Result:" << nResult;
    FancyMessageBox::showMessage(
        UserManagerCommon::resultNotice(nResult, tr("Modify Password Success!"), tr("Modify Password Failed!")));
}
