// The device's wired network record (configuration types 2 and 12, one
// record on the device): what a device answers when a save moves it.
#pragma once

#include <QByteArray>

struct tagKestrin_NetworkCommon;

namespace KestrinSim {
struct SimDevice;
}

namespace KestrinSim::NetworkRecord {

// The device's own name, address block, ports and MAC address as its
// network records carry them (the catalogue's, a gateway in the subnet
// where it names none).
void fillCommon(const SimDevice &device, tagKestrin_NetworkCommon &common);

// The result a device answers to a save that turns the network record
// `before` into `after`: a device that takes a new address is gone from the
// old one before it can answer, so the save times out (it is stored all the
// same).  Other saves, and other types, keep `result`.
int saveAnswer(int type, const QByteArray &before, const QByteArray &after, int result);

} // namespace KestrinSim::NetworkRecord
