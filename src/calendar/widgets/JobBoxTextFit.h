#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>

// The lines of a job box's text that fit the box whole: each within the width between the start
// square and the bars, as many as the height takes. When text is left over, the last line shown
// ends in "…". A box too short for the normal margins shows one line in the middle of its frame,
// in a smaller font when the box's own does not fit; one too short even for a font of 8 pixels
// shows none (its hint still has the text).
class TJobBoxTextFit {
public:
    static TJobBoxTextFit Of(const QString& caption, const QFont& font, int boxWidth, int boxHeight);

    // The font to draw with, and where the lines stand, one under the other at its line spacing.
    QFont Font;
    QRect Area;
    QStringList Lines;
    int LineSpacing = 0;
    int Ascent = 0;
};
