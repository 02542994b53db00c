/*
 * Turns what the operator does on a tree row into one numbered command plus the device, channel or
 * group it applies to. A double-click derives its command from the row's state, while a menu entry
 * carries it as action data for onCommand to read back; both end in onDeviceOperation, which emits
 * a signal or calls the method that does the work. A menu entry knows nothing of its row, so
 * m_currentIndex must be set before onCommand or onOrderChanged runs. Rows are described only by
 * model roles, whose meaning depends on the node type.
 */
#include "devices/cdevicetree.h"

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devices/cdevicetreeview.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "liveview/filterwidget.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr int kFilterHeightPx = 25;
constexpr int kIndentationPx = 15;
constexpr int kAutoExpandDelayMs = 800;
constexpr int kStreamMain = 0;
constexpr int kStreamSub = 1;
constexpr int kStreamNone = 2; // MyDataRoleStreamType of a channel that is not playing
// Passed where a channel number is expected, so it must stay outside the channel numbers, which
// include 0.
constexpr int kWholeDevice = -1;

// The vendors whose devices the program configures itself.
bool isOwnVendor(int vendor)
{
    return vendor == DeviceVendor_Qelt || vendor == DeviceVendor_Havrin || vendor == DeviceVendor_Havrin_Druvex
           || vendor == DeviceVendor_Havrin_Ostrel;
}
// The own vendors and one more whose cameras answer the same device commands.
bool isOwnVendorOrDH(int vendor)
{
    return isOwnVendor(vendor) || vendor == DeviceVendor_DH;
}

// An invalid index or a row without the role reads as 0.
int nodeType(const QModelIndex &index)
{
    return index.data(NodeTypeRole).toInt();
}
// The own id of a group or device row. On a channel row the same role holds the channel number, so
// callers check the node type first.
long nodeId(const QModelIndex &index)
{
    return long(index.data(NIDRole).toLongLong());
}
// CommandRole has two meanings: on a device row a value above 0 means connected, on a channel row
// it is the id of the device the channel belongs to. A channel row would therefore pass this test
// too, so it is only meaningful once the row is known to be a device.
bool isConnectedDevice(const QModelIndex &index)
{
    return index.data(CommandRole).toInt() > 0;
}
bool isIpc(const QModelIndex &index)
{
    return nodeType(index) == NodeType_Device && index.data(NodeSubTypeRole).toInt() == 1;
}

// The device and channel an item stands for in a click: a device that is not
// connected gives 0, a camera its single channel 0, a recorder the whole device.
std::pair<long, int> clickTarget(const QModelIndex &index)
{
    // With device id 12, its channel row 3 gives {12, 3}, a connected recorder {12, -1}, a
    // connected camera {12, 0}, the same camera offline {0, 0}, and a group {0, -1}.
    switch (nodeType(index)) {
    case NodeType_Channel:
        return {long(index.data(CommandRole).toLongLong()), index.data(NIDRole).toInt()};
    case NodeType_Device:
        return {isConnectedDevice(index) ? nodeId(index) : 0, isIpc(index) ? 0 : kWholeDevice};
    default:
        return {0, kWholeDevice};
    }
}

// Callers look at the fields of info only after this returned true; a result of 0 or less counts
// as no record.
bool readDeviceInfo(long deviceId, Kestrin_DeviceInfo *info)
{
    return CGlobalLogic::Instance()->getDeviceInfo(deviceId, info) > 0;
}

// The command travels as an int in the action's data. An entry added without data would read back
// as 0, which is the main stream command, so entries have to go through here.
QAction *addCommand(QMenu *menu, const QString &text, DeviceTreeCommand command)
{
    QAction *action = menu->addAction(text);
    action->setData(int(command));
    return action;
}
// The check mark only displays the state at the time the menu is built. Choosing the entry sends
// the same command whether it was ticked or not.
QAction *addCheckable(QMenu *menu, const QString &text, DeviceTreeCommand command, bool checked)
{
    QAction *action = addCommand(menu, text, command);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}
} // namespace

