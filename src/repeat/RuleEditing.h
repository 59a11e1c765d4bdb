#pragma once

#include "repeat/PeriodicityRule.h"

// Widget-free part of the repeat rule editor: what its pages show for a date, how its controls
// make up a rule, and the end date it derives from a number of repetitions.

// The three numbers one page of the editor edits (meaning by kind: see TPeriodicityRule).
struct TRepeatValues {
    qint32 NumDay = 0;
    qint32 dayOfWeek = 0;
    qint32 NumMonth = 0;

    bool operator==(const TRepeatValues&) const = default;
};

// How the series ends, as chosen by the editor's radio buttons.
enum TRepeatEndMode { emNoEnd = 0, emAfterCount = 1, emAtDate = 2 };

// Ranges of the editor's spin edits and the count it starts with.
constexpr int kMaxDailyInterval = 31;
constexpr int kMaxWeeklyInterval = 4;
constexpr int kMaxMonthlyInterval = 31;
constexpr int kMaxDayOfMonth = 31;
constexpr int kMaxRepeatCount = 31;
constexpr int kDefaultRepeatCount = 10;

// Values a page starts with for date x; weekdayForm picks the second half of the monthly and
// yearly pages. Daily: the day of the month of x as the interval. Weekly: x's weekday with an
// interval of 1 (a page that already shows an interval keeps it). Monthly: x's day, or x's weekday
// and its ordinal, every month. Yearly: the same in x's month. The ordinal is (day - 1) div 7, so
// days 29..31 give "last".
TRepeatValues PresetValues(TPeriodicityKind kind, bool weekdayForm, TDateTime x);

TRepeatValues ValuesOf(const TPeriodicityRule& rule);

// The end mode the editor shows for a stored rule: a count wins over an end date.
TRepeatEndMode EndModeOf(const TPeriodicityRule& rule);

// The rule made up from the editor's controls. endDate is used by both emAfterCount (where it is
// the computed CalcEndDate) and emAtDate; count only by emAfterCount.
TPeriodicityRule ComposeRule(TDateTime dateBegin, TPeriodicityKind kind, const TRepeatValues& values,
                             TRepeatEndMode mode, int count, TDateTime endDate);

// Date of the count-th repetition after baseDate under the rule, its DateEnd ignored (count 5 of a
// daily rule from 1 March: 6 March). When the rule runs out earlier, the last date it reached;
// baseDate itself when it yields none.
TDateTime CalcEndDate(const TPeriodicityRule& rule, TDateTime baseDate, int count);
