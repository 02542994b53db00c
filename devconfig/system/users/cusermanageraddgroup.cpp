/*
 * Adds a user group or changes an existing one through a single form. setAddGroupInfo must come
 * first: it sets the mode, copies the device's user record and fills the rights table. OK then
 * builds the request from the fields and the ticked rows and hands it to m_requests. The answer,
 * or the lack of one, ends in takeResult, which closes the dialog on success and otherwise leaves
 * it open with its records. Cancel and success both drop the records, so the next use needs
 * setAddGroupInfo again.
 */
#include "cusermanageraddgroup.h"
#include "ui_cusermanageraddgroup.h"

#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"
#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"

#include <QStandardItemModel>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeAdd = DeviceConfig_UserManagerAddGroup;
constexpr int kTypeModify = DeviceConfig_UserManagerModifyGroup;
constexpr int kNameChars = 15;
// May exceed the 31 bytes a record field takes: 25 two-byte characters make 50 bytes, of which
// writeText keeps 15 characters, or 30 bytes.
constexpr int kMemoChars = 25;
constexpr int kLabelWidthPx = 120;
constexpr int kLabelHeightPx = 25;
constexpr int kFieldWidthPx = 120;
constexpr int kMemoWidthPx = 170;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kDialogWidthPx = 400;
constexpr int kDialogHeightPx = 450;
constexpr int kMarginSidePx = 40;
constexpr int kMarginTopPx = 60;
constexpr int kSpacingPx = 10;
constexpr int kInnerSpacingPx = 6;

using UserManagerCommon::writeText;

} // namespace

CUserManagerAddGroup::CUserManagerAddGroup(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CUserManagerAddGroup>())
{
    // A request that gets no answer takes the same path as an answered one, with the result
    // supplied by m_requests.
    m_requests.onNoAnswer(this, [this](int type, int result) {
        if (type == kTypeAdd)
            onUpdateAddGroupResult(result);
        else
            onUpdateModifyGroupResult(result);
    });
    setObjectName(QStringLiteral("BoxDialog_CUserManagerAddGroup"));
    ui->setupUi(this);
    // Fixes the dialog's size before it is centred; a later resize would keep the top left corner
    // and leave the dialog off centre.
    limitUi();
    BoxDialog::centreOnScreen(this);
    ui->checkBoxSelectAll->setChecked(false);

    m_RightModel = new QStandardItemModel(this);
    UserManagerCommon::setUpRightsTable(ui->tableViewRight, m_RightModel);
    ui->lineEditGroup->setMaxLength(kNameChars);

    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserManagerAddGroup::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserManagerAddGroup::onbtnCancel);
    connect(ui->checkBoxSelectAll, &QCheckBox::stateChanged, this, &CUserManagerAddGroup::onIsSelectAll);
    connect(ui->comboBoxGroupName, &QComboBox::currentIndexChanged, this, &CUserManagerAddGroup::onGroupNameChanged);
}

// Defined here, where the Ui class is complete, as its unique_ptr needs that to delete it.
CUserManagerAddGroup::~CUserManagerAddGroup() = default;

void CUserManagerAddGroup::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    ui->gridLayout_3->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginSidePx));
    ui->gridLayout_3->setHorizontalSpacing(s(kSpacingPx));
    ui->gridLayout_3->setVerticalSpacing(s(kSpacingPx));
    ui->gridLayout->setSpacing(s(kInnerSpacingPx));
    ui->gridLayout_2->setSpacing(s(kInnerSpacingPx));
    ui->labelGroup->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    ui->comboBoxGroupName->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->labelGroupName->setMinimumSize(s(kLabelWidthPx), s(kLabelHeightPx));
    ui->lineEditGroup->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->labelDescribe->setMinimumSize(s(kLabelWidthPx), s(kLabelHeightPx));
    ui->lineEditDescribe->setFixedSize(s(kMemoWidthPx), s(kRowHeightPx));
    ui->lineEditDescribe->setMaxLength(kMemoChars);
    ui->checkBoxSelectAll->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    ui->toolButtonOK->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    setFixedSize(s(kDialogWidthPx), s(kDialogHeightPx));
}

