/*
 * Works out names, paths and window placement from the arguments alone, keeping no state between
 * calls.
 */
#include "startup.h"

namespace Startup {

QString applicationNameFromPath(const QString &programPath)
{
    const qsizetype slash = programPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype start = slash + 1;
    const qsizetype exe = programPath.lastIndexOf(QLatin1String(".exe"), -1, Qt::CaseSensitive);
    // True both without any ".exe" (-1) and when it only sits in a folder name: in
    // "/opt/a.exe/prog" it is at 6 while the name starts at 11, which gives "prog".
    if (exe < start)
        return programPath.mid(start);
    return programPath.mid(start, exe - start);
}

QString soundFolder(const QString &appDir, const QString &language)
{
    return appDir + QLatin1String("/sound/") + language + QLatin1Char('/');
}

WindowPlacement placeMainWindow(const QSize &lastSize, const QSize &minimumSize, const QSize &available)
{
    WindowPlacement p;
    p.minimum = minimumSize;
    QSize last = lastSize;
    if (last.width() == 0 || last.height() == 0) {
        last = QSize(int(available.width() * 0.8), int(available.height() * 0.8));
        // One side below the minimum is enough to take the whole minimum size, width and height.
        if (minimumSize.width() > last.width() || minimumSize.height() > last.height())
            last = minimumSize;
    }
    p.maximum = available;
    // With 1920 x 1080 available and nothing stored, this gives 1536 x 864 at (192, 108).
    p.geometry = QRect((available.width() - last.width()) / 2, (available.height() - last.height()) / 2,
                       last.width(), last.height());
    return p;
}

} // namespace Startup
