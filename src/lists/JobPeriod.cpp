/*
 * Builds the page periods of the job list, either around today or around a chosen span, and
 * corrects a chosen span after the user moves one of its ends. Every date is cut to the whole day
 * first, so a time of day never shifts a boundary.
 */
#include "lists/JobPeriod.h"

namespace {

TJobPeriod Day(TDateTime day) { return {day, day}; }

}  // namespace

TJobPagePeriods RelativeJobPeriods(TDateTime today) {
    today = DateOf(today);
    TJobPagePeriods pages;
    pages.Previous = Day(today - 1);
    pages.Current = Day(today);
    pages.Next = Day(today + 1);
    const int weekday = DayOfTheWeek(today);
    // On a Friday or Saturday, a day a week ahead lies in the following week, and that week's
    // start is the coming Monday.
    pages.MondayShown = weekday == 5 || weekday == 6;
    if (pages.MondayShown) pages.Monday = Day(StartOfTheWeek(today + 7));
    pages.WeekShown = true;
    const TDateTime afterTomorrow = today + 2;
    pages.Week = {afterTomorrow, StartOfTheWeek(afterTomorrow) + 6};
    return pages;
}

TJobPagePeriods ChosenJobPeriods(TDateTime start, TDateTime end) {
    start = DateOf(start);
    end = DateOf(end);
    // Both ends count: a span from the 3rd to the 5th gives 3, so Next runs from the 6th to the
    // 8th and Previous from the 31st to the 2nd.
    const TDateTime length = end - start + 1;
    TJobPagePeriods pages;
    pages.Current = {start, end};
    pages.Next = {start + length, end + length};
    pages.Previous = {start - length, end - length};
    return pages;
}

TJobPeriod StartMoved(TJobPeriod period) {
    if (DateOf(period.From) > DateOf(period.To)) period.To = DateOf(period.From) + 7;
    return period;
}

TJobPeriod EndMoved(TJobPeriod period) {
    if (DateOf(period.To) < DateOf(period.From)) period.From = DateOf(period.To) - 1;
    return period;
}
