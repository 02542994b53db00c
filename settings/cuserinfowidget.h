// One card of the local user page: the user's portrait, name and masked
// password.  The administrator edits names (operators only) and passwords in
// the card's edit mode, opens the user's rights dialog from the portrait and
// removes operators with the card's remove button (the list performs the
// removal).  Changes are stored through the gateway.
#pragma once

#include "core/cgloballogic.h"
#include "kestrinclient.h"

#include <QWidget>
#include <memory>

class CUserAuthorityWidget;
class QToolButton;
namespace Ui {
class CUserInfoWidget;
}

class CUserInfoWidget : public QWidget
{
    Q_OBJECT
public:
    // The library keeps names and passwords in 64-byte fields with their
    // terminator: 63 bytes of local 8-bit text at most, the limit of the
    // login dialogs' user field as well.
    static constexpr int kMaxTextBytes = CGlobalLogic::kUserNameMaxBytes;

    explicit CUserInfoWidget(QWidget *parent = nullptr);
    ~CUserInfoWidget() override;

    void initWithInfo(const Kestrin_UserInfo &info);
    void setEditStyle(bool edit);
    // Checks a name against the name rules; a refused name shows its notice.
    bool isTrueName(const QString &name);
    Kestrin_UserInfo userInfo() const;
    void limitUi();

    // The notice a name is refused with, empty when the rules accept it.
    static QString nameRuleNotice(const QString &name);
    bool isEditing() const;

signals:
    void showUserAuthority(Kestrin_UserInfo info);
    void removeUser(long id);

public slots:
    void onEditPassword();
    void onOK();
    void onCancel();
    void onEditUserAuthority();
    void onConfirmPasswordChanged(const QString &text);
    void onPasswordChanged(const QString &text);
    void onRemove();
    void onSetUserInfo(Kestrin_UserInfo info);
    void onEditUserName(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPasswordAgreement(bool agree);
    // Name and password fields from the stored record, confirmation empty.
    void restoreFields();

    std::unique_ptr<Ui::CUserInfoWidget> ui;
    Kestrin_UserInfo _userInfo{};
    QToolButton *_btnRemove = nullptr;
    QToolButton *_btnTag = nullptr;
    CUserAuthorityWidget *_userAuthorityWidget = nullptr;
    QString _strUserName;
    bool _bUserStored = false; // a zero-filled record would read as the administrator
};
