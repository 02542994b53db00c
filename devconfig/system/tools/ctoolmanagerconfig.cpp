/*
 * Puts three tool pages into one tab widget and relays signals between them and the owner of the
 * container. Results and records emitted on the container reach the user and maintenance pages,
 * while an upgrade request or a return to the main panel travels outwards. The buttons act through
 * the base's tab functions.
 */
#include "ctoolmanagerconfig.h"

#include "devconfig/system/cothertoolfunctionconfig.h"
#include "devconfig/system/cresumedefaultconfig.h"
#include "devconfig/system/users/cusermanagerconfig.h"

#include <QEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The button row keeps its design size at every GUI scale.
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;

} // namespace

CToolManagerConfig::CToolManagerConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CToolManagerConfig"));

    m_resumeDefaultConfig = new CResumeDefaultConfig(this);
    m_userManagerConfig = new CUserManagerConfig(this);
    m_otherToolFunctionConfig = new COtherToolFunctionConfig(this);
    connect(this, &CToolManagerConfig::updateUserManagerResult, m_userManagerConfig,
            &CUserManagerConfig::onUpdateUserManagerResult);
    connect(this, &CToolManagerConfig::updateUserManagerInfo, m_userManagerConfig,
            &CUserManagerConfig::onUpdateUserManagerInfo);
    connect(this, &CToolManagerConfig::updateDeviceExportConfig, m_otherToolFunctionConfig,
            &COtherToolFunctionConfig::onUpdateExportDeviceConfig);
    connect(this, &CToolManagerConfig::updateDeviceImportConfigResult, m_otherToolFunctionConfig,
            &COtherToolFunctionConfig::onUpdateDeviceImportConfigResult);
    // Signal to signal: the container emits its own startUpgrade with the same arguments, so an
    // owner connects to the container and not to the page.
    connect(m_otherToolFunctionConfig, &COtherToolFunctionConfig::startUpgrade, this,
            &CToolManagerConfig::startUpgrade);
    connect(m_otherToolFunctionConfig, &CConfigPageBase::returnToMainPanel, this,
            &CToolManagerConfig::returnToMainPanel);

    buildLayout(QSize(kButtonWidth, kButtonHeight));
    // Removes tabs but does not delete their pages, so the three added next are the only ones.
    tabView()->clear();
    tabView()->addTab(m_resumeDefaultConfig, tr("Resume Default"));
    tabView()->addTab(m_userManagerConfig, tr("User Manager"));
    tabView()->addTab(m_otherToolFunctionConfig, tr("Other Function"));
    // Connected after the tabs are added, since adding the first one moves the current index from
    // -1 to 0 and would already call the slot.
    connect(tabView(), &QTabWidget::currentChanged, this, &CToolManagerConfig::onTabChanged);
}

CToolManagerConfig::~CToolManagerConfig() = default;

void CToolManagerConfig::onOk()
{
    okTabs();
}

void CToolManagerConfig::onApply()
{
    saveTabs();
}

void CToolManagerConfig::onCancel() {}

void CToolManagerConfig::onTabChanged(int) {}

void CToolManagerConfig::showEvent(QShowEvent *event)
{
    if (event->type() == QEvent::Show)
        tabView()->setCurrentIndex(0);
}
