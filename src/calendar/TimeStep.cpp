/*
 * Snaps times of day and durations to five-minute steps and compares times with a small tolerance,
 * all in fractions of a day, where one day is 1.0 and a minute is 1/1440.
 */
#include "calendar/TimeStep.h"

#include <cmath>

int RoundMinuteToStep(int minuteOfDay) {
    const int rest = minuteOfDay % kStepMinutes;
    return minuteOfDay - rest + (rest >= 3 ? kStepMinutes : 0);
}

TDateTime RoundToStep(TDateTime value) {
    // The % 1440 turns the 1440 given for 23:58 and 23:59 into 0, so those times come back as
    // midnight.
    return (RoundMinuteToStep(MinuteOfDay(value)) % 1440) / 1440.0;
}

TDateTime RoundDurationToStep(TDateTime duration) {
    // Settled to a millionth of a minute first: minutes are not exact in binary.
    const double minutes = std::nearbyint(duration * 1440.0 * 1e6) / 1e6;
    const double steps = std::floor(minutes / kStepMinutes + 0.5);
    return steps <= 0 ? 0 : steps * kStepMinutes / 1440.0;
}

int CompareTimes(TDateTime a, TDateTime b) {
    const double difference = std::round((a - b) * 1e11);
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}
