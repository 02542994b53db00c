/*
 * Builds and runs the settings page for a channel's video analysis: the algorithm, its rule, the
 * schedule and the actions an alarm triggers. A device reply fills the algorithm list from the
 * channel's abilities, then the linkage widgets, then the rule dialog of the stored module type.
 * The rule button requests a picture where the algorithm needs one, loads the matching dialog from
 * the record and runs it; the dialog's signal then brings the edited fields back into the same
 * record. Saving writes the widgets into that record and passes it to the base class once the
 * checks succeed. The widgets show the operator's choice while the record keeps the stored module
 * type until saving, so the two can differ.
 */
#include "cvideoanalyseconfig.h"

#include "cregulationdiagnosis.h"
#include "cregulationdomecamera.h"
#include "cregulationgoods.h"
#include "cregulationpainting.h"
#include "handform.h"
#include "devconfig/alarm/calarmperiod.h"
#include "devconfig/system/widgets/keptvalue.h"

#include "core/debuglog.h"
#include "kestrinclient.h"
#include "records/videoanalyse.h"
#include "shell/ccheckgroupwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kType = DeviceConfig_AlarmVideoIntelligentAnalyse;
// Upper end of the interval field in seconds; the lower end is 0.
constexpr int kIntervalMax = 600;
// Both limits are inclusive: 10 and 3000 pass, 9 and 3001 are refused.
constexpr int kAlarmOutDelayMin = 10;
constexpr int kAlarmOutDelayMax = 3000;
// These tags tell the picture kinds apart: one goes out with catchRulePicture, and
// onRuleCapturepicType uses the tag it receives to pick the dialog.
constexpr int kPerimeterPicture = 1;
constexpr int kObjectPicture = 2;
constexpr int kDomePicture = 4;

struct Algorithm {
    int moduleType;
    const char *name;
};
// The order matters: fillAlgorithms pairs entry i with offered[i], so a new algorithm needs its
// flag at the same position there. The names are only marked for translation here and are
// translated when the list is filled.
const Algorithm kAlgorithms[] = {
    {Kestrin_MODULE_TYPE_PEA, QT_TRANSLATE_NOOP("CVideoAnalyseConfig", "Surrounding the alert")},
    {Kestrin_MODULE_TYPE_OSC, QT_TRANSLATE_NOOP("CVideoAnalyseConfig", "Items care")},
    {Kestrin_MODULE_TYPE_AVD, QT_TRANSLATE_NOOP("CVideoAnalyseConfig", "Video diagnostic")},
    {Kestrin_MODULE_TYPE_BCT, QT_TRANSLATE_NOOP("CVideoAnalyseConfig", "Dome Camera")},
};

// For these module types the page locks the linkage widgets, see ControlButtonDisplayEnable.
bool tracksByItself(int moduleType)
{
    return moduleType == Kestrin_MODULE_TYPE_ALL || moduleType == Kestrin_MODULE_TYPE_BCT;
}

using HandForm::named;

QLabel *label(QWidget *page, const char *name, const char *text)
{
    // A free function has no tr(), so the translation context is spelled out; it has to match the
    // class name used for the page's other texts.
    return named(new QLabel(QCoreApplication::translate("CVideoAnalyseConfig", text), page), name);
}

QToolButton *toolButton(QWidget *page, const char *name, const char *text)
{
    auto *b = named(new QToolButton(page), name);
    b->setText(QCoreApplication::translate("CVideoAnalyseConfig", text));
    return b;
}

QCheckBox *checkBox(QWidget *page, const char *name, const char *text)
{
    return named(new QCheckBox(QCoreApplication::translate("CVideoAnalyseConfig", text), page), name);
}

} // namespace

