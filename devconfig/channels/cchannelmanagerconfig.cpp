/*
 * Hosts the three pages as tabs and relays remote-channel answers to the digital channel page
 * through signal connections. The pages are created once, while the set of tabs is rebuilt from
 * the shared device info on each show. OK and Cancel both make the digital channel page drop its
 * read, and OK saves first.
 */
#include "cchannelmanagerconfig.h"

#include "cchannelmodeconfig.h"
#include "cdigitalchannelconfig.h"
#include "cdigitalchannelstatusconfig.h"

#include "devconfig/system/cconfigpagebase.h"
#include "kestrinclient.h"

#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

CChannelManagerConfig::CChannelManagerConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CChannelManagerConfig"));
    m_digitalChannelConfig = new CDigitalChannelConfig(this);
    m_digitalChannelStatusConfig = new CDigitalChannelStatusConfig(this);
    m_channelModeConfig = new CChannelModeConfig(this);
    // The tabs show them; until then, and outside its tab, a page stays hidden.
    for (QWidget *page : {static_cast<QWidget *>(m_digitalChannelConfig),
                          static_cast<QWidget *>(m_digitalChannelStatusConfig),
                          static_cast<QWidget *>(m_channelModeConfig)})
        page->hide();

    using C = CChannelManagerConfig;
    using D = CDigitalChannelConfig;
    connect(this, &C::updateDigRemoteChannelConfig, m_digitalChannelConfig, &D::updateDigRemoteChannelConfig);
    connect(this, &C::updateDigRemoteChannelSearchDevice, m_digitalChannelConfig,
            &D::updateDigRemoteChannelSearchDevice);
    connect(this, &C::updateDigitalChannelModifyDeviceIP, m_digitalChannelConfig,
            &D::updateDigitalChannelModifyDeviceIP);

    buildLayout(QSize(CConfigPageBase::scaled(80), CConfigPageBase::scaled(35)));
    // The base's buttons save the current tab and go back; the digital
    // channel page also forgets its read when the container closes.
    disconnect(okButton(), nullptr, this, nullptr);
    // With the base's connection removed, onOk has to save and emit the return itself. Cancel
    // keeps the base's connection, so onCancel only adds the forgetting.
    connect(okButton(), &QToolButton::clicked, this, &C::onOk);
    connect(cancelButton(), &QToolButton::clicked, this, &C::onCancel);
    connect(tabView(), &QTabWidget::currentChanged, this, &C::onTabChanged);
}

CChannelManagerConfig::~CChannelManagerConfig() = default;

void CChannelManagerConfig::showEvent(QShowEvent *event)
{
    QTabWidget *tabs = tabView();
    // removeTab does not delete the page, so the member pointers stay valid and the pages can be
    // added again.
    while (tabs->count() > 0)
        tabs->removeTab(0);
    const DeviceConfigCommonInfo &device = CConfigPageBase::_commonInfo;
    const bool digital = device.nDigChanNum > 0;
    // An HVR with 8 digital channels gets all three tabs, another device type with 8 gets status
    // and mode, and a device with 0 gets the mode tab alone.
    const bool digitalPage = device.nDeviceType == DeviceType_HVR && digital;
    if (digitalPage)
        tabs->addTab(m_digitalChannelConfig, tr("Digital Channel"));
    else
        m_digitalChannelConfig->hide();
    if (digital)
        tabs->addTab(m_digitalChannelStatusConfig, tr("Channel Status"));
    else
        m_digitalChannelStatusConfig->hide();
    tabs->addTab(m_channelModeConfig, tr("Channel Mode"));
    tabs->setCurrentIndex(0);
    // The base handler runs last, when the tabs are complete.
    CConfigTabContainer::showEvent(event);
}

void CChannelManagerConfig::onApply()
{
    saveTabs();
}

void CChannelManagerConfig::onOk()
{
    onApply();
    m_digitalChannelConfig->forgetRead();
    emit returnToMainPanel();
}

void CChannelManagerConfig::onCancel()
{
    m_digitalChannelConfig->forgetRead();
}

// Code added here would also run while showEvent removes and adds tabs, since that changes the
// current tab too.
void CChannelManagerConfig::onTabChanged(int)
{
}
