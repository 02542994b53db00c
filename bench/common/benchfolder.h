// A bench's private program folder: the built skin seen from it, the
// styles loaded, and a fresh simulated library keeping its stores in it
// with no device yet.
#pragma once

#include "core/ini/cmainini.h"
#include "kestrinsim.h"
#include "shell/cstylemanager.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace BenchFolder {

inline void use(const QString &dir)
{
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"), dir + QStringLiteral("/skin"));
    CMainIni::setProgramDirOverride(dir);
    CStyleManager::loadStyles();
    KestrinSim_Reset();
    KestrinSim_SetDataFolder(QFile::encodeName(dir + QStringLiteral("/data")).constData());
    KestrinSim_ClearDevices();
}

// Writes a file of the folder, its owner's only.
inline bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(text) == text.size();
}

} // namespace BenchFolder
