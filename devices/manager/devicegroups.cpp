/*
 * Turns the library's group records into entries for choosers, in list order, decoding each name
 * and substituting the caller's default name for group 0.
 */
#include "devicegroups.h"

#include "core/grouplists.h"
#include "core/localtext.h"


QList<DeviceGroupEntry> readDeviceGroups(const QString &defaultGroupName)
{
    QList<DeviceGroupEntry> out;
    for (const Kestrin_DeviceGroupInfo &g : GroupLists::groups()) {
        DeviceGroupEntry e;
        e.id = g.ID;
        e.nameBytes = int(LocalText::readFieldBytes(g.name, sizeof g.name).size());
        e.storedName = LocalText::readField(g.name);
        e.name = g.ID == 0 ? defaultGroupName : e.storedName;
        out << e;
    }
    return out;
}
