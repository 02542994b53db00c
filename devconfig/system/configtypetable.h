// The one table of configuration types: for every type number its
// enumerator, the size of its record, how the configuration window checks a
// reply of that type, and the page names of the read and save notices.
// Pages, the window's reply dispatch and the notices all read it from here.
#pragma once

#include <QString>
#include <span>

namespace ConfigTypeTable {

enum class ReplyCheck {
    None,  // any size passes
    Size,  // the reply must carry exactly replySize bytes
    First, // routed to its own receiver before any check
};

struct Row {
    int type;
    const char *enumerator; // the library's name without its "DeviceConfig_" prefix (353-355 keep it)
    int size;               // bytes a request carries; 0: no record, or a text of its own length
    ReplyCheck check;
    const char *readName;   // page name of the read notice, or null
    const char *saveName;   // page name of the save notice, or null
};

// Every row, ordered by type.
std::span<const Row> rows();
// The row of a type, or null for a number that is no type.
const Row *find(int type);

// Whether a successful reply of `type` that carries `size` bytes may be
// passed on to the pages.
bool replySizeAccepted(int type, int size);

// The translated page names for the notices (empty when the type has none).
// The read name of the encode type names the channel: `channel` is 0-based,
// -1 for the device as a whole, which names the first channel.
QString readNoticeName(int type, int channel);
QString saveNoticeName(int type);

} // namespace ConfigTypeTable
