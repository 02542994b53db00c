/*
 * Deletes user groups one at a time from a private copy of the account record. setAddUserInfo
 * takes the copy and fills the box, OK sends the chosen entry through m_requests, and
 * onUpdateDeleteGroupResult tells the outcome and, on success, has dropGroup shorten both copy and
 * box. Row j of the box is entry j of groupList throughout; selecting, sending and dropping rely
 * on that order. Cancel discards the copy, so setAddUserInfo has to run again before the next
 * opening.
 */
#include "cusermanagerdeletegroup.h"
#include "ui_cusermanagerdeletegroup.h"

#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"
#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeDeleteGroup = DeviceConfig_UserManagerDeleteGroup;
// These two results get a message of their own; every other result that is not positive gets the
// general failure text.
constexpr int kGroupInUse = -1013;
constexpr int kGroupNotExist = -1010;
constexpr int kLabelWidthPx = 80;
constexpr int kBoxWidthPx = 150;
constexpr int kMemoWidthPx = 200;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kDialogWidthPx = 300;
constexpr int kDialogHeightPx = 200;
constexpr int kMarginSidePx = 40;
constexpr int kMarginTopPx = 60;
constexpr int kVerticalSpacingPx = 20;
constexpr int kHorizontalSpacingPx = 10;

using UserManagerCommon::readText;

} // namespace

CUserManagerDeleteGroup::CUserManagerDeleteGroup(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CUserManagerDeleteGroup>())
{
    // A request that gets no answer ends in the same slot as a real result, so it is released and
    // told there too. The type argument is ignored because this dialog sends a single type.
    m_requests.onNoAnswer(this, [this](int, int result) { onUpdateDeleteGroupResult(result); });
    // Named before setupUi, whose generated code names the dialog only while it has no name.
    setObjectName(QStringLiteral("BoxDialog_CUserManagerDeleteGroup"));
    ui->setupUi(this);
    limitUi();
    ui->labelDescribe->hide();
    ui->lineEditDescribe->hide();
    BoxDialog::centreOnScreen(this);
    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserManagerDeleteGroup::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserManagerDeleteGroup::onbtnCancel);
    connect(ui->comboBoxGroup, &QComboBox::currentIndexChanged, this, &CUserManagerDeleteGroup::onGroupNameChanged);
}

CUserManagerDeleteGroup::~CUserManagerDeleteGroup() = default;

void CUserManagerDeleteGroup::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    for (QWidget *label : {static_cast<QWidget *>(ui->labelGroup), static_cast<QWidget *>(ui->labelGroupName),
                           static_cast<QWidget *>(ui->labelDescribe)})
        label->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    ui->comboBoxGroup->setFixedSize(s(kBoxWidthPx), s(kRowHeightPx));
    ui->lineEditGroupName->setFixedSize(s(kBoxWidthPx), s(kRowHeightPx));
    ui->lineEditDescribe->setFixedSize(s(kMemoWidthPx), s(kRowHeightPx));
    ui->toolButtonOK->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->gridLayout_2->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginSidePx));
    ui->gridLayout_2->setVerticalSpacing(s(kVerticalSpacingPx));
    ui->gridLayout_2->setHorizontalSpacing(s(kHorizontalSpacingPx));
    setFixedSize(s(kDialogWidthPx), s(kDialogHeightPx));
}

int CUserManagerDeleteGroup::groupCount() const
{
    // The count comes from the copied record, so it is held to 0..kKestrinMaxGroups before it
    // bounds a loop or an index: a groupNum of -3 counts as 0. Without a record it is 0 as well,
    // which lets the index checks elsewhere fail by themselves.
    return _userManagerInfo ? std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups) : 0;
}

// Works on a full copy of the record, so dropGroup can shorten the list without touching the
// caller's data.
int CUserManagerDeleteGroup::setAddUserInfo(long lDeviceID, int nChannel, int nConfigType,
                                            const tagKestrin_UserManageInfo *info)
{
    if (!info)
        return 0;
    _deleteGroupInfo = std::make_unique<tagKestrin_UserGroupInfo>();
    std::memset(_deleteGroupInfo.get(), 0, sizeof(tagKestrin_UserGroupInfo));
    _userManagerInfo = std::make_unique<tagKestrin_UserManageInfo>();
    std::memcpy(_userManagerInfo.get(), info, sizeof(tagKestrin_UserManageInfo));
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    _nConfigType = nConfigType;

    {
        // Clearing and filling would fire currentIndexChanged halfway through; the fields are
        // filled once, by the addGroupInfo call below.
        const QSignalBlocker blocker(ui->comboBoxGroup);
        ui->comboBoxGroup->clear();
        for (int j = 0; j < groupCount(); ++j) {
            const QString name = readText(_userManagerInfo->groupList[j].name);
            ui->comboBoxGroup->addItem(name, name);
        }
        ui->comboBoxGroup->setCurrentIndex(groupCount() > 0 ? 0 : -1);
    }
    // Cleared first because addGroupInfo(0) returns without touching the fields when there is no
    // group, and the last opening's text would stay.
    ui->lineEditGroupName->clear();
    ui->lineEditDescribe->clear();
    addGroupInfo(0);
    ui->toolButtonOK->setEnabled(ui->comboBoxGroup->count() > 0);
    return 1;
}

