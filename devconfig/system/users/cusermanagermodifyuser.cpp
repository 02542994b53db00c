/*
 * Edits one account's name, memo, sharing, group and rights on a private copy of the account
 * record. setModifyUserInfo takes the copy and fills the user box, ShowUserInfo loads the chosen
 * user into the fields, and showRights builds the rights table from the group's rights and ticks
 * it from the user's. ShowUserInfo also remembers the group and ticks it has shown, and onbtnOK
 * compares them with the present ones to decide whether the stored rights go back unchanged.
 * Leaving the dialog by cancel or success drops the copies, so setModifyUserInfo must run before
 * each opening.
 */
#include "cusermanagermodifyuser.h"
#include "ui_cusermanagermodifyuser.h"

#include "core/cgloballogic.h"
#include "core/recordflag.h"
#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"
#include "shell/fancymessagebox.h"

#include <QStandardItemModel>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeModifyUser = DeviceConfig_UserManagerModifyUser;
constexpr int kRecordSize = int(sizeof(tagKestrin_ConfigModifyUser));
constexpr int kNameChars = 16;
constexpr int kMemoChars = 25;
constexpr int kLabelWidthPx = 120;
constexpr int kFieldWidthPx = 160;
constexpr int kMemoWidthPx = 300;
constexpr int kGroupWidthPx = 120;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kDialogWidthPx = 520;
constexpr int kDialogHeightPx = 550;
constexpr int kMarginSidePx = 40;
constexpr int kMarginTopPx = 60;
constexpr int kSpacingPx = 10;
constexpr int kFieldRowSpacingPx = 20;
constexpr int kButtonSpacingPx = 6;

const QString kAdmin = QStringLiteral("admin");

using UserManagerCommon::readText;
using UserManagerCommon::writeText;

} // namespace

CUserManagerModifyUser::CUserManagerModifyUser(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CUserManagerModifyUser>())
{
    // A request without an answer takes the same way as a result from the device; the type is
    // ignored, there being just one here.
    m_requests.onNoAnswer(this, [this](int, int result) { onUpdateModifyUserResult(result); });
    setObjectName(QStringLiteral("BoxDialog_CUserManagerModifyUser"));
    ui->setupUi(this);
    limitUi();
    BoxDialog::centreOnScreen(this);
    // Set before the slots are connected, so onIsSelectAll does not run before the rights model
    // exists.
    ui->checkBoxSelectAll->setChecked(false);
    ui->checkBoxSharable->setChecked(true);

    // The dialog is the model's parent and deletes it, so no other owner is needed.
    m_RightModel = new QStandardItemModel(this);
    UserManagerCommon::setUpRightsTable(ui->tableViewRight, m_RightModel);

    ui->toolButtonModify->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->toolButtonModify, &QToolButton::clicked, this, &CUserManagerModifyUser::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserManagerModifyUser::onbtnCancel);
    connect(ui->checkBoxSelectAll, &QCheckBox::stateChanged, this, &CUserManagerModifyUser::onIsSelectAll);
    connect(ui->comboBoxUserName, &QComboBox::currentIndexChanged, this, &CUserManagerModifyUser::onUserNameChanged);
    connect(ui->comboBoxGroup, &QComboBox::currentIndexChanged, this, &CUserManagerModifyUser::onGroupNameChanged);
}

CUserManagerModifyUser::~CUserManagerModifyUser() = default;

void CUserManagerModifyUser::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    ui->gridLayout_3->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginSidePx));
    ui->gridLayout_2->setSpacing(s(kSpacingPx));
    ui->gridLayout->setVerticalSpacing(s(kFieldRowSpacingPx));
    ui->gridLayout->setHorizontalSpacing(s(kSpacingPx));
    ui->horizontalLayout->setSpacing(s(kButtonSpacingPx));
    for (QWidget *w : {static_cast<QWidget *>(ui->labelUser), static_cast<QWidget *>(ui->labelUserName),
                       static_cast<QWidget *>(ui->checkBoxSharable), static_cast<QWidget *>(ui->labelDescribe),
                       static_cast<QWidget *>(ui->labelGroup), static_cast<QWidget *>(ui->checkBoxSelectAll)})
        w->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    ui->comboBoxUserName->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->lineEditUser->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->lineEditUser->setMaxLength(kNameChars);
    ui->lineEditDescribe->setFixedSize(s(kMemoWidthPx), s(kRowHeightPx));
    ui->lineEditDescribe->setMaxLength(kMemoChars);
    ui->comboBoxGroup->setFixedSize(s(kGroupWidthPx), s(kRowHeightPx));
    ui->toolButtonModify->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    setFixedSize(s(kDialogWidthPx), s(kDialogHeightPx));
}