CDeviceTree::CDeviceTree(QWidget *parent, DeviceTreeType type)
    : QFrame(parent), m_treeType(type), m_urlOpener([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    const float scale = CMainIni::GetGuiScale();
    setObjectName("DeviceTreeFrame");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 3);
    layout->setSpacing(0);

    m_filterWidget = new FilterWidget(this, FilterWidget::LayoutAlignNone);
    // The product is cut to whole pixels: a scale of 1.5 gives 37, not 37.5.
    m_filterWidget->setFixedHeight(int(kFilterHeightPx * scale));
    auto *filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->setSpacing(0);
    filterRow->addWidget(m_filterWidget);
    layout->addLayout(filterRow);

    m_treeview = new CDeviceTreeView(this, m_treeType);
    m_treeview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_treeview->setIndentation(kIndentationPx);
    m_delegate = new CDeviceTreeDelegate(m_treeview, this);
    m_treeview->setItemDelegate(m_delegate);
    // May be null, which is why the connections to the model below are guarded. The view does not
    // take ownership, so the shared model stays when this tree is destroyed.
    QStandardItemModel *model = treeModel();
    m_treeview->setModel(model);
    m_treeview->setAllColumnsShowFocus(true);
    m_treeview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_treeview->setSelectionMode(QAbstractItemView::SingleSelection);
    // Names are edited only through the menu's edit commands.
    m_treeview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeview->setAutoExpandDelay(kAutoExpandDelayMs);
    m_treeview->setAnimated(true);
    m_treeview->setHeaderHidden(true);
    // Covers only the rows present now; onRowsInsert opens the parents of later ones.
    m_treeview->expandAll();
    // Drags start through the view's own signal; the receiving page builds them.
    m_treeview->setDragDropMode(QAbstractItemView::NoDragDrop);
    layout->addWidget(m_treeview);

    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);

    connect(m_treeview, &QAbstractItemView::doubleClicked, this, &CDeviceTree::onDoubleClicked);
    connect(m_treeview, &CDeviceTreeView::leftClicked, this, &CDeviceTree::onLeftClicked);
    connect(m_treeview, &CDeviceTreeView::rightClicked, this, &CDeviceTree::onRightClicked);
    // Connected after setModel, so the view has already taken in the new rows when onRowsInsert
    // expands their parent.
    if (model)
        connect(model, &QAbstractItemModel::rowsInserted, this, &CDeviceTree::onRowsInsert);
    connect(m_treeview, &CDeviceTreeView::checkChanged, this, &CDeviceTree::onCheckChanged);
    // The only signal of the tree itself that is wired here: a configuration request reaches
    // CGlobalLogic without the hosting page connecting anything.
    connect(this, &CDeviceTree::config, CGlobalLogic::Instance(), &CGlobalLogic::config);
    connect(m_treeview, &CDeviceTreeView::dragStart, this, &CDeviceTree::dragStart);
    connect(m_filterWidget, &FilterWidget::filterChanged, this, &CDeviceTree::onFliterChanged);
    // Only the live view's tree renames groups and devices in place.
    if (m_treeType == DeviceTreeType_RealPlay && model)
        connect(model, &QStandardItemModel::itemChanged, this, &CDeviceTree::onTreeDataEdit);
}

CDeviceTree::~CDeviceTree() = default;

// Sorting and filtering call this again and must get the model the view was given, so the answer
// depends on nothing but the tree type. A new type falls to the select model unless it is listed
// here.
QStandardItemModel *CDeviceTree::treeModel() const
{
    switch (m_treeType) {
    case DeviceTreeType_RealPlay:
    case DeviceTreeType_AlarmSetConfig:
    case DeviceTreeType_TourConfig:
    case DeviceTreeType_DeviceConfig:
    case DeviceTreeType_RecordPlanDeviceSet:
        return CModelManager::Instance()->getModel(ModelType_DeviceTreeNormal);
    default:
        return CModelManager::Instance()->getModel(ModelType_DeviceTreeSelect);
    }
}

// The opener must not be empty: openConfig calls it without a test, and an empty std::function
// throws when called.
void CDeviceTree::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

