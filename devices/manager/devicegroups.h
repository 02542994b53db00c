// The groups of the device list as choosers show them.
#pragma once

#include <QList>
#include <QString>

struct DeviceGroupEntry
{
    QString name;  // local 8-bit name decoded; the default group's name translated
    QString storedName; // the name as the library keeps it, decoded
    long id = 0;
    int nameBytes = 0; // length of the stored name in local 8-bit bytes
};

// The gateway's group list in its order (room for 128 groups).  The group of
// id 0 shows defaultGroupName, the caller's translation of "Default Group".
QList<DeviceGroupEntry> readDeviceGroups(const QString &defaultGroupName);
