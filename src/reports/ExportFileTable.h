#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// How a column's values are written to a spreadsheet.
enum class TExportKind {
    Text,      // any value, written as its text, never as a formula
    Date,      // day count (TDateTime) or QDate / QDateTime, shown as a date
    Duration,  // fraction of a day, shown as hours and minutes with hours past 24 kept
    Number,    // plain number
};

struct TExportColumn {
    QString Title;
    TExportKind Kind = TExportKind::Text;
    // A NULL value is written as 0 (a duration as 0:00) instead of an empty cell.
    bool NullAsZero = false;
};

// A table to be written to a file: one title row, then one line per row, values in column order,
// then the totals row when there is one (in bold in a workbook).
struct TExportTable {
    QList<TExportColumn> Columns;
    QList<QVariantList> Rows;
    QVariantList Totals;
};
