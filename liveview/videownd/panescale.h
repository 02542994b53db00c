// Design sizes of the panes in pixels, multiplied by the GUI scale and
// truncated to whole pixels.
#pragma once

#include "core/ini/cmainini.h"

namespace PaneScale {
inline int px(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}
} // namespace PaneScale
