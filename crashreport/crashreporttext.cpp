/*
 * Builds the crash report's text from command-line arguments, and finds the language setting and
 * its translation file from the program folder it is handed.
 */
#include "crashreporttext.h"

#include "core/ini/cinifile.h"

namespace CrashReport {

namespace {
const QString kVersionBanner = QStringLiteral("App Version Info  ") + QString(42, QLatin1Char('*'));
const QString kExceptionBanner = QStringLiteral("Exception Info  ") + QString(44, QLatin1Char('*'));
} // namespace

QString buildReportText(const QStringList &arguments)
{
    // Position 0 is the reporter itself, so eight entries count as seven and just reach
    // ArgCrashText; an empty list gives -1 and leaves only the banners.
    const qsizetype given = arguments.size() - 1;
    QString text;
    const auto line = [&text](const QString &piece) {
        text += piece;
        text += QLatin1Char('\n');
    };
    line(kVersionBanner);
    for (int position : {ArgProgramPath, ArgFixedNumber, ArgVersion, ArgBuildNumber, ArgReleaseDate})
        if (given >= position)
            line(arguments.at(position));
    line(QString());
    line(kExceptionBanner);
    if (given >= ArgCrashText)
        line(arguments.at(ArgCrashText));
    return text;
}

QString readLanguage(const QString &programDir)
{
    const CIniFile ini(programDir + QLatin1String("/config.ini"));
    return ini.stringValue(QStringLiteral("Local/Language"));
}

QString translationFile(const QString &programDir, const QString &language)
{
    // An empty language gives a file named just ".qm".
    return programDir + QLatin1String("/translations/Crashvane/") + language + QLatin1String(".qm");
}

} // namespace CrashReport
