#include "cintelligentalarmconfig.h"

#include "cblurcheckalarmconfig.h"
#include "cfacedetectconfig.h"
#include "clprdetectconfig.h"
#include "devconfig/system/cconfigpagebase.h"
#include "kestrinclient.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QTabWidget>

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;

// Whether the capability record offers a function (no record: nothing).
bool offers(const tagKestrin_SystemFunction *function, int byte)
{
    return function && reinterpret_cast<const char *>(function)[byte] != 0;
}

constexpr int kBlurCheckByte = int(offsetof(tagKestrin_SystemFunction, vAlarmFunction)) + AlarmFucntion_BlurCheck;
constexpr int kFaceDetectByte = int(offsetof(tagKestrin_SystemFunction, vOtherFunction)) + OtherFunction_FACE_DETECT;
constexpr int kPlateDetectByte = int(offsetof(tagKestrin_SystemFunction, vOtherFunction)) + OtherFunction_PLATE_DETECT;
static_assert(kBlurCheckByte == 31);
static_assert(kPlateDetectByte == 178);
static_assert(kFaceDetectByte == 181);

} // namespace

CIntelligentAlarmConfig::CIntelligentAlarmConfig(QWidget *parent) : CConfigTabContainer(parent, OkReturn::Always)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CIntelligentAlarmConfig"));
    // Fixed, not scaled.  Apply and OK save through the base: the current
    // tab's page only, never a missing one.
    buildLayout(QSize(kButtonWidth, kButtonHeight));
}

void CIntelligentAlarmConfig::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->type() != QEvent::Show || event->spontaneous())
        return;
    // The pages stay: only their tabs go.
    tabView()->clear();
    const tagKestrin_SystemFunction *function = CConfigPageBase::_commonInfo.deviceFunction;
    if (offers(function, kBlurCheckByte)) {
        if (!_blurCheckAlarmConfig)
            _blurCheckAlarmConfig = new CBlurCheckAlarmConfig(this);
        tabView()->addTab(_blurCheckAlarmConfig, tr("Blur Detect"));
    }
    if (offers(function, kPlateDetectByte)) {
        if (!_lprDetectConfig) {
            _lprDetectConfig = new CLPRDetectConfig(this);
            connect(_lprDetectConfig, &CLPRDetectConfig::catchPicture, this, &CIntelligentAlarmConfig::catchPicture);
            connect(this, &CIntelligentAlarmConfig::updateCapturePic, _lprDetectConfig,
                    &CLPRDetectConfig::onUpdateCapturePic);
        }
        tabView()->addTab(_lprDetectConfig, tr("Plate Detect"));
    }
    if (offers(function, kFaceDetectByte)) {
        if (!_faceDetectConfig) {
            _faceDetectConfig = new CFaceDetectConfig(this);
            connect(_faceDetectConfig, &CFaceDetectConfig::catchPicture, this,
                    &CIntelligentAlarmConfig::catchPicture);
            connect(this, &CIntelligentAlarmConfig::updateCapturePic, _faceDetectConfig,
                    &CFaceDetectConfig::onUpdateCapturePic);
        }
        tabView()->addTab(_faceDetectConfig, tr("Face Detect"));
    }
    // A page no tab holds stays out of sight.
    for (QWidget *page : madePages())
        if (tabView()->indexOf(page) < 0)
            page->hide();
    if (tabView()->count() > 0)
        tabView()->setCurrentIndex(0);
}

void CIntelligentAlarmConfig::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // The tabs are made afresh at the next showing.  Until then no page may
    // stay in a tab: the tab widget would show it, and it would read, before
    // the tabs are made, and the tab made first would read a second time.
    tabView()->clear();
    for (QWidget *page : madePages())
        page->hide();
}

QList<QWidget *> CIntelligentAlarmConfig::madePages() const
{
    QList<QWidget *> out;
    for (QWidget *page : {static_cast<QWidget *>(_blurCheckAlarmConfig), static_cast<QWidget *>(_lprDetectConfig),
                          static_cast<QWidget *>(_faceDetectConfig)})
        if (page)
            out << page;
    return out;
}

void CIntelligentAlarmConfig::onApply()
{
    saveTabs();
}

void CIntelligentAlarmConfig::onOk()
{
    okTabs();
}
