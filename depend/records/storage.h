// Storage records of a device: disks, recording and snapshot settings, and
// where it keeps its own log.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// Where a device keeps its own log (configuration type 340).
struct tagKestrin_LogStorage {
    bool bStorageMemory; // in memory
    bool bStorageFlash;  // also in flash
};
typedef tagKestrin_LogStorage Kestrin_LogStorage;
static_assert(sizeof(tagKestrin_LogStorage) == 2);
static_assert(offsetof(tagKestrin_LogStorage, bStorageFlash) == 1);

// ---------------------------------------------------------------------------
// Recording and snapshot schedules
// ---------------------------------------------------------------------------

// The schedules are weeks of device time sections, Sunday first
// (tagKestrin_WorkSheet, which the alarm records share: alarms.h).

// Bits of a schedule's type masks.
inline constexpr unsigned int Kestrin_RecordTypeNormal = 1u << 0;
inline constexpr unsigned int Kestrin_RecordTypeAlarm = 1u << 1;
inline constexpr unsigned int Kestrin_RecordTypeDetect = 1u << 2;

// Record modes of a channel (iRecordMode) and snapshot modes (iSnapMode).
enum tagKestrin_RecordModeTypes {
    Kestrin_RecordMode_Closed = 0,
    Kestrin_RecordMode_Manual = 1,
    Kestrin_RecordMode_Config = 2, // by the week plan
};

// How a channel records (part of configuration type 37).
struct tagKestrin_RecordConfig {
    int32_t iPreRecord;     // seconds recorded before an event
    bool bRedundancy;
    int32_t iPacketLength;  // minutes a record file spans
    int32_t iRecordMode;    // tagKestrin_RecordModeTypes
    tagKestrin_WorkSheet wcWorkSheet;
    uint32_t typeMask[7][NET_N_TSECT];
};
static_assert(sizeof(tagKestrin_RecordConfig) == 1360);
static_assert(offsetof(tagKestrin_RecordConfig, iPacketLength) == 8);
static_assert(offsetof(tagKestrin_RecordConfig, wcWorkSheet) == 16);
static_assert(offsetof(tagKestrin_RecordConfig, typeMask) == 1192);

struct tagKestrin_RecordAbilityMask {
    uint32_t AbilityPram;
};

// Where a channel records to.
struct tagKestrin_RecordStorageType {
    bool SATA_as;
    bool USB_as;
    bool SD_as;
    bool DVD_as;
};

// Configuration type 37: recording of one channel (-1: every channel).
struct tagKestrin_RecordSetting_Config {
    bool bAlarmShow;
    bool bSDShow;  // the device records to SD
    bool bUSBShow; // the device records to USB
    bool bAilityMask;
    tagKestrin_RecordAbilityMask stAbilityMask;
    tagKestrin_RecordConfig stRecordConfig;
    tagKestrin_RecordStorageType stRecordStorageType;
};
static_assert(sizeof(tagKestrin_RecordSetting_Config) == 1372);
static_assert(offsetof(tagKestrin_RecordSetting_Config, stRecordConfig) == 8);
static_assert(offsetof(tagKestrin_RecordSetting_Config, stRecordConfig.wcWorkSheet) == 24);
static_assert(offsetof(tagKestrin_RecordSetting_Config, stRecordConfig.typeMask) == 1200);
static_assert(offsetof(tagKestrin_RecordSetting_Config, stRecordStorageType) == 1368);
static_assert(offsetof(tagKestrin_RecordSetting_Config, stRecordStorageType.SD_as) == 1370);

// Configuration type 38: snapshots of one channel.
struct tagKestrin_SnapshotConfig {
    int32_t iPreSnap; // pictures taken before an event
    bool bRedundancy;
    int32_t iSnapMode; // tagKestrin_RecordModeTypes
    tagKestrin_WorkSheet wcWorkSheet;
    uint32_t typeMask[7][NET_N_TSECT];
};
static_assert(sizeof(tagKestrin_SnapshotConfig) == 1356);
static_assert(offsetof(tagKestrin_SnapshotConfig, iSnapMode) == 8);
static_assert(offsetof(tagKestrin_SnapshotConfig, wcWorkSheet) == 12);
static_assert(offsetof(tagKestrin_SnapshotConfig, typeMask) == 1188);

// ---------------------------------------------------------------------------
// Disks (configuration type 36)
// ---------------------------------------------------------------------------

