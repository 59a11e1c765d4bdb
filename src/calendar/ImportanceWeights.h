#pragma once

#include <vector>

#include "calendar/LayoutJob.h"

// Weights of the importance dictionary, looked up by a job's FidImportance. A job whose importance
// is unset or no longer in the dictionary weighs as much as the lightest importance (0 when the
// dictionary is empty), so it never outranks a job with a real one.
class TImportanceWeights {
public:
    void Add(int idImportance, int weight);
    int WeightOf(int fidImportance) const;
    // Fills Weight of every job from its FidImportance.
    void Resolve(std::vector<TLayoutJob>& jobs) const;

private:
    struct TEntry {
        int IDImportance;
        int Weight;
    };
    std::vector<TEntry> FEntries;
    int FLightest = 0;
};
