// The models follow the gateway's device signals.  Every slot runs on the
// GUI thread; items a slot does not find are skipped.
#include "cmodelmanager.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/localtext.h"
#include "shell/cstylemanager.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {
// Keeps five device trees, the added-device table and the batch-upgrade table in step as groups
// and devices come, change and go. onDeviceAdded passes records to appendDevices, at once or when
// the last AddBatch ends; it makes unconnected rows and then replays the login state through
// onDeviceStatusChanged and onDeviceConnected. Connecting builds channel items and requests names
// and decoder states, which later slots apply by channel position. m_lastNames and m_lastDecoder
// let a repeated answer be dropped, so a slot that changes the items must forget them.
constexpr int kTreeModels[] = {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNVR,
                               ModelType_DeviceTreeIPCAndDVR, ModelType_DeviceTreeNoChannel};
const QColor kOfflineColor(255, 0, 0);
const QColor kOnlineColor(0, 0, 255);

// The online state's text colour: the skin's where it names one (the plain
// blue does not read on the dark skins' tables), else blue.
QColor onlineColour()
{
    QColor colour = kOnlineColor;
    CStyleManager::parseRGB(CStyleManager::transStyles(QStringLiteral("#OnlineText")), colour);
    return colour;
}

const char kIconGroup[] = "/icons/Group.png";
const char kIconDvrOff[] = "/icons/DVR_Disconnected.png";
const char kIconDvrOn[] = "/icons/DVR_Connected.png";
const char kIconIpcOff[] = "/icons/IPC_Disconnected.png";
const char kIconIpcOn[] = "/icons/IPC_Connected.png";
const char kIconIpcPlaying[] = "/icons/IPC_RealPlayed.png";
const char kIconChannelIdle[] = "/icons/Channel_Disconnected.png";
const char kIconChannelPlaying[] = "/icons/Channel_Connected.png";
const char kIconChannelNoSource[] = "/icons/Channel_NoSource.png";
const char kIconView[] = "/icons/View.png";

// A device for which this holds gets no channel children in the trees; its own item carries the
// play state and stream type that channel items carry for the others.
bool isIpc(const Kestrin_DeviceInfo &d)
{
    return d.devcType == DeviceType_IPC;
}

int channelCount(const Kestrin_DeviceInfo &d)
{
    return d.channelCount();
}

// Besides the serial column, this decides whether onDeviceConnected asks for the OEM status of the
// device.
bool showsCloudSerial(int vendor)
{
    return vendor == DeviceVendor_Qelt || vendor == DeviceVendor_Havrin || vendor == DeviceVendor_Havrin_Druvex
           || vendor == DeviceVendor_Havrin_Ostrel;
}

// The type number is the index into the table, so 1 and 3 both read NVR, and 0, 4 and 5 read DVR.
// A number outside 0 to 5 gives an empty text.
QString deviceTypeText(int type)
{
    static const char *const kTexts[] = {"DVR", "NVR", "IPC", "NVR", "DVR", "DVR"};
    return type >= 0 && type < int(std::size(kTexts)) ? QString::fromLatin1(kTexts[type]) : QString();
}

// The status summary the record refers to, copied; a device without one
// reads as an empty version and no connections.
struct StatusSummary
{
    QString version;
    int connections = 0;
};
StatusSummary summaryOf(const Kestrin_DeviceInfo &d)
{
    StatusSummary s;
    if (const auto info = d.devStatusInfo()) {
        s.version = LocalText::readField(info->cVersion);
        s.connections = info->iConnectNum;
    }
    return s;
}

QString identityOf(const Kestrin_DeviceInfo &d)
{
    // Both values go in with one arg call, so a percent sign inside the serial is not taken for a
    // place marker. The cut to 63 characters can shorten the MAC: a serial of 50 and a MAC of 17
    // make 68, and the last 5 are dropped.
    const QString key = QStringLiteral("%1_%2").arg(LocalText::readField(d.cloudSn), LocalText::readField(d.mac));
    return key.left(63);
}

// Rows of several cells appended with one insertion however many: the
// insertion brings each row's first cell, the other cells are put in before
// any event runs and announced together.  (The item model inserts whole rows
// of several cells only one by one.)
void appendRows(QStandardItemModel *model, const QList<QList<QStandardItem *>> &rows)
{
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        model->appendRow(rows.first());
        return;
    }
    int width = 0;
    QList<QStandardItem *> heads;
    heads.reserve(rows.size());
    for (const QList<QStandardItem *> &row : rows) {
        width = qMax(width, int(row.size()));
        heads << row.value(0);
    }
    // Columns are added in the open: a view must hear of them.
    if (model->columnCount() < width)
        model->setColumnCount(width);
    // Taken before the insertion, as it is where the new rows will begin. With 5 rows in the table
    // and 3 to add, first is 5, the other cells go into rows 5 to 7, and dataChanged covers the
    // same rows from column 1 on.
    const int first = model->rowCount();
    model->invisibleRootItem()->appendRows(heads);
    if (width < 2)
        return;
    {
        // The blocker silences the model for its views too, so they learn of these cells only from
        // the dataChanged below. That signal has to stay outside this block, or it would be
        // swallowed as well.
        const QSignalBlocker quiet(model); // each cell would announce a layout change of its own
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 1; c < rows.at(r).size(); ++c)
                model->setItem(first + r, c, rows.at(r).at(c));
    }
    emit model->dataChanged(model->index(first, 1), model->index(first + int(rows.size()) - 1, width - 1));
}

