// Files and folders that hold the user's data are the user's alone: folders
// are made 0700 and files 0600, and a file is replaced atomically (written to
// a temporary file beside it, flushed, then renamed over it), so a crash
// never leaves half a file behind.  A file that cannot be read is never
// overwritten: it is kept aside under a name of its own first.
//
// QtCore only: the client library uses it too.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace PrivateFile {

// Creates `path` and any missing parent folders with mode 0700; an existing
// `path` is narrowed to 0700 as well.  Parents that already exist are left
// as they are.
bool makeFolder(const QString &path);

// Replaces `path` with `bytes` atomically, mode 0600, creating its folder
// (0700) when needed; a folder that exists keeps its mode.
bool write(const QString &path, const QByteArray &bytes);
// The same, with `contents` writing the file's bytes into the device it is
// given, part by part, so a large file need not be held whole first; it
// returns false when a part could not be made or written, and the file then
// stays as it was.
bool write(const QString &path, const std::function<bool(QIODevice &file)> &contents);

// Narrows an existing file to mode 0600.
void restrict(const QString &path);

// Renames `path` to "<path>.damaged-<yyyyMMdd-hhmmss>" (with a counter when
// that name is taken) and returns the new path; empty when it could not be
// moved.
QString keepAside(const QString &path);

} // namespace PrivateFile
