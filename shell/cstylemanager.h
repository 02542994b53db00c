// Skin and colour manager: the chosen skin's colour table and the style sheet
// of the size folder the GUI scale picks.
#pragma once

#include <QString>

class CStyleManager
{
public:
    // Settles styleDir from the configured skin; call once at start-up.
    static void loadStyles();
    // Puts the skin's colours and folder in place of the keys of a style sheet.
    static QString transStyles(const QString &styleSheet);

    static QString styleDir;
};