// The caller owns the new item until it is put into a model. The tool tip repeats the text so that
// a cut-off cell can still be read; the batch-upgrade table turns it off.
QStandardItem *centred(const QString &text, bool editable = false, bool tip = true)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(editable);
    if (tip)
        item->setToolTip(text);
    return item;
}

// A null item is accepted and ignored. Text and tip are compared separately, because a plain
// setText elsewhere can leave the two different.
void setTextAndTip(QStandardItem *item, const QString &text)
{
    if (!item)
        return;
    if (item->text() != text)
        item->setText(text);
    if (item->toolTip() != text)
        item->setToolTip(text);
}

// The answer starts with the bytes that were applied last time.
bool sameAsLast(const QHash<long, QByteArray> &last, long deviceId, const char *answer)
{
    // The answer must be at least as long as the stored bytes. An entry of zero bytes matches
    // whatever arrives, which suits a device whose last answer had nothing to apply; a device
    // without an entry does not match.
    const auto it = last.constFind(deviceId);
    return it != last.constEnd() && std::memcmp(it.value().constData(), answer, size_t(it.value().size())) == 0;
}

// A result of 0 counts as not read here, just like a negative one.
bool readDevice(long deviceId, Kestrin_DeviceInfo *info)
{
    return CGlobalLogic::Instance()->getDeviceInfo(deviceId, info) > 0;
}
} // namespace

// Group 0 is the default group and is not looked up; a group that cannot be read gets the same
// text.
QString CModelManager::groupText(long groupId)
{
    Kestrin_DeviceGroupInfo group{};
    if (groupId != 0 && CGlobalLogic::Instance()->getGroupInfo(groupId, &group) > 0)
        return LocalText::readField(group.name);
    return tr("Default Group");
}

// The default group ignores the given name, takes the translated text and cannot be renamed. Check
// boxes exist only in the select tree.
QStandardItem *CModelManager::makeGroupItem(int type, long groupId, const QString &name)
{
    const QString text = groupId == 0 ? tr("Default Group") : name;
    auto *item = new QStandardItem(stateIcon(QLatin1String(kIconGroup)), text);
    item->setToolTip(text);
    item->setData(NodeType_Group, NodeTypeRole);
    item->setData(qlonglong(groupId), NIDRole);
    item->setData(text, IDRole);
    item->setEditable(groupId != 0);
    item->setCheckable(type == ModelType_DeviceTreeSelect);
    return item;
}

// The role values are a contract with the other slots: NodeSubTypeRole tells 1 for a device that
// plays on its own item from 0 for one that plays on its channels, and NIDRole is what identifies
// the device.
QStandardItem *CModelManager::makeDeviceItem(int type, const Kestrin_DeviceInfo &device, const QString &icon)
{
    const QString name = LocalText::readField(device.name);
    auto *item = new QStandardItem(stateIcon(icon), name);
    item->setToolTip(name);
    item->setData(NodeType_Device, NodeTypeRole);
    item->setData(isIpc(device) ? 1 : 0, NodeSubTypeRole);
    item->setData(qlonglong(device.ID), NIDRole);
    item->setData(name, IDRole);
    // On a device item CommandRole is the connected flag: onDeviceConnected sets it to 1,
    // onDeviceDisconnected back to 0. On a channel item the same role holds the device ID, so
    // check the node type before reading it.
    item->setData(0, CommandRole);
    item->setData(device.vendorType, MyDataRoleVendorType);
    item->setData(qlonglong(device.lGroupID), MyDataRoleGroupID);
    item->setData(type, TreeTypeRole);
    item->setEditable(type == ModelType_DeviceTreeNormal);
    item->setCheckable(type == ModelType_DeviceTreeSelect);
    return item;
}

QStandardItem *CModelManager::makeChannelItem(int type, long deviceId, int channel, int vendor, bool atConnection)
{
    // The text counts from 1 and NIDRole from 0, so channel 0 is shown as number 1.
    const QString text = QStringLiteral("%1%2").arg(tr("Channel")).arg(channel + 1);
    auto *item = new QStandardItem(stateIcon(QLatin1String(kIconChannelIdle)), text);
    item->setToolTip(text);
    item->setData(NodeType_Channel, NodeTypeRole);
    item->setData(0, NodeSubTypeRole);
    // A channel counts as having a source until a decoder answer says otherwise and writes 0.
    item->setData(1, MyDataRoleChannelStatus);
    item->setData(channel, NIDRole);
    item->setData(qlonglong(deviceId), CommandRole);
    item->setData(type, TreeTypeRole);
    // Stream type 2 marks a channel that is not playing. Without the role onUpdateDecoderStatus
    // would read 0 and pick the playing icon, so channels made at connection need it; those put
    // into the select tree earlier are replaced when the device connects.
    if (atConnection) {
        item->setData(2, MyDataRoleStreamType);
        item->setData(vendor, MyDataRoleVendorType);
    }
    item->setEditable(false);
    item->setCheckable(type == ModelType_DeviceTreeSelect);
    return item;
}

