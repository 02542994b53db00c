// The dialog that changes the password of one of a device's users (type
// 59): the user, the present password and the new one twice.  Whether the
// present password is right is for the device to say; the dialog closes
// when the device reports success.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"
#include "usermanagercommon.h"

#include <memory>

namespace Ui {
class CUserManagerModifyPassword;
}

class CUserManagerModifyPassword : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CUserManagerModifyPassword(QWidget *parent = nullptr);
    ~CUserManagerModifyPassword() override;

    // Prepares one opening; -1 (nothing changes) for a null record, 1
    // otherwise.
    int setAddUserInfo(long lDeviceID, int nChannel, int nConfigType, const tagKestrin_UserManageInfo *info);
    // Empties the password fields and lists the users.
    void addUserInfo();
    void limitUi();

    // The last request sent was for "admin".
    bool m_bModiftAdminPsw = false;

    const AccountRequests &requests() const { return m_requests; }

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onUpdateModifyPasswordResult(int nResult);

private:
    long _lDeviceID = -1;
    int _nChannel = -1;
    int _nConfigType = -1;
    std::unique_ptr<tagKestrin_UserManageInfo> _userManagerInfo;
    std::unique_ptr<tagKestrin_ConfigModifyPassword> _modifyPasswordInfo;
    std::unique_ptr<Ui::CUserManagerModifyPassword> ui;
    bool bIsIPC = false;
    AccountRequests m_requests;
};