// The item must belong to the model this view shows; null leaves the selection alone.
// m_currentIndex is not touched, so selecting from code does not change the row a menu command
// acts on.
void CDeviceTree::selectItem(QStandardItem *item)
{
    if (item)
        m_treeview->setCurrentIndex(item->index());
}

void CDeviceTree::selectDevice(long deviceId)
{
    m_treeview->selectDevice(deviceId);
}

void CDeviceTree::onLeftClicked(QModelIndex index)
{
    m_currentIndex = index;
    switch (m_treeType) {
    case DeviceTreeType_PlaybackDevice:
        // These signals pass the two roles as they stand, which makes a device and channel pair on
        // a channel row. The default branch goes through clickTarget instead, which also works out
        // a pair for device and group rows.
        emit GetRecordDevice(long(index.data(CommandRole).toLongLong()), index.data(NIDRole).toInt());
        break;
    case DeviceTreeType_PlaybackLocal:
    case DeviceTreeType_AlarmConfigSource:
    case DeviceTreeType_AlarmConfigLinkageChanel:
    case DeviceTreeType_AlarmConfigLinkageAlarmOutput:
    case DeviceTreeType_RecordPlanDeviceSet:
        emit GetRecordLocal(long(index.data(CommandRole).toLongLong()), index.data(NIDRole).toInt());
        break;
    default: {
        const auto [device, channel] = clickTarget(index);
        emit channelClicked(device, channel);
        break;
    }
    }
}

void CDeviceTree::onDoubleClicked(QModelIndex index)
{
    m_currentIndex = index;
    if (m_treeType != DeviceTreeType_RealPlay && m_treeType != DeviceTreeType_TourConfig
        && m_treeType != DeviceTreeType_RecordPlanDeviceSet)
        return;

    long device = 0;
    int channel = 0;
    int playing = 0;
    switch (nodeType(index)) {
    case NodeType_Channel:
        device = long(index.data(CommandRole).toLongLong());
        channel = index.data(NIDRole).toInt();
        playing = index.data(MyDataRolePlayStatus).toInt();
        // A channel with status 0 can be neither started nor stopped from here.
        if (index.data(MyDataRoleChannelStatus).toInt() == 0)
            return;
        break;
    case NodeType_Device:
        device = nodeId(index);
        // On an offline device, camera or recorder, the double-click asks for a login and starts
        // no video; playing takes another double-click once it is connected.
        if (!isConnectedDevice(index)) {
            onDeviceOperation(DeviceTreeCommand_Login, device, 0, Triggered_Source_DoubleClick);
            return;
        }
        // A connected recorder has no single picture to open. A camera goes on with channel still
        // 0, its only channel.
        if (!isIpc(index))
            return;
        playing = index.data(MyDataRolePlayStatus).toInt();
        break;
    default:
        if (m_treeType == DeviceTreeType_RealPlay)
            return;
        break;
    }

    int command = DeviceTreeCommand_RealPlay_MainStream;
    if (m_treeType == DeviceTreeType_RecordPlanDeviceSet) {
        command = DeviceTreeCommand_AddDeviceToRecordPlan;
    } else if (m_treeType == DeviceTreeType_RealPlay && playing != 0) {
        // Makes the double-click a toggle in the live view. The tour tree ignores the play status
        // and asks for a stream each time.
        command = DeviceTreeCommand_RealPlay_CloseStream;
    } else {
        // Cloud and UUID connections travel through relays: the sub stream
        // keeps them smooth.
        Kestrin_DeviceInfo info;
        // A serial-number login with a cloudType other than 0 keeps the main stream, and so does a
        // device whose record cannot be read. The read has to come first in the condition, because
        // it fills the fields tested after it.
        if (readDeviceInfo(device, &info)
            && ((info.loginType == DeviceLoginType_CloudSN && info.cloudType == 0)
                || info.loginType == DeviceLoginType_UUID))
            command = DeviceTreeCommand_RealPlay_SubStream;
    }
    onDeviceOperation(command, device, channel, Triggered_Source_DoubleClick);
}