// Lays the page out on one grid, with rows 0 to 9 placed cell by cell and rows 10 and 11 built by
// the row helper. The widgets become children of the page, which deletes them.
void CVideoAnalyseConfigForm::setupUi(QWidget *page)
{
    gridLayout = named(new QGridLayout(page), "gridLayout");
    checkBoxEnable = checkBox(page, "checkBoxEnable", "Enable");
    gridLayout->addWidget(checkBoxEnable, 0, 0);
    // The :: is needed because the form has a member called label that hides the helper function
    // of the same name.
    label = ::label(page, "label", "Arithmetic");
    gridLayout->addWidget(label, 1, 0);
    comboBoxArithmetic = named(new QComboBox(page), "comboBoxArithmetic");
    gridLayout->addWidget(comboBoxArithmetic, 1, 1, 1, 2);
    label_2 = ::label(page, "label_2", "Period");
    gridLayout->addWidget(label_2, 2, 0);
    toolButtonPeriodSetting = toolButton(page, "toolButtonPeriodSetting", "Setting");
    gridLayout->addWidget(toolButtonPeriodSetting, 2, 1);
    label_3 = ::label(page, "label_3", "Regulation");
    gridLayout->addWidget(label_3, 2, 4);
    toolButtonRegulationSetting = toolButton(page, "toolButtonRegulationSetting", "Setting");
    // Stays disabled until onEnableCheckStatusChanged sees the Enable box checked.
    toolButtonRegulationSetting->setEnabled(false);
    gridLayout->addWidget(toolButtonRegulationSetting, 2, 5);
    checkBoxEnableShowTraces = checkBox(page, "checkBoxEnableShowTraces", "Show traces");
    gridLayout->addWidget(checkBoxEnableShowTraces, 2, 6);
    checkBoxEnableRegulation = checkBox(page, "checkBoxEnableRegulation", "DisplayRegulation");
    gridLayout->addWidget(checkBoxEnableRegulation, 2, 7);
    label_4 = ::label(page, "label_4", "Interval");
    gridLayout->addWidget(label_4, 3, 0);
    lineEditInterval = named(new QLineEdit(page), "lineEditInterval");
    gridLayout->addWidget(lineEditInterval, 3, 1);
    label_5 = ::label(page, "label_5", "Seconds");
    gridLayout->addWidget(label_5, 3, 2);
    labelAlarmOut = ::label(page, "labelAlarmOut", "AlarmOut");
    gridLayout->addWidget(labelAlarmOut, 4, 0);
    alarmOutFrame = named(new CCheckGroupWidget(page), "alarmOutFrame");
    alarmOutFrame->setMinimumWidth(240);
    gridLayout->addWidget(alarmOutFrame, 4, 1, 1, 3);
    labelDelayAlarmOut = ::label(page, "labelDelayAlarmOut", "Delay");
    labelDelayAlarmOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(labelDelayAlarmOut, 4, 4);
    lineEditAlarmOutDelay = named(new QLineEdit(page), "lineEditAlarmOutDelay");
    gridLayout->addWidget(lineEditAlarmOutDelay, 4, 5);
    labelSecondsAlarmOut = ::label(page, "labelSecondsAlarmOut", "Seconds");
    gridLayout->addWidget(labelSecondsAlarmOut, 4, 6);
    labelRecord = ::label(page, "labelRecord", "Record");
    gridLayout->addWidget(labelRecord, 5, 0);
    recordFrame = named(new CCheckGroupWidget(page), "recordFrame");
    recordFrame->setMinimumWidth(640);
    gridLayout->addWidget(recordFrame, 5, 1, 1, 7);
    labelDelayRecord = ::label(page, "labelDelayRecord", "Delay");
    gridLayout->addWidget(labelDelayRecord, 6, 0);
    lineEditRecordDelay = named(new QLineEdit(page), "lineEditRecordDelay");
    gridLayout->addWidget(lineEditRecordDelay, 6, 1);
    labelSecondsRecord = ::label(page, "labelSecondsRecord", "Seconds");
    gridLayout->addWidget(labelSecondsRecord, 6, 2);
    labelSnapshot = ::label(page, "labelSnapshot", "Snapshot");
    gridLayout->addWidget(labelSnapshot, 7, 0);
    snapFrame = named(new CCheckGroupWidget(page), "snapFrame");
    snapFrame->setMinimumWidth(640);
    gridLayout->addWidget(snapFrame, 7, 1, 1, 7);
    labelTour = ::label(page, "labelTour", "Tour");
    gridLayout->addWidget(labelTour, 8, 0);
    tourFrame = named(new CCheckGroupWidget(page), "tourFrame");
    tourFrame->setMinimumWidth(640);
    gridLayout->addWidget(tourFrame, 8, 1, 1, 7);
    labelPTZLink = ::label(page, "labelPTZLink", "PTZ Activation");
    gridLayout->addWidget(labelPTZLink, 9, 0);
    comboBoxPTZActivitionChannel = named(new QComboBox(page), "comboBoxPTZActivitionChannel");
    gridLayout->addWidget(comboBoxPTZActivitionChannel, 9, 1, 1, 2);
    comboBoxPTZActionOpr = named(new QComboBox(page), "comboBoxPTZActionOpr");
    gridLayout->addWidget(comboBoxPTZActionOpr, 9, 3);
    lineEditPTZActivitionParam = named(new QLineEdit(page), "lineEditPTZActivitionParam");
    gridLayout->addWidget(lineEditPTZActivitionParam, 9, 4);

    // Builds one row of label and combo box pairs. The cells carry the addresses of the form's
    // members so that the helper can fill them in, and the names run in step with the cells: label
    // name, combo name, label text. Both lists must therefore have the same length, because the
    // name iterator is not checked against its end.
    const auto row = [&](int r, std::initializer_list<std::pair<QLabel **, QComboBox **>> cells,
                         std::initializer_list<std::tuple<const char *, const char *, const char *>> names) {
        auto *box = new QHBoxLayout;
        box->setSpacing(CConfigPageBase::scaled(15));
        auto name = names.begin();
        for (const auto &[l, c] : cells) {
            *l = ::label(page, std::get<0>(*name), std::get<2>(*name));
            *c = named(new QComboBox(page), std::get<1>(*name));
            box->addWidget(*l);
            box->addWidget(*c);
            ++name;
        }
        // The expanding spacer takes the spare width and keeps the pairs together on the left.
        box->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gridLayout->addLayout(box, r, 0, 1, 7);
    };
    row(10, {{&labelShowMessage, &comboBoxShowMessage}, {&labelSendEmail, &comboBoxSendEmail},
             {&labelWriteLog, &comboBoxWriteLog}},
        {{"labelShowMessage", "comboBoxShowMessage", "Show Message"},
         {"labelSendEmail", "comboBoxSendEmail", "Send Email"},
         {"labelWriteLog", "comboBoxWriteLog", "Write Log"}});
    row(11, {{&labelBuzzer, &comboBoxBuzzer}, {&labelFTP, &comboBoxFTP}, {&labelPMS, &comboBoxPhoneReport}},
        {{"labelBuzzer", "comboBoxBuzzer", "Buzzer"},
         {"labelFTP", "comboBoxFTP", "FTP"},
         {"labelPMS", "comboBoxPhoneReport", "Phone Report"}});
    // Row 12 takes the spare height, which holds the buttons of row 13 at the bottom.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 12, 0);
    toolButtonApply = toolButton(page, "toolButtonApply", "Apply");
    gridLayout->addWidget(toolButtonApply, 13, 5);
    toolButtonOK = toolButton(page, "toolButtonOK", "OK");
    gridLayout->addWidget(toolButtonOK, 13, 6);
    toolButtonCancel = toolButton(page, "toolButtonCancel", "Cancel");
    gridLayout->addWidget(toolButtonCancel, 13, 7);
}

