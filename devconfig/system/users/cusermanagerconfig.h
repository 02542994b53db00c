// The accounts of the device or channel being configured: a table of its
// users with their groups and the buttons that add, change and delete users
// and groups.  The page reads the whole account record each time it is
// shown and never saves it: every change is a request of its own, sent by a
// dialog or, for deleting a user, by the page, and every success is followed
// by a fresh read of the record.
#pragma once

#include "devconfig/system/cconfigpagebase.h"
#include "usermanagercommon.h"

#include <memory>

class QStandardItemModel;
class CUserManagerAddGroup;
class CUserManagerAddUser;
class CUserManagerDeleteGroup;
class CUserManagerModifyPassword;
class CUserManagerModifyUser;
class CUserManagerSafeQuestion;
struct tagKestrin_UserManageInfo;
struct tagKestrin_DeviceUserInfo;

namespace Ui {
class CUserManagerConfig;
}

class CUserManagerConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CUserManagerConfig(QWidget *parent = nullptr);
    ~CUserManagerConfig() override;

    void limitUi();
    void showUserInfo();

    QStandardItemModel *userModel() const { return m_UserModel; }
    CUserManagerAddGroup *addGroupDialog() const { return _userManagerAddGroup; }
    CUserManagerDeleteGroup *deleteGroupDialog() const { return _userManagerDeleteGroup; }
    CUserManagerAddUser *addUserDialog() const { return _userManagerAddUser; }
    CUserManagerModifyUser *modifyUserDialog() const { return _userManagerModifyUser; }
    CUserManagerModifyPassword *modifyPasswordDialog() const { return _userManagerModifyPassword; }
    // Null until first needed.
    CUserManagerSafeQuestion *safeQuestionWindow() const { return _userManagerSafeQuestion.get(); }
    const STR_RIGHT_LANGUAGE &rightLanguage() const { return strRight_Language; }
    const tagKestrin_UserManageInfo *record() const { return _config; }
    // Delete requests sent whose results have not arrived.
    const AccountRequests &requests() const { return m_requests; }

signals:
    void updateDeleteGroupResult(int nResult);
    void updateAddUserResult(int nResult);
    void updateAddGroupResult(int nResult);
    void updateModifyGroupResult(int nResult);
    void updateModifyUserResult(int nResult);
    void updateModifyPasswordResult(int nResult);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // A refresh that failed or got no answer is told; the page's own read
    // as the base tells it.
    void onNotifyUpdateResult(int nType, int nResult) override;
    void onUpdateUserManagerResult(long lDeviceID, int nChannel, int nConfigType, int nResult);
    void onAddUser();
    void onAddGroup();
    void onModifyUser();
    void onModifyGroup();
    void onModifyPassword();
    void onDeleteUser();
    void onDeleteGroup();
    void onRefrush();
    void on_btnSafeQuestion_clicked();
    void onUpdateUserManagerInfo(long lDeviceID, int nChannel, int nConfigType, char *pConfig, int nResult);

private:
    int userCount() const;
    int groupCount() const;

    long _lDeviceID = -1;
    int _nChannel = -1;
    CUserManagerAddGroup *_userManagerAddGroup = nullptr;
    CUserManagerAddUser *_userManagerAddUser = nullptr;
    CUserManagerDeleteGroup *_userManagerDeleteGroup = nullptr;
    CUserManagerModifyPassword *_userManagerModifyPassword = nullptr;
    CUserManagerModifyUser *_userManagerModifyUser = nullptr;
    // A window of its own, without a parent: it goes with the page.
    std::unique_ptr<CUserManagerSafeQuestion> _userManagerSafeQuestion;
    bool bIsIPC = false;
    STR_RIGHT_LANGUAGE strRight_Language;
    std::unique_ptr<Ui::CUserManagerConfig> ui;
    QStandardItemModel *m_UserModel = nullptr;
    tagKestrin_UserManageInfo *_config = nullptr;
    std::unique_ptr<tagKestrin_DeviceUserInfo> _deleteUserInfo;
    AccountRequests m_requests;
};
