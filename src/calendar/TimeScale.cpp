#include "calendar/TimeScale.h"

#include <algorithm>
#include <cmath>

#include "calendar/TimeStep.h"

namespace {

// Fractional part, keeping the sign like the whole-day part does.
double Frac(double value) { return value - std::trunc(value); }

// Round half to even. Minute times are not exact in binary, so a product that is a half on paper
// (603 minutes at 1200 pixels a day = 502.5) can land a hair off it; settling the product to a
// millionth of a pixel first keeps such halves halves.
int RoundHalfEven(double value) {
    const double settled = std::nearbyint(value * 1e6) / 1e6;
    const double floor = std::floor(settled);
    const double rest = settled - floor;
    if (rest > 0.5) return static_cast<int>(floor) + 1;
    if (rest < 0.5) return static_cast<int>(floor);
    const int even = static_cast<int>(floor);
    return even % 2 == 0 ? even : even + 1;
}

} // namespace

int TTimeScale::TimeToPixels(TDateTime value) const { return RoundHalfEven(Frac(value) * FPixelsPerDay); }

TDateTime TTimeScale::PixelsToTime(int pixels) const {
    if (FPixelsPerDay <= 0) return 0;
    return Frac(static_cast<double>(pixels) / FPixelsPerDay);
}

TDateTime TTimeScale::PixelsToDuration(int pixels) const {
    return FPixelsPerDay <= 0 ? 0 : static_cast<double>(pixels) / FPixelsPerDay;
}

TDateTime TTimeScale::SnapTime(int pixels) const { return RoundToStep(PixelsToTime(pixels)); }

int TTimeScale::SnapPixels(int pixels) const { return TimeToPixels(SnapTime(pixels)); }

int TTimeScale::StepPixels() const { return TimeToPixels(kStepTime); }

int TTimeScale::PixelsPerDayFor(int screenHeight, int hoursVisible) {
    const int hours = std::clamp(hoursVisible, kMinHoursVisible, kMaxHoursVisible);
    const long long numerator = 24LL * screenHeight;
    long long quotient = numerator / hours;
    const long long twiceRest = 2 * (numerator % hours);
    if (twiceRest > hours || (twiceRest == hours && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient);
}
