// Week schedules for the record and snapshot page tests: days written the way
// devices write them (sections off the half-hour grid, seconds, disabled
// sections, six sections a day), which the pages must give back as read.
#pragma once

#include "kestrinclient.h"

#include <cstring>

namespace ZorvikTest::Schedules {

// One section; mask beside it.
struct Entry {
    tagKestrin_TimeSection section;
    unsigned int mask;
};

// A busy week: Sunday all day, Monday six sections with seconds and an
// end at 23:59:59, Tuesday a disabled section and an off-grid one, the rest
// two sections of two kinds.
inline void busyWeek(tagKestrin_TimeSection (&sheet)[7][NET_N_TSECT], unsigned int (&masks)[7][NET_N_TSECT])
{
    std::memset(sheet, 0, sizeof sheet);
    std::memset(masks, 0, sizeof masks);
    sheet[0][0] = {1, 0, 0, 0, 24, 0, 0};
    masks[0][0] = 1;
    for (int s = 0; s < NET_N_TSECT; ++s) {
        sheet[1][s] = {1, s * 4, 0, 15, s * 4 + 2, 0, s == 5 ? 59 : 30};
        masks[1][s] = s % 2 ? 4 : 1;
    }
    sheet[1][5].endHour = 23;
    sheet[1][5].endMinute = 59;
    sheet[2][0] = {0, 1, 0, 0, 3, 0, 0};
    masks[2][0] = 2;
    sheet[2][1] = {1, 8, 15, 0, 9, 45, 0};
    masks[2][1] = 1 | 2;
    for (int d = 3; d < 7; ++d) {
        sheet[d][0] = {1, d, 0, 0, d + 1, 30, 0};
        masks[d][0] = 1;
        sheet[d][1] = {1, 12, 0, 0, 18, 0, 0};
        masks[d][1] = 4;
    }
}

} // namespace ZorvikTest::Schedules
