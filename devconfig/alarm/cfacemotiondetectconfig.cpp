/*
 * Fills and saves the face detection alarm page of one channel, leaving the shared work to
 * CAlarmLinkPage and CConfigPageBase. The constructor has init set up _config, then hands the
 * form's widgets and the record's event block to setUpLinkage. A reply goes through onUpdateConfig
 * into the widgets; onSaveConfig goes the opposite way into the same record and then calls the
 * base class to save.
 */
#include "cfacemotiondetectconfig.h"
#include "core/debuglog.h"

#include "ui_cfacemotiondetectconfig.h"

#include "records/facedetect.h"

#include <QDebug>

namespace {

constexpr int kType = 344;

} // namespace

CFaceMotionDetectConfig::CFaceMotionDetectConfig(QWidget *parent)
    : CAlarmLinkPage(parent), ui(new Ui::CFaceMotionDetectConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CFaceDetectConfig"));
    ui->setupUi(this);
    // Must come before setUpLinkage: _config is null until this call gets its address, and the
    // event block passed below is an address inside the record.
    init(kType, &_config);

    AlarmLinkWidgets w;
    w.grid = ui->gridLayoutMain;
    w.enable = ui->checkBoxEnable;
    w.periodLabel = ui->label_2;
    w.period = ui->toolButtonPeriodSetting;
    w.tourLabel = ui->labelTour;
    w.tour = ui->tourFrame;
    w.ptzLabel = ui->labelPTZLink;
    w.ptzChannel = ui->comboBoxPTZActivitionChannel;
    w.ptzOperation = ui->comboBoxPTZActionOpr;
    w.ptzValue = ui->lineEditPTZActivitionParam;
    w.showMessage = {ui->labelShowMessage, ui->comboBoxShowMessage};
    w.sendEmail = {ui->labelSendEmail, ui->comboBoxSendEmail};
    w.writeLog = {ui->labelWriteLog, ui->comboBoxWriteLog};
    w.buzzer = {ui->labelBuzzer, ui->comboBoxBuzzer};
    w.ftp = {ui->labelFTP, ui->comboBoxFTP};
    w.phoneReport = {ui->labelPMS, ui->comboBoxPhoneReport};
    setUpLinkage(w, &_config->stFaceDetectConfig.hEvent);
    // The enable switch leaves the three buttons usable: a disarmed alarm
    // can still be saved.
    for (QWidget *button : {ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel})
        spareFromEnable(button);
    limitUi();
    connectAlarmButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    applyStyleNames({ui->toolButtonOK, ui->toolButtonCancel, ui->toolButtonApply, ui->toolButtonPeriodSetting});
    // The style sheet knows this page by another name than its class.
    setObjectName(QStringLiteral("DeviceConfigWidget_CFaceDetectConfig"));
}

CFaceMotionDetectConfig::~CFaceMotionDetectConfig()
{
    // Frees only the struct of widget pointers; the widgets are children of the page and go with
    // it.
    delete ui;
}

void CFaceMotionDetectConfig::limitUi()
{
    limitLinkUi();
    ui->label_2->setFixedSize(scaled(90), scaled(22));
    for (QWidget *button : std::initializer_list<QWidget *>{ui->toolButtonOK, ui->toolButtonCancel,
                                                           ui->toolButtonApply})
        button->setFixedSize(scaled(75), scaled(25));
}

void CFaceMotionDetectConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update FaceMotionDetect";
    // The two tests on nResult differ: 1 gives true here and in loadLinkage, 0 gives false in
    // both, and a negative result gives true here but false there.
    onEnableAllControl(nResult != 0);
    AlarmLinkAbility ability = AlarmLinkAbility::fromHead(*_config);
    // This alarm links no FTP upload, whatever the head says; its byte goes
    // back as it came.
    ability.ftp = false;
    loadLinkage(ability, flagOf(_config->stFaceDetectConfig.bEnable), nResult > 0);
    keepEnable(_config->stFaceDetectConfig.bEnable);
    // Nor does a buzzer capability hide the buzzer here.
    ui->labelBuzzer->show();
    ui->comboBoxBuzzer->show();
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CFaceMotionDetectConfig::onSaveConfig()
{
    // Writes the switch into the record first; when saveLinkage then returns false, the base class
    // is not called and the save stops here.
    storeEnable(_config->stFaceDetectConfig.bEnable);
    if (!saveLinkage())
        return;
    CConfigPageBase::onSaveConfig();
}
