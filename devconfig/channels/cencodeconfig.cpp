/*
 * Hosts the media page as a tab and the snapshot page as a hidden child, and joins their signals
 * to its own so that the window deals with one object. Requests from a page go out as signals of
 * the container, and answers come in the same way; Apply and OK are handed to the base container.
 */
#include "cencodeconfig.h"

#include "cencodemediaconfig.h"
#include "cencodesnapshotconfig.h"

#include "devconfig/system/cconfigpagebase.h"

#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

CEncodeConfig::CEncodeConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CEncodeConfig"));
    buildLayout(QSize(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25)));
    mediaConfig = new CEncodeMediaConfig(this);
    tabView()->addTab(mediaConfig, tr("Media"));
    snapshotConfig = new CEncodeSnapShotConfig(this);
    // A child without a layout or tab would otherwise appear over the container when that is
    // shown.
    snapshotConfig->hide();

    using C = CEncodeConfig;
    connect(snapshotConfig, &CConfigPageBase::getConfig, this, &C::getConfig);
    connect(snapshotConfig, &CConfigPageBase::saveConfig, this, &C::saveConfig);
    connect(this, &C::updateEncodeBitRateValue, mediaConfig, &CEncodeMediaConfig::onUpdateEncodeBitRateValue);
    connect(this, &C::updateQualifiedRate, mediaConfig, &CEncodeMediaConfig::onUpdateQualifiedRate);
    connect(mediaConfig, &CEncodeMediaConfig::getCodeStearmValue, this, &C::getCodeStearmValue);
    connect(mediaConfig, &CEncodeMediaConfig::getCodeStreamValueByFrameChanged, this,
            &C::getCodeStreamValueByFrameChanged);
    connect(mediaConfig, &CEncodeMediaConfig::updateConfigByChannelChanged, this, &C::updateConfigByChannelChanged);
    connect(tabView(), &QTabWidget::currentChanged, this, &C::tabCurrentChanged);
    // Each save result goes to both pages, whichever of them saved.
    connect(this, &C::notifySaveConfigResult, mediaConfig, &CConfigPageBase::onNotifySavedResult);
    connect(this, &C::notifySaveConfigResult, snapshotConfig, &CConfigPageBase::onNotifySavedResult);
}

void CEncodeConfig::showEvent(QShowEvent *event)
{
    // Set before the base handles the event, so that it finds the first tab current.
    tabView()->setCurrentIndex(0);
    CConfigTabContainer::showEvent(event);
}

void CEncodeConfig::onApply()
{
    saveTabs();
}

void CEncodeConfig::onOk()
{
    okTabs();
}

void CEncodeConfig::onConcel()
{
    emit returnToMainPanel();
}

void CEncodeConfig::tabCurrentChanged(int)
{
}

COverPlayDisPlayWidget::COverPlayDisPlayWidget(QWidget *parent) : QWidget(parent)
{
    resize(400, 300);
    setWindowTitle(QStringLiteral("COverPlayDisPlayWidget"));
}
