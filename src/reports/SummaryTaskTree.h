#pragma once

#include <QList>

#include "reports/SummaryReport.h"

// Rows of the task grouping as read: each task of the period with the sums of its own jobs, its
// ancestors with none, and the row of jobs without a task. ParentId holds the stored parent key.
// Afterwards every task carries its own sums plus those of all its subtasks, and ParentId is 0
// where the parent is not among the rows. A loop in the tree (a task that is its own ancestor) is
// cut above its task of smallest key, which becomes a top-level row; everything is still totalled.
void SumTaskTree(QList<TSummaryRow>& rows);
