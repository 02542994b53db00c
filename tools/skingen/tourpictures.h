// The pictures of the tour page: the tree's list and task icons, the add
// tile and the edit and delete buttons of a project tile.
#pragma once

#include <QString>

bool writeTourPictures(const QString &dir, double scale);
