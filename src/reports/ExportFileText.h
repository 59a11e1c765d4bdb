#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include "reports/ExportFileTable.h"

// The most characters a spreadsheet cell holds.
constexpr int kCellTextLimit = 32767;

// Cell text safe for any spreadsheet: control characters other than tab and line feed removed
// (CR LF and lone CR become a line feed) and a text over the cell limit cut, ending with "…".
QString CleanCellText(const QString& text);

// Whether a spreadsheet would take the text for a formula: its first character after any spaces
// is "=", "+", "-" or "@", or it starts with a tab or a carriage return. The one rule for every
// file the program writes: CSV gives such a text a leading apostrophe (AppendCsvText), a workbook
// holds every text in a string cell, which no program evaluates.
bool LooksLikeFormula(QByteArrayView utf8);

// The number a date or duration value stands for; false when the value is NULL or not a number.
bool ExportDayCount(const QVariant& value, double* days);

// "27:05" for 1 day 3 hours 5 minutes: hours past 24 kept, rounded to the minute.
QString FormatDurationHours(double days);

// A system error number (errno) as a short Russian reason.
QString SystemErrorReason(int code);

// The message shown to the user when writing an export file failed for the given reason.
QString ExportErrorMessage(const QString& reason);
