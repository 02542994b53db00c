/*
 * Shows the function buttons in four groups and hides those the bound device does not support.
 * Control comes in through onBindDeviceChannel, which sets the buttons from the facts at hand,
 * moves the common record to the new binding and asks for the capability record. The answer
 * reaches onUpdateConfig, which stores the record and sets the buttons again. Separately from the
 * buttons, whole groups are disabled while nothing usable is bound or the bound device reports
 * upgrade progress.
 */
#include "cdeviceconfigpanel.h"

#include "core/cgloballogic.h"
#include "devices/cmodelmanager.h"
#include "shell/cbuttonpanel.h"
#include "shell/cstylemanager.h"

#include <QImageReader>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstring>

namespace {

constexpr int kTypeCapabilities = 0;
constexpr int kGroupSpacing = 10;
constexpr int kDefaultIconSide = 100;

} // namespace

CDeviceConfigPanel::CDeviceConfigPanel(QWidget *parent) : CConfigPageBase(parent)
{
    setObjectName(QStringLiteral("DeviceConfigPanel"));
    // The shared pointer is handed over by address; the destructor later compares it with _pConfig
    // to see whether it still refers to this panel's buffer.
    init(kTypeCapabilities, &_commonInfo.deviceFunction);

    // The groups scroll when their rows, gone on below in a narrow window,
    // are taller than the window: no tile is ever drawn over another.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("DeviceConfigPanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *groups = new QWidget(scroll);
    groups->setObjectName(QStringLiteral("DeviceConfigPanelGroups"));
    groups->setAutoFillBackground(false);
    scroll->setWidget(groups);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(groups);
    layout->setSpacing(kGroupSpacing);
    const auto makeGroup = [this, groups, layout](const QString &title) {
        auto *group = new CButtonPanel(groups);
        group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        group->setTitle(title);
        // A group starts disabled and is first enabled by a binding that enableGroupsForBinding
        // accepts.
        group->setEnabled(false);
        connect(group, &CButtonPanel::btnClicked, this, &CDeviceConfigPanel::functionSelected);
        layout->addWidget(group);
        return group;
    };
    _panelGeneral = makeGroup(tr("General Config"));
    _panelAlarm = makeGroup(tr("Alarm Config"));
    _panelStorage = makeGroup(tr("Storage Config"));
    _panelSystemTools = makeGroup(tr("System Tool"));
}

// The shared pointer is cleared just when it still points at this buffer, so one that was set to
// another record since is left alone.
CDeviceConfigPanel::~CDeviceConfigPanel()
{
    // The record the whole program reads goes with the panel.
    if (reinterpret_cast<char *>(_commonInfo.deviceFunction) == _pConfig)
        _commonInfo.deviceFunction = nullptr;
}

// Null for a number outside the four groups; appendButton then returns -1 and setButtonHiden does
// nothing.
CButtonPanel *CDeviceConfigPanel::group(int group) const
{
    switch (group) {
    case CapabilityRules::GroupGeneral: return _panelGeneral;
    case CapabilityRules::GroupAlarm: return _panelAlarm;
    case CapabilityRules::GroupStorage: return _panelStorage;
    case CapabilityRules::GroupSystemTools: return _panelSystemTools;
    default: return nullptr;
    }
}

int CDeviceConfigPanel::appendButton(int groupNumber, const QString &text, const QString &whatsThis,
                                     const QIcon &icon, int id, const QString &imageName)
{
    CButtonPanel *target = group(groupNumber);
    if (!target)
        return -1;
    QSize size(kDefaultIconSide, kDefaultIconSide);
    const QImageReader picture(CStyleManager::styleDir + QLatin1String("/buttons/") + imageName
                               + QLatin1String("_normal.png"));
    // QImageReader gives an invalid size for a picture it cannot read, and the tile then keeps its
    // 100 by 100 default.
    if (picture.size().isValid() && !picture.size().isEmpty())
        size = picture.size();
    return target->appendButton(text, whatsThis, icon, id, size, imageName);
}

void CDeviceConfigPanel::setButtonHiden(int groupNumber, int id, bool hidden)
{
    if (CButtonPanel *target = group(groupNumber))
        target->setButtonHiden(id, hidden);
}

void CDeviceConfigPanel::updateButtonPanel()
{
    for (CButtonPanel *g : {_panelGeneral, _panelAlarm, _panelStorage, _panelSystemTools})
        g->checkButton();
}

void CDeviceConfigPanel::setGroupsEnabled(bool enabled)
{
    for (CButtonPanel *g : {_panelGeneral, _panelAlarm, _panelStorage, _panelSystemTools})
        g->setEnabled(enabled);
}

