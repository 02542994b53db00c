/*
 * Shows one camera channel's parameters on a settings page and writes the operator's choices back
 * into the same record. A reply enters at onUpdateConfig, which rebuilds the lists that depend on
 * the device, shows or hides rows by its support flags and fills the fields from _config. Saving
 * runs the other way: onSaveCameraConfig checks the edited exposure times, copies the fields into
 * _config and then calls the base class. Both directions find the channel's entry with boundEntry,
 * and KeptValue holds stored values that a field cannot show so that they survive an unedited
 * save. The debug texts are separate from the record: sendDebug sends them through m_debugWait,
 * and their results end in a message box.
 */
#include "ccameraparamconfig.h"
#include "core/debuglog.h"
#include "core/answerwait.h"

#include "ui_ccameraparamconfig.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "records/cameraparam.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QDebug>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kTypeCameraParam = DeviceConfig_CameraParamConfig;
constexpr int kTypeDebugText = DeviceConfig_BUGINFO;
constexpr int kTypeDebugSave = DeviceConfig_BUGINFOSAVE;
// Passed as the channel of both debug requests, in place of a camera channel.
constexpr int kWholeDevice = -1;
// "debugsave" with its terminating zero.
constexpr char kDebugSaveCommand[] = "debugsave";
// Nine letters and the zero. on_btnSave_clicked sends the whole array, so changing the text or its
// type would change the number of bytes the device gets.
static_assert(sizeof(kDebugSaveCommand) == 10);

// The automatic exposure range the device takes, in microseconds.
constexpr int kLeastExposureUs = 100;
// Both limits are accepted values: 80000 is the 80.0 ms that the page shows as the upper time when
// the record holds no range.
constexpr int kMostExposureUs = 80000;
// Turns an exposure time in microseconds into the N of a "1/N" label: 10000 gives 1/100.
constexpr quint32 kMicrosecondsPerSecond = 1000000;

// Day/night modes: the three normal ones, the intelligent double light,
// the two soft light-sensitive ones and the licence plate mode.
constexpr int kModeStarIr = 0;
// Mode 1 has no constant of its own; it is covered by the loops and tests that run from
// kModeStarIr to this one.
constexpr int kModeBlackAndWhite = 2;
constexpr int kModeIntellMotion = 3;
constexpr int kModeWarmLight = 4;
constexpr int kModeIntelligentInfrared = 5;
constexpr int kModeLicensePlate = 6;
// The number of names fillLists stores in m_strDayNightMode. A new mode needs a name there as
// well, since that array is indexed by the mode's value.
constexpr int kDayNightModes = 7;

// Fisheye mountings and the scenes each offers.
constexpr int kAppCeiling = 0;
// Mounting 1, the middle entry of the mounting list, has no scenes here, so fillSceneList leaves
// the scene list empty for it.
constexpr int kAppWall = 2;
struct Scene {
    const char *text;
    int value;
};
// The values are what the record stores and they have gaps, so these lists carry their own numbers
// instead of going through addIndexed.
constexpr Scene kCeilingScenes[] = {{"ORIG", 0}, {"R", 1}, {"P360_SEPE", 6}, {"RRRR_R", 10}};
constexpr Scene kWallScenes[] = {{"ORIG", 3}};

// Limits the form, not the range: 100, or up to two digits, a point and one to three decimals,
// such as "80.0" or ".5". A bare "80" is still incomplete to the validator. The range is checked
// in onSaveCameraConfig.
const QString kExposureTimePattern = QStringLiteral("100|([0-9]{0,2}[.][0-9]{1,3})");

// Items whose data is their position: the value the record holds.
void addIndexed(QComboBox *box, const QStringList &texts)
{
    // count() is read before the item is added, so the first text gets 0. The numbering starts at
    // 0 only if the box is empty when this is called.
    for (const QString &text : texts)
        box->addItem(text, box->count());
}

// Support flags arrive as single chars; every value but 0 counts as set, also a negative one where
// char is signed.
bool byteSet(char value)
{
    return value != 0;
}

} // namespace

