#pragma once

#include "storage/DayCount.h"

// The calendar snaps starts, moves and stretches to steps of five minutes.
constexpr int kStepMinutes = 5;
constexpr TDateTime kStepTime = 5.0 / 1440.0;
// Free time and the day's scale end at 23:59.
constexpr TDateTime kLastMinuteOfDay = 1439.0 / 1440.0;

// A minute of the day to the nearest step: 3 and 4 minutes past a step go up, 1 and 2 go down.
// 23:58 and 23:59 give 1440, the midnight that follows.
int RoundMinuteToStep(int minuteOfDay);

// Time of day of the value to the nearest step, seconds dropped: 10:02:59 -> 10:00,
// 10:03 -> 10:05, 23:58 -> 00:00.
TDateTime RoundToStep(TDateTime value);

// A duration to the nearest whole number of steps (halves up), never negative: 0:07 -> 0:05, 0:08 -> 0:10.
TDateTime RoundDurationToStep(TDateTime duration);

// -1, 0 or 1 as a lies before, at or after b; differences below 1e-11 of a day count as equal, so
// times added up from minutes compare as they would on paper.
int CompareTimes(TDateTime a, TDateTime b);
