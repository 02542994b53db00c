/*
 * Builds a panel that switches between a device tree and a list of views, and passes the tree's
 * signals on to the page. The check-box functions do not ask the embedded tree: they walk the
 * select model of CModelManager through forEachDevice, whichever tree type the panel shows. The
 * view commands work on m_currentViewIndex, so a click, a double click or the context menu has to
 * set it before onViewCommand runs.
 */
#include "devices/cdevicetreewidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cmylistview.h"
#include "shell/fancymessagebox.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSignalMapper>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
constexpr int kTitleHeightPx = 25;

QStandardItemModel *selectModel()
{
    return CModelManager::Instance()->getModel(ModelType_DeviceTreeSelect);
}

bool isChecked(const QStandardItem *item)
{
    return item->checkState() == Qt::Checked;
}

// Every device item under the groups of the check-box model, in row order.
void forEachDevice(const std::function<void(QStandardItem *group, QStandardItem *device)> &visit)
{
    // Without a model the visitor never runs, so callers see the same result as with nothing
    // checked.
    QStandardItemModel *model = selectModel();
    if (!model)
        return;
    for (int g = 0; g < model->rowCount(); ++g) {
        QStandardItem *group = model->item(g);
        // Only rows typed as groups are entered; a device placed at the top level would not be
        // visited.
        if (!group || group->data(NodeTypeRole).toInt() != NodeType_Group)
            continue;
        for (int d = 0; d < group->rowCount(); ++d)
            visit(group, group->child(d));
    }
}

// Subtype 1 marks a device whose own check box stands for its single channel 0, so callers test
// this before looking at child rows.
bool isIpc(const QStandardItem *device)
{
    return device->data(NodeSubTypeRole).toInt() == 1;
}
long deviceId(const QStandardItem *device)
{
    return long(device->data(NIDRole).toLongLong());
}
} // namespace

