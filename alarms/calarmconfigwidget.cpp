/*
 * Builds the page in its constructor. Qt's parent links own the tabs and the page inside them, so
 * the two stored pointers are never deleted here.
 */
#include "calarmconfigwidget.h"

#include "calarmglobalconfigwidget.h"

#include <QGridLayout>
#include <QTabWidget>

CAlarmConfigWidget::CAlarmConfigWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_AlarmConfigWidget"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    m_tabs = new QTabWidget(this);
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_tabs, 0, 0);

    m_global = new CAlarmGlobalConfigWidget(m_tabs);
    m_global->setObjectName(QStringLiteral("AlarmGlobal"));
    // The selector matches the object name set above, which keeps the transparency off child
    // widgets.
    m_global->setStyleSheet(QStringLiteral("#AlarmGlobal{background:transparent;}"));
    m_global->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabs->addTab(m_global, tr("Global Config"));
}