QMenu *CDeviceTree::createContextMenu(const QModelIndex &index)
{
    // The entries hold only a command, so the row must be remembered before one of them can be
    // triggered.
    m_currentIndex = index;
    auto *menu = new QMenu(this);
    connect(menu, &QMenu::triggered, this, &CDeviceTree::onCommand);
    if (m_treeType != DeviceTreeType_RealPlay && m_treeType != DeviceTreeType_TourConfig)
        return menu;

    const bool realPlay = m_treeType == DeviceTreeType_RealPlay;
    const int kind = nodeType(index);
    const bool connected = kind == NodeType_Device && isConnectedDevice(index);
    const bool ipc = isIpc(index);
    CGlobalData *data = CGlobalData::Instance();

    if (kind == NodeType_Group && realPlay) {
        // Group 0 can be neither removed nor renamed, but it can be sorted, synchronised and
        // played like the others.
        if (nodeId(index) != 0) {
            addCommand(menu, tr("Remove"), DeviceTreeCommand_Remove);
            addCommand(menu, tr("Edit Group Name"), DeviceTreeCommand_Edit);
        }
        addCommand(menu, tr("AscendingOrder"), DeviceTreeCommand_AscendingOrder);
        addCommand(menu, tr("DescendingOrder"), DeviceTreeCommand_DescendingOrder);
        addCommand(menu, tr("Sync all device System Time"), DeviceTreeCommand_SyncAllDeviceTime);
        addCommand(menu, tr("Auto Realplay Main Stream"), DeviceTreeCommand_Group_RealPlay_MainStream);
        addCommand(menu, tr("Auto Realplay Sub Stream"), DeviceTreeCommand_Group_RealPlay_SubStream);
    }

    // A connected camera counts as its own channel here, while a recorder's row does not. In the
    // tour tree these two stream entries are the whole menu, unticked and without Close.
    if ((kind == NodeType_Channel || (ipc && connected)) && index.data(MyDataRoleChannelStatus).toInt() > 0) {
        QAction *main = addCheckable(menu, tr("Main Stream"), DeviceTreeCommand_RealPlay_MainStream, false);
        QAction *sub = addCheckable(menu, tr("Extra Stream"), DeviceTreeCommand_RealPlay_SubStream, false);
        if (realPlay) {
            // A row without this role reads as 0 and would show the main stream ticked and offer
            // Close, so the model has to store 2 for a channel that is not playing.
            const int stream = index.data(MyDataRoleStreamType).toInt();
            main->setChecked(stream == kStreamMain);
            sub->setChecked(stream == kStreamSub);
            if (stream != kStreamNone)
                addCommand(menu, tr("Close"), DeviceTreeCommand_RealPlay_CloseStream);

            // A camera gets its device commands here because the recorder block below leaves
            // cameras out. They therefore need a channel status above 0 as well as a connection.
            if (ipc) {
                const DEVICE_INFO *entry = data->GetDevice(nodeId(index));
                if (entry && isOwnVendorOrDH(entry->vendorType)) {
                    addCommand(menu, tr("Reboot Device"), DeviceTreeCommand_RebootDevice);
                    addCommand(menu, tr("Edit Device Name"), DeviceTreeCommand_EditDevName);
                    addCommand(menu, tr("Sync The System Time"), DeviceTreeCommand_SynDeviceTime);
                    addCheckable(menu, tr("Talk"), DeviceTreeCommand_Talk, entry->bTalking);
                    addCommand(menu, tr("Config"), DeviceTreeCommand_Config);
                    addCommand(menu, tr("Reset Config"), DeviceTreeCommand_ResetDevConfig);
                }
            } else {
                const long device = long(index.data(CommandRole).toLongLong());
                const int channel = index.data(NIDRole).toInt();
                const DEVICE_INFO *entry = data->GetDevice(device);
                Kestrin_DeviceInfo info;
                // The order matters: entry is tested for null before its vendor is read, and info
                // is filled before its device type is compared.
                if (entry && isOwnVendorOrDH(entry->vendorType) && readDeviceInfo(device, &info)
                    && (info.devcType == DeviceType_NVS || info.devcType == DeviceType_HVR))
                    addCheckable(menu, tr("Talk"), DeviceTreeCommand_Talk,
                                 entry->bTalking && data->GetTalkingDeviceChn() == channel);
            }
        }
    }

    // Entries for a connected recorder as a whole. Its Talk entry is stricter than the others and
    // asks for an own vendor.
    if (realPlay && connected && !ipc) {
        addCommand(menu, tr("OpenAll By Main Stream"), DeviceTreeCommand_RealPlay_All_MainStream);
        addCommand(menu, tr("OpenAll By Sub Stream"), DeviceTreeCommand_RealPlay_All_SubStream);
        addCommand(menu, tr("CloseAll Channels"), DeviceTreeCommand_RealPlay_Close_All);
        addCommand(menu, tr("Edit Device Name"), DeviceTreeCommand_EditDevName);
        addCommand(menu, tr("Reboot Device"), DeviceTreeCommand_RebootDevice);
        addCommand(menu, tr("Sync The System Time"), DeviceTreeCommand_SynDeviceTime);
        const DEVICE_INFO *entry = data->GetDevice(nodeId(index));
        // The talking channel tells the ticks apart: with channel 2 in use, only that channel's
        // Talk entry is ticked; with -1, only the recorder's own.
        if (entry && isOwnVendor(entry->vendorType))
            addCheckable(menu, tr("Talk"), DeviceTreeCommand_TalkDVR,
                         entry->bTalking && data->GetTalkingDeviceChn() == kWholeDevice);
        addCommand(menu, tr("Config"), DeviceTreeCommand_Config);
        addCommand(menu, tr("Reset Config"), DeviceTreeCommand_ResetDevConfig);
    }

    // Applies to cameras and recorders of every vendor, so an offline device still offers Login
    // and Delete Device.
    if (realPlay && kind == NodeType_Device) {
        if (connected)
            addCommand(menu, tr("Logout"), DeviceTreeCommand_Logout);
        else
            addCommand(menu, tr("Login"), DeviceTreeCommand_Login);
        addCommand(menu, tr("Delete Device"), DeviceTreeCommand_RemoveDevice);
    }
    return menu;
}