// Prepares the dialog for one opening and returns 1. Without a record it returns 0 and leaves the
// earlier state as it was. Any type other than kTypeModify is treated as adding.
int CUserManagerAddGroup::setAddGroupInfo(long lDeviceID, int nChannel, int nConfigType,
                                          const tagKestrin_UserManageInfo *info, const STR_RIGHT_LANGUAGE *language)
{
    if (!info)
        return 0;
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    _nConfigType = nConfigType;
    const bool modify = nConfigType == kTypeModify;
    if (modify) {
        ui->toolButtonOK->setText(tr("Modify"));
        _modifyGroupInfo = std::make_unique<tagKestrin_ConfigModifyGroup>();
        std::memset(_modifyGroupInfo.get(), 0, sizeof(tagKestrin_ConfigModifyGroup));
    } else {
        ui->toolButtonOK->setText(tr("Add"));
        _groupInfo = std::make_unique<tagKestrin_UserGroupInfo>();
        std::memset(_groupInfo.get(), 0, sizeof(tagKestrin_UserGroupInfo));
    }
    _userManagerInfo = std::make_unique<tagKestrin_UserManageInfo>();
    // The dialog works on its own copy, so a later change to the caller's record cannot shift the
    // group indexes while it is open.
    std::memcpy(_userManagerInfo.get(), info, sizeof(tagKestrin_UserManageInfo));

    _strRight_Language = language ? *language : STR_RIGHT_LANGUAGE{};

    {
        // Unticking would otherwise reach onIsSelectAll and change the rows left from the previous
        // opening.
        const QSignalBlocker blockAll(ui->checkBoxSelectAll);
        ui->checkBoxSelectAll->setChecked(false);
    }
    {
        // Filling the list would otherwise call addGroupInfo through onGroupNameChanged before the
        // rights rows match the new record. The call further down does that work once everything
        // is ready.
        const QSignalBlocker blockBox(ui->comboBoxGroupName);
        ui->comboBoxGroupName->clear();
        ui->labelGroup->setVisible(modify);
        ui->comboBoxGroupName->setVisible(modify);
        if (modify) {
            const bool groups = !UserManagerCommon::addGroupItems(ui->comboBoxGroupName, *_userManagerInfo).isEmpty();
            ui->comboBoxGroupName->setCurrentIndex(groups ? 0 : -1);
        }
    }

    // Every right the device offers, one row each.
    m_rightNames = UserManagerCommon::offeredRights(*_userManagerInfo);
    UserManagerCommon::fillRightRows(m_RightModel, m_rightNames, _strRight_Language);
    // Clears text from an earlier opening; when there is no group to modify, addGroupInfo returns
    // early and the fields stay empty.
    UserManagerCommon::showDeviceText(ui->lineEditGroup, QString());
    UserManagerCommon::showDeviceText(ui->lineEditDescribe, QString());
    // Needs the rows to exist already. Index 0 loads the first group when modifying; when adding
    // it just means a blank form with every right ticked.
    addGroupInfo(0);
    // Modifying with no group to modify: nothing can be sent.
    ui->toolButtonOK->setEnabled(!modify || ui->comboBoxGroupName->count() > 0);
    return 1;
}

// Loads the form for one entry. The index is both the position in the group list box and the
// position in groupList, so the box must keep the record's order.
void CUserManagerAddGroup::addGroupInfo(int index)
{
    // The box reports -1 when nothing is selected.
    if (index < 0 || !_userManagerInfo)
        return;
    if (_nConfigType != kTypeModify) {
        UserManagerCommon::showDeviceText(ui->lineEditGroup, QString());
        UserManagerCommon::showDeviceText(ui->lineEditDescribe, QString());
        UserManagerCommon::checkAllRightRows(m_RightModel, Qt::Checked);
        return;
    }
    // The count comes from the device: -1 is taken as 0, and one above kKestrinMaxGroups is cut to
    // it, so the index stays within that limit.
    if (index >= std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups))
        return;
    const tagKestrin_UserGroupInfo &g = _userManagerInfo->groupList[index];
    // Shown whole: the typing limits hold for what is typed.
    UserManagerCommon::showDeviceText(ui->lineEditGroup, g.name);
    UserManagerCommon::showDeviceText(ui->lineEditDescribe, g.memo);
    UserManagerCommon::checkRightRows(m_RightModel, m_rightNames, UserManagerCommon::readRights(g.rigthNum, g.rights));
    // Read back from the rows and not from the record, so that OK compares like with like. If a
    // group holds A, B and X and the device offers only A and B, the shown rights are A and B.
    m_shownRights = UserManagerCommon::checkedRightRows(m_RightModel, m_rightNames);
}

int CUserManagerAddGroup::getNumByRightLanguage(const QString &name) const
{
    return _strRight_Language.getNumByRightLanguage(name);
}

bool CUserManagerAddGroup::isTrueName(const QString &name) const
{
    return UserManagerCommon::isTrueName(name, UserManagerCommon::NameKind::Group);
}

// Unticking the box clears every row, and OK then refuses the empty selection until a right is
// ticked.
void CUserManagerAddGroup::onIsSelectAll(int state)
{
    UserManagerCommon::checkAllRightRows(m_RightModel, state);
}

void CUserManagerAddGroup::onGroupNameChanged(int index)
{
    addGroupInfo(index);
}

