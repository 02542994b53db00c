// The device tree of every page on which the operator picks groups, devices
// and channels: a filter box above a CDeviceTreeView on one of the two shared
// tree models.  It turns clicks, double-clicks, the context menu and check
// changes into operations.  Removing a device, sorting a group, filtering and
// opening a device's web page it does itself; the rest it announces by
// signals for the hosting page.
#pragma once

#include <QFrame>
#include <QModelIndex>
#include <QUrl>
#include <functional>

class CDeviceTreeView;
class CDeviceTreeDelegate;
class FilterWidget;
class QAction;
class QMenu;
class QStandardItem;
class QStandardItemModel;

// The purpose a tree is built for; it decides the model, what a click does,
// the context menu and what the filter hides.
enum DeviceTreeType {
    DeviceTreeType_RealPlay = 0,
    DeviceTreeType_PlaybackDevice = 1,
    DeviceTreeType_PlaybackLocal = 2,
    DeviceTreeType_AlarmSetConfig = 3,
    DeviceTreeType_AlarmConfigSource = 4,
    DeviceTreeType_AlarmConfigLinkageChanel = 5,
    DeviceTreeType_AlarmConfigLinkageAlarmOutput = 6,
    DeviceTreeType_TourConfig = 7,
    DeviceTreeType_DeviceConfig = 8,
    DeviceTreeType_RecordPlanDeviceSet = 9
};

// Where a live-video request from a tree came from.
enum Triggered_Source { Triggered_Source_DoubleClick = 0, Triggered_Source_RightMenu = 1 };

// The command a context-menu entry carries as its action data.
enum DeviceTreeCommand {
    DeviceTreeCommand_RealPlay_MainStream = 0,
    DeviceTreeCommand_RealPlay_SubStream = 1,
    DeviceTreeCommand_RealPlay_CloseStream = 2,
    DeviceTreeCommand_RealPlay_All_MainStream = 3,
    DeviceTreeCommand_RealPlay_All_SubStream = 4,
    DeviceTreeCommand_RealPlay_Close_All = 5,
    DeviceTreeCommand_ShowDeviceConfig = 6,
    DeviceTreeCommand_ShowChannelConfig = 7,
    DeviceTreeCommand_ResetDevConfig = 8,
    DeviceTreeCommand_RebootDevice = 9,
    DeviceTreeCommand_RemoveDevice = 10,
    DeviceTreeCommand_SynDeviceTime = 11,
    DeviceTreeCommand_Remove = 12,
    DeviceTreeCommand_Edit = 13,
    DeviceTreeCommand_EditDevName = 14,
    DeviceTreeCommand_Talk = 15,
    DeviceTreeCommand_TalkDVR = 16,
    DeviceTreeCommand_Config = 17,
    DeviceTreeCommand_SyncAllDeviceTime = 18,
    DeviceTreeCommand_AddDeviceToRecordPlan = 19,
    DeviceTreeCommand_Group_RealPlay_MainStream = 20,
    DeviceTreeCommand_Group_RealPlay_SubStream = 21,
    DeviceTreeCommand_Login = 22,
    DeviceTreeCommand_Logout = 23,
    DeviceTreeCommand_AscendingOrder = 24,
    DeviceTreeCommand_DescendingOrder = 25,
    DeviceTreeCommand_AlarmOut = 26
};

class CDeviceTree : public QFrame
{
    Q_OBJECT
public:
    // Opens a device's web page; tests put a recorder in its place.
    using UrlOpener = std::function<void(const QUrl &)>;

    CDeviceTree(QWidget *parent, DeviceTreeType type);
    ~CDeviceTree() override;

    DeviceTreeType treeType() const { return m_treeType; }
    CDeviceTreeView *treeView() const { return m_treeview; }
    FilterWidget *filterWidget() const { return m_filterWidget; }
    QModelIndex currentIndex() const { return m_currentIndex; }

    void selectItem(QStandardItem *item);
    void selectDevice(long deviceId);

    // The context menu for the index, parented to the tree and owned by the
    // caller; its triggered() already goes to onCommand.  Empty in trees
    // without a menu.
    QMenu *createContextMenu(const QModelIndex &index);

    void setUrlOpener(UrlOpener opener);

signals:
    void realPlay(long lDeviceID, int nChannel, int nStream, int nSource);
    void stopRealPlay(long lDeviceID, int nChannel);
    void playDevice(long lDeviceID, int nStream);
    void stopDevice(long lDeviceID);
    void resetConfig(long deviceId);
    void rebootDevice(long deviceId);
    void synDeviceTime(long deviceId);
    void removeGroup(long groupId);
    void talk(long deviceId, int channel);
    void config(long deviceId);
    void syncDeviceTimeByGroup(long groupId);
    void addDeviceToRecordPlan(long lDeviceID, int nChannel, QString strName);
    void autoRealPlayByGroup(long groupId, int stream);
    void loginDevice(long deviceId);
    void logoutDevice(long deviceId);
    void devAlarmOut(long deviceId, int alarmOut);
    void channelClicked(long deviceId, int channel);
    void GetRecordDevice(long lDeviceID, int nChannel);
    void GetRecordLocal(long lDeviceID, int nChannel);
    void clearSourcetable();
    void changedCheck(QModelIndex index);
    void dragStart(long deviceId, int channel, int treeType);

public slots:
    void onLeftClicked(QModelIndex index);
    void onDoubleClicked(QModelIndex index);
    void onRightClicked(QModelIndex index);
    void onCheckChanged(QModelIndex index);
    void onCommand(QAction *action);
    void onDeviceOperation(int nType, long id, int channel, Triggered_Source emSource);
    void onRowsInsert(QModelIndex parent, int first, int last);
    void onFliterChanged(QString text);
    void onOrderChanged(Qt::SortOrder order);
    void removeDevice(long lDeviceID);
    void onEdit();
    void onEditDevName();
    void onTreeDataEdit(QStandardItem *item);

private:
    QStandardItemModel *treeModel() const;
    void openConfig(long deviceId);
    void addToRecordPlan(long deviceId, int channel);
    void editGroupName(QStandardItem *item);
    void editDeviceName(QStandardItem *item);

    QModelIndex m_currentIndex;
    FilterWidget *m_filterWidget = nullptr;
    CDeviceTreeView *m_treeview = nullptr;
    CDeviceTreeDelegate *m_delegate = nullptr;
    DeviceTreeType m_treeType;
    long m_lGroupID = -1;
    long m_lDeviceID = -1;
    bool m_bEditGroupName = false;
    bool m_bEditDevName = false;
    QString m_strLastGroupName;
    QString m_strLastDeviceName; // the device's text when its edit began
    UrlOpener m_urlOpener;
};
