// Factory records of a device's maintenance pages, what it can restore
// (type 40) and its automatic maintenance and upgrade state (type 68), made
// from its catalogue entry; and what the device does with restores and
// transfers.
#include "maintenancerecords.h"

#include "catalogue.h"
#include "configdefaults.h"
#include "kestrinclient.h"
#include "localtext.h"
#include "privatefile.h"
#include "recordflag.h"
#include "results.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstring>

namespace KestrinSim {

namespace {

constexpr int kRebootEveryDay = 1;
constexpr int kRebootHour = 2;
constexpr int kUpgradePort = 80;
constexpr int kServerAnswered = 1;

// Writes only these three flags and leaves the other bytes as they came in. A record of another
// size is not touched, as the cast would not fit it.
void resumeDefaultDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_ResumeDefaultConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_ResumeDefaultConfig *>(record);
    r->bCommPTZ = device.has(QStringLiteral("ptz")) || device.has(QStringLiteral("uart"));
    r->bCameraResume = device.type == DeviceType_IPC;
    r->bSupportEncodeSet = true;
}

// The device's cloudUpgrade flag feeds three fields here, support in both halves of the record and
// the enable switch, so that they agree. As above, a record of another size is left alone.
void otherToolDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_OtherToolFunctionConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_OtherToolFunctionConfig *>(record);
    tagKestrin_AutoMaintainConfigInfo &maintain = r->stAutoMaintainConfigInfo;
    maintain.bSupportCloudUpgradeConfig = device.cloudUpgrade;
    maintain.stAutoMaintainConfig.iAutoRebootDay = kRebootEveryDay;
    maintain.stAutoMaintainConfig.iAutoRebootHour = kRebootHour;
    maintain.stAutoMaintainConfig.iAutoDeleteFilesDays = 0;
    maintain.stOnlineUpgradeConfig.cEnable = device.cloudUpgrade ? 1 : 0;
    LocalText::writeField(maintain.stOnlineUpgradeConfig.pServerAddr, QStringLiteral("upgrade.zorvik.example"));
    maintain.stOnlineUpgradeConfig.serverPort = kUpgradePort;

    tagKestrin_UpgradeConfig &upgrade = r->stUpgradeConfig;
    LocalText::writeField(upgrade.sHardWare, device.hardware);
    const QDate built = QDate::fromString(device.buildDate, Qt::ISODate);
    // A build date that does not parse leaves the time fields as they were.
    if (built.isValid()) {
        upgrade.tmBuildTime.year = built.year();
        upgrade.tmBuildTime.month = built.month();
        upgrade.tmBuildTime.day = built.day();
        // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and keeps the
        // other days.
        upgrade.tmBuildTime.wday = built.dayOfWeek() % 7;
    }
    upgrade.nGetConfigResult = kServerAnswered;
    upgrade.bSupportCloudUpgradeConfig = device.cloudUpgrade;
    int n = 0;
    for (const QString &entry : device.cloudVersions) {
        if (n == KESTRIN_MAX_CLOUD_VERSIONS)
            break;
        // An entry is "name@date". The last @ divides it, so the name may hold one itself:
        // "V8@beta@2024-01-05" gives the name "V8@beta". An entry with no @ or with nothing before
        // it is skipped and uses up no slot.
        const qsizetype at = entry.lastIndexOf(QLatin1Char('@'));
        if (at <= 0)
            continue;
        tagKestrin_CloudUpgradeVersion &version = upgrade.stCloudUpgradeList.versions[n++];
        LocalText::writeField(version.name, entry.left(at).trimmed());
        LocalText::writeField(version.date, entry.mid(at + 1).trimmed());
        // Every version is given the same size, 16 MiB or 16,777,216 bytes.
        version.length = 16u * 1024u * 1024u;
    }
    upgrade.stCloudUpgradeList.num = n;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_ResumeDefault, resumeDefaultDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_OtherToolFunction, otherToolDefaults)

} // namespace KestrinSim

// ---------------------------------------------------------------------------
// Restores and transfers