void CDeviceTree::onRightClicked(QModelIndex index)
{
    m_currentIndex = index;
    if (m_treeType != DeviceTreeType_RealPlay && m_treeType != DeviceTreeType_TourConfig)
        return;
    // The menu is a child of the tree and would otherwise stay until the tree goes, one more for
    // each right-click. exec returns only after the menu has closed, so the chosen entry has been
    // handled before the menu is deleted.
    const std::unique_ptr<QMenu> menu(createContextMenu(index));
    menu->exec(QCursor::pos());
}

void CDeviceTree::onCheckChanged(QModelIndex index)
{
    m_currentIndex = index;
    if (m_treeType != DeviceTreeType_AlarmConfigSource && m_treeType != DeviceTreeType_AlarmConfigLinkageChanel
        && m_treeType != DeviceTreeType_AlarmConfigLinkageAlarmOutput)
        return;
    // The order is part of the contract with the page: it is told to clear its table before it
    // gets the row whose check changed.
    emit clearSourcetable();
    emit changedCheck(m_currentIndex);
}

void CDeviceTree::onCommand(QAction *action)
{
    if (!action)
        return;
    int command = action->data().toInt();
    if (!m_currentIndex.isValid())
        return;
    const int kind = nodeType(m_currentIndex);
    if (m_treeType == DeviceTreeType_RealPlay && kind != NodeType_Group && kind != NodeType_Device
        && kind != NodeType_Channel)
        return;

    // A channel row gives its device's id and its own number. Other rows give their own id with
    // channel 0, so a stream command on a camera's row plays that camera's channel 0.
    long id = 0;
    int channel = 0;
    if (kind == NodeType_Channel) {
        id = long(m_currentIndex.data(CommandRole).toLongLong());
        channel = m_currentIndex.data(NIDRole).toInt();
    } else {
        id = nodeId(m_currentIndex);
    }
    // Alarm outputs are packed into the command number: 29 becomes command 26 with channel 29 - 26
    // = 3. Every value from 26 up is read this way, so a new command cannot simply be appended
    // after DeviceTreeCommand_AlarmOut.
    if (command >= DeviceTreeCommand_AlarmOut) {
        channel = command - DeviceTreeCommand_AlarmOut;
        command = DeviceTreeCommand_AlarmOut;
    }
    onDeviceOperation(command, id, channel, Triggered_Source_RightMenu);
}

