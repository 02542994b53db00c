// The dialog that adds a user group to a device (type 56) or changes one
// (type 58): the group's name, its memo and the rights its members may be
// given, chosen from the device's own list of rights.  It sends its request
// itself; the page hands the result back and the dialog closes on success.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"
#include "usermanagercommon.h"

#include <memory>

class QStandardItemModel;

namespace Ui {
class CUserManagerAddGroup;
}

class CUserManagerAddGroup : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CUserManagerAddGroup(QWidget *parent = nullptr);
    ~CUserManagerAddGroup() override;

    // Prepares one opening for adding (56) or modifying (58); 0 (nothing
    // changes) for a null record, 1 otherwise.
    int setAddGroupInfo(long lDeviceID, int nChannel, int nConfigType, const tagKestrin_UserManageInfo *info,
                        const STR_RIGHT_LANGUAGE *language);
    // Shows a group of the copied record (modifying) or a new group with
    // every right (adding); a negative index does nothing.
    void addGroupInfo(int index);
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
    void onUpdateAddGroupResult(int nResult);
    void onUpdateModifyGroupResult(int nResult);

private:
    void takeResult(int type, int nResult, const QString &success, const QString &failure);

    long _lDeviceID = -1;
    int _nChannel = -1;
    int _nConfigType = -1;
    std::unique_ptr<tagKestrin_UserManageInfo> _userManagerInfo;
    std::unique_ptr<tagKestrin_UserGroupInfo> _groupInfo;
    std::unique_ptr<tagKestrin_ConfigModifyGroup> _modifyGroupInfo;
    STR_RIGHT_LANGUAGE _strRight_Language;
    std::unique_ptr<Ui::CUserManagerAddGroup> ui;
    QStandardItemModel *m_RightModel = nullptr;
    // The right name of each row of the table.
    QStringList m_rightNames;
    // The rights the shown group's rows checked when it was shown.
    QStringList m_shownRights;
    AccountRequests m_requests;
};
