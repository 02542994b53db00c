// Editors of the device manager's tables: a group chooser and an inline
// address editor for the searched devices, a name editor for the added ones
// (the tour list uses it too).
#pragma once

#include <QStyledItemDelegate>

class CItemCBGroupDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CItemCBGroupDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

class CItemModifyIPDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The editor is wider and taller than a cell; unscaled on purpose.
    static constexpr int kEditorWidthPx = 170;
    static constexpr int kEditorHeightPx = 154;

    using QStyledItemDelegate::QStyledItemDelegate;
    ~CItemModifyIPDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    void ipSaved(int row, QString ip, int port, QString mask, QString gateway);

public slots:
    void onCloseEditor(QWidget *editor);
};

// The editor's placeholder text carries the edited row: the page's name
// check receives only the editor when it closes.
class CItemDeviceNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CItemDeviceNameDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
