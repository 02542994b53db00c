// Paints a table cell as a progress bar under the cell's text.  The progress
// is the cell's Qt::UserRole value in thousandths: 0..1000 a green bar of
// that share with "(n%)" after the text once above 10, more than 1000 a full
// bar at 100 %, -1000 a full red bar (failure) with the text alone.
#pragma once

#include <QStyledItemDelegate>

class CItemProcessbarDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CItemProcessbarDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int kFailed = -1000;
    static constexpr int kComplete = 1000;

    // The text drawn over the bar for a display text and a progress value.
    static QString cellText(const QString &display, int progress);
    // The bar's width inside a cell of the given width.
    static int barWidth(int cellWidth, int progress);
};
