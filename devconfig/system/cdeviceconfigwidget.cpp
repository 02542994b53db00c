#include "cdeviceconfigwidget.h"

#include "cconfigpagebase.h"
#include "configtypetable.h"
#include "core/cgloballogic.h"
#include "devices/cmodelmanager.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kLayoutSpacing = 10;
constexpr int kNoSubType = -1;
constexpr int kSubTypeAlarmInputs = 0;
constexpr int kSubTypeDigitalChannel = 1;
constexpr int kResultAfterReboot = -100;
constexpr int kResultBadValue = -40;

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

int copyText(char *to, const char *from, size_t room)
{
    const size_t n = qstrnlen(from, room);
    std::memset(to, 0, room);
    std::memcpy(to, from, n);
    return int(n);
}

} // namespace

CDeviceConfigWidget::CDeviceConfigWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CDeviceConfigWidget"));
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(kLayoutSpacing);
    _stackedLayout = new QStackedLayout;
    _layout->addLayout(_stackedLayout);

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::deviceConfigUpdated, this, &CDeviceConfigWidget::onDeviceConfigUpdate);
    connect(gateway, &CGlobalLogic::deviceConfigSaved, this, &CDeviceConfigWidget::onDeviceConfigSaved);
    connect(this, &CDeviceConfigWidget::bindDeviceChannel, this, &CDeviceConfigWidget::onBindDeviceChannel);
    qDebug() << "CDeviceConfigWidget    end";
}

int CDeviceConfigWidget::addConfigPage(QWidget *page)
{
    return _stackedLayout->addWidget(page);
}

void CDeviceConfigWidget::showConfigPage(QWidget *page)
{
    _stackedLayout->setCurrentWidget(page);
}

// ---------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::onBindDeviceChannel(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    fillCommonInfo(lDeviceID, nChannel);
    emit deviceChanged(_lDeviceID, _nChannel);
}

void CDeviceConfigWidget::fillCommonInfo(long lDeviceID, int nChannel)
{
    DeviceConfigCommonInfo &info = CConfigPageBase::_commonInfo;
    tagKestrin_SystemFunction *capabilities = info.deviceFunction;
    info = DeviceConfigCommonInfo{};
    info.deviceFunction = capabilities;
    info.lDeviceID = lDeviceID;
    info.nChannelNo = nChannel;
    Kestrin_DeviceInfo device;
    if (lDeviceID <= 0 || CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device) <= 0)
        return;
    copyText(info.szCloudID, device.cloudSn, sizeof info.szCloudID);
    info.nDeviceType = device.devcType;
    info.nByChanNum = device.analogChanNum;
    info.nDigChanNum = device.digtalChanNum;
    info.nAlarmInNum = device.alarmInputNum;
    info.nAlarmOutNum = device.alarmChannelNum;
    copyText(info.sHardWare, device.sHardWare, sizeof info.sHardWare);
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::onGetDeviceConfig(int nType, char *pConfig, int nSize)
{
    if (_lDeviceID <= 0 || !pConfig || nSize <= 0)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo device;
    if (gateway->getDeviceInfo(_lDeviceID, &device) < 0)
        return;
    int subType = kNoSubType;
    if (nType == kAlarmInput) {
        Kestrin_DeviceInfo again;
        if (gateway->getDeviceInfo(_lDeviceID, &again) > 0) {
            if (again.alarmInputNum != 0)
                subType = kSubTypeAlarmInputs;
            else if (again.digtalChanNum > 0 && _nChannel >= again.analogChanNum)
                subType = kSubTypeDigitalChannel;
        }
    }
    m_askedSize.insert(nType, nSize);
    gateway->getDeviceConfig(_lDeviceID, _nChannel, nType, pConfig, nSize, subType);
}

void CDeviceConfigWidget::onSaveDeviceConfig(int nType, char *pConfig, int nSize)
{
    CGlobalLogic::Instance()->saveDeviceConfig(_lDeviceID, _nChannel, nType, pConfig, nSize);
}

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------
void CDeviceConfigWidget::onDeviceConfigUpdate(long lDeviceID, int nChannel, int nType, const char *pConfig, int nSize,
                                               int nResult)
{
    qDebug() << "CDeviceConfigWidget----->>> before";
    if (lDeviceID != _lDeviceID)
        return;
    const bool forUs = nChannel == _nChannel || nType == kRemoteChannel || nType == kRemoteSearch
        || nType == kIpcLogExport || nType == kExportConfig;
    if (!forUs)
        return;
    // The receivers take a writable record; the gateway's pointer is the
    // requester's own buffer.
    char *record = const_cast<char *>(pConfig);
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
    const bool failed = nResult <= 0 && !(nType == kAlarmInput && nResult == -1);
    if (failed) {
        emit notifyUpdateConfigResult(nType, nResult);
        char empty[1] = {'\0'};
        emit updateConfig(nType, lDeviceID, nChannel, empty, 0);
        return;
    }
    if (!pConfig)
        return;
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
    case kImportExport:
        emit updateDeviceExportConfig(lDeviceID, nChannel, nType, record, nResult);
        break;
    default:
        break;
    }
    // A copy for the pages, never read past what the requester asked for; a
    // shorter reply leaves the rest zero.
    const int asked = m_askedSize.value(nType, nSize);
    const int room = std::max(asked, 0);
    if (room == 0)
        return;
    auto copy = std::make_unique<char[]>(size_t(room));
    std::memset(copy.get(), 0, size_t(room));
    std::memcpy(copy.get(), pConfig, size_t(std::clamp(nSize, 0, room)));
    emit updateConfig(nType, lDeviceID, nChannel, copy.get(), 1);
}

void CDeviceConfigWidget::onDeviceConfigSaved(long lDeviceID, int nChannel, int nType, int nResult)
{
    emit notifySaveConfigResult(nType, nResult);
    switch (nType) {
    case kPushNumbers:
        emit updateNetPMSClearPhoneInfoNum(nResult);
        return;
    case kDebugInfo:
        if (nResult > 0)
            FancyMessageBox::showMessage(tr("Send Success"));
        return;
    case kDebugInfoSave:
        if (nResult > 0)
            FancyMessageBox::showMessage(tr("Save Success"));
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
    if (importExport) {
        emit updateDeviceImportConfigResult(lDeviceID, nChannel, nType, nResult);
        return;
    }
    const QString text = tr("Save Config") + CGlobalLogic::parseError(kResultAfterReboot) + QLatin1Char(',')
        + tr("Whether to restart immediately?");
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text, tr("Yes"), tr("No"), QString(), 0) == 0)
        CGlobalLogic::Instance()->rebootDevice(lDeviceID);
}
