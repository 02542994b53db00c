// Pictures of the device configuration window's function buttons: one tile
// per image name in the states "_normal", "_press" and "_dis".
#pragma once

#include <QString>
#include <QStringList>

// Every image name the window's buttons use ("SystemConfig" and
// "RecordSettings" share the home page's tiles, drawn with those).
QStringList configButtonNames();
// Writes <dir>/buttons/<name>_{normal,press,dis}.png for the window's own
// names at the GUI factor `scale`; false when a file could not be written.
bool writeConfigButtons(const QString &dir, double scale);
