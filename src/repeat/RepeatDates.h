#pragma once

#include "repeat/PeriodicityRule.h"

// The first date after x (time of day ignored) on weekday d (Monday = 1); x + 7 when x itself
// falls on d. 0 for a weekday outside 1..7.
TDateTime NextWeekdayAfter(int d, TDateTime x);

// The n-th weekday w (Monday = 1) of a month (1..12); n = 5 is the last one of the month.
// 0 when an argument lies outside its range.
TDateTime NthWeekdayOfMonth(int year, int month, int n, int w);

// The first date of the rule strictly after x, as a whole date, or 0 when the rule yields none:
// past DateEnd, a weekly rule without weekdays, or values out of range (an interval below 1, a
// month index outside 0..11, ...), which would otherwise stall or run a series backwards.
TDateTime NextRepeatDate(const TPeriodicityRule& rule, TDateTime x);