enum tagKestrin_FileSystemDriverTypes {
    FileSystemDriverType_ReadWrite = 0,
    FileSystemDriverType_Read = 1,
    FileSystemDriverType_Event = 2,
    FileSystemDriverType_Redundant = 3,
    FileSystemDriverType_Snapshot = 4,
    FileSystemDriverTypeNum = 5,
    FileSystemDriverType_Unused = 255,
};

enum tagKestrin_StorageDeviceControlTypes {
    Kestrin_STORAGE_DEVICE_CONTROL_SETTYPE = 0,
    Kestrin_STORAGE_DEVICE_CONTROL_RECOVER = 1,
    Kestrin_STORAGE_DEVICE_CONTROL_PARTITIONS = 2,
    Kestrin_STORAGE_DEVICE_CONTROL_CLEAR = 3,
    Kestrin_STORAGE_DEVICE_CONTROL_ADDNAS = 4,
    Kestrin_STORAGE_DEVICE_CONTROL_CHANGENAS = 5,
    Kestrin_STORAGE_DEVICE_CONTROL_DELNAS = 6,
    Kestrin_STORAGE_DEVICE_CONTROL_NR = 7,
};

enum tagKestrin_StorageDeviceClearTypes {
    Kestrin_STORAGE_DEVICE_CLEAR_DATA = 0,
    Kestrin_STORAGE_DEVICE_CLEAR_PARTITIONS = 1,
    Kestrin_STORAGE_DEVICE_CLEAR_NR = 2,
};

inline constexpr int Kestrin_MAX_DISK_PER_MACHINE = 8;
inline constexpr int Kestrin_MAX_DRIVER_PER_DISK = 4;

// One partition of a disk; sizes in megabytes.
struct tagKestrin_DriverInformation {
    int32_t iDriverType; // tagKestrin_FileSystemDriverTypes
    bool bIsCurrent;
    uint32_t uiTotalSpace;
    uint32_t uiRemainSpace;
    int32_t iStatus; // 0 normal
    int32_t iLogicSerialNo;
    tagKestrin_Time tmStartTimeNew; // span of the recordings on it
    tagKestrin_Time tmEndTimeNew;
    tagKestrin_Time tmStartTimeOld;
    tagKestrin_Time tmEndTimeOld;
    char fsType[8];
};
static_assert(sizeof(tagKestrin_DriverInformation) == 160);
static_assert(offsetof(tagKestrin_DriverInformation, uiTotalSpace) == 8);
static_assert(offsetof(tagKestrin_DriverInformation, tmStartTimeNew) == 24);
static_assert(offsetof(tagKestrin_DriverInformation, fsType) == 152);

struct tagKestrin_StorageDisk {
    int32_t iPhysicalNo;
    int32_t iPartNumber; // valid entries of diPartitions
    char ModelNumber[32];
    char SerialNumber[16];
    tagKestrin_DriverInformation diPartitions[Kestrin_MAX_DRIVER_PER_DISK];
};
static_assert(sizeof(tagKestrin_StorageDisk) == 696);
static_assert(offsetof(tagKestrin_StorageDisk, diPartitions) == 56);

struct tagKestrin_DeviceStorageInfoAll {
    int32_t iDiskNumber; // valid entries of vStorageDeviceInfoAll
    tagKestrin_StorageDisk vStorageDeviceInfoAll[Kestrin_MAX_DISK_PER_MACHINE];
};
static_assert(sizeof(tagKestrin_DeviceStorageInfoAll) == 5572);

// The operation a save of the storage record asks for.
struct tagKestrin_StorageDeviceControl {
    int32_t iAction;   // tagKestrin_StorageDeviceControlTypes
    int32_t iSerialNo; // the disk's position in vStorageDeviceInfoAll
    int32_t iPartNo;   // the partition within the disk
    int32_t iType;     // new use of a partition, or the clearing kind of a format
    int32_t iPartSize[4]; // megabytes of a partitioning: record part, picture part
};
static_assert(sizeof(tagKestrin_StorageDeviceControl) == 32);

// Configuration type 36: the device's disks, and the operation to run.
struct tagKestrin_DeviceStorageInfo {
    bool bSupportSnap;
    bool bSupportHardDiskOpertion;
    tagKestrin_DeviceStorageInfoAll stDeviceStorageInfoAll;
    tagKestrin_StorageDeviceControl stStorageDeviceControl;
};
static_assert(sizeof(tagKestrin_DeviceStorageInfo) == 5608);
static_assert(offsetof(tagKestrin_DeviceStorageInfo, stDeviceStorageInfoAll) == 4);
static_assert(offsetof(tagKestrin_DeviceStorageInfo, stStorageDeviceControl) == 5576);
