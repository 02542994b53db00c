// Shows a file in the desktop's file manager with the file selected: the
// freedesktop file-manager service on the session bus (ShowItems), or, when
// no such service answers, the file's folder through the desktop's default
// handler.  Tests put their own launcher in place and read the path.
#pragma once

#include <QString>
#include <functional>

namespace FileManager {

using Launcher = std::function<void(const QString &path)>;

// Shows the file at `path` (a local path with '/' separators); returns at
// once.  Nothing checks that the file exists.
void showFile(const QString &path);

// Replaces the launcher; an empty one restores the desktop's.
void setLauncher(Launcher launcher);

} // namespace FileManager
