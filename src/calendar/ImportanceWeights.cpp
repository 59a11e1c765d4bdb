/*
 * Stores weights in the order they were added along with the smallest weight seen. WeightOf scans
 * them linearly, so the first entry with a duplicate id wins, and id 0 skips the scan.
 */
#include "calendar/ImportanceWeights.h"

#include <algorithm>

void TImportanceWeights::Add(int idImportance, int weight) {
    FLightest = FEntries.empty() ? weight : std::min(FLightest, weight);
    FEntries.push_back({idImportance, weight});
}

int TImportanceWeights::WeightOf(int fidImportance) const {
    if (fidImportance != 0) {
        for (const TEntry& entry : FEntries)
            if (entry.IDImportance == fidImportance) return entry.Weight;
    }
    return FLightest;
}

void TImportanceWeights::Resolve(std::vector<TLayoutJob>& jobs) const {
    for (TLayoutJob& job : jobs) job.Weight = WeightOf(job.FidImportance);
}
