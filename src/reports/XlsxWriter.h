#pragma once

#include <QString>

#include "reports/ExportFileTable.h"

// Writes the table as the first sheet of a new .xlsx workbook at path: titles in a frozen first
// row, dates and durations as real date and time cells, columns fitted to their texts. The
// workbook is written beside the target under a temporary name and renamed into place only when
// complete, so a failure leaves any earlier file of that name as it was. Returns false with a
// Russian reason when the file could not be written.
bool WriteXlsx(const TExportTable& table, const QString& path, QString* reason);
