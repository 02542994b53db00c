// The colour lists of the shipped skins.  Only colours change with a skin;
// every picture and the style sheet serve all of them, so the title bands
// stay dark enough in each for the white window buttons and tab icons.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct Theme
{
    QString name;
    QList<QPair<QString, QString>> colours; // in file order
};

QList<Theme> shippedThemes();

// The names a skin may omit: the program gives them the colour of the name
// before them in its table.
bool isOptionalColour(const QString &name);
