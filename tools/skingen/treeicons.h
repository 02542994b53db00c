// Device-tree state icons (skin pictures, one set per scale folder) and the
// pictures compiled into the program.
#pragma once

#include <QString>
#include <QStringList>

// The file names below "/icons/" that writeTreeIcons draws.
QStringList treeIconNames();
// Draws the tree icons into <skin folder>/icons/; false when a file could
// not be written.
bool writeTreeIcons(const QString &skinFolder, qreal scale);
// Draws the compiled-in pictures below folder (by their resource names) and
// writes folder/<resourceName>.qrc listing them.
bool writeCompiledPictures(const QString &folder, const QString &resourceName);
