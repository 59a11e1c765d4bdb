/*
 * Compares two rules ignoring NumRepeat: b is copied with a's count, then compared whole.
 */
#include "repeat/PeriodicityRule.h"

bool SameSchedule(const TPeriodicityRule& a, const TPeriodicityRule& b) {
    TPeriodicityRule withCount = b;
    withCount.NumRepeat = a.NumRepeat;
    return a == withCount;
}
