/*
 * Converts between a day's time sections and its half-hour cells. cellsOfDay merges overlapping
 * sections, since both set the same cells, and writeDay turns each unbroken run of cells back into
 * one section.
 */
#include "alarmschedule.h"

#include <algorithm>

namespace AlarmSchedule {

namespace {

constexpr int kEndOfDayHour = 24;

// Minutes of a time in 64 bits: a device may send any hour.
qint64 minutesOf(int32_t hour, int32_t minute)
{
    return qint64(hour) * 60 + minute;
}

} // namespace

DayCells cellsOfDay(const tagKestrin_TimeSection *day)
{
    DayCells cells{};
    if (!day)
        return cells;
    for (int s = 0; s < NET_N_TSECT; ++s) {
        const tagKestrin_TimeSection &section = day[s];
        if (section.enable == 0)
            continue;
        const qint64 start = minutesOf(section.startHour, section.startMinute);
        const qint64 end = minutesOf(section.endHour, section.endMinute);
        if (start >= end)
            continue;
        // Both bounds round down: 08:10 to 09:50 is minutes 490 to 590 and sets cells 16 to 18,
        // which is 08:00 to 09:30. A section of 10:10 to 10:20 sets nothing.
        const qint64 first = std::max<qint64>(start / kCellMinutes, 0);
        const qint64 last = std::min<qint64>(end / kCellMinutes, kCells); // not included
        for (qint64 c = first; c < last; ++c)
            cells[size_t(c)] = true;
    }
    return cells;
}

int writeDay(const DayCells &cells, tagKestrin_TimeSection *day)
{
    if (!day)
        return 0;
    int runs = 0;
    int c = 0;
    while (c < kCells && runs < NET_N_TSECT) {
        if (!cells[size_t(c)]) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < kCells && cells[size_t(c)])
            ++c;
        const int start = first * kCellMinutes;
        const int end = c * kCellMinutes;
        // Cells 46 and 47 give first 46 and c 48, so the section runs from 23:00 to 24:00. Runs
        // beyond NET_N_TSECT are not written.
        day[runs++] = tagKestrin_TimeSection{1, start / 60, start % 60, 0, end / 60, end % 60, 0};
    }
    for (int s = runs; s < NET_N_TSECT; ++s)
        day[s] = tagKestrin_TimeSection{0, 0, 0, 0, kEndOfDayHour, 0, 0};
    return runs;
}

// Counts the cells that start a run, without the limit of writeDay, so the result can exceed the
// number of sections.
int runCount(const DayCells &cells)
{
    int runs = 0;
    for (int c = 0; c < kCells; ++c)
        if (cells[size_t(c)] && (c == 0 || !cells[size_t(c - 1)]))
            ++runs;
    return runs;
}

} // namespace AlarmSchedule
