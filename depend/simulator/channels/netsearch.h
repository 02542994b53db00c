// A simulated recorder's search of the network behind it (configuration
// type 65) and the new address it gives a device it found (type 66).  The
// recorder finds the catalogue's other devices that are on the LAN and not
// cut off, as its search by name does.
#pragma once

#include <QByteArray>

namespace KestrinSim {

struct SimDevice;
class Library;

namespace NetSearch {

// The older form of the answer reports this size in place of its own.
constexpr int kOlderFormAnswerSize = -1;

// Fills the request's buffer of `size` bytes with what `recorder` finds for
// the search code `code` (the request's last argument): the list form for a
// buffer of the list record's size, filtered by the code (129 the recorder's
// own protocol, 0xfffe ONVIF, 0xffff MAC, 0x10000 all), the older form of
// network records for a buffer of their size.  Returns the result and sets
// *answerSize to the size the answer reports.
int answer(Library &lib, const SimDevice &recorder, int code, char *buffer, int size, int *answerSize);

// Gives the found device that the IP-set record names (by its MAC address,
// else its name) the record's new address block, when its login matches.
int readdress(Library &lib, const SimDevice &recorder, const QByteArray &record);

} // namespace NetSearch
} // namespace KestrinSim
