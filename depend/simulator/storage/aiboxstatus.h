// What an AI box reports of the camera one of its channels takes: the
// camera is looked for among the catalogue's devices by the address and
// port the channel holds, and logged in with the channel's login.
// Runs with the library lock held by its caller.
#pragma once

#include <QJsonObject>
#include <QString>

namespace KestrinSim {

class Library;

namespace AIBoxStatus {

// "NoLogin" for a channel not in use, "NoConnect" when no device answers at
// the address and port, "Offline" when its network is cut, "LoginFailed"
// for a wrong user or password, "Connected" otherwise.
QString of(Library &lib, const QJsonObject &devInfo);

} // namespace AIBoxStatus
} // namespace KestrinSim
