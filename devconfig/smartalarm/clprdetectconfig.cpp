/*
 * Fits the plate detection record to the shared area-alarm page: it names the record's fields for
 * the base and passes the plate parameters between the record and the plate dialog.
 */
#include "clprdetectconfig.h"

#include "clprconfig.h"
#include "ui_clprdetectconfig.h"

#include "records/platedetect.h"

CLPRDetectConfig::CLPRDetectConfig(QWidget *parent)
    : CSmartAreaAlarmPage(SmartAlarmKinds::kPlateDetect, parent), ui(new Ui::CLPRDetectConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CLPRDetectConfig"));
    ui->setupUi(this);
    // Stands before setUpSmartAlarm, which asks for the linkage pointer at once and gets null
    // while there is no record buffer.
    init(kind().type, &_config);
    _lprConfig = new CLPRConfig(this);
    AlarmLinkWidgets w;
    SmartAlarmRows rows;
    smartAlarmWidgets(ui, w, rows);
    w.periodLabel = ui->label_2;
    setUpSmartAlarm(w, rows, ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    // The Lpr Info "Setting" button.
    setUpArea({ui->comboBoxSensitivity, ui->lineEditInterval, ui->toolButtonLprSetting, _lprConfig});
}

CLPRDetectConfig::~CLPRDetectConfig()
{
    delete ui;
}

CSmartAreaAlarmPage::AreaFields CLPRDetectConfig::areaFields()
{
    return {&_config->stPlateDetectConfig.bEnable, &_config->stPlateDetectConfig.hEvent.iEventLatch};
}

void CLPRDetectConfig::loadArea(const QString &picture)
{
    // The dialog edits its own copy, so changes reach the record only through storeArea.
    _lprConfig->initPlateInfo(&_config->stPlateDetectConfig.stPlateParam, picture);
}

void CLPRDetectConfig::storeArea()
{
    _lprConfig->getPlateInfo(&_config->stPlateDetectConfig.stPlateParam);
}
