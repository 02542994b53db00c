#include "cstylemanager.h"

#include "core/ini/cmainini.h"

QString CStyleManager::styleDir;

void CStyleManager::loadStyles()
{
    styleDir = CMainIni::programDir() + QLatin1String("/skins/") + CMainIni::currentThemeName();
}

QString CStyleManager::transStyles(const QString &styleSheet)
{
    QString out = styleSheet;
    out.replace(QLatin1String("@skinpath"), styleDir);
    return out;
}
