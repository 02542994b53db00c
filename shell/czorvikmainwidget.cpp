#include "czorvikmainwidget.h"

#include "core/ini/cmainini.h"

CZorvikMainWidget::CZorvikMainWidget(QWidget *parent, Zorvik_MainWidgetType type, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_type(type)
{
    setObjectName(QStringLiteral("CZorvikMainWidget"));
}

CZorvikMainWidget::~CZorvikMainWidget()
{
    if (m_type == Zorvik_MainWidget)
        CMainIni::setLastSize(size());
}

void CZorvikMainWidget::showWndStatus(int status)
{
    if (status == 1 || status == 2 || status == 4)
        showMaximized();
    else
        showNormal();
}

void CZorvikMainWidget::OnSystemTrayClicked(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
        showNormal();
        activateWindow();
    }
}

void CZorvikMainWidget::onSelectedFuction(int) {}
