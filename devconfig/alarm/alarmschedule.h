// The cells of a day of an alarm schedule and the device's sections of that
// day: 48 half-hour cells, cell c covering minutes 30c to 30c + 30.  Pure
// conversions, shared by the week schedule dialog and its tests.
#pragma once

#include "kestrinclient.h"

#include <array>

namespace AlarmSchedule {

constexpr int kCells = 48;
constexpr int kCellMinutes = 30;
constexpr int kDayMinutes = 1440;
// Runs a day may hold after an edit with the mouse.
constexpr int kMaxEditedRuns = 4;

using DayCells = std::array<bool, kCells>;

// The cells of a day's six sections: each enabled section sets the cells
// from start / 30 up to, not including, end / 30 (hours and minutes;
// seconds are ignored).  Cells outside the day are never set, so a section
// with impossible times sets only what lies inside 0..47, if anything.
DayCells cellsOfDay(const tagKestrin_TimeSection *day);

// Writes the cells back as the day's six sections: the runs of set cells
// from the start of the day, each enabled with whole half-hour bounds (a
// run to the end of the day ends 24:00:00), the sections after the last run
// disabled as 00:00:00-24:00:00.  Returns the number of runs written.
int writeDay(const DayCells &cells, tagKestrin_TimeSection *day);

// The number of runs of set cells.
int runCount(const DayCells &cells);

} // namespace AlarmSchedule
