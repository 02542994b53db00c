/*
 * Runs the configuration window: a device tree beside a stack of pages, with this class relaying
 * between pages and gateway. A page's read or save becomes a Request in m_requests with a serial
 * and a deadline, and leaves the list through an answer, a refusal or the answer timer.
 * dispatchRead and dispatchSaved then turn the outcome into the signal its type calls for. Saves
 * take turns by device, channel and type, since a save's answer carries nothing else to tell it
 * by. The binding in _lDeviceID and _nChannel decides where new requests go and which reads are
 * passed on.
 */
#include "cdeviceconfigwidget.h"
#include "core/debuglog.h"

#include "capabilityrules.h"
#include "cconfigpagebase.h"
#include "cconfigtabcontainer.h"
#include "cdeviceconfigpanel.h"
#include "configtypetable.h"
#include "core/answerwait.h"
#include "csystemconfig.h"
#include "cothertoolfunctionconfig.h"
#include "cresumedefaultconfig.h"
#include "devconfig/channels/ccameraparamconfig.h"
#include "devconfig/channels/cchannelmodeconfig.h"
#include "devconfig/channels/cdigitalchannelconfig.h"
#include "devconfig/channels/cdigitalchannelstatusconfig.h"
#include "devconfig/channels/cencodeconfig.h"
#include "devconfig/channels/cencodemediaconfig.h"
#include "devconfig/channels/coutputmodeconfig.h"
#include "devconfig/system/users/cusermanagerconfig.h"
#include "devconfig/network/cnetworkconfig.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "devconfig/alarm/calarminputconfig.h"
#include "devconfig/alarm/calarmoutputconfig.h"
#include "devconfig/alarm/cdvrhumandetect.h"
#include "devconfig/alarm/cexceptionhandling.h"
#include "devconfig/alarm/cfacemotiondetectconfig.h"
#include "devconfig/alarm/ccarparkingconfig.h"
#include "devconfig/analysis/cvideoanalyseconfig.h"
#include "devconfig/storage/cdiskconfig.h"
#include "devconfig/storage/crecordconfig.h"
#include "devconfig/storage/csnapconfig.h"
#include "devconfig/storage/csnapscheduleconfig.h"
#include "devconfig/storage/aibox/caibox.h"
#include "standinpages.h"
#include "devconfig/smartalarm/cintelligentalarmconfig.h"
#include "info/csystemversion.h"
#include "serial/cptzconfig.h"
#include "serial/cuartconfig.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "shell/cstylemanager.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

using namespace CapabilityRules;

constexpr int kLayoutSpacing = 10;
constexpr int kTreeWidth = 200;
constexpr int kTreeMinHeight = 200;
constexpr int kTreeMaxHeight = 65535;
constexpr int kPictureFormat = 0;
constexpr int kCaptureForConfig = 0;
constexpr int kNoSubType = -1;
constexpr int kSubTypeAlarmInputs = 0;
constexpr int kSubTypeDigitalChannel = 1;
constexpr int kResultAfterReboot = -100;
constexpr int kResultBadValue = -40;
// Also the result of a save made while no device is bound, when nothing is sent at all.
constexpr int kResultOffline = -3;
// Made by the window itself for a request whose deadline passed without an answer.
constexpr int kResultTimeout = -4;


// The types that the answer routing treats apart. A read of another type ends in updateConfig, and
// a save of another type in notifySaveConfigResult and, where the device asks for it, the restart
// question. kUserAddUser to kUserDeleteGroup is tested as a range, 55 to 61, so a new value inside
// it is routed as a user operation.
enum Type {
    kNetEmailTest = 6,
    kNetDDNSAddrInfo = 9,
    kNetDDNSApply = 10,
    kWifiSearch = 22,
    kPushNumbers = 25,
    kStorageInfo = 36,
    kOutputMode = 42,
    kAlarmInput = 50,
    kUserAddUser = 55,
    kUserDeleteGroup = 61,
    kUserRefresh = 62,
    kDigitalChannel = 63,
    kRemoteChannel = 64,
    kRemoteSearch = 65,
    kRemoteSetIP = 66,
    kImportExport = 69,
    kFtpTest = 347,
    kDebugInfo = 348,
    kDebugInfoSave = 349,
    kIpcLogExport = 350,
    kExportConfig = 353,
    kImportConfig = 354,
};

// One row per function button, in the order the panel shows them.
struct FunctionButton {
    int group;
    int id;
    // Marked here and translated in createButtons with tr(), which finds the text because the
    // context named in the macro is this class.
    const char *text;
    const char *hover;
    // Base name of the picture: createButtons adds ".png" for the icon, and the panel adds
    // "_normal.png" to learn the tile size.
    const char *image;
};

const FunctionButton kFunctionButtons[] = {
    {GroupGeneral, Func_System, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "System Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "System Config"), "SystemConfig"},
    {GroupGeneral, Func_Network, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Network"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Network"), "Network"},
    {GroupGeneral, Func_Encode, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Encode Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Encode Config"), "EncodeConfig"},
    {GroupGeneral, Func_CameraParam, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Camera Param"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Camera Param"), "CameraParam"},
    {GroupGeneral, Func_Overlay, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Overlay"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Overlay"), "OutputMode"},
    {GroupGeneral, Func_PTZ, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "PTZ Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "PTZ Config"), "PTZConfig"},
    {GroupGeneral, Func_Uart, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "UART Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "UART Config"), "Network"},
    {GroupGeneral, Func_Version, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Version Info"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Version Info"), "VersionInfo"},
    {GroupAlarm, Func_VideoDetect, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Video Detect"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Video Detect"), "VideoDetect"},
    {GroupAlarm, Func_SmartAlert, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Smart alert"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Smart alert"), "VideoDetect"},
    {GroupAlarm, Func_Exception, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Abnormality"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Exception Handling"), "ExceptionHandling"},
    {GroupAlarm, Func_VideoAnalyse, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Video Analysis"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Video Analysis"), "AlarmInfoVideoAnalyse"},
    {GroupAlarm, Func_HumanDetect, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Human Detect"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Human Detect"), "HumanMotionDetect"},
    {GroupAlarm, Func_FaceDetect, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Face Detect"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Face Detect"), "FaceMotionDetect"},
    {GroupAlarm, Func_PlateDetect, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "License Plate Detect"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "License Plate Detect"), "LicensePlateDetect"},
    {GroupAlarm, Func_AlarmInput, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Alarm Input"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Alarm Input"), "AlarmIn"},
    {GroupAlarm, Func_AlarmOutput, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Alarm Output"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Alarm Output"), "AlarmOut"},
    {GroupStorage, Func_Disk, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Disk Manager"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Disk Manager"), "DiskManager"},
    {GroupStorage, Func_Record, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Record Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Record Config"), "RecordSettings"},
    {GroupStorage, Func_Snap, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Snap Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Snap Config"), "Pictures"},
    {GroupStorage, Func_SnapSchedule, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Snap Config"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Snap Config"), "Pictures"},
    {GroupSystemTools, Func_DigitalChannel, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Digital Channel"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Digital Channel"), "DigitalChannel"},
    {GroupSystemTools, Func_ChannelMode, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Channel Mode"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Channel Mode"), "ChannelMode"},
    {GroupSystemTools, Func_ChannelStatus, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Channel Status"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Channel Status"), "ChannelStatus"},
    {GroupSystemTools, Func_UserManager, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "User Manager"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "User Manager"), "DeviceUserManager"},
    {GroupSystemTools, Func_Default, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Default"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "Default"), "Default"},
    {GroupSystemTools, Func_More, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "More"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "More"), "MoreFunction"},
    {GroupSystemTools, Func_AIBox, QT_TRANSLATE_NOOP("CDeviceConfigWidget", "AIBOX"),
     QT_TRANSLATE_NOOP("CDeviceConfigWidget", "AIBOX"), "AIBOX"},
};

// An id of 0 or below, or a failed lookup, sets *found to false. The returned structure then
// describes no device, so callers test *found before they rely on it.
Kestrin_DeviceInfo readDevice(long lDeviceID, bool *found)
{
    Kestrin_DeviceInfo device;
    *found = lDeviceID > 0 && CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device) > 0;
    return device;
}

} // namespace

