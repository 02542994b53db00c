// The shared item models, the roles every model of the program uses and the
// device counters.  Views read values through these roles, never from the
// text on screen; the numbers are fixed because pages of every subsystem
// store and compare them.
#pragma once

#include <Qt>

enum ModelType {
    ModelType_DeviceTreeNormal = 0,
    ModelType_DeviceTreeSelect = 1,
    ModelType_DeviceTreeNVR = 2,
    ModelType_DeviceTreeIPCAndDVR = 3,
    ModelType_DeviceTreeNoChannel = 4,
    ModelType_DeviceListSearched = 5,
    ModelType_DeviceListAdded = 6,
    ModelType_ViewProjectList = 7,
    ModelType_AlarmInfo = 8,
    ModelType_EMap = 9,
    ModelType_TourScheme = 10,
    ModelType_BatchUpgrade = 11,
    ModelType_Count
};

enum DataRole {
    MyDataRole = Qt::UserRole + 1,
    IDRole,                        // text identity
    NIDRole,                       // numeric identity: group, device or channel index
    NodeTypeRole,                  // 0 group, 1 device, 2 channel
    NodeSubTypeRole,               // 1 on the device item of an IP camera
    CommandRole,                   // device: connected flag; channel: owning device id
    DeviceTypeRole,
    TreeTypeRole, // the ModelType of the tree that holds the item
    MyDataRoleName,
    MyDataRoleIP,
    MyDataRolePort,
    MyDataRoleSN,
    MyDataRoleMac,
    MyDataRoleVendorType,
    MyDataRoleDeviceType,
    MyDataRoleStatus,
    MyDataRoleNetwork,
    MyDataRoleUserName,
    MyDataRolePassword,
    MyDataRoleGroupID,
    MyDataRolePlayStatus,
    MyDataRolePlayWndID,
    MyDataRoleDeviceID,
    MyDataRoleChannelNo,
    MyDataRoleChannelStatus,
    MyDataRoleRecordType,
    MyDataRoleBeginTime,
    MyDataRoleEndTime,
    MyDataRoleFileLength,
    MyDataRoleFileSource,
    MyDataRoleStreamType,
    MyDataRolePresetPoint,
    MyDataRoleStaytime,
    MyDataRoleSubmask,
    MyDataRoleGateway,
    MyDataRoleFileName,
    MyDataRoleDownloadName,
    MyDataRoleDownloadPlayID,
    MyDataRoleDownloadStatus,
    MyDataRoleDownloadByTimeFileName,
    MyDataRoleDownloadByTimeStatus,
    MyDataRolePosX,
    MyDataRolePosY,
    MyDataRoleProvider,
    MyDataRoleFishEyeEnable,
    MyDataRoleFishEyeMode
};
// The roles keep their historic order and spacing above Qt::UserRole.
static_assert(TreeTypeRole - MyDataRole == 7 && MyDataRoleUserName - MyDataRole == 17
              && MyDataRoleEndTime - MyDataRole == 27 && MyDataRoleDownloadPlayID - MyDataRole == 37
              && MyDataRoleFishEyeMode - MyDataRole == 45);

enum DeviceNum_Type {
    DeviceNum_Type_OnlineDevices = 0, // found by the current local-network search
    DeviceNum_Type_AllDevices = 1,    // added devices
    DeviceNum_Type_Online = 2         // added devices that are online
};

// Tree node kinds (NodeTypeRole).
enum DeviceNodeType { NodeType_Group = 0, NodeType_Device = 1, NodeType_Channel = 2 };

// Columns of the lists whose cells other pages address.
enum AddedDeviceColumn {
    AddedColumn_Check = 0,
    AddedColumn_Name,
    AddedColumn_CloudId,
    AddedColumn_Address,
    AddedColumn_Version,
    AddedColumn_Group,
    AddedColumn_Connect,
    AddedColumn_PswdStatus,
    AddedColumn_RecordStatus,
    AddedColumn_Connections,
    AddedColumn_Operation,
    AddedColumn_Count
};
enum BatchUpgradeColumn {
    UpgradeColumn_Check = 0,
    UpgradeColumn_Name,
    UpgradeColumn_Status,
    UpgradeColumn_Type,
    UpgradeColumn_Group,
    UpgradeColumn_Progress,
    UpgradeColumn_Result,
    UpgradeColumn_Count
};
enum AlarmColumn {
    AlarmColumn_No = 0,
    AlarmColumn_Status,
    AlarmColumn_Type,
    AlarmColumn_Time,
    AlarmColumn_Device,
    AlarmColumn_Channel,
    AlarmColumn_Count
};
