#include "reports/SummaryTaskTree.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// Parent keys with every parent missing from the rows replaced by 0 and every loop cut.
QHash<int, int> TreeParents(const QList<TSummaryRow>& rows) {
    QHash<int, int> parents;
    for (const TSummaryRow& row : rows)
        if (row.Id != kSummaryNoneId) parents.insert(row.Id, row.ParentId);
    for (auto it = parents.begin(); it != parents.end(); ++it)
        if (!parents.contains(it.value())) it.value() = 0;

    QList<int> ids = parents.keys();
    std::sort(ids.begin(), ids.end());
    QSet<int> settled;  // known to reach the top
    for (int start : ids) {
        QList<int> path;
        QSet<int> onPath;
        int id = start;
        while (id != 0 && !settled.contains(id)) {
            if (onPath.contains(id)) {
                const QList<int> loop = path.mid(path.indexOf(id));
                parents[*std::min_element(loop.begin(), loop.end())] = 0;
                break;
            }
            path << id;
            onPath.insert(id);
            id = parents.value(id);
        }
        for (int walked : path) settled.insert(walked);
    }
    return parents;
}

// Adds a task's own sums to each of its ancestors; the tree holds no loop any more.
void AddTaskAncestors(QHash<int, TSummaryRow*>& byId, const QHash<int, int>& parents, int taskId, double plan,
                      double fact) {
    for (int id = taskId; id != 0; id = parents.value(id)) {
        TSummaryRow* row = byId.value(id);
        row->Plan += plan;
        row->Fact += fact;
    }
}

}  // namespace

void SumTaskTree(QList<TSummaryRow>& rows) {
    const QHash<int, int> parents = TreeParents(rows);
    QHash<int, TSummaryRow*> byId;
    for (TSummaryRow& row : rows) {
        if (row.Id == kSummaryNoneId) continue;
        row.ParentId = parents.value(row.Id);
        byId.insert(row.Id, &row);
    }
    // The own sums are taken aside first, so each climbs the tree exactly once. (A copy of the
    // list would share its rows with the list the pointers above write into.)
    struct TOwn {
        int ParentId;
        double Plan, Fact;
    };
    std::vector<TOwn> own;
    for (const TSummaryRow& row : rows)
        if (row.Id != kSummaryNoneId && row.ParentId != 0) own.push_back({row.ParentId, row.Plan, row.Fact});
    for (const TOwn& row : own) AddTaskAncestors(byId, parents, row.ParentId, row.Plan, row.Fact);
}
