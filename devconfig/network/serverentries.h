// What the pages with a list of server entries (ARSP registration types,
// alarm centre protocols) share: the list of the entries in use, each item
// naming its entry, and the server's name field, which may hold a host
// name while the page edits it as a dotted address.
#pragma once

#include <QString>
#include <functional>

class QComboBox;

namespace ServerEntries {

// Fills the list with one item per entry whose key (a 64-byte field of
// `keyAt(i)`, i from 0 to count - 1) is not `freeKey` (compared exactly),
// in record order: the item's text is `nameOf(key)`, its data the entry.
void fillList(QComboBox *box, int count, const std::function<const char *(int)> &keyAt, const char *freeKey,
              const std::function<QString(const QString &)> &nameOf);
// The entry the list's item `index` names; entry 0 when there is no such item.
int entryAt(const QComboBox *box, int index, int count);

// The text an address field shows for a server's name: the name when it is
// a dotted address, nothing for a host name.
QString addressShown(const char *serverName, int fieldSize);
// Writes the address into the server's name, in its plain dotted form,
// when the operator entered a complete address other than the one shown;
// an empty, partial or untouched field keeps the name the device sent (a
// host name included).
void storeAddress(const QString &text, const QString &shown, char *serverName, int fieldSize);
// True when an address field holds a partly typed address: not the one
// shown, not empty, and no complete dotted address either.  A page refuses
// to store it (and tells the operator) rather than drop it.
bool partialAddress(const QString &text, const QString &shown);
// partialAddress, telling the operator "IP address error" when it holds.
bool refusePartialAddress(const QString &text, const QString &shown);

} // namespace ServerEntries