// Builds the page in an order that matters: lists and slider defaults are set first and most
// signals are connected last, so that the setup does not run the handlers. Values set here are
// placeholders until the first reply fills the page.
CCameraParamConfig::CCameraParamConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CCameraParamConfig)
{
    init(kTypeCameraParam, &_config);
    ui->setupUi(this);
    limitUi();
    connect(ui->lineEditExposureModeTimeLower, &QLineEdit::textChanged, this,
            &CCameraParamConfig::onLeExposureModeTimeChanged);
    connect(ui->lineEditExposureModeTimeUpper, &QLineEdit::textChanged, this,
            &CCameraParamConfig::onLeExposureModeTimeChanged);
    // Comes before the combo box connections below. Adding the first item changes the current
    // index, which would otherwise call the index handlers during setup.
    fillLists();

    // The ranges limit what the operator can choose, not what the record may hold: a stored value
    // outside them is kept by KeptValue.
    ui->horizontalSliderDNCThreshold->setRange(10, 50);
    ui->horizontalSliderDNCThreshold->setValue(20);
    ui->horizontalSliderAESensitivity->setRange(1, 10);
    ui->horizontalSliderAESensitivity->setValue(5);
    ui->SoftPhotoAdjustSlider->setMaximum(5);
    ui->SoftPhotoAdjustSlider->setPageStep(1);
    ui->SoftPhotoAdjustSlider->setValue(3);
    // Hidden at first because the default row is the threshold one; onUpdateConfig and
    // showDayNightRow decide about these three later.
    for (QWidget *w : {static_cast<QWidget *>(ui->SoftPhotoAdjustLabel), static_cast<QWidget *>(ui->SoftPhotoAdjustSlider),
                       static_cast<QWidget *>(ui->SoftPhotoAdjustSliderValue)})
        w->hide();

    // Each validator has its field as parent and is deleted with it.
    for (QLineEdit *edit : {ui->lineEditExposureModeTimeLower, ui->lineEditExposureModeTimeUpper})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(kExposureTimePattern), edit));
    for (QLineEdit *edit :
         {ui->lineEditAGCUpper, ui->lineEditWideDynamicUpper, ui->lineEditAEReference, ui->lineEditClearFogLevel})
        edit->setValidator(new CStrictIntValidator(0, 100, edit));
    // Removes the mouse menu with its paste entry from these fields; typed and keyboard input
    // still passes the validators.
    for (QLineEdit *edit : {ui->lineEditExposureModeTimeLower, ui->lineEditExposureModeTimeUpper,
                            ui->lineEditAGCUpper, ui->lineEditWideDynamicUpper, ui->lineEditAEReference})
        edit->setContextMenuPolicy(Qt::NoContextMenu);

    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel, ui->btnSend, ui->btnSave});
    // The debug texts end with their result, or fail after the window's
    // time limit.
    m_debugWait = new CAnswerWait(this);
    // At the time limit there is no result from the device, so the fixed timeout result is
    // reported through the same function as a refusal.
    connect(m_debugWait, &CAnswerWait::expired, this,
            [this] { debugFailed(CAnswerWait::kTimeoutResult); });
    // Brings a request together with its result, so it can go straight to debugAnswered without
    // the matching that onDebugSaved has to do.
    connect(m_debugWait, &CAnswerWait::settled, this,
            [this](const CAnswerWait::Request &r, int result) { debugAnswered(r.type, result); });
    // The sender is the shared CGlobalLogic object, not this page, so onDebugSaved has to sort the
    // results by type and device itself.
    connect(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved, this, &CCameraParamConfig::onDebugSaved);
    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    connect(ui->horizontalSliderDNCThreshold, &QSlider::valueChanged, this,
            &CCameraParamConfig::onSliderValueChangedDNCT);
    connect(ui->horizontalSliderAESensitivity, &QSlider::valueChanged, this,
            &CCameraParamConfig::onSliderValueChangedAE);
    connect(ui->SoftPhotoAdjustSlider, &QSlider::valueChanged, this, &CCameraParamConfig::onSliderValueChangedSP);
    connect(ui->sliderLDC, &QSlider::valueChanged, this, &CCameraParamConfig::onSliderValueChangedLDC);
    connect(ui->comboBoxExposureMode, &QComboBox::currentIndexChanged, this,
            &CCameraParamConfig::onCurrentIndexChangedScene);
    connect(ui->comboBoxAGC, &QComboBox::currentIndexChanged, this, &CCameraParamConfig::onCurrentIndexAGC);
    connect(ui->comboBoxWideDynamic, &QComboBox::currentIndexChanged, this,
            &CCameraParamConfig::onCurrentIndexWideDynamic);
    connect(ui->comboBoxClearFog, &QComboBox::currentIndexChanged, this,
            &CCameraParamConfig::onCurrentIndexClearFogChanged);
    connect(ui->comboBoxDayNightMode, &QComboBox::currentIndexChanged, this,
            &CCameraParamConfig::onCurrentIndexDayNightModeChanged);
}

CCameraParamConfig::~CCameraParamConfig()
{
    // The form object is not a QObject child and must be deleted by hand. m_debugWait was created
    // with this page as parent and goes with it.
    delete ui;
}

