// The report text of the crash reporter and where it finds its language.
// Kept apart from the window so both can be tested on their own.
#pragma once

#include <QString>
#include <QStringList>

namespace CrashReport {

// Command-line positions as the client's crash handler passes them
// (position 0 is the reporter's own program).
enum Argument {
    ArgProgramPath = 1,
    ArgAppName = 2, // never shown
    ArgFixedNumber = 3,
    ArgVersion = 4,
    ArgBuildNumber = 5,
    ArgReleaseDate = 6,
    ArgCrashText = 7,
};

// "App Version Info  ***..." with the program path, "20", the version, build
// number and date, an empty line, "Exception Info  ***..." and the crash
// text; each line ends with a line feed.  Arguments that were not given are
// left out, the two banners always appear.
QString buildReportText(const QStringList &arguments);

// "Local/Language" of <programDir>/config.ini, matched without regard to
// case as the client writes it; empty when absent.
QString readLanguage(const QString &programDir);
QString translationFile(const QString &programDir, const QString &language);

} // namespace CrashReport
