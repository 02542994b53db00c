// Pictures of the alarm pop-up preview: the arrows of the band that shows and
// hides its alarm table.
#pragma once

#include <QString>

// Writes them below <dir>/icons for the GUI factor `scale`; false when a
// file could not be written.
bool writeAlarmPictures(const QString &dir, double scale);