CDeviceConfigWidget::CDeviceConfigWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CDeviceConfigWidget"));
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(kLayoutSpacing);

    const float scale = CMainIni::GetGuiScale();
    _treeWidget = new CDeviceTreeWidget(this, DeviceTreeType_DeviceConfig);
    _treeWidget->setMinimumSize(int(kTreeWidth * scale), kTreeMinHeight);
    _treeWidget->setMaximumSize(int(kTreeWidth * scale), kTreeMaxHeight);
    _treeWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    _layout->addWidget(_treeWidget);

    _stackedLayout = new QStackedLayout;
    _layout->addLayout(_stackedLayout);
    // Assigned before addConfigPage runs, which compares each page with this field to leave the
    // panel without a way back to itself.
    _configPannel = new CDeviceConfigPanel(this);
    _configPannel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addConfigPage(_configPannel);

    // Deadlines are measured on this clock, so it must run before a page can make its first
    // request.
    m_clock.start();
    m_answerTimer = new QTimer(this);
    // One timer serves all requests: armAnswerTimer starts it for the nearest deadline, and each
    // firing arms it anew.
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer, &QTimer::timeout, this, &CDeviceConfigWidget::onAnswerTimer);

    // The order matters: connectPages uses the page pointers that createPages fills in, and
    // createButtons needs the panel made above.
    createPages();
    createButtons();
    connectPages();
    qCDebug(lcConfig) << "CDeviceConfigWidget    end";
}

CDeviceConfigWidget::~CDeviceConfigWidget()
{
    // Saves waiting for their turn go with the window.
    leaveTurns();
    // Buffers the library may still fill outlive the window: the gateway
    // frees them when the library has stopped.  Without a gateway the
    // library is down already.
    const bool libraryUp = CGlobalLogic::exists();
    // Buffers of refused reads are freed with the list, as the library did not take them on. The
    // others change owner through release(), because a late write into freed memory would follow
    // otherwise. Saves have no buffer here.
    for (Request &r : m_requests) {
        if (r.buffer && !r.refusal && libraryUp)
            CGlobalLogic::keepUntilLibraryStops(r.buffer.release());
    }
    // Reads that timed out but may still be filled need the same handover as those still waiting.
    for (std::unique_ptr<char[]> &buffer : m_expired)
        if (libraryUp)
            CGlobalLogic::keepUntilLibraryStops(buffer.release());
}

int CDeviceConfigWidget::answerTimeoutMs()
{
    return CAnswerWait::timeoutMs();
}

// Takes effect for requests tracked from now on; a deadline already worked out stays as it is.
void CDeviceConfigWidget::setAnswerTimeoutMs(int ms)
{
    CAnswerWait::setTimeoutMs(ms);
}

// Sets what is being delivered for the time of one dispatch.
class CDeviceConfigWidget::DeliveryScope
{
public:
    // Keeps the delivery that was current, since a slot run by one dispatch can lead to another
    // one inside it.
    DeliveryScope(CDeviceConfigWidget *window, const Delivery &delivery)
        : m_window(window), m_before(window->m_delivery)
    {
        window->m_delivery = delivery;
    }
    // Puts the outer delivery back instead of clearing it, so the rest of an outer dispatch still
    // sees its own requester and serial.
    ~DeliveryScope() { m_window->m_delivery = m_before; }
    // A copy would restore the old delivery a second time, at the wrong moment.
    DeliveryScope(const DeliveryScope &) = delete;
    DeliveryScope &operator=(const DeliveryScope &) = delete;

private:
    CDeviceConfigWidget *m_window;
    Delivery m_before;
};

void CDeviceConfigWidget::createPages()
{
    // Takes the page's class from the type of the field, so adding a page needs its field and one
    // line below. The window becomes the parent, and addConfigPage connects the page and puts it
    // on the stack.
    const auto make = [this](auto *&field) {
        using Page = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
        field = new Page(this);
        addConfigPage(field);
    };
    make(_networkConfig);
    make(_encodeConfig);
    make(_outputModeConfig);
    make(_cameraParamConfig);
    make(_ptzConfig);
    make(_systemVersion);
    make(_uartconfig);
    make(_systemConfig);
    make(_exceptionHandling);
    make(_videoDetectConfig);
    make(_alarmInputConfig);
    make(_alarmOutputConfig);
    make(_videoAnalyseConfig);
    make(_humanDetectConfig);
    make(_faceMotionDetectConfig);
    make(_carParkingConfig);
    make(_intelligentAlarmConfig);
    make(_diskConfig);
    make(_recordConfig);
    make(_snapConfig);
    make(_snapScheduleConfig);
    make(_userManagerConfig);
    make(_resumeDefaultConfig);
    make(_otherFunctionConfig);
    make(_digitalChannelConfig);
    make(_digitalChannelStatusConfig);
    make(_channelModeConfig);
    make(_aiBoxConfig);

    // Leads from a button's id to its page. Two ids may share one page, as Func_VideoDetect and
    // Func_SmartAlert do. An id without an entry makes pageOf return null, and the stack then
    // stays as it is.
    m_pageOfId = {
        {Func_System, _systemConfig},
        {Func_Network, _networkConfig},
        {Func_Encode, _encodeConfig},
        {Func_CameraParam, _cameraParamConfig},
        {Func_Overlay, _outputModeConfig},
        {Func_PTZ, _ptzConfig},
        {Func_Uart, _uartconfig},
        {Func_Version, _systemVersion},
        {Func_VideoDetect, _videoDetectConfig},
        {Func_SmartAlert, _videoDetectConfig},
        {Func_Exception, _exceptionHandling},
        {Func_VideoAnalyse, _videoAnalyseConfig},
        {Func_HumanDetect, _humanDetectConfig},
        {Func_FaceDetect, _faceMotionDetectConfig},
        {Func_PlateDetect, _carParkingConfig},
        {Func_AlarmInput, _alarmInputConfig},
        {Func_AlarmOutput, _alarmOutputConfig},
        {Func_IntelligentAlarm, _intelligentAlarmConfig},
        {Func_Disk, _diskConfig},
        {Func_Record, _recordConfig},
        {Func_Snap, _snapConfig},
        {Func_SnapSchedule, _snapScheduleConfig},
        {Func_DigitalChannel, _digitalChannelConfig},
        {Func_ChannelMode, _channelModeConfig},
        {Func_ChannelStatus, _digitalChannelStatusConfig},
        {Func_UserManager, _userManagerConfig},
        {Func_Default, _resumeDefaultConfig},
        {Func_More, _otherFunctionConfig},
        {Func_AIBox, _aiBoxConfig},
    };
}

void CDeviceConfigWidget::createButtons()
{
    for (const FunctionButton &b : kFunctionButtons) {
        const QIcon icon(CStyleManager::styleDir + QLatin1String("/buttons/") + QLatin1String(b.image)
                         + QLatin1String(".png"));
        // The id given here comes back through functionSelected and is looked up in m_pageOfId, so
        // both tables must use the same value.
        _configPannel->appendButton(b.group, tr(b.text), tr(b.hover), icon, b.id, QLatin1String(b.image));
    }
}

