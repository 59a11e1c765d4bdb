#include "reports/CsvWriter.h"

#include <QFile>
#include <cerrno>

#include "reports/ExportFileTarget.h"
#include "reports/ExportFileText.h"
#include "storage/DayCount.h"

namespace {

QString QuoteField(const QString& field) {
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r') &&
        field.trimmed().size() == field.size())
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TextField(const QVariant& value) {
    if (value.isNull()) return {};
    QString text = CleanCellText(value.toString());
    text.replace(u'\n', QStringLiteral("\r\n"));
    if (!text.isEmpty() && QStringView(u"=+-@").contains(text.front())) text.prepend(u'\'');
    return text;
}

QString Field(const TExportColumn& column, const QVariant& value) {
    if (column.Kind == TExportKind::Text) return TextField(value);
    double number = 0;
    if (!ExportDayCount(value, &number)) {
        if (!column.NullAsZero) return {};
        number = 0;
    }
    switch (column.Kind) {
    case TExportKind::Date: return DaysToDate(number).toString(QStringLiteral("dd.MM.yyyy"));
    case TExportKind::Duration: return FormatDurationHours(number);
    default: return QString::number(number, 'g', 15).replace(u'.', u',');
    }
}

}  // namespace

QByteArray CsvText(const TExportTable& table) {
    QString text;
    QStringList fields;
    for (const TExportColumn& column : table.Columns) fields += QuoteField(TextField(column.Title));
    text += fields.join(u';') + QStringLiteral("\r\n");
    for (const QVariantList& row : table.Rows) {
        fields.clear();
        for (qsizetype col = 0; col < table.Columns.size(); ++col)
            fields += QuoteField(Field(table.Columns[col], col < row.size() ? row[col] : QVariant()));
        text += fields.join(u';') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool WriteCsv(const TExportTable& table, const QString& path, QString* reason) {
    TExportFileTarget target(path);
    if (!target.Create(reason)) return false;
    const QByteArray data = CsvText(table);
    QFile file(target.TemporaryPath());
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush();
    if (written) file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        const int systemError = errno;
        *reason = QStringLiteral("файл не дописан: ") +
                  (systemError != 0 ? SystemErrorReason(systemError) : file.errorString());
        return false;
    }
    return target.Commit(reason);
}
