#pragma once

#include "reports/ExportFileTable.h"
#include "reports/SummaryReport.h"

// The summary as a spreadsheet table: the grouping's name column (subtasks indented by two spaces
// a level), "Запланировано" and "Потрачено", the rows as SummaryShownRows orders them and the
// totals row "Итого", as the window's footer shows it.
TExportTable SummaryTable(const TSummaryReport& report, TSummaryGrouping grouping);

// The row's name indented by two spaces a level of the task tree.
QString SummaryIndentedName(const TSummaryRow& row, int depth);
