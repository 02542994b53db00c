// Lock-key state of the keyboard, as far as the window system tells it.
//
// Under X the state comes from the X keyboard extension of the display the
// program runs on; libX11 is looked up at run time (the xcb platform plugin
// has it loaded), so nothing links against it.  Elsewhere (offscreen,
// Wayland without X) the state is unknown and reads as off: the caller then
// simply gives no tip.
#pragma once

#include <optional>

namespace KeyboardState {

// True when Caps Lock is toggled on and the key is not held down at the
// moment; false when it is off or cannot be read.
bool capsLockOn();

// Test seam: a fixed answer in place of the window system's (nullopt
// restores the real reading).
void setCapsLockOverride(std::optional<bool> on);

} // namespace KeyboardState