// The channels of one device in one model differ only in their number: the
// first is made role by role, the others copy its roles in one go and get
// their own text and number.
QList<QStandardItem *> CModelManager::makeChannelItems(int type, long deviceId, int count, int vendor,
                                                       bool atConnection)
{
    QList<QStandardItem *> items;
    if (count <= 0)
        return items;
    items.reserve(count);
    QStandardItem *first = makeChannelItem(type, deviceId, 0, vendor, atConnection);
    items << first;
    const QString prefix = tr("Channel");
    for (int ch = 1; ch < count; ++ch) {
        // clone copies the flags along with the roles, so the copies are as editable and checkable
        // as the first. With a count of 4, one item is built and three are cloned, with numbers 1
        // to 3 and texts ending in 2 to 4. The list order makes child position equal to channel
        // number, which the answer slots rely on.
        QStandardItem *item = first->clone();
        const QString text = prefix + QString::number(ch + 1);
        item->setText(text);
        item->setToolTip(text);
        item->setData(ch, NIDRole);
        items << item;
    }
    return items;
}

// A standard item can belong to one model only, so each tree gets an item of its own.
void CModelManager::onGroupAdded(Kestrin_DeviceGroupInfo group)
{
    const QString name = LocalText::readField(group.name);
    for (int type : kTreeModels)
        getModel(type)->appendRow(makeGroupItem(type, group.ID, name));
}

// Groups are top-level items, so the item's row is also the model's row. Removing it deletes the
// device items still below it, in these trees only; the two tables keep their rows.
void CModelManager::onGroupRemoved(long groupId)
{
    for (int type : kTreeModels) {
        if (QStandardItem *group = findGroupItem(type, groupId))
            getModel(type)->removeRow(group->row());
    }
}

// Batches may be nested: while at least one is alive, onDeviceAdded only collects, and the devices
// are appended when the outermost ends.
CModelManager::AddBatch::AddBatch()
{
    ++CModelManager::Instance()->m_addBatchDepth;
}

CModelManager::AddBatch::~AddBatch()
{
    // The manager may be gone by now, in which case there is nothing to count down or append. With
    // two nested batches the inner end takes the depth from 2 to 1 and returns, and the outer one
    // reaches 0 and goes on.
    CModelManager *models = CModelManager::existing();
    if (!models || --models->m_addBatchDepth > 0)
        return;
    // The member is emptied before the work starts, so whatever appendDevices sets off works with
    // a fresh list and no device is appended twice.
    const QList<Kestrin_DeviceInfo> devices = std::exchange(models->m_batchedDevices, {});
    models->appendDevices(devices);
}

void CModelManager::onDeviceAdded(Kestrin_DeviceInfo device)
{
    if (m_addBatchDepth > 0)
        m_batchedDevices.append(device);
    else
        appendDevices({device});
}

void CModelManager::appendDevices(const QList<Kestrin_DeviceInfo> &announced)
{
    struct Added
    {
        Kestrin_DeviceInfo device;  // as announced
        Kestrin_DeviceInfo current; // as the library holds it now
    };
    // Both records are kept because they serve different ends: the announced one fills the items
    // and rows, the current one decides on the upgrade row and the state to start from. A device
    // that cannot be read back is left out and not counted.
    std::vector<Added> added;
    added.reserve(size_t(announced.size()));
    for (const Kestrin_DeviceInfo &device : announced) {
        Kestrin_DeviceInfo current;
        if (readDevice(device.ID, &current))
            added.push_back({device, current});
    }
    if (added.empty())
        return;
    setTheDeviceNum(DeviceNum_Type_AllDevices, int(added.size()));

    // The other two trees hold connected devices and get their items from onDeviceConnected.
    for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNoChannel}) {
        // Each group's new devices in the order they came, appended together.
        QList<QStandardItem *> groups;
        QHash<QStandardItem *, QList<QStandardItem *>> children;
        for (const Added &a : added) {
            const Kestrin_DeviceInfo &device = a.device;
            // A tree without the device's group leaves the device out; its table rows are made all
            // the same.
            QStandardItem *group = findGroupItem(type, device.lGroupID);
            if (!group)
                continue;
            const bool ipc = isIpc(device);
            QStandardItem *item = makeDeviceItem(type, device, QLatin1String(ipc ? kIconIpcOff : kIconDvrOff));
            // The select tree lists channels before a device is connected, while the normal tree
            // waits for the connection.
            if (type == ModelType_DeviceTreeSelect && !ipc)
                item->appendRows(makeChannelItems(type, device.ID, channelCount(device), device.vendorType, false));
            // QHash keeps no order, so groups remembers the order in which groups were first met.
            // Devices of groups 5, 0 and 5 give the list 5, 0, with the first and third device
            // together under group 5 and one insertion for each group.
            auto it = children.find(group);
            if (it == children.end()) {
                groups << group;
                it = children.insert(group, {});
            }
            it->append(item);
        }
        for (QStandardItem *group : std::as_const(groups))
            group->appendRows(children.value(group));
    }

    QList<QList<QStandardItem *>> addedRows;
    QList<QList<QStandardItem *>> upgradeRows;
    for (const Added &a : added) {
        addedRows << addedRowOf(a.device);
        // Devices logged in by cloud serial get no row in the upgrade table, so lookups there can
        // fail for a device that exists.
        if (a.current.loginType != DeviceLoginType_CloudSN)
            upgradeRows << upgradeRowOf(a.device);
    }
    // Both tables have to be filled before the loop below, since the status slot finds the cells
    // it writes through these rows.
    appendRows(_modelDeviceListAdded, addedRows);
    appendRows(_modelBatchUpgrade, upgradeRows);

    for (const Added &a : added) {
        DEVICE_INFO entry;
        entry.vendorType = a.device.vendorType;
        entry.lDeviceID = a.device.ID;
        entry.bTalking = false;
        CGlobalData::Instance()->AddDevice(entry);

        // The library logs every stored device in as soon as the user logs in
        // and reports each once, often before the lists are filled: a new row
        // starts from the state the library holds now, so no report is lost.
        if (a.current.loginHandle > 0) {
            // The status goes first so that the tables and the online count are right before
            // onDeviceConnected builds channels and sends requests. A device with neither a login
            // handle nor a negative errorno keeps its Not Connected text.
            onDeviceStatusChanged(a.device.ID, 1);
            onDeviceConnected(a.device.ID);
        } else if (a.current.errorno < 0) {
            onDeviceStatusChanged(a.device.ID, a.current.errorno);
        }
    }
}

