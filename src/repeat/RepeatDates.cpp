/*
 * Computes the next date of a repeat rule. NextRepeatDate strips the time from x, hands the day to
 * one helper chosen by kind and form, and discards a result that is 0 or past DateEnd. Each helper
 * returns a date strictly after its input, or 0 for values it cannot use. NextWeekdayAfter and
 * NthWeekdayOfMonth are the weekday arithmetic the weekly, monthly and yearly helpers build on.
 */
#include "repeat/RepeatDates.h"

#include <algorithm>

namespace {

bool IsWeekday(int d) { return d >= 1 && d <= 7; }

QDate FirstOfMonth(const QDate& date) { return QDate(date.year(), date.month(), 1); }

// Day `day` of the month, or the month's last day when it is shorter.
TDateTime ClampedDay(int year, int month, int day) {
    const QDate first(year, month, 1);
    // Day 31 in February 2011 gives 28 February.
    return EncodeDate(year, month, std::min(day, first.daysInMonth()));
}

TDateTime NextDaily(const TPeriodicityRule& rule, TDateTime x) {
    // An interval below 1 gives 0 rather than a series that never advances.
    return rule.NumDay >= 1 ? x + rule.NumDay : 0;
}

TDateTime NextWeekly(const TPeriodicityRule& rule, TDateTime x) {
    if (rule.NumDay < 1) return 0;
    TDateTime b = 0;
    for (int d = 1; d <= 7; ++d) {
        if (!(rule.dayOfWeek & WeekdayBit(d))) continue;
        const TDateTime candidate = NextWeekdayAfter(d, x);
        if (b == 0 || candidate < b) b = candidate;
    }
    if (b == 0) return 0;
    // Reaching into the next week means the current week is done: skip the idle weeks.
    if (StartOfTheWeek(b) > StartOfTheWeek(x)) b += (rule.NumDay - 1) * 7;
    return b;
}

TDateTime NextMonthlyByDay(const TPeriodicityRule& rule, TDateTime x) {
    if (rule.NumDay < 1 || rule.NumMonth < 1) return 0;
    const QDate date = DaysToDate(x);
    // Day 31 in a 30-day month counts as the 30th, so being on the 30th means this month's date
    // has passed.
    const int dayThisMonth = std::min(rule.NumDay, date.daysInMonth());
    // Day 15 monthly: from 10 March months is 0, giving 15 March; from 15 March months is 1,
    // giving 15 April.
    const int months = date.day() >= dayThisMonth ? rule.NumMonth : rule.NumMonth - 1;
    // Stepping from the 1st keeps addMonths from clamping the day; the rule's day is clamped
    // separately for the target month.
    const QDate target = FirstOfMonth(date).addMonths(months);
    return ClampedDay(target.year(), target.month(), rule.NumDay);
}

TDateTime NextMonthlyByWeekday(const TPeriodicityRule& rule, TDateTime x) {
    if (rule.NumMonth < 1) return 0;
    // Stored ordinals count from 0 and NthWeekdayOfMonth from 1, so ordinal 4 becomes n = 5, the
    // last.
    const int n = rule.NumDay + 1;
    const QDate date = DaysToDate(x);
    const TDateTime thisMonth = NthWeekdayOfMonth(date.year(), date.month(), n, rule.dayOfWeek);
    if (thisMonth == 0) return 0;
    // x before this month's date with interval 1 gives months 0, this month's date.
    const int months = x < thisMonth ? rule.NumMonth - 1 : rule.NumMonth;
    const QDate target = FirstOfMonth(date).addMonths(months);
    return NthWeekdayOfMonth(target.year(), target.month(), n, rule.dayOfWeek);
}

TDateTime NextYearlyByDay(const TPeriodicityRule& rule, TDateTime x) {
    const int month = rule.NumMonth + 1;
    if (rule.NumDay < 1 || month < 1 || month > 12) return 0;
    const int year = DaysToDate(x).year();
    const TDateTime b = ClampedDay(year, month, rule.NumDay);
    // Day 29, month index 1, from 1 March 2011: this year's clamped date 28 February is not after
    // x, so 29 February 2012 is returned.
    return b > x ? b : ClampedDay(year + 1, month, rule.NumDay);
}

TDateTime NextYearlyByWeekday(const TPeriodicityRule& rule, TDateTime x) {
    const int month = rule.NumMonth + 1;
    const int n = rule.NumDay + 1;
    const int year = DaysToDate(x).year();
    const TDateTime b = NthWeekdayOfMonth(year, month, n, rule.dayOfWeek);
    if (b == 0) return 0;
    return b > x ? b : NthWeekdayOfMonth(year + 1, month, n, rule.dayOfWeek);
}

}  // namespace

TDateTime NextWeekdayAfter(int d, TDateTime x) {
    if (!IsWeekday(d)) return 0;
    const TDateTime day = DateOf(x);
    // x a Wednesday (3), d Monday (1): (1 - 3 + 7) % 7 = 5 days ahead; d Wednesday gives 0,
    // replaced by a full week.
    const int ahead = (d - DayOfTheWeek(day) + 7) % 7;
    return day + (ahead == 0 ? 7 : ahead);
}

TDateTime NthWeekdayOfMonth(int year, int month, int n, int w) {
    if (month < 1 || month > 12 || n < 1 || n > 5 || !IsWeekday(w)) return 0;
    const QDate first(year, month, 1);
    if (n < 5) {
        // 1st a Thursday (4), w Monday (1): (1 - 4 + 7) % 7 = 3, so Monday the 4th; the n-th adds
        // whole weeks, and n <= 4 stays within day 28, which every month has.
        const int firstDay = 1 + (w - first.dayOfWeek() + 7) % 7;
        return EncodeDate(year, month, firstDay + 7 * (n - 1));
    }
    const QDate last(year, month, first.daysInMonth());
    // Counting back from the last day: a Sunday (7) and w Friday (5) go 2 days back.
    return EncodeDate(year, month, last.day() - (last.dayOfWeek() - w + 7) % 7);
}

TDateTime NextRepeatDate(const TPeriodicityRule& rule, TDateTime x) {
    const TDateTime day = DateOf(x);
    TDateTime b = 0;
    switch (rule.KindPeriodicity) {
    case pkDaily: b = NextDaily(rule, day); break;
    case pkWeekly: b = NextWeekly(rule, day); break;
    case pkMonthly: b = rule.IsWeekdayForm() ? NextMonthlyByWeekday(rule, day) : NextMonthlyByDay(rule, day); break;
    case pkYearly: b = rule.IsWeekdayForm() ? NextYearlyByWeekday(rule, day) : NextYearlyByDay(rule, day); break;
    default: break;
    }
    // DateEnd is inclusive; 0 means open-ended.
    if (b == 0 || (rule.DateEnd != 0 && b > rule.DateEnd)) return 0;
    return b;
}
