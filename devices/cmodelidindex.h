// Finds the group and device items of a device tree, or the rows of a device
// list, by their id without walking the model.  The index follows the model's
// own signals, so rows that any code inserts, removes, moves or clears are
// taken into account; a lookup costs one hash access however many devices
// there are.
//
// Where an id occurs more than once (a group announced twice is listed twice)
// the lookup gives the first in row order, as a walk of the model would.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

class QModelIndex;
class QStandardItem;
class QStandardItemModel;

class CModelIdIndex : public QObject
{
    Q_OBJECT
public:
    enum Layout {
        // Groups at the top level, devices below them, channels below those.
        Tree,
        // One row per device; column 0 carries the device id.
        List,
    };

    CModelIdIndex(QStandardItemModel *model, Layout layout, QObject *parent = nullptr);

    // Tree: the top-level group item with this id.
    QStandardItem *group(qlonglong id) const;
    // Tree: the device item below a group; List: the column-0 item of the row.
    QStandardItem *device(qlonglong id) const;

signals:
    // A device item's children were inserted or removed, or the item itself
    // left the model (Tree only).
    void deviceChildrenChanged(qlonglong deviceId);

private:
    struct Kind
    {
        QHash<qlonglong, QStandardItem *> first; // the first item of each id in row order
        QHash<QStandardItem *, qlonglong> idOf;  // every indexed item
        QHash<qlonglong, int> count;             // items per id (duplicates)
        mutable QSet<qlonglong> stale;           // first item to be found again
    };

    void rebuild();
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    void addGroup(QStandardItem *item);
    void addDevice(QStandardItem *item);
    void add(Kind &kind, QStandardItem *item, qlonglong id);
    void remove(Kind &kind, QStandardItem *item);
    QStandardItem *lookup(const Kind &kind, qlonglong id) const;
    QStandardItem *scan(const Kind &kind, qlonglong id) const;
    bool isGroupItem(const QStandardItem *item) const;
    bool isDeviceItem(const QStandardItem *item) const;
    bool precedes(const QStandardItem *a, const QStandardItem *b) const;

    QStandardItemModel *m_model;
    Layout m_layout;
    Kind m_groups;
    Kind m_devices;
};