// The order of the cells must match the AddedColumn values, because later updates reach them by
// column. Column 0 also carries the record in its roles, and onUpdateDeviceInfo has to write the
// same ones when the record changes.
QList<QStandardItem *> CModelManager::addedRowOf(const Kestrin_DeviceInfo &device)
{
    const QString name = LocalText::readField(device.name);
    const QString ip = LocalText::readField(device.IP);
    const QString serial = LocalText::readField(device.cloudSn);
    const StatusSummary summary = summaryOf(device);

    QStandardItem *first = centred(QString());
    first->setCheckable(true);
    first->setData(qlonglong(device.ID), NIDRole);
    first->setData(name, MyDataRoleName);
    first->setData(ip, MyDataRoleIP);
    first->setData(device.port, MyDataRolePort);
    first->setData(serial, MyDataRoleSN);
    first->setData(device.devcType, MyDataRoleDeviceType);
    first->setData(device.vendorType, MyDataRoleVendorType);
    first->setData(identityOf(device), IDRole);
    first->setData(-1, MyDataRoleNetwork);
    // The status starts at 0, so the first report of 1 or more counts the device as online.
    first->setData(0, MyDataRoleStatus);
    first->setData(qlonglong(device.lGroupID), MyDataRoleGroupID);
    first->setData(LocalText::readField(device.username), MyDataRoleUserName);
    first->setData(LocalText::readField(device.password), MyDataRolePassword);
    first->setData(0, MyDataRolePlayStatus);

    return {first,
            centred(name, true),
            centred(showsCloudSerial(device.vendorType) ? serial : tr("Not Available")),
            centred(QStringLiteral("%1:%2").arg(ip).arg(device.port)),
            centred(summary.version),
            centred(groupText(device.lGroupID)),
            centred(tr("Not Connected")),
            centred(QString()),
            centred(QString()),
            centred(QString::number(summary.connections)),
            centred(QString())};
}

// The order of the cells must match the UpgradeColumn values that the status and record updates
// use.
QList<QStandardItem *> CModelManager::upgradeRowOf(const Kestrin_DeviceInfo &device)
{
    QStandardItem *first = centred(QString(), false, false);
    first->setCheckable(true);
    first->setData(qlonglong(device.ID), NIDRole);
    first->setData(0, MyDataRoleStatus);
    return {first,
            centred(LocalText::readField(device.name), false, false),
            centred(tr("Not Connected"), false, false),
            centred(deviceTypeText(device.devcType), false, false),
            centred(groupText(device.lGroupID), false, false),
            centred(QString(), false, false),
            centred(QString(), false, false)};
}

void CModelManager::onDeviceRemoved(Kestrin_DeviceInfo device)
{
    setTheDeviceNum(DeviceNum_Type_AllDevices, -1);
    for (int type : kTreeModels) {
        QStandardItem *group = findGroupItem(type, device.lGroupID);
        // The item is removed only when it sits under the group named in the record, as its row
        // number is valid for that parent alone.
        QStandardItem *item = group ? findDeviceItem(type, device.ID) : nullptr;
        if (item && item->parent() == group)
            group->removeRow(item->row());
    }
    const int added = listRowOf(ModelType_DeviceListAdded, device.ID);
    if (added >= 0) {
        // The status has to be read before the row goes: it is what tells whether the online count
        // included this device.
        if (_modelDeviceListAdded->item(added, 0)->data(MyDataRoleStatus).toInt() > 0)
            setTheDeviceNum(DeviceNum_Type_Online, -1);
        _modelDeviceListAdded->removeRow(added);
    }
    // Listeners called directly find the row in the added list gone, while the upgrade row and the
    // CGlobalData entry are still there.
    emit removeDevice(device.ID);
    const int upgrade = listRowOf(ModelType_BatchUpgrade, device.ID);
    if (upgrade >= 0)
        _modelBatchUpgrade->removeRow(upgrade);
    CGlobalData::Instance()->RemoveDevice(device.ID);
    // Open requests and remembered answers are dropped too, so that a later device with the same
    // ID does not inherit them.
    m_requests.forget(device.ID);
    forgetAnswers(device.ID);
}

