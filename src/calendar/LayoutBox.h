#pragma once

#include "storage/DayCount.h"

// Where the day column shows one job. Pixels count from 00:00 at the top of the day, without scrolling.
struct TLayoutBox {
    int IDJob = 0;
    // false: the job has no place in the column (no start time and no free time long enough); hidden.
    bool Placed = false;
    // Time of day the box starts at; 0 while not placed.
    TDateTime Start = 0;
    // The longer of the job's planned and spent times: what the box occupies.
    TDateTime Duration = 0;
    int Top = 0;
    // The longer duration's pixels less 2, so that a job ending at 11:00 does not touch one that
    // starts at 11:00; never negative.
    int Height = 0;
    // Lane of the box (0-based) within its group of overlapping boxes, and the number of lanes there.
    int Lane = 0;
    int LaneCount = 1;

    TDateTime End() const { return Start + Duration; }
    int Bottom() const { return Top + Height; }
};
