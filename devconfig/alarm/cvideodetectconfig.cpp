#include "cvideodetectconfig.h"

#include "cvdblinddetect.h"
#include "cvdmotiondetect.h"
#include "cvdvideoloss.h"

#include "devconfig/system/cconfigpagebase.h"
#include "kestrinclient.h"

#include <QAbstractButton>
#include <QShowEvent>
#include <QTabWidget>

namespace {

bool offers(int alarmFunction)
{
    const tagKestrin_SystemFunction *functions = CConfigPageBase::_commonInfo.deviceFunction;
    return functions && functions->vAlarmFunction[alarmFunction] != 0;
}

} // namespace

CVideoDetectConfig::CVideoDetectConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CVideoDetectConfig"));
    buildLayout(QSize(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25)));
}

void CVideoDetectConfig::onApply()
{
    saveTabs();
}

void CVideoDetectConfig::onOk()
{
    okTabs();
}

void CVideoDetectConfig::setVisible(bool visible)
{
    // A page in a tab reads as it shows, so the tabs are set while the
    // container is still hidden: the tabs of the device bound before would
    // show and read first, and the first tab made would read twice.  Only
    // when it shows now: in a hidden window it shows later, with what is
    // known of the device then (the show event takes the tabs).
    if (visible && !isVisible() && (!parentWidget() || parentWidget()->isVisible()))
        takeTabsOfDevice();
    CConfigTabContainer::setVisible(visible);
}

void CVideoDetectConfig::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    takeTabsOfDevice();
}

void CVideoDetectConfig::takeTabsOfDevice()
{
    const long device = CConfigPageBase::_commonInfo.lDeviceID;
    if (device == _lastDeviceID)
        return;
    _lastDeviceID = device;
    QTabWidget *tabs = tabView();
    while (tabs->count() > 0)
        tabs->removeTab(0);
    if (offers(AlarmFucntion_MotionDetect)) {
        if (!_vdMotionDetect) {
            _vdMotionDetect = new CVDMotionDetect(this);
            connect(_vdMotionDetect, &CVDMotionDetect::catchPicture, this, &CVideoDetectConfig::catchPicture);
            connect(_vdMotionDetect, &CVDMotionDetect::updateConfigByChannelChanged, this,
                    &CVideoDetectConfig::updateConfigByChannelChanged);
            connect(this, &CVideoDetectConfig::updateCapturePic, _vdMotionDetect,
                    &CVDMotionDetect::onUpdateCapturePic);
        }
        tabs->addTab(_vdMotionDetect, tr("Motion Detect"));
    }
    if (offers(AlarmFucntion_BlindDetect)) {
        if (!_vdBlindDetect) {
            _vdBlindDetect = new CVDBlindDetect(this);
            connect(_vdBlindDetect, &CVDBlindDetect::updateConfigByChannelChanged, this,
                    &CVideoDetectConfig::updateConfigByChannelChanged);
        }
        tabs->addTab(_vdBlindDetect, tr("Camera Masking"));
    }
    if (offers(AlarmFucntion_VideoLossDetect)) {
        if (!_vdVideoLossDetect) {
            _vdVideoLossDetect = new CVDVideoLoss(this);
            connect(_vdVideoLossDetect, &CVDVideoLoss::updateConfigByChannelChanged, this,
                    &CVideoDetectConfig::updateConfigByChannelChanged);
        }
        tabs->addTab(_vdVideoLossDetect, tr("Video Loss"));
    }
    tabs->setCurrentIndex(0);
}
