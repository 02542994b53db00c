/*
 * Hosts an alarm input and an alarm output page as two tabs, recreating both when the application
 * shows it. Saving goes through the base container's saveTabs and okTabs, and either page's
 * returnToMainPanel is passed on as this widget's own.
 */
#include "calarmioconfig.h"

#include "calarminputconfig.h"
#include "calarmoutputconfig.h"

#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;

} // namespace

CAlarmIOConfig::CAlarmIOConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CAlarmIOConfig"));
    // Fixed, not scaled.
    buildLayout(QSize(kButtonWidth, kButtonHeight));
}

void CAlarmIOConfig::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored;
    // rebuilding then would drop unsaved input.
    if (event->spontaneous())
        return;
    // clear() takes the pages out of the tabs without deleting them.
    tabView()->clear();
    // The pages of the last show are not used again.
    if (m_input)
        m_input->deleteLater();
    if (m_output)
        m_output->deleteLater();
    m_input = new CAlarmInputConfig(this);
    m_output = new CAlarmOutputConfig(this);
    connect(m_input, &CConfigPageBase::returnToMainPanel, this, &CConfigTabContainer::returnToMainPanel);
    connect(m_output, &CConfigPageBase::returnToMainPanel, this, &CConfigTabContainer::returnToMainPanel);
    tabView()->addTab(m_input, tr("Alarm Input"));
    tabView()->addTab(m_output, tr("Alarm Output"));
    tabView()->setCurrentIndex(0);
}

void CAlarmIOConfig::onApply()
{
    saveTabs();
}

void CAlarmIOConfig::onOk()
{
    okTabs();
}
