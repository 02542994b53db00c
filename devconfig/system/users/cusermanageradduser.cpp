/*
 * Gathers a new user's name, password, memo, group and rights in one form and sends them to a
 * device as a single account request. setAddUserInfo copies the caller's record and refills the
 * form, choosing a group rebuilds the rights table from that copy, and onbtnOK turns the form into
 * the record to send. The dialog stays open after sending; onUpdateAddUserResult, reached by the
 * page's signal or the no-answer callback, decides whether it closes. Closing drops both records,
 * so setAddUserInfo must run before each opening, or OK returns at once.
 */
#include "cusermanageradduser.h"
#include "ui_cusermanageradduser.h"

#include "core/cgloballogic.h"
#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"
#include "shell/fancymessagebox.h"

#include <QStandardItemModel>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeAddUser = DeviceConfig_UserManagerAddUser;
constexpr int kRecordSize = int(sizeof(tagKestrin_DeviceUserInfo));
constexpr int kNameChars = 15;
constexpr int kPasswordChars = 25;
constexpr int kMemoChars = 25;
constexpr int kLabelWidthPx = 90;
constexpr int kFieldWidthPx = 120;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kDialogWidthPx = 600;
constexpr int kDialogHeightPx = 500;
constexpr int kMarginSidePx = 40;
constexpr int kMarginTopPx = 60;
constexpr int kSpacingPx = 10;

using UserManagerCommon::readText;
using UserManagerCommon::writeText;

} // namespace

CUserManagerAddUser::CUserManagerAddUser(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CUserManagerAddUser>())
{
    // A request without an answer ends in the same slot as a device's reply. The type can be
    // ignored because this dialog sends only kTypeAddUser.
    m_requests.onNoAnswer(this, [this](int, int result) { onUpdateAddUserResult(result); });
    setObjectName(QStringLiteral("BoxDialog_CUserManagerAddUser"));
    ui->setupUi(this);
    limitUi();
    BoxDialog::centreOnScreen(this);
    ui->checkBoxSelectAll->setChecked(false);
    ui->checkBoxSharable->setChecked(true);

    m_RightModel = new QStandardItemModel(this);
    UserManagerCommon::setUpRightsTable(ui->tableViewRight, m_RightModel);
    ui->lineEditUserName->setMaxLength(kNameChars);

    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    // Connected only now because the last two slots write to m_RightModel, which has to exist
    // first.
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserManagerAddUser::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserManagerAddUser::onbtnCancel);
    connect(ui->checkBoxSelectAll, &QCheckBox::stateChanged, this, &CUserManagerAddUser::onIsSelectAll);
    connect(ui->comboBoxGroup, &QComboBox::currentIndexChanged, this, &CUserManagerAddUser::onGroupNameChanged);
}

// Defined here, where the Ui class is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
CUserManagerAddUser::~CUserManagerAddUser() = default;

void CUserManagerAddUser::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    ui->gridLayout_3->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginSidePx));
    ui->gridLayout_2->setHorizontalSpacing(s(kSpacingPx));
    ui->gridLayout_2->setVerticalSpacing(s(kSpacingPx));
    for (QWidget *w : {static_cast<QWidget *>(ui->labelUserName), static_cast<QWidget *>(ui->checkBoxSharable),
                       static_cast<QWidget *>(ui->checkBoxSelectAll)})
        w->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    for (QWidget *w : {static_cast<QWidget *>(ui->lineEditUserName), static_cast<QWidget *>(ui->lineEditUserPassword),
                       static_cast<QWidget *>(ui->lineEditConfirmPassword),
                       static_cast<QWidget *>(ui->lineEditDescribe), static_cast<QWidget *>(ui->comboBoxGroup)})
        w->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    // Both password fields need the same limit: if the second were shorter, a long password could
    // not be repeated in full and onbtnOK would report a mismatch.
    ui->lineEditUserPassword->setMaxLength(kPasswordChars);
    ui->lineEditConfirmPassword->setMaxLength(kPasswordChars);
    ui->lineEditDescribe->setMaxLength(kMemoChars);
    ui->toolButtonOK->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    setFixedSize(s(kDialogWidthPx), s(kDialogHeightPx));
}

int CUserManagerAddUser::setAddUserInfo(long lDeviceID, int nChannel, int nConfigType,
                                        const tagKestrin_UserManageInfo *info, const STR_RIGHT_LANGUAGE *language)
{
    if (!info)
        return 0;
    // A fresh zeroed record for each opening, so nothing typed in an earlier one can reach the
    // next request.
    _userInfo = std::make_unique<tagKestrin_DeviceUserInfo>();
    std::memset(_userInfo.get(), 0, sizeof(tagKestrin_DeviceUserInfo));
    _userManagerInfo = std::make_unique<tagKestrin_UserManageInfo>();
    // Copied because the page may refresh its own list while the dialog is open; the indexes in
    // the group box must keep matching the list they were filled from.
    std::memcpy(_userManagerInfo.get(), info, sizeof(tagKestrin_UserManageInfo));
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    _nConfigType = nConfigType;
    {
        // Without the blocker, unchecking the box would run onIsSelectAll on rows left from the
        // previous opening.
        const QSignalBlocker blockAll(ui->checkBoxSelectAll);
        ui->checkBoxSelectAll->setChecked(false);
    }
    ui->checkBoxSharable->setChecked(true);
    // Must be set before addUserInfo, since filling the group box there already lists rights with
    // these names.
    _strRight_Language = language ? *language : STR_RIGHT_LANGUAGE{};
    addUserInfo();
    return 1;
}