CDeviceTreeWidget::CDeviceTreeWidget(QWidget *parent, DeviceTreeType type) : QFrame(parent), m_treeType(type)
{
    setObjectName("DeviceTreeWidget");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_devicesButton = makeTitleButton(tr("Devices"));
    layout->addWidget(m_devicesButton);

    m_deviceTree = new CDeviceTree(this, m_treeType);
    m_deviceTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_deviceTree->setObjectName("DeviceProjectTable");
    layout->addWidget(m_deviceTree);

    m_viewButton = makeTitleButton(tr("View"));
    layout->addWidget(m_viewButton);

    m_listViewProject = new CMyListView(this);
    m_listViewProject->setObjectName("ViewProjectTable");
    m_listViewProject->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The model comes from CModelManager and setModel takes no ownership, so destroying the panel
    // leaves it alive.
    m_listViewProject->setModel(CModelManager::Instance()->getModel(ModelType_ViewProjectList));
    // The list starts hidden, which makes the tree the first thing shown; the two button handlers
    // below then keep exactly one of them visible.
    m_listViewProject->hide();
    layout->addWidget(m_listViewProject);

    m_actionRemoveView = new QAction(tr("Remove"), this);
    m_signalMapper = new QSignalMapper(this);
    // The mapper turns the action's plain trigger into the command number onViewCommand expects.
    // Another command needs its own action, a mapping here and a branch in that slot.
    m_signalMapper->setMapping(m_actionRemoveView, ViewListCommand_Remove);
    connect(m_actionRemoveView, &QAction::triggered, m_signalMapper, qOverload<>(&QSignalMapper::map));
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &CDeviceTreeWidget::onViewCommand);

    connect(m_devicesButton, &QToolButton::clicked, this, [this] {
        m_deviceTree->show();
        m_listViewProject->hide();
    });
    connect(m_viewButton, &QToolButton::clicked, this, [this] {
        m_deviceTree->hide();
        m_listViewProject->show();
    });

    CDeviceTree *tree = m_deviceTree;
    // These connections join signal to signal, so the arguments pass through unchanged and the
    // signatures on both sides must stay compatible.
    connect(tree, &CDeviceTree::realPlay, this, &CDeviceTreeWidget::realPlay);
    connect(tree, &CDeviceTree::stopRealPlay, this, &CDeviceTreeWidget::stopRealPlay);
    connect(tree, &CDeviceTree::playDevice, this, &CDeviceTreeWidget::playDevice);
    connect(tree, &CDeviceTree::stopDevice, this, &CDeviceTreeWidget::stopDevice);
    connect(tree, &CDeviceTree::rebootDevice, this, &CDeviceTreeWidget::rebootDevice);
    connect(tree, &CDeviceTree::resetConfig, this, &CDeviceTreeWidget::resetConfig);
    connect(tree, &CDeviceTree::synDeviceTime, this, &CDeviceTreeWidget::synDeviceTime);
    connect(tree, &CDeviceTree::devAlarmOut, this, &CDeviceTreeWidget::devAlarmOut);
    connect(tree, &CDeviceTree::syncDeviceTimeByGroup, this, &CDeviceTreeWidget::syncDeviceTimeByGroup);
    connect(tree, &CDeviceTree::talk, this, &CDeviceTreeWidget::talk);
    connect(tree, &CDeviceTree::removeGroup, this, &CDeviceTreeWidget::removeGroup);
    connect(tree, &CDeviceTree::channelClicked, this, &CDeviceTreeWidget::channelClicked);
    connect(tree, &CDeviceTree::clearSourcetable, this, &CDeviceTreeWidget::clearSourcetable);
    connect(tree, &CDeviceTree::addDeviceToRecordPlan, this, &CDeviceTreeWidget::addDeviceToRecordPlan);
    connect(tree, &CDeviceTree::dragStart, this, &CDeviceTreeWidget::dragStart);
    connect(tree, &CDeviceTree::autoRealPlayByGroup, this, &CDeviceTreeWidget::autoRealPlayByGroup);
    connect(tree, &CDeviceTree::loginDevice, this, &CDeviceTreeWidget::loginDevice);
    connect(tree, &CDeviceTree::logoutDevice, this, &CDeviceTreeWidget::logoutDevice);
    // Unlike the connections above, this one ends in a slot, which turns a changed check box into
    // one changedChannelCheck per checked channel.
    connect(tree, &CDeviceTree::changedCheck, this, &CDeviceTreeWidget::onChangedCheck);

    connect(m_listViewProject, &QAbstractItemView::doubleClicked, this, &CDeviceTreeWidget::onViewRowDoubleClicked);
    connect(m_listViewProject, &QAbstractItemView::clicked, this, &CDeviceTreeWidget::onViewRowClicked);
    connect(m_listViewProject, &CMyListView::rightClicked, this, &CDeviceTreeWidget::onViewRightClicked);

    // Pages that only pick channels show the tree alone.
    switch (m_treeType) {
    case DeviceTreeType_PlaybackDevice:
    case DeviceTreeType_PlaybackLocal:
    case DeviceTreeType_AlarmSetConfig:
    case DeviceTreeType_DeviceConfig:
    case DeviceTreeType_RecordPlanDeviceSet:
        m_devicesButton->hide();
        m_viewButton->hide();
        m_listViewProject->hide();
        break;
    default:
        break;
    }
}

QToolButton *CDeviceTreeWidget::makeTitleButton(const QString &text)
{
    auto *button = new QToolButton(this);
    button->setObjectName("DeviceTreeTitleButton");
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The conversion drops the fraction: at a scale of 1.5 the height is 37 pixels, from 37.5.
    button->setFixedHeight(int(kTitleHeightPx * CMainIni::GetGuiScale()));
    button->setText(text);
    return button;
}

void CDeviceTreeWidget::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
}

// Reads only the boxes of IP cameras and of single channels; a checked group, or a checked device
// of another subtype, adds nothing by itself. The channel number is the child's row, so child rows
// must stay in channel order. A checked camera 5 gives {5, 0}, and device 7 with rows 1 and 3
// checked gives {7, 1} and {7, 3}.
QList<SELECT_CHANNEL> CDeviceTreeWidget::getSelectedChannels() const
{
    QList<SELECT_CHANNEL> picks;
    forEachDevice([&picks](QStandardItem *, QStandardItem *device) {
        if (isIpc(device)) {
            if (isChecked(device))
                picks.append({deviceId(device), 0});
            // This leaves only the lambda; the walk goes on with the next device.
            return;
        }
        for (int k = 0; k < device->rowCount(); ++k) {
            if (isChecked(device->child(k)))
                picks.append({deviceId(device), k});
        }
    });
    return picks;
}

