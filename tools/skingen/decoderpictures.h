// Pictures of the decoder function bar: save the scheme, save it under
// another name, add a tour plan.
#pragma once

#include <QString>

// Writes <dir>/icon/{PreProgramSave,PreProgramResave,AddTourPlan}.png, 42
// pixels times the GUI factor `scale`; false when a file could not be written.
bool writeDecoderPictures(const QString &dir, double scale);
