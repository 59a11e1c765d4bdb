/*
 * Writes one text field of a CSV line. Plain text goes out as it is. The text is quoted when
 * NeedsQuotes finds a blank at either end, or the separator, a quote, CR or LF anywhere in it. A
 * text LooksLikeFormula flags gets an apostrophe first, inside the quotes when quoted.
 */
#include "reports/CsvField.h"

#include "reports/ExportFileText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(QByteArrayView utf8, char separator) {
    if (utf8.isEmpty()) return false;
    if (IsBlank(utf8.front()) || IsBlank(utf8.back())) return true;
    for (const char c : utf8)
        if (c == separator || c == '"' || c == '\n' || c == '\r') return true;
    return false;
}

}  // namespace

void AppendCsvText(QByteArray& line, QByteArrayView utf8, char separator) {
    const bool formula = LooksLikeFormula(utf8);
    if (!NeedsQuotes(utf8, separator)) {
        if (formula) line += '\'';
        line += utf8;
        return;
    }
    line += '"';
    if (formula) line += '\'';
    qsizetype runStart = 0;
    // Each quote is copied with the run before it and then written once more, so a"b becomes
    // "a""b".
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '"') continue;
        line += utf8.sliced(runStart, i + 1 - runStart);
        line += '"';
        runStart = i + 1;
    }
    line += utf8.sliced(runStart);
    line += '"';
}
