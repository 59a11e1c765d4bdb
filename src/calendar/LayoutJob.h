#pragma once

#include "storage/DayCount.h"

// What the day column needs to know of a job to place it. Filled from a row of the day's job query
// (columns of the same names); Weight is the weight of the job's importance, see TImportanceWeights.
struct TLayoutJob {
    int IDJob = 0;
    TDateTime JobDate = 0;
    // Start time of day, 0 when the job has none (it is then placed automatically).
    TDateTime TimePlanStart = 0;
    // true: the start is approximate; false: firm.
    bool TimePlanStartisPlan = false;
    TDateTime TimePlanExecution = 0;
    TDateTime TimeFactExecution = 0;
    bool NotShowInWorkDay = false;
    int FIDTask = 0;
    int FidProject = 0;
    int FidImportance = 0;
    int Weight = 0;

    // A start time counts when it lies at 00:01 or later; seconds are ignored.
    bool HasStart() const;
    // The start as a time of day, whole minutes.
    TDateTime StartTime() const;
    // Time the job takes in the column: the longer of its planned and spent times.
    TDateTime Occupied() const;
    // Whether the day column of the date lays the job out: dated that day, not hidden from the
    // working day, and planned or spent for at least minDuration (the setting
    // MinJobDurationForShowInWorkDay).
    bool IsShownInDay(TDateTime date, TDateTime minDuration) const;
};

// Priority of jobs without a start time, -1, 0 or 1; the first difference decides: heavier
// importance, then linked to a task, then with a project, then longer planned time compares greater.
int CompareJobs(const TLayoutJob& a, const TLayoutJob& b);
