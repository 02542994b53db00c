// The dialog that adds a user to a device (type 55): name, password with
// confirmation, memo, group, "Sharable" and the user's rights, which can
// only be rights its group holds.  It sends its request itself; the page
// hands the result back and the dialog closes on success.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"
#include "usermanagercommon.h"

#include <memory>

class QStandardItemModel;

namespace Ui {
class CUserManagerAddUser;
}

class CUserManagerAddUser : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CUserManagerAddUser(QWidget *parent = nullptr);
    ~CUserManagerAddUser() override;

    // Prepares one opening; 0 (nothing changes) for a null record, 1
    // otherwise.
    int setAddUserInfo(long lDeviceID, int nChannel, int nConfigType, const tagKestrin_UserManageInfo *info,
                       const STR_RIGHT_LANGUAGE *language);
    // Empties the text fields and refills the group box.
    void addUserInfo();
    int getNumByRightLanguage(const QString &name) const;
    bool isTrueName(const QString &name) const;
    void limitUi();

    QStandardItemModel *rightModel() const { return m_RightModel; }
    const AccountRequests &requests() const { return m_requests; }

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onIsSelectAll(int state);
    void onGroupNameChanged(int index);
    void onUpdateAddUserResult(int nResult);

private:
    // The rights of the group at `index` of the copied record.
    QStringList groupRights(int index) const;
    void release();

    long _lDeviceID = -1;
    int _nChannel = -1;
    int _nConfigType = -1;
    std::unique_ptr<tagKestrin_UserManageInfo> _userManagerInfo;
    std::unique_ptr<tagKestrin_DeviceUserInfo> _userInfo;
    STR_RIGHT_LANGUAGE _strRight_Language;
    std::unique_ptr<Ui::CUserManagerAddUser> ui;
    QStandardItemModel *m_RightModel = nullptr;
    // The rights the table's rows stand for, in row order.
    QStringList m_rowRights;
    AccountRequests m_requests;
};
