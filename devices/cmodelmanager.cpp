/*
 * Builds the shared item models, gives each device tree and the two added-device lists an id
 * index, and connects the gateway's signals to the slots that keep the models current. Lookups go
 * from a model number through its index to an item, and the channel queries then read that item's
 * children. In the selection tree a ticked box spreads down to children and up to parents through
 * the model's own dataChanged signal. A status thread, idle until it is started, walks copies of
 * the group and device lists and requests decoder states and channel names; the answers return as
 * gateway signals. Stopping it is a request, so the destructor also waits for its end.
 */
#include "cmodelmanager.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/grouplists.h"
#include "core/ini/cmainini.h"
#include "core/kestrinmetatypes.h"
#include "core/localtext.h"
#include "core/threadjoin.h"
#include "core/mythread.h"
#include "devices/cmodelidindex.h"
#include "shell/cstylemanager.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QStandardItemModel>

CModelManager *CModelManager::s_this = nullptr;
// These counts are static and neither the constructor nor the destructor touches them, so they
// outlive an instance: Uninstance followed by Instance keeps the old numbers until setTheDeviceNum
// resets them.
int CModelManager::m_nOnlineDevicesNum = 0;
int CModelManager::m_nAllDevicesNum = 0;
int CModelManager::m_nOnlineNum = 0;

namespace {
bool isTreeModel(int type)
{
    // Relies on the tree model numbers being consecutive. The same numbers index m_treeIndex, so
    // this test is also the bounds check for that array.
    return type >= ModelType_DeviceTreeNormal && type <= ModelType_DeviceTreeNoChannel;
}
} // namespace

CModelManager *CModelManager::Instance()
{
    // The first call builds the models and connections on the calling thread, so it belongs on the
    // GUI thread.
    if (!s_this)
        s_this = new CModelManager;
    return s_this;
}

void CModelManager::Uninstance()
{
    // Deleting null does nothing, so a second call is harmless. The pointer is cleared so that a
    // later Instance builds a new manager instead of returning the deleted one.
    delete s_this;
    s_this = nullptr;
}

