// Function page 15, "User Manager": the local users of the client as cards.
// The main window offers it only to the administrator; the page checks
// nothing itself.
#pragma once

#include "shell/cdropwidget.h"

class CUserListWidget;
class QStackedLayout;

class CUserManageWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CUserManageWidget(QWidget *parent = nullptr);
    ~CUserManageWidget() override;

    CUserListWidget *userList() const { return _userList; }

private:
    QStackedLayout *_mainLayout = nullptr;
    CUserListWidget *_userList = nullptr;
};
