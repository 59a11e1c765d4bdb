#pragma once

#include <span>
#include <vector>

#include "calendar/LayoutBox.h"

// Puts overlapping boxes side by side. Boxes overlap when their closed pixel spans [Top, Bottom]
// meet (touching counts); only placed boxes take part. A group is everything reachable through
// overlaps; each member gets its own lane, numbered in the order of a depth-first search that visits
// boxes in their order in the column, and every member gets the group's size as its lane count.
// The order of the boxes in the vector is their order in the column.
class TLaneAssigner {
public:
    // A span of pixels [Top, Bottom] whose boxes need new lanes.
    struct TBand {
        int Top;
        int Bottom;
    };

    void AssignAll(std::vector<TLayoutBox>& boxes);
    // A box went from [top1, top1 + height1] to [top2, top2 + height2]: the groups of the boxes that
    // meet the band spanning both get new lanes; all other boxes keep theirs.
    void RelayBand(std::vector<TLayoutBox>& boxes, int top1, int height1, int top2, int height2);
    // The same for several bands at once.
    void RelayBands(std::vector<TLayoutBox>& boxes, std::span<const TBand> bands);

private:
    void Collect(const std::vector<TLayoutBox>& boxes, int from, std::vector<int>& list, std::vector<char>& listed);
    void Assign(std::vector<TLayoutBox>& boxes, const std::vector<int>& list);

    // Scratch space kept between calls so that laying out does not allocate.
    std::vector<int> FList;
    std::vector<char> FListed;
    std::vector<int> FGroup;
    std::vector<char> FInGroup;
    std::vector<char> FDone;
    struct TVisit {
        int Box;
        int Next;
    };
    std::vector<TVisit> FStack;
};