// Gives the lists their first contents. Most of them stay as filled here; the exposure, day/night
// and scene lists are rebuilt for the device by onUpdateConfig.
void CCameraParamConfig::fillLists()
{
    // The index is the mode's stored value. The names are kept as members because onUpdateConfig
    // takes them again when it rebuilds the list.
    m_strDayNightMode[0] = tr("Star IR");
    m_strDayNightMode[1] = tr("Full Color");
    m_strDayNightMode[2] = tr("BlackAndWhiteMode");
    m_strDayNightMode[3] = tr("IntellMotionDetect");
    m_strDayNightMode[4] = tr("WarmLight");
    m_strDayNightMode[5] = tr("IntelligentInfrared");
    m_strDayNightMode[6] = tr("LicensePlateMode");
    // Offers each mode until a reply tells which ones the device supports.
    for (int mode = 0; mode < kDayNightModes; ++mode)
        ui->comboBoxDayNightMode->addItem(m_strDayNightMode[mode], mode);

    const QStringList offOn{tr("OFF"), tr("ON")};
    // Level 0 stands for automatic exposure; fillExposureList adds the manual levels after it once
    // the device's times are known.
    ui->comboBoxExposureMode->addItem(tr("Auto"), 0);
    addIndexed(ui->comboBoxSceneMode, {tr("Auto"), tr("Indoor"), tr("Outdoor")});
    addIndexed(ui->comboBoxVideoProfile, {tr("Style1"), tr("Style2"), tr("Style3")});
    // These positions are stored doubled: "Middle", position 2, is saved as 4 and read back as 4
    // >> 1 = 2.
    addIndexed(ui->comboBoxSlowShutter, {tr("None"), tr("Low"), tr("Middle"), tr("Strong")});
    QStringList levels;
    for (int level = 0; level <= 5; ++level)
        levels << QString::number(level);
    addIndexed(ui->comboBoxDayNTLevel, levels);
    addIndexed(ui->comboBoxNightNTLevel, levels);
    addIndexed(ui->comboBoxParamMode, {tr("NormalMode"), tr("CorridorMode1"), tr("Reflection"), tr("CorridorMode2")});
    addIndexed(ui->comboBoxIRCUT, {tr("SyncSwitch"), tr("AutoSwitch")});
    for (QComboBox *box : {ui->comboBoxAGC, ui->comboBoxWideDynamic, ui->comboBoxClearFog, ui->comboBoxBlacklight,
                           ui->comboBoxMirror, ui->comboBoxAntiFlashing, ui->comboBoxAutoIris, ui->comboBoxFlip,
                           ui->comboBoxIRSwap, ui->comboBoxNoRedFaceExposure})
        addIndexed(box, offOn);
    // Shows neither OFF nor ON before a record has been read.
    ui->comboBoxClearFog->setCurrentIndex(-1);
    // Matches the mounting selected just below, position 0, which is the ceiling.
    fillSceneList(kAppCeiling);
    addIndexed(ui->comboBoxFisheyeApp, {tr("Ceil"), tr("Tabl"), tr("Wall")});
    ui->comboBoxFisheyeApp->setCurrentIndex(0);
    // The mounting is the camera's; the page only shows it.
    ui->comboBoxFisheyeApp->setEnabled(false);
}

// Gives the fields fixed sizes, each passed through scaled, so that rows stay aligned whatever the
// lists hold or however long a translated text is. A text wider than its widget does not widen it.
void CCameraParamConfig::limitUi()
{
    ui->gridLayout->setContentsMargins(scaled(20), scaled(20), scaled(20), scaled(20));
    ui->gridLayout->setHorizontalSpacing(scaled(15));
    ui->gridLayout->setVerticalSpacing(scaled(15));
    const QSize timeField(scaled(80), scaled(22));
    ui->lineEditExposureModeTimeLower->setFixedSize(timeField);
    ui->lineEditExposureModeTimeUpper->setFixedSize(timeField);
    ui->SoftPhotoAdjustSlider->setFixedHeight(scaled(22));
    ui->horizontalSliderDNCThreshold->setFixedHeight(scaled(22));
    const QSize wide(scaled(150), scaled(22));
    // The element type is spelled out because the list mixes combo boxes, line edits and sliders,
    // from which no common pointer type is deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->comboBoxExposureMode, ui->comboBoxDayNightMode, ui->comboBoxSceneMode, ui->comboBoxVideoProfile,
             ui->comboBoxSlowShutter, ui->comboBoxDayNTLevel, ui->comboBoxNightNTLevel, ui->comboBoxAGC,
             ui->comboBoxWideDynamic, ui->comboBoxParamMode, ui->comboBoxIRCUT, ui->comboBoxClearFog,
             ui->comboBoxFisheyeSecene, ui->comboBoxFisheyeApp, ui->lineEditAGCUpper, ui->lineEditWideDynamicUpper,
             ui->lineEditAEReference, ui->lineEditClearFogLevel, ui->lineEditDebugInfo,
             ui->horizontalSliderAESensitivity, ui->sliderLDC})
        w->setFixedSize(wide);
    const QSize onOff(scaled(50), scaled(22));
    for (QComboBox *box : {ui->comboBoxBlacklight, ui->comboBoxMirror, ui->comboBoxAntiFlashing, ui->comboBoxAutoIris,
                           ui->comboBoxFlip, ui->comboBoxIRSwap, ui->comboBoxNoRedFaceExposure})
        box->setFixedSize(onOff);
    const QSize switchLabel(scaled(110), scaled(22));
    for (QLabel *label : {ui->labelBacklight, ui->labelMirror, ui->labelAntiFlash, ui->labelAutoIris, ui->labelFlip,
                          ui->labelIrSwap})
        label->setFixedSize(switchLabel);
    ui->labelNoRedFaceExposure->setFixedSize(scaled(140), scaled(22));
    const QSize small(scaled(75), scaled(22));
    ui->btnSend->setFixedSize(small);
    ui->btnSave->setFixedSize(small);
    const QSize button(scaled(75), scaled(25));
    ui->toolButtonApply->setFixedSize(button);
    ui->toolButtonOK->setFixedSize(button);
    ui->toolButtonCancel->setFixedSize(button);
}

// The index of this page's channel in the record's per-channel arrays, or -1 when it has none, as
// for a negative channel or one equal to kKestrinCameraChannels. Callers must test for -1 before
// indexing.
int CCameraParamConfig::boundEntry()
{
    const int channel = _commonInfo.nChannelNo;
    return channel >= 0 && channel < kKestrinCameraChannels ? channel : -1;
}

// Answers false when the device's function table is absent, the number is outside it or its byte
// is 0, so an unknown function counts as not supported.
bool CCameraParamConfig::capability(int otherFunction) const
{
    const tagKestrin_SystemFunction *functions = _commonInfo.deviceFunction;
    return functions && otherFunction >= 0 && otherFunction < OtherFunction_Num
        && byteSet(functions->vOtherFunction[otherFunction]);
}

