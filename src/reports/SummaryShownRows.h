#pragma once

#include <QList>

#include "reports/SummaryReport.h"

struct TSummaryShownRow {
    const TSummaryRow* Row;
    // 0 at the top, one more per level of the task tree.
    int Depth;
};

// The report's rows in the order every table and file shows them: in the report's order, each
// subtask right under its parent one level deeper; a row whose parent is not in the report, or
// that a damaged tree loops back to, stays on top. In the task grouping the row of jobs without a
// task comes last, at the top level apart from the tree, so it never reads as a subtask.
QList<TSummaryShownRow> SummaryShownRows(const TSummaryReport& report, TSummaryGrouping grouping);
