#pragma once

// Horizontal place of a box in its lane. The job area keeps 3 pixels free at each side and 2 pixels
// between lanes; all lanes of a group are equally wide.
struct TLaneGeometry {
    int Left = 0;
    int Width = 0;

    // clientWidth: the column's width; rulerWidth: the time ruler at its left (0 when it has none).
    static TLaneGeometry Of(int clientWidth, int rulerWidth, int lane, int laneCount);
};
