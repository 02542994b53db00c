// Pictures of the PTZ panel: the zoom, iris and focus buttons and the
// extension toggle (icons/), the preset and cruise row buttons and the
// direction pad in its three states (buttons/), drawn for one skin folder and scale.
#pragma once

#include <QString>

// False when a picture could not be written.
bool writePtzPictures(const QString &dir, double scale);
