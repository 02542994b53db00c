// Pictures of the electronic map: the control panel's arrows and zoom
// buttons, the item markers (camera, alarm device, linked map), the map-tree
// icon, and the two compiled-in corner arrows of the overview's toggle.
#pragma once

#include <QString>

class QPainter;

// Writes <dir>/map/*.png and <dir>/icons/map.png for the GUI factor `scale`;
// false when a file could not be written.
bool writeMapPictures(const QString &dir, double scale);

// The overview toggle, drawn in a 16-unit box: collapsed (an arrow to the
// top left, "open me") and expanded (an arrow to the bottom right).
void drawThumbnailTopLeft(QPainter &p);
void drawThumbnailBottomRight(QPainter &p);
