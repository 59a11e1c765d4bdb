#pragma once

#include "storage/DayCount.h"

// What the day column's layout takes from the program settings and the column itself.
struct TDayLayoutSettings {
    // The date shown; only its whole days count.
    TDateTime Date = 0;
    // Setting DefaultTimeStart: where free time begins on any day but today (time of day).
    TDateTime DefaultTimeStart = 0;
    // Pixels of the whole day (24 hours), see TTimeScale::PixelsPerDayFor.
    int PixelsPerDay = 0;
};
