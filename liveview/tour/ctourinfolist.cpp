/*
 * Runs the page on which tour groups are added, renamed and removed in a tree, with the projects
 * of one group in a panel beside it. Adding and removing are only requested from the gateway; its
 * signals then change the tree and the panel. Renaming goes the other way: the item is edited in
 * place, the text is checked when the editor closes, and the old name is put back if it is
 * refused. The old name is remembered when editing starts, so that step has to come first. Tree
 * items are tied to stored groups by the id in their data role.
 */
#include "ctourinfolist.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devices/manager/devicemanagerdelegates.h"
#include "liveview/tour/ctourconfigwidget.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstring>

namespace {
// Fractions are cut off: 25 at a scale of 1.5 is 37.5 and gives 37.
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// An invalid index carries no data and yields -1, the same as the root item, so callers cover
// "nothing current" and "root current" with one test for a negative id.
int groupIdOf(const QModelIndex &index)
{
    const QVariant v = index.data(CTourInfoList::kGroupIdRole);
    return v.isValid() ? v.toInt() : -1;
}
} // namespace

CTourInfoList::CTourInfoList(QWidget *parent) : CDropWidget(parent)
{
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(10, 10, 10, 10);
    auto *frame = new QFrame(this);
    pageLayout->addWidget(frame);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(5);

    leftFrame = new QFrame(frame);
    leftFrame->setObjectName(QStringLiteral("MainFrame"));
    leftFrame->setFixedWidth(scaled(200));
    leftFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *left = new QVBoxLayout(leftFrame);
    const int m = scaled(10);
    left->setContentsMargins(m, m, m, m);
    auto *title = new QLabel(tr("Tour Task List"), leftFrame);
    title->setObjectName(QStringLiteral("UserLabel"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title->setFixedHeight(scaled(25));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    left->addWidget(title);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto makeButton = [this](const QString &text) {
        auto *b = new QToolButton(leftFrame);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        b->setFixedSize(scaled(80), scaled(25));
        b->setText(text);
        return b;
    };
    m_addGroupBtn = makeButton(tr("Add"));
    deleteGroupBtn = makeButton(tr("Delete"));
    // Off until a group is pressed; onCurrentChanged switches it with the kind of item.
    deleteGroupBtn->setEnabled(false);
    buttons->addWidget(m_addGroupBtn);
    buttons->addWidget(new QFrame(leftFrame));
    buttons->addWidget(deleteGroupBtn);
    left->addLayout(buttons);

    m_treeView = new QTreeView(leftFrame);
    m_treeView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_treeView->setIndentation(scaled(15));
    m_treeView->setItemDelegate(new CItemDeviceNameDelegate(m_treeView));
    m_treeView->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setAutoExpandDelay(800);
    m_treeView->setAnimated(true);
    m_treeView->setHeaderHidden(true);
    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_modelTree = new QStandardItemModel(1, 1, this);
    m_modelItem = new QStandardItem(QIcon(CStyleManager::styleDir + QStringLiteral("/buttons/tourList.png")),
                                    tr("Tour List"));
    // 0 is a usable group id, as the constructor's own load of group 0 shows, so the root needs a
    // negative value and the tests read "below 0", not "0".
    m_modelItem->setData(-1, kGroupIdRole);
    m_modelItem->setEditable(false);
    m_modelTree->setItem(0, 0, m_modelItem);
    m_treeView->setModel(m_modelTree);
    m_treeView->expandAll();
    left->addWidget(m_treeView);
    frameLayout->addWidget(leftFrame);

    auto *rightFrame = new QFrame(frame);
    frameLayout->addWidget(rightFrame);
    rightLayout = new QStackedLayout(rightFrame);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_tourInfoEditWidget = new CTourConfigWidget(rightFrame);
    rightLayout->addWidget(m_tourInfoEditWidget);

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::tourGroupAdd, this, &CTourInfoList::onTourGroupAdded);
    connect(gateway, &CGlobalLogic::tourGroupRemoved, this, &CTourInfoList::onTourGroupRemove);
    connect(m_addGroupBtn, &QToolButton::clicked, this, &CTourInfoList::onAddGroup);
    connect(deleteGroupBtn, &QToolButton::clicked, this, &CTourInfoList::onGroupRemoved);
    // pressed comes from the mouse only, not from setCurrentIndex. Code that moves the current
    // item itself therefore has to see to the panel on its own.
    connect(m_treeView, &QTreeView::pressed, this, &CTourInfoList::onCurrentChanged);
    connect(m_treeView, &QTreeView::doubleClicked, this, &CTourInfoList::onEditClicked);
    // This binds to the delegate installed above. Another delegate set later would not be heard,
    // and renames would then no longer be checked or stored.
    connect(m_treeView->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &CTourInfoList::onCloseEditGroupName);
    connect(m_treeView, &QTreeView::customContextMenuRequested, this, &CTourInfoList::ShowContextMenu);

    // One record is kept for the page's lifetime and reused by onAddGroup and
    // onCloseEditGroupName, which both zero it before filling it. The destructor frees it.
    m_tourGroupInfo = new Kestrin_TourGroupInfo;
    std::memset(m_tourGroupInfo, 0, sizeof *m_tourGroupInfo);

    // The stored groups come back through tourGroupAdd, so the connections above must stand before
    // this call. Each arriving group makes itself current and loads the panel, which is why the
    // root is made current again and group 0 is loaded afterwards.
    gateway->getTourGroupList();
    m_treeView->expandAll();
    m_treeView->setCurrentIndex(m_modelTree->index(0, 0));

    Kestrin_TourGroupInfo first;
    std::memset(&first, 0, sizeof first);
    // A result above 0 means the group was read. Without a group 0 there is nothing to show and
    // the panel is hidden.
    if (gateway->getTourGroupInfo(0, &first) > 0)
        m_tourInfoEditWidget->initProjectData(0, LocalText::readField(first.name));
    else
        m_tourInfoEditWidget->hide();
}

CTourInfoList::~CTourInfoList()
{
    delete m_tourGroupInfo;
}

QStandardItem *CTourInfoList::groupItem(int groupId) const
{
    // Rows shift when a group is removed, so the item is searched by its stored id rather than by
    // a remembered row.
    for (int row = 0; row < m_modelItem->rowCount(); ++row) {
        QStandardItem *item = m_modelItem->child(row);
        if (item && item->data(kGroupIdRole).toInt() == groupId)
            return item;
    }
    return nullptr;
}

void CTourInfoList::onAddGroup()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // The search for a free name starts at the number of groups: with three stored it tries number
    // 4 first, then 5 if that name is taken. With 255 groups the loop does not run and nothing is
    // added. The tree item is not made here but in onTourGroupAdded.
    for (int i = gateway->getTourGroupCount(); i < kMaxGroups; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(tr("Tour Task")).arg(i + 1);
        if (gateway->isExistTourGroupName(name))
            continue;
        // Zeroing first keeps bytes of an earlier, longer name out of the record.
        std::memset(m_tourGroupInfo, 0, sizeof *m_tourGroupInfo);
        LocalText::writeField(m_tourGroupInfo->name, name);
        gateway->appendTourGroup(m_tourGroupInfo);
        return;
    }
}

