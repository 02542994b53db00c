#include "cblurcheckalarmconfig.h"

#include "ui_cblurcheckalarmconfig.h"

#include "records/smartalarm.h"
#include "shell/strictvalidators.h"

namespace {

constexpr int kLevelMin = 1;
constexpr int kLevelMax = 6;

} // namespace

CBlurCheckAlarmConfig::CBlurCheckAlarmConfig(QWidget *parent)
    : CSmartAlarmPage(SmartAlarmKinds::kBlurCheck, parent), ui(new Ui::CBlurCheckAlarmConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CBlurCheckAlarmConfig"));
    ui->setupUi(this);
    // The page works on the window's channel: no selector of its own.
    ui->labelChannel->hide();
    ui->comboBoxChannel->hide();
    init(kind().type, &_config);
    // A level outside 1..6 that the device sent is shown and kept; only
    // typing is limited.  The check frequency is the device's number.
    ui->lineEditLevel->setValidator(new CStrictIntValidator(kLevelMin, kLevelMax, ui->lineEditLevel));
    AlarmLinkWidgets w;
    SmartAlarmRows rows;
    smartAlarmWidgets(ui, w, rows);
    w.periodLabel = ui->label;
    setUpSmartAlarm(w, rows, ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
}

CBlurCheckAlarmConfig::~CBlurCheckAlarmConfig()
{
    delete ui;
}

void CBlurCheckAlarmConfig::onStateChanged(int state)
{
    ui->lineEditCheckFrequency->setEnabled(state != 0);
}

void CBlurCheckAlarmConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    onEnableAllControl(nResult != 0);
    const tagKestrin_BlurCheckAlarm &blur = _config->stBlurCheckAlarm;
    loadSmartAlarm(flagOf(blur.bEnable));
    ui->lineEditCheckFrequency->setText(QString::number(blur.iCheckFrequency));
    ui->lineEditLevel->setText(QString::number(blur.iLevel));
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CBlurCheckAlarmConfig::onSaveConfig()
{
    // A record not read for the bound channel is neither filled nor sent.
    if (!canSave())
        return;
    tagKestrin_BlurCheckAlarm &blur = _config->stBlurCheckAlarm;
    blur.bEnable = ui->checkBoxEnable->isChecked();
    blur.iCheckFrequency = ui->lineEditCheckFrequency->text().toInt();
    blur.iLevel = ui->lineEditLevel->text().toInt();
    if (!saveSmartAlarm())
        return;
    CConfigPageBase::onSaveConfig();
}
