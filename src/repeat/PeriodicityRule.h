#pragma once

#include <QtGlobal>

#include "storage/DayCount.h"

// Kinds of a repeat rule as stored in KindPeriodicity.
enum TPeriodicityKind : qint8 { pkDaily = 0, pkWeekly = 1, pkMonthly = 2, pkYearly = 3 };

// Ordinal of the weekday form of monthly and yearly rules that stands for the month's last one.
constexpr int kLastWeekdayOrdinal = 4;

// A job's repeat rule, one row of the Periodicity table.
//
// NumDay, dayOfWeek and NumMonth by kind (weekdays Monday = 1 ... Sunday = 7):
//   daily:            interval in days    | 0                         | 0
//   weekly:           interval in weeks   | weekday set, bit 2^(d-1)  | 0
//   monthly, day:     day of month 1..31  | 0                         | interval in months
//   monthly, weekday: ordinal 0..4        | weekday 1..7              | interval in months
//   yearly, day:      day of month 1..31  | 0                         | month index 0..11
//   yearly, weekday:  ordinal 0..4        | weekday 1..7              | month index 0..11
// A day of month past the month's end means its last day; ordinal 4 means the last weekday.
struct TPeriodicityRule {
    TDateTime DateBegin = 0;  // 0: the job does not repeat
    TDateTime DateEnd = 0;    // last day a date may fall on; 0: open-ended
    qint32 NumRepeat = 0;     // count chosen in the editor; the end is always decided by DateEnd
    qint8 KindPeriodicity = pkDaily;
    qint32 NumDay = 0;
    qint32 dayOfWeek = 0;
    qint32 NumMonth = 0;

    bool HasRule() const { return DateBegin != 0; }
    // Monthly and yearly rules: the weekday form rather than a day of the month.
    bool IsWeekdayForm() const { return dayOfWeek > 0; }

    bool operator==(const TPeriodicityRule&) const = default;
};

// True when both rules give the same dates; NumRepeat only serves the editor and is ignored.
bool SameSchedule(const TPeriodicityRule& a, const TPeriodicityRule& b);

// Bit of weekday d (1..7) in the weekday set of a weekly rule.
constexpr qint32 WeekdayBit(int d) { return d >= 1 && d <= 7 ? qint32(1) << (d - 1) : 0; }
