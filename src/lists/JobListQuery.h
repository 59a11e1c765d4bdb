#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "model/DmMain.h"
#include "storage/DayCount.h"

// Filters of a job list (the grid of jobs with their task, place, customer, importance, project,
// person and category names). The list frames keep one of these and hand it to OpenJobList.
struct TJobListFilter {
    // Comma-separated ids of the chosen places; empty = all.
    QString PlaceIds;
    // Period; DateFrom = 0 means no date filter.
    TDateTime DateFrom = 0;
    TDateTime DateTo = 0;
    // 0 open jobs only, 1 completed only, anything else all.
    int Completed = -1;
    // Pattern on the job text with '*' as wildcard; "**" = none.
    QString NameFilter = QStringLiteral("**");
    // >= 1: task mode, only the jobs of this task (or of TaskIds).
    int TaskId = 0;
    int ProjectId = 0;
    int CustomerId = 0;
    // When not empty it replaces every other filter.
    QString JobIds;
    // Task ids for task mode; when not empty used instead of TaskId.
    QString TaskIds;
};

// Sort of the list: the column the user marked (empty for none) and its direction. The marked
// column comes first, then whichever of JobDate, importance weight (heaviest first) and
// JobSettingDate it does not already name. Returns the whole "order by ..." line.
QString JobListOrder(const QString& sortField = QString(), bool descending = false);

// Columns of the list: what the grid shows and acts on (ids, date, title, times, completion, task
// and the names), or every column of the job as well (hosts that read whole jobs from the rows).
enum class TJobListColumns { Grid, WholeJob };

// The statement of the list: select, joins, the filter's where line (when any) and the order line.
// Outside text (the name pattern) goes into params; id lists are checked.
QStringList JobListStatement(const TJobListFilter& filter, const QString& orderLine, QVariantList& params,
                             TJobListColumns columns = TJobListColumns::Grid);

// Builds the statement and opens it into the given query (or a new one).
TQueryPtr OpenJobList(TdmMain& data, const TJobListFilter& filter, const QString& orderLine = JobListOrder(),
                      TQueryPtr query = nullptr, TJobListColumns columns = TJobListColumns::Grid);
