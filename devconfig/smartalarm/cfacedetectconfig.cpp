/*
 * Joins the face detection form and its area dialog to the shared area alarm page. The constructor
 * hands over the controls and the dialog; areaFields, loadArea and storeArea then give the base
 * class access to the record, moving the face rectangle between _config and the dialog.
 */
#include "cfacedetectconfig.h"

#include "cfacedetectselectareaconfig.h"
#include "ui_cfacedetectconfig.h"

#include "records/smartalarm.h"

CFaceDetectConfig::CFaceDetectConfig(QWidget *parent)
    : CSmartAreaAlarmPage(SmartAlarmKinds::kFaceDetect, parent), ui(new Ui::CFaceDetectConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CFaceDetectConfig"));
    ui->setupUi(this);
    init(kind().type, &_config);
    _selectAreaWidget = new CFaceDetectSelectAreaConfig(this);
    AlarmLinkWidgets w;
    SmartAlarmRows rows;
    smartAlarmWidgets(ui, w, rows);
    w.periodLabel = ui->label_2;
    setUpSmartAlarm(w, rows, ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    // The Detect Area "Setting" button.
    setUpArea({ui->comboBoxSensitivity, ui->lineEditInterval, ui->toolButtonDetectAreaSetting, _selectAreaWidget});
}

CFaceDetectConfig::~CFaceDetectConfig()
{
    delete ui;
}

CSmartAreaAlarmPage::AreaFields CFaceDetectConfig::areaFields()
{
    // Both pointers lead into the record itself, so _config must point at one before this is
    // called.
    return {&_config->stFaceDetect.bEnable, &_config->stFaceDetect.hEvent.iEventLatch};
}

void CFaceDetectConfig::loadArea(const QString &picture)
{
    _selectAreaWidget->initFaceInfo(&_config->stFaceDetect.stFaceParam, picture);
}

void CFaceDetectConfig::storeArea()
{
    _selectAreaWidget->getFaceInfo(&_config->stFaceDetect.stFaceParam);
}