namespace KestrinSim::MaintenanceRecords {

namespace {

using Transfer = tagKestrin_DeviceImportAndExportConfig;
constexpr int kDataBytes = KESTRIN_TRANSFER_DATA_BYTES;
// Written at the head of an export and demanded of an import, so a change here makes earlier
// exports unacceptable. The line feed is part of it: a file whose first line ends in CRLF does not
// match.
const QByteArray kConfigHeader = QByteArrayLiteral("[DeviceConfiguration]\n");

// The record types each kind of settings covers.
struct KindTypes {
    // Also the index into the record's vSetDefaultKinds, so it must stay within that array.
    int kind;
    // An initializer_list only refers to its elements. They last here because the table is
    // initialised in place with static lifetime; assigning a new list at run time would leave it
    // pointing at elements that are gone.
    std::initializer_list<int> types;
};
const KindTypes kKinds[] = {
    {KESTRIN_DEFAULT_CFG_GENERAL, {DeviceConfig_System, DeviceConfig_OtherToolFunction}},
    {KESTRIN_DEFAULT_CFG_ENCODE, {DeviceConfig_EncodeConfig, DeviceConfig_EncodeConfigSnapshot}},
    {KESTRIN_DEFAULT_CFG_RECORD, {DeviceConfig_RecordConfig, DeviceConfig_SnapConfig, DeviceConfig_SNAP_SCHEDULE}},
    {KESTRIN_DEFAULT_CFG_NET_SERVICE, {3, 4, 5, 7, 8, 11, 12, 13, 16, 17, 18, 19, 20, 21, 23, 24, 26, 27, 28, 29,
                                       30, 31, 32, 33, 35}},
    {KESTRIN_DEFAULT_CFG_NET_COMMON, {DeviceConfig_NetTCPIP, 34}},
    {KESTRIN_DEFAULT_CFG_ALARM, {46, 47, 48, 49, 50, 51, 72, 73, 74, 76, 302, 344, 345}},
    {KESTRIN_DEFAULT_CFG_PTZCOMM, {DeviceConfig_PTZConfig, DeviceConfig_UartConfig}},
    {KESTRIN_DEFAULT_CFG_USERMANAGER, {54, 62, 75}},
    {KESTRIN_DEFAULT_CFG_PREVIEW, {DeviceConfig_OutputModeConfig}},
    {KESTRIN_DEFAULT_CFG_CAMERA_PARAM, {DeviceConfig_CameraParamConfig}},
};

QByteArray cameraLog(const SimDevice &device, int channel)
{
    QByteArray log;
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 24; ++i)
        log += start.addSecs(i * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1() + " "
            + device.channelName(channel).toUtf8() + (i % 6 == 0 ? " motion detected\n" : " recording\n");
    return log;
}

// The data buffer doubles as the path field when the transfer goes through a file.
QByteArray pathOf(const Transfer &record)
{
    return LocalText::readFieldBytes(record.pConfigBuf, sizeof record.pConfigBuf);
}

} // namespace

// Reads the record without a size check, so the caller must pass a complete resume record; the
// same holds for restores.
bool factoryRestore(const char *resumeRecord)
{
    return recordFlag(reinterpret_cast<const tagKestrin_ResumeDefaultConfig *>(resumeRecord)->stSetDefaultCfgTypes.vDefaultFactory);
}

// A factory restore covers every type, even one missing from kKinds. Otherwise a type is restored
// when a kind that lists it is ticked: type 34 goes with the common network settings and not with
// the network services.
bool restores(const char *resumeRecord, int type)
{
    const auto *r = reinterpret_cast<const tagKestrin_ResumeDefaultConfig *>(resumeRecord);
    if (recordFlag(r->stSetDefaultCfgTypes.vDefaultFactory))
        return true;
    for (const KindTypes &k : kKinds)
        if (recordFlag(r->stSetDefaultCfgTypes.vSetDefaultKinds[k.kind]))
            for (int t : k.types)
                if (t == type)
                    return true;
    return false;
}

// A configuration taken in earlier goes out again byte for byte, so later changes to the device's
// names do not show in it. Empty means none was taken in, and the text is then made from the
// device, with channels numbered from 1.
QByteArray exportedConfiguration(const SimDevice &device, const QByteArray &imported)
{
    if (!imported.isEmpty())
        return imported;
    QByteArray out = kConfigHeader;
    out += "Name=" + device.name.toUtf8() + '\n';
    out += "Version=" + device.version.toUtf8() + '\n';
    out += "Hardware=" + device.hardware.toUtf8() + '\n';
    out += "Channels=" + QByteArray::number(device.channelCount()) + '\n';
    for (int ch = 0; ch < device.channelCount(); ++ch)
        out += "Channel" + QByteArray::number(ch + 1) + '=' + device.channelName(ch).toUtf8() + '\n';
    return out;
}

bool acceptsConfiguration(const QByteArray &data)
{
    return data.startsWith(kConfigHeader);
}

// The record is both input and output. The first two transfers overwrite it with their data, while
// the export to a file reads the path from it and leaves it unchanged. It must be a whole transfer
// record, since no size is passed to check.
int answerRead(int type, const SimDevice &device, int channel, const QByteArray &imported, char *record)
{
    auto *r = reinterpret_cast<Transfer *>(record);
    switch (type) {
    case DeviceConfig_ImportAndExportDeviceConfig: {
        // Data beyond the buffer is cut off and dwLen gives the length after the cut. A full
        // buffer has no terminator, so the length is what marks the end.
        const QByteArray data = exportedConfiguration(device, imported).left(kDataBytes);
        std::memset(r, 0, sizeof *r);
        r->dwLen = uint32_t(data.size());
        LocalText::writeField(r->sVersion, device.version);
        std::memcpy(r->pConfigBuf, data.constData(), size_t(data.size()));
        return Result::Success;
    }
    case DeviceConfig_IPC_LOG_EXPORT: {
        if (channel < 0 || channel >= device.channelCount())
            return Result::InvalidParam;
        // A camera that is not connected has nothing to send.
        if (!device.channelConnected(channel))
            return Result::Offline;
        const QByteArray data = cameraLog(device, channel).left(kDataBytes);
        std::memset(r, 0, sizeof *r);
        r->dwLen = uint32_t(data.size());
        std::memcpy(r->pConfigBuf, data.constData(), size_t(data.size()));
        return Result::Success;
    }
    case DeviceConfig_ExportDeviceConfig: {
        const QByteArray path = pathOf(*r);
        if (path.isEmpty())
            return Result::InvalidParam;
        // Written whole, as the buffer's limit does not apply to a file.
        return PrivateFile::write(LocalText::fromLocal8(path), exportedConfiguration(device, imported))
            ? Result::Success
            : Result::InvalidParam;
    }
    default:
        return Result::NotSupported;
    }
}

// Hands over the configuration only after all checks have passed; on a refusal the caller's copy
// keeps its old content.
int takeWrite(int type, const QByteArray &record, QByteArray *configuration)
{
    if (record.size() != int(sizeof(Transfer)))
        return Result::InvalidParam;
    const auto *r = reinterpret_cast<const Transfer *>(record.constData());
    QByteArray data;
    if (type == DeviceConfig_ImportAndExportDeviceConfig) {
        // Must come before the copy below, which would otherwise read past the buffer on a length
        // that is too large.
        if (r->dwLen == 0 || r->dwLen > uint32_t(kDataBytes))
            return Result::InvalidParam;
        data = QByteArray(r->pConfigBuf, qsizetype(r->dwLen));
    } else if (type == DeviceConfig_ImportDeviceConfig) {
        QFile file(LocalText::fromLocal8(pathOf(*r)));
        // Here dwLen is the size of the named file, and a file of another size is refused.
        if (!file.open(QIODevice::ReadOnly) || file.size() != qint64(r->dwLen))
            return Result::InvalidParam;
        data = file.readAll();
    } else {
        return Result::NotSupported;
    }
    // This also turns away an empty file, which matters because exportedConfiguration takes empty
    // data to mean that nothing was imported.
    if (!acceptsConfiguration(data))
        return Result::InvalidParam;
    *configuration = data;
    return Result::Success;
}

} // namespace KestrinSim::MaintenanceRecords
