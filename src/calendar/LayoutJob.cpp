/*
 * Derives a job's start, occupied time, visibility in a day and fitting priority from its stored
 * fields, comparing times through CompareTimes.
 */
#include "calendar/LayoutJob.h"

#include <algorithm>

#include "calendar/TimeStep.h"
#include "storage/TimeHelpers.h"

bool TLayoutJob::HasStart() const { return StartTime() > 0; }

TDateTime TLayoutJob::StartTime() const { return NormaliseTime(TimePlanStart); }

// The 0.0 floor keeps negative stored durations from giving a negative length.
TDateTime TLayoutJob::Occupied() const { return std::max({TimePlanExecution, TimeFactExecution, 0.0}); }

bool TLayoutJob::IsShownInDay(TDateTime date, TDateTime minDuration) const {
    return IsSameDay(JobDate, date) && !NotShowInWorkDay
        && (CompareTimes(TimePlanExecution, minDuration) >= 0 || CompareTimes(TimeFactExecution, minDuration) >= 0);
}

int CompareJobs(const TLayoutJob& a, const TLayoutJob& b) {
    // For example, with equal weights a job linked to a task compares greater than one without, so
    // it is fitted first.
    if (a.Weight != b.Weight) return a.Weight > b.Weight ? 1 : -1;
    const bool taskA = a.FIDTask != 0;
    const bool taskB = b.FIDTask != 0;
    if (taskA != taskB) return taskA ? 1 : -1;
    const bool projectA = a.FidProject > 0;
    const bool projectB = b.FidProject > 0;
    if (projectA != projectB) return projectA ? 1 : -1;
    return CompareTimes(a.TimePlanExecution, b.TimePlanExecution);
}
