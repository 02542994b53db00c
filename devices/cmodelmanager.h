// Shared item models of devices, groups and channels, the searched-devices
// list, the added-devices and batch-upgrade lists, the view-project list and
// the alarm list, kept current from the gateway's signals.  Views attach to
// these models; none keeps its own copy of the device list.  Roles and model
// numbers are in devicemodelroles.h.
//
// Everything here runs on the GUI thread except JudgeDeviceStatus, which runs
// on its own thread, reads no model and reaches the GUI thread only through
// the queued getChannelName/getDecoderStatus signals.
//
// Creating the models creates the gateway, which initialises the client
// library.
#pragma once

#include "devices/devicemodelroles.h"
#include "devices/devicerequestledger.h"
#include "kestrinclient.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

class QStandardItem;
class QStandardItemModel;
class CModelIdIndex;
class CZorvikThread;

class CModelManager : public QObject
{
    Q_OBJECT
public:
    static CModelManager *Instance();
    static void Uninstance();
    // The manager when it exists; never creates it.
    static CModelManager *existing() { return s_this; }

    QStandardItemModel *getModel(int type) const;

    // While one lives, the devices the gateway announces go into the models
    // together when the outermost one ends: one insertion per list and per
    // group however many devices, where one insertion per device costs every
    // view and index on a model a pass of its own.  For work that adds many
    // devices in one step of the GUI thread (a slice of an import); the new
    // devices are not in the models before it ends.
    class AddBatch
    {
    public:
        AddBatch();
        ~AddBatch();
        AddBatch(const AddBatch &) = delete;
        AddBatch &operator=(const AddBatch &) = delete;
    };

    QStandardItem *findGroupItem(int type, long groupId) const;
    QStandardItem *findDeviceItem(int type, long deviceId) const;
    QStandardItem *findChannelItem(int type, long deviceId, int channel, int nodeType = NodeType_Channel) const;

    QString GetChannelNameByIDAndChannelNo(long deviceId, int channel);
    int getDecoderStatusByDevice(long deviceId);
    // Non-zero when the channel can be opened: always for a camera (IPC) and
    // for analogue channels; for digital channels the source state the
    // selection tree holds for that channel.
    int getDecoderStatusByIDAndChannelNo(long deviceId, int channel);

    static int removeModelRow(QStandardItemModel *model, int row);
    static int removeModelRow(QStandardItem *parent, int row);

    void setTheDeviceNum(int type, int delta);

    Qt::CheckState checkSibling(QStandardItem *item);
    void treeItem_checkAllChild(QStandardItem *item, bool checked);
    void treeItem_checkAllChild_recursion(QStandardItem *item, bool checked);

    void StartJudgeDeviceStatusThread();
    // Asks the status thread to stop and waits at most 10 ms; true when it
    // ended in that time.  The destructor waits for it in any case.
    bool StopJudgeDeviceStatusThread();
    // Waits until a stopped status thread has ended (it notices the request
    // before its next device or at once when it sleeps).
    bool WaitJudgeDeviceStatusThread(int timeoutMs = -1);
    bool isStatusThreadRunning() const;
    // A cycle starts at once and then every ticksPerCycle ticks of tickMs;
    // the stop request is looked at every tick.  Tests shorten the tick.
    void setJudgeDeviceStatusTiming(int tickMs, int ticksPerCycle);
    static int JudgeDeviceStatusThread(void *param);
    void JudgeDeviceStatus();

    void ClearAlarmList();
    void onProcessSatusChanged(int row, bool processed);
    int unprocessedAlarmNum() const { return _unprocessedAlarmNum; }

    // The skin icon for a path below the skin folder ("/icons/Group.png"),
    // made once per skin folder: 30,000 channel items share a handful.
    QIcon stateIcon(const QString &relativePath);

    static int m_nOnlineDevicesNum;
    static int m_nAllDevicesNum;
    static int m_nOnlineNum;

    static constexpr int kStatusTickMs = 1000;
    static constexpr int kStatusTicksPerCycle = 30;
    static constexpr int kStatusPollMs = kStatusTickMs * kStatusTicksPerCycle;
    static constexpr int kStopWaitMs = 10;
    static constexpr int kChannelNamesBytes = Kestrin_ChannelNameSize * Kestrin_MaxChannelNames;
    static constexpr int kDecoderStatusBytes = int(sizeof(tagKestrin_NetDecorderChnStatusAll));

signals:
    // The alarm list changed: its row count and how many rows are unprocessed.
    void updateUnprocessedAlarmNum(int total, int unprocessed);
    // The buffers are heap blocks (new[]) that pass to the gateway and come
    // back with the answer; the answer's slot releases them.
    void getChannelName(long deviceId, char *names);
    void getDecoderStatus(long deviceId, char *status);
    void removeDevice(long deviceId);
    void rebootDevice(long deviceId);
    void updateDevicePswdStatusInfo(long deviceId);
    void updateOemDeviceStatusInfo(long deviceId);
    void updateAllDevicesNum();

public slots:
    void onTreeItemChanged(QStandardItem *item);
    void onTreeCheckChildChanged(QStandardItem *item);

