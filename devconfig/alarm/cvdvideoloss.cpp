/*
 * Ties one video loss record to the shared alarm link controls: construction registers the record
 * and its event block, an accepted reply fills the controls from it, and saving writes them back
 * before the base class's save runs.
 */
#include "cvdvideoloss.h"
#include "core/debuglog.h"

#include "ui_cvdvideoloss.h"

#include "kestrinclient.h"

#include <QDebug>

namespace {

constexpr int kType = 49;

} // namespace

CVDVideoLoss::CVDVideoLoss(QWidget *parent) : CAlarmLinkPage(parent), ui(new Ui::CVDVideoLoss)
{
    // Named before the form is built, so that the form keeps this name.
    setObjectName(QStringLiteral("DeviceConfigWidget_CVDVideoLoss"));
    ui->setupUi(this);
    init(kType, &_config);
    AlarmLinkWidgets w = commonLinkWidgets(ui);
    w.channelLabel = ui->label_2;
    w.periodLabel = ui->label;
    w.period = ui->toolButtoPeriodSetting;
    w.recordSecondsLabel = ui->labelSecondRecord;
    // init is handed the address of _config to fill, so it has to run before the event block's
    // address is taken here.
    setUpLinkage(w, &_config->pVideoLossConfigs.hEvent);
    limitUi();
}

CVDVideoLoss::~CVDVideoLoss()
{
    delete ui;
}

void CVDVideoLoss::limitUi()
{
    limitLinkUi();
    ui->label->setFixedSize(scaled(90), scaled(22));
}

void CVDVideoLoss::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update VDVideoLoss";
    onEnableAllControl(nResult != 0);
    loadLinkage(AlarmLinkAbility::fromHead(*_config), flagOf(_config->pVideoLossConfigs.bEnable), nResult > 0);
    keepEnable(_config->pVideoLossConfigs.bEnable);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CVDVideoLoss::onSaveConfig()
{
    // The switch goes into the record first; if saveLinkage then refuses, the base save is not
    // reached.
    storeEnable(_config->pVideoLossConfigs.bEnable);
    if (!saveLinkage())
        return;
    CConfigPageBase::onSaveConfig();
}