void CModelManager::onUpdateDeviceInfo(Kestrin_DeviceInfo device)
{
    // A changed record can mean other names or channel counts, so the next answer must be applied
    // even if its bytes are the same.
    forgetAnswers(device.ID);
    const QString name = LocalText::readField(device.name);
    for (int type : kTreeModels) {
        QStandardItem *item = findDeviceItem(type, device.ID);
        if (!item)
            continue;
        if (item->data(MyDataRoleGroupID).toLongLong() != device.lGroupID) {
            QStandardItem *oldGroup = item->parent();
            QStandardItem *newGroup = findGroupItem(type, device.lGroupID);
            if (oldGroup && newGroup) {
                // takeRow detaches the item without deleting it, so its channels and their state
                // move along and the pointer stays valid. If the new group is not in this tree,
                // the item stays where it is and keeps its old group role, and the next update
                // tries again.
                const QList<QStandardItem *> taken = oldGroup->takeRow(item->row());
                newGroup->appendRow(taken);
                item->setData(qlonglong(device.lGroupID), MyDataRoleGroupID);
            }
        }
        setTextAndTip(item, name);
        item->setData(NodeType_Device, NodeTypeRole);
        item->setData(isIpc(device) ? 1 : 0, NodeSubTypeRole);
        item->setData(qlonglong(device.ID), NIDRole);
        item->setData(name, IDRole);
        item->setData(device.vendorType, MyDataRoleVendorType);
        item->setData(device.devcType, DeviceTypeRole);
        item->setData(type, TreeTypeRole);
    }

    const int added = listRowOf(ModelType_DeviceListAdded, device.ID);
    if (added >= 0) {
        const QString ip = LocalText::readField(device.IP);
        const QString serial = LocalText::readField(device.cloudSn);
        const StatusSummary summary = summaryOf(device);
        auto cell = [&](int column) { return _modelDeviceListAdded->item(added, column); };
        setTextAndTip(cell(AddedColumn_Name), name);
        setTextAndTip(cell(AddedColumn_CloudId), showsCloudSerial(device.vendorType) && !serial.isEmpty()
                                                     ? serial
                                                     : tr("Not Available"));
        setTextAndTip(cell(AddedColumn_Address), QStringLiteral("%1:%2").arg(ip).arg(device.port));
        setTextAndTip(cell(AddedColumn_Version), summary.version);
        setTextAndTip(cell(AddedColumn_Group), groupText(device.lGroupID));
        setTextAndTip(cell(AddedColumn_Connections), QString::number(summary.connections));
        // The network, status and play roles are left out on purpose of this list of writes: they
        // describe the running state, and resetting the status here would upset the online count.
        QStandardItem *first = cell(AddedColumn_Check);
        first->setData(qlonglong(device.ID), NIDRole);
        first->setData(name, MyDataRoleName);
        first->setData(ip, MyDataRoleIP);
        first->setData(device.port, MyDataRolePort);
        first->setData(serial, MyDataRoleSN);
        first->setData(device.devcType, MyDataRoleDeviceType);
        first->setData(device.vendorType, MyDataRoleVendorType);
        first->setData(identityOf(device), IDRole);
        first->setData(qlonglong(device.lGroupID), MyDataRoleGroupID);
        first->setData(LocalText::readField(device.username), MyDataRoleUserName);
        first->setData(LocalText::readField(device.password), MyDataRolePassword);
    }

    const int upgrade = listRowOf(ModelType_BatchUpgrade, device.ID);
    if (upgrade >= 0) {
        _modelBatchUpgrade->item(upgrade, UpgradeColumn_Name)->setText(name);
        _modelBatchUpgrade->item(upgrade, UpgradeColumn_Type)->setText(deviceTypeText(device.devcType));
        _modelBatchUpgrade->item(upgrade, UpgradeColumn_Group)->setText(groupText(device.lGroupID));
        QStandardItem *first = _modelBatchUpgrade->item(upgrade, UpgradeColumn_Check);
        first->setData(qlonglong(device.ID), NIDRole);
        first->setData(1, MyDataRoleStatus);
    }
}

