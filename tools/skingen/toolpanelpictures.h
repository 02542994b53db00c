// Pictures of the strip under a video grid: one split-layout button per pane
// count (buttons/split<N>.png), the function buttons (maximise, save view,
// start and stop tour, start and stop recording all) and the volume icon
// (icons/sound.png), drawn for one skin folder and scale.
#pragma once

#include <QList>
#include <QString>

// The pane counts that get a split picture.
QList<int> toolPanelSplitModes();

// False when a picture could not be written.
bool writeToolPanelPictures(const QString &dir, qreal scale);
