// The capability record a device reports (configuration type 0), made from
// its catalogue entry: what every device of its kind offers, the bytes of its
// named capabilities and the raw bytes the entry lists.
#include "catalogue.h"
#include "configdefaults.h"
#include "kestrinclient.h"

#include <QHash>

namespace KestrinSim {

namespace {

namespace B = SystemFunctionByte;

// Every simulated device: two streams, the video alarms and the common
// network services.
constexpr int kCommonBytes[] = {
    EncodeFunction_DoubleStream,
    B::MotionDetect,
    B::BlindDetect,
    B::VideoLossDetect,
    B::kNetServer + NetServerFunction_DHCP,
    B::kNetServer + NetServerFunction_DDNS,
    B::kNetServer + NetServerFunction_EMAIL,
    B::kNetServer + NetServerFunction_NTP,
    B::kNetServer + NetServerFunction_PPPOE,
    B::kNetServer + NetServerFunction_UPNP,
    B::kNetServer + NetServerFunction_FTP,
    B::kNetServer + NetServerFunction_RTSP,
};

// The catalogue's capability names and the bytes they set.
const QHash<QString, QList<int>> &namedBytes()
{
    static const QHash<QString, QList<int>> bytes{
        {QStringLiteral("talk"), {B::Talk}},
        {QStringLiteral("ptz"), {B::RS485}},
        {QStringLiteral("uart"), {B::RS232}},
        {QStringLiteral("fisheye"), {B::kOther + OtherFunction_FISH_EYE}},
        {QStringLiteral("logstorage"), {B::kOther + OtherFunction_SUPPORT_LOG_STORAGE_CTRL}},
        {QStringLiteral("snap"), {B::SnapStream}},
        {QStringLiteral("snapschedule"), {B::SnapSchedule}},
        {QStringLiteral("nohdd"), {B::NoHddRecord}},
        {QStringLiteral("human"), {B::HumanDetection}},
        {QStringLiteral("humandvr"), {B::HumanDetectionDvr}},
        {QStringLiteral("face"), {B::FaceDetection, B::FaceDetectV2}},
        {QStringLiteral("plate"), {B::ParkingGuide}},
        {QStringLiteral("analysis"), {B::NewVideoAnalyze}},
        {QStringLiteral("wifi"), {B::kNetServer + NetServerFunction_WIFI}},
        {QStringLiteral("aibox"), {B::AIBox}},
        {QStringLiteral("ipclog"), {B::ExportIpcLog}},
        {QStringLiteral("filetransfer"), {B::ExportMultiTransData}},
        {QStringLiteral("resetbuttons"), {B::ResumeDefaultTwoButtons}},
    };
    return bytes;
}

void systemFunctionDefaults(const SimDevice &device, int, char *record, int size)
{
    const auto set = [record, size](int byte) {
        if (byte >= 0 && byte < size)
            record[byte] = 1;
    };
    for (int byte : kCommonBytes)
        set(byte);
    if (device.alarmIn > 0 || device.alarmOut > 0)
        set(B::IOAlarm);
    if (device.digital > 0)
        set(B::DigitalEncode);
    for (const QString &name : device.capabilities)
        for (int byte : namedBytes().value(name.toLower()))
            set(byte);
    for (int byte : device.capabilityBytes)
        set(byte);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_SystemFunction, systemFunctionDefaults)

} // namespace KestrinSim