void CUserManagerDeleteGroup::addGroupInfo(int index)
{
    if (index < 0 || index >= groupCount())
        return;
    const tagKestrin_UserGroupInfo &g = _userManagerInfo->groupList[index];
    // Shown whole, however long the device's name is.
    UserManagerCommon::showDeviceText(ui->lineEditGroupName, g.name);
    UserManagerCommon::showDeviceText(ui->lineEditDescribe, g.memo);
}

// Serves choices made in the box. The dialog's own refills block the signal and call addGroupInfo
// themselves.
void CUserManagerDeleteGroup::onGroupNameChanged(int index)
{
    addGroupInfo(index);
}

void CUserManagerDeleteGroup::onbtnOK()
{
    const int index = ui->comboBoxGroup->currentIndex();
    // No group left to delete: there is no record to send.
    if (!_userManagerInfo || !_deleteGroupInfo || index < 0 || index >= groupCount())
        return;
    // The row is used directly as the index into groupList, which holds only while box and copy
    // have the same order.
    std::memcpy(_deleteGroupInfo.get(), &_userManagerInfo->groupList[index], sizeof(tagKestrin_UserGroupInfo));
    m_requests.send(_lDeviceID, _nChannel, kTypeDeleteGroup, _deleteGroupInfo.get(),
                    int(sizeof(tagKestrin_UserGroupInfo)));
}

void CUserManagerDeleteGroup::onbtnCancel()
{
    // Requests still on their way keep their records until their results.
    _deleteGroupInfo.reset();
    // From here groupCount() is 0 and OK sends nothing until the next setAddUserInfo. A result
    // that arrives meanwhile is still told, but dropGroup returns at once.
    _userManagerInfo.reset();
    reject();
}

void CUserManagerDeleteGroup::onUpdateDeleteGroupResult(int nResult)
{
    // The group of the oldest outstanding request is the one this result is
    // about, whatever the box shows now.
    QString deleted;
    // Read before the release below, which ends the request that holds this record.
    if (const char *sent = m_requests.record(kTypeDeleteGroup, 0))
        deleted = readText(reinterpret_cast<const tagKestrin_UserGroupInfo *>(sent)->name);
    if (m_requests.release(kTypeDeleteGroup) == AccountRequests::Released::Late)
        return; // told already as unanswered

    if (nResult > 0) {
        FancyMessageBox::showMessage(tr("Delete Group Success!"));
        // Without an outstanding request the name stays null, and the list is left as it is.
        if (!deleted.isNull())
            dropGroup(deleted);
    } else if (nResult == kGroupInUse) {
        FancyMessageBox::showMessage(tr("It exists Users in this Group!"));
    } else if (nResult == kGroupNotExist) {
        FancyMessageBox::showMessage(tr("This Group is not existing!"));
    } else {
        FancyMessageBox::showMessage(tr("Delete Group Failed!"));
    }
}

// Searches by name rather than by a remembered row, because results handled since the request was
// sent may have moved the group up.
void CUserManagerDeleteGroup::dropGroup(const QString &name)
{
    if (!_userManagerInfo)
        return;
    const int count = groupCount();
    int at = -1;
    for (int j = 0; j < count && at < 0; ++j)
        if (readText(_userManagerInfo->groupList[j].name) == name)
            at = j;
    if (at < 0)
        return;
    // Every following group moves up one place, so the box and the copied
    // list keep the same order.
    tagKestrin_UserGroupInfo *groups = _userManagerInfo->groupList;
    // With 5 groups and at = 1, entries 2, 3 and 4 move to 1, 2 and 3, entry 4 is zeroed and
    // groupNum becomes 4. For the last group no bytes move. The ranges overlap, hence memmove.
    std::memmove(&groups[at], &groups[at + 1], sizeof(tagKestrin_UserGroupInfo) * size_t(count - at - 1));
    std::memset(&groups[count - 1], 0, sizeof(tagKestrin_UserGroupInfo));
    _userManagerInfo->groupNum = count - 1;

    {
        const QSignalBlocker blocker(ui->comboBoxGroup);
        ui->comboBoxGroup->removeItem(at);
        // The selection returns to the first group, whichever was chosen before; with the signal
        // blocked, the fields are refreshed by hand below.
        ui->comboBoxGroup->setCurrentIndex(ui->comboBoxGroup->count() > 0 ? 0 : -1);
    }
    ui->lineEditGroupName->clear();
    ui->lineEditDescribe->clear();
    addGroupInfo(0);
    ui->toolButtonOK->setEnabled(ui->comboBoxGroup->count() > 0);
}
