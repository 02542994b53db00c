#include "iconloader.h"

#include <QFile>

void initCompiledPictures()
{
    // The pictures live in a static library; naming their initialiser keeps
    // them linked in.  Registering twice is harmless.
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon createIconSet(const QString &name)
{
    initCompiledPictures();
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
