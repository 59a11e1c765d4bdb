#pragma once

#include "calendar/widgets/JobBoxTextFit.h"

class QPainter;
class TJobBox;

// Draws a job box: shadow, body with frame, start square, check, time bars, marks and the text that
// fits whole.
class TJobBoxPainter {
public:
    static void Paint(QPainter& painter, const TJobBox& box);
    // The lines of the box's text that are drawn, and where.
    static TJobBoxTextFit TextOf(const TJobBox& box);

private:
    static void PaintShadow(QPainter& painter, int width, int height);
    static void PaintCheck(QPainter& painter);
    static void PaintSeriesMark(QPainter& painter, int x, int y, bool modified);
    static void PaintReminderMark(QPainter& painter, int x, int y);
};
