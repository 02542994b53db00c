// One simulated 64-channel recorder at 25 frames a second, logged in on a
// fresh library whose local stores live in a folder of the caller's.
#pragma once

#include "benchloop.h"
#include "kestrinsim.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdio>

namespace BenchRecorder {

constexpr const char *kCatalogue = R"(
[device]
name = Bench NVR
address = 10.99.0.1
type = NVS
digital = 64
mainFps = 25
)";
constexpr int kChannels = 64;

using BenchLoop::spinUntil;

// The recorder's device id once it is online; -1 (and a line on standard
// error) when it did not log in within the time-out.
inline int start(const QString &dataFolder, fKestrinMsgCallback onMessage, int timeoutMs)
{
    KestrinSim_Reset();
    KestrinSim_SetDataFolder(QFile::encodeName(dataFolder).constData());
    KestrinSim_ClearDevices();
    KestrinSim_AddDevices(kCatalogue);
    Kestrin_Client_Init(nullptr, onMessage, nullptr, 0);
    Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr);
    const int device = Kestrin_Client_AddDeviceByIP("10.99.0.1", 34567, "admin", "", 0, nullptr, 0, 0, 1, 0);
    const bool online = spinUntil([&] {
        Kestrin_DeviceInfo d;
        return Kestrin_Client_GetDeviceInfo(device, &d) == 1 && d.loginHandle > 0;
    }, timeoutMs);
    if (!online) {
        std::fprintf(stderr, "recorder did not log in\n");
        return -1;
    }
    return device;
}

} // namespace BenchRecorder
