#pragma once

#include "storage/DayCount.h"

// Vertical scale of a day column: the whole day (24 hours) spans PixelsPerDay pixels, 00:00 at the top.
class TTimeScale {
public:
    explicit TTimeScale(int pixelsPerDay = 0) : FPixelsPerDay(pixelsPerDay) {}

    int PixelsPerDay() const { return FPixelsPerDay; }

    // Pixel of the value's time of day (durations: their length in pixels); halves go to the even pixel.
    int TimeToPixels(TDateTime value) const;
    // Time of day at a pixel; 0 while there is no scale.
    TDateTime PixelsToTime(int pixels) const;
    // Length of a pixel distance, signed and not wrapped into a day; 0 while there is no scale.
    TDateTime PixelsToDuration(int pixels) const;
    // Time of day at a pixel to the nearest 5 minutes, and that time's pixel.
    TDateTime SnapTime(int pixels) const;
    int SnapPixels(int pixels) const;
    // Pixels of one 5-minute step: the drag threshold and move step of the boxes.
    int StepPixels() const;

    // Scale at which the given number of hours fills the screen height: round(height / (hours / 24)),
    // halves to even. Hours outside 4..23 are clamped into that range.
    static int PixelsPerDayFor(int screenHeight, int hoursVisible);

    static constexpr int kMinHoursVisible = 4;
    static constexpr int kMaxHoursVisible = 23;

private:
    int FPixelsPerDay;
};