CModelManager::CModelManager()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    KestrinMetaTypes::registerAll();
    // Signals here pass char * buffers; a queued call can only carry an argument whose type Qt's
    // meta-type system knows.
    qRegisterMetaType<char *>("char*");

    m_strAlarmType = {tr("Video Loss"),    tr("Exteranl"),    tr("Motion Detect"), tr("VideoAnalyse"),
                      tr("Video Blind"),   tr("Disk  Full"),  tr("Disk Error"),    tr("Blur Check"),
                      tr("Human Detect"),  tr("Face Detect"), QString()};
    m_strEventType = {tr("Happen "), tr("Stop"), tr("Stop"), tr("Happen")};

    // The manager is the parent of every model and index, so they are deleted with it; code that
    // gets a model from getModel must not delete it.
    _modelDeviceTreeNormal = new QStandardItemModel(this);
    _modelDeviceTreeSelect = new QStandardItemModel(this);
    _modelDeviceTreeNVR = new QStandardItemModel(this);
    _modelDeviceTreeIPC = new QStandardItemModel(this);
    _modelDeviceListSearched = new QStandardItemModel(this);
    _modelDeviceListAdded = new QStandardItemModel(this);
    _modelViewProjectList = new QStandardItemModel(this);
    _modelDeviceTreeNoChannel = new QStandardItemModel(this);
    _modelAlarmInfo = new QStandardItemModel(this);
    _modelEmap = new QStandardItemModel(this);
    _modelTourScheme = new QStandardItemModel(this);
    _modelBatchUpgrade = new QStandardItemModel(this);

    const QString cloudTitle = CMainIni::_CloudName.isEmpty() ? tr("CloudID") : CMainIni::_CloudName;
    QStringList searched{QString(), tr("Name"), cloudTitle, tr("IP/Port")};
    // The vendor column is optional and shifts the one after it: Group is column 5 when Vendor is
    // shown and column 4 when it is not. Code that fills or reads these rows must make the same
    // distinction.
    if (quint32(gateway->getVendorCap()) > 1)
        searched << tr("Vendor");
    searched << tr("Group");
    _modelDeviceListSearched->setHorizontalHeaderLabels(searched);
    // Column 0 has no title, but its item carries the device id that the List index reads.
    _modelDeviceListAdded->setHorizontalHeaderLabels({QString(), tr("Name"), cloudTitle, tr("IP/Port"), tr("Version"),
                                                      tr("Group"), tr("Connect"), tr("Pswd Status"),
                                                      tr("Record Status"), tr("Connections"), tr("Operation")});
    _modelAlarmInfo->setHorizontalHeaderLabels(
        {tr("No."), tr("Processing Status"), tr("Alarm Type"), tr("Time"), tr("Device"), tr("Channel")});
    _modelTourScheme->setHorizontalHeaderLabels({tr("Plan Name"), tr("Plan Description"), tr("Operation")});
    _modelBatchUpgrade->setHorizontalHeaderLabels({QString(), tr("Device Name"), tr("Device Status"),
                                                   tr("Device Type"), tr("Group"), tr("Upgrade Progress"),
                                                   tr("Result")});

    // The indexes are attached while the models still have no rows, before any gateway signal is
    // connected.
    for (int type = ModelType_DeviceTreeNormal; type <= ModelType_DeviceTreeNoChannel; ++type) {
        m_treeIndex[type] = new CModelIdIndex(getModel(type), CModelIdIndex::Tree, this);
        // New channel items do not show what the last answer held. Forgetting that answer lets the
        // next one be applied even if it is identical.
        connect(m_treeIndex[type], &CModelIdIndex::deviceChildrenChanged, this,
                [this](qlonglong id) { forgetAnswers(long(id)); });
    }
    m_addedIndex = new CModelIdIndex(_modelDeviceListAdded, CModelIdIndex::List, this);
    m_upgradeIndex = new CModelIdIndex(_modelBatchUpgrade, CModelIdIndex::List, this);

    // The thread object is only prepared here; polling begins with StartJudgeDeviceStatusThread.
    m_judgeDeviceStatus = std::make_unique<CZorvikThread>();
    m_judgeDeviceStatus->setObjectName(QStringLiteral("DeviceStatus"));
    m_judgeDeviceStatus->SetThreadProcess(&CModelManager::JudgeDeviceStatusThread, this);

    // Only a change of a check box propagates: text, icon and role updates
    // of the selection tree (channel names every 30 s, connections) must not
    // overwrite what the operator ticked.
    connect(_modelDeviceTreeSelect, &QStandardItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                // Qt sends an empty role list when any role may have changed, so it has to count
                // as a check change. Looking at the top-left item is enough for setCheckState,
                // which reports one item per signal.
                if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
                    onTreeItemChanged(_modelDeviceTreeSelect->itemFromIndex(topLeft));
            });
    // The requests run where they are made: the status thread asks for a
    // thousand devices each cycle, and queued to the GUI thread those library
    // calls would cost it a stall every 30 seconds.  Both are safe on any
    // thread (the library locks, the answer buffers are held under a mutex).
    connect(this, &CModelManager::getChannelName, gateway, &CGlobalLogic::onGetChannelName, Qt::DirectConnection);
    connect(this, &CModelManager::getDecoderStatus, gateway, &CGlobalLogic::onGetDecoderStatus, Qt::DirectConnection);
    // With the gateway as context object the call runs in the gateway's thread, and the connection
    // ends with the gateway.
    connect(this, &CModelManager::rebootDevice, gateway, [gateway](long id) { gateway->rebootDevice(id); });

    // From here on the default connection type applies: a signal emitted on another thread is
    // queued to the manager's thread, so these slots change the models there and not on the
    // emitting thread.
    connect(gateway, &CGlobalLogic::updateChannelNames, this, &CModelManager::onUpdateChannelName);
    connect(gateway, &CGlobalLogic::updateDecoderStatus, this, &CModelManager::onUpdateDecoderStatus);
    connect(gateway, &CGlobalLogic::updateFishEyeEnable, this, &CModelManager::onUpdateFishEyeEnable);
    connect(gateway, &CGlobalLogic::updateOemDeviceStatusInfo, this, &CModelManager::onUpdateOemDeviceStatusInfo);
    connect(gateway, &CGlobalLogic::outputModeConfigChanged, this, &CModelManager::onOutputModeConfigChanged);
    connect(gateway, &CGlobalLogic::clearAddedDevice, this, &CModelManager::onClearAddedDevice);
    connect(gateway, &CGlobalLogic::groupAdded, this, &CModelManager::onGroupAdded);
    connect(gateway, &CGlobalLogic::deviceAdded, this, &CModelManager::onDeviceAdded);
    connect(gateway, &CGlobalLogic::deviceRemoved, this, &CModelManager::onDeviceRemoved);
    connect(gateway, &CGlobalLogic::groupRemoved, this, &CModelManager::onGroupRemoved);
    connect(gateway, &CGlobalLogic::deviceConnected, this, &CModelManager::onDeviceConnected);
    connect(gateway, &CGlobalLogic::deviceDisconected, this, &CModelManager::onDeviceDisconnected);
    connect(gateway, &CGlobalLogic::realPlayStarted, this, &CModelManager::onRealPlayStarted);
    connect(gateway, &CGlobalLogic::realPlayStoped, this, &CModelManager::onRealPlayStoped);
    connect(gateway, &CGlobalLogic::viewProjectAdded, this, &CModelManager::onViewProjectAdded);
    connect(gateway, &CGlobalLogic::searchedOneDevice, this, &CModelManager::onDeviceSearched);
    connect(gateway, &CGlobalLogic::updateDeviceStatus, this, &CModelManager::onDeviceStatusChanged);
    connect(gateway, &CGlobalLogic::updateDeviceInfo, this, &CModelManager::onUpdateDeviceInfo);
    connect(gateway, &CGlobalLogic::alarmInfo, this, &CModelManager::onAlarmInfo);
}

