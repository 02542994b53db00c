// The dialog that changes one user of a device (type 57): its login name,
// memo, group, "Sharable" and which of its group's rights it holds.  The
// request names the user by its present name; the page hands the result
// back and the dialog closes on success.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"
#include "usermanagercommon.h"

#include <memory>

class QStandardItemModel;

namespace Ui {
class CUserManagerModifyUser;
}

class CUserManagerModifyUser : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CUserManagerModifyUser(QWidget *parent = nullptr);
    ~CUserManagerModifyUser() override;

    // Prepares one opening; 0 (nothing changes) for a null record, 1
    // otherwise.
    int setModifyUserInfo(long lDeviceID, int nChannel, int nConfigType, const tagKestrin_UserManageInfo *info,
                          const STR_RIGHT_LANGUAGE *language);
    // Shows the user of that entry of the user box.
    void ShowUserInfo(int index);
    int getNumByRightLanguage(const QString &name) const;
    bool isTrueName(const QString &name) const;
    void limitUi();

    QStandardItemModel *rightModel() const { return m_RightModel; }
    const AccountRequests &requests() const { return m_requests; }

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onIsSelectAll(int state);
    void onUserNameChanged(int index);
    void onGroupNameChanged(int index);
    void onUpdateModifyUserResult(int nResult);

private:
    int userCount() const;
    int groupCount() const;
    // The place in the user list of the user the box's current entry
    // stands for, or -1.
    int currentUser() const;
    // Lists the rights of group `group` and checks those user `user` holds.
    void showRights(int group, int user);
    void release();

    long _lDeviceID = -1;
    int _nChannel = -1;
    int _nConfigType = -1;
    std::unique_ptr<tagKestrin_UserManageInfo> _userManagerInfo;
    std::unique_ptr<tagKestrin_ConfigModifyUser> _userModifyInfo;
    STR_RIGHT_LANGUAGE _strRight_Language;
    std::unique_ptr<Ui::CUserManagerModifyUser> ui;
    QStandardItemModel *m_RightModel = nullptr;
    bool bIsIPC = false;
    // The rights the table's rows stand for, in row order.
    QStringList m_rowRights;
    // The group and the checked rights shown for the user.
    int m_shownGroup = -1;
    QStringList m_shownRights;
    AccountRequests m_requests;
};
