/*
 * Splits the width right of the ruler into equal lanes. For example, width 200, ruler 40 and 2
 * lanes give (200−40−6−2)/2 = 76, so lane 1 starts at 40+3+78 = 121.
 */
#include "calendar/LaneGeometry.h"

#include <algorithm>

TLaneGeometry TLaneGeometry::Of(int clientWidth, int rulerWidth, int lane, int laneCount) {
    const int count = std::max(laneCount, 1);
    const int width = (clientWidth - rulerWidth - 6 - 2 * (count - 1)) / count;
    return {rulerWidth + 3 + (width + 2) * lane, std::max(width, 0)};
}