    void onGroupAdded(Kestrin_DeviceGroupInfo group);
    // The device list is announced anew: groups, devices and their counts go.
    void onClearAddedDevice();
    void onGroupRemoved(long groupId);
    void onDeviceAdded(Kestrin_DeviceInfo device);
    void onDeviceRemoved(Kestrin_DeviceInfo device);
    void onUpdateDeviceInfo(Kestrin_DeviceInfo device);
    void onDeviceConnected(long deviceId);
    void onDeviceDisconnected(long deviceId);
    void onDeviceStatusChanged(long deviceId, int status);
    void onUpdateChannelName(long deviceId, char *names, int result);
    void onUpdateDecoderStatus(long deviceId, char *status, int result);
    void onUpdateOemDeviceStatusInfo(long deviceId);
    void onUpdateFishEyeEnable(long deviceId, bool enable, int mode, int result);
    void onOutputModeConfigChanged(long deviceId, int channel);
    void onRealPlayStarted(long deviceId, int channel, int stream);
    void onRealPlayStoped(long deviceId, int channel);
    void onViewProjectAdded(int id, const QString &name);
    void onVideoChannelRecordStatusChannged(long deviceId, int channel, int status);

    void onDeviceSearched(Kestrin_LanDeviceInfo device, int searchType);
    void onStartSearchDevice();

    void onAlarmInfo(Kestrin_LogInfo info);
    void onClearList();

private:
    CModelManager();
    ~CModelManager() override;

    // True while a group's box is set from its devices: that change does not
    // push down to them again.
    bool m_groupFollowsDevices = false;

    QStandardItem *makeGroupItem(int type, long groupId, const QString &name);
    QStandardItem *makeDeviceItem(int type, const Kestrin_DeviceInfo &device, const QString &icon);
    QStandardItem *makeChannelItem(int type, long deviceId, int channel, int vendor, bool withStreamType);
    QList<QStandardItem *> makeChannelItems(int type, long deviceId, int count, int vendor, bool atConnection);
    // The devices' items in every model, each model's rows inserted at once.
    void appendDevices(const QList<Kestrin_DeviceInfo> &devices);
    QList<QStandardItem *> addedRowOf(const Kestrin_DeviceInfo &device);
    QList<QStandardItem *> upgradeRowOf(const Kestrin_DeviceInfo &device);
    bool setVersionCells(long deviceId, const QString &version, int connections);
    QString groupText(long groupId);
    bool judgeStopRequested() const;
    CModelIdIndex *indexOf(int type) const;
    int listRowOf(int type, long deviceId) const;
    // The channel items of a device as connection makes them, or false when
    // the children are not the untouched ones that adding the device made.
    bool reuseAddedChannels(QStandardItem *device, int count, int vendor);
    // What the last applied channel-name and decoder answers of a device held;
    // an identical answer changes nothing.  Anything that changes the
    // device's channel items forgets them.
    void forgetAnswers(long deviceId);

    static CModelManager *s_this;

    QStandardItemModel *_modelDeviceTreeNormal = nullptr;
    QStandardItemModel *_modelDeviceTreeSelect = nullptr;
    QStandardItemModel *_modelDeviceTreeNVR = nullptr;
    QStandardItemModel *_modelDeviceTreeIPC = nullptr;
    QStandardItemModel *_modelDeviceListSearched = nullptr;
    QStandardItemModel *_modelDeviceListAdded = nullptr;
    QStandardItemModel *_modelViewProjectList = nullptr;
    QStandardItemModel *_modelDeviceTreeNoChannel = nullptr;
    QStandardItemModel *_modelAlarmInfo = nullptr;
    QStandardItemModel *_modelEmap = nullptr;
    QStandardItemModel *_modelTourScheme = nullptr;
    QStandardItemModel *_modelBatchUpgrade = nullptr;

    int _unprocessedAlarmNum = 0;
    QStringList m_strAlarmType;
    QStringList m_strEventType;

    std::unique_ptr<CZorvikThread> m_judgeDeviceStatus;
    std::atomic_bool m_bDevideExitThread{false};
    std::atomic_int m_statusTickMs{kStatusTickMs};
    std::atomic_int m_statusTicksPerCycle{kStatusTicksPerCycle};

    QHash<QString, QIcon> m_icons;

    CModelIdIndex *m_treeIndex[ModelType_DeviceTreeNoChannel + 1] = {};
    CModelIdIndex *m_addedIndex = nullptr;
    CModelIdIndex *m_upgradeIndex = nullptr;
    CDeviceRequestLedger m_requests;
    QHash<long, QByteArray> m_lastNames;
    int m_addBatchDepth = 0;
    QList<Kestrin_DeviceInfo> m_batchedDevices;
    QHash<long, QByteArray> m_lastDecoder;
};