CModelManager::~CModelManager()
{
    // The job reads this object; it must have ended before the object goes.
    StopJudgeDeviceStatusThread();
    // The stop call above waits no longer than kStopWaitMs, 10 ms, which a job in the middle of a
    // request can exceed. This second wait has no limit.
    WaitJudgeDeviceStatusThread();
    m_judgeDeviceStatus.reset();
}

QStandardItemModel *CModelManager::getModel(int type) const
{
    // An unknown number gives nullptr, so a caller with a variable type has to test the result.
    switch (type) {
    case ModelType_DeviceTreeNormal: return _modelDeviceTreeNormal;
    case ModelType_DeviceTreeSelect: return _modelDeviceTreeSelect;
    case ModelType_DeviceTreeNVR: return _modelDeviceTreeNVR;
    case ModelType_DeviceTreeIPCAndDVR: return _modelDeviceTreeIPC;
    case ModelType_DeviceTreeNoChannel: return _modelDeviceTreeNoChannel;
    case ModelType_DeviceListSearched: return _modelDeviceListSearched;
    case ModelType_DeviceListAdded: return _modelDeviceListAdded;
    case ModelType_ViewProjectList: return _modelViewProjectList;
    case ModelType_AlarmInfo: return _modelAlarmInfo;
    case ModelType_EMap: return _modelEmap;
    case ModelType_TourScheme: return _modelTourScheme;
    case ModelType_BatchUpgrade: return _modelBatchUpgrade;
    default: return nullptr;
    }
}

QIcon CModelManager::stateIcon(const QString &relativePath)
{
    // The skin folder is part of the key, so after a change of skin the same relative path gets a
    // new entry; icons of the former skin stay in the hash.
    const QString path = CStyleManager::styleDir() + relativePath;
    auto it = m_icons.constFind(path);
    if (it == m_icons.constEnd())
        it = m_icons.insert(path, QIcon(CStyleManager::picturePath(relativePath)));
    return it.value();
}

// --- lookups -----------------------------------------------------------------

CModelIdIndex *CModelManager::indexOf(int type) const
{
    if (isTreeModel(type))
        return m_treeIndex[type];
    if (type == ModelType_DeviceListAdded)
        return m_addedIndex;
    if (type == ModelType_BatchUpgrade)
        return m_upgradeIndex;
    // Models without an index, such as the searched list, end here, and findDeviceItem then
    // reports every id as not found.
    return nullptr;
}

QStandardItem *CModelManager::findGroupItem(int type, long groupId) const
{
    return isTreeModel(type) ? m_treeIndex[type]->group(groupId) : nullptr;
}

QStandardItem *CModelManager::findDeviceItem(int type, long deviceId) const
{
    const CModelIdIndex *index = indexOf(type);
    return index ? index->device(deviceId) : nullptr;
}

