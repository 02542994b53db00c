/*
 * Keeps a map from ids to the group and device items of a QStandardItemModel, so that a lookup
 * normally needs no walk through the model. The constructor indexes what is there, and the model's
 * own signals then drive every update. For each kind it holds the id under which an item was
 * indexed, the number of items per id and the first of them in row order. If that first item goes
 * while others share its id, the id is marked stale and the next lookup searches again. Changes
 * below a device are reported by signal.
 */
#include "cmodelidindex.h"

#include "devices/devicemodelroles.h"

#include <QStandardItemModel>

// The model must not be null, as it is connected and read at once. Tree expects groups at the top
// with devices below them, List expects devices at the top.
CModelIdIndex::CModelIdIndex(QStandardItemModel *model, Layout layout, QObject *parent)
    : QObject(parent), m_model(model), m_layout(layout)
{
    connect(model, &QAbstractItemModel::rowsInserted, this, &CModelIdIndex::onRowsInserted);
    // The signal before the removal is needed: the rows can still be resolved to items, which is
    // no longer possible once they are gone.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CModelIdIndex::onRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::dataChanged, this, &CModelIdIndex::onDataChanged);
    // Whole-model changes are rare (clear, sort): index everything again.
    connect(model, &QAbstractItemModel::modelReset, this, &CModelIdIndex::rebuild);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CModelIdIndex::rebuild);
    connect(model, &QAbstractItemModel::rowsMoved, this, &CModelIdIndex::rebuild);
    rebuild();
}

QStandardItem *CModelIdIndex::group(qlonglong id) const
{
    return m_layout == Tree ? lookup(m_groups, id) : nullptr;
}

QStandardItem *CModelIdIndex::device(qlonglong id) const
{
    return lookup(m_devices, id);
}

bool CModelIdIndex::isGroupItem(const QStandardItem *item) const
{
    return item && !item->parent() && item->data(NodeTypeRole).toInt() == NodeType_Group;
}

bool CModelIdIndex::isDeviceItem(const QStandardItem *item) const
{
    if (!item)
        return false;
    if (m_layout == List)
        return !item->parent() && item->column() == 0;
    // A child of a device is rejected whatever its id, because its parent is not a group.
    return isGroupItem(item->parent()) && item->data(NodeTypeRole).toInt() == NodeType_Device;
}

// Row order: groups by their row, devices by their group's row and then their own.
bool CModelIdIndex::precedes(const QStandardItem *a, const QStandardItem *b) const
{
    const QStandardItem *pa = a->parent();
    const QStandardItem *pb = b->parent();
    // A device in row 5 of group row 0 comes before one in row 0 of group row 2.
    if (pa != pb && pa && pb)
        return pa->row() < pb->row();
    return a->row() < b->row();
}

void CModelIdIndex::rebuild()
{
    // The old entries are discarded without touching their items, which may already be deleted
    // after a reset. No deviceChildrenChanged is emitted from here.
    m_groups = Kind();
    m_devices = Kind();
    QStandardItem *root = m_model->invisibleRootItem();
    for (int r = 0; r < root->rowCount(); ++r) {
        QStandardItem *item = root->child(r, 0);
        if (m_layout == List)
            addDevice(item);
        else
            addGroup(item);
    }
}

void CModelIdIndex::addGroup(QStandardItem *item)
{
    if (!isGroupItem(item))
        return;
    add(m_groups, item, item->data(NIDRole).toLongLong());
    // A group can be inserted with its devices already attached; the model then announces only the
    // group's row, so the children are picked up here.
    for (int r = 0; r < item->rowCount(); ++r)
        addDevice(item->child(r, 0));
}

void CModelIdIndex::addDevice(QStandardItem *item)
{
    if (isDeviceItem(item))
        add(m_devices, item, item->data(NIDRole).toLongLong());
}

void CModelIdIndex::add(Kind &kind, QStandardItem *item, qlonglong id)
{
    // An item is counted once even if it is reported twice; a second count would keep its id alive
    // after the item is gone. To change an item's id, remove it first.
    if (kind.idOf.contains(item))
        return;
    kind.idOf.insert(item, id);
    int &count = kind.count[id];
    ++count;
    if (count == 1) {
        kind.first.insert(id, item);
        kind.stale.remove(id);
        return;
    }
    // The first of the remaining items is unknown now, and the new one may come after it, so the
    // choice is left to the next lookup.
    if (kind.stale.contains(id))
        return;
    QStandardItem *current = kind.first.value(id);
    if (!current || precedes(item, current))
        kind.first.insert(id, item);
}

