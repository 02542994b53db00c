// Tool button pictures of the analysis rule dialogs: the three line
// directions (banLeft, banRight, banDouble), the areas of 3 to 8 corners
// (selectSide3 ... selectSide8) and the three area directions (rect1 ...
// rect3), 48 × 48 design units, as BMP files.
#pragma once

#include <QString>

// Writes them below <dir>/icons for the GUI factor `scale`; false when a
// file could not be written.
bool writeAnalysisIcons(const QString &dir, double scale);
