/*
 * Builds the closing text of an import from a TOldBaseImportResult. OldBaseImportReport gives the
 * new path and an aligned list of carried rows per table, then appends OldBaseImportRemarks, which
 * adds a line for unknown tables, one per table with unknown columns, a line for missing tables
 * and one per table with dropped values.
 */
#include "storage/OldBaseImportReport.h"

QStringList OldBaseImportRemarks(const TOldBaseImportResult& result) {
    QStringList lines;
    if (!result.UnknownTables.isEmpty()) {
        QStringList tables;
        for (const auto& [name, rows] : result.UnknownTables)
            tables << QStringLiteral("%1 (записей: %2)").arg(name).arg(rows);
        lines << QStringLiteral("Не распознаны таблицы, не перенесены: ") +
                     tables.join(QStringLiteral(", "));
    }
    // QMap iterates in key order, so these lines follow table names alphabetically, not the order
    // of the stream.
    for (auto it = result.UnknownColumns.cbegin(); it != result.UnknownColumns.cend(); ++it)
        lines << QStringLiteral("Не распознаны столбцы таблицы %1, не перенесены: %2")
                     .arg(it.key(), it.value().join(QStringLiteral(", ")));
    if (!result.MissingTables.isEmpty())
        lines << QStringLiteral("Нет в старой базе, остались пустыми: ") +
                     result.MissingTables.join(QStringLiteral(", "));
    for (auto it = result.DroppedValues.cbegin(); it != result.DroppedValues.cend(); ++it)
        lines << QStringLiteral("Значений не того вида оставлено пустыми в таблице %1: %2")
                     .arg(it.key())
                     .arg(it.value());
    return lines;
}

QStringList OldBaseImportReport(const TOldBaseImportResult& result) {
    QStringList lines{QStringLiteral("Новая база: ") + result.NewBasePath,
                      QStringLiteral("Перенесено записей:")};
    int width = 0;
    // A negative field width pads on the right: with Job and Config the width is 6, so Job becomes
    // Job plus three spaces and the counts line up.
    for (const auto& entry : result.Rows) width = qMax(width, int(entry.first.size()));
    for (const auto& [name, rows] : result.Rows)
        lines << QStringLiteral("  %1  %2").arg(name, -width).arg(rows);
    return lines + OldBaseImportRemarks(result);
}