CVideoAnalyseConfig::CVideoAnalyseConfig(QWidget *parent)
    : CAlarmLinkPage(parent), ui(std::make_unique<CVideoAnalyseConfigForm>())
{
    ui->setupUi(this);
    // The address of _config is handed over here, and the linkage set-up below dereferences
    // _config, so this order has to stay.
    init(kType, &_config);

    AlarmLinkWidgets w = formLinkWidgets(ui.get());
    w.periodLabel = ui->label_2;
    w.period = ui->toolButtonPeriodSetting;
    w.alarmOutSecondsLabel = ui->labelSecondsAlarmOut;
    w.recordSecondsLabel = ui->labelSecondsRecord;
    // The linkage works on the hEvent block inside the page's own record, not on a separate
    // structure.
    setUpLinkage(w, &_config->stAnalyseConfig.hEvent);
    limitUi();
    // The validator limits what is typed. A value set by setText is not checked, so a stored
    // interval above 600 still shows.
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kIntervalMax, ui->lineEditInterval));
    for (QWidget *button : {static_cast<QWidget *>(ui->toolButtonApply), static_cast<QWidget *>(ui->toolButtonOK),
                            static_cast<QWidget *>(ui->toolButtonCancel)})
        spareFromEnable(button);

    // The dialogs are created once as children of the page and used again for each opening, so
    // their contents have to be loaded before every exec().
    _regulationPainting = new CRegulationPainting(this);
    _foodsRegulationSetting = new CRegulationGoods(this);
    _diagnosisRegulationSetting = new CRegulationdiagnosis(this);
    _intelligentDomeCamera = new CRegulationDomeCamera(this);
    // The list type is written out because the four pointers have different classes and a braced
    // list cannot deduce a common one.
    for (QWidget *dialog : std::initializer_list<QWidget *>{_regulationPainting, _foodsRegulationSetting,
                                                          _diagnosisRegulationSetting, _intelligentDomeCamera})
        dialog->hide();

    connect(this, &CVideoAnalyseConfig::updateRuleCapturePic, this, &CVideoAnalyseConfig::onRuleCapturepicType);
    // A picture is passed on from signal to signal: this page's signal triggers the dialog's own
    // updateCapturePic, so the page needs no knowledge of how the dialog uses the path.
    connect(this, &CVideoAnalyseConfig::updateRulePEACapturepic, _regulationPainting,
            &CRegulationPainting::updateCapturePic);
    connect(this, &CVideoAnalyseConfig::updateRuleOSACapturepic, _foodsRegulationSetting,
            &CRegulationGoods::updateCapturePic);
    connect(this, &CVideoAnalyseConfig::updateRuleBCTCapturepic, _intelligentDomeCamera,
            &CRegulationDomeCamera::updateCapturePic);
    connect(_intelligentDomeCamera, &CRegulationDomeCamera::ptzControllOrder, this,
            &CVideoAnalyseConfig::ptzControllOrder);
    connectAlarmButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    connect(ui->toolButtonRegulationSetting, &QToolButton::clicked, this, &CVideoAnalyseConfig::onFunctionChoice);
    connect(ui->comboBoxArithmetic, &QComboBox::currentIndexChanged, this, &CVideoAnalyseConfig::onArithmethisChoice);
    // A dialog does not write to the page's record; the page fetches the result when the dialog
    // signals that its rule is ready.
    connect(_regulationPainting, &CRegulationPainting::getStrRulePea, this, &CVideoAnalyseConfig::onGetStrRulePea);
    connect(_foodsRegulationSetting, &CRegulationGoods::getStrPuleOSC, this, &CVideoAnalyseConfig::onGetStrRuleOSC);
    connect(_diagnosisRegulationSetting, &CRegulationdiagnosis::getStrRuleAVD, this,
            &CVideoAnalyseConfig::onGetStrRulwAVD);
    connect(_intelligentDomeCamera, &CRegulationDomeCamera::getStrRuleBCT, this,
            &CVideoAnalyseConfig::onGetStrRulwBCT);

    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel, ui->toolButtonPeriodSetting,
                     ui->toolButtonRegulationSetting});
    // The style sheet knows this page by this spelling.
    setObjectName(QStringLiteral("DeviceCOnfigWidget_CVideoAnalyseConfig"));
}

