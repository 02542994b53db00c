// Pictures of the face tip: its background panel.
#pragma once

#include <QString>

// Writes them below <dir>/image; false when a file could not be written.
// The tip has fixed sizes, so the panel is the same in every scale.
bool writeAiFacePictures(const QString &dir, double scale);