// Sorts the times longest first, in place, and returns how many entries count. {1000, 0, 20000}
// becomes {20000, 1000, 0}. The record itself is reordered, and fillExposureList relies on that
// order for its levels.
int CCameraParamConfig::sortSpeeds(tagKestrin_CameraAbility &ability)
{
    // A device may send any count: never sort past the list.
    const int n = std::clamp(int(ability.count), 0, kKestrinCameraSpeeds);
    // After pass i, entry i holds the longest of the times from i on, so later passes need not
    // look at it again.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (ability.speeds[i] < ability.speeds[j])
                std::swap(ability.speeds[i], ability.speeds[j]);
    return n;
}

// Turns a time in milliseconds, as typed, into whole microseconds. Empty or unreadable text gives
// 0 and negative text gives -1, both below the least exposure, so the range check on saving
// refuses them.
int CCameraParamConfig::exposureMicroseconds(const QString &text)
{
    const float ms = text.toFloat();
    // The small addition makes up for decimals that a float holds slightly too low. "0.7" is read
    // as about 0.69999999, which alone would be cut to 699; with 0.0001 added it becomes 700.
    const double us = std::floor((double(ms) + 0.0001) * 1000.0);
    // Written as a negation so that NaN, for which each comparison is false, is turned away
    // together with negative values.
    if (!(us >= 0.0))
        return -1;
    // Capped before the cast, since converting a double beyond int's range is undefined. The cap
    // lies far above the longest exposure and is refused like any time that is too long.
    return us > double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(us);
}

// Rebuilds the exposure list from the times in the record. With 20000, 10000 and 0 it offers Auto
// as level 0, 1/50 as level 1 and 1/100 as level 2. The previous selection is lost, so the caller
// has to set the level afterwards.
void CCameraParamConfig::fillExposureList()
{
    QComboBox *box = ui->comboBoxExposureMode;
    box->clear();
    box->addItem(tr("Auto"), 0);
    tagKestrin_CameraAbility &ability = _config->stCameraAbility;
    // Has to run before the loop: the levels are positions in the sorted list, not in the order
    // the device sent.
    const int n = sortSpeeds(ability);
    // Sorted longest first, so times of 0 come last: the levels of the
    // listed times are their positions.
    for (int i = 0; i < n; ++i)
        if (ability.speeds[i] > 0)
            box->addItem(tr("HandOper") + QStringLiteral("1/%1").arg(kMicrosecondsPerSecond / ability.speeds[i]),
                         i + 1);
}

// Replaces the scenes with those of one mounting; a mounting without a list leaves the box empty.
// The selection is lost, so the stored scene must be set after this call.
void CCameraParamConfig::fillSceneList(int appType)
{
    QComboBox *box = ui->comboBoxFisheyeSecene;
    box->clear();
    // A generic lambda, because the two scene arrays differ in length and so in type.
    const auto add = [box](const auto &scenes) {
        for (const Scene &scene : scenes)
            box->addItem(QString::fromLatin1(scene.text), scene.value);
    };
    if (appType == kAppCeiling)
        add(kCeilingScenes);
    else if (appType == kAppWall)
        add(kWallScenes);
}

// Two sliders share this row and the mode picks one: modes 0 to 2 show the day/night threshold,
// other values show the soft light adjustment. Mode 1 shows the threshold, for example, and mode 4
// the adjustment.
void CCameraParamConfig::showDayNightRow(int mode)
{
    const bool threshold = mode >= kModeStarIr && mode <= kModeBlackAndWhite;
    ui->label_11->setVisible(threshold);
    ui->horizontalSliderDNCThreshold->setVisible(threshold);
    ui->label_13->setVisible(threshold);
    ui->SoftPhotoAdjustLabel->setVisible(!threshold);
    ui->SoftPhotoAdjustSlider->setVisible(!threshold);
    ui->SoftPhotoAdjustSliderValue->setVisible(!threshold);
}

