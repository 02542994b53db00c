/*
 * Fills the page with a single user list, held in a stacked layout so that it takes the whole
 * area.
 */
#include "cusermanagewidget.h"

#include "settings/cuserlistwidget.h"

#include <QStackedLayout>

CUserManageWidget::CUserManageWidget(QWidget *parent)
    : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_UserManageWidget"));
    _mainLayout = new QStackedLayout(this);
    _userList = new CUserListWidget(this);
    _mainLayout->addWidget(_userList);
}

CUserManageWidget::~CUserManageWidget() = default;
