/*
 * Shows a device's users in a table and starts the changes to its users and groups. Adding,
 * modifying and deleting groups go through child dialogs, which are given the shared record
 * _config, the device, the channel and a request type; deleting a user is sent from here. Results
 * arrive in onUpdateUserManagerResult, which signals the dialog concerned and, on success, asks
 * for the list again, and the answer then replaces _config and redraws the table. The requests use
 * the device and channel stored by onUpdateConfig, so that slot has to accept a reply before they
 * can be addressed properly.
 */
#include "cusermanagerconfig.h"
#include "ui_cusermanagerconfig.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "cusermanageraddgroup.h"
#include "cusermanageradduser.h"
#include "cusermanagerdeletegroup.h"
#include "cusermanagermodifypassword.h"
#include "cusermanagermodifyuser.h"
#include "cusermanagersafequestion.h"
#include "core/answerwait.h"
#include "devconfig/system/configtypetable.h"
#include "kestrinclient.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeRead = DeviceConfig_UserManager;
constexpr int kTypeAddUser = DeviceConfig_UserManagerAddUser;
constexpr int kTypeAddGroup = DeviceConfig_UserManagerAddGroup;
constexpr int kTypeModifyUser = DeviceConfig_UserManagerModifyUser;
constexpr int kTypeModifyGroup = DeviceConfig_UserManagerModifyGroup;
constexpr int kTypeModifyPassword = DeviceConfig_UserManagerModifyPassword;
constexpr int kTypeDeleteUser = DeviceConfig_UserManagerDeleteUser;
constexpr int kTypeDeleteGroup = DeviceConfig_UserManagerDeleteGroup;
constexpr int kTypeRefresh = DeviceConfig_UserManagerRefrush;
constexpr int kRecordSize = int(sizeof(tagKestrin_UserManageInfo));
// The add dialogs open below these counts, one short of the device's limits.
constexpr int kUserLimit = kKestrinMaxUsers - 1;
constexpr int kGroupLimit = kKestrinMaxGroups - 1;
constexpr int kMarginPx = 40;
constexpr int kHorizontalSpacingPx = 20;
constexpr int kVerticalSpacingPx = 10;
constexpr int kButtonColumnTopPx = 20;
constexpr int kTableWidthPx = 450;
constexpr int kTableHeightPx = 460;
constexpr int kButtonWidthPx = 120;
constexpr int kButtonHeightPx = 25;
constexpr int kNoColumnPx = 40;
constexpr int kNameColumnPx = 200;
constexpr int kGroupColumnPx = 200;

const QString kAdmin = QStringLiteral("admin");
// A user of this name is left out of the table while the page shows a channel; with channel -1 it
// is listed like the others.
const QString kHiddenOnChannels = QStringLiteral("default");

using UserManagerCommon::readText;

} // namespace

