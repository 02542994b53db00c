// Starting with the desktop session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<app>.desktop (~/.config when the variable is
// unset or not absolute), whose Exec= line holds the command to run.  The
// entry stands where Windows keeps the machine's Run value.
#pragma once

#include <QString>

namespace AutoStart {

// The entry file of an application name.
QString entryPath(const QString &app);

// The command the entry runs (its Exec= value exactly as written), or empty
// when there is no entry or it cannot be read.
QString command(const QString &app);

// Makes the entry run `command`.  An existing entry keeps its other lines;
// one that exists but cannot be read is left alone.  False when the entry
// could not be written.
bool set(const QString &app, const QString &command);

// Removes the entry; true when there is none afterwards.
bool remove(const QString &app);

// The command that starts this program again: its file path in double quotes.
QString programCommand();

} // namespace AutoStart