void CDeviceConfigWidget::connectPages()
{
    using W = CDeviceConfigWidget;
    CGlobalLogic *gateway = CGlobalLogic::Instance();

    // Qt runs the slots of a signal in the order they were connected. The window has to take the
    // new binding before the panel does, because the panel asks for its record at once and
    // onGetDeviceConfig sends that to _lDeviceID and _nChannel. The same order holds for
    // bindDeviceChannel below.
    connect(_treeWidget, &CDeviceTreeWidget::channelClicked, this, &W::onBindDeviceChannel);
    connect(_treeWidget, &CDeviceTreeWidget::channelClicked, _configPannel, &CDeviceConfigPanel::onBindDeviceChannel);
    connect(this, &W::bindDeviceChannel, this, &W::onBindDeviceChannel);
    connect(this, &W::bindDeviceChannel, _configPannel, &CDeviceConfigPanel::onBindDeviceChannel);
    connect(_configPannel, &CDeviceConfigPanel::functionSelected, this, &W::onFunctionSelected);
    connect(gateway, &CGlobalLogic::updateDeviceUpgradeProgress, _configPannel,
            &CDeviceConfigPanel::onUpdateDeviceUpgradeProgress);


    connect(_outputModeConfig, &COutputModeConfig::capture, this, &W::onCatchPicture);
    connect(_videoDetectConfig, &CVideoDetectConfig::catchPicture, this, &W::onCatchPicture);
    connect(_carParkingConfig, &CCarParkingConfig::catchPicture, this, &W::onCatchPicture);
    connect(_intelligentAlarmConfig, &CIntelligentAlarmConfig::catchPicture, this, &W::onCatchPicture);

    connect(_outputModeConfig, &COutputModeConfig::saveBuf, this, &W::onSaveDeviceConfig);
    connect(_outputModeConfig, &COutputModeConfig::saveConfig, this, &W::onSaveDeviceConfig);
    connect(_encodeConfig, &CEncodeConfig::saveConfig, this, &W::onSaveDeviceConfig);
    connect(_diskConfig, &CDiskConfig::getConfigByRefush, this, &W::onGetDeviceConfig);

    // Each of these pages gets the picture of a plain capture, whichever of them asked for it;
    // updateCapturePic carries a path and no asker.
    connect(this, &W::updateCapturePic, _outputModeConfig, &COutputModeConfig::onUpdateCapturePic);
    connect(this, &W::updateCapturePic, _videoDetectConfig, &CVideoDetectConfig::updateCapturePic);
    connect(this, &W::updateCapturePic, _carParkingConfig, &CCarParkingConfig::onUpdateCapturePic);
    connect(this, &W::updateCapturePic, _intelligentAlarmConfig, &CIntelligentAlarmConfig::updateCapturePic);

    connect(_videoAnalyseConfig, &CVideoAnalyseConfig::ptzControllOrder, this, &W::onPtzControllOrder);
    connect(_videoAnalyseConfig, &CVideoAnalyseConfig::catchRulePicture, this, &W::onCatchRulePicture);
    connect(this, &W::updateRuleCapturePic, _videoAnalyseConfig, &CVideoAnalyseConfig::updateRuleCapturePic);

    // Pages with a channel choice of their own report it here. That way the window and the panel
    // follow the page, and its next request goes to the channel picked.
    connect(_snapConfig, &CSnapConfig::updateConfigByChannelChanged, this, &W::onChangeChannelUpdatePage);
    // The AI box page is no configuration page: its way back is connected here.
    connect(_aiBoxConfig, &CAIBox::returnToMainPanel, this, &W::onReturnMainPanel);
    connect(_snapScheduleConfig, &CSnapScheduleConfig::updateConfigByChannelChanged, this,
            &W::onChangeChannelUpdatePage);
    connect(_encodeConfig, &CEncodeConfig::updateConfigByChannelChanged, this, &W::onChangeChannelUpdatePage);
    connect(_recordConfig, &CRecordConfig::updateConfigByChannelChanged, this, &W::onChangeChannelUpdatePage);
    connect(_videoDetectConfig, &CVideoDetectConfig::updateConfigByChannelChanged, this,
            &W::onChangeChannelUpdatePage);
    connect(_humanDetectConfig, &CDVRHumanDetect::updateConfigByChannelChanged, this, &W::onChangeChannelUpdatePage);
    connect(_outputModeConfig, &COutputModeConfig::updateConfigByChannelChanged, this,
            &W::onChangeChannelUpdatePage);

    // The answers to the requests tracked here: reads end in onDeviceConfigUpdate, saves in
    // onDeviceConfigSaved.
    connect(gateway, &CGlobalLogic::deviceConfigUpdated, this, &W::onDeviceConfigUpdate);
    connect(gateway, &CGlobalLogic::deviceConfigSaved, this, &W::onDeviceConfigSaved);
    connect(gateway, &CGlobalLogic::deviceConfigGetEncodeBitRateValue, this, &W::onDeviceConfigGetEncodeBitRateValue);
    connect(gateway, &CGlobalLogic::getQualifiedRate, this, &W::onUpdateQualifiedRate);
    connect(gateway, &CGlobalLogic::updateDeviceDisconnectStatus, this, &W::onUpdateDeviceDisconnectStatus);

    connect(this, &W::getSeviceWifiDevices, _networkConfig, &CNetworkConfig::getSeviceWifiDevices);
    connect(this, &W::updateNetPMSClearPhoneInfoNum, _networkConfig, &CNetworkConfig::updateNetPMSClearPhoneInfoNum);
    connect(this, &W::updateDDNSStatus, _networkConfig, &CNetworkConfig::updateDDNSStatus);
    connect(this, &W::updateNetEmailTestResult, _networkConfig, &CNetworkConfig::updateNetEmailTestResult);
    connect(this, &W::updateNetFtpTestResult, _networkConfig, &CNetworkConfig::updateNetFtpTestResult);
    connect(_networkConfig, &CNetworkConfig::emitSearchWifiDevices, this, &W::onSearchWifiDevices);
    connect(_networkConfig, &CNetworkConfig::emitclearPhoneInfoNum, this, &W::onClearPboneInfoNum);

    connect(this, &W::updateEncodeBitRateValue, _encodeConfig, &CEncodeConfig::updateEncodeBitRateValue);
    connect(this, &W::updateQualifiedRate, _encodeConfig, &CEncodeConfig::updateQualifiedRate);
    connect(_encodeConfig, &CEncodeConfig::getCodeStearmValue, this, &W::ongetCodeStearmValue);
    connect(_encodeConfig, &CEncodeConfig::getCodeStreamValueByFrameChanged, this,
            &W::ongetCodeStearmValueByFrameChanged);

    connect(this, &W::updateUserManagerResult, _userManagerConfig, &CUserManagerConfig::onUpdateUserManagerResult);
    connect(this, &W::updateUserManagerInfo, _userManagerConfig, &CUserManagerConfig::onUpdateUserManagerInfo);

    connect(this, &W::updateDeviceExportConfig, _otherFunctionConfig,
            &COtherToolFunctionConfig::onUpdateExportDeviceConfig);
    connect(this, &W::updateDeviceExportIpcLog, _otherFunctionConfig, &COtherToolFunctionConfig::onUpdateExportIpcLog);
    connect(this, &W::updateDeviceImportConfigResult, _otherFunctionConfig,
            &COtherToolFunctionConfig::onUpdateDeviceImportConfigResult);
    connect(_otherFunctionConfig, &COtherToolFunctionConfig::startUpgrade, this, &W::onStartUpgrade);

    connect(this, &W::updateSaveOpertionStorageInfoResult, _diskConfig,
            &CDiskConfig::onUpdateSaveOpertionStorageInfoResult);

    connect(this, &W::updateDigRemoteChannelConfig, _digitalChannelConfig,
            &CDigitalChannelConfig::updateDigRemoteChannelConfig);
    connect(this, &W::updateDigRemoteChannelSearchDevice, _digitalChannelConfig,
            &CDigitalChannelConfig::updateDigRemoteChannelSearchDevice);
    connect(this, &W::updateDigitalChannelModifyDeviceIP, _digitalChannelConfig,
            &CDigitalChannelConfig::updateDigitalChannelModifyDeviceIP);
}

// Returns the index in the stack. A widget that is neither a configuration page nor a tab
// container is stacked without any connection, so its caller has to connect the way back.
// Qt::UniqueConnection keeps a page that is added twice from returning twice.
int CDeviceConfigWidget::addConfigPage(QWidget *page)
{
    // Pages and tab containers alike go back to the panel when they ask.
    if (auto *configPage = qobject_cast<CConfigPageBase *>(page)) {
        configPage->connectToWindow(this);
        if (page != _configPannel)
            connect(configPage, &CConfigPageBase::returnToMainPanel, this, &CDeviceConfigWidget::onReturnMainPanel,
                    Qt::UniqueConnection);
    } else if (auto *tabs = qobject_cast<CConfigTabContainer *>(page)) {
        connect(tabs, &CConfigTabContainer::returnToMainPanel, this, &CDeviceConfigWidget::onReturnMainPanel,
                Qt::UniqueConnection);
    }
    return _stackedLayout->addWidget(page);
}

