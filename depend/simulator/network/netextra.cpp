// Factory values of the network window's remaining services: the SPVMN
// platform switched off with an identifier for each channel and alarm
// input, the network keyboard offering "TCP" and "UDP" and two keyboard
// protocols, and the device's P2P identifier; short and multimedia
// messages, the push-message service and serial forwarding start as zeros.
// A device keeps one record of each, whatever channel asks.  Clearing the
// push-message phones (type 25) sets the count of type 24 to 0.
#include "kestrinclient.h"
#include "records/netextra.h"
#include "records/network.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "localtext.h"

namespace KestrinSim {

namespace {

// Identifiers of the platform's numbering: a prefix for the device, its
// channels and its alarm inputs, then the entry's number.
constexpr const char *kSpvmnDevicePrefix = "34020000001110";
constexpr const char *kSpvmnChannelPrefix = "34020000001310";
constexpr const char *kSpvmnAlarmPrefix = "34020000001340";
constexpr int kSpvmnHeartbeat = 60;
constexpr int kSpvmnValidity = 3600;
constexpr int kSpvmnLocalPort = 5060;

constexpr const char *kTransProtocols[] = {"TCP", "UDP"};
constexpr const char *kKeyboardProtocols[] = {"KB-STD", "KB-EXT"};
constexpr int kKeyboardPort = 4001;

constexpr const char *kP2pPrefix = "ZRVKP2P";

template <typename Record>
Record *recordOf(char *record, int size)
{
    return size == int(sizeof(Record)) ? reinterpret_cast<Record *>(record) : nullptr;
}

QString numbered(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

void spvmnDefaults(const SimDevice &device, int, char *record, int size)
{
    auto *r = recordOf<tagKestrin_ASB_NET_VSP_Config>(record, size);
    if (!r)
        return;
    LocalText::writeField(r->szDeviceNO, numbered(kSpvmnDevicePrefix, device.key));
    r->sUdpPort = kSpvmnLocalPort;
    r->iHsIntervalTime = kSpvmnHeartbeat;
    r->iRsAgedTime = kSpvmnValidity;
    const int channels = qBound(0, device.channelCount(), kKestrinSPVMNEntries);
    for (int i = 0; i < channels; ++i)
        LocalText::writeField(r->Camreaid[i], numbered(kSpvmnChannelPrefix, i + 1));
    const int inputs = qBound(0, device.alarmIn, kKestrinSPVMNEntries);
    for (int i = 0; i < inputs; ++i)
        LocalText::writeField(r->Alarmid[i], numbered(kSpvmnAlarmPrefix, i + 1));
}

void keyboardDefaults(const SimDevice &, int, char *record, int size)
{
    auto *r = recordOf<tagKestrin_NetKeyBoardConfig>(record, size);
    if (!r)
        return;
    tagKestrin_NetKeyboardAbility &a = r->stKeyBoardAbility;
    a.nTransPNum = int(std::size(kTransProtocols));
    for (int i = 0; i < a.nTransPNum; ++i)
        LocalText::writeField(a.vTransProtocol[i], QString::fromLatin1(kTransProtocols[i]));
    a.nParserNum = int(std::size(kKeyboardProtocols));
    for (int i = 0; i < a.nParserNum; ++i)
        LocalText::writeField(a.vParserProtocol[i], QString::fromLatin1(kKeyboardProtocols[i]));
    tagKestrin_NetKeyBoardCfg &c = r->stKeyBoardCfg;
    LocalText::writeField(c.sTransProtocol, QString::fromLatin1(kTransProtocols[0]));
    LocalText::writeField(c.sParserProtocol, QString::fromLatin1(kKeyboardProtocols[0]));
    c.ListenPort = kKeyboardPort;
    c.deviceaddr = 1;
}

void p2pDefaults(const SimDevice &device, int, char *record, int size)
{
    auto *r = recordOf<tagKestrin_NetPlatformCommonCfg>(record, size);
    if (!r)
        return;
    r->Enable = 1;
    const QString uid = device.uuid.isEmpty() ? numbered(kP2pPrefix, device.key) : device.uuid;
    LocalText::writeField(r->ID, uid);
}

// Services a device ships switched off and empty: their records stay zero.
void phoneDefaults(const SimDevice &, int, char *, int) {}
void multiMediaDefaults(const SimDevice &, int, char *, int) {}
void pmsDefaults(const SimDevice &, int, char *, int) {}
void serialTransDefaults(const SimDevice &, int, char *, int) {}

// A saved clear request empties the registered phones of the service.
bool pmsPhonesCleared(const ConfigDefaults::Change &, char *target, int size)
{
    auto *pms = recordOf<tagKestrin_NetPMSConfig>(target, size);
    if (!pms || pms->stPhoneInfoNum.nNum == 0)
        return false;
    pms->stPhoneInfoNum.nNum = 0;
    return true;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetSPVMN, spvmnDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetKeyBoard, keyboardDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetTUTKUUID, p2pDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetPhone, phoneDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetPhoneMultiMediaMsg, multiMediaDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_NetPMS, pmsDefaults)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_TRANS_COMM_DATA, serialTransDefaults)

KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetSPVMN, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetKeyBoard, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetTUTKUUID, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetPhone, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetPhoneMultiMediaMsg, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_NetPMS, WholeDevice)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_TRANS_COMM_DATA, WholeDevice)

KESTRIN_SIM_RECORD_EFFECT(DeviceConfig_NetPMSNum, DeviceConfig_NetPMS, pmsPhonesCleared)

} // namespace KestrinSim