// What id means depends on the command: a group for removing or renaming a group, for
// synchronising and for automatic play by group, otherwise a device. Nothing here checks this, so
// the caller must pair them correctly. The source of the request goes out only with realPlay.
void CDeviceTree::onDeviceOperation(int nType, long id, int channel, Triggered_Source emSource)
{
    switch (nType) {
    case DeviceTreeCommand_RealPlay_MainStream:
        emit realPlay(id, channel, kStreamMain, emSource);
        break;
    case DeviceTreeCommand_RealPlay_SubStream:
        emit realPlay(id, channel, kStreamSub, emSource);
        break;
    case DeviceTreeCommand_RealPlay_CloseStream:
        emit stopRealPlay(id, channel);
        break;
    case DeviceTreeCommand_RealPlay_All_MainStream:
        emit playDevice(id, kStreamMain);
        break;
    case DeviceTreeCommand_RealPlay_All_SubStream:
        emit playDevice(id, kStreamSub);
        break;
    case DeviceTreeCommand_RealPlay_Close_All:
        emit stopDevice(id);
        break;
    case DeviceTreeCommand_ResetDevConfig:
        emit resetConfig(id);
        break;
    case DeviceTreeCommand_RebootDevice:
        emit rebootDevice(id);
        break;
    case DeviceTreeCommand_RemoveDevice:
        removeDevice(id);
        break;
    case DeviceTreeCommand_SynDeviceTime:
        emit synDeviceTime(id);
        break;
    case DeviceTreeCommand_Remove:
        emit removeGroup(id);
        break;
    case DeviceTreeCommand_Edit:
        // onEdit takes no argument, so the group id has to be stored before the call; the device
        // name edit below works the same way.
        m_lGroupID = id;
        onEdit();
        break;
    case DeviceTreeCommand_EditDevName:
        m_lDeviceID = id;
        onEditDevName();
        break;
    case DeviceTreeCommand_Talk:
        emit talk(id, channel);
        break;
    case DeviceTreeCommand_TalkDVR:
        // The channel passed in is dropped on purpose: the menu sends 0 for a recorder's row,
        // which would mean its first channel.
        emit talk(id, kWholeDevice);
        break;
    case DeviceTreeCommand_Config:
        openConfig(id);
        break;
    case DeviceTreeCommand_SyncAllDeviceTime:
        emit syncDeviceTimeByGroup(id);
        break;
    case DeviceTreeCommand_AddDeviceToRecordPlan:
        addToRecordPlan(id, channel);
        break;
    case DeviceTreeCommand_Group_RealPlay_MainStream:
        emit autoRealPlayByGroup(id, kStreamMain);
        break;
    case DeviceTreeCommand_Group_RealPlay_SubStream:
        emit autoRealPlayByGroup(id, kStreamSub);
        break;
    case DeviceTreeCommand_Login:
        emit loginDevice(id);
        break;
    case DeviceTreeCommand_Logout:
        emit logoutDevice(id);
        break;
    case DeviceTreeCommand_AscendingOrder:
        // Sorting ignores id and works on m_currentIndex.
        onOrderChanged(Qt::AscendingOrder);
        break;
    case DeviceTreeCommand_DescendingOrder:
        onOrderChanged(Qt::DescendingOrder);
        break;
    case DeviceTreeCommand_AlarmOut:
        emit devAlarmOut(id, channel);
        break;
    default: // the configuration commands 6 and 7 have no entry; others are unknown
        break;
    }
}

