#include "fontalias.h"

#include <QFileInfo>
#include <QtGlobal>

namespace PlatformFonts {

void installFontAliases()
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    // Runs before the application object exists, so the program folder comes
    // from the process itself.
    const QString dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString conf = dir + QLatin1String("/fonts/fonts.conf");
    if (QFileInfo::exists(conf))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
}

} // namespace PlatformFonts
