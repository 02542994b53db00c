// What a recorder reports for parking lot detection (type 345) before
// anything was written: one record for the whole device, holding for each
// analog channel one parking place in the middle of the picture, plates
// between 100 and 160 wide, the function off.
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "records/parking.h"

#include <algorithm>

namespace KestrinSim {

namespace {

constexpr int kMaxPlateWidth = 160;
constexpr int kMinPlateWidth = 100;

void parkingDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_PgsDetectAll)))
        return;
    auto *r = reinterpret_cast<tagKestrin_PgsDetectAll *>(record);
    const int channels = std::clamp(device.analog, 0, kKestrinPgsChannels);
    constexpr int quarter = kKestrinPgsRegionSpan / 4;
    for (int c = 0; c < channels; ++c) {
        tagKestrin_PgsDetectParam &p = r->vPgsDetect[c].stPgsParam;
        p.iMaxWidth = kMaxPlateWidth;
        p.iMinWidth = kMinPlateWidth;
        p.iParkingLotNum = 1;
        p.stPgsRect[0] = tagKestrin_RECT_S{quarter, quarter, 2 * quarter, 2 * quarter};
    }
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_PARKING_LOT_DETECT, parkingDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_PARKING_LOT_DETECT, WholeDevice)

} // namespace KestrinSim