CUserManagerConfig::CUserManagerConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(std::make_unique<Ui::CUserManagerConfig>())
{
    // Covers the requests sent through this page's own m_requests, which are the user deletions.
    // The stored device and channel only complete the argument list, since the receiving method
    // ignores both.
    m_requests.onNoAnswer(this, [this](int type, int result) {
        onUpdateUserManagerResult(_lDeviceID, _nChannel, type, result);
    });
    setObjectName(QStringLiteral("DeviceConfigWidget_CUserManagerConfig"));
    ui->setupUi(this);
    limitUi();
    // Passes the address of the _config pointer itself. The methods below use _config without a
    // null test, so this has to come before any of them runs.
    init(kTypeRead, &_config);
    bIsIPC = false;

    m_UserModel = new QStandardItemModel(this);
    m_UserModel->setHorizontalHeaderLabels({tr("No."), tr("User Name"), tr("Group")});
    QTableView *table = ui->tableViewUser;
    table->setModel(m_UserModel);
    table->setColumnWidth(0, scaled(kNoColumnPx));
    table->setColumnWidth(1, scaled(kNameColumnPx));
    table->setColumnWidth(2, scaled(kGroupColumnPx));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    // The dialogs are built once and reused, each opening preparing them anew. As children of the
    // page they live as long as it does, so the result signals connected below reach them whether
    // they are open or not.
    _userManagerAddGroup = new CUserManagerAddGroup(this);
    _userManagerAddGroup->hide();
    _userManagerAddUser = new CUserManagerAddUser(this);
    _userManagerAddUser->hide();
    _userManagerDeleteGroup = new CUserManagerDeleteGroup(this);
    _userManagerDeleteGroup->hide();
    _userManagerModifyPassword = new CUserManagerModifyPassword(this);
    _userManagerModifyPassword->hide();
    _userManagerModifyUser = new CUserManagerModifyUser(this);
    _userManagerModifyUser->hide();

    // Filled once here; the dialogs that list rights get a pointer to this table at each opening.
    strRight_Language.fill();

    applyStyleNames({ui->toolButtonModUser, ui->toolButtonModGroup, ui->toolButtonModPassword, ui->toolButtonAddUser,
                     ui->toolButtonAddGroup, ui->toolButtonDeleteUser, ui->toolButtonDeleteGroup,
                     ui->btnSafeQuestion, ui->toolButtonRefrush, ui->toolButtonCancel});
    connectButtons(nullptr, nullptr, ui->toolButtonCancel);
    connect(ui->toolButtonModUser, &QToolButton::clicked, this, &CUserManagerConfig::onModifyUser);
    connect(ui->toolButtonModGroup, &QToolButton::clicked, this, &CUserManagerConfig::onModifyGroup);
    connect(ui->toolButtonModPassword, &QToolButton::clicked, this, &CUserManagerConfig::onModifyPassword);
    connect(ui->toolButtonAddUser, &QToolButton::clicked, this, &CUserManagerConfig::onAddUser);
    connect(ui->toolButtonAddGroup, &QToolButton::clicked, this, &CUserManagerConfig::onAddGroup);
    connect(ui->toolButtonDeleteUser, &QToolButton::clicked, this, &CUserManagerConfig::onDeleteUser);
    connect(ui->toolButtonDeleteGroup, &QToolButton::clicked, this, &CUserManagerConfig::onDeleteGroup);
    connect(ui->toolButtonRefrush, &QToolButton::clicked, this, &CUserManagerConfig::onRefrush);

    // Each signal carries only the result, so the request type is expressed by which signal is
    // emitted. Adding and modifying a group share one dialog object and are told apart by its two
    // slots.
    connect(this, &CUserManagerConfig::updateDeleteGroupResult, _userManagerDeleteGroup,
            &CUserManagerDeleteGroup::onUpdateDeleteGroupResult);
    connect(this, &CUserManagerConfig::updateAddGroupResult, _userManagerAddGroup,
            &CUserManagerAddGroup::onUpdateAddGroupResult);
    connect(this, &CUserManagerConfig::updateModifyGroupResult, _userManagerAddGroup,
            &CUserManagerAddGroup::onUpdateModifyGroupResult);
    connect(this, &CUserManagerConfig::updateAddUserResult, _userManagerAddUser,
            &CUserManagerAddUser::onUpdateAddUserResult);
    connect(this, &CUserManagerConfig::updateModifyUserResult, _userManagerModifyUser,
            &CUserManagerModifyUser::onUpdateModifyUserResult);
    connect(this, &CUserManagerConfig::updateModifyPasswordResult, _userManagerModifyPassword,
            &CUserManagerModifyPassword::onUpdateModifyPasswordResult);
}

CUserManagerConfig::~CUserManagerConfig() = default;

void CUserManagerConfig::limitUi()
{
    ui->gridLayout_2->setContentsMargins(scaled(kMarginPx), scaled(kMarginPx), scaled(kMarginPx), scaled(kMarginPx));
    ui->gridLayout_2->setHorizontalSpacing(scaled(kHorizontalSpacingPx));
    ui->gridLayout_2->setVerticalSpacing(scaled(kVerticalSpacingPx));
    ui->gridLayout->setContentsMargins(0, scaled(kButtonColumnTopPx), 0, 0);
    ui->tableViewUser->setFixedSize(scaled(kTableWidthPx), scaled(kTableHeightPx));
    for (QToolButton *button : {ui->toolButtonModUser, ui->toolButtonModGroup, ui->toolButtonModPassword,
                                ui->toolButtonAddUser, ui->toolButtonAddGroup, ui->toolButtonDeleteUser,
                                ui->toolButtonDeleteGroup, ui->btnSafeQuestion, ui->toolButtonRefrush,
                                ui->toolButtonCancel})
        button->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
}