// Marks the device connected in each tree that shows it, builds its channels and asks for their
// names and states. It can run again for a connected device, so the steps below avoid adding an
// item or its channels twice.
void CModelManager::onDeviceConnected(long deviceId)
{
    Kestrin_DeviceInfo device;
    const int read = CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device);
    qCDebug(lcDevices) << "id = " << deviceId << "ip = " << LocalText::readField(device.IP) << "type = " << device.devcType;
    if (read < 0)
        return;
    const bool ipc = isIpc(device);
    const QString connectedIcon = QLatin1String(ipc ? kIconIpcOn : kIconDvrOn);

    // A device already in the tree is not added again, which matters when it reconnects, since a
    // disconnect leaves its item in place.
    auto addConnectedItem = [&](int type, const char *icon) {
        QStandardItem *group = findGroupItem(type, device.lGroupID);
        if (!group || findDeviceItem(type, deviceId))
            return;
        QStandardItem *item = makeDeviceItem(type, device, QLatin1String(icon));
        item->setData(device.devcType, DeviceTypeRole);
        item->setEditable(false);
        group->appendRow(item);
    };
    // A device can land in both trees: an HVR with 8 analog and 4 digital channels gets a
    // childless item in the NVR tree and one with 8 channels in the other.
    if (device.devcType == DeviceType_HVR && device.digtalChanNum > 0)
        addConnectedItem(ModelType_DeviceTreeNVR, kIconDvrOn);
    if (ipc || device.analogChanNum > 0)
        addConnectedItem(ModelType_DeviceTreeIPCAndDVR, kIconIpcOn);

    for (int type : kTreeModels) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        // The normal tree loses its channels on disconnect, so an item still flagged as connected
        // already has them and is skipped, which keeps their play state. The other trees keep
        // channels through a disconnect and are cleared here before being filled again.
        if (type != ModelType_DeviceTreeNormal)
            removeModelRow(item, -1);
        else if (item->data(CommandRole).toInt() > 0)
            continue;
        item->setData(1, CommandRole);
        item->setData(ipc ? 1 : 0, NodeSubTypeRole);
        item->setData(1, MyDataRoleChannelStatus);
        item->setIcon(stateIcon(connectedIcon));
        // These items stay without children. Stream type 2 sets them to not playing, as for a
        // fresh channel.
        if (ipc || type == ModelType_DeviceTreeNVR || type == ModelType_DeviceTreeNoChannel) {
            removeModelRow(item, -1);
            item->setData(2, MyDataRoleStreamType);
            continue;
        }
        // The IPC and DVR tree shows the analog part only; qMax keeps a negative number from
        // passing as a count.
        const int count = type == ModelType_DeviceTreeIPCAndDVR ? qMax(0, device.analogChanNum) : channelCount(device);
        item->appendRows(makeChannelItems(type, deviceId, count, device.vendorType, true));
    }

    // The new channel items have their default texts and icons, so an answer equal to the last one
    // has to be applied again.
    forgetAnswers(deviceId);
    if (!ipc) {
        const qint64 now = CDeviceRequestLedger::nowMs();
        // The ledger decides whether a request may go out now. The zeroed buffer leaves with the
        // signal and is not freed here; the slot that takes the answer owns it and deletes it.
        if (m_requests.begin(deviceId, CDeviceRequestLedger::ChannelNames, now))
            emit getChannelName(deviceId, new char[kChannelNamesBytes]{});
        if (m_requests.begin(deviceId, CDeviceRequestLedger::DecoderStatus, now))
            getDecoderStatusByDevice(deviceId);
    }
    if (showsCloudSerial(device.vendorType))
        CGlobalLogic::Instance()->getOemDeviceStatusInfo(deviceId);
}

// The device's items stay in the trees with the disconnected icon. Only the normal tree drops its
// channels, and onDeviceConnected relies on that when it fills them again.
void CModelManager::onDeviceDisconnected(long deviceId)
{
    Kestrin_DeviceInfo device;
    if (!readDevice(deviceId, &device))
        return;
    forgetAnswers(deviceId);
    for (int type : kTreeModels) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        item->setData(0, CommandRole);
        item->setIcon(stateIcon(QLatin1String(item->data(NodeSubTypeRole).toInt() == 1 ? kIconIpcOff : kIconDvrOff)));
        if (type == ModelType_DeviceTreeNormal)
            removeModelRow(item, -1);
    }
}

void CModelManager::onDeviceStatusChanged(long deviceId, int status)
{
    // A status of 1 or more is connected, 0 is offline, and a negative one is an error code shown
    // as its text. Offline and errors share the red colour.
    const QString text = status >= 1 ? tr("Connected") : status == 0 ? tr("Offline") : CGlobalLogic::parseError(status);
    const QColor colour = status < 1 ? kOfflineColor : onlineColour();

    if (QStandardItem *first = findDeviceItem(ModelType_DeviceListAdded, deviceId)) {
        const int r = first->row();
        // The online count moves only when the status crosses between below 1 and 1 or more: 0 to
        // 1 adds one, 1 to -7 takes one away, and -7 to 0 or 1 to 1 changes nothing. The old value
        // must be read before the new one is stored.
        const int previous = first->data(MyDataRoleStatus).toInt();
        if (previous > 0 && status < 1)
            setTheDeviceNum(DeviceNum_Type_Online, -1);
        else if (previous <= 0 && status >= 1)
            setTheDeviceNum(DeviceNum_Type_Online, 1);
        QStandardItem *connect = _modelDeviceListAdded->item(r, AddedColumn_Connect);
        connect->setText(text);
        connect->setForeground(colour);
        first->setData(status, MyDataRoleStatus);
        first->setToolTip(text);
        emit updateDevicePswdStatusInfo(deviceId);
        if (status < 1) {
            // The library's summary of an unreachable device is stale; show
            // it as empty without writing into the library's memory.
            Kestrin_DeviceInfo device;
            // A summary without a version leaves the cells alone and sends no signal.
            if (readDevice(deviceId, &device) && !summaryOf(device).version.isEmpty()) {
                setVersionCells(deviceId, QString(), 0);
                emit updateOemDeviceStatusInfo(deviceId);
            }
        }
    }

    if (QStandardItem *first = findDeviceItem(ModelType_BatchUpgrade, deviceId)) {
        const int r = first->row();
        QStandardItem *cell = _modelBatchUpgrade->item(r, UpgradeColumn_Status);
        cell->setText(text);
        cell->setForeground(colour);
        first->setData(status, MyDataRoleStatus);
    }
}

