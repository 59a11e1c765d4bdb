/*
 * Builds the job report from the job list's own query. The filter is turned into the list's
 * filter, and OpenJobReport opens the list's statement with one extra column. JobReportRows then
 * reads the kFields columns of every record into plain values, and JobReportColumns gives matching
 * titles and kinds. Both walk kFields, so the order of kFields is the order of the report's
 * columns.
 */
#include "reports/JobReport.h"

#include <array>

#include "model/DmMain.h"
#include "storage/MyQuery.h"

namespace {

struct TReportField {
    const char* Field;
    const char* Title;
    TExportKind Kind;
};

// Titles as the exported sheet shows them, in the list's order.
const std::array<TReportField, 12> kFields{{
    {"JobDate", "Дата", TExportKind::Date},
    {"TimePlanExecution", "Запланировано", TExportKind::Duration},
    {"TimeFactExecution", "Потрачено", TExportKind::Duration},
    {"NameImportance", "Важность", TExportKind::Text},
    {"PlanJob", "Наименование", TExportKind::Text},
    {"Maked", "Сделано", TExportKind::Text},
    {"NameTask", "Задача", TExportKind::Text},
    {"NameProject", "Проект", TExportKind::Text},
    {"NamePerson", "Потребитель", TExportKind::Text},
    {"NameCustomer", "Заказчик", TExportKind::Text},
    {"NameKindJob", "Категория", TExportKind::Text},
    {"NameJobPlace", "Место", TExportKind::Text},
}};

}  // namespace

TJobListFilter JobReportListFilter(const TJobReportFilter& filter) {
    TJobListFilter list;
    QStringList places;
    // The place ids are joined as "3,7". An empty list gives an empty string, which stands for all
    // places.
    for (const int id : filter.PlaceIds) places << QString::number(id);
    list.PlaceIds = places.join(QLatin1Char(','));
    // DateOf drops the time part, so both bounds are whole days.
    list.DateFrom = DateOf(filter.From);
    list.DateTo = DateOf(filter.To);
    list.ProjectId = filter.ProjectId;
    list.CustomerId = filter.CustomerId;
    return list;
}

QList<TExportColumn> JobReportColumns() {
    QList<TExportColumn> columns;
    for (const TReportField& field : kFields)
        columns << TExportColumn{.Title = QString::fromUtf8(field.Title),
                                 .Kind = field.Kind,
                                 .NullAsZero = field.Kind == TExportKind::Duration};
    return columns;
}

QList<QVariantList> JobReportRows(const TMyQuery& query) {
    std::array<int, kFields.size()> index{};
    // Each field's column is looked up by name once, not once per record.
    for (size_t i = 0; i < kFields.size(); ++i) index[i] = query.FieldIndex(QString::fromLatin1(kFields[i].Field));
    QList<QVariantList> rows;
    rows.reserve(query.RecordCount());
    const QList<QVariant>& values = query.StoredValues();
    const int width = query.FieldCount();
    for (int row = 0; row < query.RecordCount(); ++row) {
        QVariantList line;
        line.reserve(int(kFields.size()));
        for (size_t i = 0; i < kFields.size(); ++i) {
            // StoredValues is one flat list, row after row: with 15 fields, row 2 and column index
            // 4 give element 2 × 15 + 4 = 34.
            const QVariant& value = values[qsizetype(row) * width + index[i]];
            switch (kFields[i].Kind) {
            case TExportKind::Date:
                line << (value.isNull() ? QVariant() : QVariant(value.toDouble()));
                break;
            case TExportKind::Duration:
                line << QVariant(value.isNull() ? 0.0 : value.toDouble());
                break;
            default:
                line << QVariant(value.isNull() ? QString() : value.toString());
                break;
            }
        }
        rows << line;
    }
    return rows;
}

TQueryPtr OpenJobReport(TdmMain& data, const TJobListFilter& filter, const QString& orderLine) {
    QVariantList params;
    QStringList lines = JobListStatement(filter, orderLine, params);
    // The list's columns hold every name the report shows; only the text of what was done is added.
    lines[0] += QStringLiteral(", Job.Maked");
    TQueryPtr query = data.CreateQuery();
    data.OpenSQL(lines.join(QLatin1Char('\n')), *query, params);
    return query;
}

TExportTable JobReportTable(TdmMain& data, const TJobListFilter& filter, const QString& orderLine) {
    const TQueryPtr query = OpenJobReport(data, filter, orderLine);
    TExportTable table;
    table.Columns = JobReportColumns();
    table.Rows = JobReportRows(*query);
    return table;
}

TExportTable JobReportTable(TdmMain& data, const TJobReportFilter& filter) {
    // Uses the list's default order, JobListOrder.
    return JobReportTable(data, JobReportListFilter(filter));
}