// Gives 0 without a record, so a place tested against it is refused in that case too; currentUser
// relies on this instead of testing the pointer itself.
int CUserManagerModifyUser::userCount() const
{
    return _userManagerInfo ? std::clamp(_userManagerInfo->userNum, 0, kKestrinMaxUsers) : 0;
}

// Clamped like userCount(), so a groupNum above kKestrinMaxGroups cannot lead past that many
// entries.
int CUserManagerModifyUser::groupCount() const
{
    return _userManagerInfo ? std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups) : 0;
}

// Everything is reset and the user box filled with its signal blocked, then ShowUserInfo runs once
// for the first entry. The record must be copied and bIsIPC set before the box is filled, because
// shownUsers takes both.
int CUserManagerModifyUser::setModifyUserInfo(long lDeviceID, int nChannel, int nConfigType,
                                              const tagKestrin_UserManageInfo *info,
                                              const STR_RIGHT_LANGUAGE *language)
{
    if (!info)
        return 0;
    _userModifyInfo = std::make_unique<tagKestrin_ConfigModifyUser>();
    std::memset(_userModifyInfo.get(), 0, sizeof(tagKestrin_ConfigModifyUser));
    _userManagerInfo = std::make_unique<tagKestrin_UserManageInfo>();
    std::memcpy(_userManagerInfo.get(), info, sizeof(tagKestrin_UserManageInfo));
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    _nConfigType = nConfigType;
    bIsIPC = nChannel != -1;
    {
        // Blocked because unticking would call onIsSelectAll and change the rows the last opening
        // left in the table.
        const QSignalBlocker blockAll(ui->checkBoxSelectAll);
        ui->checkBoxSelectAll->setChecked(false);
    }
    ui->checkBoxSharable->setChecked(true);
    // Kept by value, so the caller's table need not outlive this call; a null pointer gives an
    // empty one.
    _strRight_Language = language ? *language : STR_RIGHT_LANGUAGE{};
    {
        // The user shown is chosen below, once the box is full.
        const QSignalBlocker blockUsers(ui->comboBoxUserName);
        ui->comboBoxUserName->clear();
        // The entry carries the user's place in the list, which differs
        // from the entry's own once a user is hidden.
        for (int i : UserManagerCommon::shownUsers(*_userManagerInfo, bIsIPC))
            ui->comboBoxUserName->addItem(readText(_userManagerInfo->userList[i].name), i);
        ui->comboBoxUserName->setCurrentIndex(ui->comboBoxUserName->count() > 0 ? 0 : -1);
    }
    // Called by hand because the box was filled with its signal blocked. With an empty box it
    // returns without touching the button, which the check below then disables.
    ShowUserInfo(0);
    // With no user to change nothing can be sent.
    if (ui->comboBoxUserName->count() == 0)
        ui->toolButtonModify->setEnabled(false);
    return 1;
}

// Turns the box's row into the user's place in userList by the data the entry carries. If places
// 0, 2 and 3 are shown, row 1 gives 2. No selection, or a place outside the list, gives -1.
int CUserManagerModifyUser::currentUser() const
{
    const int index = ui->comboBoxUserName->currentIndex();
    if (index < 0)
        return -1;
    const int u = ui->comboBoxUserName->itemData(index).toInt();
    return u >= 0 && u < userCount() ? u : -1;
}

