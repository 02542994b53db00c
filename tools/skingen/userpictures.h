// Pictures and style rules of the local user page and of the check combo box:
// the check and uncheck marks of combo items, the card's pencil, the
// administrator and operator portraits and the tag of the logged-in user.
#pragma once

#include <QString>

// Writes them below <dir>/icons and <dir>/buttons for the GUI factor
// `scale`; false when a file could not be written.
bool writeUserPictures(const QString &dir, double scale);

// Style rules of the page's object names, in the style sheet's template form
// ("{{n}}" design pixels, skin colour keys).
const char *userPageStyleTemplate();
