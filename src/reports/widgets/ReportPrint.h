#pragma once

#include <QImage>
#include <QList>
#include <QStringList>

class QTreeView;
class QWidget;

// A report's table as it is shown: the visible columns, the rows of expanded branches with their
// depth, and the totals row when the grid has one.
struct TReportTable {
    QStringList Headers;
    QList<QStringList> Rows;
    QList<int> Levels;
    QStringList Footer;
};

// What a report prints: a heading with the period and grouping, its tables and charts.
struct TReportPrint {
    QString Title;
    QString Subtitle;
    QList<TReportTable> Tables;
    QList<QImage> Charts;
};

// The table of a grid, with its footer when one stands under it in the same window.
TReportTable TableOfView(const QTreeView* view);
// The report as HTML; every shown text is escaped.
QString ReportHtml(const TReportPrint& report);
// Asks for a printer with the system's print dialog and prints; false when the user cancelled.
bool PrintReport(const TReportPrint& report, QWidget* parent);
// Writes the report as a PDF file through a temporary file renamed into place; on failure the
// reason is given and no file of that name is left half-written.
bool SaveReportPdf(const TReportPrint& report, const QString& path, QString* reason);
