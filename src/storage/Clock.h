#pragma once

#include "storage/DayCount.h"

// The one source of "now" and "today". Tests and scripted runs fix it; otherwise it follows the
// system clock in local time.
class TClock {
public:
    static TDateTime Now();
    static TDateTime Today();
    static void SetNow(TDateTime value);
    static void Reset();
};
