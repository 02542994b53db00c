#include "devicegroups.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"

#include <cstring>
#include <vector>

QList<DeviceGroupEntry> readDeviceGroups(const QString &defaultGroupName)
{
    std::vector<Kestrin_DeviceGroupInfo> groups(CGlobalLogic::kGroupRecords);
    for (Kestrin_DeviceGroupInfo &g : groups)
        std::memset(static_cast<void *>(&g), 0, sizeof g);
    int count = CGlobalLogic::kGroupRecords;
    QList<DeviceGroupEntry> out;
    if (CGlobalLogic::Instance()->getGroupList(groups.data(), &count) <= 0)
        return out;
    count = qBound(0, count, CGlobalLogic::kGroupRecords);
    for (int i = 0; i < count; ++i) {
        const Kestrin_DeviceGroupInfo &g = groups[size_t(i)];
        DeviceGroupEntry e;
        e.id = g.ID;
        e.nameBytes = int(LocalText::readFieldBytes(g.name, sizeof g.name).size());
        e.storedName = LocalText::readField(g.name);
        e.name = g.ID == 0 ? defaultGroupName : e.storedName;
        out << e;
    }
    return out;
}