// The result tells the caller whether the device has a row in the added list, so that the update
// signal is sent only for a device that is shown.
bool CModelManager::setVersionCells(long deviceId, const QString &version, int connections)
{
    const int row = listRowOf(ModelType_DeviceListAdded, deviceId);
    if (row < 0)
        return false;
    setTextAndTip(_modelDeviceListAdded->item(row, AddedColumn_Version), version);
    setTextAndTip(_modelDeviceListAdded->item(row, AddedColumn_Connections), QString::number(connections));
    return true;
}

void CModelManager::onUpdateChannelName(long deviceId, char *names, int result)
{
    // A buffer that cannot be claimed is left alone, not freed: only the claim makes it ours to
    // delete.
    if (names && !CGlobalLogic::claimAnswerBuffer(names))
        return;
    // Owns the buffer from here on, so each return below frees it.
    const std::unique_ptr<char[]> owned(names);
    // Closed before the result is looked at, so a failed or repeated answer ends the request too.
    m_requests.finish(deviceId, CDeviceRequestLedger::ChannelNames);
    // The last answer is kept only while the device's record and channel
    // items stay as they were when it was applied.
    if (!names || result < 1 || sameAsLast(m_lastNames, deviceId, names))
        return;
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device) < 0 || isIpc(device))
        return;
    // The answer holds at most 64 names of 64 bytes, whatever the device has.
    const int count = qMin(channelCount(device), int(Kestrin_MaxChannelNames));
    // Only the part in use is stored and compared later: 16 channels keep 16 times 64, or 1024
    // bytes, and changes behind them do not count as a new answer.
    m_lastNames.insert(deviceId, QByteArray(names, qsizetype(count) * Kestrin_ChannelNameSize));
    QStringList texts;
    texts.reserve(count);
    for (int ch = 0; ch < count; ++ch)
        texts << LocalText::readField(names + ch * Kestrin_ChannelNameSize, Kestrin_ChannelNameSize);
    for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNVR,
                     ModelType_DeviceTreeIPCAndDVR}) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        // Trees can show fewer channels than the answer names, such as only the analog ones or
        // none, so the row count bounds the loop as well.
        for (int ch = 0; ch < count && ch < item->rowCount(); ++ch) {
            QStandardItem *child = item->child(ch);
            if (child->text() != texts.at(ch))
                setTextAndTip(child, texts.at(ch));
        }
    }
}

void CModelManager::onUpdateDecoderStatus(long deviceId, char *status, int result)
{
    if (status && !CGlobalLogic::claimAnswerBuffer(status))
        return;
    const std::unique_ptr<char[]> owned(status);
    m_requests.finish(deviceId, CDeviceRequestLedger::DecoderStatus);
    if (!status || result < 1 || sameAsLast(m_lastDecoder, deviceId, status))
        return;
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device) < 0 || isIpc(device))
        return;
    const auto *all = reinterpret_cast<const tagKestrin_NetDecorderChnStatusAll *>(status);
    const int analog = qMax(0, device.analogChanNum);
    // The answer describes the channels after the analog ones. With 8 analog channels out of 16,
    // entry 0 belongs to channel 8 and entry 7 to channel 15; the size of the array caps the
    // count.
    const int count = qMin(channelCount(device), analog + int(std::size(all->ChnStatusAll)));
    // With no channels after the analog ones this stores zero bytes, and later answers are dropped
    // at once until the entry is forgotten.
    m_lastDecoder.insert(deviceId,
                         QByteArray(status, qsizetype(qMax(0, count - analog)) * qsizetype(sizeof all->ChnStatusAll[0])));
    for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNVR,
                     ModelType_DeviceTreeIPCAndDVR}) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        // An item that holds only analog channels has no row at this position, so the loop ends
        // before it starts.
        for (int ch = analog; ch < count && ch < item->rowCount(); ++ch) {
            QStandardItem *child = item->child(ch);
            const bool connected =
                LocalText::readField(all->ChnStatusAll[ch - analog].pStatus) == QLatin1String("Connected");
            // A missing source wins over playing. Otherwise the stream type decides:
            // onRealPlayStarted stores the stream in use and onRealPlayStoped puts back 2, which
            // means idle.
            const char *icon = !connected                                         ? kIconChannelNoSource
                               : child->data(MyDataRoleStreamType).toInt() != 2 ? kIconChannelPlaying
                                                                                 : kIconChannelIdle;
            // QIcon has no comparison of its own; copies of one icon share their cache key, so an
            // unchanged icon is not set again.
            const QIcon wanted = stateIcon(QLatin1String(icon));
            if (child->icon().cacheKey() != wanted.cacheKey())
                child->setIcon(wanted);
            if (child->data(MyDataRoleChannelStatus).toInt() != int(connected))
                child->setData(connected ? 1 : 0, MyDataRoleChannelStatus);
        }
    }
}

