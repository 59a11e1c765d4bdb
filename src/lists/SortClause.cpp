/*
 * Assembles an SQL "order by" line from a grid's sort marker, a mapping to SQL column text and a
 * list of default columns.
 */
#include "lists/SortClause.h"

#include "storage/Schema.h"

QString BuildSortClause(const TSortMarker& marker, const QStringList& defaultColumns,
                        const QHash<QString, QString>& mapping) {
    QString s;
    if (marker.Order == TSortOrder::Ascending) s = QStringLiteral(" ");
    else if (marker.Order == TSortOrder::Descending) s = QStringLiteral(" DESC");
    if (!s.isEmpty()) {
        QString name = marker.Field;
        const QString key = marker.Field.toLower();
        for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
            if (it.key().toLower() == key) {
                name = it.value();
                break;
            }
        }
        // Only a marked column reaches this point; for Ascending the suffix is a blank, e.g. "Name
        // ".
        s = NameOrderTerm(name) + s;
    }
    for (const QString& column : defaultColumns)
        if (!s.contains(column, Qt::CaseSensitive)) s += QStringLiteral(", ") + NameOrderTerm(column);
    // Without a marker, s starts empty, so the first default column leaves a leading ", "; cutting
    // the comma keeps only its blank.
    if (s.startsWith(QLatin1Char(','))) s.remove(0, 1);
    return QStringLiteral("order by ") + s;
}