// Fills the page from _config once a reply is accepted. Lists that depend on the device are
// rebuilt before their values are set, because a value can be selected only if its item exists.
// Several handlers are called directly after their widget is set: Qt signals a change only when
// the index or value really differs, so the dependent fields could otherwise keep an earlier
// state.
void CCameraParamConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    // Replies for another type, device or channel must not touch the fields.
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "Update CameraParam Config";
    const int channel = boundEntry();
    if (channel < 0) {
        // The record has no entry for this channel: nothing to show or save.
        qCWarning(lcConfig) << "CCameraParamConfig: channel" << nChannel << "has no camera entry";
        // The base class is still given the reply, so that its own handling of it takes place
        // although no field is filled.
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    // A result of 0 disables the controls; the fields below are filled from _config in either
    // case.
    onEnableAllControl(nResult != 0);
    tagKestrin_CameraParamConfig &r = *_config;
    const tagKestrin_CameraParam &p = r.stCamraParam[channel];
    const tagKestrin_CameraParamEx &ex = r.stCameraParamEx[channel];
    const tagKestrin_CameraAbility &ability = r.stCameraAbility;

    // Comes before the level is set, since the levels offered depend on the times in this record.
    fillExposureList();
    setComboValue(ui->comboBoxExposureMode, p.exposureConfig.level);
    onCurrentIndexChangedScene(ui->comboBoxExposureMode->currentIndex());
    setComboValue(ui->comboBoxSceneMode, int(p.whiteBalance));
    // The times go back as read until the operator edits them: a stored
    // range the device's check would refuse is never refused unedited.
    if (p.exposureConfig.leastTime == 0 && p.exposureConfig.mostTime == 0) {
        // A pair of zeros is shown as the range 0 to 80.0 ms while the kept value stays 0.
        // Unedited, the upper time therefore goes back as 0 and not as 80000.
        KeptValue::setText(ui->lineEditExposureModeTimeLower, QStringLiteral("0"), 0);
        KeptValue::setText(ui->lineEditExposureModeTimeUpper, QStringLiteral("80.0"), 0);
    } else {
        // Three decimals of a millisecond are whole microseconds, so the text loses nothing: 1250
        // shows as "1.250". The lower time goes first, as its change may make
        // onLeExposureModeTimeChanged raise an upper time left from an earlier read; the upper
        // field then gets its own text.
        KeptValue::setText(ui->lineEditExposureModeTimeLower,
                           QString::asprintf("%0.3f", p.exposureConfig.leastTime / 1000.0),
                           p.exposureConfig.leastTime);
        KeptValue::setText(ui->lineEditExposureModeTimeUpper,
                           QString::asprintf("%0.3f", p.exposureConfig.mostTime / 1000.0),
                           p.exposureConfig.mostTime);
    }
    setComboValue(ui->comboBoxBlacklight, int(p.BLCMode));
    setComboValue(ui->comboBoxAutoIris, int(p.apertureMode));

    // Day/night: the modes this device offers.
    QComboBox *dayNight = ui->comboBoxDayNightMode;
    // Clearing and refilling changes the current index, so the day/night handler may run midway.
    // The row and the selection are settled after the last item has been added.
    dayNight->clear();
    // This function works in reverse: a device that sets it hides the three normal modes, and one
    // that does not report it gets them.
    if (!capability(OtherFunction_SUPPORT_HIDE_NORMAL_DAYLIGHTMODE))
        for (int mode = kModeStarIr; mode <= kModeBlackAndWhite; ++mode)
            dayNight->addItem(m_strDayNightMode[mode], mode);
    // Sending debug texts is offered for this one device type; the row is hidden for others.
    const bool debugRow = _commonInfo.nDeviceType == DeviceType_IPC;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelBugInformation, ui->lineEditDebugInfo, ui->btnSend,
                                                       ui->btnSave})
        w->setVisible(debugRow);
    if (flagOf(r.bSupportIntellDoubleLight))
        dayNight->addItem(m_strDayNightMode[kModeIntellMotion], kModeIntellMotion);
    const bool softPhoto = flagOf(r.bSupportSoftPhotoSensitive);
    ui->SoftPhotoAdjustLabel->setVisible(softPhoto);
    ui->SoftPhotoAdjustSlider->setVisible(softPhoto);
    ui->SoftPhotoAdjustSliderValue->setVisible(softPhoto);
    // Filled whether shown or not, so that no value of an earlier read is
    // ever taken for this one.
    KeptValue::setSlider(ui->SoftPhotoAdjustSlider, ex.automaticAdjustment);
    // Called directly because a slider that already stands at the value sends no signal, and the
    // label would keep its old text.
    onSliderValueChangedSP(ui->SoftPhotoAdjustSlider->value());
    if (softPhoto) {
        dayNight->addItem(m_strDayNightMode[kModeWarmLight], kModeWarmLight);
        dayNight->addItem(m_strDayNightMode[kModeIntelligentInfrared], kModeIntelligentInfrared);
    }
    if (capability(OtherFunction_PLATE_DETECT))
        dayNight->addItem(m_strDayNightMode[kModeLicensePlate], kModeLicensePlate);
    showDayNightRow(int(p.dayNightColor));
    // A mode this device does not offer shows no item and goes back as read.
    setComboValue(dayNight, int(p.dayNightColor));

    setComboValue(ui->comboBoxAGC, p.gainConfig.autoGain);
    onCurrentIndexAGC(ui->comboBoxAGC->currentIndex());
    KeptValue::setNumber(ui->lineEditAGCUpper, p.gainConfig.gain);
    KeptValue::setNumber(ui->lineEditAEReference, p.elecLevel);

    setComboValue(ui->comboBoxWideDynamic, ex.broadTrends.autoGain);
    onCurrentIndexWideDynamic(ui->comboBoxWideDynamic->currentIndex());
    const bool wideDynamic = flagOf(r.bSupportBroadTrends);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelWideDynamic, ui->comboBoxWideDynamic,
                                                       ui->labelWideUp, ui->lineEditWideDynamicUpper})
        w->setVisible(wideDynamic);

    const bool corridor = flagOf(r.bSupportCorridorMode);
    ui->labelMode->setVisible(corridor);
    ui->comboBoxParamMode->setVisible(corridor);
    setComboValue(ui->comboBoxParamMode, ex.corridorMode);

    const bool overExposure = byteSet(ability.isSupportPreventOverExpo);
    ui->labelNoRedFaceExposure->setVisible(overExposure);
    ui->comboBoxNoRedFaceExposure->setVisible(overExposure);
    setComboValue(ui->comboBoxNoRedFaceExposure, ex.preventOverExpo);

    const bool ldc = byteSet(ability.isSupportSetLDC);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelLDC, ui->labelLDCValue, ui->sliderLDC})
        w->setVisible(ldc);
    // The range comes from the device and is set before the value, as a slider pulls a value
    // outside its current range back to the nearest end.
    if (ldc)
        ui->sliderLDC->setRange(ability.minLDC, ability.maxLDC);
    // Filled even when the slider is hidden; saving writes it back only for a device that supports
    // it.
    KeptValue::setSlider(ui->sliderLDC, ex.LDCValue);

    KeptValue::setNumber(ui->lineEditWideDynamicUpper, ex.broadTrends.gain);
    // The levels are the even values; an odd one shows no level.
    setComboValue(ui->comboBoxSlowShutter, p.EsShutter % 2 == 0 ? int(p.EsShutter >> 1) : -1);
    setComboValue(ui->comboBoxIRCUT, p.ircut_mode);
    setComboValue(ui->comboBoxDayNTLevel, p.Day_nfLevel);
    setComboValue(ui->comboBoxNightNTLevel, p.Night_nfLevel);
    // A stored threshold outside 10 to 50 cannot be reached by the slider; the label and the save
    // take it from KeptValue instead of the slider's position.
    KeptValue::setSlider(ui->horizontalSliderDNCThreshold, p.dnc_thr);
    KeptValue::setSlider(ui->horizontalSliderAESensitivity, p.ae_sensitivity);
    setComboValue(ui->comboBoxAntiFlashing, int(p.RejectFlicker));
    setComboValue(ui->comboBoxFlip, int(p.PictureFlip));
    setComboValue(ui->comboBoxMirror, int(p.PictureMirror));
    setComboValue(ui->comboBoxIRSwap, p.Ircut_swap);
    setComboValue(ui->comboBoxVideoProfile, ex.style);
    // The value labels say what their sliders hold, changed or not.
    onSliderValueChangedDNCT(ui->horizontalSliderDNCThreshold->value());
    onSliderValueChangedAE(ui->horizontalSliderAESensitivity->value());
    onSliderValueChangedLDC(ui->sliderLDC->value());

    const bool clearFog = flagOf(r.bSupportClearFog);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelClearFog, ui->comboBoxClearFog,
                                                       ui->labelClearFogLevel, ui->lineEditClearFogLevel})
        w->setVisible(clearFog);
    const tagKestrin_CameraClearFog &fog = r.stCameraClearFogAll[channel];
    KeptValue::setFlag(ui->comboBoxClearFog, fog.enable);
    onCurrentIndexClearFogChanged(ui->comboBoxClearFog->currentIndex());
    KeptValue::setNumber(ui->lineEditClearFogLevel, fog.level);

    const bool fisheye = flagOf(r.bSupportFishEyeParam);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelFisheyeApp, ui->comboBoxFisheyeApp,
                                                       ui->labelFisheyeSecene, ui->comboBoxFisheyeSecene})
        w->setVisible(fisheye);
    // The mounting decides which scenes exist, so the list is refilled between setting the
    // mounting and choosing the scene.
    if (fisheye) {
        setComboValue(ui->comboBoxFisheyeApp, r.stFishEyeParam.appType);
        fillSceneList(r.stFishEyeParam.appType);
        setComboValue(ui->comboBoxFisheyeSecene, r.stFishEyeParam.secene);
    }
    // Called last, when the fields already show the new record.
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Drops the success flag: a refused save has already shown its message, or the channel has no
// entry.
void CCameraParamConfig::onSaveConfig()
{
    onSaveCameraConfig();
}