// Checks the input, fills the request record for the current mode and sends it. The dialog stays
// open until the result arrives.
void CUserManagerAddGroup::onbtnOK()
{
    // The copy is gone after Cancel or a success, and nothing is sent until setAddGroupInfo runs
    // again.
    if (!_userManagerInfo)
        return;
    const bool modify = _nConfigType == kTypeModify;
    // The name rule is for a name typed: a group's own name, left as shown,
    // goes back as it is.
    if ((!modify || UserManagerCommon::deviceTextEdited(ui->lineEditGroup)) && !isTrueName(ui->lineEditGroup->text()))
        return;
    tagKestrin_UserGroupInfo *group = nullptr;
    if (modify) {
        // The group to change, by the name the device knows it by, byte for
        // byte; with no group chosen there is nothing to send.
        const int index = ui->comboBoxGroupName->currentIndex();
        if (!_modifyGroupInfo || index < 0 || index >= std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups))
            return;
        const tagKestrin_UserGroupInfo &read = _userManagerInfo->groupList[index];
        // Starts from zero so that nothing from an earlier OK, such as a longer list of rights, is
        // left in the request.
        std::memset(_modifyGroupInfo.get(), 0, sizeof(tagKestrin_ConfigModifyGroup));
        // GroupName says which group to change and Group holds its new contents. Renaming "ops" to
        // "admins" sends "ops" here and "admins" in Group.
        UserManagerCommon::copyName(_modifyGroupInfo->GroupName, read.name);
        group = &_modifyGroupInfo->Group;
        UserManagerCommon::writeDeviceText(group->memo, ui->lineEditDescribe, read.memo);
        UserManagerCommon::writeDeviceText(group->name, ui->lineEditGroup, read.name);
    } else {
        if (!_groupInfo)
            return;
        std::memset(_groupInfo.get(), 0, sizeof(tagKestrin_UserGroupInfo));
        group = _groupInfo.get();
        writeText(group->memo, ui->lineEditDescribe->text());
        writeText(group->name, ui->lineEditGroup->text());
    }
    // Rights are collected in row order, which may differ from the order in the group's own entry.
    const QStringList rights = UserManagerCommon::checkedRightRows(m_RightModel, m_rightNames);
    UserManagerCommon::writeRights(group->rigthNum, group->rights, rights);
    // Rights left as shown go back as the device sent them, in its order.
    if (modify && rights == m_shownRights) {
        const tagKestrin_UserGroupInfo &read = _userManagerInfo->groupList[ui->comboBoxGroupName->currentIndex()];
        group->rigthNum = read.rigthNum;
        // Copies the whole array over what writeRights just wrote, which also brings back rights
        // that have no row. In the example of A, B and X, changing only the memo returns all
        // three; changing a tick sends just the ticked rows.
        std::memcpy(group->rights, read.rights, sizeof group->rights);
    }
    // Judged by the ticked rows, even if the record's own rights were just restored. The request
    // record is filled by now, but the next OK zeroes it first.
    if (rights.isEmpty()) {
        FancyMessageBox::showMessage(tr("Empty Authority"));
        return;
    }
    // Each request keeps a record of its own until its result: a second OK
    // or a new opening never rewrites a record the library may still read.
    const int type = modify ? kTypeModify : kTypeAdd;
    // The two requests use different structs, so the size must be chosen by the same condition as
    // the pointer below.
    const int size = modify ? int(sizeof(tagKestrin_ConfigModifyGroup)) : int(sizeof(tagKestrin_UserGroupInfo));
    m_requests.send(_lDeviceID, _nChannel, type,
                    modify ? static_cast<const void *>(_modifyGroupInfo.get()) : static_cast<const void *>(_groupInfo.get()),
                    size);
}

void CUserManagerAddGroup::onbtnCancel()
{
    _userManagerInfo.reset();
    _groupInfo.reset();
    _modifyGroupInfo.reset();
    reject();
}

void CUserManagerAddGroup::onUpdateAddGroupResult(int nResult)
{
    takeResult(kTypeAdd, nResult, tr("Add Group Success!"), tr("Add Group Failed!"));
}

void CUserManagerAddGroup::onUpdateModifyGroupResult(int nResult)
{
    takeResult(kTypeModify, nResult, tr("Modify Group Success!"), tr("Modify Group Failed!"));
}

// Common end of both requests. The type tells the shared helper which request the result belongs
// to.
void CUserManagerAddGroup::takeResult(int type, int nResult, const QString &success, const QString &failure)
{
    // The dialog stays open with its records and fields, so the user can correct the input and
    // press OK again.
    if (!UserManagerCommon::takeResult(m_requests, type, nResult, success, failure))
        return;
    _userManagerInfo.reset();
    _groupInfo.reset();
    _modifyGroupInfo.reset();
    accept();
}