void CDeviceConfigWidget::showConfigPage(QWidget *page)
{
    _stackedLayout->setCurrentWidget(page);
}

QWidget *CDeviceConfigWidget::pageOf(int id) const
{
    return m_pageOfId.value(id, nullptr);
}

// Each show event starts from the function panel, whatever page was open before.
void CDeviceConfigWidget::showEvent(QShowEvent *event)
{
    _stackedLayout->setCurrentWidget(_configPannel);
    CDropWidget::showEvent(event);
}

void CDeviceConfigWidget::selectDevice(long lDeviceID)
{
    _treeWidget->seleteDevice(lDeviceID);
}

void CDeviceConfigWidget::onFunctionSelected(int id)
{
    if (QWidget *page = pageOf(id))
        _stackedLayout->setCurrentWidget(page);
}

void CDeviceConfigWidget::onReturnMainPanel()
{
    _stackedLayout->setCurrentWidget(_configPannel);
}

// Hiding and showing sends the page a new show event without moving the stack, so what the page
// does on being shown is done again for the new binding.
void CDeviceConfigWidget::onUpdateCurrentConfigPage()
{
    QWidget *page = _stackedLayout->currentWidget();
    if (!page)
        return;
    page->hide();
    page->show();
}

// The answer goes through the reference, so the asker has it as soon as a direct call of this slot
// returns.
void CDeviceConfigWidget::onGetCurrentDeviceID(long &lDeviceID)
{
    lDeviceID = _lDeviceID;
}

// ---------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::onBindDeviceChannel(long lDeviceID, int nChannel)
{
    // A real binding ends the wait for a lost device, so that its return does not pull the window
    // away from what was chosen since. An id of 0 leaves the memory alone.
    if (lDeviceID > 0)
        m_lostBinding = {};
    if (lDeviceID != _lDeviceID || nChannel != _nChannel) {
        bool found = false;
        // Read before the members change; a previous device that is no longer known counts as type
        // 0.
        const int typeBefore = readDevice(_lDeviceID, &found).devcType;
        const int previousType = found ? typeBefore : 0;
        _lDeviceID = lDeviceID;
        _nChannel = nChannel;
        const Kestrin_DeviceInfo device = readDevice(lDeviceID, &found);
        // Kept before any return to the panel, so the tests below look at the page the operator
        // was on.
        QWidget *current = _stackedLayout->currentWidget();
        // Without a channel, a known device or a vendor the window configures, no page has
        // anything to show.
        if (nChannel == -1 || !found || !CapabilityRules::configuredVendor(device.vendorType)) {
            onReturnMainPanel();
        } else {
            // With more than two channels the operator lands on the panel; with one or two he can
            // stay on the page. Moving from channel 0 to 1 of a two-channel device with the encode
            // page open, for example, shows that page again for channel 1.
            if (device.channelCount() > 2)
                onReturnMainPanel();
            const bool channelPages = current == _digitalChannelConfig || current == _digitalChannelStatusConfig
                || current == _channelModeConfig;
            const bool snapPages = current == _snapConfig || current == _snapScheduleConfig;
            // The channel pages are left when the device type changes, the snap pages on any
            // change of binding.
            if ((device.devcType != previousType && channelPages) || snapPages) {
                onReturnMainPanel();
            } else {
                // Bound here ahead of the panel's own connection, so that the common record names
                // the new channel before the page is shown again.
                _configPannel->onBindDeviceChannel(lDeviceID, nChannel);
                onUpdateCurrentConfigPage();
            }
        }
    }
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    // Sent on every call, also when device and channel are the same as before.
    emit deviceChanged(_lDeviceID, _nChannel);
}

// The change comes from a page, so unlike onBindDeviceChannel it does not go back to the panel.
// The panel is bound by a direct call, as it is not connected to the pages' channel signals.
void CDeviceConfigWidget::onChangeChannelUpdatePage(long lDeviceID, int nChannel)
{
    if (lDeviceID != _lDeviceID || nChannel != _nChannel) {
        _lDeviceID = lDeviceID;
        _nChannel = nChannel;
        bool found = false;
        const Kestrin_DeviceInfo device = readDevice(lDeviceID, &found);
        if (found && CapabilityRules::configuredVendor(device.vendorType)) {
            _configPannel->onBindDeviceChannel(lDeviceID, nChannel);
            onUpdateCurrentConfigPage();
        }
    }
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    emit deviceChanged(_lDeviceID, _nChannel);
}

// Follows the bound device and the one lost last. Say device 7 on channel 2 drops: the window
// binds 0 and remembers 7 and 2. When status 1 comes for device 7 and the gateway still knows it,
// channel 2 is bound again, unless another device was bound in between.
void CDeviceConfigWidget::onUpdateDeviceDisconnectStatus(long lDeviceID, int nStatus)
{
    const bool bound = lDeviceID > 0 && lDeviceID == _lDeviceID;
    const bool lost = lDeviceID > 0 && lDeviceID == m_lostBinding.device;
    if (!bound && !lost)
        return;
    bool found = false;
    readDevice(lDeviceID, &found);
    if (found && nStatus == 1) {
        const int channel = bound ? _nChannel : m_lostBinding.channel;
        emit bindDeviceChannel(lDeviceID, channel);
    } else if (bound) {
        // Copied first, because the signal below runs onBindDeviceChannel, which overwrites
        // _nChannel with 0.
        const int channel = _nChannel;
        emit bindDeviceChannel(0, 0);
        m_lostBinding = {lDeviceID, channel};
    }
}

// ---------------------------------------------------------------------------
// What the pages need of the gateway beside their records
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::ongetCodeStearmValue(char *pEncode, int nChannelNum, int nEncodeType, int *pValue)
{
    // This request is not tracked in m_requests: its end goes straight to the media page through
    // bitRatesEnded.
    CEncodeMediaConfig *page = _encodeConfig->mediaPage();
    CGlobalLogic::Instance()->getCodeStreamValue(_lDeviceID, _nChannel, pEncode, nChannelNum, nEncodeType, pValue,
                                                 page, [page](const CRequestEnd &end) { page->bitRatesEnded(end); });
}

void CDeviceConfigWidget::ongetCodeStearmValueByFrameChanged(char *pEncode, int nChannelNum, char *pFormat,
                                                             int nEncodeType, int *pValue)
{
    CEncodeMediaConfig *page = _encodeConfig->mediaPage();
    CGlobalLogic::Instance()->getCodeStreamValueByFrameChanged(
        _lDeviceID, _nChannel, pEncode, nChannelNum, pFormat, nEncodeType, pValue, page,
        [page](const CRequestEnd &end) { page->bitRatesEnded(end); });
}

void CDeviceConfigWidget::onDeviceConfigGetEncodeBitRateValue(long, int, int nType, const QByteArray &list,
                                                              int nLength)
{
    emit updateEncodeBitRateValue(nType, list, nLength);
}

void CDeviceConfigWidget::onUpdateQualifiedRate(long, int, int nStreamType, char *pQualifiedRate)
{
    emit updateQualifiedRate(nStreamType, pQualifiedRate);
}

void CDeviceConfigWidget::onSearchWifiDevices(char *pBuffer, int *result)
{
    // The page tells a search refused at once.
    const int sent = CGlobalLogic::Instance()->searchWifiDevices(_lDeviceID, _nChannel, pBuffer);
    // A null result pointer means the caller does not want to know.
    if (result)
        *result = sent;
}

void CDeviceConfigWidget::onClearPboneInfoNum(int nType, char *pConfig, int nSize)
{
    // A save as any other: its end, whatever it is, comes back as
    // updateNetPMSClearPhoneInfoNum.
    onSaveDeviceConfig(nType, pConfig, nSize);
}

// A page's own capture: its picture goes to the pages, whatever rule
// capture before it never produced one.
void CDeviceConfigWidget::onCatchPicture()
{
    // Rule 0 makes showPicture send updateCapturePic; any other number sends updateRuleCapturePic.
    onCatchRulePicture(0);
}