void CTourInfoList::onTourGroupAdded(Kestrin_TourGroupInfo group)
{
    const QString name = LocalText::readField(group.name);
    // The panel is loaded directly because making the item current below does not emit pressed.
    m_tourInfoEditWidget->initProjectData(group.ID, name);
    auto *item = new QStandardItem(QIcon(CStyleManager::styleDir + QStringLiteral("/buttons/tourTask.png")), name);
    item->setData(int(group.ID), kGroupIdRole);
    item->setEditable(true);
    m_modelItem->appendRow(item);
    m_treeView->expandAll();
    // The index exists only once the item is in the model, so this follows appendRow.
    m_treeView->setCurrentIndex(item->index());
}

void CTourInfoList::onGroupRemoved()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // Groups may not be removed while a tour runs. Past this test the removal is only requested;
    // the tree row goes in onTourGroupRemove.
    if (gateway->isTouring()) {
        FancyMessageBox::showMessage(tr("please stop tour first"));
        return;
    }
    gateway->removeTourGroup(groupIdOf(m_treeView->currentIndex()));
}

// Loads the panel for a stored group and hides it for a negative id or a group that cannot be
// read. It does not show a hidden panel again; onCurrentChanged does that.
void CTourInfoList::loadPanel(int groupId)
{
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    if (groupId >= 0 && CGlobalLogic::Instance()->getTourGroupInfo(groupId, &group) > 0)
        m_tourInfoEditWidget->initProjectData(groupId, LocalText::readField(group.name));
    else
        m_tourInfoEditWidget->hide();
}

void CTourInfoList::onTourGroupRemove(int id)
{
    QStandardItem *item = groupItem(id);
    if (!item)
        return;
    // removeRow deletes the item, so neither it nor its row may be used after this.
    m_modelItem->removeRow(item->row());
    const QModelIndex root = m_modelTree->index(0, 0);
    m_treeView->setCurrentIndex(root);
    // The root carries -1, so loadPanel takes its second branch and hides the panel until a group
    // is pressed.
    loadPanel(groupIdOf(root));
}

void CTourInfoList::onCurrentChanged(QModelIndex index)
{
    const int id = groupIdOf(index);
    if (id < 0) {
        deleteGroupBtn->setEnabled(false);
        m_tourInfoEditWidget->hide();
        return;
    }
    // Shown before the comparison below, because the panel may have been hidden by a press on the
    // root while still holding this very group.
    m_tourInfoEditWidget->show();
    deleteGroupBtn->setEnabled(true);
    // Pressing the group already loaded keeps its tiles instead of deleting them and asking for
    // them again.
    if (id == m_tourInfoEditWidget->m_currentGroupID)
        return;
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    if (CGlobalLogic::Instance()->getTourGroupInfo(id, &group) > 0)
        m_tourInfoEditWidget->initProjectData(id, LocalText::readField(group.name));
}

