// The record size each configuration type fixes.  A device answers only
// types it knows, and only into a buffer of exactly the record's size, so a
// caller whose record layout drifted learns it at once instead of reading
// half a record.
#pragma once

namespace KestrinSim::ConfigTypes {

constexpr int kUnknown = -1;     // not a configuration type at all
constexpr int kUnsupported = -2; // a type no simulated device carries out
constexpr int kAnySize = 0;      // a text whose size is its own length

// The size of `type`'s record, or one of the values above.
int recordSize(int type);

} // namespace KestrinSim::ConfigTypes