void CDeviceTree::openConfig(long deviceId)
{
    Kestrin_DeviceInfo info;
    // Only a record that was read and names another maker leads away from the program's own
    // configuration; when the read fails, config is still emitted. DeviceVendor_DH cameras have a
    // Config entry in the menu but take the web page branch here. A login by anything other than
    // address or domain gets the message instead of a page.
    if (readDeviceInfo(deviceId, &info) && !isOwnVendor(info.vendorType)) {
        // Devices of other makers are configured on their own web page.
        if (info.loginType == DeviceLoginType_Addr || info.loginType == DeviceLoginType_Domain)
            m_urlOpener(QUrl(QStringLiteral("http://%1").arg(LocalText::readField(info.IP, sizeof info.IP))));
        else
            FancyMessageBox::showMessage(tr("Device Not Support"));
        return;
    }
    emit config(deviceId);
}

void CDeviceTree::addToRecordPlan(long deviceId, int channel)
{
    QString name;
    if (m_treeType == DeviceTreeType_RecordPlanDeviceSet) {
        // In the record plan tree an unknown device ends the request without a signal. A missing
        // child row only leaves the name empty, and the signal still goes out, as it does with an
        // empty name from the other trees.
        const QStandardItem *device =
            CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, deviceId);
        if (!device)
            return;
        if (const QStandardItem *child = device->child(channel))
            name = child->text();
    }
    emit addDeviceToRecordPlan(deviceId, channel, name);
}

void CDeviceTree::removeDevice(long lDeviceID)
{
    // A row without an id reads as 0, so values below 1 stand for no device.
    if (lDeviceID < 1)
        return;
    Kestrin_DeviceInfo info;
    // Without the record there is no name to ask about, so nothing is removed.
    if (!readDeviceInfo(lDeviceID, &info))
        return;
    const QString text = tr("Are you sure to remove device:") + LocalText::readField(info.name, sizeof info.name)
                         + QStringLiteral(" ?");
    // The result 0 is taken as the first button, Yes; with any other result the device stays.
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text, tr("Yes"), tr("No")) == 0)
        CGlobalLogic::Instance()->removeDevice(lDeviceID);
}

void CDeviceTree::onOrderChanged(Qt::SortOrder order)
{
    QStandardItemModel *model = treeModel();
    if (!model || !m_currentIndex.isValid())
        return;
    // The row number is looked up at the top level of the model, so m_currentIndex must be a
    // group's row, as it is when the command comes from the menu. sortChildren is recursive and
    // also reorders the channels below each device. The model is shared, so the new order shows in
    // every tree that uses it.
    if (QStandardItem *group = model->item(m_currentIndex.row()))
        group->sortChildren(0, order);
}

void CDeviceTree::onFliterChanged(QString text)
{
    QStandardItemModel *model = treeModel();
    if (!model)
        return;
    // These two trees also hide devices of other makers, even when the name matches.
    const bool ownVendorsOnly =
        m_treeType == DeviceTreeType_AlarmSetConfig || m_treeType == DeviceTreeType_DeviceConfig;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QStandardItem *group = model->item(g);
        if (!group || group->data(NodeTypeRole).toInt() != NodeType_Group)
            continue;
        const QModelIndex groupIndex = group->index();
        for (int j = 0; j < group->rowCount(); ++j) {
            const QStandardItem *device = group->child(j);
            // Only the device's IDRole text is searched. Channel names do not count, and a group
            // stays visible even when all its devices are hidden.
            const QString name = device->data(IDRole).toString();
            Kestrin_DeviceInfo info; // a record that cannot be read counts as vendor 0
            CGlobalLogic::Instance()->getDeviceInfo(long(device->data(NIDRole).toLongLong()), &info);
            // An empty filter text is contained in every name, so clearing the box brings back all
            // rows except those the vendor test hides. Case is ignored: "cam" finds "FrontCam".
            const bool hidden = !name.contains(text, Qt::CaseInsensitive)
                                || (ownVendorsOnly && !isOwnVendor(info.vendorType));
            // Hiding belongs to the view and not to the model, so other trees on the same model
            // keep their rows. The row counts within its parent, hence the group's index.
            m_treeview->setRowHidden(j, groupIndex, hidden);
        }
    }
}

void CDeviceTree::onRowsInsert(QModelIndex parent, int, int)
{
    // Makes new devices and channels visible at once. A new top-level group has an invalid parent,
    // for which expand does nothing.
    m_treeview->expand(parent);
}
