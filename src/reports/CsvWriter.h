#pragma once

#include <QByteArray>
#include <QString>

#include "reports/ExportFileTable.h"

// The table as CSV the way Russian spreadsheet programs open it: UTF-8 with a byte order mark,
// ";" between fields, CR LF between lines, dates as 31.12.2026, durations as 27:05, numbers with
// a decimal comma, then the totals row when the table has one. Texts are written by
// AppendCsvText: as stored, quoted where needed, never as a formula.
QByteArray CsvText(const TExportTable& table);

// Writes CsvText to path through a temporary file renamed into place only when complete;
// false with a Russian reason when it could not be written, any earlier file left as it was.
bool WriteCsv(const TExportTable& table, const QString& path, QString* reason);
