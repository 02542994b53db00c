// Pictures of the record list's row buttons: download, cancel (delete), the
// finished flag, and the time-range download button with its sixteen
// progress steps.
#pragma once

#include <QString>

// Writes them below <dir>/icons for the GUI factor `scale`; false when a
// file could not be written.
bool writePlaybackIcons(const QString &dir, double scale);
