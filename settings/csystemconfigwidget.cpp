#include "settings/csystemconfigwidget.h"

#include "settings/csysbaseconfig.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTabWidget>

namespace {
constexpr int kMarginLeftRightPx = 35;
constexpr int kMarginTopBottomPx = 30;
} // namespace

CSystemConfigWidget::CSystemConfigWidget(QWidget *parent)
    : CDropWidget(parent)
{
    // The name the skin's style sheet gives function pages their background by.
    setObjectName(QStringLiteral("MainWidget_CSystemConfigWidget"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(kMarginLeftRightPx, kMarginTopBottomPx, kMarginLeftRightPx, kMarginTopBottomPx);
    auto *tabs = new QTabWidget(this);
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *basic = new CSysBaseConfig(this);
    basic->setObjectName(QStringLiteral("BasicConfig"));
    basic->setStyleSheet(QStringLiteral("#BasicConfig{background:transparent;}"));
    basic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A scroll area fills its contents with the platform's light window
    // colour; they show the page under them instead.
    for (QScrollArea *area : basic->findChildren<QScrollArea *>()) {
        area->viewport()->setAutoFillBackground(false);
        if (QWidget *contents = area->widget())
            contents->setAutoFillBackground(false);
    }
    tabs->addTab(basic, tr("Basic Config"));
    grid->addWidget(tabs, 0, 0);
}

CSystemConfigWidget::~CSystemConfigWidget() = default;
