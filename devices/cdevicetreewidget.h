// The device panel pages embed: a "Devices" title button over the device tree
// of the page's tree type, and a "View" title button over the list of saved
// view projects.  It re-emits the tree's signals under the same names, so a
// page connects to the panel only, and adds the checked channels of the
// check-box tree, selecting from outside and the view-project commands.
#pragma once

#include "devices/cdevicetree.h"

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>

class CMyListView;
class QAction;
class QMenu;
class QSignalMapper;
class QToolButton;

// One channel picked in a check-box tree; an IP camera is channel 0.
struct SELECT_CHANNEL
{
    long lDeviceID = 0;
    int nChannel = 0;
    friend bool operator==(const SELECT_CHANNEL &, const SELECT_CHANNEL &) = default;
};

enum ViewListCommand { ViewListCommand_Remove = 0, ViewListCommand_Rename = 1 };

class CDeviceTreeWidget : public QFrame
{
    Q_OBJECT
public:
    CDeviceTreeWidget(QWidget *parent, DeviceTreeType type);

    CDeviceTree *deviceTree() const { return m_deviceTree; }
    CMyListView *viewList() const { return m_listViewProject; }
    QToolButton *devicesButton() const { return m_devicesButton; }
    QToolButton *viewButton() const { return m_viewButton; }

    QList<SELECT_CHANNEL> getSelectedChannels() const;
    void clearSelectedChannels();
    void seleteDevice(long deviceId);

    // The view list's menu for the row, parented to the panel and owned by
    // the caller.
    QMenu *createViewMenu(const QModelIndex &index);

signals:
    void realPlay(long lDeviceID, int nChannel, int nStream, int nSource);
    void stopRealPlay(long lDeviceID, int nChannel);
    void playDevice(long lDeviceID, int nStream);
    void stopDevice(long lDeviceID);
    void rebootDevice(long deviceId);
    void resetConfig(long deviceId);
    void synDeviceTime(long deviceId);
    void devAlarmOut(long deviceId, int alarmOut);
    void syncDeviceTimeByGroup(long groupId);
    void talk(long deviceId, int channel);
    void removeGroup(long groupId);
    void channelClicked(long deviceId, int channel);
    void clearSourcetable();
    void addDeviceToRecordPlan(long lDeviceID, int nChannel, QString strName);
    void dragStart(long deviceId, int channel, int treeType);
    void autoRealPlayByGroup(long groupId, int stream);
    void loginDevice(long deviceId);
    void logoutDevice(long deviceId);

    void channelSelected(long deviceId, int channel);
    void noticeHasSelectedChannels(bool has);
    void changedChannelCheck(long deviceId, int channel);
    void doubleClickedView(int viewId);

public slots:
    void onGetSelectedChannels();
    void onChangedCheck(QModelIndex index);
    void onChangeDeviceTreeStatue(int);
    void onSelectDeviceChannel(long deviceId, int channel);
    void onViewRowClicked(QModelIndex index);
    void onViewRowDoubleClicked(QModelIndex index);
    void onViewRightClicked(QModelIndex index);
    void onViewCommand(int command);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *makeTitleButton(const QString &text);

    CDeviceTree *m_deviceTree = nullptr;
    DeviceTreeType m_treeType;
    CMyListView *m_listViewProject = nullptr;
    QAction *m_actionRemoveView = nullptr;
    QSignalMapper *m_signalMapper = nullptr;
    QPersistentModelIndex m_currentViewIndex; // rows of the shared list may move meanwhile
    QToolButton *m_devicesButton = nullptr;
    QToolButton *m_viewButton = nullptr;
};
