// What a simulated recorder reports of its remote-channel abilities
// (configuration type 64, one record for the whole recorder): its firmware
// text, ONVIF devices taken, the list-format network search and address
// changes of found devices offered, and its own address block.  The
// catalogue's capability names add the rest: "remotemac" and "remotenat"
// offer those protocols, "remotenvr" has the recorder choose the stream of
// an edited entry itself.
#include "kestrinclient.h"
#include "records/remotechannel.h"

#include "../catalogue.h"
#include "../configdefaults.h"
#include "../network/networkrecord.h"
#include "localtext.h"

namespace KestrinSim {

namespace {

void remoteChannelDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_Digital_RemoteChannelConfig)))
        return;
    auto *r = reinterpret_cast<tagKestrin_Digital_RemoteChannelConfig *>(record);
    LocalText::writeField(r->sVersion, device.version);
    r->bOnvifClientSupport = true;
    r->bLocalSeachSupport = true;
    r->bSetDlgIP = true;
    r->bProtocol_Mac = device.has(QStringLiteral("remotemac"));
    r->bProtocol_Nat = device.has(QStringLiteral("remotenat"));
    r->bNVRSupport = device.has(QStringLiteral("remotenvr"));
    NetworkRecord::fillCommon(device, r->stNetCommon);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_DigRemoteChannel, remoteChannelDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_DigRemoteChannel, WholeDevice)

} // namespace KestrinSim
