// The application style sheet of one scale folder.  Colours are the skin's
// keys ("#Name"), which the program replaces at start-up, and pictures are
// addressed as "@skinpath/..."; sizes are already scaled for the folder.
#pragma once

#include <QString>
#include <QStringList>

QString styleSheetFor(qreal scale);

// Object names of the boxed dialogs and of the function pages.
QStringList boxDialogNames();
QStringList functionPageNames();
