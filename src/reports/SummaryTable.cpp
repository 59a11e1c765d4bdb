/*
 * Turns a summary report into an export table: rows in the order and depth SummaryShownRows gives,
 * names indented by that depth, and the report's totals as the last row.
 */
#include "reports/SummaryTable.h"

#include "reports/SummaryShownRows.h"

QString SummaryIndentedName(const TSummaryRow& row, int depth) {
    // Depth 2 gives four leading spaces.
    return QString(depth * 2, QLatin1Char(' ')) + row.Name;
}

TExportTable SummaryTable(const TSummaryReport& report, TSummaryGrouping grouping) {
    TExportTable table;
    table.Columns = {{SummaryNameTitle(grouping)},
                     {QStringLiteral("Запланировано"), TExportKind::Duration, true},
                     {QStringLiteral("Потрачено"), TExportKind::Duration, true}};
    for (const TSummaryShownRow& shown : SummaryShownRows(report, grouping))
        table.Rows.append({SummaryIndentedName(*shown.Row, shown.Depth), shown.Row->Plan, shown.Row->Fact});
    table.Totals = {QStringLiteral("Итого"), report.TotalPlan, report.TotalFact};
    return table;
}
