#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Appends one text field to a line of CSV, the same way for every CSV the program writes: the
// text as it is stored (line breaks, whatever they are, kept), quoted when it holds the separator,
// a quote or a line break or starts or ends with a blank, and with a leading apostrophe when a
// spreadsheet would take it for a formula (LooksLikeFormula).
void AppendCsvText(QByteArray& line, QByteArrayView utf8, char separator);