// The newest asker takes the picture: a capture before it that never
// produced one is over (its picture, if it comes, is let go).  A capture
// refused, or without a picture within the time limit, is told.
void CDeviceConfigWidget::onCatchRulePicture(int nRule)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // The member is zeroed before end() is called, so whatever that call sets off finds no capture
    // pending.
    if (m_capture != 0)
        gateway->requests()->end(std::exchange(m_capture, 0));
    const long device = _lDeviceID;
    // A binding without a channel, -1, is captured as channel 0; showPicture applies the same rule
    // when it compares.
    const int channel = std::max(_nChannel, 0);
    // The callback needs its own request number, which is known once captureByChannel returns, so
    // both share this cell. With it the end of an older capture leaves a newer one alone: if 5 was
    // replaced by 6, the end of 5 finds 6 in m_capture and does not clear it.
    auto number = std::make_shared<quint64>(0);
    *number = gateway->captureByChannel(
        device, channel, kPictureFormat, kCaptureForConfig, this,
        [this, number, device, channel, nRule](const CRequestEnd &end, const QString &path) {
            if (m_capture == *number)
                m_capture = 0;
            // Any end other than a taken one passes an empty path, which showPicture reports as a
            // failed capture.
            showPicture(device, channel, nRule, end.taken() ? path : QString());
        });
    m_capture = *number;
}

void CDeviceConfigWidget::onPtzControllOrder(int nCommand, int nParam, int, int nStep, int nRule)
{
    // The order is for the camera being configured, not for a pane of the
    // live view: it goes to the bound device and channel.
    CGlobalLogic::Instance()->ptzAlarmControl(_lDeviceID, _nChannel < 0 ? 0 : _nChannel, nCommand, nParam, nStep);
    onCatchRulePicture(nRule);
}

void CDeviceConfigWidget::showPicture(long lDeviceID, int nChannel, int nRule, const QString &path)
{
    // Tested before the binding, so a failure is told even when the operator has moved to another
    // device.
    if (path.isEmpty()) {
        FancyMessageBox::showMessage(tr("Capture Failed!"));
        return;
    }
    // A dialog opened on the picture edits the device and channel bound now.
    if (lDeviceID != _lDeviceID || nChannel != std::max(_nChannel, 0))
        return;
    if (nRule != 0)
        emit updateRuleCapturePic(path, nRule);
    else
        emit updateCapturePic(path);
}

void CDeviceConfigWidget::onStartUpgrade(char *pFile, int nSize, int nType)
{
    // Copied for the callback: the upgrade can end long after another device was bound, and its
    // end must name the device it was started on.
    const long device = _lDeviceID;
    const quint64 waiting = CGlobalLogic::Instance()->startDeviceUpgrade(
        device, pFile, nSize, nType, _configPannel,
        [panel = _configPannel, device](const CRequestEnd &end) { panel->onUpgradeEnded(device, end); });
    // The panel shows the progress of an upgrade that started; a refused
    // one (told) leaves the operator on the page he started it from.
    if (waiting != 0)
        onReturnMainPanel();
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::onGetDeviceConfig(int nType, char *pConfig, int nSize)
{
    // Nothing is sent and nothing told for a request without a device, a buffer or a size.
    if (_lDeviceID <= 0 || !pConfig || nSize <= 0)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo device;
    if (gateway->getDeviceInfo(_lDeviceID, &device) < 0)
        return;
    // sender() names the asking page while the slot runs from its signal; in a direct call it is
    // null, and the read then goes out with no sub type, except for alarm inputs, which look at
    // the device.
    const int subType = readSubType(nType, qobject_cast<CConfigPageBase *>(sender()));
    Request r;
    r.save = false;
    r.type = nType;
    r.device = _lDeviceID;
    r.channel = _nChannel;
    // The asker's own memory, kept as a plain pointer. It is written in onDeviceConfigUpdate, and
    // there only after a check that the asker still exists and still waits for this read.
    r.dest = pConfig;
    r.size = nSize;
    // The library fills a buffer of the window's, which starts as the
    // asker's record (some requests carry what they ask for in it).
    r.buffer = std::make_unique<char[]>(size_t(nSize));
    std::memcpy(r.buffer.get(), pConfig, size_t(nSize));
    // Taken before the request moves into the list. Moving a unique_ptr leaves the array at its
    // address, so this pointer goes on identifying the read.
    char *lent = r.buffer.get();
    // Remembered per type as the limit for a later record of that type that matches no tracked
    // read.
    m_askedSize.insert(nType, nSize);
    // Tracked before the call, so that an answer arriving during it already finds its request.
    track(std::move(r));
    const int sent = gateway->getDeviceConfig(_lDeviceID, _nChannel, nType, lent, nSize, subType);
    // A refusal is noted, not delivered: the timer hands it over from the event loop, and the page
    // is not called back inside its own signal. The request is looked up by its buffer, as the
    // list may have changed during the call.
    if (sent <= 0) {
        for (Request &pending : m_requests)
            if (pending.buffer.get() == lent)
                pending.refusal = sent;
        armAnswerTimer();
    }
}

// A page names its own sub type except for alarm inputs, which go by the device. With no alarm
// inputs, 4 analog and 8 digital channels, channel 6 gives kSubTypeDigitalChannel, as 6 is not
// below 4, while channel 2 gives kNoSubType.
int CDeviceConfigWidget::readSubType(int type, const CConfigPageBase *page) const
{
    if (type != kAlarmInput)
        return page ? page->requestSubType() : kNoSubType;
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(_lDeviceID, &device) > 0) {
        if (device.alarmInputNum != 0)
            return kSubTypeAlarmInputs;
        if (device.digtalChanNum > 0 && _nChannel >= device.analogChanNum)
            return kSubTypeDigitalChannel;
    }
    return kNoSubType;
}

// Records the save, takes or waits for the turn of its device, channel and type, and sends it when
// the turn is free. A queued save returns here at once and goes out through sendQueued. A save
// refused at once gives its turn back, and the timer tells the page later.
void CDeviceConfigWidget::onSaveDeviceConfig(int nType, char *pConfig, int nSize)
{
    Request r;
    r.save = true;
    r.type = nType;
    r.device = _lDeviceID;
    r.channel = _nChannel;
    r.size = nSize;
    // A page's own record, which it read: the device can be asked for it
    // again should the answer be one an older save still owed.  Records
    // that ask the device for something rather than set it are not.
    const auto *page = qobject_cast<CConfigPageBase *>(sender());
    // Only a record with all these marks can be read back to settle a doubtful answer. For the
    // others `sent` stays empty, and onDeviceConfigSaved takes that as a sign to wait for a second
    // answer.
    if (page && pConfig && nSize > 0 && nType == page->configType() && nSize == page->configSize()
        && page->m_learnUntouched && page->recordAsRead().size() == nSize) {
        r.sent = QByteArray(pConfig, nSize);
        r.known = page->recordAsRead();
        r.subType = readSubType(nType, page);
    }
    // What goes out, as the page holds it now: a save waiting for its turn
    // sends it then, whatever the page holds by that time.
    if (pConfig && nSize > 0)
        r.payload = QByteArray(pConfig, nSize);
    // The number track() will give this save. The turn is taken under it beforehand, so nothing
    // between here and track() may use up a serial.
    const quint64 serial = m_nextSerial + 1;
    const long device = r.device;
    const int channel = r.channel;
    // A device that went away unbound the window: nothing goes to device 0.
    if (device > 0) {
        r.turn = true;
        r.queued = !takeTurn(r.device, r.channel, r.type, serial);
    }
    const bool queued = r.queued;
    const bool go = r.turn && !queued;
    track(std::move(r));
    if (queued)
        return; // sent when its turn comes
    // Stays the result when no device is bound: the save is tracked all the same, so the page
    // hears of its failure in the usual way.
    int sent = kResultOffline;
    if (go) {
        // The request was moved into the list above, so it is fetched from there by its serial.
        const auto it = saveOf(serial);
        sent = it == m_requests.end() ? kResultOffline : sendSave(*it);
    }
    if (sent <= 0) {
        // Looked up anew: the call may have run other slots.
        if (const auto it = saveOf(serial); it != m_requests.end()) {
            it->refusal = sent;
            // Cleared so that onAnswerTimer does not end the same turn a second time when it
            // delivers the refusal.
            it->turn = false;
        }
        // The last argument says that no answer is owed, as the refused save did not go out, so
        // the turn need not be held for one.
        if (go)
            endTurn(device, channel, nType, serial, false);
        armAnswerTimer();
    }
}

