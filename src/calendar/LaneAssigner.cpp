/*
 * Gives overlapping placed boxes side-by-side lanes by grouping them through a depth-first search
 * over pixel overlaps. AssignAll hands every index to Assign. RelayBands lists the placed boxes
 * that meet any band, extends that list to whole overlap groups with Collect, and hands only those
 * to Assign. The scratch vectors are members and are reused between calls.
 */
#include "calendar/LaneAssigner.h"

#include <algorithm>

namespace {

// Closed spans: a box at Top 100 with Height 48 ends at 148 and meets a box whose Top is 148.
bool Overlap(const TLayoutBox& a, int top, int bottom) { return a.Top <= bottom && top <= a.Bottom(); }

bool Overlap(const TLayoutBox& a, const TLayoutBox& b) { return Overlap(a, b.Top, b.Bottom()); }

} // namespace

void TLaneAssigner::AssignAll(std::vector<TLayoutBox>& boxes) {
    FList.clear();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) FList.push_back(i);
    Assign(boxes, FList);
}

void TLaneAssigner::RelayBand(std::vector<TLayoutBox>& boxes, int top1, int height1, int top2, int height2) {
    // One band from the smaller top to the larger bottom. Old 100–148 and new 200–248 give
    // 100–248, so boxes lying between the two places are relaid too.
    const TBand band{std::min(top1, top2), std::max(top1 + height1, top2 + height2)};
    RelayBands(boxes, std::span<const TBand>(&band, 1));
}

void TLaneAssigner::RelayBands(std::vector<TLayoutBox>& boxes, std::span<const TBand> bands) {
    const int count = static_cast<int>(boxes.size());
    FList.clear();
    FListed.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        if (!boxes[i].Placed) continue;
        for (const TBand& band : bands) {
            if (Overlap(boxes[i], band.Top, band.Bottom)) {
                FList.push_back(i);
                FListed[i] = 1;
                break;
            }
        }
    }
    // Collect already follows the boxes it appends, so only the boxes found in the bands start a
    // search.
    const int inBand = static_cast<int>(FList.size());
    for (int k = 0; k < inBand; ++k) Collect(boxes, FList[k], FList, FListed);
    Assign(boxes, FList);
}

// Appends to the list, depth first, every placed box not yet listed that overlaps the box `from`
// or, in turn, a box appended from it.
void TLaneAssigner::Collect(const std::vector<TLayoutBox>& boxes, int from, std::vector<int>& list,
                            std::vector<char>& listed) {
    const int count = static_cast<int>(boxes.size());
    FStack.clear();
    FStack.push_back({from, 0});
    // An explicit stack replaces recursion; each entry remembers the next index to test, so the
    // scan resumes where it stopped.
    while (!FStack.empty()) {
        TVisit& visit = FStack.back();
        const TLayoutBox& current = boxes[visit.Box];
        int next = visit.Next;
        while (next < count && (listed[next] || !boxes[next].Placed || !Overlap(boxes[next], current))) ++next;
        if (next == count) {
            FStack.pop_back();
            continue;
        }
        // Next is stored before push_back, because push_back may reallocate FStack and invalidate
        // visit.
        visit.Next = next + 1;
        listed[next] = 1;
        list.push_back(next);
        FStack.push_back({next, 0});
    }
}

void TLaneAssigner::Assign(std::vector<TLayoutBox>& boxes, const std::vector<int>& list) {
    const int count = static_cast<int>(boxes.size());
    FDone.assign(count, 0);
    FInGroup.assign(count, 0);
    for (const int i : list) {
        // Listed boxes are reset first, so the tests below see the default values.
        boxes[i].Lane = 0;
        boxes[i].LaneCount = 1;
    }
    for (const int i : list) {
        if (!boxes[i].Placed || FDone[i]) continue;
        FGroup.clear();
        Collect(boxes, i, FGroup, FInGroup);
        const int size = static_cast<int>(FGroup.size());
        for (int j = 0; j < size; ++j) {
            TLayoutBox& member = boxes[FGroup[j]];
            // A box overlaps itself, so each group lists its starting box too. Lanes follow the
            // search order, so a group of three gets lanes 0, 1 and 2 and a LaneCount of 3.
            if (member.Lane == 0) member.Lane = j;
            if (member.LaneCount == 1) member.LaneCount = size;
            FDone[FGroup[j]] = 1;
            FInGroup[FGroup[j]] = 0;
        }
    }
}
