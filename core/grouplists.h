// Whole group and device lists from the client library.  The library fills
// the records a buffer has room for and gives the count of the whole list
// (which may be more): a read that finds its buffer short reads again with
// room for the count, so no group and no device is left out however many
// there are.
#pragma once

#include "kestrinclient.h"

#include <vector>

namespace GroupLists {

// A count the library gives is taken up to this many records.
constexpr int kMaxRecords = 1 << 20;

// Every group, in the library's order; empty when the library refuses.
// Any thread.
std::vector<Kestrin_DeviceGroupInfo> groups();
// Every device of a group, in the library's order; empty when the library
// refuses.  Any thread.
std::vector<Kestrin_DeviceInfo> devices(long groupId);

} // namespace GroupLists
