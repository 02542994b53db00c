// Icon look-ups in the program's compiled-in resources.
#pragma once

#include <QIcon>
#include <QString>

// Registers the pictures compiled into the program (":/Resources/images/",
// ":/resources/images-Vell/"); every user of such a name calls it first.
void initCompiledPictures();
// The first of ":/Resources/images/<name>" and ":/Resources/images/win/<name>"
// that exists, or an empty icon.
QIcon createIconSet(const QString &name);
// An icon from a designer resource the program does not carry: empty here.
QIcon emptyIcon();
