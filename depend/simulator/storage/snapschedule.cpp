// The timed snapshot schedule as a device leaves the factory: every
// channel off, no times listed, breviary off.
#include "simulator/configdefaults.h"
#include "kestrinclient.h"
#include "records/snapschedule.h"

namespace KestrinSim {
namespace {

void snapScheduleDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_SnapScheduleConfig)))
        return;
    auto *config = reinterpret_cast<tagKestrin_SnapScheduleConfig *>(record);
    for (tagKestrin_SnapSchedule &schedule : config->stSnapConfigAll.vSnapScheduleAll)
        schedule.iSnapType = SnapSchedule_Off;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_SNAP_SCHEDULE, snapScheduleDefaults)

} // namespace KestrinSim
