// Which state word of an alarm report marks its start and which its end.
// The alarm input reports 1 when it begins and 0 when it ends; every other
// alarm type reports 0 when it begins and 1 when it ends.  Whatever acts on
// alarms (the alarm list, the log and the sound, the map, the preview)
// asks here.
#pragma once

#include "kestrinclient.h"

namespace AlarmPhase {

constexpr int startWord(int alarmType)
{
    return alarmType == AlarmType_Sensor ? 1 : 0;
}

constexpr int endWord(int alarmType)
{
    return alarmType == AlarmType_Sensor ? 0 : 1;
}

constexpr bool starts(int alarmType, int state)
{
    return state == startWord(alarmType);
}

constexpr bool ends(int alarmType, int state)
{
    return state == endWord(alarmType);
}

inline bool starts(const Kestrin_LogInfo &info)
{
    return starts(info.subType, info.DescrType);
}

inline bool ends(const Kestrin_LogInfo &info)
{
    return ends(info.subType, info.DescrType);
}

} // namespace AlarmPhase
