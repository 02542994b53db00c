// Pictures of the video panes: the title-strip buttons (VideoWnd/), the
// fisheye tool (icons/VRSoft/) and the idle pane picture
// (icons/wnd_backgroud.png), drawn for one skin folder and scale.
#pragma once

#include <QString>

// False when a picture could not be written.
bool writePanePictures(const QString &dir, qreal scale);
