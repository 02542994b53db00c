#include "cfacedetectconfig.h"

#include "cfacedetectselectareaconfig.h"
#include "ui_cfacedetectconfig.h"

#include "records/smartalarm.h"
#include "shell/strictvalidators.h"

namespace {

constexpr int kIntervalMax = 600;

} // namespace

CFaceDetectConfig::CFaceDetectConfig(QWidget *parent)
    : CSmartAlarmPage(SmartAlarmKinds::kFaceDetect, parent), ui(new Ui::CFaceDetectConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CFaceDetectConfig"));
    ui->setupUi(this);
    init(kind().type, &_config);
    ui->comboBoxSensitivity->addItems({tr("Lowest"), tr("Lower"), tr("Middle"), tr("Higher"), tr("Very High"),
                                       tr("Highest")});
    _selectAreaWidget = new CFaceDetectSelectAreaConfig(this);
    _selectAreaWidget->hide();
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kIntervalMax, ui->lineEditInterval));
    AlarmLinkWidgets w;
    SmartAlarmRows rows;
    smartAlarmWidgets(ui, w, rows);
    w.periodLabel = ui->label_2;
    setUpSmartAlarm(w, rows, ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    connect(ui->toolButtonDetectAreaSetting, &QAbstractButton::clicked, this, &CFaceDetectConfig::onBtnLprInfoSetting);
    ui->toolButtonDetectAreaSetting->setObjectName(QStringLiteral("CommonToolButton"));
}

CFaceDetectConfig::~CFaceDetectConfig()
{
    delete ui;
}

void CFaceDetectConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    onEnableAllControl(nResult != 0);
    tagKestrin_FaceDetect &face = _config->stFaceDetect;
    loadSmartAlarm(flagOf(face.bEnable));
    ui->lineEditInterval->setText(QString::number(face.hEvent.iEventLatch));
    // The record's area replaces one drawn but not saved.
    _selectAreaWidget->initFaceInfo(&face.stFaceParam, QString());
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CFaceDetectConfig::onSaveConfig()
{
    // A record not read for the bound channel is neither filled nor sent.
    if (!canSave())
        return;
    tagKestrin_FaceDetect &face = _config->stFaceDetect;
    face.bEnable = ui->checkBoxEnable->isChecked();
    face.hEvent.iEventLatch = ui->lineEditInterval->text().toInt();
    if (!saveSmartAlarm())
        return;
    _selectAreaWidget->getFaceInfo(&face.stFaceParam);
    CConfigPageBase::onSaveConfig();
}

void CFaceDetectConfig::onBtnLprInfoSetting()
{
    emit catchPicture();
}

void CFaceDetectConfig::onUpdateCapturePic(const QString &path)
{
    if (!isVisible() || _selectAreaWidget->isVisible())
        return;
    _selectAreaWidget->initFaceInfo(&_config->stFaceDetect.stFaceParam, path);
    // A modal dialog that is disabled could not be closed.
    _selectAreaWidget->setEnabled(true);
    _selectAreaWidget->exec();
}