// Copies the fields into the channel's entry and starts the save. False means that nothing was
// saved, because the channel has no entry or an edited time is out of range. Both checks come
// before the first write, so a refusal leaves the record as it was. True means the save was passed
// to the base class, not that the device has accepted it.
bool CCameraParamConfig::onSaveCameraConfig()
{
    const int channel = boundEntry();
    if (channel < 0)
        return false;
    tagKestrin_CameraParamConfig &r = *_config;
    tagKestrin_CameraParam &p = r.stCamraParam[channel];
    tagKestrin_CameraParamEx &ex = r.stCameraParamEx[channel];
    const tagKestrin_CameraAbility &ability = r.stCameraAbility;

    // Position 0 is Auto, the one choice that shows the time fields. With a manual level they are
    // hidden, so they are neither checked nor written.
    if (ui->comboBoxExposureMode->currentIndex() == 0) {
        // Only a time the operator edited is checked and written.
        const auto inRange = [](int us) { return us >= kLeastExposureUs && us <= kMostExposureUs; };
        QLineEdit *lower = ui->lineEditExposureModeTimeLower;
        QLineEdit *upper = ui->lineEditExposureModeTimeUpper;
        // "0.05" becomes 50 and is refused if edited, while "0.1" and "80.0" become 100 and 80000,
        // the two limits, and pass.
        const int least = exposureMicroseconds(lower->text());
        const int most = exposureMicroseconds(upper->text());
        if ((KeptValue::edited(lower) && !inRange(least)) || (KeptValue::edited(upper) && !inRange(most))) {
            FancyMessageBox::showMessage(tr("The exposure time must be more than 0.1 ms and less than 80 ms"));
            return false;
        }
        // Each time is written on its own, so editing one end of the range leaves the other as the
        // device sent it.
        if (KeptValue::edited(lower))
            p.exposureConfig.leastTime = quint32(least);
        if (KeptValue::edited(upper))
            p.exposureConfig.mostTime = quint32(most);
    }
    p.whiteBalance = quint32(comboValue(ui->comboBoxSceneMode));
    const quint32 dayNight = quint32(comboValue(ui->comboBoxDayNightMode));
    // Choosing the intelligent mode switches the channel's human detection
    // on; a mode kept as read leaves it alone.
    if (dayNight == quint32(kModeIntellMotion) && dayNight != p.dayNightColor
        && !flagOf(r.pHumanDetectCfgs[channel].bEnable))
        r.pHumanDetectCfgs[channel].bEnable = true;
    // Must stay after the test above, which compares the chosen mode with the old one: going from
    // 0 to 3 switches detection on, staying at 3 does not.
    p.dayNightColor = dayNight;
    p.apertureMode = quint32(comboValue(ui->comboBoxAutoIris));
    p.gainConfig.autoGain = comboValue(ui->comboBoxAGC);
    KeptValue::storeNumber(ui->lineEditAGCUpper, p.gainConfig.gain);
    p.BLCMode = quint32(comboValue(ui->comboBoxBlacklight));
    KeptValue::storeNumber(ui->lineEditAEReference, p.elecLevel);
    ex.broadTrends.autoGain = comboValue(ui->comboBoxWideDynamic);
    KeptValue::storeNumber(ui->lineEditWideDynamicUpper, ex.broadTrends.gain);
    if (capability(OtherFunction_CORRIDOR_MODE))
        ex.corridorMode = comboValue(ui->comboBoxParamMode);
    // For a device without this function the field is hidden, and the record's value is left
    // untouched.
    if (byteSet(ability.isSupportPreventOverExpo))
        ex.preventOverExpo = comboValue(ui->comboBoxNoRedFaceExposure);
    if (byteSet(ability.isSupportSetLDC))
        ex.LDCValue = KeptValue::slider(ui->sliderLDC);
    // A level the list cannot show keeps the stored value, odd bit included.
    if (ui->comboBoxSlowShutter->currentIndex() >= 0)
        p.EsShutter = quint32(ui->comboBoxSlowShutter->currentIndex() * 2);
    p.ircut_mode = comboValue(ui->comboBoxIRCUT);
    p.Day_nfLevel = comboValue(ui->comboBoxDayNTLevel);
    p.Night_nfLevel = comboValue(ui->comboBoxNightNTLevel);
    p.dnc_thr = KeptValue::slider(ui->horizontalSliderDNCThreshold);
    p.ae_sensitivity = KeptValue::slider(ui->horizontalSliderAESensitivity);
    p.RejectFlicker = quint32(comboValue(ui->comboBoxAntiFlashing));
    p.PictureMirror = quint32(comboValue(ui->comboBoxMirror));
    p.PictureFlip = quint32(comboValue(ui->comboBoxFlip));
    p.Ircut_swap = comboValue(ui->comboBoxIRSwap);
    ex.style = comboValue(ui->comboBoxVideoProfile);
    // The item's data is the level: 0 for Auto, otherwise the position in the sorted times plus
    // one, as fillExposureList assigned it.
    p.exposureConfig.level = comboValue(ui->comboBoxExposureMode);
    if (flagOf(r.bSupportClearFog)) {
        tagKestrin_CameraClearFog &fog = r.stCameraClearFogAll[channel];
        KeptValue::storeFlag(ui->comboBoxClearFog, fog.enable);
        KeptValue::storeNumber(ui->lineEditClearFogLevel, fog.level);
    }
    // The scene alone is stored; the mounting is shown but never written back.
    if (flagOf(r.bSupportFishEyeParam))
        r.stFishEyeParam.secene = comboValue(ui->comboBoxFisheyeSecene);
    if (flagOf(r.bSupportSoftPhotoSensitive))
        ex.automaticAdjustment = KeptValue::slider(ui->SoftPhotoAdjustSlider);
    // Each field has to be in _config before this call, so new fields belong above it.
    CConfigPageBase::onSaveConfig();
    return true;
}

