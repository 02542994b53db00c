// Result codes the library answers with (the gateway words them for the user).
#pragma once

namespace KestrinSim::Result {

constexpr int Success = 1;
constexpr int InvalidParam = -1;
constexpr int DeviceNotExist = -2;
constexpr int Offline = -3;
constexpr int Timeout = -4;
constexpr int ServerError = -5;
constexpr int GroupNotExist = -6;
constexpr int InvalidPassword = -7;
constexpr int UserNotExist = -8;
constexpr int DeviceNameExists = -12;
constexpr int DeviceAddressExists = -13;
constexpr int GroupExists = -14;
constexpr int NoPower = -15;
constexpr int NotSupported = -25;
constexpr int UserExists = -38;
// A user's data folder cannot go where asked: a folder of that name is in
// the way, or the folder could not be moved.
constexpr int UserDataInTheWay = -39;
// A local store could not be read whole; it was kept aside and the library
// goes on with what it could read.
constexpr int StoreDamaged = -9;
// An uploaded file: larger than the device takes, or not there to read.
constexpr int OverLimit = -103;
constexpr int NoFile = -109;

// A device that does not answer at all looks like a time-out to the caller.
constexpr int Unreachable = Timeout;

} // namespace KestrinSim::Result
