// The linkage a simulated device reports for an alarm before anything was
// written: ten-second delays, armed all day every day (the first section
// of each day runs 00:00:00 to 24:00:00, the others are off), the PTZ
// actions on, the on-screen tip and the log on, nothing else linked.
#pragma once

#include "kestrinclient.h"
#include "simulator/catalogue.h"

namespace KestrinSim {

inline void fillDefaultLinkage(tagKestrin_EventHandler &h)
{
    constexpr int kDelaySeconds = 10;
    constexpr int kEndOfDay = 24;
    h.iRecordLatch = kDelaySeconds;
    h.iAOLatch = kDelaySeconds;
    for (auto &day : h.schedule.tsSchedule) {
        for (tagKestrin_TimeSection &section : day)
            section = tagKestrin_TimeSection{0, 0, 0, 0, kEndOfDay, 0, 0};
        day[0].enable = 1;
    }
    h.bPtzEn = true;
    h.bTip = true;
    h.bLog = true;
}

// The head an alarm record starts with: what the device can link (phone
// reports off, recording unless it has no disk, snapshots, FTP, PTZ when it
// has one, its log) and its channel and alarm output counts.
template <typename Record>
void fillAlarmHead(const SimDevice &device, Record &r)
{
    r.bPMS = false;
    r.bHDDRecord = !device.has(QStringLiteral("nohdd"));
    r.bSnap = true;
    r.bFTP = true;
    r.bPtz = device.has(QStringLiteral("ptz"));
    r.bWriteLog = true;
    r.nDigChnCount = device.digital;
    r.nGenChnCount = device.analog;
    r.nAlarmOutCount = device.alarmOut;
}

} // namespace KestrinSim