int CDeviceConfigWidget::sendSave(const Request &save)
{
    // The library copies the record during the call.
    QByteArray record = save.payload;
    // data() gives the gateway a writable copy, so the stored payload stays unchanged. An empty
    // payload goes out as null together with the size the caller gave.
    return CGlobalLogic::Instance()->saveDeviceConfig(save.device, save.channel, save.type,
                                                      record.isEmpty() ? nullptr : record.data(), save.size);
}

// Reads and saves draw from one counter, so a serial fits one request at most. The result is end()
// once the save has left the list.
std::list<CDeviceConfigWidget::Request>::iterator CDeviceConfigWidget::saveOf(quint64 serial)
{
    return std::find_if(m_requests.begin(), m_requests.end(),
                        [serial](const Request &q) { return q.save && q.serial == serial; });
}

// Sends a waiting save whose turn has come. False means that nothing went out: the save is gone,
// was not waiting or was refused.
bool CDeviceConfigWidget::sendQueued(quint64 serial)
{
    auto it = saveOf(serial);
    if (it == m_requests.end() || !it->queued)
        return false;
    // Cleared before sending, since findSave passes over queued saves and would miss an answer
    // that comes during the call.
    it->queued = false;
    const int sent = sendSave(*it);
    if (sent > 0)
        return true;
    // Refused at once: told as the device's refusal; no answer will come.
    it = saveOf(serial);
    if (it != m_requests.end()) {
        it->refusal = sent;
        it->turn = false;
    }
    armAnswerTimer();
    return false;
}

void CDeviceConfigWidget::forgetLate(long device)
{
    // Both lists are cleared for every channel and type of the device, so an answer owed from
    // before cannot be counted against a save made later.
    m_lateSaves.forgetWhere([device](const CAnswerWait::Request &r) { return r.device == device; });
    m_lostSaves.forgetWhere([device](const CAnswerWait::Request &r) { return r.device == device; });
}

void CDeviceConfigWidget::lateLost(long device, int channel, int type)
{
    // The saves behind it go on: an answer a save of the key takes from
    // now on is its own.  Should the late one come while none is on its
    // way, it is still let go.
    const auto sameKey = [=](const CAnswerWait::Request &r) {
        return r.device == device && r.channel == channel && r.type == type;
    };
    const qint64 now = m_clock.elapsed();
    // Each pass moves one owed answer from the late list to the lost one, where its time limit
    // starts afresh, until the key has none left.
    while (m_lateSaves.take(now, sameKey))
        m_lostSaves.add(saveKey(device, channel, type), now, answerTimeoutMs());
}
// Gives a request its serial, its asker and its deadline, then adds it to the list. It reads
// sender(), so it must be called while the slot that the asker's signal reached is still running.
void CDeviceConfigWidget::track(Request request)
{
    request.serial = ++m_nextSerial;
    QObject *asker = sender();
    request.requester = asker;
    // Without a sender the call was made directly, and no object's lifetime can show whether the
    // record is still wanted.
    request.byHand = asker == nullptr;
    if (auto *page = qobject_cast<CConfigPageBase *>(asker)) {
        request.byPage = true;
        if (request.save) {
            // The page keeps the serial of its newest request per type, which lets an answer to an
            // older one be recognised.
            page->m_saveSerials.insert(request.type, request.serial);
            // The pending flags stand for the page's own record, so requests of other types leave
            // them alone.
            if (request.type == page->configType())
                page->m_savePending = true;
        } else {
            page->m_readSerials.insert(request.type, request.serial);
            if (request.type == page->configType())
                page->m_readPending = true;
        }
    }
    request.deadline = m_clock.elapsed() + answerTimeoutMs();
    m_requests.push_back(std::move(request));
    armAnswerTimer();
}

// Starts the timer for the nearest deadline, with a refusal counting as due at once. With the
// clock at 2000 and deadlines at 5000 and 8000, it fires in 3000 ms, provided the time limit is at
// least that long. To be called after any change to the list.
void CDeviceConfigWidget::armAnswerTimer()
{
    if (m_requests.empty()) {
        m_answerTimer->stop();
        return;
    }
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Request &r : m_requests)
        next = std::min(next, r.refusal ? 0 : r.deadline);
    m_answerTimer->start(int(std::clamp<qint64>(next - m_clock.elapsed(), 0, answerTimeoutMs())));
}

// Ends what was refused or ran out of time. For each request the order is fixed: first the result,
// then the turn and the buffer, which need care even if the page is gone, and last the delivery to
// the asker.
void CDeviceConfigWidget::onAnswerTimer()
{
    const qint64 now = m_clock.elapsed();
    // Taken out first: a delivery may make new requests.
    std::vector<Request> ended;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->refusal || it->deadline <= now) {
            ended.push_back(std::move(*it));
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
    for (Request &r : ended) {
        // The refusal code if there is one, else a timeout; a save that took a doubtful answer
        // gets its result from `pooled` below.
        int result = r.refusal ? *r.refusal : kResultTimeout;
        // A save that took an answer while an older one's was owed, and no
        // second came, cannot tell whether that answer was its own: never
        // success.  A refusal among what it took is told, else it was not
        // answered.
        const bool sent = r.save && !r.refusal && !r.queued;
        // Example: a save took one answer while an older save's was owed, and then ran out of
        // time. A refusal in that answer is passed on, but a success is not, because it may belong
        // to the older save.
        if (sent && r.pooled.taken > 0)
            result = r.pooled.unanswered();
        // A save the library took on may still be answered: its turn is
        // held for that answer, which is let go, never taken as a newer
        // save's.  One that took an answer owes none: that answer may have
        // been its own, and a newer save must never wait for one that will
        // not come.  One still waiting for its turn was never sent.
        const bool owes = sent && r.pooled.taken == 0;
        // When endTurn answers true, the owed answer is noted under the save's key, so that
        // onDeviceConfigSaved can recognise it when it comes late.
        if (r.save && r.turn && endTurn(r.device, r.channel, r.type, r.serial, owes))
            m_lateSaves.add(saveKey(r.device, r.channel, r.type), now, answerTimeoutMs());
        // A read the library took on may still be filled later.
        if (!r.save && !r.refusal && r.buffer)
            m_expired.push_back(std::move(r.buffer));
        // A read-back that failed belongs to a save, not to a page: the save is settled without a
        // record and nothing is told for the read itself.
        if (r.settles != 0) {
            settleSave(r.settles, nullptr);
            continue;
        }
        // The page has been deleted. This check stands below the turn and the buffer on purpose,
        // since skipping those would block later saves or free memory the library may still write.
        if (r.byPage && !r.requester)
            continue;
        qWarning("configuration %s of type %d for device %ld channel %d %s (%d)", r.save ? "save" : "read", r.type,
                 r.device, r.channel, r.refusal ? "refused" : "not answered", result);
        // The last value marks an end made by the window itself; dispatchRead uses it so that a
        // result of -1 for alarm inputs is not taken for an answer with a record.
        const DeliveryScope scope(this, Delivery{r.requester.data(), r.serial, r.byPage, true});
        if (r.save) {
            dispatchSaved(r.device, r.channel, r.type, result);
        } else if (r.device == _lDeviceID) {
            // The receivers get a zeroed record of the size asked for, at least one byte long so
            // that the pointer is valid. A read for a device no longer bound is dropped without a
            // word to the page.
            std::vector<char> zeros(size_t(std::max(r.size, 1)), '\0');
            dispatchRead(r.device, r.channel, r.type, zeros.data(), r.size, result, r.size);
        }
    }
    armAnswerTimer();
}

// The buffer's address identifies a read better than device, channel and type, which two reads
// under way at once may share.
std::list<CDeviceConfigWidget::Request>::iterator CDeviceConfigWidget::findRead(const char *buffer)
{
    if (!buffer)
        return m_requests.end();
    return std::find_if(m_requests.begin(), m_requests.end(),
                        [buffer](const Request &r) { return !r.save && r.buffer.get() == buffer; });
}

