/*
 * Fills the factory records for recording, snapshots and disks, and carries out operations on a
 * disk record that is already held. The three default functions go to the registration macros at
 * the end, and each one writes only when the buffer has exactly the size of its struct. An
 * operation changes a copy of the held record and puts it back only after success. Both halves use
 * emptyPartition, which resets the sizes, status and times of one partition.
 */
#include "storagerecords.h"

#include "../catalogue.h"
#include "../configdefaults.h"
#include "../results.h"
#include "kestrinclient.h"
#include "localtext.h"

#include <QtGlobal>
#include <cstring>

namespace KestrinSim {

namespace {

constexpr quint32 kFreePercent = 40;
constexpr int kPreRecordSeconds = 4;
constexpr int kPacketMinutes = 60;
constexpr int kPreSnapPictures = 1;
// The span of the recordings on a factory disk.
constexpr tagKestrin_Time kRecordedFrom{2026, 1, 1, 4, 0, 0, 0, 0};
constexpr tagKestrin_Time kRecordedUntil{2026, 3, 1, 0, 12, 0, 0, 0};

// Every day of the week one enabled section from 00:00 to 24:00 of normal
// recording.
void allDayNormal(tagKestrin_WorkSheet &sheet, uint32_t (&typeMask)[7][NET_N_TSECT])
{
    for (int day = 0; day < 7; ++day) {
        // Only the first section of each day is written; the others keep what the buffer already
        // holds.
        sheet.tsSchedule[day][0] = tagKestrin_TimeSection{1, 0, 0, 0, 24, 0, 0};
        typeMask[day][0] = Kestrin_RecordTypeNormal;
    }
}

void recordDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_RecordSetting_Config)))
        return;
    auto *r = reinterpret_cast<tagKestrin_RecordSetting_Config *>(record);
    // Cameras record to their card; recorders to their disks.
    const bool camera = device.type == DeviceType_IPC;
    r->bSDShow = camera;
    // Exactly one of the two storage flags is set, the opposite of the other.
    r->stRecordStorageType.SATA_as = !camera;
    r->stRecordStorageType.SD_as = camera;
    tagKestrin_RecordConfig &c = r->stRecordConfig;
    c.iPreRecord = kPreRecordSeconds;
    c.iPacketLength = kPacketMinutes;
    c.iRecordMode = Kestrin_RecordMode_Config;
    allDayNormal(c.wcWorkSheet, c.typeMask);
}

void snapDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_SnapshotConfig)))
        return;
    auto *s = reinterpret_cast<tagKestrin_SnapshotConfig *>(record);
    s->iPreSnap = kPreSnapPictures;
    s->iSnapMode = Kestrin_RecordMode_Config;
    allDayNormal(s->wcWorkSheet, s->typeMask);
}

// The current flag, the logic number and the file system name are not touched, so a caller that
// wants them changed sets them itself.
void emptyPartition(tagKestrin_DriverInformation &p, int type, quint32 totalMB)
{
    p.iDriverType = type;
    p.uiTotalSpace = totalMB;
    p.uiRemainSpace = totalMB;
    p.iStatus = 0;
    p.tmStartTimeNew = p.tmEndTimeNew = p.tmStartTimeOld = p.tmEndTimeOld = tagKestrin_Time{};
}

// From the catalogue: each disk one read/write partition of the whole disk,
// partly filled by recordings.
void storageDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_DeviceStorageInfo)))
        return;
    auto *s = reinterpret_cast<tagKestrin_DeviceStorageInfo *>(record);
    s->bSupportSnap = true;
    s->bSupportHardDiskOpertion = true;
    tagKestrin_DeviceStorageInfoAll &all = s->stDeviceStorageInfoAll;
    // The count is bounded before it is stored, so the loop and later readers see at most the
    // library's maximum, however many disks the catalogue lists.
    all.iDiskNumber = qBound(0, device.disks, Kestrin_MAX_DISK_PER_MACHINE);
    for (int d = 0; d < all.iDiskNumber; ++d) {
        tagKestrin_StorageDisk &disk = all.vStorageDeviceInfoAll[d];
        disk.iPhysicalNo = d;
        disk.iPartNumber = 1;
        LocalText::writeField(disk.ModelNumber, sizeof disk.ModelNumber, QByteArrayLiteral("SIM-HDD"));
        // Serial numbers count from 1 although the physical number counts from 0: disk 0 becomes
        // SIM1.
        LocalText::writeField(disk.SerialNumber, sizeof disk.SerialNumber, "SIM" + QByteArray::number(d + 1));
        tagKestrin_DriverInformation &p = disk.diPartitions[0];
        // Must come before the remaining space and the recorded times are set below, because it
        // overwrites both.
        emptyPartition(p, FileSystemDriverType_ReadWrite, device.diskSizeMB);
        p.bIsCurrent = d == 0;
        // Dividing first keeps the product from overflowing, at the cost of the remainder: 1050 MB
        // gives 10 * 40 = 400 MB free, and a disk under 100 MB gives 0.
        p.uiRemainSpace = device.diskSizeMB / 100 * kFreePercent;
        p.iLogicSerialNo = d;
        p.tmStartTimeNew = kRecordedFrom;
        p.tmEndTimeNew = kRecordedUntil;
        LocalText::writeField(p.fsType, sizeof p.fsType, QByteArrayLiteral("ext4"));
    }
}

} // namespace

