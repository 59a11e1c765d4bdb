#pragma once

#include <QList>
#include <QString>

#include "reports/SummaryGrouping.h"
#include "storage/DayCount.h"

class TdmMain;

// Key of the row that gathers the jobs without a task, project, customer or category (or whose
// link points at a row that no longer exists).
constexpr int kSummaryNoneId = -2;

struct TSummaryRow {
    int Id = kSummaryNoneId;
    // Task grouping only: the parent task's key when that task is a row of the report, else 0.
    int ParentId = 0;
    // For the row of jobs without a link, the grouping's SummaryNoneName, as every table, chart
    // and file shows it.
    QString Name;
    // Sums of durations in days; a task also carries the sums of all its subtasks.
    double Plan = 0;
    double Fact = 0;
};

struct TSummaryReport {
    // Largest spent time first, then largest planned time, then by name.
    QList<TSummaryRow> Rows;
    // All jobs of the period, each counted once.
    double TotalPlan = 0;
    double TotalFact = 0;
};

// Jobs dated from the first to the last day of the period, both whole days and included.
TSummaryReport ReportByTask(TdmMain& data, TDateTime start, TDateTime end);
TSummaryReport ReportByProject(TdmMain& data, TDateTime start, TDateTime end);
TSummaryReport ReportByCustomer(TdmMain& data, TDateTime start, TDateTime end);
TSummaryReport ReportByKindJob(TdmMain& data, TDateTime start, TDateTime end);
TSummaryReport BuildSummary(TdmMain& data, TSummaryGrouping grouping, TDateTime start, TDateTime end);
