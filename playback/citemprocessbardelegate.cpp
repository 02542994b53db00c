#include "citemprocessbardelegate.h"

#include <QPainter>

namespace {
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
    if (fractionOf(progress) > 0.01 && progress != kFailed)
        return display + QStringLiteral("(%1%)").arg(qMin(progress, kComplete) / 10);
    return display;
}

int CItemProcessbarDelegate::barWidth(int cellWidth, int progress)
{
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
    painter->drawRect(r.x() + 2, r.y() + 2, barWidth(r.width(), v), r.height() - 5);
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    painter->drawText(r, Qt::AlignCenter, cellText(index.data(Qt::DisplayRole).toString(), v));
    painter->restore();
}

QSize CItemProcessbarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.rect.size();
}
