// Writes a test has the devices turn down in their answers
// (KestrinSim_RefuseWritesAfter), by answer tag.
#pragma once

#include <QByteArray>

namespace KestrinSim::WriteRefusals {

// Once `answers` more writes of the tag have been answered as usual, each
// later one is refused with `code`; code 0 clears the tag.
void set(const QByteArray &tag, int answers, int code);
// The refusal for the write answered now under this tag, or 0.
int take(const QByteArray &tag);
void clear();

} // namespace KestrinSim::WriteRefusals
