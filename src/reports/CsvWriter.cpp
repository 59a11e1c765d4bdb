/*
 * Turns a TExportTable into CSV text and writes it to a file. CsvText writes the title row, the
 * data rows and the totals row, each through AppendLine; each field goes through AppendField,
 * which formats a date, duration or number column through Value and hands a text column to
 * AppendCsvText. WriteCsv writes the bytes into a TExportFileTarget's temporary file and commits
 * it only when the write succeeded.
 */
#include "reports/CsvWriter.h"

#include <QFile>
#include <cerrno>

#include "reports/CsvField.h"
#include "reports/ExportFileTarget.h"
#include "reports/ExportFileText.h"
#include "storage/DayCount.h"

namespace {

// A value the program formats itself: a date, a duration or a number, never quoted.
QString Value(const TExportColumn& column, const QVariant& value) {
    double number = 0;
    // A value that is not a date or number gives an empty cell, unless the column is NullAsZero,
    // in which case it gives 0 (0:00 for a duration).
    if (!ExportDayCount(value, &number)) {
        if (!column.NullAsZero) return {};
        number = 0;
    }
    switch (column.Kind) {
    case TExportKind::Date: return DaysToDate(number).toString(QStringLiteral("dd.MM.yyyy"));
    case TExportKind::Duration: return FormatDurationHours(number);
    // Up to 15 significant digits, and the point becomes a decimal comma: 2.5 becomes "2,5".
    default: return QString::number(number, 'g', 15).replace(u'.', u',');
    }
}

void AppendField(QByteArray& line, const TExportColumn& column, const QVariant& value) {
    // Dates, durations and numbers are never quoted. A NULL text gives an empty field.
    if (column.Kind != TExportKind::Text)
        line += Value(column, value).toUtf8();
    else if (!value.isNull())
        AppendCsvText(line, value.toString().toUtf8(), ';');
}

void AppendLine(QByteArray& text, const QList<TExportColumn>& columns, const QVariantList& row) {
    for (qsizetype col = 0; col < columns.size(); ++col) {
        if (col > 0) text += ';';
        // A row shorter than the column list is padded with NULLs, so every line has the same
        // number of separators.
        AppendField(text, columns[col], col < row.size() ? row[col] : QVariant());
    }
    text += "\r\n";
}

}  // namespace

QByteArray CsvText(const TExportTable& table) {
    // Starts with the UTF-8 byte order mark.
    QByteArray text("\xEF\xBB\xBF");
    QVariantList titles;
    QList<TExportColumn> titleColumns;
    for (const TExportColumn& column : table.Columns) {
        titles << column.Title;
        // The title row uses plain Text columns, so titles are quoted and escaped like any other
        // text.
        titleColumns << TExportColumn{column.Title};
    }
    AppendLine(text, titleColumns, titles);
    for (const QVariantList& row : table.Rows) AppendLine(text, table.Columns, row);
    if (!table.Totals.isEmpty()) AppendLine(text, table.Columns, table.Totals);
    return text;
}

bool WriteCsv(const TExportTable& table, const QString& path, QString* reason) {
    TExportFileTarget target(path);
    if (!target.Create(reason)) return false;
    const QByteArray data = CsvText(table);
    QFile file(target.TemporaryPath());
    // errno is cleared first so that a code left by an earlier call is not reported as this
    // write's cause.
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush();
    if (written) file.close();
    // The error state is checked after close as well, so a failure while closing the file is also
    // reported.
    if (!written || file.error() != QFileDevice::NoError) {
        const int systemError = errno;
        *reason = QStringLiteral("файл не дописан: ") +
                  (systemError != 0 ? SystemErrorReason(systemError) : file.errorString());
        return false;
    }
    return target.Commit(reason);
}
