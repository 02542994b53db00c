#include "clprdetectconfig.h"

#include "clprconfig.h"
#include "ui_clprdetectconfig.h"

#include "records/platedetect.h"
#include "shell/strictvalidators.h"

namespace {

constexpr int kIntervalMax = 600;

} // namespace

CLPRDetectConfig::CLPRDetectConfig(QWidget *parent)
    : CSmartAlarmPage(SmartAlarmKinds::kPlateDetect, parent), ui(new Ui::CLPRDetectConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CLPRDetectConfig"));
    ui->setupUi(this);
    init(kind().type, &_config);
    ui->comboBoxSensitivity->addItems({tr("Lowest"), tr("Lower"), tr("Middle"), tr("Higher"), tr("Very High"),
                                       tr("Highest")});
    _lprConfig = new CLPRConfig(this);
    _lprConfig->hide();
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kIntervalMax, ui->lineEditInterval));
    AlarmLinkWidgets w;
    SmartAlarmRows rows;
    smartAlarmWidgets(ui, w, rows);
    w.periodLabel = ui->label_2;
    setUpSmartAlarm(w, rows, ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    connect(ui->toolButtonLprSetting, &QAbstractButton::clicked, this, &CLPRDetectConfig::onBtnLprInfoSetting);
    ui->toolButtonLprSetting->setObjectName(QStringLiteral("CommonToolButton"));
}

CLPRDetectConfig::~CLPRDetectConfig()
{
    delete ui;
}

void CLPRDetectConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    onEnableAllControl(nResult != 0);
    tagKestrin_PlateDetect &plate = _config->stPlateDetectConfig;
    loadSmartAlarm(flagOf(plate.bEnable));
    ui->lineEditInterval->setText(QString::number(plate.hEvent.iEventLatch));
    // The record's parameters replace ones edited but not saved.
    _lprConfig->initPlateInfo(&plate.stPlateParam, QString());
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CLPRDetectConfig::onSaveConfig()
{
    // A record not read for the bound channel is neither filled nor sent.
    if (!canSave())
        return;
    tagKestrin_PlateDetect &plate = _config->stPlateDetectConfig;
    plate.bEnable = ui->checkBoxEnable->isChecked();
    plate.hEvent.iEventLatch = ui->lineEditInterval->text().toInt();
    if (!saveSmartAlarm())
        return;
    _lprConfig->getPlateInfo(&plate.stPlateParam);
    CConfigPageBase::onSaveConfig();
}

void CLPRDetectConfig::onBtnLprInfoSetting()
{
    emit catchPicture();
}

void CLPRDetectConfig::onUpdateCapturePic(const QString &path)
{
    if (!isVisible() || _lprConfig->isVisible())
        return;
    _lprConfig->initPlateInfo(&_config->stPlateDetectConfig.stPlateParam, path);
    // A modal dialog that is disabled could not be closed.
    _lprConfig->setEnabled(true);
    _lprConfig->exec();
}
