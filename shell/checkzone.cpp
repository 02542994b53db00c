/*
 * Flips an item's check state through the model when the point lies in the first 25 pixels of its
 * visual rectangle.
 */
#include "checkzone.h"

#include <QAbstractItemView>

namespace CheckZone {

QModelIndex toggleAt(QAbstractItemView *view, const QPoint &pos)
{
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || !index.data(Qt::CheckStateRole).isValid())
        return {};
    QRect zone = view->visualRect(index);
    zone.setWidth(kWidthPx);
    if (!zone.contains(pos))
        return {};
    const int state = index.data(Qt::CheckStateRole).toInt();
    // A partially checked item becomes unchecked.
    view->model()->setData(index, int(state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    return index;
}

} // namespace CheckZone
