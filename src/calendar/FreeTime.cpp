/*
 * Keeps a day's free time as disjoint slices, earliest first, which shrink as placed and fitted
 * jobs are cut out. All comparisons go through CompareTimes.
 */
#include "calendar/FreeTime.h"

#include "calendar/TimeStep.h"

void TFreeTime::Reset(TDateTime begin, TDateTime end) {
    FSlices.clear();
    if (CompareTimes(begin, end) <= 0) FSlices.push_back({begin, end});
}

void TFreeTime::Cut(TDateTime start, TDateTime end) {
    // Walks from the last slice to the first, so inserting or erasing at i does not shift slices
    // not yet visited. For example, cutting [10:00, 11:00] from [9:00, 18:00] leaves [9:00, 10:00]
    // and [11:00, 18:00].
    for (int i = static_cast<int>(FSlices.size()) - 1; i >= 0; --i) {
        TTimeSlice& slice = FSlices[i];
        if (CompareTimes(start, slice.StartTime) > 0) {
            if (CompareTimes(end, slice.EndTime) < 0) {
                const TTimeSlice later{end, slice.EndTime};
                slice.EndTime = start;
                FSlices.insert(FSlices.begin() + i + 1, later);
            } else if (CompareTimes(start, slice.EndTime) < 0) {
                slice.EndTime = start;
            }
        } else if (CompareTimes(end, slice.StartTime) >= 0) {
            if (CompareTimes(end, slice.EndTime) < 0)
                slice.StartTime = end;
            else
                FSlices.erase(FSlices.begin() + i);
        }
    }
}

bool TFreeTime::Fit(TDateTime duration, TDateTime& start) {
    for (const TTimeSlice& slice : FSlices) {
        // First fit: the earliest slice that is long enough wins, even when a later slice fits
        // more closely.
        if (CompareTimes(slice.EndTime - slice.StartTime, duration) >= 0) {
            start = slice.StartTime;
            Cut(start, start + duration);
            return true;
        }
    }
    return false;
}

TDateTime TFreeTime::Beginning(TDateTime date, TDateTime now, TDateTime defaultTimeStart) {
    const bool useNow = IsSameDay(date, now) && CompareTimes(TimeOf(now), TimeOf(defaultTimeStart)) > 0;
    // The chosen moment becomes a minute of the day, is rounded to the step, and is divided by
    // 1440 to get a fraction of a day.
    return RoundMinuteToStep(MinuteOfDay(useNow ? now : defaultTimeStart)) / 1440.0;
}