int CUserManagerConfig::userCount() const
{
    // Loops over userList use this instead of the raw userNum: a count of -3 gives 0 and the loop
    // does not run, and a count that is too large stops at kKestrinMaxUsers.
    return std::clamp(_config->userNum, 0, kKestrinMaxUsers);
}

int CUserManagerConfig::groupCount() const
{
    return std::clamp(_config->groupNum, 0, kKestrinMaxGroups);
}

void CUserManagerConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    // A reply that is not accepted changes nothing, neither the table nor the device and channel
    // that later requests use.
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const auto *capabilities = reinterpret_cast<const char *>(_commonInfo.deviceFunction);
    // The recovery question button shows only if the device reports the function; a null
    // capability table counts as not reported.
    ui->btnSafeQuestion->setVisible(capabilities && capabilities[SystemFunctionByte::PwdSafety] != 0);
    qCDebug(lcConfig) << "updateSystemConfig";
    // A result of 0 is a failed read and disables the controls; any other value enables them.
    onEnableAllControl(nResult != 0);
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    // Channel -1 means the device itself, so channel 0 already gives true. This must be set before
    // showUserInfo, which uses it to decide whether a user is hidden.
    bIsIPC = nChannel != -1;
    // Draws from _config and not from pConfig, so the answer must already be in _config when this
    // slot runs.
    showUserInfo();
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CUserManagerConfig::onSaveConfig()
{
    // Nothing to save: every change is a request of its own.
}

void CUserManagerConfig::showUserInfo()
{
    // Removing the rows also drops the selection, so after a refresh onDeleteUser asks for a user
    // to be selected again.
    m_UserModel->removeRows(0, m_UserModel->rowCount());
    for (int i = 0; i < userCount(); ++i) {
        const tagKestrin_DeviceUserInfo &user = _config->userList[i];
        const QString name = readText(user.name);
        if (bIsIPC && name == kHiddenOnChannels)
            continue;
        // Numbers come from the rows shown, not from the list, so a hidden user leaves no gap.
        // With admin, default and guest on a channel, guest gets row 1 and number 2 although its
        // place in userList is 2.
        const int r = m_UserModel->rowCount();
        const QString group = readText(user.Groupname);
        QList<QStandardItem *> cells{new QStandardItem(QString::number(r + 1)), new QStandardItem(name),
                                     new QStandardItem(group)};
        for (QStandardItem *cell : cells) {
            cell->setTextAlignment(Qt::AlignCenter);
            // The user still cannot edit the cells, because the view has no edit triggers.
            cell->setEditable(true);
        }
        cells[0]->setData(QString::number(r + 1), Qt::EditRole);
        // onDeleteUser reads the name back from this role of column 0, so the two places must
        // change together. It also appears as the tooltip of the number cell.
        cells[0]->setData(name, Qt::ToolTipRole);
        cells[0]->setData(group, Qt::StatusTipRole);
        m_UserModel->insertRow(r, cells);
    }
}

void CUserManagerConfig::onAddUser()
{
    // The last count that still opens the dialog is kKestrinMaxUsers - 2, so adding one user then
    // gives kKestrinMaxUsers - 1.
    if (_config->userNum >= kUserLimit) {
        FancyMessageBox::showMessage(tr("The number of users isn't more than 60 !"));
        return;
    }
    if (!isVisible())
        return;
    _userManagerAddUser->setWindowTitle(tr("Add User Dlg"));
    // The return value needs no test: it is 0 only for a null record, and _config was already read
    // above.
    _userManagerAddUser->setAddUserInfo(_lDeviceID, _nChannel, kTypeAddUser, _config, &strRight_Language);
    // exec runs its own event loop; the result arrives during it through updateAddUserResult, and
    // a success closes the dialog.
    _userManagerAddUser->exec();
}

