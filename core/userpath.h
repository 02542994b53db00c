// Per-user folders live under <program folder>/data/users/<name>.  A user name
// comes from the operator or from a device store, so it must never reach
// outside that folder: separators and the dot names are escaped.  Ordinary
// names stay as they are.  QtCore only: the client library uses it too.
#pragma once

#include <QString>

namespace UserPath {

// The folder name used for `userName` (one path component, never "." or "..").
QString safeFolderName(const QString &userName);

// programDir + "/data/users/" + safeFolderName(userName)
QString userFolder(const QString &programDir, const QString &userName);

} // namespace UserPath