CVideoAnalyseConfig::~CVideoAnalyseConfig() = default;

void CVideoAnalyseConfig::limitUi()
{
    limitLinkUi();
    const QSize field(scaled(130), scaled(22));
    const QSize label(scaled(90), scaled(22));
    const QSize button(scaled(75), scaled(25));
    ui->label->setFixedSize(label);
    ui->labelPTZLink->setMinimumSize(label);
    // The list is as wide as its longest algorithm name, at least 130.
    ui->comboBoxArithmetic->setMinimumWidth(field.width());
    ui->comboBoxArithmetic->setFixedHeight(field.height());
    ui->comboBoxArithmetic->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->lineEditInterval->setFixedSize(field);
    ui->lineEditRecordDelay->setFixedSize(field);
    ui->lineEditAlarmOutDelay->setFixedSize(scaled(80), scaled(22));
    for (QCheckBox *box : {ui->checkBoxEnableShowTraces, ui->checkBoxEnableRegulation})
        box->setFixedHeight(scaled(22));
    // At least 75 wide, wider where the style sheet's padding needs it.
    for (QToolButton *b : {ui->toolButtonPeriodSetting, ui->toolButtonRegulationSetting, ui->toolButtonApply,
                           ui->toolButtonOK, ui->toolButtonCancel}) {
        // The minimum and maximum heights are equal, which fixes the height, while QWIDGETSIZE_MAX
        // leaves the width free to grow.
        b->setMinimumSize(button);
        b->setMaximumSize(QWIDGETSIZE_MAX, button.height());
    }
}

