#pragma once

#include <vector>

#include "calendar/TimeSlice.h"

// The free time of a day as disjoint slices, earliest first, from which the jobs placed
// automatically take their time. All comparisons ignore differences below 1e-11 of a day.
class TFreeTime {
public:
    // One slice [begin, end]; none when begin lies after end.
    void Reset(TDateTime begin, TDateTime end);
    // Takes [start, end] out of every slice it touches; a slice cut in the middle splits in two.
    void Cut(TDateTime start, TDateTime end);
    // The earliest slice at least duration long gives its start, and the job's time is cut from it.
    // false when no slice is long enough.
    bool Fit(TDateTime duration, TDateTime& start);
    const std::vector<TTimeSlice>& Slices() const { return FSlices; }

    // Where free time begins on the date, to the nearest 5 minutes: on today's date the present
    // moment once it is past defaultTimeStart, otherwise defaultTimeStart. When rounding carries it
    // past 23:59 the result is 1 (next midnight) and the day has no free time left.
    static TDateTime Beginning(TDateTime date, TDateTime now, TDateTime defaultTimeStart);

private:
    std::vector<TTimeSlice> FSlices;
};
