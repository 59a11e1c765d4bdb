/*
 * Turns what a tree view shows into a TReportTable, lays a TReportPrint out as one HTML page and
 * prints it through the print dialog or into a PDF file. TableOfView takes the visible columns in
 * their on-screen order and the rows of expanded branches, depth first, with each row's depth and
 * the texts of the footer tied to that view. ReportHtml writes the tables, then the charts, and
 * names each chart image so Print can supply it as a document resource.
 */
#include "reports/widgets/ReportPrint.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTreeView>

#include "lists/widgets/GridFooter.h"

namespace {

// A row's children follow it only while its branch is expanded. A hidden row is skipped together
// with all of its children.
void AddRows(const QTreeView* view, const QList<int>& columns, const QModelIndex& parent, int level,
             TReportTable& table) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (view->isRowHidden(row, parent)) continue;
        QStringList cells;
        for (int column : columns) cells << model->index(row, column, parent).data().toString();
        table.Rows << cells;
        table.Levels << level;
        const QModelIndex index = model->index(row, 0, parent);
        if (model->hasChildren(index) && view->isExpanded(index)) AddRows(view, columns, index, level + 1, table);
    }
}

// Only the text is escaped; the tag and style go in as given, and the style attribute is left out
// when empty.
QString Cell(const QString& tag, const QString& text, const QString& style = QString()) {
    return QStringLiteral("<%1%2>%3</%1>")
        .arg(tag, style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style), text.toHtmlEscaped());
}

void Print(const TReportPrint& report, QPrinter& printer) {
    QTextDocument document;
    // Charts are registered as chart0, chart1 and so on, the names ReportHtml gives its img tags.
    for (int i = 0; i < report.Charts.size(); ++i)
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart%1").arg(i)), report.Charts[i]);
    document.setHtml(ReportHtml(report));
    document.print(&printer);
}

}  // namespace

TReportTable TableOfView(const QTreeView* view) {
    TReportTable table;
    const QAbstractItemModel* model = view->model();
    if (!model) return table;
    QList<int> columns;
    const QHeaderView* header = view->header();
    // Walking visual positions keeps columns in the order they stand on screen; hidden sections
    // are left out of headers, rows and footer alike.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column)) continue;
        columns << column;
        table.Headers << model->headerData(column, Qt::Horizontal).toString();
    }
    AddRows(view, columns, QModelIndex(), 0, table);
    if (const QWidget* window = view->window()) {
        // A footer is matched by the view it belongs to, not by its place in the window, and only
        // a shown one counts; its texts are taken for the same columns as the rows.
        for (const TGridFooter* footer : window->findChildren<TGridFooter*>()) {
            if (footer->View() != view || footer->isHidden()) continue;
            for (int column : columns) table.Footer << footer->Text(column);
        }
    }
    return table;
}

QString ReportHtml(const TReportPrint& report) {
    QString html = QStringLiteral("<html><body style=\"font-size:9pt\">");
    html += Cell(QStringLiteral("h3"), report.Title);
    if (!report.Subtitle.isEmpty()) html += Cell(QStringLiteral("p"), report.Subtitle);
    for (const TReportTable& table : report.Tables) {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
        for (const QString& title : table.Headers) html += Cell(QStringLiteral("th"), title);
        html += QStringLiteral("</tr>");
        // A name at depth 2 is indented 24px; Levels.value gives depth 0 for a row without an
        // entry.
        for (int row = 0; row < table.Rows.size(); ++row) {
            html += QStringLiteral("<tr>");
            for (int column = 0; column < table.Rows[row].size(); ++column) {
                // The name column is indented by its depth in a tree; the figures stand right.
                const QString style = column == 0 ? (table.Levels.value(row) > 0
                                                         ? QStringLiteral("padding-left:%1px").arg(12 * table.Levels[row])
                                                         : QString())
                                                  : QStringLiteral("text-align:right");
                html += Cell(QStringLiteral("td"), table.Rows[row][column], style);
            }
            html += QStringLiteral("</tr>");
        }
        if (!table.Footer.isEmpty()) {
            html += QStringLiteral("<tr>");
            for (const QString& total : table.Footer) html += Cell(QStringLiteral("th"), total);
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table><p></p>");
    }
    // Charts follow all the tables, in order, each 600 pixels wide.
    for (int i = 0; i < report.Charts.size(); ++i)
        html += QStringLiteral("<p><img src=\"chart%1\" width=\"600\"></p>").arg(i);
    return html + QStringLiteral("</body></html>");
}

bool PrintReport(const TReportPrint& report, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.Title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted) return false;
    Print(report, printer);
    return true;
}

bool SaveReportPdf(const TReportPrint& report, const QString& path, QString* reason) {
    // Drawn into memory first: the printer reports no write errors of its own.
    QSaveFile file(path);
    // The destination is opened before anything is drawn, so a path that cannot be written fails
    // at once.
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason) *reason = file.errorString();
        return false;
    }
    QTemporaryFile scratchFile;
    if (!scratchFile.open()) {
        if (reason) *reason = scratchFile.errorString();
        return false;
    }
    // Only the scratch name is needed. The file is closed so the printer can write there, and the
    // object lives until return, when it removes the file.
    const QString scratch = scratchFile.fileName();
    scratchFile.close();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch);
        printer.setDocName(report.Title);
        Print(report, printer);
    }
    QFile drawn(scratch);
    const bool read = drawn.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? drawn.readAll() : QByteArray();
    drawn.close();
    // An unreadable or empty scratch file, a short write or a failed commit all discard the save.
    // Only the unreadable scratch file gets the fixed reason; the other failures report the save
    // file's own error.
    if (!read || bytes.isEmpty() || file.write(bytes) != bytes.size() || !file.commit()) {
        if (reason) *reason = read ? file.errorString() : QStringLiteral("не удалось подготовить страницы");
        file.cancelWriting();
        return false;
    }
    return true;
}