namespace StorageRecords {

int applyOperation(const SimDevice &, const QByteArray &request, QByteArray *held)
{
    if (!held || request.size() != int(sizeof(tagKestrin_DeviceStorageInfo))
        || held->size() != int(sizeof(tagKestrin_DeviceStorageInfo)))
        return Result::InvalidParam;
    tagKestrin_StorageDeviceControl control;
    // Only the control part of the request is read; whatever it says about the disks themselves is
    // ignored.
    std::memcpy(&control, request.constData() + offsetof(tagKestrin_DeviceStorageInfo, stStorageDeviceControl),
                sizeof control);
    tagKestrin_DeviceStorageInfo info;
    std::memcpy(&info, held->constData(), sizeof info);
    tagKestrin_DeviceStorageInfoAll &all = info.stDeviceStorageInfoAll;
    // The counts come out of stored bytes, so they are bounded again before they limit an index.
    const int disks = qBound(0, all.iDiskNumber, Kestrin_MAX_DISK_PER_MACHINE);
    if (control.iSerialNo < 0 || control.iSerialNo >= disks)
        return Result::InvalidParam;
    tagKestrin_StorageDisk &disk = all.vStorageDeviceInfoAll[control.iSerialNo];
    const int parts = qBound(0, disk.iPartNumber, Kestrin_MAX_DRIVER_PER_DISK);
    // Not refused here, because splitting a disk anew names no partition; the other operations
    // check it themselves.
    const bool partKnown = control.iPartNo >= 0 && control.iPartNo < parts;
    switch (control.iAction) {
    case Kestrin_STORAGE_DEVICE_CONTROL_SETTYPE:
        if (!partKnown || control.iType < 0 || control.iType >= FileSystemDriverTypeNum)
            return Result::InvalidParam;
        disk.diPartitions[control.iPartNo].iDriverType = control.iType;
        break;
    case Kestrin_STORAGE_DEVICE_CONTROL_RECOVER:
        if (!partKnown)
            return Result::InvalidParam;
        disk.diPartitions[control.iPartNo].iStatus = 0;
        break;
    case Kestrin_STORAGE_DEVICE_CONTROL_CLEAR: {
        if (!partKnown)
            return Result::InvalidParam;
        tagKestrin_DriverInformation &p = disk.diPartitions[control.iPartNo];
        // Type and total size are passed back in unchanged, so clearing frees the whole partition
        // without altering its layout.
        emptyPartition(p, p.iDriverType, p.uiTotalSpace);
        break;
    }
    case Kestrin_STORAGE_DEVICE_CONTROL_PARTITIONS: {
        // Summed in 64 bits, since several 32-bit sizes together can exceed 32 bits.
        qint64 total = 0;
        for (int i = 0; i < parts; ++i)
            total += disk.diPartitions[i].uiTotalSpace;
        const qint64 record = control.iPartSize[0];
        const qint64 pictures = control.iPartSize[1];
        // Both parts need a size and together must fit the disk: with a total of 1000, 700 and 300
        // pass, 700 and 301 are refused.
        if (record <= 0 || pictures <= 0 || record + pictures > total)
            return Result::InvalidParam;
        // Wipes the old sizes too, so the total has to be summed before this.
        std::memset(disk.diPartitions, 0, sizeof disk.diPartitions);
        emptyPartition(disk.diPartitions[0], FileSystemDriverType_ReadWrite, quint32(record));
        emptyPartition(disk.diPartitions[1], FileSystemDriverType_Snapshot, quint32(pictures));
        disk.diPartitions[1].iLogicSerialNo = 1;
        disk.iPartNumber = 2;
        break;
    }
    default:
        return Result::NotSupported;
    }
    info.stStorageDeviceControl = tagKestrin_StorageDeviceControl{};
    // The one write to the held record; every refusal has returned before it.
    std::memcpy(held->data(), &info, sizeof info);
    return Result::Success;
}

} // namespace StorageRecords

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_RecordConfig, recordDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_RecordConfig, EveryChannelOnAll)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_SnapConfig, snapDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_SnapConfig, EveryChannelOnAll)
KESTRIN_SIM_DEFAULT_RECORD(DeciceConfig_StorageInfo, storageDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeciceConfig_StorageInfo, WholeDevice)

} // namespace KestrinSim
