// Pictures of the playback tool bar's control buttons (normal, pressed and
// disabled looks, and the looks of each slower and faster speed) and the
// side arrows of the playback panels.
#pragma once

#include <QString>

// Writes them below <dir>/buttons and <dir>/icons for the GUI factor
// `scale`; false when a file could not be written.
bool writePlaybackButtons(const QString &dir, double scale);
