#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "lists/JobListQuery.h"
#include "reports/ExportFileTable.h"
#include "storage/DayCount.h"

class TdmMain;
class TMyQuery;

// What the job report lists: the jobs dated from the first to the last day (both whole days
// included), of any of the places (all when none is given), of one project and one customer
// (0 = any), in any state.
struct TJobReportFilter {
    TDateTime From = 0;
    TDateTime To = 0;
    QList<int> PlaceIds;
    int ProjectId = 0;
    int CustomerId = 0;
};

// The job list's filter for the report.
TJobListFilter JobReportListFilter(const TJobReportFilter& filter);

// The twelve columns of the exported report, in the list's order: date, planned and spent time,
// importance, job text, what was done, task, project, person, customer, category and place.
QList<TExportColumn> JobReportColumns();

// The values of the report's rows from a query opened by OpenJobReport, in its order: a date as
// its day count, durations as day fractions (0 when not given), texts (empty for a missing link).
QList<QVariantList> JobReportRows(const TMyQuery& query);

// Opens the report's jobs in the list's order (orderLine as JobListOrder gives it).
TQueryPtr OpenJobReport(TdmMain& data, const TJobListFilter& filter, const QString& orderLine = JobListOrder());

// Columns and rows of the report, the same for the window and the command line.
TExportTable JobReportTable(TdmMain& data, const TJobListFilter& filter, const QString& orderLine = JobListOrder());
TExportTable JobReportTable(TdmMain& data, const TJobReportFilter& filter);