void CUserManagerConfig::onAddGroup()
{
    if (_config->groupNum >= kGroupLimit) {
        FancyMessageBox::showMessage(tr("The number of groups isn't more than 50 !"));
        return;
    }
    if (!isVisible())
        return;
    // The type given here puts the shared group dialog into adding; onModifyGroup opens the same
    // object with the other type. This is also why both methods set the title at every opening.
    if (_userManagerAddGroup->setAddGroupInfo(_lDeviceID, _nChannel, kTypeAddGroup, _config, &strRight_Language) > 0) {
        _userManagerAddGroup->setWindowTitle(tr("Add Group Dlg"));
        _userManagerAddGroup->exec();
    }
}

// The row selected in the table is not passed on: the dialog receives the whole record.
void CUserManagerConfig::onModifyUser()
{
    if (!isVisible())
        return;
    _userManagerModifyUser->setWindowTitle(tr("Modify User Dlg"));
    if (_userManagerModifyUser->setModifyUserInfo(_lDeviceID, _nChannel, kTypeModifyUser, _config,
                                                  &strRight_Language)
        > 0)
        _userManagerModifyUser->exec();
}

void CUserManagerConfig::onModifyGroup()
{
    if (!isVisible())
        return;
    if (_userManagerAddGroup->setAddGroupInfo(_lDeviceID, _nChannel, kTypeModifyGroup, _config, &strRight_Language)
        > 0) {
        _userManagerAddGroup->setWindowTitle(tr("Modify Group Dlg"));
        _userManagerAddGroup->exec();
    }
}

void CUserManagerConfig::onModifyPassword()
{
    if (!isVisible())
        return;
    if (_userManagerModifyPassword->setAddUserInfo(_lDeviceID, _nChannel, kTypeModifyPassword, _config) <= 0)
        return;
    _userManagerModifyPassword->setWindowTitle(tr("Modify Password Dlg"));
    // A new administrator password is followed by the recovery questions.
    if (_userManagerModifyPassword->exec() == QDialog::Accepted && _userManagerModifyPassword->m_bModiftAdminPsw)
        on_btnSafeQuestion_clicked();
}

void CUserManagerConfig::onDeleteGroup()
{
    if (!isVisible())
        return;
    if (_userManagerDeleteGroup->setAddUserInfo(_lDeviceID, _nChannel, kTypeDeleteGroup, _config) > 0) {
        _userManagerDeleteGroup->setWindowTitle(tr("Delete Group Dlg"));
        _userManagerDeleteGroup->exec();
    }
}

void CUserManagerConfig::onDeleteUser()
{
    const QModelIndexList selected = ui->tableViewUser->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please Select One User!"));
        return;
    }
    // Whole rows are selected, so one selected user yields an index for each column. They share
    // one row, so any of them would do, and column 0 is the cell that holds the name.
    const QStandardItem *item = m_UserModel->item(selected.last().row(), 0);
    if (!item)
        return;
    const QString name = item->data(Qt::ToolTipRole).toString();
    // Tested before the question, so the user is never asked to confirm a deletion that would be
    // refused.
    if (name == kAdmin) {
        FancyMessageBox::showMessage(tr("Admin are not allowed to delete!"));
        return;
    }
    // The user is found by name: table rows and list places differ once a
    // user is hidden, and a user the list no longer holds is not deleted.
    int index = -1;
    // The loop stops at the first match, so if two entries had the same name the earlier one would
    // be taken. An index still at -1 means the name was not found.
    for (int i = 0; i < userCount() && index < 0; ++i)
        if (readText(_config->userList[i].name) == name)
            index = i;
    if (index < 0)
        return;
    // Only the answer 0 goes on to delete; any other return value leaves the user in place.
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), tr("Are you sure to delete this User?"),
                              tr("Yes"), tr("No"), QString(), 0, -1)
        != 0)
        return;
    if (!_deleteUserInfo) {
        _deleteUserInfo = std::make_unique<tagKestrin_DeviceUserInfo>();
        std::memset(_deleteUserInfo.get(), 0, sizeof(tagKestrin_DeviceUserInfo));
    }
    // The whole entry is copied, not just the name, so nothing remains from an earlier deletion
    // although the buffer is reused.
    std::memcpy(_deleteUserInfo.get(), &_config->userList[index], sizeof(tagKestrin_DeviceUserInfo));
    // The request keeps a record of its own until its result, so a second
    // deletion never rewrites one the library may still read.
    m_requests.send(_lDeviceID, _nChannel, kTypeDeleteUser, _deleteUserInfo.get(),
                    int(sizeof(tagKestrin_DeviceUserInfo)));
}

