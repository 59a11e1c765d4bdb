#pragma once

#include "calendar/TimeScale.h"

class QPainter;
class QPalette;
class QRect;

// The column's background in day pixels: the ruler with hours and ticks (not compact), the past
// in window colour and the time still ahead in green, and the hour, half-hour and quarter lines.
class TDayBackgroundPainter {
public:
    struct TParams {
        TTimeScale Scale;
        int Width = 0;
        int RulerWidth = 0;
        bool Compact = false;
        // Day pixel of the present moment: the whole day for a past date, 0 for a future one.
        int NowPixel = 0;
    };

    // Paints the day pixels [dirty.top, dirty.bottom] of the column.
    static void Paint(QPainter& painter, const QPalette& palette, const TParams& params, const QRect& dirty);
};
