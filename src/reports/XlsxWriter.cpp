/*
 * Writes an export table to a .xlsx file with libxlsxwriter, building the workbook on the target's
 * temporary path. Titles go in bold in row 0, the table rows follow, and then the totals row, also
 * in bold. The text length each cell shows is tracked per column to set the column widths. The
 * first error stops further writes, but the workbook is still closed, and only an error-free write
 * and close lets the target commit the file.
 */
#include "reports/XlsxWriter.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <xlsxwriter.h>

#include "reports/ExportFileTarget.h"
#include "reports/ExportFileText.h"

namespace {

// Bounds of a column's width, applied after two units of padding are added to the longest text.
constexpr double kMinColumnWidth = 8;
constexpr double kMaxColumnWidth = 60;

// The cell formats of one kind of row, by the column's kind; none stands for the default.
struct TSheetFormats {
    lxw_format* Text = nullptr;
    lxw_format* Date = nullptr;
    lxw_format* Duration = nullptr;
    lxw_format* Number = nullptr;

    lxw_format* Of(TExportKind kind) const {
        switch (kind) {
        case TExportKind::Text: return Text;
        case TExportKind::Date: return Date;
        case TExportKind::Duration: return Duration;
        case TExportKind::Number: return Number;
        }
        return nullptr;
    }
};

lxw_format* NewFormat(lxw_workbook* workbook, bool bold, const char* numberFormat) {
    lxw_format* format = workbook_add_format(workbook);
    if (bold) format_set_bold(format);
    if (numberFormat) format_set_num_format(format, numberFormat);
    return format;
}

// The body's formats, or with bold the title's and the totals'.
TSheetFormats NewFormats(lxw_workbook* workbook, bool bold) {
    TSheetFormats formats;
    // Body text and numbers keep the default format (null); only the bold rows need one, which
    // text and number cells share.
    if (bold) formats.Text = formats.Number = NewFormat(workbook, true, nullptr);
    formats.Date = NewFormat(workbook, bold, "dd.mm.yyyy");
    formats.Duration = NewFormat(workbook, bold, "[h]:mm");
    return formats;
}

// Writes one value; returns the length of the text the cell shows, for the column's width.
qsizetype WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const TExportColumn& column,
                    const QVariant& value, const TSheetFormats& formats, lxw_error* error) {
    if (column.Kind == TExportKind::Text) {
        // A null or empty text writes no cell and adds nothing to the width.
        if (value.isNull()) return 0;
        const QString text = CleanCellText(value.toString());
        if (text.isEmpty()) return 0;
        // Always a string cell: a text that LooksLikeFormula stays text here, never a formula.
        *error = worksheet_write_string(sheet, row, col, text.toUtf8().constData(), formats.Text);
        qsizetype longest = 0;
        // The width counts the longest line of a multi-line text, not the whole text.
        for (const QStringView line : QStringView(text).split(u'\n')) longest = std::max(longest, line.size());
        return longest;
    }
    lxw_format* format = formats.Of(column.Kind);
    double number = 0;
    // A value ExportDayCount can't read as a number becomes a blank cell that keeps the column's
    // format, or 0 when the column treats null as zero.
    if (!ExportDayCount(value, &number)) {
        if (!column.NullAsZero) {
            if (format) *error = worksheet_write_blank(sheet, row, col, format);
            return 0;
        }
        number = 0;
    }
    *error = worksheet_write_number(sheet, row, col, number, format);
    switch (column.Kind) {
    // A dd.mm.yyyy date always shows ten characters; a duration's width is the length of its
    // FormatDurationHours text.
    case TExportKind::Date: return 10;
    case TExportKind::Duration: return FormatDurationHours(number).size();
    default: return QString::number(number).size();
    }
}

QString WriteReason(lxw_error error, int systemError = 0) {
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("не хватает памяти");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("нельзя создать файл");
    case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("нельзя создать временный файл");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return QStringLiteral("слишком много строк для листа");
    default:
        // For other codes, the system error is used when errno was set during the close; otherwise
        // the library's error number is given.
        if (systemError != 0) return QStringLiteral("файл не дописан: ") + SystemErrorReason(systemError);
        return QStringLiteral("файл не дописан (ошибка %1)").arg(int(error));
    }
}

}  // namespace

bool WriteXlsx(const TExportTable& table, const QString& path, QString* reason) {
    // Row 0 holds the titles, so the body rows plus the optional totals row must stay below the
    // library's row limit.
    if (table.Rows.size() + (table.Totals.isEmpty() ? 0 : 1) >= LXW_ROW_MAX) {
        *reason = WriteReason(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return false;
    }
    TExportFileTarget target(path);
    if (!target.Create(reason)) return false;

    // The path is converted with the file system's encoding; a null workbook means the temporary
    // file could not be opened.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(target.TemporaryPath()).constData());
    if (!workbook) {
        *reason = WriteReason(LXW_ERROR_CREATING_XLSX_FILE);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Лист1");
    const TSheetFormats formats = NewFormats(workbook, false);
    const TSheetFormats bold = NewFormats(workbook, true);

    lxw_error error = LXW_NO_ERROR;
    QList<qsizetype> widths;
    for (lxw_col_t col = 0; col < lxw_col_t(table.Columns.size()); ++col) {
        const QString title = CleanCellText(table.Columns[col].Title);
        widths += title.size();
        // Only the first error is kept; after it, the remaining titles are not written.
        if (error == LXW_NO_ERROR)
            error = worksheet_write_string(sheet, 0, col, title.toUtf8().constData(), bold.Text);
    }
    const auto writeRow = [&](lxw_row_t row, const QVariantList& values, const TSheetFormats& rowFormats) {
        for (lxw_col_t col = 0; col < lxw_col_t(table.Columns.size()) && error == LXW_NO_ERROR; ++col) {
            // A row shorter than the columns is padded with null values, which write a blank cell
            // or nothing.
            const QVariant value = col < lxw_col_t(values.size()) ? values[col] : QVariant();
            widths[col] =
                std::max(widths[col], WriteCell(sheet, row, col, table.Columns[col], value, rowFormats, &error));
        }
    };
    for (lxw_row_t row = 0; row < lxw_row_t(table.Rows.size()) && error == LXW_NO_ERROR; ++row)
        writeRow(row + 1, table.Rows[row], formats);
    if (!table.Totals.isEmpty() && error == LXW_NO_ERROR) writeRow(lxw_row_t(table.Rows.size()) + 1, table.Totals, bold);
    for (lxw_col_t col = 0; col < lxw_col_t(table.Columns.size()) && error == LXW_NO_ERROR; ++col) {
        lxw_format* format = formats.Of(table.Columns[col].Kind);
        // For example, a date column gives 10 + 2 = 12; a 3-character title alone gives 5, which
        // is raised to 8.
        const double width = std::clamp(double(widths[col]) + 2, kMinColumnWidth, kMaxColumnWidth);
        // The body format of the column's kind also becomes the column's default format.
        error = worksheet_set_column(sheet, col, col, width, format);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    // Closing writes the file and frees the workbook, also after an earlier error.
    errno = 0;
    // errno was cleared just before the close, so a non-zero value here was set during the close.
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    // An earlier write error takes precedence over the result of the close.
    if (error == LXW_NO_ERROR) error = closed;
    if (error != LXW_NO_ERROR) {
        *reason = WriteReason(error, systemError);
        return false;
    }
    return target.Commit(reason);
}