// Both ids are ignored: the request type alone selects the receiver. The page's signals are direct
// calls within one thread, so a dialog has taken its result before the refresh below starts.
void CUserManagerConfig::onUpdateUserManagerResult(long, int, int nConfigType, int nResult)
{
    switch (nConfigType) {
    case kTypeAddUser: emit updateAddUserResult(nResult); break;
    case kTypeAddGroup: emit updateAddGroupResult(nResult); break;
    case kTypeModifyUser: emit updateModifyUserResult(nResult); break;
    case kTypeModifyGroup: emit updateModifyGroupResult(nResult); break;
    case kTypeModifyPassword: emit updateModifyPasswordResult(nResult); break;
    case kTypeDeleteUser:
        // A user deletion has no dialog to close, so its request is released and reported here. A
        // late result leaves the method instead of the switch, so it brings neither a second
        // message nor a refresh.
        if (m_requests.release(kTypeDeleteUser) == AccountRequests::Released::Late)
            return; // told already as unanswered
        FancyMessageBox::showMessage(nResult > 0 ? tr("Delete User Success!") : tr("Delete User Failed!"));
        break;
    case kTypeDeleteGroup: emit updateDeleteGroupResult(nResult); break;
    // Unknown types return here, so they never cause a refresh.
    default: return;
    }
    // The page does not edit _config after a change; the table follows only when the device's new
    // list arrives.
    if (nResult > 0)
        onRefrush();
}

void CUserManagerConfig::onRefrush()
{
    // Through the window, as every read of a page: it lends the library a
    // buffer of its own and ends the read as a failure when no answer comes.
    emit getConfig(kTypeRefresh, reinterpret_cast<char *>(_config), kRecordSize);
}

void CUserManagerConfig::onNotifyUpdateResult(int nType, int nResult)
{
    // Other types keep the base page's handling. A failed refresh gets a notice built from its
    // type and channel, and this method leaves the last list on show.
    if (nType != kTypeRefresh) {
        CConfigPageBase::onNotifyUpdateResult(nType, nResult);
        return;
    }
    const QString what = ConfigTypeTable::readNoticeName(nType, _commonInfo.nChannelNo);
    FancyMessageBox::showMessage(readFailedNotice(what, nResult), this);
}

void CUserManagerConfig::onUpdateUserManagerInfo(long, int, int, char *pConfig, int)
{
    // onRefrush hands out _config itself as the buffer, so the answer may already be in place, and
    // memcpy must not be given the same memory as source and target. A null pConfig keeps the old
    // list, which is simply drawn again. Any other buffer must hold at least kRecordSize bytes.
    if (pConfig && pConfig != reinterpret_cast<char *>(_config))
        std::memcpy(_config, pConfig, size_t(kRecordSize));
    showUserInfo();
}

// The name has the form that Qt's connectSlotsByName matches against object names, so keep it in
// step with the button's name. onModifyPassword also calls it directly.
void CUserManagerConfig::on_btnSafeQuestion_clicked()
{
    // Created at first use and then kept, so later clicks show the same window. It has no parent,
    // so the unique_ptr alone owns it. show returns at once, unlike the exec used for the other
    // dialogs.
    if (!_userManagerSafeQuestion)
        _userManagerSafeQuestion = std::make_unique<CUserManagerSafeQuestion>();
    _userManagerSafeQuestion->show();
}
