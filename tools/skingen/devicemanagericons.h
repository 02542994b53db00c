// Pictures of the device manager's row buttons and status indicators.
#pragma once

#include <QString>
#include <QStringList>

// The file names below "/icons/" that writeDeviceManagerIcons draws.
QStringList deviceManagerIconNames();
// Draws them into <skin folder>/icons/ for the GUI factor `scale`; false
// when a file could not be written.
bool writeDeviceManagerIcons(const QString &skinFolder, double scale);
