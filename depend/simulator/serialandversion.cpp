// What a device reports about itself (type 1: firmware version, counts,
// build time, run time, NAT state and, for a device with a P2P identity, its
// UUID and P2P version) and the settings of its serial lines (type 44: the
// PTZ and RS485 ports of each channel with the protocols it speaks and the
// PTZ state at power-on; type 67: the device's serial port and the functions
// it can serve).
#include "catalogue.h"
#include "configdefaults.h"
#include "kestrinclient.h"
#include "localtext.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstring>

namespace KestrinSim {

namespace {

constexpr int kNatConnected = 3;
constexpr int kAnswered = 1;
// The P2P module's version, packed decimal: V3.1.12.5.
constexpr int32_t kP2pVersion = 0x03011205;
constexpr int kP2pPort = 32100;
const char *const kDefaultVersion = "V1.00.R01.SIM";
const char *const kNatCode = "NAT-0";
const char *const kP2pProduct = "ZVKP2P";
constexpr int kBuildHour = 10;
constexpr int kBuildMinute = 30;

// The made-up protocols of the simulated devices' serial lines.
const char *const kPtzProtocols[] = {"NONE", "ZVK-PTZ", "ZVK-PTZ2", "KSTR-DOME"};
const char *const kRs485Protocols[] = {"NONE", "ZVK-BUS", "KSTR-485"};
const char *const kUartFunctions[] = {"None", "GPS", "General"};
constexpr int kPtzProtocolOfChannels = 1; // what a channel's PTZ port speaks
constexpr int kBaud = 9600;
constexpr int kUartBaud = 115200;
constexpr int kDataBits = 8;
constexpr int kStopBits = 1;
constexpr int kParityNone = 0;
constexpr int kFirstPowerOffId = 21;

// The simulated devices were switched on when the library was loaded.
qint64 minutesRunning()
{
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed() / 60000;
}

template <std::size_t N>
void writeNames(tagKestrin_COMProtocls &list, const char *const (&names)[N])
{
    list.nProNum = int32_t(N);
    for (std::size_t i = 0; i < N; ++i)
        LocalText::writeField(list.vCommProtocol[i], kKestrinComNameBytes, QByteArray(names[i]));
}

void writeAttr(tagKestrin_COMAttr &a, int baud)
{
    a.iDataBits = kDataBits;
    a.iStopBits = kStopBits;
    a.iParity = kParityNone;
    a.iBaudRate = baud;
}

void versionDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_SysVersionInfo)))
        return;
    auto *v = reinterpret_cast<tagKestrin_SysVersionInfo *>(record);
    LocalText::writeField(v->strVirsion, device.version.isEmpty() ? QString::fromLatin1(kDefaultVersion)
                                                                  : device.version);
    v->nByChannelCount = device.analog;
    v->nDigChannelCount = device.digital;
    v->nExtraChannelCount = 0;
    v->nAlarmInCount = device.alarmIn;
    v->nAlarmOutCount = device.alarmOut;
    v->nDevRunTime = int32_t(minutesRunning());
    const QDate built = QDate::fromString(device.buildDate, Qt::ISODate);
    if (built.isValid()) {
        tagKestrin_Time &t = v->stSoftReleaseTime;
        t.year = built.year();
        t.month = built.month();
        t.day = built.day();
        t.wday = built.dayOfWeek() % 7;
        t.hour = kBuildHour;
        t.minute = kBuildMinute;
    }
    v->stNatStateInfo.iNatStatus = kNatConnected;
    LocalText::writeField(v->stNatStateInfo.NatInfoCode, QString::fromLatin1(kNatCode));
    if (!device.uuid.isEmpty()) {
        v->nGetTutkVersionResult = kAnswered;
        LocalText::writeField(v->stTutkVersion.Product, QString::fromLatin1(kP2pProduct));
        v->stTutkVersion.version = kP2pVersion;
        v->nGetTutkUUIDConfigResult = kAnswered;
        v->stTutkUUIDConfig.Enable = 1;
        v->stTutkUUIDConfig.Port = kP2pPort;
        LocalText::writeField(v->stTutkUUIDConfig.ID, device.uuid);
    }
}

// The run time goes on while the record is kept.
void versionClock(char *record, int size, qint64 seconds)
{
    if (size != int(sizeof(tagKestrin_SysVersionInfo)) || seconds <= 0)
        return;
    auto *v = reinterpret_cast<tagKestrin_SysVersionInfo *>(record);
    v->nDevRunTime = int32_t(qMin<qint64>(qint64(v->nDevRunTime) + seconds / 60, INT32_MAX));
}

void ptzDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_PTZConfig)))
        return;
    auto *p = reinterpret_cast<tagKestrin_PTZConfig *>(record);
    p->nChannelCount = qMin(qMax(device.channelCount(), 1), kKestrinPtzChannels);
    p->bResumePtzState = device.has(QStringLiteral("ptz"));
    for (tagKestrin_PtzState &s : p->stResumePtzState.ptzStateAll) {
        s.tourState.lineID = 1;
        s.patternState.lineID = 1;
        s.scanState.lineID = 1;
        s.panonState.lineID = 1;
        s.presetState.iPresetID = 1;
        s.poweroffState.iPresetID = kFirstPowerOffId;
    }
    writeNames(p->stPtzProtocol, kPtzProtocols);
    writeNames(p->stComm, kRs485Protocols);
    for (int c = 0; c < kKestrinPtzChannels; ++c) {
        tagKestrin_COMConfig &ptz = p->stPtzConfig.ptzAll[c];
        LocalText::writeField(ptz.sProtocolName, kKestrinComNameBytes, QByteArray(kPtzProtocols[kPtzProtocolOfChannels]));
        ptz.ideviceNo = c + 1;
        ptz.iPortNo = 1;
        writeAttr(ptz.dstComm, kBaud);
        tagKestrin_COMConfig &rs485 = p->stRS485Config.ptzAll[c];
        LocalText::writeField(rs485.sProtocolName, kKestrinComNameBytes, QByteArray(kRs485Protocols[0]));
        rs485.ideviceNo = c + 1;
        rs485.iPortNo = 2;
        writeAttr(rs485.dstComm, kBaud);
    }
}

void uartDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_UARTConfig)))
        return;
    auto *u = reinterpret_cast<tagKestrin_UARTConfig *>(record);
    for (int port = 0; port < 2; ++port) {
        tagKestrin_CONFIG_COMM_X &c = u->stUartCfgs.vCommConfig[port];
        LocalText::writeField(c.iProtocolName, kKestrinComNameBytes, QByteArray(kUartFunctions[0]));
        c.iPortNo = port + 1;
        writeAttr(c.aCommAttri, port == 0 ? kBaud : kUartBaud);
    }
    writeNames(u->stUartFunc, kUartFunctions);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_SystemVersion, versionDefaults)
KESTRIN_SIM_RECORD_CLOCK(DeviceConfig_SystemVersion, versionClock)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_PTZConfig, ptzDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_UartConfig, uartDefaults)

} // namespace KestrinSim
