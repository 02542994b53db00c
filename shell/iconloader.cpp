#include "iconloader.h"

#include <QFile>

QIcon createIconSet(const QString &name)
{
    for (const QLatin1String folder : {QLatin1String(":/Resources/images/"), QLatin1String(":/Resources/images/win/")}) {
        const QString path = folder + name;
        if (QFile::exists(path))
            return QIcon(path);
    }
    return QIcon();
}

QIcon emptyIcon()
{
    // The placeholder picture it would name is not among the program's
    // resources, so the icon is empty.
    return QIcon();
}
