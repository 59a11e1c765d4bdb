#pragma once

#include "storage/DayCount.h"

// Jobs of one date with their planned and spent time.
struct TDayTotals {
    int Count = 0;
    TDateTime Plan = 0;
    TDateTime Fact = 0;
};
