// The device's wired network record (configuration types 2 and 12, one
// record on the device): what a device answers when a save moves it.
#pragma once

#include <QByteArray>

namespace KestrinSim::NetworkRecord {

// The result a device answers to a save that turns the network record
// `before` into `after`: a device that takes a new address is gone from the
// old one before it can answer, so the save times out (it is stored all the
// same).  Other saves, and other types, keep `result`.
int saveAnswer(int type, const QByteArray &before, const QByteArray &after, int result);

} // namespace KestrinSim::NetworkRecord
