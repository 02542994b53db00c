// The modal "User Rights" dialog of one local user card: the ten client
// rights as check boxes in a table.  OK hands the record back with its new
// `right` (bits 0 to 9, every higher bit cleared); Cancel hands back nothing.
// An administrator's record is shown read-only.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <array>
#include <memory>

class QStandardItemModel;
namespace Ui {
class CUserAuthorityWidget;
}

class CUserAuthorityWidget : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kRightCount = 10;

    explicit CUserAuthorityWidget(QWidget *parent = nullptr);
    ~CUserAuthorityWidget() override;

    void limitUi();

signals:
    void setUserInfo(Kestrin_UserInfo info);

public slots:
    void onBtnOk();
    void onBtnCancel();
    void onStateChangded(int state);
    void onShowUserAuthority(Kestrin_UserInfo info);

private:
    std::unique_ptr<Ui::CUserAuthorityWidget> ui;
    QStandardItemModel *m_RightModel = nullptr;
    std::unique_ptr<Kestrin_UserInfo> m_userInfo;
    std::array<QString, kRightCount> m_strRight;
};
