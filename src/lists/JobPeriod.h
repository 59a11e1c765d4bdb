#pragma once

#include "storage/DayCount.h"

// A span of whole days, both ends included.
struct TJobPeriod {
    TDateTime From = 0;
    TDateTime To = 0;
    bool operator==(const TJobPeriod&) const = default;
};

// The periods of the pages of the job list view. Relative to today: yesterday, today, tomorrow,
// next Monday (only on a Friday or a Saturday, when the week ends before it) and the rest of the
// week from the day after tomorrow. For a chosen period: the period itself and the periods of the
// same length just before and just after it.
struct TJobPagePeriods {
    TJobPeriod Previous;
    TJobPeriod Current;
    TJobPeriod Next;
    bool MondayShown = false;
    TJobPeriod Monday;
    bool WeekShown = false;
    TJobPeriod Week;
};

TJobPagePeriods RelativeJobPeriods(TDateTime today);
TJobPagePeriods ChosenJobPeriods(TDateTime start, TDateTime end);

// The chosen period after the user moved one end: a start after the end moves the end to a week
// after the start; an end before the start moves the start to the day before the end.
TJobPeriod StartMoved(TJobPeriod period);
TJobPeriod EndMoved(TJobPeriod period);