// The value labels say what the device holds while a slider that cannot
// reach it is untouched, and the slider's value once it is moved.
void CCameraParamConfig::onSliderValueChangedDNCT(int)
{
    // Ignores the signal's argument, which is just the slider's position. A stored 60 on this 10
    // to 50 slider is shown as 60, not 50, until the slider is moved.
    ui->label_13->setText(QString::number(KeptValue::slider(ui->horizontalSliderDNCThreshold)));
}

void CCameraParamConfig::onSliderValueChangedAE(int)
{
    ui->label_14->setText(QString::number(KeptValue::slider(ui->horizontalSliderAESensitivity)));
}

void CCameraParamConfig::onSliderValueChangedSP(int)
{
    ui->SoftPhotoAdjustSliderValue->setText(QString::number(KeptValue::slider(ui->SoftPhotoAdjustSlider)));
}

void CCameraParamConfig::onSliderValueChangedLDC(int)
{
    ui->labelLDCValue->setText(QString::number(KeptValue::slider(ui->sliderLDC)));
}

// The time range belongs to automatic exposure alone. A level without an item gives index -1 and
// hides the fields just as a manual level does.
void CCameraParamConfig::onCurrentIndexChangedScene(int index)
{
    const bool automatic = index == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_5, ui->lineEditExposureModeTimeLower, ui->label_3,
                                                       ui->lineEditExposureModeTimeUpper, ui->label_4})
        w->setVisible(automatic);
}

