/*
 * Lays the report's rows out as a tree for display. Each row is filed under its parent when that
 * parent is itself a row of the report, and is otherwise a top row. Rows are then placed depth
 * first from the top rows, each level sorted by index, so the report's sort order holds within
 * every level.
 */
#include "reports/SummaryShownRows.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

QList<TSummaryShownRow> SummaryShownRows(const TSummaryReport& report, TSummaryGrouping grouping) {
    const QList<TSummaryRow>& rows = report.Rows;
    const bool noneApart = grouping == TSummaryGrouping::Task;
    QHash<int, int> indexOf;
    for (int i = 0; i < rows.size(); ++i) indexOf.insert(rows[i].Id, i);
    QMultiHash<int, int> children;
    QList<int> top;
    QList<int> apart;
    for (int i = 0; i < rows.size(); ++i) {
        const TSummaryRow& row = rows[i];
        if (noneApart && row.Id == kSummaryNoneId)
            apart << i;
        else if (row.ParentId > 0 && row.ParentId != row.Id && indexOf.contains(row.ParentId))
            children.insert(row.ParentId, i);
        else
            top << i;
    }
    QList<TSummaryShownRow> shown;
    QSet<int> placed;
    std::function<void(QList<int>, int)> place = [&](QList<int> level, int depth) {
        std::sort(level.begin(), level.end());
        for (int i : level) {
            // A row is shown at most once, so the recursion ends even if the child links lead back
            // to a row already placed.
            if (placed.contains(i)) continue;
            placed.insert(i);
            shown.append({&rows[i], depth});
            place(children.values(rows[i].Id), depth + 1);
        }
    };
    place(top, 0);
    // Rows only reachable through a loop.
    for (int i = 0; i < rows.size(); ++i)
        if (!placed.contains(i) && !apart.contains(i)) shown.append({&rows[i], 0});
    for (int i : apart) shown.append({&rows[i], 0});
    return shown;
}