// Clears exactly the boxes getSelectedChannels reads, so that function returns an empty list
// afterwards.
void CDeviceTreeWidget::clearSelectedChannels()
{
    forEachDevice([](QStandardItem *, QStandardItem *device) {
        if (isIpc(device)) {
            device->setCheckState(Qt::Unchecked);
            return;
        }
        for (int k = 0; k < device->rowCount(); ++k)
            device->child(k)->setCheckState(Qt::Unchecked);
    });
}

void CDeviceTreeWidget::seleteDevice(long deviceId)
{
    m_deviceTree->selectDevice(deviceId);
}

void CDeviceTreeWidget::onGetSelectedChannels()
{
    // The list is complete before the first signal goes out, so a receiver that changes check
    // boxes does not affect which channels are sent. The closing notice follows the last channel;
    // with no picks the user gets a message and no signal is emitted.
    const QList<SELECT_CHANNEL> picks = getSelectedChannels();
    for (const SELECT_CHANNEL &pick : picks)
        emit channelSelected(pick.lDeviceID, pick.nChannel);
    if (picks.isEmpty())
        FancyMessageBox::showMessage(tr("Select Some Channels Please!"));
    else
        emit noticeHasSelectedChannels(true);
}

void CDeviceTreeWidget::onChangedCheck(QModelIndex)
{
    // Whole branches count: a checked group or device gives all its channels.
    int announced = 0;
    // The index of the changed item is not used: the whole model is walked and every checked
    // channel is announced again, so receivers must accept repeats. The signals go out during the
    // walk, so a directly connected receiver must not add or remove rows of this model.
    forEachDevice([this, &announced](QStandardItem *group, QStandardItem *device) {
        const long id = deviceId(device);
        // With the group checked, a device 7 with four channel rows announces channels 0 to 3 even
        // if their own boxes are clear.
        const bool whole = isChecked(group) || isChecked(device);
        if (whole && isIpc(device)) {
            emit changedChannelCheck(id, 0);
            ++announced;
            return;
        }
        for (int k = 0; k < device->rowCount(); ++k) {
            if (whole || isChecked(device->child(k))) {
                emit changedChannelCheck(id, k);
                ++announced;
            }
        }
    });
    if (announced > 0)
        emit noticeHasSelectedChannels(true);
    else
        FancyMessageBox::showMessage(tr("Select Some Channels Please!"));
}

void CDeviceTreeWidget::onChangeDeviceTreeStatue(int)
{
    // The status value is ignored; any call drops the selection.
    clearSelectedChannels();
}

void CDeviceTreeWidget::onSelectDeviceChannel(long deviceId, int channel)
{
    // The lookup goes to the normal device model, not the check-box one. A channel that is not
    // found leaves the tree's selection as it was.
    QStandardItem *item =
        CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, deviceId, channel, NodeType_Channel);
    if (item)
        m_deviceTree->selectItem(item);
}

void CDeviceTreeWidget::onViewRowClicked(QModelIndex index)
{
    if (index.isValid())
        m_currentViewIndex = index;
}

void CDeviceTreeWidget::onViewRowDoubleClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    emit doubleClickedView(index.data(MyDataRole).toInt());
    m_currentViewIndex = index;
}

QMenu *CDeviceTreeWidget::createViewMenu(const QModelIndex &index)
{
    // The Remove action carries no row, so the row the menu was opened on is stored here for
    // onViewCommand.
    m_currentViewIndex = index;
    auto *menu = new QMenu(this);
    // The action belongs to the panel and is only lent to the menu, so it outlives each menu and
    // keeps its mapping.
    menu->addAction(m_actionRemoveView);
    return menu;
}

void CDeviceTreeWidget::onViewRightClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // exec blocks until the menu closes, and a chosen action fires during that time, so the menu
    // can be deleted on leaving the function.
    const std::unique_ptr<QMenu> menu(createViewMenu(index));
    menu->exec(QCursor::pos());
}

void CDeviceTreeWidget::onViewCommand(int command)
{
    // Commands other than Remove do nothing. After a successful removal the persistent index
    // becomes invalid, so a repeated command stops here until another row is chosen.
    if (!m_currentViewIndex.isValid() || command != ViewListCommand_Remove)
        return;
    // A view the library refuses to delete stays in the list.
    if (CGlobalLogic::Instance()->removeViewProject(m_currentViewIndex.data(MyDataRole).toInt()) > 0)
        m_listViewProject->model()->removeRow(m_currentViewIndex.row());
}
