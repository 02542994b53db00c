#include "cuserlistwidget.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "settings/cuserinfowidget.h"
#include "settings/settingsscale.h"
#include "ui_cuserlistwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr int kRowSpacingPx = 20;
constexpr int kRowMarginXPx = 20;
constexpr int kRowMarginYPx = 10;
constexpr int kAddWidthPx = 150;
constexpr int kAddHeightPx = 115;
} // namespace

CUserListWidget::CUserListWidget(QWidget *parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::CUserListWidget>())
{
    using SettingsScale::gui;
    ui->setupUi(this);
    ui->groupBoxUserList->setObjectName(QStringLiteral("ButtonPanelGroup"));

    _hBoxLayout = new QHBoxLayout(ui->groupBoxUserList);
    _hBoxLayout->setSpacing(gui(kRowSpacingPx));
    _hBoxLayout->setContentsMargins(gui(kRowMarginXPx), gui(kRowMarginYPx), gui(kRowMarginXPx), gui(kRowMarginYPx));

    _btnAddUser = new QToolButton(this);
    _btnAddUser->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _btnAddUser->setFixedSize(SettingsScale::style(kAddWidthPx), SettingsScale::style(kAddHeightPx));
    _btnAddUser->setObjectName(QStringLiteral("AddUserButton"));
    _btnAddUser->setToolTip(tr("Add"));
    _spacer = new QFrame(this);

    connect(_btnAddUser, &QToolButton::clicked, this, &CUserListWidget::onAddUser);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::userAdded, this, &CUserListWidget::onUserAdded);
    gateway->getUserList();
}

CUserListWidget::~CUserListWidget() = default;

void CUserListWidget::onUserAdded(Kestrin_UserInfo info)
{
    auto *card = new CUserInfoWidget(this);
    card->initWithInfo(info);
    _hBoxLayout->addWidget(card, _nUserCount);
    ++_nUserCount;
    _hBoxLayout->removeWidget(_btnAddUser);
    _hBoxLayout->addWidget(_btnAddUser, _nUserCount, Qt::AlignVCenter);
    _hBoxLayout->removeWidget(_spacer);
    _hBoxLayout->addWidget(_spacer, _nUserCount + 1);
    connect(card, &CUserInfoWidget::removeUser, this, &CUserListWidget::onUserRemoved);
    if (_nUserCount >= kMaxCards)
        _btnAddUser->hide();
}

void CUserListWidget::onAddUser()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->addUser(QStringLiteral("operator"), QString(), kNewOperatorRights) > 0)
        return;
    for (int n = 2; n <= kLastOperatorNumber; ++n)
        if (gateway->addUser(QStringLiteral("operator%1").arg(n), QString(), kNewOperatorRights) > 0)
            return;
}

void CUserListWidget::onUserRemoved(long id)
{
    CUserInfoWidget *card = nullptr;
    for (int i = 0; i < _hBoxLayout->count() && !card; ++i) {
        auto *candidate = qobject_cast<CUserInfoWidget *>(_hBoxLayout->itemAt(i)->widget());
        if (candidate && candidate->userInfo().id == id)
            card = candidate;
    }
    if (!card)
        return;
    const Kestrin_UserInfo info = card->userInfo();
    const QString name = LocalText::readField(info.name);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // The gateway's answer is true for the library's error codes as well:
    // only a user the library no longer knows is gone.
    if (!gateway->removeUser(name) || gateway->CheckUserExist(name))
        return;
    --_nUserCount;
    _hBoxLayout->removeWidget(card);
    card->hide();
    if (_nUserCount < kMaxCards)
        _btnAddUser->show();
}
