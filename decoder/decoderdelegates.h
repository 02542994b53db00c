// Item delegates of the decoder views: grid lines between the cells of a
// tree, and top-level rows drawn as shaded section headers.
#pragma once

#include <QItemDelegate>
#include <QStyledItemDelegate>

class QTreeView;

class CTreeGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CTreeGridDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class SheetDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    SheetDelegate(QTreeView *view, QObject *parent = nullptr) : QItemDelegate(parent), m_view(view) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTreeView *m_view;
};
