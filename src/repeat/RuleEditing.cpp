/*
 * Links the repeat editor's controls and TPeriodicityRule: preset values for a date, the values
 * and end mode read out of a stored rule, a rule composed back from controls, and an end date
 * found by stepping NextRepeatDate a given number of times.
 */
#include "repeat/RuleEditing.h"

#include "repeat/RepeatDates.h"

TRepeatValues PresetValues(TPeriodicityKind kind, bool weekdayForm, TDateTime x) {
    const QDate date = DaysToDate(x);
    const int weekday = date.dayOfWeek();
    // The 15th gives 14 / 7 = 2, the third such weekday of the month.
    const int ordinal = (date.day() - 1) / 7;
    switch (kind) {
    case pkDaily: return {date.day(), 0, 0};
    case pkWeekly: return {1, WeekdayBit(weekday), 0};
    case pkMonthly: return weekdayForm ? TRepeatValues{ordinal, weekday, 1} : TRepeatValues{date.day(), 0, 1};
    case pkYearly:
        // month() counts from 1 and NumMonth from 0, hence the -1.
        return weekdayForm ? TRepeatValues{ordinal, weekday, date.month() - 1}
                           : TRepeatValues{date.day(), 0, date.month() - 1};
    }
    return {};
}

TRepeatValues ValuesOf(const TPeriodicityRule& rule) { return {rule.NumDay, rule.dayOfWeek, rule.NumMonth}; }

TRepeatEndMode EndModeOf(const TPeriodicityRule& rule) {
    if (rule.NumRepeat != 0) return emAfterCount;
    return rule.DateEnd != 0 ? emAtDate : emNoEnd;
}

TPeriodicityRule ComposeRule(TDateTime dateBegin, TPeriodicityKind kind, const TRepeatValues& values,
                             TRepeatEndMode mode, int count, TDateTime endDate) {
    TPeriodicityRule rule;
    rule.DateBegin = dateBegin;
    rule.KindPeriodicity = kind;
    rule.NumDay = values.NumDay;
    rule.dayOfWeek = values.dayOfWeek;
    rule.NumMonth = values.NumMonth;
    // Count and end date are kept only in the modes that use them, so an emNoEnd rule stores both
    // as 0 and reads back as emNoEnd in EndModeOf.
    rule.NumRepeat = mode == emAfterCount ? count : 0;
    rule.DateEnd = mode == emNoEnd ? 0 : endDate;
    return rule;
}

TDateTime CalcEndDate(const TPeriodicityRule& rule, TDateTime baseDate, int count) {
    TPeriodicityRule openEnded = rule;
    // Without clearing it, a stored end would make NextRepeatDate return 0 and stop the stepping
    // early.
    openEnded.DateEnd = 0;
    TDateTime last = DateOf(baseDate);
    // Each step is strictly after the previous date; count 0 or less returns baseDate's day.
    for (int i = 0; i < count; ++i) {
        const TDateTime next = NextRepeatDate(openEnded, last);
        if (next == 0) break;
        last = next;
    }
    return last;
}
