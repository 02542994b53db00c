// Small rules the device manager page and its dialogs share.
#pragma once

#include "core/ini/cmainini.h"
#include "kestrinclient.h"

namespace DeviceManagerHelpers {

// A design size in pixels at the current GUI factor, truncated.
inline int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// The vendors that show their cloud serial and offer address changes and
// status summaries.
inline bool isQeltFamily(int vendor)
{
    return vendor == DeviceVendor_Qelt || vendor == DeviceVendor_Havrin || vendor == DeviceVendor_Havrin_Druvex
           || vendor == DeviceVendor_Havrin_Ostrel;
}

} // namespace DeviceManagerHelpers