// The key under which owed and lost answers are filed; it holds exactly what a save's answer
// brings back, without a serial.
CAnswerWait::Request CDeviceConfigWidget::saveKey(long device, int channel, int type)
{
    CAnswerWait::Request key;
    key.device = device;
    key.channel = channel;
    key.type = type;
    key.write = true;
    return key;
}

// Gives the oldest matching save, as requests are added at the end. Refused and queued ones are
// passed over because they did not go out and no answer can be theirs.
std::list<CDeviceConfigWidget::Request>::iterator CDeviceConfigWidget::findSave(long device, int channel, int type)
{
    return std::find_if(m_requests.begin(), m_requests.end(), [&](const Request &r) {
        return r.save && !r.refusal && !r.queued && r.device == device && r.channel == channel && r.type == type;
    });
}

bool CDeviceConfigWidget::dropExpired(const char *buffer)
{
    if (!buffer)
        return false;
    const auto it = std::find_if(m_expired.begin(), m_expired.end(),
                                 [buffer](const std::unique_ptr<char[]> &b) { return b.get() == buffer; });
    if (it == m_expired.end())
        return false;
    // Frees the buffer, so the caller must not touch the record after a true result.
    m_expired.erase(it);
    return true;
}

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::onDeviceConfigUpdate(long lDeviceID, int nChannel, int nType, const char *pConfig, int nSize,
                                               int nResult)
{
    // The asker heard of a read that timed out already; its buffer goes now.
    if (dropExpired(pConfig))
        return;
    const auto it = findRead(pConfig);
    if (it != m_requests.end() && it->settles != 0) {
        // A save's read-back: the library wrote the record into its buffer.
        const quint64 save = it->settles;
        // Copied before the erase, which frees the buffer the record lies in.
        const QByteArray held(it->buffer.get(), it->size);
        m_requests.erase(it);
        armAnswerTimer();
        // Alarm inputs may come back with -1 and a valid record, so that pair counts as a success
        // here as it does below.
        const bool good = nResult > 0 || (nType == kAlarmInput && nResult == -1);
        settleSave(save, good ? &held : nullptr);
        return;
    }
    if (it == m_requests.end()) {
        // Nothing the window relayed: as the library hands it over, never
        // copied past what the type was last asked with.
        const ConfigTypeTable::Row *row = ConfigTypeTable::find(nType);
        // The limit is the size last asked for; failing that the table's size for the type, and
        // failing that the size the answer reports.
        const int room = m_askedSize.value(nType, row && row->size > 0 ? row->size : nSize);
        dispatchRead(lDeviceID, nChannel, nType, const_cast<char *>(pConfig), nSize, nResult, room);
        return;
    }
    // Moved out before anything is delivered, as the slots may add or remove requests. The local
    // also keeps the buffer alive until the end of this method, and pConfig points into it.
    Request r = std::move(*it);
    m_requests.erase(it);
    armAnswerTimer();
    if (r.byPage && !r.requester)
        return; // the page went while its read was on its way
    const bool good = nResult > 0 || (nType == kAlarmInput && nResult == -1);
    if (good && pConfig && r.dest) {
        // Into the asker's record, unless it asked again since (then the
        // newer answer is the one it waits for) or is gone.
        bool current = r.byHand || r.requester;
        // For a page the serial decides instead of its mere existence. If it asked for the same
        // type as request 8 and then 9, the answer to 8 is not copied, and the one to 9 is.
        if (auto *page = qobject_cast<CConfigPageBase *>(r.requester.data()))
            current = page->m_readSerials.value(r.type) == r.serial;
        // The copy is held to the size asked for: with 100 bytes asked and 60 answered, 60 are
        // written and the rest of the asker's record stays as it was.
        if (current)
            std::memcpy(r.dest, pConfig, size_t(std::clamp(nSize, 0, r.size)));
    }
    const DeliveryScope scope(this, Delivery{r.requester.data(), r.serial, r.byPage, false});
    dispatchRead(lDeviceID, nChannel, nType, const_cast<char *>(pConfig), nSize, nResult, r.size);
}

// Passes a read's result to the pages if it concerns the bound device and channel. Some types go
// out by a signal of their own; the rest end in updateConfig, whose last argument is 1 for a
// record and 0 for a failure. `room` is the number of bytes the receivers may count on.
void CDeviceConfigWidget::dispatchRead(long lDeviceID, int nChannel, int nType, char *record, int nSize, int nResult,
                                       int room)
{
    qCDebug(lcConfig) << "CDeviceConfigWidget----->>> before";
    if (lDeviceID != _lDeviceID)
        return;
    // The types named here belong to the device as a whole or to another channel than the bound
    // one, so a different channel number does not stop them.
    const bool forUs = nChannel == _nChannel || nType == kRemoteChannel || nType == kRemoteSearch
        || nType == kIpcLogExport || nType == kExportConfig;
    if (!forUs)
        return;
    // These go out with their result whether good or bad, so they must be sorted out before the
    // test for failure.
    switch (nType) {
    case kNetDDNSAddrInfo:
        emit updateDDNSStatus(lDeviceID, nChannel, nType, record, nResult);
        return;
    case kIpcLogExport:
        emit updateDeviceExportIpcLog(lDeviceID, nChannel, nType, record, nResult);
        return;
    case kExportConfig:
        emit updateDeviceExportConfig(lDeviceID, nChannel, nType, record, nResult);
        return;
    default:
        break;
    }
    room = std::max(room, 0);
    // A device may answer the alarm inputs with -1 and the record: that is a
    // success.  A read the window ended itself (refused, never answered)
    // brought no record, whatever its result.
    const bool failed = nResult <= 0 && !(nType == kAlarmInput && nResult == -1 && !m_delivery.local);
    // The maintenance page tells a failed export itself.
    if (failed && nType == kImportExport) {
        emit updateDeviceExportConfig(lDeviceID, nChannel, nType, record, nResult);
        return;
    }
    if (failed) {
        emit notifyUpdateConfigResult(nType, nResult);
        // The pages get a record of the size asked for, all zero: never a
        // stub shorter than what they read.
        std::vector<char> zeros(size_t(std::max(room, 1)), '\0');
        emit updateConfig(nType, lDeviceID, nChannel, zeros.data(), 0);
        return;
    }
    if (!record)
        return;
    // A reply whose size the table does not accept for its type reaches no page, neither as a
    // record nor as a failure.
    if (!ConfigTypeTable::replySizeAccepted(nType, nSize))
        return;
    switch (nType) {
    case kWifiSearch:
        emit getSeviceWifiDevices(record);
        return;
    case kUserRefresh:
        emit updateUserManagerInfo(lDeviceID, nChannel, nType, record, nResult);
        return;
    case kRemoteChannel:
        emit updateDigRemoteChannelConfig(lDeviceID, nChannel, nType, record, nResult);
        return;
    case kRemoteSearch:
        emit updateDigRemoteChannelSearchDevice(lDeviceID, nChannel, nType, record, nResult, nSize);
        return;
    // Goes on after the switch, unlike the cases above, so the record reaches updateConfig as
    // well.
    case kImportExport:
        emit updateDeviceExportConfig(lDeviceID, nChannel, nType, record, nResult);
        break;
    default:
        break;
    }
    // A copy for the pages, never read past what the requester asked for; a
    // shorter reply leaves the rest zero.
    if (room == 0)
        return;
    auto copy = std::make_unique<char[]>(size_t(room));
    std::memset(copy.get(), 0, size_t(room));
    // With room for 200 bytes and a reply of 120, the last 80 stay zero; of a reply of 300, the
    // first 200 are taken. The copy is freed when this method returns, so a receiver that keeps
    // the record must copy it during the signal.
    std::memcpy(copy.get(), record, size_t(std::clamp(nSize, 0, room)));
    emit updateConfig(nType, lDeviceID, nChannel, copy.get(), 1);
}

