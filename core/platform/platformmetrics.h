// Screen and window-frame figures the interface scale is computed from.
#pragma once

#include <QSize>

namespace PlatformMetrics {

// Height of a window caption (title bar) in pixels.  The X desktop has no
// system-wide figure, so the reference height is used; tests may override it.
constexpr int kReferenceCaptionHeight = 22;
int captionHeight();
void setCaptionHeightOverride(int height); // <= 0 clears the override

// Size in pixels of the primary screen; 1440 x 900 when no screen exists
// (before the application object, or on a headless build machine without a
// platform plugin).  Tests may override it.
QSize primaryScreenSize();
void setPrimaryScreenSizeOverride(const QSize &size); // empty clears

} // namespace PlatformMetrics
