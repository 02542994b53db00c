/*
 * Turns a cell's progress number into a bar width, a percentage text and a colour, and paints them
 * over the selection background. The two static helpers share fractionOf, so bar and text agree on
 * what counts as full.
 */
#include "citemprocessbardelegate.h"

#include <QPainter>

namespace {
// Gives 250 as 0.25 and 1500 as 1.0. Failure counts as full; other negative values stay negative
// here and are cut to 0 in barWidth.
double fractionOf(int progress)
{
    if (progress == CItemProcessbarDelegate::kFailed)
        return 1.0;
    return qMin(1.0, progress / 1000.0);
}
} // namespace

CItemProcessbarDelegate::CItemProcessbarDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QString CItemProcessbarDelegate::cellText(const QString &display, int progress)
{
    // At 10 there is no percentage yet; 11 gives "(1%)". The division drops the rest, so 999 still
    // reads 99%.
    if (fractionOf(progress) > 0.01 && progress != kFailed)
        return display + QStringLiteral("(%1%)").arg(qMin(progress, kComplete) / 10);
    return display;
}

int CItemProcessbarDelegate::barWidth(int cellWidth, int progress)
{
    // Five pixels of the cell stay free: a width of 105 at 500 gives 50. Cells narrower than that
    // get no bar.
    return qMax(0, int((cellWidth - 5) * qMax(0.0, fractionOf(progress))));
}

void CItemProcessbarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QRect r = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r, option.palette.highlight());
    const int v = index.data(Qt::UserRole).toInt();
    painter->save();
    painter->setBrush(QBrush(v == kFailed ? Qt::red : Qt::green, Qt::SolidPattern));
    painter->setPen(Qt::transparent);
    const QRect bar(r.x() + 2, r.y() + 2, barWidth(r.width(), v), r.height() - 5);
    painter->drawRect(bar);
    painter->setFont(option.font);
    const QString text = cellText(index.data(Qt::DisplayRole).toString(), v);
    // Black on the bar; beside it, the view's own text colour, which reads
    // on the row in every skin.
    const QRect onBar = bar.isEmpty() ? QRect() : QRect(r.x(), r.y(), bar.right() + 1 - r.x(), r.height());
    // The text is drawn twice at the same place under two clips that do not overlap, so a letter
    // crossing the bar's edge changes colour exactly there.
    painter->setClipRegion(QRegion(r).subtracted(onBar));
    painter->setPen(option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
    painter->drawText(r, Qt::AlignCenter, text);
    if (!onBar.isEmpty()) {
        painter->setClipRect(onBar);
        painter->setPen(Qt::black);
        painter->drawText(r, Qt::AlignCenter, text);
    }
    painter->restore();
}

QSize CItemProcessbarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.rect.size();
}
