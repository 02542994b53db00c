// What the record-plan pages share: the channel limit of a plan, the record
// type bits of a period and the times of a day.
#pragma once

namespace RecordPlan {

constexpr int kMaxChannels = 36;
constexpr int kDays = 7;          // 0 = Sunday ... 6 = Saturday
constexpr int kPeriodsPerDay = 6;

constexpr int kTypeAlarm = 1;
constexpr int kTypeMotion = 2;    // "Smart alert"
constexpr int kTypeNormal = 4;

constexpr int kDayEndSecond = 86399; // stands for 24:00

} // namespace RecordPlan
