// Writes of the local stores, off the caller's thread.  A store hands over
// what makes its file (a function over a copy of its contents, which costs
// the caller next to nothing) and goes on; its readers keep reading its
// contents in memory.  One writer thread makes and writes the files, in the
// order they were first asked for.  A file asked for again while its earlier
// write is still waiting is written once, with the latest contents, so a
// burst of changes costs one write.  Files are replaced atomically and are
// their owner's only (PrivateFile::write).
//
// Nothing asked for is lost: a store waits for its file when it is closed
// (the library's cleanup closes every store), a store file is waited for
// before it is read, and what is still waiting when the process ends is
// written before it goes.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace KestrinSim::StoreWriter {

// Makes the file's bytes, on the writer thread.
using Contents = std::function<QByteArray()>;
// Writes the file's bytes into the device given, part by part, on the writer
// thread: for a file too large to be made whole in memory first.  False when
// a part could not be written.
using Parts = std::function<bool(QIODevice &file)>;

// Asks for `path` to be written with what `contents` makes.
void post(const QString &path, Contents contents);
void post(const QString &path, Parts parts);

// Waits until what was asked for `path` is on disk.  False when its last
// write failed.
bool flush(const QString &path);

// Waits until every file asked for is on disk.  False when the last write
// of one of them failed.
bool flushAll();

} // namespace KestrinSim::StoreWriter
