/*
 * Two delegates that paint view cells. One adds grey grid lines to the standard cell; the other
 * draws top-level rows as shaded bars with centred text and leaves child rows to its base class.
 */
#include "decoderdelegates.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

void CTreeGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setPen(QColor(Qt::gray));
    const QRect r = option.rect;
    // Only the right and bottom edges are drawn, so neighbouring cells share one line instead of
    // doubling it.
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

QSize CTreeGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(2, 6);
}

void SheetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    if (!model || index.parent().isValid() || !m_view) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    QColor base(230, 230, 230);
    // The button colour is used only when the brush is plain; with a gradient or texture its
    // colour says little, so the light grey stays.
    const QBrush button = option.palette.button();
    if (!button.gradient() && button.texture().isNull())
        base = button.color();
    const QColor dark = base.darker(150);
    const QColor light = base.lighter(130);

    // A dark top edge is needed only when the section above is expanded, as its child rows then
    // lie between the two bars. The light line moves down to make room: with the top at 40, dark
    // is at 40 and light at 41.
    const QModelIndex above = index.row() > 0 ? model->index(index.row() - 1, 0, index.parent()) : QModelIndex();
    const bool topLine = above.isValid() && m_view->isExpanded(above);
    const QRect r = option.rect;

    painter->save();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, base.lighter(102));
    fill.setColorAt(1, base.darker(106));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRect(r);

    painter->setPen(light);
    const int lightTop = topLine ? r.top() + 1 : r.top();
    painter->drawLine(r.left(), lightTop, r.right(), lightTop);
    painter->setPen(dark);
    if (topLine)
        painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    // Leaves 18 pixels on the left and 4 on the right: a row 200 wide gives the text 178.
    const QRect textRect(r.left() + 18, r.top(), r.width() - 22, r.height());
    const QString text = option.fontMetrics.elidedText(model->data(index, Qt::DisplayRole).toString(),
                                                       Qt::ElideMiddle, textRect.width());
    QStyle *style = m_view->style() ? m_view->style() : QApplication::style();
    style->drawItemText(painter, textRect, Qt::AlignCenter, option.palette, m_view->isEnabled(), text);
    painter->restore();
}

QSize SheetDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QItemDelegate::sizeHint(option, index) + QSize(2, 4);
}
