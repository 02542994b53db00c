/*
 * Loads a type 48 record into the tab's controls and writes their values back into that record on
 * a save. The constructor binds the record and its event handler once, so loading and saving both
 * work in place. A reply goes through acceptsReply before it changes a control, and a save goes on
 * to the base class after the linkage is stored.
 */
#include "cvdblinddetect.h"
#include "core/debuglog.h"

#include "ui_cvdblinddetect.h"

#include "kestrinclient.h"

#include <QDebug>

namespace {

constexpr int kType = 48;
// Matches the number of texts put into the sensitivity list: levels 1 to 6 are items 0 to 5.
constexpr int kLevels = 6;

} // namespace

CVDBlindDetect::CVDBlindDetect(QWidget *parent) : CAlarmLinkPage(parent), ui(new Ui::CVDBlindDetect)
{
    // Named before the form is built, so that the form keeps this name.
    setObjectName(QStringLiteral("DeviceConfigWidget_CVDBlindDetect"));
    ui->setupUi(this);
    init(kType, &_config);
    ui->comboBoxSensitivity->addItems({tr("Lowest"), tr("Lower"), tr("Middle"), tr("Higher"), tr("Very High"),
                                       tr("Highest")});
    AlarmLinkWidgets w = commonLinkWidgets(ui);
    w.channelLabel = ui->label_3;
    w.periodLabel = ui->label_2;
    w.period = ui->toolButtonPeriodSetting;
    w.recordSecondsLabel = ui->labelSecondsRecord;
    setUpLinkage(w, &_config->pBlindConfigs.hEvent);
    limitUi();
}

CVDBlindDetect::~CVDBlindDetect()
{
    delete ui;
}

void CVDBlindDetect::limitUi()
{
    limitLinkUi();
    ui->label->setFixedSize(scaled(90), scaled(22));
}

void CVDBlindDetect::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update CVDBlindDetect";
    onEnableAllControl(nResult != 0);
    const tagKestrin_BlindDetect &blind = _config->pBlindConfigs;
    loadLinkage(AlarmLinkAbility::fromHead(*_config), flagOf(blind.bEnable), nResult > 0);
    keepEnable(blind.bEnable);
    // A level the list lacks shows no item and goes back as read.
    ui->comboBoxSensitivity->setCurrentIndex(blind.iLevel >= 1 && blind.iLevel <= kLevels ? blind.iLevel - 1 : -1);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CVDBlindDetect::onSaveConfig()
{
    tagKestrin_BlindDetect &blind = _config->pBlindConfigs;
    storeEnable(blind.bEnable);
    // Item 2 is stored as level 3; without a selected item (-1) iLevel stays as it was.
    if (ui->comboBoxSensitivity->currentIndex() >= 0)
        blind.iLevel = ui->comboBoxSensitivity->currentIndex() + 1;
    // On a refusal nothing goes to the base class, though the values above are already in the
    // record.
    if (!saveLinkage())
        return;
    CConfigPageBase::onSaveConfig();
}
