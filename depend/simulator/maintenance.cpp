// Every method runs with the library lock held by its caller.
#include "maintenance.h"

#include "devices.h"
#include "library.h"
#include "localtext.h"
#include "results.h"

#include <QDateTime>
#include <QFile>
#include <memory>

namespace KestrinSim {

namespace {

constexpr int kCloudVersionBytes = 144;
// Shared by the download and the sending phase, so the progress starts again at 0 when a cloud
// upgrade passes from one to the other.
constexpr int kSendSteps[] = {0, 25, 50, 75, 100};
// Ends at 99 because 100 belongs to the closing report of the run.
constexpr int kUpgradeSteps[] = {20, 40, 60, 80, 99};
const QByteArray kHardwareTag = QByteArrayLiteral("hardware=");
// The reports of one device's upgrade, in a batch too, are delayed and
// dropped by this tag; a batch's end of run (and its report of a device it
// could not reach) by the batch's own.
constexpr const char *kDeviceReports = "StartDeviceUpgrade";

// Packs one upgrade report. The device is -1 when the report speaks for a whole batch, and the
// result is an UpgradeResult code or the refusal set on the bus.
Message upgradeReport(int device, int kind, int progress, int state, int result)
{
    return Message{Msg_DeviceRemoteConfig, DeviceRemoteConfig_Upgrade, device, kind, progress, state, result};
}

} // namespace

MaintenanceService::MaintenanceService(Library &lib) : m_lib(lib) {}

// The return value tells only whether the request could be sent; whether the device agreed comes
// in the report. A refused reboot therefore still returns Success.
int MaintenanceService::reboot(int device)
{
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    if (!m_lib.devices().isOnline(device))
        return Result::Offline;
    m_lib.faults().recordSent(device, "RebootDevice", {});
    // Read once and kept, so the report and the decision to restart the link go by the same
    // answer.
    const std::optional<int> refusal = m_lib.bus().refusal();
    m_lib.bus().answer(device, {Message{Msg_DeviceControl, DeviceControlEvent_Reboot, device, 0,
                                        refusal.value_or(Result::Success)}});
    if (!refusal)
        m_lib.devices().restartLink(device, m_lib.pace().bootMs);
    return Result::Success;
}

// Keeps no clock for the device: the computer's present time in seconds is recorded as what was
// sent, and the report carries the refusal or success.
int MaintenanceService::syncTime(int device)
{
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    if (!m_lib.devices().isOnline(device))
        return Result::Offline;
    m_lib.faults().recordSent(device, "SycDeviceTime", QByteArray::number(QDateTime::currentSecsSinceEpoch()));
    m_lib.bus().answer(device, {Message{Msg_DeviceControl, DeviceControlEvent_SynSystemTime, device, 0,
                                        m_lib.bus().refusal().value_or(Result::Success)}});
    return Result::Success;
}

// Looks only at the first 4096 bytes. A file without the hardware tag there passes for any device;
// an empty file is a format error.
int MaintenanceService::checkFirmware(const QByteArray &file, const SimDevice &sim) const
{
    QFile f(LocalText::fromLocal8(file));
    if (!f.open(QIODevice::ReadOnly))
        return UpgradeResult_OpenFileError;
    const QByteArray head = f.read(4096);
    if (head.isEmpty())
        return UpgradeResult_InvalidFormat;
    // A firmware image may name the hardware it is made for.
    const qsizetype at = head.indexOf(kHardwareTag);
    if (at >= 0) {
        // The name runs from the tag to the first space, control character or end of the block.
        // With "hardware=HX20 b7" at offset 0, end goes from 9 to 13 and the name is the 4 bytes
        // "HX20".
        qsizetype end = at + kHardwareTag.size();
        while (end < head.size() && head.at(end) > ' ')
            ++end;
        const QByteArray hardware = head.mid(at + kHardwareTag.size(), end - at - kHardwareTag.size());
        if (hardware != sim.hardware.toLatin1())
            return UpgradeResult_InvalidHardware;
    }
    return UpgradeResult_Success;
}

// Lays out the run as timed reports, one step apart, and returns at once. With a step of 100 ms
// and no download there are 11 progress reports at 0 to 1000 ms, the closing one follows at 1100,
// and 1200 is returned, so a following device starts one step after it. A firmware file that
// failed its check gets just the start report and the closing failure, and takes 200 ms.
int MaintenanceService::runUpgrade(int device, int reportKind, int firmwareCheck, bool download, int startMs)
{
    const int step = m_lib.pace().upgradeStepMs;
    QList<std::pair<int, int>> steps; // progress, state
    steps.append({0, UpgradeState_Started});
    if (firmwareCheck == UpgradeResult_Success) {
        if (download)
            for (int p : kSendSteps)
                steps.append({p, UpgradeState_Downloading});
        for (int p : kSendSteps)
            steps.append({p, UpgradeState_SendingData});
        for (int p : kUpgradeSteps)
            steps.append({p, UpgradeState_Upgrading});
    }
    // Reports stop at the first failure: a device gone in between fails.
    auto failed = std::make_shared<bool>(false);
    int at = startMs;
    for (const auto &[progress, state] : steps) {
        // Copied by name: not every compiler captures structured bindings.
        m_lib.bus().answerLater(device, [this, device, reportKind, progress = progress, state = state,
                                         failed](std::optional<int>) {
            // The callbacks run later, outside the caller's lock, so each takes the library lock
            // itself before it looks at the device.
            auto guard = m_lib.lock();
            if (*failed)
                return Messages{};
            if (!m_lib.devices().isOnline(device)) {
                *failed = true;
                return Messages{upgradeReport(device, reportKind, progress, UpgradeState_Failed,
                                              UpgradeResult_NotConnected)};
            }
            return Messages{upgradeReport(device, reportKind, progress, state, UpgradeResult_Success)};
        }, at, kDeviceReports);
        at += step;
    }
    // The closing report. An earlier failure has already been reported and silences it; then the
    // firmware check counts before the connection.
    m_lib.bus().answerLater(device, [this, device, reportKind, firmwareCheck, failed](std::optional<int>) {
        auto guard = m_lib.lock();
        if (*failed)
            return Messages{};
        if (firmwareCheck != UpgradeResult_Success)
            return Messages{upgradeReport(device, reportKind, 0, UpgradeState_Failed, firmwareCheck)};
        if (!m_lib.devices().isOnline(device))
            return Messages{upgradeReport(device, reportKind, 100, UpgradeState_Failed, UpgradeResult_NotConnected)};
        // The new firmware starts: the device reboots after reporting.
        m_lib.devices().restartLink(device, m_lib.pace().bootMs);
        return Messages{upgradeReport(device, reportKind, 100, UpgradeState_Succeeded, UpgradeResult_Success)};
    }, at, kDeviceReports);
    return at + step - startMs;
}

// Returns an error only for a request that cannot be sent. A bad firmware file or a refusal still
// returns Success and is told by a failure report.
int MaintenanceService::upgrade(int device, const char *data, int size, int kind)
{
    if (!data || size <= 0)
        return Result::InvalidParam;
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    int check = UpgradeResult_Success;
    if (kind == UpgradeType_LocalUpgrade) {
        // The path ends at its first zero byte or at size, whichever comes first, so it may come
        // with or without a terminator.
        const QByteArray file(data, qstrnlen(data, size_t(size)));
        m_lib.faults().recordSent(device, "StartDeviceUpgrade", file);
        check = checkFirmware(file, *sim);
    } else if (kind == UpgradeType_OnlineUpgrade) {
        if (size != kCloudVersionBytes)
            return Result::InvalidParam;
        m_lib.faults().recordSent(device, "StartDeviceUpgrade", QByteArray(data, size));
    } else {
        return Result::InvalidParam;
    }
    // A device that turns the upgrade down reports it failed at once.
    if (const std::optional<int> refusal = m_lib.bus().refusal()) {
        m_lib.bus().answer(device, {upgradeReport(device, kind, 0, UpgradeState_Failed, *refusal)});
        return Result::Success;
    }
    runUpgrade(device, kind, check, kind == UpgradeType_OnlineUpgrade, 0);
    return Result::Success;
}

// Posts all the runs in one go, each starting where the one before it ends. With a step of 100 ms
// and two good devices, the first starts at 0, the second at 1200, and the end of the batch is
// reported at 2400.
int MaintenanceService::batchUpgrade(const QByteArray &file, const QList<int> &devices)
{
    if (file.isEmpty() || devices.isEmpty())
        return Result::InvalidParam;
    // Turned down: the run ends at once, no device upgraded.
    if (const std::optional<int> refusal = m_lib.bus().refusal()) {
        m_lib.bus().answer(0, {upgradeReport(-1, UpgradeType_BatchUpgrade, 0, UpgradeState_Failed, *refusal)});
        return Result::Success;
    }
    // One device after the other, as a recorder's bandwidth allows.
    int at = 0;
    for (int device : devices) {
        const SimDevice *sim = m_lib.devices().simFor(device);
        // A device without a connection is reported when its turn comes and adds no time, so the
        // next one starts at that same moment.
        if (!sim) {
            const int result = m_lib.devices().exists(device) ? UpgradeResult_NotConnected : UpgradeResult_NotExisting;
            m_lib.bus().answer(
                device, {upgradeReport(device, UpgradeType_BatchUpgrade, 0, UpgradeState_Failed, result)}, at);
            continue;
        }
        m_lib.faults().recordSent(device, "StartDeviceBatchUpgrade", file);
        // The file is checked for each device anew, because the hardware it names may fit one and
        // not another.
        at += runUpgrade(device, UpgradeType_BatchUpgrade, checkFirmware(file, *sim), false, at);
    }
    // The end of the whole run: device -1.
    m_lib.bus().answer(
        0, {upgradeReport(-1, UpgradeType_BatchUpgrade, 100, UpgradeState_Succeeded, UpgradeResult_Success)}, at);
    return Result::Success;
}

} // namespace KestrinSim
