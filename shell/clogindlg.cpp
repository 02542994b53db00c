#include "clogindlg.h"

#include "core/globaldata.h"
#include "core/ini/cmainini.h"

CLoginDlg::CLoginDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CLoginDlg"));
}

bool CLoginDlg::onAccept()
{
    // Until the user store is reachable the saved login is taken as it is.
    sUserinfo user;
    CMainIni::currentUser(user);
    CGlobalData::_User = user.username;
    return true;
}

int CLoginDlg::exec()
{
    return onAccept() ? QDialog::Accepted : QDialog::Rejected;
}