int CModelManager::listRowOf(int type, long deviceId) const
{
    // The row is worked out at each call and holds only until rows are inserted, removed or moved.
    // Test for -1 before passing the result to removeModelRow, which takes a negative row as an
    // order to remove all rows.
    const QStandardItem *item = findDeviceItem(type, deviceId);
    return item ? item->row() : -1;
}

QStandardItem *CModelManager::findChannelItem(int type, long deviceId, int channel, int nodeType) const
{
    QStandardItem *device = findDeviceItem(type, deviceId);
    if (!device)
        return nullptr;
    // A device without children whose subtype is 1 stands for its own channel, so it is returned
    // whatever channel number and node type were asked for.
    if (device->rowCount() == 0 && device->data(NodeSubTypeRole).toInt() == 1)
        return device;
    // Channels sit in channel order: the row of the channel is the first guess.
    if (channel >= 0 && channel < device->rowCount()) {
        // The guess is verified by node type and id: channel 3 is expected in row 3, but if
        // another item sits there the scan below looks through all rows.
        QStandardItem *item = device->child(channel);
        if (item && item->data(NodeTypeRole).toInt() == nodeType && item->data(NIDRole).toInt() == channel)
            return item;
    }
    for (int r = 0; r < device->rowCount(); ++r) {
        QStandardItem *item = device->child(r);
        if (item && item->data(NodeTypeRole).toInt() == nodeType && item->data(NIDRole).toInt() == channel)
            return item;
    }
    return nullptr;
}

QString CModelManager::GetChannelNameByIDAndChannelNo(long deviceId, int channel)
{
    // Channel numbers count from 0 and the shown names from 1, so channel 0 becomes "Channel1" in
    // the untranslated text.
    const QString fallback = QStringLiteral("%1%2").arg(tr("Channel")).arg(channel + 1);
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) < 0 || info.devcType == DeviceType_IPC)
        return fallback;
    QStandardItem *device = findDeviceItem(ModelType_DeviceTreeSelect, deviceId);
    // The channel must lie within both the device's reported count and the rows present, because
    // the tree may hold fewer items than the device reports; child() would then return null.
    if (!device || channel < 0 || channel >= info.channelCount() || channel >= device->rowCount())
        return fallback;
    return device->child(channel)->text();
}

int CModelManager::getDecoderStatusByDevice(long deviceId)
{
    // The braces fill the block with zeros. The returned 1 says only that the request was made;
    // the states arrive later through onUpdateDecoderStatus.
    emit getDecoderStatus(deviceId, new char[kDecoderStatusBytes]{});
    return 1;
}

int CModelManager::getDecoderStatusByIDAndChannelNo(long deviceId, int channel)
{
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) < 0)
        return 0;
    if (info.devcType == DeviceType_IPC)
        return 1;
    // Analogue channels take the lowest numbers: with analogChanNum 4, channels 0 to 3 return here
    // and channel 4 is looked up in row 4 of the selection tree.
    if (channel >= 0 && channel < info.analogChanNum)
        return 1;
    QStandardItem *device = findDeviceItem(ModelType_DeviceTreeSelect, deviceId);
    if (!device || channel < 0 || channel >= info.channelCount() || channel >= device->rowCount())
        return 0;
    // A role that was never set converts to 0, so a digital channel reads as not openable until a
    // state has been stored.
    return device->child(channel)->data(MyDataRoleChannelStatus).toInt();
}

int CModelManager::removeModelRow(QStandardItemModel *model, int row)
{
    if (!model)
        return 0;
    // A negative row empties the model but keeps its header labels, which clear() would drop. A
    // row past the end removes nothing and still returns 1; 0 means only that there was no model.
    if (row < 0)
        model->removeRows(0, model->rowCount());
    else if (row < model->rowCount())
        model->removeRow(row);
    return 1;
}

int CModelManager::removeModelRow(QStandardItem *parent, int row)
{
    if (!parent)
        return 0;
    // Same row rules as above, applied to the children of one item; the model still signals the
    // removal, so the indexes follow it.
    if (row < 0)
        parent->removeRows(0, parent->rowCount());
    else if (row < parent->rowCount())
        parent->removeRow(row);
    return 1;
}

