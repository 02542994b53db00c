// The row of local user cards on the user page, closed by the add button and
// a filler.  Cards stand in the order the gateway reported the users; the
// add button hides while five or more cards are shown.
#pragma once

#include "kestrinclient.h"

#include <QWidget>
#include <memory>

class QFrame;
class QHBoxLayout;
class QToolButton;
namespace Ui {
class CUserListWidget;
}

class CUserListWidget : public QWidget
{
    Q_OBJECT
public:
    // From this many cards on no further user can be added here.
    static constexpr int kMaxCards = 5;
    // New operators are called "operator", then "operator2" up to this.
    static constexpr int kLastOperatorNumber = 254;
    // Every right granted (the sixteen low bits).
    static constexpr int kNewOperatorRights = 0xFFFF;

    explicit CUserListWidget(QWidget *parent = nullptr);
    ~CUserListWidget() override;

    int userCount() const { return _nUserCount; }

public slots:
    void onUserAdded(Kestrin_UserInfo info);
    void onAddUser();
    void onUserRemoved(long id);

private:
    std::unique_ptr<Ui::CUserListWidget> ui;
    QHBoxLayout *_hBoxLayout = nullptr;
    QToolButton *_btnAddUser = nullptr;
    QFrame *_spacer = nullptr;
    int _nUserCount = 0;
};
