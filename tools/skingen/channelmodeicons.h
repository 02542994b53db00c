// The toggle icons of the custom channel split's tiles: "toD" (an analog
// position the button turns digital) and "toA" (a digital position the
// button turns analog), 40 x 16 design units, as PNG files.
#pragma once

#include <QString>

// Writes them below <dir>/icons for the GUI factor `scale`; false when a
// file could not be written.
bool writeChannelModeIcons(const QString &dir, double scale);