void CModelManager::setTheDeviceNum(int type, int delta)
{
    int *counter = nullptr;
    switch (type) {
    case DeviceNum_Type_OnlineDevices: counter = &m_nOnlineDevicesNum; break;
    case DeviceNum_Type_AllDevices: counter = &m_nAllDevicesNum; break;
    case DeviceNum_Type_Online: counter = &m_nOnlineNum; break;
    default: break;
    }
    // A delta of 0 resets the counter instead of leaving it alone: from 5, a delta of 1 gives 6
    // and a delta of 0 gives 0. An unknown type changes no counter, yet the signal is still
    // emitted.
    if (counter)
        *counter = delta == 0 ? 0 : *counter + delta;
    emit updateAllDevicesNum();
}

// --- check-state propagation of the selection tree ---------------------------

void CModelManager::onTreeItemChanged(QStandardItem *item)
{
    if (!item || !item->isCheckable())
        return;
    const Qt::CheckState state = item->checkState();
    const int node = item->data(NodeTypeRole).toInt();
    // A channel has nothing below it, so its change only travels upwards.
    if (node == NodeType_Channel) {
        onTreeCheckChildChanged(item);
        return;
    }
    // The group's box is being set from its devices further down, and that change re-enters this
    // slot at once. Pushing it down again would tick every channel of a device whose box is
    // checked while its channels are mixed.
    if (node == NodeType_Group && m_groupFollowsDevices)
        return;
    // Each box set here re-enters this slot through dataChanged. The chain ends because
    // QStandardItem emits nothing when the new state equals the old one.
    treeItem_checkAllChild(item, state == Qt::Checked);
    // A group's box follows its devices as a device's follows its channels:
    // all checked or all unchecked set it, a mix leaves it as it was.
    QStandardItem *group = item->parent();
    if (node != NodeType_Device || !group || !group->isCheckable())
        return;
    const Qt::CheckState devices = checkSibling(item);
    if (devices == Qt::PartiallyChecked || group->checkState() == devices)
        return;
    m_groupFollowsDevices = true;
    group->setCheckState(devices);
    m_groupFollowsDevices = false;
}

