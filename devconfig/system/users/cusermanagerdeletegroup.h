// The dialog that deletes user groups of a device (type 61).  It lists the
// device's groups, sends the chosen group's whole entry as the request and
// stays open after a deletion, dropping the deleted group from its own list,
// so that several groups can go in one opening.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"
#include "usermanagercommon.h"

#include <memory>

namespace Ui {
class CUserManagerDeleteGroup;
}

class CUserManagerDeleteGroup : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CUserManagerDeleteGroup(QWidget *parent = nullptr);
    ~CUserManagerDeleteGroup() override;

    // Fills the group list from the page's record; 0 (nothing changes) for a
    // null record, 1 otherwise.
    int setAddUserInfo(long lDeviceID, int nChannel, int nConfigType, const tagKestrin_UserManageInfo *info);
    // Shows that group's name and memo; a negative index does nothing.
    void addGroupInfo(int index);
    void limitUi();

    // Requests sent whose results have not arrived.
    const AccountRequests &requests() const { return m_requests; }

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onGroupNameChanged(int index);
    void onUpdateDeleteGroupResult(int nResult);

private:
    // Takes the group of that name out of the copied record and the box.
    void dropGroup(const QString &name);
    int groupCount() const;

    long _lDeviceID = -1;
    int _nChannel = -1;
    int _nConfigType = -1;
    std::unique_ptr<tagKestrin_UserManageInfo> _userManagerInfo;
    std::unique_ptr<tagKestrin_UserGroupInfo> _deleteGroupInfo;
    AccountRequests m_requests;
    std::unique_ptr<Ui::CUserManagerDeleteGroup> ui;
};