void CUserManagerAddUser::addUserInfo()
{
    ui->lineEditUserName->clear();
    ui->lineEditUserPassword->clear();
    ui->lineEditConfirmPassword->clear();
    ui->lineEditDescribe->clear();
    // Filling the box reports its indexes: the first group's rights are
    // listed when its item arrives.
    ui->comboBoxGroup->clear();
    const bool groups = _userManagerInfo && !UserManagerCommon::addGroupItems(ui->comboBoxGroup, *_userManagerInfo).isEmpty();
    // setCurrentIndex emits only on a change, so the rights are not listed twice when filling has
    // already made item 0 current.
    ui->comboBoxGroup->setCurrentIndex(groups ? 0 : -1);
}

QStringList CUserManagerAddUser::groupRights(int index) const
{
    // The count in the record is bounded before use: a negative groupNum becomes 0 and refuses
    // every index, and one that is too large stops at kKestrinMaxGroups. The box's index is used
    // directly as a place in groupList, so its items must stay in list order with none left out.
    if (!_userManagerInfo || index < 0 || index >= std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups))
        return {};
    const tagKestrin_UserGroupInfo &g = _userManagerInfo->groupList[index];
    return UserManagerCommon::readRights(g.rigthNum, g.rights);
}

void CUserManagerAddUser::onGroupNameChanged(int index)
{
    // m_rowRights and the rows must change together, because onbtnOK uses this list to turn
    // checked rows back into right names. For index -1, which clearing the box reports, the list
    // is empty and so is the table.
    m_rowRights = groupRights(index);
    UserManagerCommon::fillRightRows(m_RightModel, m_rowRights, _strRight_Language);
    if (index < 0 || !_userManagerInfo)
        return;
    // A new user starts with every right of its group that the device
    // offers.
    UserManagerCommon::checkRightRows(m_RightModel, m_rowRights, UserManagerCommon::offeredRights(*_userManagerInfo));
}

int CUserManagerAddUser::getNumByRightLanguage(const QString &name) const
{
    return _strRight_Language.getNumByRightLanguage(name);
}

bool CUserManagerAddUser::isTrueName(const QString &name) const
{
    return UserManagerCommon::isTrueName(name, UserManagerCommon::NameKind::User);
}

void CUserManagerAddUser::onIsSelectAll(int state)
{
    UserManagerCommon::checkAllRightRows(m_RightModel, state);
}

void CUserManagerAddUser::onbtnOK()
{
    if (!_userManagerInfo || !_userInfo || !isTrueName(ui->lineEditUserName->text()))
        return;
    const QString password = ui->lineEditUserPassword->text();
    if (password != ui->lineEditConfirmPassword->text()) {
        FancyMessageBox::showMessage(tr("The Password is not the same with the Confirm Password !"));
        return;
    }
    // Runs before the record is written, so a refused password leaves _userInfo as it was.
    if (!UserManagerCommon::checkPasswordsFit({password}))
        return;
    tagKestrin_DeviceUserInfo &user = *_userInfo;
    writeText(user.memo, ui->lineEditDescribe->text());
    writeText(user.name, ui->lineEditUserName->text());
    writeText(user.passWord, password);
    // The group by its name as the device sent it, byte for byte.
    const int group = ui->comboBoxGroup->currentIndex();
    // The record outlives a failed attempt, so the group name of an earlier OK is wiped first.
    // With no group selected the field stays all zero.
    std::memset(user.Groupname, 0, sizeof user.Groupname);
    if (group >= 0 && group < std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups))
        UserManagerCommon::copyName(user.Groupname, _userManagerInfo->groupList[group].name);
    user.shareable = ui->checkBoxSharable->isChecked();
    const QStringList rights = UserManagerCommon::checkedRightRows(m_RightModel, m_rowRights);
    std::memset(user.rights, 0, sizeof user.rights);
    UserManagerCommon::writeRights(user.rigthNum, user.rights, rights);
    // The record is already filled here but is not sent, and the next OK writes each of these
    // fields again.
    if (rights.isEmpty()) {
        FancyMessageBox::showMessage(tr("Empty Authority"));
        return;
    }
    // Each request keeps a record of its own until its result: a second OK
    // or a new opening never rewrites a record the library may still read.
    m_requests.send(_lDeviceID, _nChannel, kTypeAddUser, _userInfo.get(), kRecordSize);
}

// Ends an opening: without the records onbtnOK returns at its first test and groupRights gives an
// empty list.
void CUserManagerAddUser::release()
{
    _userManagerInfo.reset();
    _userInfo.reset();
}

// Cancelling does not withdraw a request already sent: m_requests is left alone, so its result can
// still arrive after the dialog has closed.
void CUserManagerAddUser::onbtnCancel()
{
    release();
    reject();
}

void CUserManagerAddUser::onUpdateAddUserResult(int nResult)
{
    // A false return keeps the dialog and its records, so the user can change the form and press
    // OK again.
    if (!UserManagerCommon::takeResult(m_requests, kTypeAddUser, nResult, tr("Add User Success!"),
                                       tr("Add User Failed!")))
        return;
    release();
    accept();
}
