// Pixel sizes of the settings pages: design pixels times the GUI scale (or
// the style scale), cut to whole pixels.
#pragma once

#include "core/ini/cmainini.h"

namespace SettingsScale {

inline int gui(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}

inline int style(int designPx)
{
    return int(float(designPx) * CMainIni::GetStyleScale());
}

} // namespace SettingsScale
