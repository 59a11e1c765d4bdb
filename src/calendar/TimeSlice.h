#pragma once

#include "storage/DayCount.h"

// A stretch of free time of the day, both ends times of day.
struct TTimeSlice {
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
};
