// Tree views of the program toggle an item's check box when the left strip
// of the item (where the box is drawn) is released on, whatever the style
// reports as the indicator's exact place.
#pragma once

#include <QModelIndex>
#include <QPoint>

class QAbstractItemView;

namespace CheckZone {

constexpr int kWidthPx = 25;

// Toggles the check state of the checkable item under `pos` when `pos` lies
// in its left strip; the toggled item, or an invalid index.
QModelIndex toggleAt(QAbstractItemView *view, const QPoint &pos);

} // namespace CheckZone
