// Pictures of the record-plan pages: the channel tile, the period button
// of a day row and the legend marks of the three record types.
#pragma once

#include <QString>

// Writes them below <dir>/icons for the GUI factor `scale`; false when a
// file could not be written.
bool writeRecordPlanPictures(const QString &dir, double scale);
