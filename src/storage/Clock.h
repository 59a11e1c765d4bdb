#pragma once

#include "storage/DayCount.h"

// The one source of "now" and "today". Tests and scripted runs fix it; otherwise it follows the
// system clock in local time.
class TClock {
public:
    static TDateTime Now();
    static TDateTime Today();
    static void SetNow(TDateTime value);
    // A clock that runs on from the given moment (a scripted run started "just before" something).
    static void StartAt(TDateTime value);
    static void Reset();
};
