// Maintenance of a device: reboot, clock synchronisation and firmware
// upgrades (one device or a batch), with their reports.
#pragma once

#include <QByteArray>
#include <QList>

namespace KestrinSim {

class Library;
struct SimDevice;

class MaintenanceService
{
public:
    explicit MaintenanceService(Library &lib);

    int reboot(int device);
    int syncTime(int device);
    // kind 0: `data` is a firmware file path of `size` bytes; kind 1: a
    // cloud version record of 144 bytes.
    int upgrade(int device, const char *data, int size, int kind);
    int batchUpgrade(const QByteArray &file, const QList<int> &devices);

private:
    // Checks a firmware file for a device: 1, or an upgrade result code.
    int checkFirmware(const QByteArray &file, const SimDevice &sim) const;
    // Posts the reports of one device's upgrade, starting `startMs` from
    // now; returns how long they take.
    int runUpgrade(int device, int reportKind, int firmwareCheck, bool download, int startMs);

    Library &m_lib;
};

} // namespace KestrinSim