// Matches an answer to a save by device, channel and type. Suppose save A timed out and B went out
// after it: the first answer may be A's, so it is pooled and B is settled by reading the record
// back or, where that cannot be done, by the second answer. With nothing owed, the answer is B's
// and is told at once.
void CDeviceConfigWidget::onDeviceConfigSaved(long lDeviceID, int nChannel, int nType, int nResult)
{
    const CAnswerWait::Request key = saveKey(lDeviceID, nChannel, nType);
    const auto sameKey = [&key](const CAnswerWait::Request &r) {
        return r.device == key.device && r.channel == key.channel && r.type == key.type;
    };
    const qint64 now = m_clock.elapsed();
    const auto it = findSave(lDeviceID, nChannel, nType);
    if (it == m_requests.end()) {
        // The late answer of a save that ended is nobody's: the saves
        // behind it take their turns.
        if (m_lateSaves.take(now, sameKey))
            lateTurnCame(lDeviceID, nChannel, nType);
        else if (!m_lostSaves.take(now, sameKey))
            dispatchSaved(lDeviceID, nChannel, nType, nResult);
        return;
    }
    // take() removes the entry it finds, so each owed answer is counted off once.
    const bool owed = m_lateSaves.take(now, sameKey);
    if (owed)
        lateTurnCame(lDeviceID, nChannel, nType);
    if (it->settling) {
        // Its read-back tells; the answers count should it fail.
        it->pooled.absorb(nResult);
        // An answer that comes while none is owed must be the save's own; settleSave then no
        // longer has to wait for one if the read-back fails.
        it->ownIn = it->ownIn || !owed;
        return;
    }
    if (owed) {
        // An ended save's answer was owed: the waiting save cannot tell it
        // from its own.  The device is asked what it holds; a save that
        // cannot be read back waits for both answers.
        it->pooled.absorb(nResult);
        // Remains false when the record cannot be read back or the read is refused, and the next
        // answer then takes the ordinary way below.
        it->settling = !it->sent.isEmpty() && readBack(*it);
        return;
    }
    // Joins this answer with any taken earlier in doubt, so a refusal among those is not lost.
    nResult = it->pooled.told(nResult);
    Request r = std::move(*it);
    // Taken off the list and its turn ended before the result goes out, so a page that saves again
    // from its slot meets no trace of this save.
    m_requests.erase(it);
    endTurn(r.device, r.channel, r.type, r.serial, false);
    armAnswerTimer();
    const DeliveryScope scope(this, Delivery{r.requester.data(), r.serial, r.byPage, false});
    dispatchSaved(lDeviceID, nChannel, nType, nResult);
}

// Asks the device for the record a save has just sent, to see whether it holds it. The read is
// filed without track(), as no page is waiting for it, and `settles` leads from it back to the
// save. False means that no read is on its way.
bool CDeviceConfigWidget::readBack(const Request &save)
{
    Request r;
    r.serial = ++m_nextSerial;
    r.byHand = false;
    r.type = save.type;
    r.device = save.device;
    r.channel = save.channel;
    r.size = int(save.sent.size());
    r.settles = save.serial;
    r.buffer = std::make_unique<char[]>(save.sent.size());
    // Starts as the record sent, since some requests carry in it what they ask for.
    std::memcpy(r.buffer.get(), save.sent.constData(), size_t(save.sent.size()));
    r.deadline = m_clock.elapsed() + answerTimeoutMs();
    char *lent = r.buffer.get();
    m_requests.push_back(std::move(r));
    const int sent = CGlobalLogic::Instance()->getDeviceConfig(save.device, save.channel, save.type, lent,
                                                               int(save.sent.size()), save.subType);
    if (sent <= 0) {
        // Refused at once: nothing will fill the buffer.
        m_requests.erase(std::find_if(m_requests.begin(), m_requests.end(),
                                      [lent](const Request &q) { return q.buffer.get() == lent; }));
        return false;
    }
    armAnswerTimer();
    return true;
}

// Ends a save whose answers left a doubt. `held` is the record the device returned, or null when
// the read-back failed. Without it, a save whose own answer is still out goes back to waiting;
// otherwise the comparison and the pooled answers give the result.
void CDeviceConfigWidget::settleSave(quint64 serial, const QByteArray *held)
{
    const auto it = std::find_if(m_requests.begin(), m_requests.end(),
                                 [serial](const Request &r) { return r.save && r.serial == serial; });
    if (it == m_requests.end() || !it->settling)
        return; // ended meanwhile (its limit): told already
    if (!held && !it->ownIn) {
        // No read-back to go by: the save waits for what it still owes.
        it->settling = false;
        return;
    }
    // Only a record that shows what was sent is a success; a read-back
    // that cannot tell (or none) leaves a refusal it took, or not answered.
    const RecordHeld shows = held ? recordHeld(it->sent, it->known, *held) : RecordHeld::CannotTell;
    // A record that differs from what was sent, or cannot be compared, is not reported as a
    // success even if one of the pooled answers was.
    const int result = it->pooled.settledWithoutGuess(shows);
    Request r = std::move(*it);
    m_requests.erase(it);
    endTurn(r.device, r.channel, r.type, r.serial, false);
    armAnswerTimer();
    // Neither held nor refused in an answer: what the device holds now is
    // not known, as after a save never answered.
    const bool unknown = shows != RecordHeld::Yes && !r.pooled.failed;
    // Checked after the turn has ended, so that saves waiting behind this one go on even though
    // the page is gone.
    if (r.byPage && !r.requester)
        return;
    const DeliveryScope scope(this, Delivery{r.requester.data(), r.serial, r.byPage, unknown});
    dispatchSaved(r.device, r.channel, r.type, result);
}

// Tells a save's result in two steps: notifySaveConfigResult for every type, then the signal or
// message of the type at hand. Types without an end of their own come to the last part, where
// kResultAfterReboot leads to the restart question. It does not compare the device with the bound
// one, so a save is told after the operator has moved on.
void CDeviceConfigWidget::dispatchSaved(long lDeviceID, int nChannel, int nType, int nResult)
{
    emit notifySaveConfigResult(nType, nResult);
    switch (nType) {
    case kPushNumbers:
        emit updateNetPMSClearPhoneInfoNum(nResult);
        return;
    case kDebugInfo:
    case kDebugInfoSave:
        // The camera page sends these itself and tells their result while
        // it waits for it; a result that comes later is nobody's.
        return;
    case kNetEmailTest:
        emit updateNetEmailTestResult(lDeviceID, nChannel, nResult);
        return;
    case kFtpTest:
        emit updateNetFtpTestResult(lDeviceID, nChannel, nResult);
        return;
    default:
        break;
    }
    // No return here: a user operation that comes back with kResultAfterReboot still reaches the
    // restart question.
    if (nType >= kUserAddUser && nType <= kUserDeleteGroup)
        emit updateUserManagerResult(lDeviceID, nChannel, nType, nResult);
    switch (nType) {
    case kNetDDNSApply:
        emit updateDDNSStatus(lDeviceID, nChannel, nType, nullptr, nResult);
        return;
    case kRemoteSetIP:
        emit updateDigitalChannelModifyDeviceIP(lDeviceID, nChannel, nType, nResult);
        return;
    case kOutputMode:
        // Just this one result has its own message; any other result of this type goes on to the
        // common end.
        if (nResult == kResultBadValue) {
            FancyMessageBox::showMessage(tr("channel name is too long"));
            return;
        }
        break;
    case kStorageInfo:
        emit updateSaveOpertionStorageInfoResult(lDeviceID, nChannel, nType, nResult);
        return;
    default:
        break;
    }
    const bool importExport = nType == kImportExport || nType == kImportConfig;
    if (nResult != kResultAfterReboot) {
        if (importExport)
            emit updateDeviceImportConfigResult(lDeviceID, nChannel, nType, nResult);
        else if (nType == kDigitalChannel && nResult > 0)
            CModelManager::Instance()->getDecoderStatusByDevice(lDeviceID);
        return;
    }
    // The maintenance page hears this result as well, and no restart question is asked here for an
    // import.
    if (importExport) {
        emit updateDeviceImportConfigResult(lDeviceID, nChannel, nType, nResult);
        return;
    }
    const QString text = tr("Save Config") + CGlobalLogic::parseError(kResultAfterReboot) + QLatin1Char(',')
        + tr("Whether to restart immediately?");
    // Answer 0 is the Yes button. The restart goes to the device that was saved, which need not be
    // the one bound by then.
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text, tr("Yes"), tr("No"), QString(), 0) == 0)
        CGlobalLogic::Instance()->rebootDevice(lDeviceID);
}
