/*
 * Holds configuration pages in a tab widget and turns Apply and OK into a save of the page in the
 * current tab. The constructor makes just the grid and the tab widget; buildLayout has to run
 * before the three buttons exist, and until then their accessors return null. okTabs goes through
 * saveTabs and weighs its answer against the OkReturn rule before it emits returnToMainPanel.
 */
#include "cconfigtabcontainer.h"

#include "cconfigpagebase.h"

#include <QFrame>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

CConfigTabContainer::CConfigTabContainer(QWidget *parent, OkReturn okReturn) : QWidget(parent), m_okReturn(okReturn)
{
    m_grid = new QGridLayout(this);
    _configTabView = new QTabWidget(this);
}

void CConfigTabContainer::buildLayout(const QSize &buttonSize)
{
    _configTabView->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    _configTabView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_grid->addWidget(_configTabView, 0, 0, 1, 4);

    auto *spacer = new QFrame(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_grid->addWidget(spacer, 1, 0);
    const auto makeButton = [this, &buttonSize](const QString &text, int column) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setFixedSize(buttonSize);
        button->setObjectName(QStringLiteral("CommonToolButton"));
        m_grid->addWidget(button, 1, column);
        return button;
    };
    m_apply = makeButton(tr("Apply"), 1);
    m_ok = makeButton(tr("OK"), 2);
    m_cancel = makeButton(tr("Cancel"), 3);
    connect(m_apply, &QToolButton::clicked, this, &CConfigTabContainer::saveTabs);
    connect(m_ok, &QToolButton::clicked, this, &CConfigTabContainer::okTabs);
    connect(m_cancel, &QToolButton::clicked, this, &CConfigTabContainer::returnToMainPanel);
}

QList<CConfigPageBase *> CConfigTabContainer::tabPages() const
{
    QList<CConfigPageBase *> pages;
    // Tabs holding another kind of widget are skipped, so an index in this list can differ from
    // the tab's index.
    for (int i = 0; i < _configTabView->count(); ++i)
        if (auto *page = qobject_cast<CConfigPageBase *>(_configTabView->widget(i)))
            pages << page;
    return pages;
}

bool CConfigTabContainer::saveTabs()
{
    // Only the tab on screen: another tab's "save" may be an action of its
    // own (restoring defaults), never to be set off from elsewhere.
    auto *page = qobject_cast<CConfigPageBase *>(_configTabView->currentWidget());
    // With no tab, or a tab that is no configuration page, this counts as nothing sent, and OK
    // under AfterSave stays where it is.
    return page && page->requestSave();
}

void CConfigTabContainer::okTabs()
{
    const bool sent = saveTabs();
    if (sent || m_okReturn == OkReturn::Always)
        emit returnToMainPanel();
}