void CTourInfoList::onEditClicked(QModelIndex index)
{
    if (groupIdOf(index) < 0)
        return;
    // Taken before the editor opens: onCloseEditGroupName compares the typed text with it and
    // restores it when a name is refused.
    m_lastName = index.data(Qt::DisplayRole).toString();
    m_treeView->edit(index);
}

void CTourInfoList::onEdit()
{
    onEditClicked(m_treeView->currentIndex());
}

// Ends a rename. The checks run in the order unchanged, too long, empty, already taken; only a
// text that passes them reaches the gateway, and the panel is reloaded only after the gateway has
// accepted it.
void CTourInfoList::onCloseEditGroupName(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    // The editor's placeholder text is read as the row under the root. An editor whose placeholder
    // is no number, or names no existing row, is ignored.
    bool rowOk = false;
    const int row = edit->placeholderText().toInt(&rowOk);
    QStandardItem *item = rowOk ? m_modelItem->child(row) : nullptr;
    if (!item)
        return;
    // Escape leaves the item as it was: nothing is renamed.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        item->setText(m_lastName);
        return;
    }
    const QString text = edit->text();
    // An unchanged name leaves here, before the search for duplicates, which would find the
    // group's own stored name.
    if (text == m_lastName)
        return;
    // The item may already show the typed text, so the old name is written back before the notice
    // appears.
    const auto refuse = [&](const QString &notice) {
        item->setText(m_lastName);
        FancyMessageBox::showMessage(notice);
    };
    // The name is stored as local 8-bit bytes with room for the terminator.
    if (LocalText::toLocal8(text).size() > kMaxNameBytes) {
        refuse(tr("Group Name length mast less than 64"));
        return;
    }
    if (text.isEmpty()) {
        refuse(tr("Group Name length can not be empty"));
        return;
    }
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (gateway->isExistTourGroupName(text)) {
        refuse(tr("Group name is already exist"));
        return;
    }
    const int id = item->data(kGroupIdRole).toInt();
    // The record is built from zero with the id and the new name only. The panel title below is
    // read back from it, so it shows the name as it was stored.
    std::memset(m_tourGroupInfo, 0, sizeof *m_tourGroupInfo);
    m_tourGroupInfo->ID = id;
    LocalText::writeField(m_tourGroupInfo->name, text);
    if (gateway->editTourGroupInfo(id, m_tourGroupInfo) <= 0) {
        refuse(tr("Group name edit failed"));
        return;
    }
    FancyMessageBox::showMessage(tr("Group name edit success"));
    m_tourInfoEditWidget->initProjectData(id, LocalText::readField(m_tourGroupInfo->name));
}

// The choice depends on the current item: the root, or no item, offers adding; a group offers
// editing and deleting. The actions belong to the parent passed in and live as long as it does.
QList<QAction *> CTourInfoList::menuActions(QObject *parent) const
{
    QList<QAction *> actions;
    if (groupIdOf(m_treeView->currentIndex()) < 0) {
        auto *add = new QAction(tr("Add Group"), parent);
        connect(add, &QAction::triggered, this, &CTourInfoList::onAddGroup);
        actions << add;
    } else {
        auto *edit = new QAction(tr("Edit Group"), parent);
        connect(edit, &QAction::triggered, this, &CTourInfoList::onEdit);
        auto *remove = new QAction(tr("Delete"), parent);
        connect(remove, &QAction::triggered, this, &CTourInfoList::onGroupRemoved);
        actions << edit << remove;
    }
    return actions;
}

QStringList CTourInfoList::contextMenuTexts() const
{
    // Owns the actions for this call only; the texts are copied out before it is destroyed.
    QObject holder;
    QStringList texts;
    for (QAction *a : menuActions(&holder))
        texts << a->text();
    return texts;
}

void CTourInfoList::ShowContextMenu(QPoint pos)
{
    QMenu menu(this);
    menu.addActions(menuActions(&menu));
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // the tree itself. exec returns once the menu is closed, so the menu can live on the stack.
    menu.exec(m_treeView->viewport()->mapToGlobal(pos));
}

void CTourInfoList::showEvent(QShowEvent *event)
{
    // Checked at each show, so a page disabled during a tour is enabled again by the first show
    // after the tour has stopped.
    if (CGlobalLogic::Instance()->isTouring()) {
        setEnabled(false);
        FancyMessageBox::showMessage(tr("please stop tour first"));
    } else {
        setEnabled(true);
    }
    CDropWidget::showEvent(event);
}
