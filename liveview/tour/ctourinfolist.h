// The "Tour Config" page: the tree of stored tour groups on the left, the
// tour projects of the pressed group on the right.  The page only edits the
// stored groups and projects; running a tour is the live page's work, and
// while one runs the page refuses to be used.  The tree mirrors the store:
// items come and go only on the gateway's signals.
#pragma once

#include "kestrinclient.h"
#include "shell/cdropwidget.h"

#include <QAbstractItemDelegate>
#include <QModelIndex>

class CTourConfigWidget;
class QFrame;
class QStackedLayout;
class QStandardItem;
class QStandardItemModel;
class QToolButton;
class QTreeView;

class CTourInfoList : public CDropWidget
{
    Q_OBJECT
public:
    // The role under which every tree item carries its group's ID (-1 for
    // the root, which names no group).
    static constexpr int kGroupIdRole = Qt::UserRole + 3;
    static constexpr int kMaxGroups = 255;
    static constexpr int kMaxNameBytes = 63;

    explicit CTourInfoList(QWidget *parent);
    ~CTourInfoList() override;

    QTreeView *treeView() const { return m_treeView; }
    QStandardItemModel *model() const { return m_modelTree; }
    QStandardItem *rootItem() const { return m_modelItem; }
    CTourConfigWidget *projectsPanel() const { return m_tourInfoEditWidget; }
    QToolButton *addButton() const { return m_addGroupBtn; }
    QToolButton *deleteButton() const { return deleteGroupBtn; }
    // The group item carrying `groupId`, or null.
    QStandardItem *groupItem(int groupId) const;
    // The texts of the context menu the page would show now.
    QStringList contextMenuTexts() const;

public slots:
    void onTourGroupAdded(Kestrin_TourGroupInfo group);
    void onTourGroupRemove(int id);
    void onAddGroup();
    void onGroupRemoved();
    void onCurrentChanged(QModelIndex index);
    void onEditClicked(QModelIndex index);
    void onEdit();
    void onCloseEditGroupName(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void ShowContextMenu(QPoint pos);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QAction *> menuActions(QObject *parent) const;
    void loadPanel(int groupId);

    QTreeView *m_treeView = nullptr;
    QStackedLayout *rightLayout = nullptr;
    CTourConfigWidget *m_tourInfoEditWidget = nullptr;
    QStandardItemModel *m_modelTree = nullptr;
    QStandardItem *m_modelItem = nullptr;
    QFrame *leftFrame = nullptr;
    QToolButton *deleteGroupBtn = nullptr;
    Kestrin_TourGroupInfo *m_tourGroupInfo = nullptr;
    QString m_lastName;
    QToolButton *m_addGroupBtn = nullptr;
};