void CModelIdIndex::remove(Kind &kind, QStandardItem *item)
{
    const auto it = kind.idOf.constFind(item);
    if (it == kind.idOf.constEnd())
        return;
    // Copied before the erase invalidates the iterator. This is the id the item was indexed under,
    // which may differ from the one it carries now.
    const qlonglong id = it.value();
    kind.idOf.erase(it);
    if (--kind.count[id] <= 0) {
        kind.count.remove(id);
        kind.first.remove(id);
        kind.stale.remove(id);
        return;
    }
    if (kind.first.value(id) == item) {
        // Another item has the same id: found again, by a walk, when asked for.
        kind.first.remove(id);
        // If id 9 is on two devices and the first one goes, the count falls to 1 and 9 becomes
        // stale.
        kind.stale.insert(id);
    }
}

QStandardItem *CModelIdIndex::lookup(const Kind &kind, qlonglong id) const
{
    if (kind.stale.contains(id)) {
        QStandardItem *found = scan(kind, id);
        // A const lookup can write to the index here, so lookups from several threads need outside
        // locking.
        auto &k = const_cast<Kind &>(kind);
        k.stale.remove(id);
        if (found)
            k.first.insert(id, found);
        return found;
    }
    return kind.first.value(id, nullptr);
}

QStandardItem *CModelIdIndex::scan(const Kind &kind, qlonglong id) const
{
    QStandardItem *best = nullptr;
    // Goes through all indexed items of the kind, a cost paid only for stale ids.
    for (auto it = kind.idOf.constBegin(); it != kind.idOf.constEnd(); ++it) {
        if (it.value() == id && (!best || precedes(it.key(), best)))
            best = it.key();
    }
    return best;
}

void CModelIdIndex::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    QStandardItem *owner = parent.isValid() ? m_model->itemFromIndex(parent) : m_model->invisibleRootItem();
    if (!owner)
        return;
    if (m_layout == List) {
        if (!parent.isValid())
            for (int r = first; r <= last; ++r)
                addDevice(owner->child(r, 0));
        return;
    }
    if (!parent.isValid()) {
        for (int r = first; r <= last; ++r)
            addGroup(owner->child(r, 0));
    } else if (isGroupItem(owner)) {
        for (int r = first; r <= last; ++r)
            addDevice(owner->child(r, 0));
    } else if (m_devices.idOf.contains(owner)) {
        // Rows below a device are not indexed; only the device's id is reported.
        emit deviceChildrenChanged(m_devices.idOf.value(owner));
    }
}

void CModelIdIndex::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    QStandardItem *owner = parent.isValid() ? m_model->itemFromIndex(parent) : m_model->invisibleRootItem();
    if (!owner)
        return;
    const auto dropDevice = [this](QStandardItem *item) {
        const auto it = m_devices.idOf.constFind(item);
        if (it == m_devices.idOf.constEnd())
            return;
        const qlonglong id = it.value();
        // The entry is dropped before the signal, so a receiver no longer gets this item from
        // device(), although its row is still in the model.
        remove(m_devices, item);
        if (m_layout == Tree)
            emit deviceChildrenChanged(id);
    };
    if (m_layout == List) {
        if (!parent.isValid())
            for (int r = first; r <= last; ++r)
                dropDevice(owner->child(r, 0));
        return;
    }
    if (!parent.isValid()) {
        for (int r = first; r <= last; ++r) {
            QStandardItem *group = owner->child(r, 0);
            if (!group)
                continue;
            // Removing a group takes its devices along without a signal of their own, so their
            // entries must go here or they would point at deleted items.
            for (int d = 0; d < group->rowCount(); ++d)
                dropDevice(group->child(d, 0));
            remove(m_groups, group);
        }
    } else if (m_groups.idOf.contains(owner)) {
        for (int r = first; r <= last; ++r)
            dropDevice(owner->child(r, 0));
    } else if (m_devices.idOf.contains(owner)) {
        emit deviceChildrenChanged(m_devices.idOf.value(owner));
    }
}

// An item whose id or kind changes in place is indexed again.
void CModelIdIndex::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // An empty role list means that anything may have changed, so it is not skipped.
    if (!roles.isEmpty() && !roles.contains(NIDRole) && !roles.contains(NodeTypeRole))
        return;
    if (topLeft.parent() != bottomRight.parent())
        return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        QStandardItem *item = m_model->itemFromIndex(topLeft.sibling(r, 0));
        if (!item)
            continue;
        const bool group = m_groups.idOf.contains(item);
        const bool device = m_devices.idOf.contains(item);
        const qlonglong id = item->data(NIDRole).toLongLong();
        // Compares the indexed id with the current one: a device indexed as 4 that now carries 6
        // is removed under 4 and added under 6.
        if (group && (!isGroupItem(item) || m_groups.idOf.value(item) != id)) {
            remove(m_groups, item);
            addGroup(item);
        } else if (device && (!isDeviceItem(item) || m_devices.idOf.value(item) != id)) {
            remove(m_devices, item);
            addDevice(item);
        } else if (!group && !device) {
            // Catches an item that was inserted before its type was set and only now qualifies.
            if (m_layout == List)
                addDevice(item);
            else if (isGroupItem(item))
                addGroup(item);
            else
                addDevice(item);
        }
    }
}
