/*
 * Keeps a horizontal row of user cards in step with the gateway's user list. Cards are created in
 * onUserAdded() alone, for the users reported at the start as well as for later ones; onAddUser()
 * only asks the gateway for a new user. A card's removeUser signal leads to onUserRemoved(), which
 * takes the card out once the gateway confirms that the user is gone. _nUserCount counts the cards
 * in the row and decides whether the add button shows.
 */
#include "cuserlistwidget.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "settings/cuserinfowidget.h"
#include "settings/settingsscale.h"
#include "shell/fancymessagebox.h"
#include "ui_cuserlistwidget.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr int kRowSpacingPx = 20;
constexpr int kRowMarginXPx = 20;
constexpr int kRowMarginYPx = 10;
constexpr int kAddWidthPx = 150;
constexpr int kAddHeightPx = 115;
// The library's answer when a user's data folder cannot be set aside.
constexpr int kResultDataInTheWay = -39;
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
    // Connected before the list is requested, so that no user reported during the call is missed.
    connect(gateway, &CGlobalLogic::userAdded, this, &CUserListWidget::onUserAdded);
    gateway->getUserList();
}

CUserListWidget::~CUserListWidget() = default;

void CUserListWidget::onUserAdded(Kestrin_UserInfo info)
{
    auto *card = new CUserInfoWidget(this);
    card->initWithInfo(info);
    // The number passed to addWidget() is a stretch factor, not a position; the order comes from
    // appending. For the first card the factors are 0 for the card, 1 for the add button and 2 for
    // the filler.
    _hBoxLayout->addWidget(card, _nUserCount);
    ++_nUserCount;
    // Taking the button and then the filler out and appending them again keeps both behind the
    // newest card.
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
    // Any refusal moves on to the next name: with "operator" and "operator2" taken, the third try
    // adds "operator3". If all 254 are refused, nothing happens. The new user starts with an empty
    // password.
    for (int n = 1; n <= kLastOperatorNumber; ++n) {
        const QString name = n == 1 ? QStringLiteral("operator") : QStringLiteral("operator%1").arg(n);
        if (gateway->addUser(name, QString(), kNewOperatorRights) > 0) {
            // Data left under the name by a user no longer in the list are
            // not the new user's.
            const QString aside = gateway->setAsideUserData();
            if (!aside.isEmpty())
                FancyMessageBox::showMessage(tr("Data left under the user name \"%1\" were moved to %2, where no "
                                                "user can reach them; the new user starts without them.")
                                                 .arg(name, QDir::toNativeSeparators(aside)));
            return;
        }
    }
}

void CUserListWidget::onUserRemoved(long id)
{
    CUserInfoWidget *card = nullptr;
    for (int i = 0; i < _hBoxLayout->count() && !card; ++i) {
        // The row also holds the add button and the filler; the cast yields null for them, and the
        // loop passes on.
        auto *candidate = qobject_cast<CUserInfoWidget *>(_hBoxLayout->itemAt(i)->widget());
        if (candidate && candidate->userInfo().id == id)
            card = candidate;
    }
    if (!card)
        return;
    // A copy, so the name used below does not depend on the card.
    const Kestrin_UserInfo info = card->userInfo();
    const QString name = LocalText::readField(info.name);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // Only a user the library no longer knows is gone.
    const int result = gateway->removeUser(name);
    // Both conditions must hold before the card goes: a positive answer, and a name the gateway no
    // longer finds.
    if (result <= 0 || gateway->CheckUserExist(name)) {
        if (result == kResultDataInTheWay)
            FancyMessageBox::showMessage(tr("The data of the user \"%1\" could not be moved aside; the user was "
                                            "not removed.")
                                             .arg(name));
        return;
    }
    // The removed user's data stay out of every user's reach, never
    // inherited by a later user of the name.
    const QString aside = gateway->setAsideUserData();
    if (!aside.isEmpty())
        FancyMessageBox::showMessage(tr("The data of the removed user \"%1\" were moved to %2, where no user can "
                                        "reach them.")
                                         .arg(name, QDir::toNativeSeparators(aside)));
    --_nUserCount;
    _hBoxLayout->removeWidget(card);
    // This slot runs inside a signal of the card itself, so the card is hidden rather than deleted
    // here. It remains a child of this widget, but the search above no longer meets it.
    card->hide();
    if (_nUserCount < kMaxCards)
        _btnAddUser->show();
}
