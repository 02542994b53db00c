/*
 * Stacks three button panels and funnels their clicks into one selectedFuction signal.
 * appendButton picks the panel by group and settles the button's size before handing it on; ids
 * come back through onFuctionSelected, which replaces the monitor id with a live page number and
 * passes others unchanged.
 */
#include "chomewidget.h"

#include "core/cfuncwidgetmanager.h"
#include "core/ini/cmainini.h"
#include "shell/cbuttonpanel.h"
#include "shell/cstylemanager.h"

#include <QImageReader>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultButtonWidthPx = 140;
constexpr int kDefaultButtonHeightPx = 100;
constexpr int kMonitorFunction = 1;
constexpr int kFirstLivePage = 2;
constexpr int kLastLivePage = 5;
} // namespace

CHomeWidget::CHomeWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("HomeWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto makePanel = [&](const QString &title) {
        auto *panel = new CButtonPanel(this);
        panel->setTitle(title);
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(panel);
        connect(panel, &CButtonPanel::btnClicked, this, &CHomeWidget::onFuctionSelected);
        return panel;
    };
    // The order of these calls is the order of the panels from top to bottom.
    _panelGeneral = makePanel(tr("General Functions"));
    _panelConfigManager = makePanel(tr("Config Manager"));
    _panelExtensions = makePanel(tr("Extensions"));
}

CButtonPanel *CHomeWidget::panel(int group) const
{
    switch (group) {
    case PanelGeneral: return _panelGeneral;
    case PanelConfigManager: return _panelConfigManager;
    case PanelExtensions: return _panelExtensions;
    default: return nullptr;
    }
}

int CHomeWidget::appendButton(int group, const QString &text, const QString &whatsThis, QIcon icon, int id,
                              QString name)
{
    CButtonPanel *target = panel(group);
    if (!target)
        return -1;
    const float s = CMainIni::GetGuiScale();
    QSize size(int(float(kDefaultButtonWidthPx) * s), int(float(kDefaultButtonHeightPx) * s));
    const QImageReader picture(CStyleManager::styleDir + QLatin1String("/buttons/") + name + QLatin1String("_normal.png"));
    // The picture's own pixel size wins and is not scaled again. A missing or unreadable file
    // gives an invalid size, which leaves the scaled 140 by 100 default.
    if (picture.size().isValid() && !picture.size().isEmpty())
        size = picture.size();
    return target->appendButton(text, whatsThis, icon, id, size, name);
}

void CHomeWidget::onFuctionSelected(int id)
{
    if (id == kMonitorFunction) {
        const int page = CFuncWidgetManager::Instance()->getUserfulFuncWidget(kMonitorFunction);
        // A result of 0 becomes page 2 and 3 becomes page 5; a negative result falls back to page
        // 5.
        id = page >= 0 ? page + kFirstLivePage : kLastLivePage;
    }
    emit selectedFuction(id);
}
