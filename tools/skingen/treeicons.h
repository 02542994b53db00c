// Device-tree state icons (skin pictures, one set per scale folder) and the
// pictures compiled into the program.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

// A square picture of `side` pixels from a drawing made in a 16-unit box.
QImage draw16(int side, void (*draw)(QPainter &));
// Writes a PNG atomically, making its folder; false when it failed.
bool savePng(const QImage &image, const QString &path);

// The file names below "/icons/" that writeTreeIcons draws.
QStringList treeIconNames();
// Draws the tree icons into <skin folder>/icons/; false when a file could
// not be written.
bool writeTreeIcons(const QString &skinFolder, qreal scale);
// Draws the compiled-in pictures below folder (by their resource names) and
// writes folder/<resourceName>.qrc listing them.
bool writeCompiledPictures(const QString &folder, const QString &resourceName);