// Loads one user into all fields. The index is a row of the user box, not a place in userList. An
// invalid row leaves everything as it was.
void CUserManagerModifyUser::ShowUserInfo(int index)
{
    if (!_userManagerInfo || index < 0 || index >= ui->comboBoxUserName->count())
        return;
    const int u = ui->comboBoxUserName->itemData(index).toInt();
    if (u < 0 || u >= userCount())
        return;
    const tagKestrin_DeviceUserInfo &user = _userManagerInfo->userList[u];
    const QString name = readText(user.name);
    // Shown whole: the typing limits hold for what is typed.
    UserManagerCommon::showDeviceText(ui->lineEditUser, user.name);
    UserManagerCommon::showDeviceText(ui->lineEditDescribe, user.memo);
    // The account's own setting: editing only the memo must not make a
    // single-login account sharable.
    ui->checkBoxSharable->setChecked(recordFlag(user.shareable));
    // "admin" keeps its name, group and rights; only its memo can change,
    // and nothing is sent.
    const bool editable = name != kAdmin;
    // Set in both directions, so choosing another user after "admin" enables these widgets again.
    for (QWidget *w : {static_cast<QWidget *>(ui->lineEditUser), static_cast<QWidget *>(ui->comboBoxGroup),
                       static_cast<QWidget *>(ui->tableViewRight), static_cast<QWidget *>(ui->checkBoxSelectAll),
                       static_cast<QWidget *>(ui->checkBoxSharable), static_cast<QWidget *>(ui->toolButtonModify)})
        w->setEnabled(editable);

    const QString groupName = readText(user.Groupname);
    int group = 0;
    {
        // Filling the box would call onGroupNameChanged and build the rights table for a passing
        // selection; it is built once below, for the right group and user.
        const QSignalBlocker blockGroups(ui->comboBoxGroup);
        ui->comboBoxGroup->clear();
        // The user's entry names its group by text, so the row is found by name. A name that is
        // not in the list gives -1, which max turns into row 0, the first group.
        group = std::max(0, int(UserManagerCommon::addGroupItems(ui->comboBoxGroup, *_userManagerInfo).indexOf(groupName)));
        ui->comboBoxGroup->setCurrentIndex(groupCount() > 0 ? group : -1);
    }
    showRights(groupCount() > 0 ? group : -1, u);
    // Taken after the box and the ticks are set, so both hold the user as first shown. onbtnOK
    // compares with them to learn whether the group or the rights were changed.
    m_shownGroup = ui->comboBoxGroup->currentIndex();
    m_shownRights = UserManagerCommon::checkedRightRows(m_RightModel, m_rowRights);
}

// The rows are the rights of the group; the user's own rights only decide which rows are ticked. A
// right the user holds but the group lacks therefore has no row.
void CUserManagerModifyUser::showRights(int group, int user)
{
    // Emptied first, so that an invalid group (-1 when there are no groups) refills the table from
    // an empty list instead of the previous group's rights.
    m_rowRights.clear();
    if (_userManagerInfo && group >= 0 && group < groupCount()) {
        const tagKestrin_UserGroupInfo &g = _userManagerInfo->groupList[group];
        m_rowRights = UserManagerCommon::readRights(g.rigthNum, g.rights);
    }
    UserManagerCommon::fillRightRows(m_RightModel, m_rowRights, _strRight_Language);
    if (!_userManagerInfo || user < 0 || user >= userCount())
        return;
    const tagKestrin_DeviceUserInfo &u = _userManagerInfo->userList[user];
    UserManagerCommon::checkRightRows(m_RightModel, m_rowRights, UserManagerCommon::readRights(u.rigthNum, u.rights));
}

void CUserManagerModifyUser::onUserNameChanged(int index)
{
    if (index >= 0)
        ShowUserInfo(index);
}

// Rebuilds the table for the newly chosen group and ticks it from the user's stored rights, so
// ticks made by hand are lost. m_shownGroup and m_shownRights are left alone: they still describe
// the user as first shown, and a different group makes onbtnOK send the ticked rights.
void CUserManagerModifyUser::onGroupNameChanged(int index)
{
    const int box = ui->comboBoxUserName->currentIndex();
    if (index < 0 || box < 0) {
        // The list and the model's rows are emptied together, because checkedRightRows reads the
        // ticks of one by the names in the other.
        m_rowRights.clear();
        m_RightModel->removeRows(0, m_RightModel->rowCount());
        return;
    }
    // The marks come from the user's stored rights, found by the name the
    // box shows.
    int user = currentUser();
    const QString shown = ui->comboBoxUserName->currentText();
    // If no stored name matches the text, the user carried by the entry itself is kept.
    for (int i = 0; i < userCount(); ++i) {
        if (readText(_userManagerInfo->userList[i].name) == shown) {
            user = i;
            break;
        }
    }
    showRights(index, user);
}

int CUserManagerModifyUser::getNumByRightLanguage(const QString &name) const
{
    return _strRight_Language.getNumByRightLanguage(name);
}