void CModelManager::treeItem_checkAllChild(QStandardItem *item, bool checked)
{
    if (!item)
        return;
    // Children are set before the item itself. This function and its recursion helper call each
    // other until an item has no rows, so a group reaches its devices and their channels.
    for (int r = 0; r < item->rowCount(); ++r)
        treeItem_checkAllChild_recursion(item->child(r), checked);
    if (item->isCheckable())
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CModelManager::treeItem_checkAllChild_recursion(QStandardItem *item, bool checked)
{
    treeItem_checkAllChild(item, checked);
}

Qt::CheckState CModelManager::checkSibling(QStandardItem *item)
{
    QStandardItem *parent = item ? item->parent() : nullptr;
    // A top-level item has no parent item in Qt, so its siblings are not compared and its own
    // state is the answer.
    if (!parent)
        return item ? item->checkState() : Qt::Unchecked;
    int checked = 0;
    int unchecked = 0;
    for (int r = 0; r < parent->rowCount(); ++r) {
        const Qt::CheckState s = parent->child(r)->checkState();
        if (s == Qt::PartiallyChecked)
            return Qt::PartiallyChecked;
        (s == Qt::Checked ? checked : unchecked) += 1;
        // A mix is known at the first disagreement: with checked, checked, unchecked the third row
        // makes the counts 2 and 1 and the loop stops.
        if (checked > 0 && unchecked > 0)
            return Qt::PartiallyChecked;
    }
    return unchecked == 0 ? Qt::Checked : Qt::Unchecked;
}

void CModelManager::onTreeCheckChildChanged(QStandardItem *item)
{
    if (!item || !item->parent())
        return;
    QStandardItem *parent = item->parent();
    const Qt::CheckState s = checkSibling(item);
    if (s == Qt::PartiallyChecked) {
        // Only a parent that allows a third state shows the mix; other parents keep the box they
        // had.
        if (parent->isCheckable() && parent->isUserTristate())
            parent->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Setting the device's box re-enters onTreeItemChanged for the device, which is how a
    // channel's change reaches the group.
    if (parent->isCheckable() && parent->checkState() != s)
        parent->setCheckState(s);
}

// --- device-status thread ----------------------------------------------------

void CModelManager::StartJudgeDeviceStatusThread()
{
    if (m_judgeDeviceStatus->isRunning()) {
        if (!m_bDevideExitThread)
            return;
        ThreadJoin::wait(m_judgeDeviceStatus.get()); // a stopped job is on its way out
    }
    // Cleared only once the old run has been waited for and before the new one starts; a flag
    // still set would end the new loop at its first test.
    m_bDevideExitThread = false;
    m_judgeDeviceStatus->start(QThread::InheritPriority);
}

bool CModelManager::StopJudgeDeviceStatusThread()
{
    m_bDevideExitThread = true;
    m_judgeDeviceStatus->requestStop();
    // False means the job is still finishing, not that the request was lost.
    return ThreadJoin::wait(m_judgeDeviceStatus.get(), QDeadlineTimer(kStopWaitMs));
}

bool CModelManager::WaitJudgeDeviceStatusThread(int timeoutMs)
{
    return ThreadJoin::wait(m_judgeDeviceStatus.get(), timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                   : QDeadlineTimer(timeoutMs));
}

bool CModelManager::isStatusThreadRunning() const
{
    // The pointer is empty once the destructor has released the thread.
    return m_judgeDeviceStatus && m_judgeDeviceStatus->isRunning();
}

void CModelManager::setJudgeDeviceStatusTiming(int tickMs, int ticksPerCycle)
{
    // Values below 1 are raised to 1 so that the loop keeps a pause between ticks. Both settings
    // are atomic and read at each tick, so a change also reaches a running loop.
    m_statusTickMs = qMax(1, tickMs);
    m_statusTicksPerCycle = qMax(1, ticksPerCycle);
}

int CModelManager::JudgeDeviceStatusThread(void *param)
{
    // The pointer must be the CModelManager that the constructor passed, because a cast from void
    // * cannot check the type.
    if (auto *self = static_cast<CModelManager *>(param))
        self->JudgeDeviceStatus();
    return 0;
}

bool CModelManager::judgeStopRequested() const
{
    return m_bDevideExitThread || CZorvikThread::isStopRequested();
}

void CModelManager::JudgeDeviceStatus()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    int tick = 0;
    while (!judgeStopRequested()) {
        if (tick == 0) {
            // The loop works on local copies, so a device removed during the cycle may still be
            // asked about, and one added to a group already passed waits for the next cycle.
            const std::vector<Kestrin_DeviceGroupInfo> groups = GroupLists::groups();
            for (size_t g = 0; g < groups.size() && !judgeStopRequested(); ++g) {
                const std::vector<Kestrin_DeviceInfo> devices = GroupLists::devices(groups[g].ID);
                for (size_t d = 0; d < devices.size() && !judgeStopRequested(); ++d) {
                    const Kestrin_DeviceInfo &dev = devices[d];
                    // Devices without a login handle are passed over and looked at again in the
                    // next cycle.
                    if (dev.loginHandle <= 0)
                        continue;
                    const bool yuShi = dev.vendorType == DeviceVendor_YuShi;
                    // For this vendor the total channel count decides whether there are decoder
                    // states to ask for; for others only digital channels count.
                    const bool decoder = yuShi ? dev.channelCount() > 0 : dev.digtalChanNum > 0;
                    // A device that connected a moment ago has these answers on their way.
                    const qint64 now = CDeviceRequestLedger::nowMs();
                    // The ledger is asked last, so begin is not called for a device that needs no
                    // such request, and the buffer is allocated only when the request goes out.
                    if (decoder && m_requests.begin(dev.ID, CDeviceRequestLedger::DecoderStatus, now))
                        emit getDecoderStatus(dev.ID, new char[kDecoderStatusBytes]{});
                    if (!yuShi && dev.devcType != DeviceType_IPC
                        && m_requests.begin(dev.ID, CDeviceRequestLedger::ChannelNames, now))
                        emit getChannelName(dev.ID, new char[kChannelNamesBytes]{});
                    if (!yuShi)
                        gateway->getOemDeviceStatusInfo(dev.ID);
                }
            }
        }
        CZorvikThread::mySleep(ulong(m_statusTickMs.load()));
        // With the defaults the requests go out at tick 0, then 30 sleeps of 1000 ms bring the
        // counter to 30 and back to 0, so a cycle lasts about 30 seconds plus the time the
        // requests take.
        if (++tick >= m_statusTicksPerCycle)
            tick = 0;
    }
    qCDebug(lcDevices) << "JudgeDeviceStatus Thread Exit";
}