void CDeviceConfigPanel::apply(const std::vector<CapabilityRules::ButtonState> &states)
{
    for (const CapabilityRules::ButtonState &s : states)
        setButtonHiden(s.group, s.id, !s.shown);
}

// The counts come from the common record while device type, channel and offline state come from
// the caller. Before bind() runs, the result therefore mixes the new channel with the counts of
// the previous binding. A channel of -1 gives channelBound false.
CapabilityRules::Facts CDeviceConfigPanel::factsOf(bool ipc, int channel, bool offline) const
{
    CapabilityRules::Facts f;
    f.channelBound = channel >= 0;
    f.ipc = ipc;
    f.analog = _commonInfo.nByChanNum;
    f.digital = _commonInfo.nDigChanNum;
    f.alarmIn = _commonInfo.nAlarmInNum;
    f.alarmOut = _commonInfo.nAlarmOutNum;
    f.channel = channel;
    f.offline = offline;
    f.record = _pConfig;
    return f;
}

// Reads m_lCurDeviceID, so the caller must have set it for the device passed in.
void CDeviceConfigPanel::enableGroupsForBinding(const Kestrin_DeviceInfo &device)
{
    setGroupsEnabled(m_lCurDeviceID > 0 && CapabilityRules::configuredVendor(device.vendorType));
}

void CDeviceConfigPanel::onBindDeviceChannel(long lDeviceID, int nChannel)
{
    m_lCurDeviceID = lDeviceID;
    // An id of 0 or below unbinds: the groups go dead, no record is asked for and the common
    // record keeps its last binding.
    if (lDeviceID <= 0) {
        setGroupsEnabled(false);
        return;
    }
    Kestrin_DeviceInfo device;
    CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device);
    enableGroupsForBinding(device);
    // The new channel and device type, with the counts and the record of what
    // was bound before: the answer asked for below replaces them.
    apply(CapabilityRules::afterBinding(factsOf(device.devcType == DeviceType_IPC, nChannel, false)));
    // Must come after factsOf has read the old counts and before getConfig goes out, because
    // onUpdateConfig drops an answer whose device and channel differ from the common record.
    _commonInfo.bind(lDeviceID, nChannel, device);
    updateButtonPanel();
    emit getConfig(_type, _pConfig, _nConfigSize);
}

void CDeviceConfigPanel::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (nType != _type || lDeviceID != _commonInfo.lDeviceID || nChannel != _commonInfo.nChannelNo)
        return;
    // A failed read keeps the buttons of the binding.
    if (nResult > 0 && pConfig) {
        // The copy takes _nConfigSize bytes whatever the reply's length, so the caller must pass a
        // buffer at least that long. When the buffer is the panel's own there is nothing to copy.
        if (pConfig != _pConfig)
            std::memcpy(_pConfig, pConfig, size_t(_nConfigSize));
        // Without a channel the decoder status is not asked, and the device counts as not offline.
        const bool channelBound = nChannel >= 0;
        const bool offline = channelBound
            && CModelManager::Instance()->getDecoderStatusByIDAndChannelNo(lDeviceID, nChannel) == 0;
        apply(CapabilityRules::afterAnswer(
            factsOf(_commonInfo.nDeviceType == DeviceType_IPC, nChannel, offline)));
        updateButtonPanel();
    }
    // Runs for failed reads too, so that the base class sees the end of each read that matches the
    // binding.
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CDeviceConfigPanel::onUpdateDeviceUpgradeProgress(long lDeviceID, long a, int b, int c, int d, int e)
{
    UpdateDeviceUpgradeProgress(lDeviceID, a, b, c, d, e);
    // Each progress report of the bound device disables the groups again, so a binding made during
    // the upgrade enables them just until the next report.
    if (lDeviceID == m_lCurDeviceID)
        setGroupsEnabled(false);
}

void CDeviceConfigPanel::onUpgradeEnded(long lDeviceID, const CRequestEnd &end)
{
    switch (end.fate) {
    case CRequestEnd::Taken:
        upgradeEnded(lDeviceID, true);
        break;
    case CRequestEnd::RefusedInAnswer:
        upgradeEnded(lDeviceID, false, CGlobalLogic::getUpgradeError(end.result));
        break;
    case CRequestEnd::RefusedAtOnce:
    case CRequestEnd::NotAnswered:
        upgradeEnded(lDeviceID, false, CGlobalLogic::parseError(end.result));
        break;
    }
    // The result is told for whichever device was upgraded, but the groups belong to the bound one
    // and change for that device alone.
    if (lDeviceID != m_lCurDeviceID)
        return;
    Kestrin_DeviceInfo device;
    CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device);
    enableGroupsForBinding(device);
}