int CVideoAnalyseConfig::currentModuleType() const
{
    // The list holds just the algorithms the channel offers, so an index says nothing about the
    // type. With only the first and last algorithm offered, index 1 is the dome camera, not items
    // care. Without a current item the result is -1.
    const int index = ui->comboBoxArithmetic->currentIndex();
    return index < 0 ? -1 : ui->comboBoxArithmetic->itemData(index).toInt();
}

// Points into the page's record, so writing through it changes the configuration directly. Null
// means that the channel has no dome entry, and callers have to test for it.
Kestrin_BALLCAMERA_COVER_S *CVideoAnalyseConfig::domeCover() const
{
    if (m_Channel < 0 || m_Channel >= kKestrinDomeChannels)
        return nullptr;
    return &_config->stBallCameraTrackParamAll.vTrackDetect[m_Channel];
}

void CVideoAnalyseConfig::fillAlgorithms(int channel)
{
    const tagKestrin_ANALYZEABILITY &a = _config->stAnalyseAbility;
    // The ability arrays are indexed by channel, so the range test stands before each access in
    // the && chains below.
    const bool inRange = channel >= 0 && channel < kKestrinAnalysisChannels;
    const tagKestrin_SystemFunction *functions = _commonInfo.deviceFunction;
    // The dome flag comes from the device's function table, which may be null. The channel limit
    // is the same as in domeCover(), so the algorithm is not offered for a channel without a cover
    // entry.
    const bool dome = functions && functions->vOtherFunction[OtherFunction_BALL_CAMERA_TRACK_DETECT] != 0
        && channel >= 0 && channel < kKestrinDomeChannels;
    const bool offered[] = {inRange && a.uIntelPEA[channel] != 0, inRange && a.uIntelOSC[channel] != 0,
                            inRange && a.uIntelAVD[channel] != 0, dome};
    QComboBox *list = ui->comboBoxArithmetic;
    // Clearing and refilling changes the current index, so onArithmethisChoice can run several
    // times before the final selection is made below.
    list->clear();
    for (int i = 0; i < int(std::size(kAlgorithms)); ++i)
        if (offered[i])
            list->addItem(tr(kAlgorithms[i].name), kAlgorithms[i].moduleType);
    // A module type no item stands for (3, or one the channel cannot run)
    // leaves the list without a current item, and the type as it was.
    list->setCurrentIndex(list->findData(_config->stAnalyseConfig.moduleType));
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------
void CVideoAnalyseConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    // A reply that is not for this page and channel is dropped before anything changes.
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update VideoAnalyse";
    // Has to be set before domeCover() is used further down, because that picks the cover entry by
    // m_Channel.
    m_Channel = nChannel;
    onEnableAllControl(nResult != 0);
    tagKestrin_ANALYSECONFIG &config = _config->stAnalyseConfig;

    fillAlgorithms(nChannel);
    ui->checkBoxEnable->setChecked(flagOf(config.bEnable));
    ui->lineEditInterval->setText(QString::number(config.hEvent.iEventLatch));

    AlarmLinkAbility ability;
    ability.phoneReport = flagOf(_config->bPMS);
    ability.record = true;
    ability.snapshot = flagOf(_config->bSnap);
    ability.ftp = true;
    ability.ptz = flagOf(_config->bPtz);
    ability.writeLog = flagOf(_config->bWriteLog);
    // The two counts are added in 64 bits and then limited to the int range: 2000000000 plus
    // 2000000000 gives INT_MAX instead of overflowing, and a negative sum gives 0.
    ability.channels = int(qBound(qint64(0), qint64(_config->nDigChnCount) + _config->nGenChnCount, qint64(INT_MAX)));
    ability.alarmOuts = _config->nAlarmOutCount;
    loadLinkage(ability, flagOf(config.bEnable));

    const int module = currentModuleType();
    const bool noTraces = module == Kestrin_MODULE_TYPE_AVD;
    ui->checkBoxEnableShowTraces->setVisible(!noTraces);
    ui->checkBoxEnableRegulation->setVisible(!noTraces);
    // Comes after loadLinkage, which works on the same widgets, so that the lock is applied last.
    if (tracksByItself(config.moduleType))
        ControlButtonDisplayEnable(false);

    tagKestrin_RULECONFIG &rules = config.stRuleConfig;
    // Goes by the stored module type, not by the list, so a type the list does not offer still
    // gets its rule loaded. Each branch reads the display flags from its own rule block.
    switch (config.moduleType) {
    case Kestrin_MODULE_TYPE_PEA:
        ui->checkBoxEnableShowTraces->setChecked(rules.stRulePea.iShowTrack != 0);
        ui->checkBoxEnableRegulation->setChecked(rules.stRulePea.iShowRule != 0);
        _regulationPainting->setGainDataValue(&rules.stRulePea);
        break;
    case Kestrin_MODULE_TYPE_OSC:
        ui->checkBoxEnableShowTraces->setChecked(rules.stRuleOSC.iShowTrack != 0);
        ui->checkBoxEnableRegulation->setChecked(rules.stRuleOSC.iShowRule != 0);
        _foodsRegulationSetting->setGainGoodsDataValue(&rules.stRuleOSC, 0);
        break;
    case Kestrin_MODULE_TYPE_AVD: {
        const tagKestrin_SystemFunction *functions = _commonInfo.deviceFunction;
        _diagnosisRegulationSetting->setGainDataValue(
            &rules.stRuleAVD, functions && functions->vAlarmFunction[AlarmFucntion_NewVideoAnalyze] != 0);
        break;
    }
    case Kestrin_MODULE_TYPE_BCT:
        ui->checkBoxEnableShowTraces->setChecked(rules.stRuleBCT.iShowTrack != 0);
        // Without a cover entry for the channel the dome dialog is left as it was.
        if (Kestrin_BALLCAMERA_COVER_S *cover = domeCover())
            _intelligentDomeCamera->setGainDomeCameraDataValue(&rules.stRuleBCT, m_Channel, cover);
        break;
    default:
        break;
    }
    // Called directly because setChecked emits no change when the box already had that state, and
    // the locks have to follow the new record in either case.
    onEnableCheckStatusChanged(flagOf(config.bEnable) ? Qt::Checked : Qt::Unchecked);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// ---------------------------------------------------------------------------
// Locks
// ---------------------------------------------------------------------------
void CVideoAnalyseConfig::ControlButtonDisplayEnable(bool on)
{
    // The trace box is shown or hidden, while the linkage widgets stay visible and are only
    // enabled or greyed.
    ui->checkBoxEnableShowTraces->setVisible(on);
    // The Enable box, the algorithm list and the rule button are deliberately absent from this
    // list: with the linkage locked, the operator can still switch algorithm and open its dialog.
    const QList<QWidget *> linkage{
        ui->toolButtonPeriodSetting, ui->alarmOutFrame, ui->recordFrame, ui->snapFrame, ui->tourFrame,
        ui->lineEditInterval, ui->lineEditAlarmOutDelay, ui->lineEditRecordDelay, ui->comboBoxShowMessage,
        ui->comboBoxSendEmail, ui->comboBoxWriteLog, ui->comboBoxBuzzer, ui->comboBoxFTP, ui->comboBoxPhoneReport,
        ui->comboBoxPTZActivitionChannel, ui->comboBoxPTZActionOpr, ui->labelAlarmOut, ui->labelDelayAlarmOut,
        ui->labelSecondsAlarmOut, ui->labelDelayRecord, ui->labelRecord, ui->labelSnapshot, ui->labelTour,
        ui->labelPTZLink, ui->labelShowMessage, ui->labelSendEmail, ui->labelWriteLog, ui->labelBuzzer, ui->labelFTP,
        ui->labelPMS};
    for (QWidget *w : linkage)
        w->setEnabled(on);
}

void CVideoAnalyseConfig::onArithmethisChoice(int index)
{
    // Index -1 arrives when the list is cleared or nothing is selected; it is mapped to module -1,
    // as in currentModuleType().
    const int module = index < 0 ? -1 : ui->comboBoxArithmetic->itemData(index).toInt();
    const bool noTraces = module == Kestrin_MODULE_TYPE_AVD;
    ui->checkBoxEnableShowTraces->setVisible(!noTraces);
    ui->checkBoxEnableRegulation->setVisible(!noTraces);
    ControlButtonDisplayEnable(!tracksByItself(module));
}

// The base class runs first, so the lock for self-tracking modules is applied over whatever it did
// to the same widgets. A partially checked state counts as off for the rule button.
void CVideoAnalyseConfig::onEnableCheckStatusChanged(int state)
{
    CAlarmLinkPage::onEnableCheckStatusChanged(state);
    ui->toolButtonRegulationSetting->setEnabled(state == Qt::Checked);
    if (tracksByItself(_config->stAnalyseConfig.moduleType))
        ControlButtonDisplayEnable(false);
}

// ---------------------------------------------------------------------------
// Rule dialogs
// ---------------------------------------------------------------------------
void CVideoAnalyseConfig::onFunctionChoice()
{
    tagKestrin_RULECONFIG &rules = _config->stAnalyseConfig.stRuleConfig;
    // Uses the algorithm selected in the list, which may not be saved yet, so a newly picked
    // algorithm can have its rule edited before Apply.
    switch (currentModuleType()) {
    case Kestrin_MODULE_TYPE_PEA:
        // The request has to go out before exec(), which returns only once the dialog is closed.
        emit catchRulePicture(kPerimeterPicture);
        _regulationPainting->setGainDataValue(&rules.stRulePea);
        _regulationPainting->exec();
        break;
    case Kestrin_MODULE_TYPE_OSC:
        emit catchRulePicture(kObjectPicture);
        _foodsRegulationSetting->setGainGoodsDataValue(&rules.stRuleOSC,
                                                       int(_config->stAnalyseAbility.uAlgorithmOSC));
        _foodsRegulationSetting->exec();
        break;
    case Kestrin_MODULE_TYPE_AVD:
        _diagnosisRegulationSetting->setGainDataValue(&rules.stRuleAVD, false);
        _diagnosisRegulationSetting->exec();
        break;
    case Kestrin_MODULE_TYPE_BCT:
        // For a channel without a cover entry the button does nothing.
        if (Kestrin_BALLCAMERA_COVER_S *cover = domeCover()) {
            _intelligentDomeCamera->setGainDomeCameraDataValue(&rules.stRuleBCT, m_Channel, cover);
            _intelligentDomeCamera->exec();
        }
        break;
    default:
        break;
    }
}

// Routes a captured picture to its dialog by tag: 1 to the perimeter, 2 to the object and 4 to the
// dome dialog. Other tags are ignored.
void CVideoAnalyseConfig::onRuleCapturepicType(QString path, int type)
{
    switch (type) {
    case kPerimeterPicture:
        emit updateRulePEACapturepic(path);
        break;
    case kObjectPicture:
        emit updateRuleOSACapturepic(path);
        break;
    case kDomePicture:
        emit updateRuleBCTCapturepic(path);
        break;
    default:
        break;
    }
}

void CVideoAnalyseConfig::onGetStrRulePea()
{
    // Fields are copied one by one so that iShowTrack and iShowRule, which belong to this page's
    // check boxes, stay out of it.
    tagKestrin_PEA_RULE_S &to = _config->stAnalyseConfig.stRuleConfig.stRulePea;
    const tagKestrin_PEA_RULE_S &from = *_regulationPainting->regulation();
    to.iPerimeterEnable = from.iPerimeterEnable;
    // This flag selects the block to copy. With it set, the tripwire block is taken and the
    // perimeter block in the record keeps its previous contents, and the other way round when it
    // is 0.
    to.iTripWireEnable = from.iTripWireEnable;
    if (to.iTripWireEnable != 0)
        to.stTripwireRulePara = from.stTripwireRulePara;
    else
        to.stPerimeterRulePara = from.stPerimeterRulePara;
}

void CVideoAnalyseConfig::onGetStrRuleOSC()
{
    tagKestrin_OSC_RULE_S &to = _config->stAnalyseConfig.stRuleConfig.stRuleOSC;
    const tagKestrin_OSC_RULE_S &from = *_foodsRegulationSetting->regulation();
    to.iAbandumEnable = from.iAbandumEnable;
    to.iStolenEnable = from.iStolenEnable;
    to.iNoParkingEnable = from.iNoParkingEnable;
    // One parameter block is copied, in the order abandoned, stolen, no parking. With the first
    // two flags both set, only the abandoned block is taken; with no flag set, the no parking
    // block is.
    if (from.iAbandumEnable != 0)
        to.stObjAbandumRulePara = from.stObjAbandumRulePara;
    else if (from.iStolenEnable != 0)
        to.stObjStolenRulePara = from.stObjStolenRulePara;
    else
        to.stNoParkingRulePara = from.stNoParkingRulePara;
}

void CVideoAnalyseConfig::onGetStrRulwAVD()
{
    tagKestrin_AVD_RULE_S &to = _config->stAnalyseConfig.stRuleConfig.stRuleAVD;
    const tagKestrin_AVD_RULE_S &from = *_diagnosisRegulationSetting->diagnosisSetting();
    // Just these two fields are taken over; the rest of the block stays as the device sent it.
    to.iLevel = from.iLevel;
    to.iChangeEnable = from.iChangeEnable;
}

void CVideoAnalyseConfig::onGetStrRulwBCT()
{
    Kestrin_BALLCAMERA_COVER_S *cover = domeCover();
    // Without a cover entry the whole result is dropped, the tracking rule included, so masks and
    // rule are taken together or not at all.
    if (!cover)
        return;
    const Kestrin_BALLCAMERA_COVER_S &masks = *_intelligentDomeCamera->coverage();
    cover->MainStatus = masks.MainStatus;
    // The sizes come from the destination arrays, and both sides are the same type, so the copies
    // cover the arrays exactly.
    std::memcpy(cover->iRectEnable, masks.iRectEnable, sizeof cover->iRectEnable);
    std::memcpy(cover->astMaskRect, masks.astMaskRect, sizeof cover->astMaskRect);
    tagKestrin_BCT_RULE_S &to = _config->stAnalyseConfig.stRuleConfig.stRuleBCT;
    const tagKestrin_BCT_RULE_S &from = *_intelligentDomeCamera->rule();
    // The trace flag of this rule is not among the copied fields and keeps the stored value.
    to.iBallCameraTrackEnable = from.iBallCameraTrackEnable;
    to.iChooseYype = from.iChooseYype;
    to.iTrackSpeed = from.iTrackSpeed;
    to.iTrackSize = from.iTrackSize;
    to.iChangeRatioLimit = from.iChangeRatioLimit;
    to.tPresetPointTrack = from.tPresetPointTrack;
    to.tCruiseTrack = from.tCruiseTrack;
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
bool CVideoAnalyseConfig::alarmOutDelayInRange()
{
    // A delay the record hides is the device's own: it goes back as read.
    if (_config->nAlarmOutCount <= 0)
        return true;
    // So is one the operator left as it showed, in range or not.
    if (KeptValue::filled(ui->lineEditAlarmOutDelay) && !KeptValue::edited(ui->lineEditAlarmOutDelay))
        return true;
    // An empty field converts to 0 and is therefore refused by the lower limit.
    const int delay = ui->lineEditAlarmOutDelay->text().toInt();
    if (delay < kAlarmOutDelayMin) {
        FancyMessageBox::showMessage(tr("The time of intelligentAnalyse delay must be more than the 10!"));
        return false;
    }
    if (delay > kAlarmOutDelayMax) {
        FancyMessageBox::showMessage(tr("The time of intelligentAnalyse delay must be less than the 3000!"));
        return false;
    }
    return true;
}

void CVideoAnalyseConfig::onSaveConfig()
{
    tagKestrin_ANALYSECONFIG &config = _config->stAnalyseConfig;
    config.bEnable = ui->checkBoxEnable->isChecked();
    const int module = currentModuleType();
    // With nothing selected the stored module type stays, so saving does not overwrite a type that
    // the list could not show.
    if (module >= 0)
        config.moduleType = module;
    tagKestrin_RULECONFIG &rules = config.stRuleConfig;
    const int traces = ui->checkBoxEnableShowTraces->isChecked() ? 1 : 0;
    const int rule = ui->checkBoxEnableRegulation->isChecked() ? 1 : 0;
    // The display flags go to the rule block of the selected algorithm, the same place
    // onUpdateConfig reads them from. Blocks of algorithms that are not selected keep their flags.
    if (module == Kestrin_MODULE_TYPE_PEA) {
        rules.stRulePea.iShowTrack = traces;
        rules.stRulePea.iShowRule = rule;
    } else if (module == Kestrin_MODULE_TYPE_OSC) {
        rules.stRuleOSC.iShowTrack = traces;
        rules.stRuleOSC.iShowRule = rule;
    }
    // Takes the number as shown; an empty field is stored as 0.
    config.hEvent.iEventLatch = ui->lineEditInterval->text().toInt();
    // The alarm output delay has this page's own words; the linkage checks
    // the rest (and this delay again, which then passes).
    if (!alarmOutDelayInRange() || !saveLinkage())
        return;
    // Reached only when both checks passed; a refused delay also stops saveLinkage() from running.
    CConfigPageBase::onSaveConfig();
}