bool CUserManagerModifyUser::isTrueName(const QString &name) const
{
    return UserManagerCommon::isTrueName(name, UserManagerCommon::NameKind::User);
}

// Acts on the rows now in the table. A later change of group builds new rows ticked from the
// user's stored rights, whatever this box says.
void CUserManagerModifyUser::onIsSelectAll(int state)
{
    UserManagerCommon::checkAllRightRows(m_RightModel, state);
}

// Builds the whole request afresh from the fields and the device's entry at each press. Returning
// early sends nothing and leaves the dialog open.
void CUserManagerModifyUser::onbtnOK()
{
    if (!_userManagerInfo || !_userModifyInfo)
        return;
    // The name rule is for a name typed: the device's own name, left as
    // shown, goes back as it is.
    if (UserManagerCommon::deviceTextEdited(ui->lineEditUser) && !isTrueName(ui->lineEditUser->text()))
        return;
    // The user is settled before the request is cleared; without one the old contents stay
    // untouched.
    const int u = currentUser();
    if (u < 0)
        return;
    const tagKestrin_DeviceUserInfo &user = _userManagerInfo->userList[u];
    tagKestrin_ConfigModifyUser &m = *_userModifyInfo;
    // The password field stays zero: the device keeps the user's password.
    std::memset(&m, 0, sizeof m);
    // Names the device sent go back byte for byte: the user by the name it
    // knows, the group by its own.
    UserManagerCommon::copyName(m.UserName, user.name);
    // UserName above says which account is meant, User.name what it is to be called; they differ
    // when the name has been edited.
    UserManagerCommon::writeDeviceText(m.User.name, ui->lineEditUser, user.name);
    UserManagerCommon::writeDeviceText(m.User.memo, ui->lineEditDescribe, user.memo);
    const int group = ui->comboBoxGroup->currentIndex();
    if (group >= 0 && group < groupCount())
        UserManagerCommon::copyName(m.User.Groupname, _userManagerInfo->groupList[group].name);
    // Carried over from the device's entry, since the clearing above has zeroed it.
    m.User.reserved = user.reserved;
    m.User.shareable = ui->checkBoxSharable->isChecked();
    // Collected once and used three times: written into the request, compared with the ticks first
    // shown, and tested for being empty.
    const QStringList rights = UserManagerCommon::checkedRightRows(m_RightModel, m_rowRights);
    UserManagerCommon::writeRights(m.User.rigthNum, m.User.rights, rights);
    // The user's group and rights left as shown go back as the device sent
    // them, in its order.
    if (group == m_shownGroup && rights == m_shownRights) {
        // Both group and ticks must be unchanged. If the device stored rights C, A and the table
        // lists A, C, the request carries C, A again. Stored rights without a row in the table are
        // kept this way as well, where writing the ticks alone would lose them.
        m.User.rigthNum = user.rigthNum;
        std::memcpy(m.User.rights, user.rights, sizeof m.User.rights);
    }
    // Judged by the ticks and not by the record, so it also holds when the stored rights have just
    // been copied back. It stands before the send, so a user without a ticked right is never sent.
    if (rights.isEmpty()) {
        FancyMessageBox::showMessage(tr("Empty Authority"));
        return;
    }
    // Each request keeps a record of its own until its result: a second
    // press or a new opening never rewrites a record the library may still
    // read.
    m_requests.send(_lDeviceID, _nChannel, kTypeModifyUser, _userModifyInfo.get(), kRecordSize);
}

// Drops both copies on either way out of the dialog. Afterwards userCount() and groupCount() are 0
// and onbtnOK returns at its first check; requests still on their way have records of their own.
void CUserManagerModifyUser::release()
{
    _userManagerInfo.reset();
    _userModifyInfo.reset();
}

void CUserManagerModifyUser::onbtnCancel()
{
    release();
    reject();
}

void CUserManagerModifyUser::onUpdateModifyUserResult(int nResult)
{
    // When this returns false the dialog stays open with its copies intact, so the user can change
    // something and press the button again.
    if (!UserManagerCommon::takeResult(m_requests, kTypeModifyUser, nResult, tr("Modify User Success!"),
                                       tr("Modify User Failed!")))
        return;
    // The copies go before the dialog closes, as on cancel, and the next opening starts from a
    // fresh record.
    release();
    accept();
}