// Needed wherever the record or the channel items change. The play slots drop just the decoder
// answer, because they touch icons and stream types but not names.
void CModelManager::forgetAnswers(long deviceId)
{
    m_lastNames.remove(deviceId);
    m_lastDecoder.remove(deviceId);
}

void CModelManager::onUpdateOemDeviceStatusInfo(long deviceId)
{
    // The answer was read as it came in; only a call without one waiting
    // asks the library here.
    CGlobalLogic::OemStatus status;
    if (!CGlobalLogic::Instance()->takeOemStatus(deviceId, &status)) {
        Kestrin_DeviceInfo device;
        if (!readDevice(deviceId, &device))
            return;
        const StatusSummary summary = summaryOf(device);
        status.version = summary.version;
        status.connections = summary.connections;
    }
    // Listeners are told only after the cells are written, and not for a device missing from the
    // list.
    if (setVersionCells(deviceId, status.version, status.connections))
        emit updateOemDeviceStatusInfo(deviceId);
}

void CModelManager::onUpdateFishEyeEnable(long deviceId, bool enable, int mode, int result)
{
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device) < 0)
        return;
    // A failed answer switches the flag off whatever enable says, while the mode is stored as it
    // came.
    const bool flag = result > 0 && enable;
    for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNVR,
                     ModelType_DeviceTreeIPCAndDVR}) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        item->setData(flag, MyDataRoleFishEyeEnable);
        item->setData(mode, MyDataRoleFishEyeMode);
        if (isIpc(device))
            continue;
        // Devices with channels get the values on the children as well, so they can be read from
        // the channel item itself.
        for (int ch = 0; ch < channelCount(device) && ch < item->rowCount(); ++ch) {
            item->child(ch)->setData(flag, MyDataRoleFishEyeEnable);
            item->child(ch)->setData(mode, MyDataRoleFishEyeMode);
        }
    }
}

void CModelManager::onOutputModeConfigChanged(long deviceId, int)
{
    // Sent without asking the request ledger, so an open name request does not hold this one back.
    // The new buffer is handed over with the signal.
    emit getChannelName(deviceId, new char[kChannelNamesBytes]{});
}

void CModelManager::onRealPlayStarted(long deviceId, int channel, int stream)
{
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device) < 0)
        return;
    // The decoder slot chooses icons by stream type, which changes here, so an answer with the
    // same bytes has to be looked at again.
    m_lastDecoder.remove(deviceId);
    for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect}) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        QStandardItem *target = nullptr;
        const char *icon = kIconChannelPlaying;
        // Subtype 0 plays on a channel item and the others on the device item. A channel outside
        // the children, as in a tree whose channels are not built, is skipped.
        if (item->data(NodeSubTypeRole).toInt() == 0) {
            if (channel < 0 || channel >= item->rowCount())
                continue;
            target = item->child(channel);
        } else {
            target = item;
            icon = kIconIpcPlaying;
        }
        target->setIcon(stateIcon(QLatin1String(icon)));
        target->setData(1, MyDataRolePlayStatus);
        target->setData(stream, MyDataRoleStreamType);
    }
}

void CModelManager::onRealPlayStoped(long deviceId, int channel)
{
    Kestrin_DeviceInfo device;
    // Without a login the items keep the look that the disconnect gave them; going on would put
    // the connected icon on an offline device.
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device) < 0 || device.loginHandle <= 0)
        return;
    m_lastDecoder.remove(deviceId);
    for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect}) {
        QStandardItem *item = findDeviceItem(type, deviceId);
        if (!item)
            continue;
        if (item->data(CommandRole).toInt() < 1)
            return;
        QStandardItem *target = nullptr;
        const char *icon = kIconChannelIdle;
        if (item->data(NodeSubTypeRole).toInt() == 1) {
            target = item;
            icon = kIconIpcOn;
        } else {
            if (channel < 0 || channel >= item->rowCount())
                continue;
            target = item->child(channel);
        }
        target->setIcon(stateIcon(QLatin1String(icon)));
        target->setData(0, MyDataRolePlayStatus);
        // Back to 2, the value that onUpdateDecoderStatus reads as not playing.
        target->setData(2, MyDataRoleStreamType);
    }
}

void CModelManager::onViewProjectAdded(int id, const QString &name)
{
    auto *item = new QStandardItem(stateIcon(QLatin1String(kIconView)), name);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setEditable(false);
    item->setToolTip(name);
    // The id is kept in a role because the row shows just the name, and two views may share one.
    item->setData(id, MyDataRole);
    _modelViewProjectList->appendRow(item);
}

void CModelManager::onVideoChannelRecordStatusChannged(long, int, int) {}
