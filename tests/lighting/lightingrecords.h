// A channel record of a lighting controller with the gears 100/80/50/20,
// switched on at 18:30 and off at 6:00.
#pragma once

#include "kestrinclient.h"

namespace LightingTest {

inline Kestrin_EBM_Cfg channelRecord(uint32_t runMode, int tempControl = 25, int powerGear = 8050)
{
    Kestrin_EBM_Cfg r{};
    r.RunMode = runMode;
    r.TempControl = tempControl;
    r.LightControl = 350;
    r.PowerA = 100;
    r.PowerB = 80;
    r.PowerC = 50;
    r.PowerD = 20;
    r.PowerGear = powerGear;
    r.OpenTime[0] = 18;
    r.OpenTime[1] = 30;
    r.CloseTime[0] = 6;
    return r;
}

} // namespace LightingTest
