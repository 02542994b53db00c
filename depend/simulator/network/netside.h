// What a device answers on the exchanges of its network services beside
// their records: the access points a Wi-Fi search finds (the catalogue's
// "accessPoints"), the tests of its mail and FTP settings, and the DDNS
// provider that all simulated devices register their domains with.
#pragma once

#include <QByteArray>

namespace KestrinSim {
struct SimDevice;
}

namespace KestrinSim::NetSide {

// Whether a save of `type` is one of these exchanges (tests 6 and 347, the
// domain apply 10): such a record is answered, never kept.
bool answersSave(int type);
// The answer to such a save: a test answers 1 when the record names a
// server and a port, else 0; the domain apply answers the provider's code.
// Called under the library's lock.
int saveAnswer(const SimDevice &device, int type, const QByteArray &record);

// Fills a search buffer (4484 bytes) with the device's access points, at
// most as many as the list holds.
void fillSearch(const SimDevice &device, char *buffer);

// Forgets every registration (the library shuts down).
void clear();

} // namespace KestrinSim::NetSide