// The limit cannot be edited while the switch is OFF, position 0. Index -1, a stored value the
// list does not know, leaves it editable.
void CCameraParamConfig::onCurrentIndexAGC(int index)
{
    ui->lineEditAGCUpper->setEnabled(index != 0);
}

void CCameraParamConfig::onCurrentIndexWideDynamic(int index)
{
    ui->lineEditWideDynamicUpper->setEnabled(index != 0);
}

void CCameraParamConfig::onCurrentIndexClearFogChanged(int index)
{
    ui->lineEditClearFogLevel->setEnabled(index != 0);
}

// Takes the mode from the item's data, because positions shift with what the device offers: if the
// normal modes are hidden, position 0 may hold mode 3. Index -1 needs its own branch, since its
// empty data would read as 0 and pass for the Star IR mode.
void CCameraParamConfig::onCurrentIndexDayNightModeChanged(int index)
{
    // Without a current item the row follows the mode as read.
    showDayNightRow(index >= 0 ? ui->comboBoxDayNightMode->itemData(index).toInt()
                               : comboValue(ui->comboBoxDayNightMode));
}

// Keeps the upper time from falling below the lower one, whichever field changes: with 20.5 as
// lower and 10.0 as upper, the upper becomes 20.5. Empty or unreadable text counts as 0 here.
void CCameraParamConfig::onLeExposureModeTimeChanged()
{
    const QString lower = ui->lineEditExposureModeTimeLower->text();
    // Setting the text calls this handler once more. By then both texts are equal and the
    // difference is 0, so the strict comparison ends the nesting.
    if (lower.toFloat() - ui->lineEditExposureModeTimeUpper->text().toFloat() > 0)
        ui->lineEditExposureModeTimeUpper->setText(lower);
}

// Reached by its name through the automatic connection in setupUi, as is on_btnSave_clicked;
// renaming the button or the slot would break the link without a compile error.
void CCameraParamConfig::on_btnSend_clicked()
{
    const QString text = ui->lineEditDebugInfo->text();
    if (text.isEmpty())
        return;
    // The size passed on is the array's own, which does not count a terminating zero, unlike the
    // fixed save command, which sends its zero too.
    QByteArray bytes = LocalText::toLocal8(text);
    sendDebug(kTypeDebugText, bytes.data(), int(bytes.size()));
}

void CCameraParamConfig::on_btnSave_clicked()
{
    // A writable copy, since sendDebug takes a char pointer and the constant cannot be passed as
    // one.
    char command[sizeof kDebugSaveCommand];
    std::copy(std::begin(kDebugSaveCommand), std::end(kDebugSaveCommand), command);
    sendDebug(kTypeDebugSave, command, int(sizeof command));
}

// Sends a debug text or the save command to the whole device. A result above 0 means that the
// request now waits for its answer; 0 or less is reported at once. The type is kept in the
// request, so that onDebugSaved can match the answer to it.
void CCameraParamConfig::sendDebug(int type, char *bytes, int size)
{
    // Captured by value below, so a call made later still goes to the device that was current when
    // the button was clicked.
    const long device = _commonInfo.lDeviceID;
    // The library copies the bytes during the call, which may come later
    // (an older text's turn): the wait keeps its own copy.
    const int sent = m_debugWait->write({device, kWholeDevice, type, 0, true},
                                        [device, type, copy = QByteArray(bytes, size)]() mutable {
                                            // The lambda is mutable because data() on its captured
                                            // copy has to give writable bytes.
                                            return CGlobalLogic::Instance()->saveDeviceConfig(
                                                device, kWholeDevice, type, copy.data(), int(copy.size()));
                                        });
    if (sent <= 0)
        debugFailed(sent); // refused at once: no result will come
}

// Receives the save results of CGlobalLogic and reports those that belong to a waiting debug
// request; the channel is not looked at.
void CCameraParamConfig::onDebugSaved(long lDeviceID, int, int nType, int nResult)
{
    if (nType != kTypeDebugText && nType != kTypeDebugSave)
        return;
    // Only the result of a text still waiting for it is told: the late
    // result of one that ended at the time limit belongs to no newer one.
    if (!m_debugWait->takeWrite(&nResult, nullptr, [&](const CAnswerWait::Request &r) {
            // Matches by device and type, not by text. Of two texts waiting for the same device, a
            // result therefore ends the older one.
            return r.device == lDeviceID && r.type == nType;
        }))
        return;
    // takeWrite was given the address of nResult, so what is told here is the value it left there.
    debugAnswered(nType, nResult);
}

// Tells the operator how a debug request ended, for results from both the wait and onDebugSaved. A
// result of 0 counts as a failure, as it does in sendDebug.
void CCameraParamConfig::debugAnswered(int type, int result)
{
    if (result <= 0)
        debugFailed(result);
    else
        FancyMessageBox::showMessage(type == kTypeDebugText ? tr("Send Success") : tr("Save Success"));
}

// The common end of a request refused on sending, one past its time limit and one the device
// answered with a failure; the result code supplies the reason in the text.
void CCameraParamConfig::debugFailed(int result)
{
    FancyMessageBox::showMessage(tr("BugInformation") + QLatin1Char(' ') + tr("Save Config") + QLatin1Char(' ')
                                     + CGlobalLogic::parseError(result),
                                 this);
}
